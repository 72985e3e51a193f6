#include "engine/studio/CCArmature.h"

#include <algorithm>
#include <cfloat>
#include <typeinfo>

#include "engine/CCGLProgram.h"
#include "engine/CCGrid.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/kazmath_GL.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCBatchNode.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCDisplayManager.h"
#include "engine/studio/CCSkin.h"
#include "engine/studio/CCTween.h"
#include "quad_batch.h"

namespace cocos2d {
namespace extension {
namespace {

// The child as a bone, or null. Nearly every child is a plain bone, and the
// exact type is told far cheaper than a cast walks the class tree.
CCBone* asBone(CCObject* child) {
    return typeid(*child) == typeid(CCBone) ? static_cast<CCBone*>(child) : dynamic_cast<CCBone*>(child);
}

}  // namespace

CCArmature* CCArmature::create() {
    auto* armature = new CCArmature();
    return ccAutoreleased(armature, armature->init());
}

CCArmature* CCArmature::create(const char* name) {
    auto* armature = new CCArmature();
    return ccAutoreleased(armature, armature->init(name));
}

CCArmature::CCArmature() : m_sBlendFunc{CC_BLEND_SRC, CC_BLEND_DST} {}

CCArmature::~CCArmature() {
    // Bones and the animation may outlive the armature in scripts' hands.
    for (unsigned int i = 0; i < m_boneDic.elementCount(); ++i) {
        static_cast<CCBone*>(m_boneDic.elementAt(i)->getObject())->setArmature(nullptr);
    }
    if (m_pAnimation) {
        m_pAnimation->stop();
        m_pAnimation->init(nullptr);
        m_pAnimation->release();
    }
    CC_SAFE_RELEASE(m_pArmatureData);
}

bool CCArmature::init() { return init(nullptr); }

bool CCArmature::init(const char* name) {
    if (!CCNodeRGBA::init()) {
        return false;
    }
    CC_SAFE_RELEASE_NULL(m_pAnimation);
    CC_SAFE_RELEASE_NULL(m_pArmatureData);
    m_boneDic.removeAllObjects();
    m_topBoneList.removeAllObjects();
    m_pAnimation = new CCArmatureAnimation();
    m_pAnimation->init(this);

    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    if (name && *name) {
        CCArmatureData* data = manager->getArmatureData(name);
        if (!data) {
            CCLog("armature \"%s\": no such armature among the exports read", name);
            return false;
        }
        m_strName = name;
        data->retain();
        m_pArmatureData = data;
        m_pAnimation->setAnimationData(manager->getAnimationData(name));
        // Parents come before their children in the data.
        for (CCObject* object : data->boneList.objects()) {
            createBone(static_cast<CCBoneData*>(object));
        }
    } else {
        m_strName = "new_armature";
        m_pArmatureData = CCArmatureData::create();
        m_pArmatureData->retain();
        m_pArmatureData->name = m_strName;
        m_pArmatureData->dataVersion = VERSION_CHANGE_ROTATION_RANGE;
        m_pAnimation->setAnimationData(CCAnimationData::create());
    }
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    updateBones();
    return true;
}

CCBone* CCArmature::createBone(CCBoneData* boneData) {
    CCBone* bone = CCBone::create(boneData->name.c_str());
    bone->setBoneData(boneData);
    addBone(bone, boneData->parentName.c_str());
    return bone;
}

void CCArmature::addBone(CCBone* bone, const char* parentName) {
    if (!bone) {
        return;
    }
    if (m_boneDic.objectForKey(bone->getName())) {
        CCLog("armature %s: a second bone \"%s\" was refused", m_strName.c_str(), bone->getName().c_str());
        return;
    }
    if (bone->getArmature() && bone->getArmature() != this) {
        CCLog("armature %s: bone \"%s\" belongs to another armature", m_strName.c_str(), bone->getName().c_str());
        return;
    }
    CCBone* parent = parentName && *parentName ? getBone(parentName) : nullptr;
    if (parent) {
        parent->addChildBone(bone);
    } else {
        m_topBoneList.addObject(bone);
    }
    m_boneDic.setObject(bone, bone->getName());
    bone->setArmature(this);
    addChild(bone, bone->getZOrder());
}

CCBone* CCArmature::getBone(const char* name) const {
    if (!name) {
        return nullptr;
    }
    return static_cast<CCBone*>(const_cast<CCDictionary&>(m_boneDic).objectForKey(std::string(name)));
}

void CCArmature::changeBoneParent(CCBone* bone, const char* parentName) {
    if (!bone || getBone(bone->getName().c_str()) != bone) {
        return;
    }
    CCBone* parent = parentName && *parentName ? getBone(parentName) : nullptr;
    // A bone never goes below itself.
    for (CCBone* up = parent; up; up = up->getParentBone()) {
        if (up == bone) {
            CCLog("armature %s: bone \"%s\" cannot go below its own child \"%s\"", m_strName.c_str(),
                  bone->getName().c_str(), parentName);
            return;
        }
    }
    bone->retain();
    if (CCBone* old = bone->getParentBone()) {
        old->removeChildBone(bone, false);
    } else {
        m_topBoneList.removeObject(bone);
    }
    if (parent) {
        parent->addChildBone(bone);
    } else {
        m_topBoneList.addObject(bone);
    }
    bone->release();
}

void CCArmature::removeBone(CCBone* bone, bool recursion) {
    if (!bone || getBone(bone->getName().c_str()) != bone) {
        return;
    }
    // The bones that leave, the subtree walked without recursion; each
    // holds a reference until it is gone.
    std::vector<CCBone*> removed{bone};
    for (size_t i = 0; recursion && i < removed.size(); ++i) {
        for (CCObject* child : removed[i]->getChildBones()->objects()) {
            removed.push_back(static_cast<CCBone*>(child));
        }
    }
    for (CCBone* gone : removed) {
        gone->retain();
    }
    if (CCBone* parent = bone->getParentBone()) {
        parent->removeChildBone(bone, false);
    } else {
        m_topBoneList.removeObject(bone);
    }
    // Without recursion the children move to the top.
    for (CCBone* gone : removed) {
        const std::vector<CCObject*> children = gone->getChildBones()->objects();
        for (CCObject* object : children) {
            auto* child = static_cast<CCBone*>(object);
            gone->removeChildBone(child, false);
            if (!recursion) {
                m_topBoneList.addObject(child);
            }
        }
    }
    for (CCBone* gone : removed) {
        gone->getTween()->stop();
        gone->setArmature(nullptr);
        m_boneDic.removeObjectForKey(gone->getName());
        removeChild(gone, true);
        gone->release();
    }
}

void CCArmature::onEnter() {
    CCNodeRGBA::onEnter();
    scheduleUpdate();
}

void CCArmature::onExit() {
    CCNodeRGBA::onExit();
    unscheduleUpdate();
}

void CCArmature::cleanup() {
    if (m_pAnimation) {
        m_pAnimation->stop();
    }
    CCNodeRGBA::cleanup();
}

void CCArmature::update(float dt) {
    retain();
    m_pAnimation->update(dt);
    updateBones();
    // The displays that keep a clock of their own: nested armatures and
    // particle systems, each held while it runs; gathered first (most
    // armatures have none and allocate nothing), as an update may change the
    // bones.
    std::vector<CCNode*> nested;
    if (m_pChildren) {
        for (CCObject* child : m_pChildren->objects()) {
            CCBone* bone = asBone(child);
            if (!bone || bone->getArmature() != this) continue;
            const int type = bone->getDisplayRenderNodeType();
            if (type != CS_DISPLAY_ARMATURE && type != CS_DISPLAY_PARTICLE) continue;
            CCNode* display = bone->getDisplayRenderNode();
            if (!display) continue;
            display->retain();
            nested.push_back(display);
        }
    }
    for (CCNode* display : nested) {
        display->update(dt);
        display->release();
    }
    release();
}

CCAffineTransform CCArmature::nodeToWorldTransform() {
    if (!m_pParentBone) return CCNodeRGBA::nodeToWorldTransform();
    return CCAffineTransformConcat(nodeToParentTransform(), m_pParentBone->nodeToWorldTransform());
}

void CCArmature::updateBones() {
    // Parents before children; the walk keeps its own stack.
    m_walk.clear();
    const std::vector<CCObject*>& top = m_topBoneList.objects();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        m_walk.push_back(static_cast<CCBone*>(*it));
    }
    while (!m_walk.empty()) {
        CCBone* bone = m_walk.back();
        m_walk.pop_back();
        bone->update(0);
        const std::vector<CCObject*>& children = bone->getChildBones()->objects();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            m_walk.push_back(static_cast<CCBone*>(*it));
        }
    }
}

