// Menus tapped through the view: selection and activation, what a menu
// does not claim, items and menus removed by their own tap, label and
// sprite items, alignment, and the script tap handler.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/CCActionManager.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCScene.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;

namespace {

using Log = std::vector<std::string>;

// A small label: 10 points wide a character, 20 high.
class TextNode : public CCNodeRGBA, public CCLabelProtocol {
public:
    // Builds the node the way the engine's create functions do: init, set the text, then
    // autorelease. The caller gets an object that the next pool pop frees unless something has
    // retained it.
    static TextNode* create(const char* text) {
        TextNode* node = new TextNode();
        node->init();
        node->setString(text);
        node->autorelease();
        return node;
    }
    void setString(const char* text) override {
        // A null text counts as empty, which gives a width of 0.
        text_ = text ? text : "";
        // The width counts bytes, not characters: "abc" gives 30 x 20, and a multibyte UTF-8
        // character adds more than 10.
        setContentSize(CCSize(10.0f * static_cast<float>(text_.size()), 20));
    }
    const char* getString() override { return text_.c_str(); }

private:
    std::string text_;
};

// An item that logs its states and calls a hook when it activates, and
// tells when it is gone.
class LoggedItem : public CCMenuItem {
public:
    // The item has no target or selector, so activation does nothing beyond what the overrides
    // below add. It is 20 x 10 and autoreleased, so the menu it joins must retain it to keep it
    // alive past a pool pop.
    static LoggedItem* create(const std::string& name, Log* log, bool* gone = nullptr) {
        LoggedItem* item = new LoggedItem();
        item->initWithTarget(nullptr, nullptr);
        item->setContentSize(CCSize(20, 10));
        item->name = name;
        item->log = log;
        item->gone = gone;
        item->autorelease();
        return item;
    }
    // This flag is how the tests learn the exact moment the item is freed.
    ~LoggedItem() override {
        if (gone) *gone = true;
    }
    void selected() override {
        CCMenuItem::selected();
        log->push_back(name + " selected");
    }
    void unselected() override {
        CCMenuItem::unselected();
        log->push_back(name + " unselected");
    }
    void activate() override {
        // The log comes before the hook, and the base call comes after it, so a hook that removes
        // the item still returns into a live object. The removal tests check exactly that.
        log->push_back(name + " activated");
        if (onActivate) onActivate();
        CCMenuItem::activate();
    }

    std::string name;
    Log* log = nullptr;
    bool* gone = nullptr;
    std::function<void()> onActivate;
};

// Logs the touches nobody in front of it claimed.
class Behind : public CCObject, public CCTargetedTouchDelegate {
public:
    explicit Behind(Log* log) : log(log) {}
    // Returning false means this delegate never claims a touch, so it gets no later moves or ends.
    // It logs only the touches that reach it.
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        log->push_back("behind");
        return false;
    }
    Log* log;
};

