// Armature exports of any bytes through the data manager, as a script adds
// one: armatures, bones and displays, movements and keyframes with their
// easing, textures and contours, the sprite sheets beside the export. Then
// what the reader handed over is played: each armature made, a few of its
// movements played and stepped by a fixed time, bones tweened and their
// transforms computed. Nothing is drawn; the manager starts empty for each
// input.
//
// The export lies beside the tests' armature sheet (Lumi0.plist and .png).
#include <cstdint>
#include <string>

#include "engine/studio/CCArmatureDataManager.h"
#include "fuzz_armature.h"
#include "fuzz_engine.h"

using namespace cocos2d::extension;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({"engine/studio/tests/fixtures/armature"});
    fuzz_engine::startHeadlessView();

    const std::string file = folder.write("armature/Fuzz.ExportJson", data, size);
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureFileInfo(file.c_str());
    fuzz_armature::playSome();
    manager->removeArmatureFileInfo(file.c_str());
    fuzz_armature::checkNothingLeft();
    CCArmatureDataManager::purge();
    fuzz_engine::forgetCaches();
    return 0;
}