void CCArmature::visit() {
    if (!m_bVisible) {
        return;
    }
    kmGLPushMatrix();
    const bool grid = m_pGrid && m_pGrid->isActive();
    if (grid) {
        m_pGrid->beforeDraw();
    }
    // The dirty test reads the local flag that transform() clears.
    updateAncestorTransformDirty();
    transform();
    updateWorldTransform();
    sortAllChildren();
    draw();
    m_bWorldTransformDirty = false;
    m_uOrderOfArrival = 0;
    if (grid) {
        m_pGrid->afterDraw(this);
    }
    kmGLPopMatrix();
}

namespace {

// The skin a visible bone shows, when it has something to draw.
CCSkin* drawnSkin(CCBone* bone) {
    CCSkin* skin = bone->getDisplayManager()->getDisplaySkin();
    if (!skin || !skin->isVisible() || !skin->getTexture() || skin->getTextureRect().size.width <= 0 ||
        skin->getTextureRect().size.height <= 0) {
        return nullptr;
    }
    return skin;
}

// The bone, when it is one and shows something.
CCBone* shownBone(CCObject* child) {
    CCBone* bone = asBone(child);
    return bone && bone->isVisible() && bone->getDisplayManager()->isVisible() ? bone : nullptr;
}

// The armature, particle system or other node (not a skin) the bone shows,
// or null.
CCNode* nestedDisplay(CCBone* bone) {
    CCDisplayManager* displays = bone->getDisplayManager();
    CCNode* display = displays->getDisplayRenderNode();
    return display && !displays->getDisplaySkin() ? display : nullptr;
}

}  // namespace

