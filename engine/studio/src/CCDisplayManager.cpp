#include "engine/studio/CCDisplayManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCParticleSystem.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCSkin.h"

namespace cocos2d {
namespace extension {
namespace {

// Armatures shown by bones of armatures shown by bones...: an export may
// name an armature inside itself, so the nesting and the number of armatures
// one armature brings along are bounded.
constexpr int kMaxNestingDepth = 8;
constexpr int kMaxNestedArmatures = 256;

}  // namespace

int CCDisplayManager::s_nestingDepth = 0;
int CCDisplayManager::s_nestedArmatures = 0;

CCDecorativeDisplay* CCDecorativeDisplay::create() {
    auto* display = new CCDecorativeDisplay();
    display->autorelease();
    return display;
}

CCDecorativeDisplay::~CCDecorativeDisplay() {
    CC_SAFE_RELEASE(m_pDisplay);
    CC_SAFE_RELEASE(m_pDisplayData);
}

void CCDecorativeDisplay::setDisplay(CCNode* display) { ccSetRetained(m_pDisplay, display); }

void CCDecorativeDisplay::setDisplayData(CCDisplayData* data) { ccSetRetained(m_pDisplayData, data); }

CCDisplayManager* CCDisplayManager::create(CCBone* bone) {
    auto* manager = new CCDisplayManager();
    return ccAutoreleased(manager, manager->init(bone));
}

CCDisplayManager::~CCDisplayManager() { init(nullptr); }

bool CCDisplayManager::init(CCBone* bone) {
    // The skins and nested armatures point back at the bone, which the
    // manager no longer serves.
    if (m_pBone && m_pBone != bone) {
        for (CCObject* object : m_decoDisplayList.objects()) {
            auto* deco = static_cast<CCDecorativeDisplay*>(object);
            if (auto* skin = dynamic_cast<CCSkin*>(deco->getDisplay())) {
                if (skin->getBone() == m_pBone) skin->setBone(nullptr);
            } else if (auto* armature = dynamic_cast<CCArmature*>(deco->getDisplay())) {
                if (armature->getParentBone() == m_pBone) armature->setParentBone(nullptr);
            }
        }
    }
    m_pBone = bone;
    return true;
}

void CCDisplayManager::initDisplayList(CCBoneData* boneData) {
    // The displays that go stop pointing at the bone, as removeDisplay's do.
    std::vector<CCDecorativeDisplay*> old;
    for (CCObject* object : m_decoDisplayList.objects()) {
        object->retain();
        old.push_back(static_cast<CCDecorativeDisplay*>(object));
    }
    m_decoDisplayList.removeAllObjects();
    m_pCurrentDecoDisplay = nullptr;
    m_pDisplayRenderNode = nullptr;
    m_pDisplaySkin = nullptr;
    m_eDisplayType = CS_DISPLAY_MAX;
    m_iDisplayIndex = -1;
    if (boneData) {
        for (CCObject* object : boneData->displayDataList.objects()) {
            m_decoDisplayList.addObject(makeDisplay(static_cast<CCDisplayData*>(object)));
        }
    }
    for (CCDecorativeDisplay* deco : old) {
        letGo(deco);
        deco->release();
    }
}

CCDecorativeDisplay* CCDisplayManager::makeDisplay(CCDisplayData* displayData) {
    CCDecorativeDisplay* deco = CCDecorativeDisplay::create();
    deco->setDisplayData(displayData);
    if (displayData->displayType == CS_DISPLAY_ARMATURE) {
        deco->setDisplay(makeArmature(displayData->displayName));
        return deco;
    }
    if (displayData->displayType == CS_DISPLAY_PARTICLE) {
        // The particle list's path is read beside the export; a missing or
        // bad list shows nothing (the particle system says why).
        if (!displayData->displayName.empty()) {
            deco->setDisplay(CCParticleSystemQuad::create(displayData->displayName.c_str()));
        }
        return deco;
    }
    auto* sprite = dynamic_cast<CCSpriteDisplayData*>(displayData);
    if (!sprite || sprite->displayName.empty()) {
        return deco;
    }
    // A frame missing from the sheets leaves an empty skin (the frame cache
    // names it on the console).
    CCSkin* skin = CCSkin::createWithSpriteFrameName(sprite->displayName.c_str());
    if (!skin) {
        skin = CCSkin::create();
    }
    const std::string texture = CCDisplayData::changeDisplayToTexture(sprite->displayName.c_str());
    if (CCTextureData* data = CCArmatureDataManager::sharedArmatureDataManager()->getTextureData(texture.c_str())) {
        skin->setAnchorPoint(CCPoint(data->pivotX, data->pivotY));
    }
    skin->setBone(m_pBone);
    skin->setSkinData(sprite->skinData);
    deco->setDisplay(skin);
    return deco;
}

CCArmature* CCDisplayManager::makeArmature(const std::string& name) {
    if (name.empty()) return nullptr;
    // Made outside another armature's making (a display added later), the
    // armature counts the levels its bone is nested in already.
    const bool outermost = s_nestingDepth == 0;
    if (outermost) {
        s_nestingDepth = nestingAbove();
        s_nestedArmatures = 0;
    }
    CCArmature* armature = nullptr;
    if (s_nestingDepth >= kMaxNestingDepth || s_nestedArmatures >= kMaxNestedArmatures) {
        CCLog("armature \"%s\": nested deeper than %d levels or more than %d armatures in one, left empty",
              name.c_str(), kMaxNestingDepth, kMaxNestedArmatures);
    } else {
        ++s_nestingDepth;
        ++s_nestedArmatures;
        armature = CCArmature::create(name.c_str());
        --s_nestingDepth;
        if (armature) armature->setParentBone(m_pBone);
    }
    if (outermost) s_nestingDepth = 0;
    return armature;
}

void CCDisplayManager::addDisplay(CCDisplayData* displayData, int index) {
    if (!displayData) {
        return;
    }
    putDisplay(makeDisplay(displayData), index);
}

namespace {

// How deep armatures nest below this one, counted up to limit + 1.
int nestingBelow(CCArmature* armature, int limit) {
    if (limit < 0 || !armature->getChildren()) return limit + 1;
    int depth = 0;
    for (CCObject* child : armature->getChildren()->objects()) {
        auto* bone = dynamic_cast<CCBone*>(child);
        if (!bone || bone->getArmature() != armature) continue;
        for (CCObject* object : bone->getDisplayManager()->getDecorativeDisplayList()->objects()) {
            if (auto* nested = dynamic_cast<CCArmature*>(static_cast<CCDecorativeDisplay*>(object)->getDisplay())) {
                depth = std::max(depth, 1 + nestingBelow(nested, limit - 1));
            }
        }
    }
    return depth;
}

}  // namespace

int CCDisplayManager::nestingAbove() const {
    int depth = 0;
    for (CCArmature* armature = m_pBone ? m_pBone->getArmature() : nullptr; armature && armature->getParentBone();
         armature = armature->getParentBone()->getArmature()) {
        ++depth;
    }
    return depth;
}

bool CCDisplayManager::addDisplay(CCNode* display, int index) {
    if (!display || !m_pBone) return false;
    if (display->getParent()) {
        CCLog("bone \"%s\": a display drawn elsewhere is not added", m_pBone->getName().c_str());
        return false;
    }
    // The bone, its armature, the nodes above it and the bones that show it.
    for (CCNode* node = m_pBone; node;) {
        if (node == display) {
            CCLog("bone \"%s\": a display that holds the bone is not added", m_pBone->getName().c_str());
            return false;
        }
        if (node->getParent()) {
            node = node->getParent();
        } else {
            auto* armature = dynamic_cast<CCArmature*>(node);
            node = armature ? armature->getParentBone() : nullptr;
        }
    }
    CCDisplayData* data = nullptr;
    if (auto* skin = dynamic_cast<CCSkin*>(display)) {
        CCSpriteDisplayData* sprite = CCSpriteDisplayData::create();
        sprite->displayName = skin->getDisplayName();
        sprite->skinData.copy(&skin->getSkinData());
        skin->setBone(m_pBone);
        data = sprite;
    } else if (auto* armature = dynamic_cast<CCArmature*>(display)) {
        if (armature->getParentBone() && armature->getParentBone() != m_pBone) {
            CCLog("bone \"%s\": an armature another bone shows is not added", m_pBone->getName().c_str());
            return false;
        }
        if (nestingAbove() + 1 + nestingBelow(armature, kMaxNestingDepth) > kMaxNestingDepth) {
            CCLog("bone \"%s\": armatures nested deeper than %d levels are not added", m_pBone->getName().c_str(),
                  kMaxNestingDepth);
            return false;
        }
        data = CCArmatureDisplayData::create();
        data->displayName = armature->getName();
        armature->setParentBone(m_pBone);
    } else {
        data = CCDisplayData::create();
        data->displayType = dynamic_cast<CCParticleSystem*>(display) ? CS_DISPLAY_PARTICLE : CS_DISPLAY_MAX;
    }
    CCDecorativeDisplay* deco = CCDecorativeDisplay::create();
    deco->setDisplayData(data);
    deco->setDisplay(display);
    putDisplay(deco, index);
    return true;
}

void CCDisplayManager::putDisplay(CCDecorativeDisplay* deco, int index) {
    const int count = static_cast<int>(m_decoDisplayList.count());
    if (index >= 0 && index < count) {
        const bool shown = index == m_iDisplayIndex;
        CCDecorativeDisplay* old = getDecorativeDisplayByIndex(index);
        old->retain();
        m_decoDisplayList.replaceObjectAtIndex(static_cast<unsigned int>(index), deco);
        letGo(old);
        old->release();
        if (shown) {
            changeDisplayWithIndex(index, true);
        }
    } else {
        m_decoDisplayList.addObject(deco);
    }
}

void CCDisplayManager::removeDisplay(int index) {
    if (index < 0 || index >= static_cast<int>(m_decoDisplayList.count())) {
        return;
    }
    if (index == m_iDisplayIndex) {
        changeDisplayWithIndex(-1, false);
    } else if (index < m_iDisplayIndex) {
        --m_iDisplayIndex;
    }
    CCDecorativeDisplay* old = getDecorativeDisplayByIndex(index);
    old->retain();
    m_decoDisplayList.removeObjectAtIndex(static_cast<unsigned int>(index));
    letGo(old);
    old->release();
}

// A skin or armature that left the list stops pointing at the bone, which
// may go before it does, unless the list still shows it elsewhere.
void CCDisplayManager::letGo(CCDecorativeDisplay* deco) {
    CCNode* display = deco->getDisplay();
    if (!display) return;
    for (CCObject* object : m_decoDisplayList.objects()) {
        if (static_cast<CCDecorativeDisplay*>(object)->getDisplay() == display) return;
    }
    if (auto* skin = dynamic_cast<CCSkin*>(display)) {
        if (skin->getBone() == m_pBone) skin->setBone(nullptr);
    } else if (auto* armature = dynamic_cast<CCArmature*>(display)) {
        if (armature->getParentBone() == m_pBone) armature->setParentBone(nullptr);
    }
}

CCDecorativeDisplay* CCDisplayManager::getDecorativeDisplayByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(m_decoDisplayList.count())) {
        return nullptr;
    }
    return static_cast<CCDecorativeDisplay*>(m_decoDisplayList.objectAtIndex(static_cast<unsigned int>(index)));
}

