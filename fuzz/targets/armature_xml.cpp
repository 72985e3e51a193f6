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
#include <string>

#include "engine/studio/CCArmatureDataManager.h"
#include "fuzz_armature.h"
#include "fuzz_engine.h"

using namespace cocos2d::extension;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({"engine/studio/tests/fixtures/armature"});
    fuzz_engine::startHeadlessView();

    const std::string file = folder.write("armature/Fuzz.xml", data, size);
    const std::string sheet = folder.path("armature/Lumi0.plist");
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    manager->addArmatureFileInfo("", sheet.c_str(), file.c_str());
    fuzz_armature::playSome();
    // The input as a texture atlas too, on the image it names beside itself.
    manager->addSpriteFrameFromFile(file.c_str(), "", file.c_str());
    manager->removeArmatureFileInfo(file.c_str());
    fuzz_armature::checkNothingLeft();
    CCArmatureDataManager::purge();
    fuzz_engine::forgetCaches();
    return 0;
}
