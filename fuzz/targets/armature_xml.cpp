// Armature exports in the editor's XML form of any bytes through the data
// manager, as a script adds one: the skeleton's armatures, bones and
// displays, movements and keyframes with their lengths, easing, events and
// colour, the texture atlas (as sprite frames too, when given as the sheet),
// the sheet beside the export given too. Then
// what the reader handed over is played: each armature made, a few of its
// movements played and stepped by a fixed time, bones tweened and their
// transforms computed. Nothing is drawn; the manager starts empty for each
// input.
//
// The export lies beside the tests' armature sheet (Lumi0.plist and .png),
// which its displays may name.
#include <cstdint>

#include "engine/CCDictionary.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr float kStep = 1.0f / 30;
// Enough to reach every phase of a short movement (transition, frames,
// loop), few enough to keep each input fast.
constexpr int kTicks = 8;
constexpr unsigned int kArmatures = 4;
constexpr int kMovements = 4;

void play(const char* name) {
    CCArmature* armature = CCArmature::create(name);
    if (!armature) fuzz_support::broken("an armature the manager has was refused");
    armature->retain();
    CCArmatureAnimation* animation = armature->getAnimation();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({"engine/studio/tests/fixtures/armature"});
    fuzz_engine::startHeadlessView();

    const std::string file = folder.write("armature/Fuzz.xml", data, size);
    const std::string sheet = folder.path("armature/Lumi0.plist");
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureFileInfo("", sheet.c_str(), file.c_str());
    CCDictionary* armatures = manager->getArmatureDatas();
    for (unsigned int i = 0; i < armatures->elementCount() && i < kArmatures; ++i) {
        play(armatures->elementAt(i)->getStrKey());
    }
    // The input as a texture atlas too, on the image it names beside itself.
    manager->addSpriteFrameFromFile(file.c_str(), "", file.c_str());
    manager->removeArmatureFileInfo(file.c_str());
    if (manager->getArmatureDatas()->count() != 0 || manager->getAnimationDatas()->count() != 0 ||
        manager->getTextureDatas()->count() != 0) {
        fuzz_support::broken("data left behind by its file");
    }
    CCArmatureDataManager::purge();
    fuzz_engine::forgetCaches();
    return 0;
}
