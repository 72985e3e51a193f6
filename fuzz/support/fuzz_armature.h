// What the armature export targets share: the manager's armatures played
// through after a read, and the check that removing the file takes back all
// it gave.
#pragma once

#include <algorithm>

#include "engine/CCDictionary.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "fuzz_support.h"

namespace fuzz_armature {

constexpr float kStep = 1.0f / 30;
// Enough to reach every phase of a short movement (transition, frames,
// loop), few enough to keep each input fast.
constexpr int kTicks = 8;
constexpr unsigned int kArmatures = 4;
constexpr int kMovements = 4;

inline void play(const char* name) {
    cocos2d::extension::CCArmature* armature = cocos2d::extension::CCArmature::create(name);
    if (!armature) fuzz_support::broken("an armature the manager has was refused");
    armature->retain();
    cocos2d::extension::CCArmatureAnimation* animation = armature->getAnimation();
    const int movements = std::min(animation->getMovementCount(), kMovements);
    for (int m = 0; m < movements; ++m) {
        animation->playWithIndex(m);
        for (int t = 0; t < kTicks; ++t) armature->update(kStep);
    }
    if (movements > 1) {
        animation->playWithIndexes({0, 1}, 2, true);
        for (int t = 0; t < kTicks; ++t) armature->update(kStep);
    }
    animation->stop();
    armature->release();
}

// A few of the armatures the manager holds, each made and its first
// movements played and stepped by a fixed time.
inline void playSome() {
    cocos2d::CCDictionary* armatures =
        cocos2d::extension::CCArmatureDataManager::sharedArmatureDataManager()->getArmatureDatas();
    for (unsigned int i = 0; i < armatures->elementCount() && i < kArmatures; ++i) {
        play(armatures->elementAt(i)->getStrKey());
    }
}

inline void checkNothingLeft() {
    cocos2d::extension::CCArmatureDataManager* manager =
        cocos2d::extension::CCArmatureDataManager::sharedArmatureDataManager();
    if (manager->getArmatureDatas()->count() != 0 || manager->getAnimationDatas()->count() != 0 ||
        manager->getTextureDatas()->count() != 0) {
        fuzz_support::broken("data left behind by its file");
    }
}

}  // namespace fuzz_armature
