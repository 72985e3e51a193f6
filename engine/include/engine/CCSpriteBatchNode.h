// Sprites of one texture drawn in one draw call: the batch node's
// descendants (sprites only, children of sprites included) are gathered
// into its texture atlas in drawing order (by z order, a sprite's children
// below 0 before it) and drawn with its program, texture and blending.
// A sprite moved, turned, tinted, faded, hidden or given another frame
// shows at the next draw; a hidden sprite hides its children too.
//
// A node that is not a sprite, or a sprite of another texture, is refused
// with one console line (as children of the batch node or of its sprites).
#pragma once

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"

namespace cocos2d {

class CCSprite;
class CCTexture2D;
class CCTextureAtlas;

// Quads a batch node's atlas starts with.
#define kDefaultSpriteBatchCapacity 29

class CCSpriteBatchNode : public CCNode, public CCTextureProtocol {
public:
    // Null when the image cannot be loaded.
    static CCSpriteBatchNode* create(const char* fileImage, unsigned int capacity = kDefaultSpriteBatchCapacity);
    static CCSpriteBatchNode* createWithTexture(CCTexture2D* tex, unsigned int capacity = kDefaultSpriteBatchCapacity);

    CCSpriteBatchNode();
    ~CCSpriteBatchNode() override;

    bool init() override;
    bool initWithTexture(CCTexture2D* tex, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);

    // The atlas with the descendants' quads as they are now.
    CCTextureAtlas* getTextureAtlas();
    void setTextureAtlas(CCTextureAtlas* textureAtlas);
    // The descendant sprites in drawing order (an array the batch node owns).
    CCArray* getDescendants();
    void increaseAtlasCapacity();
    void removeChildAtIndex(unsigned int index, bool doCleanup);

    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Draws the descendants; they are not visited one by one.
    void visit() override;
    void draw() override;

    // ---- CCTextureProtocol ----
    CCTexture2D* getTexture() override;
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_blendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_blendFunc; }

    // Whether the node may join the batch (a sprite of its texture), with a
    // console line when not.
    bool accepts(CCNode* child, const char* operation);

protected:
    void updateBlendFunc();
    // Writes every descendant's quad into the atlas (and, when given, lists
    // the descendants).
    virtual void gatherQuads(CCArray* descendants);

    CCTextureAtlas* m_pobTextureAtlas = nullptr;
    ccBlendFunc m_blendFunc;
    CCArray* m_pobDescendants = nullptr;
};

}  // namespace cocos2d
