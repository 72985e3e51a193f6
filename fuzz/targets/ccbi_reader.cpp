// CocosBuilder files of any bytes through the reader with the standard node
// loaders, beside an image the files may name and as "input.ccbi" (so a
// file may nest itself); a tree read has its sequences run a few steps.
#include <cstdint>
#include <cstdlib>

#include "engine/CCActionManager.h"
#include "engine/CCArray.h"
#include "engine/CCFileUtils.h"
#include "engine/CCLabelBMFont.h"
#include "engine/extensions/CCBAnimationManager.h"
#include "engine/extensions/CCBReader.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

// As for the layout target: fontconfig's caches look unreachable between inputs.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({"engine/studio/tests/fixtures/layouts/images"});
    static const bool ready = [] {
        // Sound keyframes play on the null output, never on a device.
        setenv("LUMIRA_AUDIO_OUTPUT", "null", 1);
        fuzz_engine::startHeadlessView();
        CCFileUtils::sharedFileUtils()->setSearchPaths({folder.path(""), folder.path("images")});
        return true;
    }();
    (void)ready;

    const std::string file = folder.write("input.ccbi", data, size);
    CCBReader* reader = new CCBReader();
    if (CCNode* root = reader->readNodeGraphFromFile(file.c_str(), nullptr, CCSize(64, 64))) {
        root->retain();
        CCArray* managers = reader->getAnimationManagersForNodes();
        if (managers->count() == 0) fuzz_support::broken("a tree without its animation manager");
        auto* manager = static_cast<CCBAnimationManager*>(managers->objectAtIndex(0));
        CCActionManager* actions = CCDirector::sharedDirector()->getActionManager();
        for (unsigned i = 0; i < manager->getSequences()->count() && i < 4; ++i) {
            manager->runAnimationsForSequenceIdTweenDuration(
                static_cast<CCBSequence*>(manager->getSequences()->objectAtIndex(i))->getSequenceId(), 0.1f);
            actions->resumeTarget(root);
            for (int step = 0; step < 3; ++step) actions->update(0.4f);
        }
        actions->removeAllActions();
        root->release();
    }
    reader->release();
    CCLabelBMFont::purgeCachedData();
    fuzz_engine::forgetCaches();
    return 0;
}
