#include "ui/CCImage_richlabel.h"

#include <algorithm>

#include "richlabel/rich_render.h"

namespace cocos2d {

namespace {

// The image keeps its sides in 16 bits.
constexpr int kMaxImageSide = 0xFFFF;

}  // namespace

bool CCImage_richlabel::initWithRichStringShadowStroke(const char* pText, int nWidth, int nHeight,
                                                       ETextAlign eAlignMask, const char* pFontName, int nSize,
                                                       float textTintR, float textTintG, float textTintB, bool shadow,
                                                       float shadowOffsetX, float shadowOffsetY, int shadowColor,
                                                       float shadowBlur, bool stroke, float strokeR, float strokeG,
                                                       float strokeB, float strokeSize, int maxTextureSize) {
    tImageInfo info;
    // A negative side constrains nothing.
    info.width = static_cast<unsigned int>(std::max(nWidth, 0));
    info.height = static_cast<unsigned int>(std::max(nHeight, 0));
    info.hasShadow = shadow;
    info.shadowOffset = CCSize(shadowOffsetX, shadowOffsetY);
    info.shadowBlur = shadowBlur;
    info.shadowColor = static_cast<uint32_t>(shadowColor);
    info.hasStroke = stroke;
    info.strokeColorR = strokeR;
    info.strokeColorG = strokeG;
    info.strokeColorB = strokeB;
    info.strokeSize = strokeSize;
    info.tintColorR = textTintR;
    info.tintColorG = textTintG;
    info.tintColorB = textTintB;
    info.maxTextureSize = std::min(maxTextureSize, kMaxImageSide);

    CCPoint offset;
    std::vector<LinkMeta> metas;
    if (!_initWithString(pText, eAlignMask, pFontName, nSize, &info, &offset, &metas)) {
        return false;
    }
    m_pData = std::move(info.data);
    m_nWidth = static_cast<unsigned short>(info.width);
    m_nHeight = static_cast<unsigned short>(info.height);
    m_nBitsPerComponent = info.bitsPerComponent;
    m_bHasAlpha = info.hasAlpha;
    m_bPreMulti = info.isPremultipliedAlpha;
    m_shadowStrokePadding = offset;
    m_linkMetas = std::move(metas);
    return true;
}

}  // namespace cocos2d
