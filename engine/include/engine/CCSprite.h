// A textured quad: a rectangle of a texture (or of a sprite frame), tinted
// by the node's colour and opacity, flipped and blended as asked. Textures
// with premultiplied alpha draw with GL_ONE, GL_ONE_MINUS_SRC_ALPHA and the
// opacity multiplied into the colour; others with GL_SRC_ALPHA.
//
// The create factories give null (and the scripts nil) when the image, the
// frame or the texture is missing; a sprite without a texture draws a white
// rectangle of its texture rect.
#pragma once

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCSpriteBatchNode;
class CCSpriteFrame;
class CCTexture2D;

// The key of the 2x2 white texture sprites without a texture draw with.
#define CC_2x2_WHITE_IMAGE_KEY "cc_2x2_white_image"

class CCSprite : public CCNodeRGBA, public CCTextureProtocol {
public:
    static CCSprite* create();
    static CCSprite* create(const char* pszFileName);
    // rect in points, from the image's top left.
    static CCSprite* create(const char* pszFileName, const CCRect& rect);
    static CCSprite* createWithTexture(CCTexture2D* pTexture);
    static CCSprite* createWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    static CCSprite* createWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    static CCSprite* createWithSpriteFrameName(const char* pszSpriteFrameName);

    CCSprite();
    ~CCSprite() override;

    bool init() override;
    virtual bool initWithTexture(CCTexture2D* pTexture);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect);
    virtual bool initWithTexture(CCTexture2D* pTexture, const CCRect& rect, bool rotated);
    virtual bool initWithSpriteFrame(CCSpriteFrame* pSpriteFrame);
    virtual bool initWithSpriteFrameName(const char* pszSpriteFrameName);
    virtual bool initWithFile(const char* pszFilename);
    virtual bool initWithFile(const char* pszFilename, const CCRect& rect);

    // ---- texture and blending ----
    void setTexture(CCTexture2D* texture) override;
    CCTexture2D* getTexture() override { return m_pobTexture; }
    void setBlendFunc(ccBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_sBlendFunc; }

    // ---- node overrides ----
    // Nothing when the draw guard says no.
    void draw() override;

    // ---- colour ----
    void setColor(const ccColor3B& color3) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacity(GLubyte opacity) override;
    // When true (premultiplied textures) the opacity scales the colour too.
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }
    void updateDisplayedOpacity(GLubyte parentOpacity) override;

    // ---- texture rect and frames ----
    // The texture's rectangle shown (points, from the texture's top left);
    // the content size becomes the rectangle's size.
    virtual void setTextureRect(const CCRect& rect);
    // A rotated rectangle lies turned 90 degrees clockwise in the texture;
    // untrimmedSize is the content size.
    virtual void setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize);
    virtual void setVertexRect(const CCRect& rect);
    // Shows the frame (its texture, rectangle, offset and original size).
    virtual void setDisplayFrame(CCSpriteFrame* pNewFrame);
    virtual bool isFrameDisplayed(CCSpriteFrame* pFrame);
    // A new frame of what is shown.
    virtual CCSpriteFrame* displayFrame();
    // The frame at the index of an animation of the animation cache.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    bool isDirty() const { return m_bDirty; }
    virtual void setDirty(bool bDirty) { m_bDirty = bDirty; }
    const ccV3F_C4B_T2F_Quad& getQuad() const { return m_sQuad; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    const CCRect& getTextureRect() const { return m_obRect; }
    const CCPoint& getOffsetPosition() const { return m_obOffsetPosition; }

    // ---- batch node ----
    // The batch node that draws the sprite (its own or an ancestor sprite's
    // parent), or null; set by the batch node.
    CCSpriteBatchNode* getBatchNode() { return m_pobBatchNode; }
    // Also for the sprite's sprite children.
    virtual void setBatchNode(CCSpriteBatchNode* batchNode);
    // The sprite's quad in the batch node's atlas (as of its last draw).
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int atlasIndex) { m_uAtlasIndex = atlasIndex; }
    // In a batch node only sprites of its texture join.
    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setFlipX(bool bFlipX);
    bool isFlipX() const { return m_bFlipX; }
    void setFlipY(bool bFlipY);
    bool isFlipY() const { return m_bFlipY; }

protected:
    void updateColor();
    virtual void setTextureCoords(const CCRect& rect);
    virtual void updateBlendFunc();

    bool m_bDirty = false;
    ccBlendFunc m_sBlendFunc;
    CCTexture2D* m_pobTexture = nullptr;
    CCRect m_obRect;
    bool m_bRectRotated = false;
    CCPoint m_obOffsetPosition;
    CCPoint m_obUnflippedOffsetPositionFromCenter;
    ccV3F_C4B_T2F_Quad m_sQuad;
    bool m_bOpacityModifyRGB = false;
    bool m_bFlipX = false;
    bool m_bFlipY = false;
    CCSpriteBatchNode* m_pobBatchNode = nullptr;  // not retained: an ancestor
    unsigned int m_uAtlasIndex = 0;
};

}  // namespace cocos2d