class TapEngine : public CCScriptEngineProtocol {
public:
    // The recorded string is the registered handler id followed by the item's tag, for example "12
    // tag 4".
    int executeMenuItemEvent(CCMenuItem* item) override {
        taps.push_back(std::to_string(item->getScriptTapHandler()) + " tag " + std::to_string(item->getTag()));
        return 0;
    }
    // Handler ids released by the items are kept in order, so replacing and unregistering can both
    // be checked.
    void removeScriptHandler(int handler) override { released.push_back(handler); }
    std::vector<std::string> taps;
    std::vector<int> released;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 100 x 100 design on a 200 x 100 frame: GL (x, y) is the frame
        // point (2x, 100 - y).
        view = CCEGLView::sharedOpenGLView();
        view->setFrameSize(200, 100);
        view->setDesignResolutionSize(100, 100, kResolutionExactFit);
        director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        // Each frame advances actions by the same 0.05 s step, which keeps the zoom test's three
        // frames at a known 0.15 s.
        director->setFixedDeltaTime(0.05f);
        scene = CCScene::create();
        director->runWithScene(scene);
        // Runs the scene once so that it is the running scene before touches arrive.
        frame();
        behind = new Behind(&log);
        // Priority 0 without swallowing; it hears only what the menu leaves unclaimed.
        director->getTouchDispatcher()->addTargetedDelegate(behind, 0, false);
    }
    void TearDown() override {
        // Cancels every touch id a test might have left down, so no touch in progress carries into
        // the next test.
        for (int id = 0; id < 8; ++id) {
            float x = 0;
            float y = 0;
            view->handleTouchesCancel(1, &id, &x, &y);
        }
        // The end request is carried out by the main loop that follows. The view is detached and
        // the fixed step cleared so that later tests start from the defaults.
        director->end();
        director->mainLoop();
        director->setFixedDeltaTime(0);
        director->setOpenGLView(nullptr);
        // Drops the one reference taken by new in SetUp.
        behind->release();
        CCPoolManager::sharedPoolManager()->pop();
    }

    void frame() {
        director->drawScene();
        // Popping the pool frees anything only autoreleased. After this call an object lives only
        // by the references that nodes hold.
        CCPoolManager::sharedPoolManager()->pop();
    }
    using Entry = void (CCEGLViewProtocol::*)(int, int[], float[], float[]);
    void at(Entry entry, float x, float y) {
        // Every touch uses id 1, so begin, move and end always refer to the same touch.
        int id = 1;
        // GL (50, 50) becomes frame point (100, 50), and (50, 80) becomes (100, 20).
        float fx = 2 * x;
        float fy = 100 - y;
        (view->*entry)(1, &id, &fx, &fy);
    }
    void down(float x, float y) { at(&CCEGLViewProtocol::handleTouchesBegin, x, y); }
    void drag(float x, float y) { at(&CCEGLViewProtocol::handleTouchesMove, x, y); }
    void up(float x, float y) { at(&CCEGLViewProtocol::handleTouchesEnd, x, y); }
    void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }

    // A menu (origin at the window's centre, (50, 50)) of two items: "one"
    // covering GL x 40-60, y 45-55 and "two" x 40-60, y 75-85.
    CCMenu* twoItems() {
        one = LoggedItem::create("one", &log, &oneGone);
        two = LoggedItem::create("two", &log, &twoGone);
        // one stays at the menu's origin and two is raised 30, so GL y 65 falls between the two
        // items.
        two->setPosition(0, 30);
        // The null pointer ends the item list.
        CCMenu* menu = CCMenu::create(one, two, nullptr);
        scene->addChild(menu);
        return menu;
    }

    CCEGLView* view = nullptr;
    CCDirector* director = nullptr;
    CCScene* scene = nullptr;
    Behind* behind = nullptr;
    LoggedItem* one = nullptr;
    LoggedItem* two = nullptr;
    bool oneGone = false;
    bool twoGone = false;
    Log log;
};

TEST_F(MenuTest, TouchesSelectAndEndingOnAnItemActivatesIt) {
    CCMenu* menu = twoItems();
    EXPECT_EQ(kCCMenuHandlerPriority, menu->getTouchPriority());
    down(50, 50);
    EXPECT_EQ(one, menu->getSelectedItem());
    drag(55, 52);  // still on one
    drag(50, 80);  // onto two
    drag(50, 65);  // between them
    drag(45, 78);
    up(45, 78);
    // Each move that changes the item under the touch unselects the old item before selecting the
    // new one. The move to y 65 leaves nothing selected, and the end unselects two before
    // activating it.
    EXPECT_EQ((Log{"one selected", "one unselected", "two selected", "two unselected", "two selected", "two unselected",
                   "two activated"}),
              log);
    EXPECT_FALSE(two->isSelected());

    // Ending elsewhere activates nothing.
    log.clear();
    down(50, 50);
    // Moving off the item unselects it, and nothing is selected when the touch ends.
    drag(90, 90);
    up(90, 90);
    EXPECT_EQ((Log{"one selected", "one unselected"}), log);

    // The menu claims and swallows: what is behind hears only touches that
    // miss every item.
    log.clear();
    // The tap at (10, 10) misses both items, so the menu leaves it to what is behind.
    tap(10, 10);
    EXPECT_EQ((Log{"behind"}), log);
}

TEST_F(MenuTest, WhatAMenuDoesNotClaim) {
    CCMenu* menu = twoItems();
    const std::function<void()> undo[] = {
        [&] { menu->setEnabled(true); },
        [&] { one->setEnabled(true); },
        [&] { one->setVisible(true); },
        [&] { scene->setVisible(true); },
    };
    const std::function<void()> change[] = {
        [&] { menu->setEnabled(false); }, [&] { one->setEnabled(false); }, [&] { one->setVisible(false); },
        [&] { scene->setVisible(false); },  // a hidden ancestor
    };
    // Each change is tried alone, and its undo restores the menu before the next change.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        log.clear();
        change[i]();
        tap(50, 50);
        EXPECT_EQ((Log{"behind"}), log);
        undo[i]();
    }
    // Only menu items are children of a menu.
    ::testing::internal::CaptureStdout();
    menu->addChild(CCNode::create());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(2u, menu->getChildrenCount());
}

