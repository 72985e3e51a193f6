// The "animation" section of a layout file, of any bytes, through the
// layout reader into the UI animations: actions, nodes finding their widgets
// by action tag, keyframes of every kind with their easing. The animations
// named "enter", "a" and "b" are then played on a running scene and stepped
// by the scheduler with a fixed time, moved to a few points of their
// timeline and stopped. Nothing is drawn.
//
// The input is the section's value; the rest of the file is a fixed tree of
// panels (one placed by a relative layout), a plain widget, an image view
// and a label, with action tags 1 to 6.
#include <cstdint>
#include <string>

#include "engine/CCDirector.h"
#include "engine/CCScene.h"
#include "engine/CCScheduler.h"
#include "engine/gui/UIWidget.h"
#include "engine/studio/CCActionManagerEx.h"
#include "engine/studio/CCActionObject.h"
#include "engine/studio/CCSGUIReader.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

// The label's font comes from fontconfig, whose patterns point to their
// elements by offsets the leak checker cannot follow.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

constexpr float kStep = 1.0f / 30;
constexpr int kTicks = 10;

const char kTree[] = R"({"version":"1.2.0.0","designWidth":480,"designHeight":320,"textures":[],
"widgetTree":{"classname":"Panel","options":{"name":"root","actiontag":1,"width":480,"height":320,"layoutType":3},
"children":[
 {"classname":"Panel","options":{"name":"card","actiontag":2,"x":100,"y":50,"width":20,"height":20,
  "anchorPointX":0.5,"anchorPointY":0.5,"layoutParameter":{"type":2,"align":7,"relativeName":"card","marginLeft":120,
  "marginDown":30}},"children":[]},
 {"classname":"Panel","options":{"name":"free","actiontag":3,"x":10,"y":10,"width":10,"height":10},"children":[
  {"classname":"Widget","options":{"name":"plain","actiontag":4,"x":1,"y":1,"width":2,"height":2},"children":[]}]},
 {"classname":"ImageView","options":{"name":"image","actiontag":5,"x":30,"y":30},"children":[]},
 {"classname":"Label","options":{"name":"label","actiontag":6,"x":60,"y":60,"text":"Ag","fontSize":12},"children":[]}
]},
"animation":)";

const char* const kNames[] = {"enter", "a", "b"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({});
    static CCScene* scene = [] {
        fuzz_engine::startHeadlessView();
        CCScene* s = CCScene::create();
        s->retain();
        CCDirector::sharedDirector()->runWithScene(s);
        // The scene starts running at its first frame.
        CCDirector::sharedDirector()->drawScene();
        return s;
    }();

    std::string text(kTree);
    text.append(reinterpret_cast<const char*>(data), size);
    text += "}";
    const std::string file = folder.write("animated.json", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ui::Widget* root = GUIReader::shareReader()->widgetFromJsonFile(file.c_str());
    if (root) {
        scene->addChild(root);
        ActionManager* actions = ActionManager::shareManager();
        CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
        for (const char* name : kNames) {
            ActionObject* action = actions->getActionByName(file.c_str(), name);
            if (!action) continue;
            action->play();
            for (int t = 0; t < kTicks; ++t) scheduler->update(kStep);
            for (float at : {0.0f, 0.05f, 0.5f, 3.0f}) action->updateToFrameByTime(at);
            action->stop();
        }
        root->removeFromParentAndCleanup(true);
    }
    ActionManager::purgeActionManager();
    fuzz_engine::forgetCaches();
    return 0;
}
