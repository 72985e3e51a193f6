#include "engine/CCSpriteBatchNode.h"

#include <cstring>

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"
#include "gl/quad_buffer.h"

namespace cocos2d {

namespace {

// Depth of sprites under sprites walked; deeper ones are not drawn.
constexpr int kMaxDepth = 64;

struct Gathering {
    std::vector<ccV3F_C4B_T2F_Quad>& quads;
    size_t index = 0;
    // The changed range; none while first > last.
    size_t first = 1;
    size_t last = 0;
    CCArray* descendants = nullptr;

    void put(CCSprite* s, const CCAffineTransform& m, bool visible) {
        ccV3F_C4B_T2F_Quad quad = s->getQuad();
        if (visible) {
            const float z = s->getVertexZ();
            for (ccV3F_C4B_T2F* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
                const CCPoint p = CCPointApplyAffineTransform(CCPoint(v->vertices.x, v->vertices.y), m);
                v->vertices = vertex3(p.x, p.y, z);
            }
        } else {
            // A hidden sprite covers nothing.
            std::memset(&quad, 0, sizeof quad);
        }
        s->setAtlasIndex(static_cast<unsigned int>(index));
        if (descendants) descendants->addObject(s);
        if (index >= quads.size()) {
            quads.push_back(quad);
        } else if (std::memcmp(&quad, &quads[index], sizeof quad) != 0) {
            quads[index] = quad;
        } else {
            ++index;
            return;
        }
        if (first > last) first = index;
        last = index;
        ++index;
    }

    // A sprite's subtree in drawing order; parent maps the sprite's parent
    // into the batch node's space.
    void gather(CCSprite* sprite, const CCAffineTransform& parent, bool parentShown, int depth) {
        const bool shown = parentShown && sprite->isVisible();
        const CCAffineTransform t = CCAffineTransformConcat(sprite->nodeToParentTransform(), parent);
        CCArray* children = depth < kMaxDepth ? sprite->getChildren() : nullptr;
        const unsigned int count = children ? children->count() : 0;
        if (count > 0) sprite->sortAllChildren();
        unsigned int i = 0;
        for (; i < count; ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (child->getZOrder() >= 0) break;
            if (auto* s = dynamic_cast<CCSprite*>(child)) gather(s, t, shown, depth + 1);
        }
        put(sprite, t, shown);
        for (; i < count; ++i) {
            if (auto* s = dynamic_cast<CCSprite*>(static_cast<CCNode*>(children->objectAtIndex(i)))) {
                gather(s, t, shown, depth + 1);
            }
        }
    }
};

}  // namespace

CCSpriteBatchNode* CCSpriteBatchNode::create(const char* fileImage, unsigned int capacity) {
    auto* batch = new CCSpriteBatchNode();
    return ccAutoreleased(batch, batch->initWithFile(fileImage, capacity));
}

CCSpriteBatchNode* CCSpriteBatchNode::createWithTexture(CCTexture2D* tex, unsigned int capacity) {
    auto* batch = new CCSpriteBatchNode();
    return ccAutoreleased(batch, batch->initWithTexture(tex, capacity));
}

CCSpriteBatchNode::CCSpriteBatchNode() : m_blendFunc{CC_BLEND_SRC, CC_BLEND_DST} {}

CCSpriteBatchNode::~CCSpriteBatchNode() {
    // Sprites a script still holds outlive the batch.
    if (m_pChildren) {
        for (CCObject* object : m_pChildren->objects()) {
            if (auto* sprite = dynamic_cast<CCSprite*>(object)) sprite->setBatchNode(nullptr);
        }
    }
    CC_SAFE_RELEASE(m_pobTextureAtlas);
    CC_SAFE_RELEASE(m_pobDescendants);
}

bool CCSpriteBatchNode::init() {
    auto* texture = new CCTexture2D();
    texture->autorelease();
    return initWithTexture(texture, 0);
}

bool CCSpriteBatchNode::initWithFile(const char* fileImage, unsigned int capacity) {
    CCTexture2D* texture = fileImage ? CCTextureCache::sharedTextureCache()->addImage(fileImage) : nullptr;
    if (!texture) {
        CCLog("cocos2d: CCSpriteBatchNode: could not load '%s'", fileImage ? fileImage : "(null)");
        return false;
    }
    return initWithTexture(texture, capacity);
}

bool CCSpriteBatchNode::initWithTexture(CCTexture2D* tex, unsigned int capacity) {
    if (!tex || !CCNode::init()) return false;
    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(tex, capacity == 0 ? kDefaultSpriteBatchCapacity : capacity)) {
        atlas->release();
        return false;
    }
    CC_SAFE_RELEASE(m_pobTextureAtlas);
    m_pobTextureAtlas = atlas;
    if (!m_pobDescendants) {
        m_pobDescendants = CCArray::create();
        m_pobDescendants->retain();
    }
    updateBlendFunc();
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

CCTexture2D* CCSpriteBatchNode::getTexture() { return m_pobTextureAtlas ? m_pobTextureAtlas->getTexture() : nullptr; }

void CCSpriteBatchNode::setTexture(CCTexture2D* texture) {
    if (!m_pobTextureAtlas || !texture) return;
    m_pobTextureAtlas->setTexture(texture);
    updateBlendFunc();
}

void CCSpriteBatchNode::updateBlendFunc() {
    CCTexture2D* texture = getTexture();
    if (texture && texture->hasPremultipliedAlpha()) {
        m_blendFunc = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    } else {
        m_blendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    }
}

CCTextureAtlas* CCSpriteBatchNode::getTextureAtlas() {
    gatherQuads(nullptr);
    return m_pobTextureAtlas;
}

void CCSpriteBatchNode::setTextureAtlas(CCTextureAtlas* textureAtlas) {
    if (!textureAtlas) return;
    ccSetRetained(m_pobTextureAtlas, textureAtlas);
    updateBlendFunc();
}

CCArray* CCSpriteBatchNode::getDescendants() {
    gatherQuads(m_pobDescendants);
    return m_pobDescendants;
}

void CCSpriteBatchNode::increaseAtlasCapacity() {
    if (!m_pobTextureAtlas) return;
    const unsigned int capacity = m_pobTextureAtlas->getCapacity();
    m_pobTextureAtlas->resizeCapacity((capacity + 1) * 4 / 3);
}

bool CCSpriteBatchNode::accepts(CCNode* child, const char* operation) {
    auto* sprite = dynamic_cast<CCSprite*>(child);
    if (!sprite) {
        CCLog("cocos2d: CCSpriteBatchNode: %s: only sprites join a batch node", operation);
        return false;
    }
    if (sprite->getTexture() != getTexture()) {
        CCLog("cocos2d: CCSpriteBatchNode: %s: a sprite of another texture does not join the batch", operation);
        return false;
    }
    return true;
}

void CCSpriteBatchNode::addChild(CCNode* child, int zOrder, int tag) {
    if (!child || !accepts(child, "addChild")) return;
    // Sprites under the sprite must pass too.
    if (CCArray* children = child->getChildren()) {
        for (CCObject* object : children->objects()) {
            if (!accepts(static_cast<CCNode*>(object), "addChild")) return;
        }
    }
    CCNode::addChild(child, zOrder, tag);
    if (child->getParent() == this) static_cast<CCSprite*>(child)->setBatchNode(this);
}

void CCSpriteBatchNode::removeChild(CCNode* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    if (auto* sprite = dynamic_cast<CCSprite*>(child)) sprite->setBatchNode(nullptr);
    CCNode::removeChild(child, cleanup);
}

void CCSpriteBatchNode::removeChildAtIndex(unsigned int index, bool doCleanup) {
    if (!m_pChildren || index >= m_pChildren->count()) {
        CCLog("cocos2d: CCSpriteBatchNode: removeChildAtIndex: no child %u", index);
        return;
    }
    removeChild(static_cast<CCNode*>(m_pChildren->objectAtIndex(index)), doCleanup);
}

void CCSpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    if (m_pChildren) {
        for (CCObject* object : m_pChildren->objects()) {
            if (auto* sprite = dynamic_cast<CCSprite*>(object)) sprite->setBatchNode(nullptr);
        }
    }
    CCNode::removeAllChildrenWithCleanup(cleanup);
    if (m_pobTextureAtlas) m_pobTextureAtlas->removeAllQuads();
    if (m_pobDescendants) m_pobDescendants->removeAllObjects();
}

