// Particle systems sharing one texture drawn in one draw call: each
// CCParticleSystemQuad added stops drawing itself, and the batch node draws
// every child's particles, placed by the child's transform, with its own
// texture and blending (that of the first system added, unless set). A child
// of another texture, or one that is not a CCParticleSystemQuad, is refused
// with one console line.
#pragma once

#include <memory>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"

namespace cocos2d {

class CCParticleSystem;
class CCTexture2D;
class CCTextureAtlas;

namespace detail {
class QuadBuffer;
}

// The particles the quad buffer starts with.
#define kCCParticleDefaultCapacity 500

class CCParticleBatchNode : public CCNode, public CCTextureProtocol {
public:
    static CCParticleBatchNode* createWithTexture(CCTexture2D* tex, unsigned int capacity = kCCParticleDefaultCapacity);
    // Null, with one console line, when the image cannot be loaded.
    static CCParticleBatchNode* create(const char* fileImage, unsigned int capacity = kCCParticleDefaultCapacity);

    CCParticleBatchNode();
    ~CCParticleBatchNode() override;

    bool initWithTexture(CCTexture2D* tex, unsigned int capacity);
    bool initWithFile(const char* fileImage, unsigned int capacity);

    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    // addChild with the system's z order and tag: children draw by z order,
    // then by arrival, so the index is not needed.
    void insertChild(CCParticleSystem* system, unsigned int index);
    void removeChildAtIndex(unsigned int index, bool doCleanup);
    // Hides one particle of the batch's last frame (counted over the
    // children in draw order) until its system places it again.
    void disableParticle(unsigned int particleIndex);
    void draw() override;

    // The atlas holding the last frame's quads.
    CCTextureAtlas* getTextureAtlas() { return m_pTextureAtlas; }

    // ---- CCTextureProtocol ----
    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override;

private:
    CCTexture2D* m_pTexture = nullptr;
    ccBlendFunc m_tBlendFunc;
    bool m_bBlendFuncSet = false;
    CCTextureAtlas* m_pTextureAtlas = nullptr;
};

}  // namespace cocos2d
