// Scene editor files of any bytes through the scene reader: the node tree,
// every component class (sprites, the armature export, a tile map name, the
// layout beside it, attribute files, sounds, controllers), then a walk over
// the tree and a look-up by tag. Nothing is drawn.
//
// The file lies beside the layout fixtures' images, the armature fixture and
// a layout, so that its paths find files.
#include <cstdint>

#include "engine/CCFileUtils.h"
#include "engine/CCNode.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCSGUIReader.h"
#include "engine/studio/CCSSceneReader.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;

// The text engine's fonts come from fontconfig, whose patterns point to
// their elements by offsets the leak checker cannot follow: between inputs
// its caches look unreachable. Our own objects are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

int walk(CCNode* node, int depth) {
    if (depth > extension::SceneReader::kMaxDepth + 4) fuzz_support::broken("a tree deeper than the reader allows");
    int seen = 1;
    if (CCArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            seen += walk(static_cast<CCNode*>(children->objectAtIndex(i)), depth + 1);
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({"engine/studio/tests/fixtures/layouts/images",
                                                    "engine/studio/tests/fixtures/layouts/texts.json",
                                                    "engine/studio/tests/fixtures/armature"});
    static const bool ready = [] {
        fuzz_engine::startHeadlessView();
        return true;
    }();
    (void)ready;

    const std::string file = folder.write("scene.json", data, size);
    extension::SceneReader* reader = extension::SceneReader::sharedSceneReader();
    if (CCNode* root = reader->createNodeWithSceneFile(file.c_str())) {
        root->retain();
        walk(root, 0);
        reader->getNodeByTag(1);
        root->release();
    }
    extension::SceneReader::purge();
    extension::GUIReader::purge();
    extension::CCArmatureDataManager::purge();
    fuzz_engine::forgetCaches();
    return 0;
}