void CCSpriteBatchNode::gatherQuads(CCArray* descendants) {
    if (!m_pobTextureAtlas) return;
    detail::QuadBuffer& buffer = m_pobTextureAtlas->buffer();
    Gathering gathering{buffer.quads()};
    gathering.descendants = descendants;
    if (descendants) descendants->removeAllObjects();
    const size_t before = buffer.size();
    if (m_pChildren && m_pChildren->count() > 0) {
        sortAllChildren();
        for (CCObject* object : m_pChildren->objects()) {
            if (auto* sprite = dynamic_cast<CCSprite*>(object)) {
                gathering.gather(sprite, CCAffineTransformMakeIdentity(), true, 0);
            }
        }
    }
    if (gathering.index != before) {
        buffer.quads().resize(gathering.index);
        if (gathering.index > m_pobTextureAtlas->getCapacity()) {
            m_pobTextureAtlas->resizeCapacity(static_cast<unsigned int>(gathering.index));
        }
        buffer.markAllChanged();
    } else if (gathering.first <= gathering.last) {
        buffer.markChanged(gathering.first, gathering.last);
    }
}

void CCSpriteBatchNode::visit() {
    if (!m_bVisible) return;
    kmGLPushMatrix();
    updateAncestorTransformDirty();
    transform();
    updateWorldTransform();
    draw();
    m_bWorldTransformDirty = false;
    m_uOrderOfArrival = 0;
    kmGLPopMatrix();
}

void CCSpriteBatchNode::draw() {
    if (!m_pobTextureAtlas) return;
    gatherQuads(nullptr);
    if (m_pobTextureAtlas->getTotalQuads() == 0) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->drawQuads();
}

}  // namespace cocos2d
