#include "engine/studio/CCBone.h"

#include <algorithm>
#include <vector>

#include "engine/ccMacros.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCDisplayManager.h"
#include "engine/studio/CCSkin.h"
#include "engine/studio/CCTransformHelp.h"
#include "engine/studio/CCTween.h"

namespace cocos2d {
namespace extension {
namespace {

GLubyte scaled(int value, int factor) {
    return static_cast<GLubyte>(std::clamp(value, 0, 255) * std::clamp(factor, 0, 255) / 255);
}

}  // namespace

CCBone* CCBone::create() { return create(nullptr); }

CCBone* CCBone::create(const char* name) {
    auto* bone = new CCBone();
    return ccAutoreleased(bone, bone->init(name));
}

CCBone::CCBone() : m_sBlendFunc{CC_BLEND_SRC, CC_BLEND_DST} {}

CCBone::~CCBone() {
    CC_SAFE_RELEASE(m_pBoneData);
    // The tween may live on in an animation's list.
    if (m_pTween) {
        m_pTween->init(nullptr);
    }
    CC_SAFE_RELEASE(m_pTween);
    CC_SAFE_RELEASE(m_pTweenData);
    // The manager may live on where a script keeps it.
    if (m_pDisplayManager) {
        m_pDisplayManager->init(nullptr);
    }
    CC_SAFE_RELEASE(m_pDisplayManager);
    for (CCObject* child : m_childBones.objects()) {
        static_cast<CCBone*>(child)->setParentBone(nullptr);
    }
}

bool CCBone::init() { return init(nullptr); }

bool CCBone::init(const char* name) {
    if (!CCNodeRGBA::init()) {
        return false;
    }
    m_strName = name ? name : "";
    m_pTweenData = new CCFrameData();
    m_pTween = new CCTween();
    m_pTween->init(this);
    m_pDisplayManager = new CCDisplayManager();
    m_pDisplayManager->init(this);
    return true;
}

void CCBone::setBoneData(CCBoneData* boneData) {
    if (!boneData) {
        return;
    }
    ccSetRetained(m_pBoneData, boneData);
    if (m_strName.empty()) {
        m_strName = boneData->name;
    }
    m_nZOrder = boneData->zOrder;
    m_pDisplayManager->initDisplayList(boneData);
    m_pDisplayManager->changeDisplayWithIndex(0, true);
}

void CCBone::setArmature(CCArmature* armature) {
    m_pArmature = armature;
    // Old exports key the pose itself, so a bone not yet animated stands at
    // its bind pose.
    CCArmatureData* data = armature ? armature->getArmatureData() : nullptr;
    if (data && data->dataVersion < VERSION_COMBINED && m_pBoneData) {
        m_pTweenData->copy(m_pBoneData);
    }
}

void CCBone::addChildBone(CCBone* child) {
    if (!child || child == this || m_childBones.containsObject(child)) {
        return;
    }
    child->retain();
    if (CCBone* old = child->getParentBone()) {
        old->removeChildBone(child, false);
    }
    m_childBones.addObject(child);
    child->setParentBone(this);
    child->release();
}

void CCBone::removeChildBone(CCBone* bone, bool recursion) {
    if (!bone || !m_childBones.containsObject(bone)) {
        return;
    }
    bone->retain();
    bone->setParentBone(nullptr);
    m_childBones.removeObject(bone);
    if (recursion) {
        // The whole subtree comes apart, walked without recursion; each bone
        // on the stack holds a reference.
        bone->retain();
        std::vector<CCBone*> stack{bone};
        while (!stack.empty()) {
            CCBone* parent = stack.back();
            stack.pop_back();
            for (CCObject* object : parent->m_childBones.objects()) {
                auto* child = static_cast<CCBone*>(object);
                child->setParentBone(nullptr);
                child->retain();
                stack.push_back(child);
            }
            parent->m_childBones.removeAllObjects();
            parent->release();
        }
    }
    bone->release();
}

CCAffineTransform CCBone::nodeToWorldTransform() {
    if (!m_pArmature) {
        return m_tWorldTransform;
    }
    return CCAffineTransformConcat(m_tWorldTransform, m_pArmature->nodeToWorldTransform());
}

void CCBone::update(float delta) {
    CC_UNUSED_PARAM(delta);
    const CCFrameData& tween = *m_pTweenData;
    CCBaseData& world = m_worldInfo;
    const CCArmatureData* data = m_pArmature ? m_pArmature->getArmatureData() : nullptr;
    if (m_pBoneData && (!data || data->dataVersion >= VERSION_COMBINED)) {
        world.x = m_pBoneData->x + tween.x;
        world.y = m_pBoneData->y + tween.y;
        world.skewX = m_pBoneData->skewX + tween.skewX;
        world.skewY = m_pBoneData->skewY + tween.skewY;
        world.scaleX = m_pBoneData->scaleX + tween.scaleX - 1;
        world.scaleY = m_pBoneData->scaleY + tween.scaleY - 1;
    } else {
        world.x = tween.x;
        world.y = tween.y;
        world.skewX = tween.skewX;
        world.skewY = tween.skewY;
        world.scaleX = tween.scaleX;
        world.scaleY = tween.scaleY;
    }
    // The node's own transform: rotation is clockwise in degrees.
    world.x += m_obPosition.x;
    world.y += m_obPosition.y;
    world.scaleX *= m_fScaleX;
    world.scaleY *= m_fScaleY;
    world.skewX += CC_DEGREES_TO_RADIANS(m_fRotationX);
    world.skewY -= CC_DEGREES_TO_RADIANS(m_fRotationY);

    if (m_pParentBone) {
        const CCAffineTransform& parent = m_pParentBone->m_tWorldTransform;
        const float x = world.x;
        const float y = world.y;
        world.x = parent.a * x + parent.c * y + parent.tx;
        world.y = parent.b * x + parent.d * y + parent.ty;
        world.skewX += m_pParentBone->m_worldInfo.skewX;
        world.skewY += m_pParentBone->m_worldInfo.skewY;
    }
    CCTransformHelp::nodeToMatrix(world, m_tWorldTransform);

    const ccColor3B tweenColor{static_cast<GLubyte>(std::clamp(tween.r, 0, 255)),
                               static_cast<GLubyte>(std::clamp(tween.g, 0, 255)),
                               static_cast<GLubyte>(std::clamp(tween.b, 0, 255))};
    const GLubyte tweenOpacity = static_cast<GLubyte>(std::clamp(tween.a, 0, 255));
    if (tweenOpacity != m_lastOpacity || tweenColor.r != m_lastColor.r || tweenColor.g != m_lastColor.g ||
        tweenColor.b != m_lastColor.b) {
        updateColor();
    }
    if (CCSkin* skin = m_pDisplayManager->getDisplaySkin()) {
        skin->updateArmatureTransform();
    }
}

void CCBone::updateZOrder() {
    const int z = (m_pBoneData ? m_pBoneData->zOrder : 0) + m_pTweenData->zOrder;
    if (z != m_nZOrder) {
        setZOrder(z);
    }
}

void CCBone::addDisplay(CCDisplayData* displayData, int index) { m_pDisplayManager->addDisplay(displayData, index); }

bool CCBone::addDisplay(CCNode* display, int index) { return m_pDisplayManager->addDisplay(display, index); }

void CCBone::removeDisplay(int index) { m_pDisplayManager->removeDisplay(index); }

void CCBone::changeDisplayWithIndex(int index, bool force) { m_pDisplayManager->changeDisplayWithIndex(index, force); }

void CCBone::changeDisplayWithName(const char* name, bool force) {
    m_pDisplayManager->changeDisplayWithName(name, force);
}

CCNode* CCBone::getDisplayRenderNode() { return m_pDisplayManager->getDisplayRenderNode(); }

CCArmature* CCBone::getChildArmature() {
    if (m_pDisplayManager->getDisplayRenderNodeType() != CS_DISPLAY_ARMATURE) return nullptr;
    return static_cast<CCArmature*>(m_pDisplayManager->getDisplayRenderNode());
}

int CCBone::getDisplayRenderNodeType() { return m_pDisplayManager->getDisplayRenderNodeType(); }

void CCBone::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCBone::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCBone::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCBone::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCBone::updateColor() {
    const CCFrameData& tween = *m_pTweenData;
    m_lastColor =
        ccColor3B{static_cast<GLubyte>(std::clamp(tween.r, 0, 255)), static_cast<GLubyte>(std::clamp(tween.g, 0, 255)),
                  static_cast<GLubyte>(std::clamp(tween.b, 0, 255))};
    m_lastOpacity = static_cast<GLubyte>(std::clamp(tween.a, 0, 255));
    auto* display =
        dynamic_cast<CCRGBAProtocol*>(m_pDisplayManager ? m_pDisplayManager->getDisplayRenderNode() : nullptr);
    if (!display) {
        return;
    }
    display->setColor(ccColor3B{scaled(_displayedColor.r, tween.r), scaled(_displayedColor.g, tween.g),
                                scaled(_displayedColor.b, tween.b)});
    display->setOpacity(scaled(_displayedOpacity, tween.a));
    if (auto* skin = dynamic_cast<CCSkin*>(display)) {
        skin->updateArmatureTransform();
    }
}

}  // namespace extension
}  // namespace cocos2d
