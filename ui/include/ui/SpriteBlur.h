// A sprite drawn through a Gaussian blur ("Shaders/Gaussian_blur.fsh" of the
// application's resources). The blur step is one texel of the texture the
// sprite was made with, times a factor; a sprite without a texture (or with
// an empty one) gets the step (0, 0).
//
// Each sprite builds a program of its own. After the GL context was lost,
// posting "event_come_to_foreground" rebuilds it. A shader file that cannot
// be read or built leaves the sprite drawing plainly (one console line).
#pragma once

#include "engine/CCSprite.h"

namespace cocos2d {

class SpriteBlur : public CCSprite {
public:
    // A sprite without texture; of the image file (null when it cannot be
    // loaded).
    CREATE_FUNC(SpriteBlur)
    static SpriteBlur* create(const char* pszFileName);

    SpriteBlur();
    ~SpriteBlur() override;

    // The sprite's own, then the step of one texel, no subtraction, the
    // notification observed and the program built (initWithFile and
    // initWithSpriteFrame end here too).
    using CCSprite::initWithTexture;
    bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect) override;
    void draw() override;

    void initProgram();
    void listenBackToForeground(CCObject* sender);
    // The step becomes factor texels of the current texture.
    void setBlurSize(float factor);

    // In texture coordinates.
    const CCPoint& getBlurStep() const { return m_blurStep; }

protected:
    // One texel of the texture, (0, 0) without one.
    CCPoint texelOf(CCTexture2D* texture) const;

    CCPoint m_blurStep;
    GLfloat m_subtract[4] = {0, 0, 0, 0};
    GLint m_subtractLocation = -1;
    GLint m_blurLocation = -1;
};

}  // namespace cocos2d