void CCDisplayManager::changeDisplayWithIndex(int index, bool force) {
    if (index >= static_cast<int>(m_decoDisplayList.count())) {
        index = -1;
    }
    if (index < 0) {
        index = -1;
    }
    if (index == m_iDisplayIndex && !force) {
        return;
    }
    m_iDisplayIndex = index;
    m_pCurrentDecoDisplay = getDecorativeDisplayByIndex(index);
    m_pDisplayRenderNode = m_pCurrentDecoDisplay ? m_pCurrentDecoDisplay->getDisplay() : nullptr;
    m_pDisplaySkin = dynamic_cast<CCSkin*>(m_pDisplayRenderNode);
    CCDisplayData* data = m_pCurrentDecoDisplay ? m_pCurrentDecoDisplay->getDisplayData() : nullptr;
    m_eDisplayType = data ? data->displayType : CS_DISPLAY_MAX;
    if (m_pBone) {
        m_pBone->updateColor();
        if (m_pDisplaySkin) {
            m_pDisplaySkin->updateArmatureTransform();
        }
    }
}

void CCDisplayManager::setCurrentDecorativeDisplay(CCDecorativeDisplay* decoDisplay) {
    const int index = decoDisplay ? static_cast<int>(m_decoDisplayList.indexOfObject(decoDisplay)) : -1;
    if (decoDisplay && (index < 0 || index >= static_cast<int>(m_decoDisplayList.count()))) {
        CCLog("bone \"%s\": a display the bone does not hold is not shown", m_pBone ? m_pBone->getName().c_str() : "");
        return;
    }
    changeDisplayWithIndex(index, false);
}

void CCDisplayManager::changeDisplayWithName(const char* name, bool force) {
    if (!name) {
        return;
    }
    const int count = static_cast<int>(m_decoDisplayList.count());
    for (int i = 0; i < count; ++i) {
        CCDisplayData* data = getDecorativeDisplayByIndex(i)->getDisplayData();
        if (data && data->displayName == name) {
            changeDisplayWithIndex(i, force);
            return;
        }
    }
}

}  // namespace extension
}  // namespace cocos2d