TEST_F(MenuTest, AMenuRemovedDuringItsItemsActivationLivesUntilTheTouchIsOver) {
    CCMenu* menu = twoItems();
    // The pool pop leaves the scene's reference as the menu's only one, so the removal below would
    // free the menu at once unless the touch keeps it alive.
    frame();  // the scene holds the only reference
    bool menuGoneInside = true;
    one->onActivate = [&] {
        menu->removeFromParentAndCleanup(true);
        // one is a child of the menu and is freed together with it, so oneGone shows whether the
        // menu is already gone.
        menuGoneInside = oneGone;
    };
    tap(50, 50);
    EXPECT_FALSE(menuGoneInside);
    EXPECT_TRUE(oneGone);  // gone with the menu once the touch was over
    EXPECT_TRUE(twoGone);
    log.clear();
    // The freed menu no longer takes touches, so this tap reaches what is behind.
    tap(50, 50);
    EXPECT_EQ((Log{"behind"}), log);
}

TEST_F(MenuTest, AnItemRemovedByItsOwnTapIsHeldUntilItReturns) {
    CCMenu* menu = twoItems();
    frame();  // the menu holds the only reference of its items
    bool goneInside = true;
    one->onActivate = [&] {
        one->removeFromParentAndCleanup(true);
        goneInside = oneGone;
    };
    tap(50, 50);
    EXPECT_FALSE(goneInside);
    EXPECT_TRUE(oneGone);
    // The selection is cleared along with the removed item, and only two stays in the menu.
    EXPECT_EQ(nullptr, menu->getSelectedItem());
    EXPECT_EQ(1u, menu->getChildrenCount());
    log.clear();
    tap(50, 50);
    EXPECT_EQ((Log{"behind"}), log);
}

TEST_F(MenuTest, ScriptTapHandlersGetTheItem) {
    auto* engine = new TapEngine();
    // The engine must be set before the items register handlers. It is removed at the end so that
    // no later test calls into it.
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    twoItems();
    one->setTag(4);
    one->registerScriptTapHandler(11);
    one->registerScriptTapHandler(12);  // replaces and releases 11
    tap(50, 50);
    EXPECT_EQ((std::vector<std::string>{"12 tag 4"}), engine->taps);
    EXPECT_EQ((std::vector<int>{11}), engine->released);
    one->setEnabled(false);  // a disabled item is not activated
    // Calling activate directly on a disabled item does not reach the script engine; taps stays at
    // the single earlier entry.
    one->activate();
    EXPECT_EQ(1u, engine->taps.size());
    one->unregisterScriptTapHandler();
    EXPECT_EQ((std::vector<int>{11, 12}), engine->released);
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

TEST_F(MenuTest, LabelItemsZoomWhileSelectedAndTakeTheLabelsSize) {
    TextNode* text = TextNode::create("abc");
    CCMenuItemLabel* item = CCMenuItemLabel::create(text);
    // The item takes the label's size, 3 characters x 10 = 30. The setString below is passed on to
    // the label and resizes the item to 60.
    EXPECT_EQ(30, item->getContentSize().width);
    item->setString("abcdef");
    EXPECT_EQ(60, item->getContentSize().width);
    EXPECT_STREQ("abcdef", text->getString());
    CCMenu* menu = CCMenu::createWithItem(item);
    scene->addChild(menu);
    // Covers GL x 20-80, y 40-60.
    down(25, 45);
    frame();
    frame();
    frame();
    // Three fixed steps, 0.15 s in all, are enough for the zoom to reach 1.2.
    EXPECT_FLOAT_EQ(1.2f, item->getScale());
    up(25, 45);
    EXPECT_FLOAT_EQ(1.0f, item->getScale());  // activation puts the scale back at once
    EXPECT_EQ(0u, item->numberOfRunningActions());

    text->setColor(ccc3(10, 20, 30));
    item->setEnabled(false);
    // While disabled, the label shows the grey 126, 126, 126. Enabling it brings back the colour
    // set before it was disabled.
    EXPECT_TRUE(ccc3BEqual(ccc3(126, 126, 126), text->getColor()));
    item->setEnabled(true);
    EXPECT_TRUE(ccc3BEqual(ccc3(10, 20, 30), text->getColor()));
}

TEST_F(MenuTest, SpriteItemsShowTheImageOfTheirState) {
    auto image = [] {
        CCNode* node = CCNode::create();
        node->setContentSize(CCSize(30, 20));
        return node;
    };
    CCNode* normal = image();
    CCNode* selected = image();
    CCNode* disabled = image();
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, selected, disabled);
    // The item's size comes from the normal image.
    EXPECT_EQ(30, item->getContentSize().width);
    auto shown = [&] {
        // Builds a string of the visible images: "n" for normal, "s" for selected, "d" for
        // disabled.
        return std::string(normal->isVisible() ? "n" : "") + (selected->isVisible() ? "s" : "") +
               (disabled->isVisible() ? "d" : "");
    };
    EXPECT_EQ("n", shown());
    item->selected();
    EXPECT_EQ("s", shown());
    item->unselected();
    EXPECT_EQ("n", shown());
    item->setEnabled(false);
    EXPECT_EQ("d", shown());
    item->setDisabledImage(nullptr);
    // Without a disabled image the normal one shows.
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    // Setting a null disabled image removes that child, which leaves the normal and selected
    // images.
    EXPECT_EQ(2u, item->getChildrenCount());
    // An item with no images at all still builds, takes selection without failing, and has zero
    // size.
    CCMenuItemSprite* bare = CCMenuItemSprite::create(nullptr, nullptr);
    ASSERT_NE(nullptr, bare);
    bare->selected();
    EXPECT_EQ(0, bare->getContentSize().width);
}

