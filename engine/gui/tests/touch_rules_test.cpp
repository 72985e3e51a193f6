// The touch search and the widgets' events, with touches injected through
// the view: touch control and touch passed, the events' order and argument
// counts, listener against script, focus through moves, check boxes,
// sliders, text fields, masked buttons, and handlers that change the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCIMEDispatcher.h"
#include "engine/gui/UICheckBox.h"
#include "engine/gui/UILayout.h"
#include "engine/gui/UISlider.h"
#include "engine/gui/UITextField.h"
#include "temp_dir.h"
#include "touch_fixture.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using gui_testing::button;
using gui_testing::Log;
using gui_testing::TouchProbe;

namespace {

class TouchRulesTest : public gui_testing::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        probe = TouchProbe::create();
        scene->addChild(probe);
        root = group->getRootWidget();
    }
    TouchProbe* probe = nullptr;
    Widget* root = nullptr;
};

// A touch search case: the tree the case builds, a touch at (50, 50) moved
// to `moveTo` and ended there, and what the scripts hear; claimed says
// whether the touch group kept the touch from the layer behind it.
struct SearchCase {
    const char* what;
    void (*build)(Widget* root);
    CCPoint moveTo;
    Log expected;
    bool claimed;
};

// Two buttons covering (0..100, 0..100): "back", added first, and "front".
void twoButtons(Widget* root, bool frontPassed) {
    gui_testing::button("back", 0, 0, 100, 100, root);
    Button* front = gui_testing::button("front", 0, 0, 100, 100, root);
    front->setTouchPassedEnabled(frontPassed);
}

const SearchCase kSearch[] = {
    {"the later sibling is tested first and ends the search",
     [](Widget* root) { twoButtons(root, false); },
     {55, 55},
     {"front pushDown/2/Widget", "front move/2/Widget", "front releaseUp/2/Widget"},
     true},
    {"touch passed: both react, the later first, and get the whole touch",
     [](Widget* root) { twoButtons(root, true); },
     {55, 55},
     {"front pushDown/2/Widget", "back pushDown/2/Widget", "front move/2/Widget", "back move/2/Widget",
      "front releaseUp/2/Widget", "back releaseUp/2/Widget"},
     true},
    {"touch passed and alone hit: it claims the touch",
     [](Widget* root) {
         gui_testing::button("only", 0, 0, 100, 100, root)->setTouchPassedEnabled(true);
         gui_testing::button("elsewhere", 200, 200, 50, 50, root);
     },
     {55, 55},
     {"only pushDown/2/Widget", "only move/2/Widget", "only releaseUp/2/Widget"},
     true},
    {"touch passed and not hit: nothing changes",
     [](Widget* root) {
         gui_testing::button("back", 0, 0, 100, 100, root);
         gui_testing::button("away", 200, 200, 50, 50, root)->setTouchPassedEnabled(true);
     },
     {55, 55},
     {"back pushDown/2/Widget", "back move/2/Widget", "back releaseUp/2/Widget"},
     true},
    {"touch control off: the widget and its subtree are skipped, the sibling behind is tested",
     [](Widget* root) {
         gui_testing::button("back", 0, 0, 100, 100, root);
         Layout* off = Layout::create();
         off->setName("off");
         off->setSize(CCSize(100, 100));
         off->setTouchEnabled(true);
         off->registerScriptHandler(1);
         off->setTouchControlEnabled(false);
         root->addChild(off);
         gui_testing::button("inside", 0, 0, 100, 100, off);
     },
     {55, 55},
     {"back pushDown/2/Widget", "back move/2/Widget", "back releaseUp/2/Widget"},
     true},
    {"the root out of touch control: nothing is selected, the touch is not claimed",
     [](Widget* root) {
         twoButtons(root, false);
         root->setTouchControlEnabled(false);
     },
     {55, 55},
     {},
     false},
    {"released outside: cancelUp",
     [](Widget* root) { twoButtons(root, false); },
     {150, 50},
     {"front pushDown/2/Widget", "front move/2/Widget", "front cancelUp/2/Widget"},
     true},
    {"a disabled widget is not hit",
     [](Widget* root) {
         twoButtons(root, false);
         static_cast<Widget*>(root->getChildren()->lastObject())->setEnabled(false);
     },
     {55, 55},
     {"back pushDown/2/Widget", "back move/2/Widget", "back releaseUp/2/Widget"},
     true},
    {"a widget with touch off is not hit",
     [](Widget* root) {
         twoButtons(root, false);
         static_cast<Widget*>(root->getChildren()->lastObject())->setTouchEnabled(false);
     },
     {55, 55},
     {"back pushDown/2/Widget", "back move/2/Widget", "back releaseUp/2/Widget"},
     true},
    {"a clipping ancestor that does not contain the point keeps its child from being hit",
     [](Widget* root) {
         gui_testing::button("back", 0, 0, 100, 100, root);
         Layout* clip = Layout::create();
         clip->setSize(CCSize(40, 40));
         clip->setClippingEnabled(true);
         root->addChild(clip);
         gui_testing::button("clipped", 0, 0, 100, 100, clip);
     },
     {55, 55},
     {"back pushDown/2/Widget", "back move/2/Widget", "back releaseUp/2/Widget"},
     true},
};

