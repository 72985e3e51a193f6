// Layout files of any bytes through the layout reader, with the custom
// widgets registered: every engine widget's reader and the custom readers
// (labels with stroke and shadow, the rich label, the particle widget and
// its list), the sprite sheets the file names, the animation section handed
// to the UI animations, and then one layout pass over every panel, as the
// first frame would run it. Nothing is drawn.
//
// The file lies beside the layout fixtures of the tests (images/, a sprite
// sheet, effects/ with a particle list), so that its image paths find
// images; the sample bundle's shaders are on the search path.
#include <cstdint>

#include "engine/CCFileUtils.h"
#include "engine/gui/UILayout.h"
#include "engine/gui/UIWidget.h"
#include "engine/studio/CCActionManagerEx.h"
#include "engine/studio/CCSGUIReader.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"
#include "ui/CustomWidgetReaders.h"

using namespace cocos2d;

// The text engine's fonts come from fontconfig, whose patterns point to
// their elements by offsets the leak checker cannot follow: between inputs
// its caches look unreachable. Our own objects are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

// Lays out every panel of the tree, parents first; returns the widgets seen.
int layOut(CCNode* node, int depth) {
    if (depth > 1000) fuzz_support::broken("a tree deeper than its file");
    if (auto* layout = dynamic_cast<ui::Layout*>(node)) layout->doLayout();
    int seen = 1;
    if (CCArray* children = node->getChildren()) {
        // The layout pass may not change the tree.
        const unsigned int count = children->count();
        for (unsigned int i = 0; i < count; ++i) {
            if (children->count() != count) fuzz_support::broken("children changed during the layout");
            seen += layOut(static_cast<CCNode*>(children->objectAtIndex(i)), depth + 1);
        }
    }
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder(
        {"engine/studio/tests/fixtures/layouts/images", "engine/studio/tests/fixtures/layouts/sheet.plist",
         "engine/studio/tests/fixtures/layouts/sheet.png", "ui/tests/fixtures/layouts/effects"});
    static const bool ready = [] {
        fuzz_engine::startHeadlessView();
        CCFileUtils::sharedFileUtils()->setSearchPaths({LUMIRA_SOURCE_DIR "/bundle"});
        RegisterWidgetType();
        return true;
    }();
    (void)ready;

    const std::string file = folder.write("layout.json", data, size);
    if (ui::Widget* root = extension::GUIReader::shareReader()->widgetFromJsonFile(file.c_str())) {
        root->retain();
        layOut(root, 0);
        root->release();
    }
    extension::ActionManager::purgeActionManager();
    fuzz_engine::forgetCaches();
    return 0;
}
