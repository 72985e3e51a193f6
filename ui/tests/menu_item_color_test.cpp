// Colour menu items: the colour of each state and its precedence, the
// listener told of every change but by the silent forms, the default blend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "ui/CCMenuItemColor.h"

using namespace cocos2d;

namespace {

// Logs each listener callback by name so a test can compare the exact sequence of state changes.
class Recorder : public CCMenuItemColorStateListener {
public:
    void onMenuItemColorSelected(CCMenuItemColor*) override { events.push_back("selected"); }
    void onMenuItemColorDeselected(CCMenuItemColor*) override { events.push_back("deselected"); }
    void onMenuItemColorFocused(CCMenuItemColor*) override { events.push_back("focused"); }
    void onMenuItemColorUnfocused(CCMenuItemColor*) override { events.push_back("unfocused"); }
    void onMenuItemColorEnabled(CCMenuItemColor*) override { events.push_back("enabled"); }
    void onMenuItemColorDisabled(CCMenuItemColor*) override { events.push_back("disabled"); }
    std::vector<std::string> events;
};

class MenuItemColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        item = new CCMenuItemColor();
        // The four colours are, in order, normal, selected, focused and disabled, as the state
        // table shows: 1,2,3,4 when idle, 5,6,7,8 selected, 9,10,11,12 focused and 13,14,15,16
        // disabled. There is no target or selector.
        ASSERT_TRUE(item->initWithColorAndTarget(ccc4(1, 2, 3, 4), ccc4(5, 6, 7, 8), ccc4(9, 10, 11, 12),
                                                 ccc4(13, 14, 15, 16), nullptr, nullptr));
    }
    // The item came from new without autorelease, so the fixture releases its one reference here.
    void TearDown() override { item->release(); }

    // The node colour and opacity the state shows, as r,g,b,a.
    std::string shown() {
        const ccColor3B& c = item->getColor();
        const ccColor3B& d = item->getDisplayedColor();
        // A state change must update the colour and opacity and their displayed forms together; a
        // mismatch fails here.
        EXPECT_TRUE(ccc3BEqual(c, d));
        EXPECT_EQ(item->getOpacity(), item->getDisplayedOpacity());
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
               std::to_string(item->getOpacity());
    }

    CCMenuItemColor* item = nullptr;
};

struct StateCase {
    bool selected, focus, enabled;
    const char* shown;
};

TEST_F(MenuItemColorTest, SelectedOverFocusedOverEnabled) {
    EXPECT_EQ("1,2,3,4", shown());
    // Selected beats focus and focus beats disabled. Only an item that is neither selected nor
    // focused shows the disabled colour when disabled.
    const StateCase cases[] = {
        {false, false, true, "1,2,3,4"},    {false, false, false, "13,14,15,16"}, {false, true, true, "9,10,11,12"},
        {false, true, false, "9,10,11,12"}, {true, false, true, "5,6,7,8"},       {true, true, false, "5,6,7,8"},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << c.focus << c.enabled);
        // Each row sets all three states explicitly, so its expected colour follows from the row
        // alone.
        if (c.selected) {
            item->selected();
        } else {
            item->unselected();
        }
        item->setFocus(c.focus);
        item->setEnabled(c.enabled);
        EXPECT_EQ(c.selected, item->isSelected());
        EXPECT_EQ(c.focus, item->isFocus());
        EXPECT_EQ(c.enabled, item->isEnabled());
        EXPECT_EQ(c.shown, shown());
    }
}

TEST_F(MenuItemColorTest, TheListenerHearsAllButTheSilentForms) {
    Recorder recorder;
    // The listener is cleared at the end of the test, before the stack-allocated recorder goes
    // away.
    item->setStateListener(&recorder);
    EXPECT_EQ(&recorder, item->getStateListener());
    item->selected();
    item->unselected();
    item->setFocus(true);
    item->setFocus(false);
    item->setEnabled(false);
    item->setEnabled(true);
    // Each change reports once, in call order, for both directions of every state.
    EXPECT_EQ((std::vector<std::string>{"selected", "deselected", "focused", "unfocused", "disabled", "enabled"}),
              recorder.events);
    recorder.events.clear();
    // The silent forms change the shown colour just as the reporting forms do, but no event is
    // recorded.
    item->selectedSilent();
    EXPECT_EQ("5,6,7,8", shown());
    item->unselectedSilent();
    item->setFocusSilent(true);
    EXPECT_EQ("9,10,11,12", shown());
    item->setFocusSilent(false);
    item->setEnabledSilent(false);
    EXPECT_EQ("13,14,15,16", shown());
    item->setEnabledSilent(true);
    EXPECT_TRUE(recorder.events.empty());
    item->setStateListener(nullptr);
}

TEST_F(MenuItemColorTest, CreateAndDefaults) {
    CCMenuItemColor* made = CCMenuItemColor::create(ccc4(10, 20, 30, 40), ccc4(50, 60, 70, 80), nullptr, nullptr);
    ASSERT_NE(nullptr, made);
    // create returns an autoreleased item whose one reference belongs to the pool until the pop at
    // the end.
    EXPECT_EQ(1u, made->retainCount());  // autoreleased
    const ccBlendFunc blend = made->getBlendFunc();
    // 1 and 771 are GL_ONE and GL_ONE_MINUS_SRC_ALPHA, the blend for premultiplied alpha.
    EXPECT_EQ(1u, blend.src);
    EXPECT_EQ(771u, blend.dst);
    EXPECT_FLOAT_EQ(0.5f, made->getAnchorPoint().x);
    EXPECT_FALSE(made->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(nullptr, made->getStateListener());
    // Focus and disabled show nothing.
    made->setFocus(true);
    // The two-colour create leaves the focused and disabled colours fully transparent, so those
    // states drop the opacity to 0 while normal keeps 40.
    EXPECT_EQ(0, made->getOpacity());
    made->setFocus(false);
    EXPECT_EQ(40, made->getOpacity());
    made->setEnabled(false);
    EXPECT_EQ(0, made->getOpacity());
    made->setContentSize(CCSize(40, 20));
    made->setPosition(30, 15);
    // With anchor 0.5 that is not ignored, rect() starts half the size left of and below the
    // position: 30 - 20 = 10 and 15 - 10 = 5.
    EXPECT_TRUE(made->rect().equals(CCRect(10, 5, 40, 20)));
    // Popping the pool releases the autoreleased item.
    CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace
