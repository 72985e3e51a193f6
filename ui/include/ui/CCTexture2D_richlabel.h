// The texture of one rich-text render, with the offset the text was drawn at
// (pixels) and the rectangles of its links (points, relative to the text).
#pragma once

#include <vector>

#include "engine/CCGeometry.h"
#include "engine/CCTexture2D.h"
#include "ui/CCImage_richlabel.h"

namespace cocos2d {

class CCTexture2D_richlabel : public CCTexture2D {
public:
    CCTexture2D_richlabel() = default;

    // Renders markup text with the definition's settings (pixels). False,
    // leaving the texture empty, for a vertical alignment that is none of
    // the three, a failed render, a render of no pixels, or a side beyond
    // GL_MAX_TEXTURE_SIZE.
    bool initWithRichString(const char* text, ccRichFontDefinition* textDefinition);

    virtual const CCPoint& getShadowStrokePadding() const { return m_shadowStrokePadding; }
    virtual const std::vector<LinkMeta>& getLinkMetas() const { return m_linkMetas; }

private:
    CCPoint m_shadowStrokePadding;
    std::vector<LinkMeta> m_linkMetas;
};

}  // namespace cocos2d