TEST_F(TouchRulesTest, TheTouchSearch) {
    for (const SearchCase& c : kSearch) {
        SCOPED_TRACE(c.what);
        group->clear();
        root->setTouchControlEnabled(true);
        clearLog();
        probe->began = 0;
        c.build(root);
        begin(50, 50);
        move(c.moveTo.x, c.moveTo.y);
        end(c.moveTo.x, c.moveTo.y);
        EXPECT_EQ(c.expected, log());
        EXPECT_EQ(c.claimed ? 0 : 1, probe->began);
        EXPECT_EQ(0u, group->getSelectedWidgets()->count());
    }
}

TEST_F(TouchRulesTest, FocusFollowsTheTouchSoComingBackInsideReleasesUp) {
    Button* b = button("b", 0, 0, 100, 100, root);
    begin(50, 50);
    EXPECT_TRUE(b->isFocused());
    EXPECT_EQ(BRIGHT_HIGHLIGHT, b->getBrightStyle());
    move(150, 50);
    EXPECT_FALSE(b->isFocused());
    EXPECT_EQ(BRIGHT_NORMAL, b->getBrightStyle());
    move(60, 50);
    end(60, 50);
    EXPECT_EQ((Log{"b pushDown/2/Widget", "b move/2/Widget", "b move/2/Widget", "b releaseUp/2/Widget"}), log());
    EXPECT_EQ(CCPoint(50, 50), b->getTouchStartPos());
    EXPECT_EQ(CCPoint(60, 50), b->getTouchMovePos());
    EXPECT_EQ(CCPoint(60, 50), b->getTouchEndPos());
    // A cancelled touch cancels.
    clearLog();
    begin(50, 50);
    cancel(50, 50);
    EXPECT_EQ((Log{"b pushDown/2/Widget", "b cancelUp/2/Widget"}), log());
}

// Notes the native listener's calls into the same log as the script's.
struct Listener : CCObject {
    explicit Listener(gui_testing::ScriptRecorder* script) : script(script) {}
    void onTouch(CCObject* sender, TouchEventType type) {
        script->calls.push_back({0, {"listener " + std::to_string(type)}, static_cast<Widget*>(sender)->getName(), ""});
    }
    gui_testing::ScriptRecorder* script;
};

TEST_F(TouchRulesTest, TheListenerHearsFirstAndEachOnlyWhenSet) {
    Listener listener(script);
    struct Row {
        bool withListener, withScript;
        Log expected;
    } rows[] = {
        {true, false, {"b listener 0/1", "b listener 2/1"}},
        {false, true, {"b pushDown/2/Widget", "b releaseUp/2/Widget"}},
        {true, true, {"b listener 0/1", "b pushDown/2/Widget", "b listener 2/1", "b releaseUp/2/Widget"}},
        {false, false, {}},
    };
    for (const Row& row : rows) {
        group->clear();
        clearLog();
        Button* b = button("b", 0, 0, 100, 100, root);
        if (!row.withScript) b->unregisterScriptHandler();
        if (row.withListener) b->addTouchEventListener(&listener, toucheventselector(Listener::onTouch));
        tap(50, 50);
        EXPECT_EQ(row.expected, log());
    }
}

TEST_F(TouchRulesTest, CheckBoxesToggleOnReleaseInsideOnly) {
    CheckBox* box = CheckBox::create();
    box->setName("box");
    box->ignoreContentAdaptWithSize(false);
    box->setSize(CCSize(40, 40));
    box->setPosition(CCPoint(50, 50));
    box->registerScriptHandler(1);
    root->addChild(box);
    tap(50, 50);
    EXPECT_TRUE(box->getSelectedState());
    tap(60, 60);
    EXPECT_FALSE(box->getSelectedState());
    begin(50, 50);
    move(150, 50);
    end(150, 50);
    EXPECT_FALSE(box->getSelectedState());
    EXPECT_EQ(
        (Log{"box pushDown/2/Widget", "box releaseUp/2/Widget", "box selected/2/CheckBox", "box pushDown/2/Widget",
             "box releaseUp/2/Widget", "box unSelected/2/CheckBox", "box pushDown/2/Widget", "box move/2/Widget"}),
        log());
}

