// A sprite that also samples a second sprite's texture ("two-texture
// mixing"): "Shaders/ptct.vsh" passes the second texture coordinates
// (attribute "a_texCoord1" at index 3, taken from the mixed sprite's quad
// at each draw) and "Shaders/mixed.fsh" samples "CC_Texture0" (unit 0) and
// "CC_Texture1" (unit 1). Each sprite builds a program of its own.
//
// create() runs no initialiser: the sprite draws nothing until one of the
// initWith... operations gave it a texture and a program. Without a mixed
// sprite it draws as a plain sprite.
#pragma once

#include "engine/CCSprite.h"

namespace cocos2d {

class MixedSpriteShader : public CCSprite {
public:
    static MixedSpriteShader* create();
    static MixedSpriteShader* create(CCSprite* mixedSprite);

    MixedSpriteShader() = default;
    ~MixedSpriteShader() override;

    // Only the mixed sprite: none, or the one given.
    bool init() override;
    virtual bool init(CCSprite* mixedSprite);
    // The sprite's own initialiser, then the program, whatever the
    // initialiser answered; they answer what it answered.
    bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame) override;
    bool initWithSpriteFrameName(const char* pszSpriteFrameName) override;
    using CCSprite::initWithFile;
    bool initWithFile(const char* pszFilename) override;
    void draw() override;

    // Keeps the program when the files cannot be read or built (one
    // console line).
    void initProgram();
    // Retained; null for none.
    void setMixedSprite(CCSprite* mixedSprite);
    CCSprite* getMixedSprite() const { return m_pMixedSprite; }

protected:
    CCSprite* m_pMixedSprite = nullptr;
};

}  // namespace cocos2d