void CCArmature::drawNested(CCBone* bone, CCNode* display, const CCAffineTransform* toParent) {
    kmGLPushMatrix();
    kmMat4 boneSpace;
    CCAffineTransform transform = bone->getNodeToArmatureTransform();
    if (toParent) transform = CCAffineTransformConcat(transform, *toParent);
    CGAffineToGL(&transform, boneSpace.mat);
    kmGLMultMatrix(&boneSpace);
    display->visit();
    kmGLPopMatrix();
}

void CCArmature::drawBones(QuadBatch& batch, CCGLProgram* program, const CCAffineTransform* toParent) {
    for (CCObject* child : m_pChildren->objects()) {
        CCBone* shown = shownBone(child);
        if (!shown) {
            continue;
        }
        if (CCNode* nested = nestedDisplay(shown)) {
            // The nested display draws through the same batch.
            CCTextureAtlas* atlas = batch.atlas();
            batch.end();
            drawNested(shown, nested, toParent);
            batch.begin(program, atlas);
            continue;
        }
        CCSkin* skin = drawnSkin(shown);
        if (!skin) {
            continue;
        }
        // A keyframe's own blend function, else the texture's.
        const ccBlendFunc& bone = skin->getBone() ? skin->getBone()->getBlendFunc() : m_sBlendFunc;
        const bool standard = bone.src == CC_BLEND_SRC && bone.dst == CC_BLEND_DST;
        const ccBlendFunc& blend = standard ? skin->getBlendFunc() : bone;
        if (toParent) {
            batch.add(skin->getTexture(), blend, skin->getArmatureQuad(), *toParent);
        } else {
            batch.add(skin->getTexture(), blend, skin->getArmatureQuad());
        }
    }
}

void CCArmature::draw() {
    if (!checkInBounds()) {
        return;
    }
    CCGLProgram* program = getShaderProgram();
    if (!program || !m_pChildren) {
        return;
    }
    QuadBatch& batch = QuadBatch::shared();
    batch.begin(program);
    drawBones(batch, program, nullptr);
    batch.end();
}

void CCArmature::drawInBatch(QuadBatch& batch, CCGLProgram* program) {
    if (!m_bVisible) {
        return;
    }
    // The dirty test reads the local flag that the transform clears.
    updateAncestorTransformDirty();
    const CCAffineTransform toParent = nodeToParentTransform();
    updateWorldTransform();
    sortAllChildren();
    if (checkInBounds() && m_pChildren) {
        drawBones(batch, program, &toParent);
    }
    m_bWorldTransformDirty = false;
    m_uOrderOfArrival = 0;
}

CCBatchNode* CCArmature::getBatchNode() const { return dynamic_cast<CCBatchNode*>(m_pParent); }

CCRect CCArmature::getBoundingBox() {
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
    bool any = false;
    if (m_pChildren) {
        for (CCObject* child : m_pChildren->objects()) {
            CCBone* shown = shownBone(child);
            CCSkin* skin = shown ? drawnSkin(shown) : nullptr;
            if (!skin) {
                continue;
            }
            const ccV3F_C4B_T2F_Quad& q = skin->getArmatureQuad();
            for (const ccV3F_C4B_T2F* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
                minX = std::min(minX, v->vertices.x);
                minY = std::min(minY, v->vertices.y);
                maxX = std::max(maxX, v->vertices.x);
                maxY = std::max(maxY, v->vertices.y);
            }
            any = true;
        }
    }
    if (!any) {
        return CCRectApplyAffineTransform(CCRectZero, nodeToParentTransform());
    }
    return CCRectApplyAffineTransform(CCRect(minX, minY, maxX - minX, maxY - minY), nodeToParentTransform());
}

}  // namespace extension
}  // namespace cocos2d