TEST_F(TouchRulesTest, SlidersReportTheirPercentOnPressAndDrag) {
    Slider* slider = Slider::create();
    slider->setName("slider");
    slider->ignoreContentAdaptWithSize(false);
    slider->setSize(CCSize(200, 20));
    slider->setAnchorPoint(CCPointZero);
    slider->setPosition(CCPoint(100, 100));
    slider->registerScriptHandler(1);
    root->addChild(slider);
    begin(150, 110);
    EXPECT_EQ(25, slider->getPercent());
    move(250, 110);
    EXPECT_EQ(75, slider->getPercent());
    move(400, 110);
    EXPECT_EQ(100, slider->getPercent());
    end(400, 110);
    EXPECT_EQ((Log{"slider pushDown/2/Widget", "slider percentChanged/2/Slider", "slider percentChanged/2/Slider",
                   "slider percentChanged/2/Slider", "slider releaseUp/2/Widget"}),
              log());
}

TEST_F(TouchRulesTest, TextFieldsRaiseWhatTheInputMethodDidOnTheNextFrame) {
    TextField* field = TextField::create();
    field->setName("field");
    field->ignoreContentAdaptWithSize(false);
    field->setSize(CCSize(200, 40));
    field->setPosition(CCPoint(200, 200));
    field->setTouchEnabled(true);
    field->registerScriptHandler(1);
    root->addChild(field);
    tap(200, 200);
    EXPECT_EQ((Log{"field pushDown/2/Widget", "field releaseUp/2/Widget"}), log());
    clearLog();
    frame();
    EXPECT_EQ((Log{"field attachWithIME/2/TextField"}), log());
    clearLog();
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("hi", 2);
    frame();
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
    frame();
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
    frame();
    EXPECT_EQ(
        (Log{"field insertText/2/TextField", "field deleteBackward/2/TextField", "field detachWithIME/2/TextField"}),
        log());
    EXPECT_STREQ("h", field->getStringValue());
}

TEST_F(TouchRulesTest, AMaskedButtonIsHitOnlyOnItsSetBits) {
    lumira_testing::TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    // 2 x 2: the top row hits, the bottom row does not.
    lumira_testing::writeFile(dir / "half.mask", std::string("\x02\x00\x02\x00\x03", 5));
    button("back", 0, 0, 100, 100, root);
    Button* masked = button("masked", 0, 0, 2, 2, root);
    masked->setScale(50);  // one mask cell is 50 x 50 on the screen
    masked->loadTextureMask("half.mask");
    tap(25, 25);  // a cleared bit: the search goes on behind
    EXPECT_EQ((Log{"back pushDown/2/Widget", "back releaseUp/2/Widget"}), log());
    clearLog();
    begin(25, 75);  // a set bit
    move(25, 25);   // onto a cleared bit: the focus goes
    end(25, 25);
    EXPECT_EQ((Log{"masked pushDown/2/Widget", "masked move/2/Widget", "masked cancelUp/2/Widget"}), log());
}

TEST_F(TouchRulesTest, HandlersMayChangeTheTreeDuringTheSearchAndTheEvents) {
    Button* back = button("back", 0, 0, 100, 100, root);
    Button* front = button("front", 0, 0, 100, 100, root);
    front->setTouchPassedEnabled(true);
    // front's pushDown removes both buttons from the tree; the search goes on
    // to back (kept alive by the walk), and every later event of both is
    // still delivered.
    script->onCall = [&](const gui_testing::ScriptCall& call) {
        if (call.who == "front" && call.args[0] == "pushDown") group->clear();
        if (call.who == "back" && call.args[0] == "releaseUp") back->removeFromParent();
    };
    begin(50, 50);
    move(55, 55);
    end(55, 55);
    EXPECT_EQ((Log{"front pushDown/2/Widget", "back pushDown/2/Widget", "front move/2/Widget", "back move/2/Widget",
                   "front releaseUp/2/Widget", "back releaseUp/2/Widget"}),
              log());
    EXPECT_EQ(0u, root->getChildrenCount());
}

}  // namespace
