#include "ui/AniMixedSprite.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/CCAnimation.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCSprite.h"
#include "engine/kazmath_GL.h"
#include "ui/MixedSpriteShader.h"

namespace cocos2d {

namespace {

// Far beyond any screen, well inside what GL's integers hold.
constexpr float kFarPoints = 1.0e7f;

float tame(float v) { return std::isfinite(v) ? std::clamp(v, -kFarPoints, kFarPoints) : 0.0f; }

CCRect intersection(const CCRect& a, const CCRect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return CCRect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace

AniMixedSprite* AniMixedSprite::create(CCAnimation* animation, CCSprite* mixedSprite) {
    AniMixedSprite* node = new AniMixedSprite();
    return ccAutoreleased(node, node->init(animation, mixedSprite));
}

AniMixedSprite::~AniMixedSprite() {
    CC_SAFE_RELEASE(m_pMixedSprite);
    CC_SAFE_RELEASE(m_pAnimation);
}

bool AniMixedSprite::init() { return init(nullptr, nullptr); }

bool AniMixedSprite::init(CCAnimation* animation, CCSprite* mixedSprite) {
    if (!CCNode::init()) return false;
    removeAllChildrenWithCleanup(true);
    setAnimation(animation);
    setMixedSprite(mixedSprite);
    if (!animation || !animation->getFrames()) return true;
    CCArray* frames = CCArray::createWithArray(animation->getFrames());
    for (CCObject* object : frames->objects()) {
        auto* frame = dynamic_cast<CCAnimationFrame*>(object);
        CCSpriteFrame* spriteFrame = frame ? frame->getSpriteFrame() : nullptr;
        CCSprite* sprite = nullptr;
        // Every frame gets its child, so child i is frame i.
        if (mixedSprite) {
            MixedSpriteShader* mixing = MixedSpriteShader::create();
            mixing->initWithSpriteFrame(spriteFrame);
            mixing->setMixedSprite(mixedSprite);
            sprite = mixing;
        } else {
            sprite = CCSprite::create();
            sprite->initWithSpriteFrame(spriteFrame);
        }
        setContentSize(sprite->getContentSize());
        addChild(sprite);
    }
    return true;
}

void AniMixedSprite::setAnimation(CCAnimation* animation) {
    if (animation == m_pAnimation) return;
    ccSetRetained(m_pAnimation, animation);
}

void AniMixedSprite::setMixedSprite(CCSprite* mixedSprite) {
    if (mixedSprite == m_pMixedSprite) return;
    ccSetRetained(m_pMixedSprite, mixedSprite);
}

void AniMixedSprite::resizeChildren(const float* width, const float* height) {
    if (!m_pChildren) return;
    CCArray* children = CCArray::createWithArray(m_pChildren);
    for (CCObject* object : children->objects()) {
        auto* sprite = dynamic_cast<CCSprite*>(object);
        if (!sprite) continue;
        CCRect rect = sprite->getTextureRect();
        const CCSize size(width ? *width : rect.size.width, height ? *height : rect.size.height);
        rect.size = size;
        sprite->setTextureRect(rect, sprite->isTextureRectRotated(), size);
        sprite->setPosition(size.width / 2, size.height / 2);
    }
}

void AniMixedSprite::setSize(const CCSize& size) { resizeChildren(&size.width, &size.height); }

void AniMixedSprite::setWidth(float width) { resizeChildren(&width, nullptr); }

void AniMixedSprite::setHeight(float height) { resizeChildren(nullptr, &height); }

void AniMixedSprite::setClippingRect(const CCRect& rect) {
    m_obClipRect = rect;
    m_bClipping = true;
}

CCRect AniMixedSprite::clippingBoxInWorld() {
    // Computed afresh: the cached world transform is a frame old until this
    // node's visit refreshes it.
    const CCAffineTransform world = nodeToWorldTransform();
    float x = (m_obClipRect.origin.x - m_obContentSize.width * 0.5f) * world.a + world.tx;
    float y = (m_obClipRect.origin.y - m_obContentSize.height * 0.5f) * world.d + world.ty;
    float w = m_obClipRect.size.width * world.a;
    float h = m_obClipRect.size.height * world.d;
    // A mirrored node mirrors the box.
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return CCRect(tame(x), tame(y), tame(w), tame(h));
}

void AniMixedSprite::visit() {
    if (!m_bVisible) return;
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    const bool clip = m_bClipping && view && view->isOpenGLReady();
    GLboolean scissorWasOn = GL_FALSE;
    GLint savedBox[4] = {0, 0, 0, 0};
    if (clip) {
        scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, savedBox);
        CCRect box = clippingBoxInWorld();
        if (scissorWasOn) box = intersection(box, view->getScissorRect());
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
    }

    kmGLPushMatrix();
    updateAncestorTransformDirty();
    transform();
    updateWorldTransform();
    if (m_pChildren && m_nCurrentFrameIdx >= 0 &&
        static_cast<unsigned int>(m_nCurrentFrameIdx) < m_pChildren->count()) {
        auto* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(static_cast<unsigned int>(m_nCurrentFrameIdx)));
        child->retain();
        child->visit();
        child->release();
    }
    m_bWorldTransformDirty = false;
    kmGLPopMatrix();

    if (clip) {
        if (scissorWasOn) {
            glScissor(savedBox[0], savedBox[1], savedBox[2], savedBox[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }
}

}  // namespace cocos2d
