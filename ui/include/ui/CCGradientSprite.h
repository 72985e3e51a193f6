// A sprite whose four corners can run as a two-colour linear gradient: the
// texture times a colour going from the start colour and opacity at the
// vector's tail to the end colour and opacity at its head, as the colour
// gradient layer does it.
//
// The start colour is the node's colour. A vector of (0, 0), or one that is
// not finite, means no gradient: the sprite looks like a plain sprite. The
// gradient's corner colours are not premultiplied, whatever the opacity
// flag (scripts tune their colours to that).
#pragma once

#include "engine/CCSprite.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCGradientSprite : public CCSprite {
public:
    CCGradientSprite() = default;

    static CCGradientSprite* create();

    // ---- colour and opacity: the node's, then the corners again ----
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;

    // ---- the gradient ----
    // The start colour (the node's, set without the virtual setColor), the
    // end colour, both opacities from the colours' alpha, and the vector.
    virtual void setColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v);
    virtual const ccColor3B& getStartColor();
    // Through the virtual setColor.
    virtual void setStartColor(const ccColor3B& color);
    virtual const ccColor3B& getEndColor();
    virtual void setEndColor(const ccColor3B& color);
    virtual GLubyte getStartOpacity();
    virtual void setStartOpacity(GLubyte opacity);
    virtual GLubyte getEndOpacity();
    virtual void setEndOpacity(GLubyte opacity);
    virtual const CCPoint& getVector();
    virtual void setVector(const CCPoint& v);
    virtual bool getCompressedInterpolation();
    // On (the default), the vector is stretched so that the corners at its
    // ends get the pure start and end colours whatever its direction.
    virtual void setCompressedInterpolation(bool compress);

protected:
    // The sprite's own corner colours, then the gradient over them.
    void updateColor();

    ccColor3B m_endColor{255, 255, 255};
    GLubyte m_cStartOpacity = 255;
    GLubyte m_cEndOpacity = 0;
    CCPoint m_AlongVector;
    bool m_bCompressedInterpolation = true;
};

}  // namespace cocos2d