TEST_F(MenuTest, AlignmentCentresTheItemsAboutTheOrigin) {
    LoggedItem* a = LoggedItem::create("a", &log);
    LoggedItem* b = LoggedItem::create("b", &log);
    b->setContentSize(CCSize(40, 20));
    CCMenu* menu = CCMenu::create(a, b, nullptr);
    menu->alignItemsVertically();
    // With the default padding of 5, the column is 10 + 20 + 5 = 35 high. It starts at 17.5, so
    // a's centre is at 12.5 and b's at 12.5 - 5 - 5 - 10 = -7.5.
    EXPECT_FLOAT_EQ(12.5f, a->getPositionY());
    EXPECT_FLOAT_EQ(-7.5f, b->getPositionY());
    menu->alignItemsHorizontallyWithPadding(10);
    // The row is 20 + 40 + 10 = 70 wide and starts at -35, so a's centre is at -25 and b's at -35
    // + 20 + 10 + 20 = 15. Every y is reset to 0.
    EXPECT_FLOAT_EQ(-25, a->getPositionX());
    EXPECT_FLOAT_EQ(15, b->getPositionX());
    EXPECT_FLOAT_EQ(0, a->getPositionY());
}

class MenuImageTest : public engine_testing::HeadlessGLTest {};

TEST_F(MenuImageTest, ImageItemsFromFiles) {
    lumira_testing::TempDir dir;
    // A 6 x 4 RGBA image in which every byte is 200.
    ASSERT_TRUE(engine_testing::writePng(dir / "button.png", 6, 4, std::vector<unsigned char>(6 * 4 * 4, 200)));
    const std::string path = dir / "button.png";
    CCMenuItemImage* item = CCMenuItemImage::create(path.c_str(), path.c_str());
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(6, item->getContentSize().width);
    EXPECT_EQ(4, item->getContentSize().height);
    EXPECT_NE(nullptr, item->getSelectedImage());
    // A missing image gives an item without that image.
    ::testing::internal::CaptureStdout();
    // A missing normal image is asked for; the loader's output is captured so the test output
    // stays quiet.
    CCMenuItemImage* missing = CCMenuItemImage::create((dir / "none.png").c_str(), path.c_str());
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ(nullptr, missing->getNormalImage());
    EXPECT_EQ(0, missing->getContentSize().width);
}

TEST_F(MenuImageTest, LabelItemsOfTrueTypeLabels) {
    CCLabelTTF* label = CCLabelTTF::create("Play", "", 20);
    ASSERT_NE(nullptr, label);
    CCMenuItemLabel* item = CCMenuItemLabel::create(label);
    ASSERT_NE(nullptr, item);
    const float shortWidth = item->getContentSize().width;
    EXPECT_GT(shortWidth, 0);
    EXPECT_EQ(label->getContentSize().width, shortWidth);
    item->setString("Play again");
    EXPECT_STREQ("Play again", label->getString());
    EXPECT_GT(item->getContentSize().width, shortWidth);
    EXPECT_EQ(label->getContentSize().width, item->getContentSize().width);
    item->setEnabled(false);
    // A true-type label turns the same grey when its item is disabled, and it goes back to its own
    // white when the item is enabled again.
    EXPECT_TRUE(ccc3BEqual(ccc3(126, 126, 126), label->getColor()));
    item->setEnabled(true);
    EXPECT_TRUE(ccc3BEqual(ccWHITE, label->getColor()));
}

}  // namespace
