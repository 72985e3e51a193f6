#include "ui/CCGradientSprite.h"

#include <cmath>

namespace cocos2d {

namespace {

// The float constants of the gradient layer's rule.
constexpr float kSqrt2 = 1.4142135f;
constexpr float kTwoSqrt2 = 2.828427f;

// A channel in 0..1 to a byte; rounding may step just outside the range.
GLubyte channelByte(float value) {
    const float scaled = value * 255.0f;
    if (!(scaled > 0)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<GLubyte>(scaled);
}

}  // namespace

CCGradientSprite* CCGradientSprite::create() {
    auto* sprite = new CCGradientSprite();
    return ccAutoreleased(sprite, sprite->init());
}

void CCGradientSprite::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCGradientSprite::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCGradientSprite::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCGradientSprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCGradientSprite::setOpacityModifyRGB(bool modify) {
    if (m_bOpacityModifyRGB != modify) {
        m_bOpacityModifyRGB = modify;
        updateColor();
    }
}

void CCGradientSprite::setColor(const ccColor4B& start, const ccColor4B& end, const CCPoint& v) {
    // Not the virtual setColor: a subclass that ignores the node colour
    // still takes its gradient's start colour.
    CCSprite::setColor(ccc3(start.r, start.g, start.b));
    m_endColor = ccc3(end.r, end.g, end.b);
    m_cStartOpacity = start.a;
    m_cEndOpacity = end.a;
    m_AlongVector = v;
    updateColor();
}

const ccColor3B& CCGradientSprite::getStartColor() { return _realColor; }

void CCGradientSprite::setStartColor(const ccColor3B& color) { setColor(color); }

const ccColor3B& CCGradientSprite::getEndColor() { return m_endColor; }

void CCGradientSprite::setEndColor(const ccColor3B& color) {
    m_endColor = color;
    updateColor();
}

GLubyte CCGradientSprite::getStartOpacity() { return m_cStartOpacity; }

void CCGradientSprite::setStartOpacity(GLubyte opacity) {
    m_cStartOpacity = opacity;
    updateColor();
}

GLubyte CCGradientSprite::getEndOpacity() { return m_cEndOpacity; }

void CCGradientSprite::setEndOpacity(GLubyte opacity) {
    m_cEndOpacity = opacity;
    updateColor();
}

const CCPoint& CCGradientSprite::getVector() { return m_AlongVector; }

void CCGradientSprite::setVector(const CCPoint& v) {
    m_AlongVector = v;
    updateColor();
}

bool CCGradientSprite::getCompressedInterpolation() { return m_bCompressedInterpolation; }

void CCGradientSprite::setCompressedInterpolation(bool compress) {
    m_bCompressedInterpolation = compress;
    updateColor();
}

void CCGradientSprite::updateColor() {
    CCSprite::updateColor();

    // hypot: a vector too long or too short to square still has a direction.
    const float h = std::hypot(m_AlongVector.x, m_AlongVector.y);
    if (h == 0 || !std::isfinite(h)) return;
    CCPoint u(m_AlongVector.x / h, m_AlongVector.y / h);
    if (m_bCompressedInterpolation) {
        u = u * (kSqrt2 / (std::fabs(u.x) + std::fabs(u.y)));
    }
    const float opacity = _displayedOpacity / 255.0f;
    const ccColor4F S = ccc4f(_displayedColor.r / 255.0f, _displayedColor.g / 255.0f, _displayedColor.b / 255.0f,
                              m_cStartOpacity * opacity / 255.0f);
    const ccColor4F E =
        ccc4f(m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f, m_cEndOpacity * opacity / 255.0f);
    auto corner = [&](float x, float y) {
        const float f = (kSqrt2 - x * u.x - y * u.y) / kTwoSqrt2;
        return ccc4(channelByte(E.r + (S.r - E.r) * f), channelByte(E.g + (S.g - E.g) * f),
                    channelByte(E.b + (S.b - E.b) * f), channelByte(E.a + (S.a - E.a) * f));
    };
    m_sQuad.tl.colors = corner(-1, 1);
    m_sQuad.bl.colors = corner(-1, -1);
    m_sQuad.tr.colors = corner(1, 1);
    m_sQuad.br.colors = corner(1, -1);
}

}  // namespace cocos2d
