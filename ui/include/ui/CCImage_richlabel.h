// Rich-text markup rendered into an RGBA image, with the offset the text was
// drawn at and one rectangle per line segment of every link.
//
// Markup: [color=AARRGGBB] [font=name] [size=n] [b] [i] [u]
// [image=name scale=s scalex=s scaley=s w=n h=n] [link bg=AARRGGBB
// bg_click=AARRGGBB], each closed by [/name]; "\[" and "\]" are brackets.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/CCGeometry.h"
#include "engine/CCImage.h"
#include "engine/ccTypes.h"
#include "engine/text/text_engine.h"

namespace cocos2d {

// One clickable rectangle of a link segment, in points, origin at the bottom
// left of the text frame, y up.
struct LinkMeta {
    uint32_t normalColor = 0;   // AARRGGBB, the link's bg
    uint32_t pressedColor = 0;  // AARRGGBB, the link's bg_click
    int tag = 0;                // the link's ordinal: 0 for the link closed first
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The engine's font definition with the rich label's shadow colour.
struct ccRichFontDefinition : public ccFontDefinition {
    uint32_t m_shadowColor = 0;  // AARRGGBB
};

class CCImage_richlabel : public CCImage {
public:
    CCImage_richlabel() = default;

    // Renders markup text. Sizes are pixels; colours 0-1, the shadow colour
    // AARRGGBB; width and height 0 leave that side free. Fails (leaving the
    // image as it was) without text, for a font name no font has, or when a
    // side would exceed maxTextureSize.
    bool initWithRichStringShadowStroke(const char* pText, int nWidth = 0, int nHeight = 0,
                                        ETextAlign eAlignMask = kAlignCenter, const char* pFontName = nullptr,
                                        int nSize = 0, float textTintR = 1, float textTintG = 1, float textTintB = 1,
                                        bool shadow = false, float shadowOffsetX = 0, float shadowOffsetY = 0,
                                        int shadowColor = 0, float shadowBlur = 0, bool stroke = false,
                                        float strokeR = 1, float strokeG = 1, float strokeB = 1, float strokeSize = 1,
                                        int maxTextureSize = text::kDefaultMaxTextureSize);

    // Where the text was drawn in the image, in pixels.
    virtual const CCPoint& getShadowStrokePadding() const { return m_shadowStrokePadding; }
    virtual const std::vector<LinkMeta>& getLinkMetas() const { return m_linkMetas; }

private:
    CCPoint m_shadowStrokePadding;
    std::vector<LinkMeta> m_linkMetas;
};

}  // namespace cocos2d
