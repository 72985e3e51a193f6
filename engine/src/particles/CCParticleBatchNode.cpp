#include "engine/CCParticleBatchNode.h"

#include <algorithm>

#include "engine/CCGLProgram.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "gl/quad_buffer.h"

namespace cocos2d {

CCParticleBatchNode* CCParticleBatchNode::createWithTexture(CCTexture2D* tex, unsigned int capacity) {
    auto* batch = new CCParticleBatchNode();
    if (batch->initWithTexture(tex, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

CCParticleBatchNode* CCParticleBatchNode::create(const char* fileImage, unsigned int capacity) {
    auto* batch = new CCParticleBatchNode();
    if (batch->initWithFile(fileImage, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

CCParticleBatchNode::CCParticleBatchNode()
    : m_tBlendFunc{CC_BLEND_SRC, CC_BLEND_DST}, m_pTextureAtlas(new CCTextureAtlas()) {}

CCParticleBatchNode::~CCParticleBatchNode() {
    CC_SAFE_RELEASE(m_pTexture);
    CC_SAFE_RELEASE(m_pTextureAtlas);
}

bool CCParticleBatchNode::initWithTexture(CCTexture2D* tex, unsigned int capacity) {
    if (!tex) {
        CCLog("cocos2d: CCParticleBatchNode: no texture");
        return false;
    }
    if (!CCNode::init()) return false;
    setTexture(tex);
    m_pTextureAtlas->initWithTexture(tex, std::min(capacity, CCParticleSystem::kMaxParticles));
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCParticleBatchNode::initWithFile(const char* fileImage, unsigned int capacity) {
    CCTexture2D* texture = fileImage ? CCTextureCache::sharedTextureCache()->addImage(fileImage) : nullptr;
    if (!texture) {
        CCLog("cocos2d: CCParticleBatchNode: cannot load the image %s", fileImage ? fileImage : "(none)");
        return false;
    }
    return initWithTexture(texture, capacity);
}

void CCParticleBatchNode::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    CC_SAFE_RETAIN(texture);
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;
    if (texture) m_pTextureAtlas->setTexture(texture);
    // Straight alpha blends by its alpha unless blending was chosen.
    if (!m_bBlendFuncSet && texture && !texture->hasPremultipliedAlpha()) {
        m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

void CCParticleBatchNode::setBlendFunc(ccBlendFunc blendFunc) {
    m_tBlendFunc = blendFunc;
    m_bBlendFuncSet = true;
}

void CCParticleBatchNode::addChild(CCNode* child, int zOrder, int tag) {
    auto* system = dynamic_cast<CCParticleSystemQuad*>(child);
    if (!system) {
        CCLog("cocos2d: CCParticleBatchNode: only CCParticleSystemQuad systems are its children");
        return;
    }
    if (!m_pTexture || !system->getTexture() || system->getTexture()->getName() != m_pTexture->getName()) {
        CCLog("cocos2d: CCParticleBatchNode: a system of another texture is refused");
        return;
    }
    // The first system's blending is the batch's, unless it was chosen.
    if (!m_bBlendFuncSet && getChildrenCount() == 0) m_tBlendFunc = system->getBlendFunc();
    CCNode::addChild(child, zOrder, tag);
}

void CCParticleBatchNode::insertChild(CCParticleSystem* system, unsigned int index) {
    (void)index;
    if (system) addChild(system, system->getZOrder(), system->getTag());
}

void CCParticleBatchNode::removeChildAtIndex(unsigned int index, bool doCleanup) {
    CCArray* children = getChildren();
    if (!children || index >= children->count()) {
        CCLog("cocos2d: CCParticleBatchNode: no child at index %u", index);
        return;
    }
    removeChild(static_cast<CCNode*>(children->objectAtIndex(index)), doCleanup);
}

void CCParticleBatchNode::disableParticle(unsigned int particleIndex) {
    auto& quads = m_pTextureAtlas->buffer().quads();
    if (particleIndex >= quads.size()) return;
    ccV3F_C4B_T2F_Quad& quad = quads[particleIndex];
    quad.tl.vertices = quad.tr.vertices = quad.bl.vertices = quad.br.vertices = vertex3(0, 0, 0);
    m_pTextureAtlas->buffer().markChanged(particleIndex, particleIndex);
}

void CCParticleBatchNode::draw() {
    if (!m_pTexture || !m_pChildren || m_pChildren->count() == 0) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    // Every visible child's live particles, in draw order, in this node's space.
    sortAllChildren();
    auto& quads = m_pTextureAtlas->buffer().quads();
    quads.clear();
    for (CCObject* object : m_pChildren->objects()) {
        auto* system = static_cast<CCParticleSystemQuad*>(object);
        if (!system->isVisible()) continue;
        const size_t count = system->getDrawnQuadCount();
        if (count == 0) continue;
        const CCAffineTransform t = system->nodeToParentTransform();
        const ccV3F_C4B_T2F_Quad* source = system->getQuads().data();
        for (size_t i = 0; i < count; ++i) {
            ccV3F_C4B_T2F_Quad quad = source[i];
            for (ccV3F_C4B_T2F* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
                const CCPoint p = CCPointApplyAffineTransform(CCPoint(v->vertices.x, v->vertices.y), t);
                v->vertices = vertex3(p.x, p.y, v->vertices.z);
            }
            quads.push_back(quad);
        }
    }
    m_pTextureAtlas->buffer().markAllChanged();
    if (quads.empty()) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    m_pTextureAtlas->buffer().draw();
}

}  // namespace cocos2d
