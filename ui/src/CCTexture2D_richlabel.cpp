#include "ui/CCTexture2D_richlabel.h"

#include "engine/ccNumber.h"

namespace cocos2d {

namespace {

// The image's alignment code: the vertical placement in the high four bits
// (1 top, 2 bottom, 3 centre), the horizontal one in the low four (1 left,
// 2 right, 3 centre); 0 for a vertical value that is none of the three.
int alignmentCode(CCTextAlignment horizontal, CCVerticalTextAlignment vertical) {
    int high = 0;
    switch (vertical) {
        case kCCVerticalTextAlignmentTop:
            high = 0x10;
            break;
        case kCCVerticalTextAlignmentCenter:
            high = 0x30;
            break;
        case kCCVerticalTextAlignmentBottom:
            high = 0x20;
            break;
        default:
            return 0;
    }
    switch (horizontal) {
        case kCCTextAlignmentCenter:
            return high | 0x3;
        case kCCTextAlignmentLeft:
            return high | 0x1;
        default:
            return high | 0x2;
    }
}

}  // namespace

bool CCTexture2D_richlabel::initWithRichString(const char* text, ccRichFontDefinition* textDefinition) {
    if (!textDefinition) return false;
    const ccRichFontDefinition& def = *textDefinition;
    const int alignment = alignmentCode(def.m_alignment, def.m_vertAlignment);
    if (alignment == 0) return false;
    // Without a GL context nothing can take the pixels.
    const int maxSide = maxTextureSize();
    if (maxSide <= 0) return false;

    const bool shadow = def.m_shadow.m_shadowEnabled;
    const bool stroke = def.m_stroke.m_strokeEnabled;
    const ccColor3B& fill = def.m_fontFillColor;
    const ccColor3B& strokeColor = def.m_stroke.m_strokeColor;

    auto* image = new CCImage_richlabel();
    const bool rendered = image->initWithRichStringShadowStroke(
        text, luaNumberToInt(def.m_dimensions.width), luaNumberToInt(def.m_dimensions.height),
        static_cast<CCImage::ETextAlign>(alignment), def.m_fontName.c_str(), def.m_fontSize, fill.r / 255.0f,
        fill.g / 255.0f, fill.b / 255.0f, shadow, shadow ? def.m_shadow.m_shadowOffset.width : 0.0f,
        shadow ? def.m_shadow.m_shadowOffset.height : 0.0f, shadow ? static_cast<int>(def.m_shadowColor) : 0,
        shadow ? def.m_shadow.m_shadowBlur : 0.0f, stroke, stroke ? strokeColor.r / 255.0f : 0.0f,
        stroke ? strokeColor.g / 255.0f : 0.0f, stroke ? strokeColor.b / 255.0f : 0.0f,
        stroke ? def.m_stroke.m_strokeSize : 0.0f, maxSide);
    // A render of no pixels (an empty text) makes no texture.
    bool ok = rendered && image->getWidth() > 0 && image->getHeight() > 0 && initWithImage(image);
    if (ok) {
        m_shadowStrokePadding = image->getShadowStrokePadding();
        m_linkMetas = image->getLinkMetas();
    }
    image->release();
    return ok;
}

}  // namespace cocos2d
