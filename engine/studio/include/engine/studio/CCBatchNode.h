// Draws the armatures among its children together: their displays' quads are
// gathered in the batch node's space, in the children's z order and each
// armature's bone order, and every run of one texture and blend function goes
// to GL in one call, so armatures sharing a sprite sheet cost one draw call
// between them. Children that are not armatures, and an armature's nested
// armature or particle displays, are drawn in their own calls at their place
// in the order. A batched armature is updated as usual; its camera, grid and
// vertex z are not applied.
#pragma once

#include "engine/CCNode.h"

namespace cocos2d {

class CCTextureAtlas;

namespace extension {

class CCBatchNode : public CCNode {
public:
    static CCBatchNode* create();

    CCBatchNode() = default;
    ~CCBatchNode() override;
    bool init() override;

    void visit() override;
    // The children in z order, the armatures' quads batched.
    void draw() override;

private:
    // The vertex buffer the quads go through, made at the first draw.
    CCTextureAtlas* m_pAtlas = nullptr;
};

}  // namespace extension
}  // namespace cocos2d
