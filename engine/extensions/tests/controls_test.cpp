// The controls and the edit box natively: targets hear a button's events in
// order as touches arrive through the view, and an edit box takes the input
// method's text as the window's keyboard sends it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCEGLView.h"
#include "engine/CCIMEDispatcher.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCScene.h"
#include "engine/CCString.h"
#include "engine/CCTextFieldTTF.h"
#include "engine/extensions/CCControlButton.h"
#include "engine/extensions/CCEditBox.h"
#include "engine/gui/CCScale9Sprite.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using engine_testing::HeadlessGLTest;

namespace {

class Listener : public CCObject {
public:
    void heard(CCObject*, CCControlEvent event) { events.push_back(event); }
    void removeSender(CCObject* sender, CCControlEvent) { static_cast<CCNode*>(sender)->removeFromParent(); }
    std::vector<CCControlEvent> events;
};

class ControlsTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }

    // One touch phase at a GL point.
    void touch(char phase, float x, float y) {
        int id = 1;
        float xs[] = {x};
        float ys[] = {static_cast<float>(kHeight) - y};
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (phase == 'b') view->handleTouchesBegin(1, &id, xs, ys);
        if (phase == 'm') view->handleTouchesMove(1, &id, xs, ys);
        if (phase == 'e') view->handleTouchesEnd(1, &id, xs, ys);
        if (phase == 'c') view->handleTouchesCancel(1, &id, xs, ys);
    }

    // A 20 x 20 button centred at (20, 20).
    CCControlButton* addButton() {
        CCControlButton* button = CCControlButton::create(CCScale9Sprite::create());
        button->setPreferredSize(CCSize(20, 20));
        button->setPosition(CCPoint(20, 20));
        scene->addChild(button);
        drawFrame();
        return button;
    }

    CCScene* scene = nullptr;
};

TEST_F(ControlsTest, TargetsHearAButtonsEventsInOrder) {
    CCControlButton* button = addButton();
    Listener listener;
    button->addTargetWithActionForControlEvents(&listener, cccontrol_selector(Listener::heard), 0x1FF);
    struct Case {
        const char* touches;  // phase letter, x, y as digits: "b20,20 e20,20"
        std::vector<CCControlEvent> events;
    };
    const Case cases[] = {
        {"b20,20 e20,20", {CCControlEventTouchDown, CCControlEventTouchUpInside}},
        {"b40,40 e20,20", {}},
        {"b20,20 m40,40 m41,40 e41,40",
         {CCControlEventTouchDown, CCControlEventTouchDragExit, CCControlEventTouchDragOutside,
          CCControlEventTouchUpOutside}},
        {"b20,20 m40,40 m21,21 m22,22 e22,22",
         {CCControlEventTouchDown, CCControlEventTouchDragExit, CCControlEventTouchDragEnter,
          CCControlEventTouchDragInside, CCControlEventTouchUpInside}},
        {"b29,11 c29,11", {CCControlEventTouchDown, CCControlEventTouchCancel}},
    };
    for (const Case& c : cases) {
        listener.events.clear();
        for (const char* p = c.touches; *p;) {
            const char phase = *p++;
            float x = 0, y = 0;
            int used = 0;
            ASSERT_EQ(2, sscanf(p, "%f,%f%n", &x, &y, &used));
            p += used;
            while (*p == ' ') ++p;
            touch(phase, x, y);
        }
        EXPECT_EQ(c.events, listener.events) << c.touches;
        EXPECT_FALSE(button->isHighlighted()) << c.touches;
    }

    // Removing one action leaves the others; a target may remove the control.
    listener.events.clear();
    button->removeTargetWithActionForControlEvents(&listener, cccontrol_selector(Listener::heard),
                                                   CCControlEventTouchDown);
    button->addTargetWithActionForControlEvents(&listener, cccontrol_selector(Listener::removeSender),
                                                CCControlEventTouchUpInside);
    touch('b', 20, 20);
    touch('e', 20, 20);
    EXPECT_EQ(std::vector<CCControlEvent>{CCControlEventTouchUpInside}, listener.events);
    EXPECT_EQ(0u, scene->getChildrenCount());
}

class Recorder : public CCEditBoxDelegate {
public:
    void editBoxEditingDidBegin(CCEditBox*) override { log += "began;"; }
    void editBoxEditingDidEnd(CCEditBox* box) override { log += std::string("ended ") + box->getText() + ";"; }
    void editBoxTextChanged(CCEditBox*, const std::string& text) override { log += "changed " + text + ";"; }
    void editBoxReturn(CCEditBox*) override { log += "return;"; }
    std::string log;
};

TEST_F(ControlsTest, AnEditBoxFiltersWhatItsModeRefusesAndMasksPasswords) {
    CCEditBox* box = CCEditBox::create(CCSize(40, 20), CCScale9Sprite::create());
    scene->addChild(box);
    drawFrame();
    Recorder recorder;
    box->setDelegate(&recorder);
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    struct Case {
        EditBoxInputMode mode;
        int maxLength;
        std::string typed;
        const char* text;
    };
    const Case cases[] = {
        {kEditBoxInputModeAny, 0, "a\xff\xc3(b\x01\x7f", "a(b"},  // stray bytes and controls dropped
        {kEditBoxInputModeDecimal, 0, "1.2.3x", "1.23"},
        {kEditBoxInputModePhoneNumber, 0, "+1 (2)-3#*a", "+1 (2)-3#*"},
        {kEditBoxInputModeSingleLine, 2, "\xf0\x9f\x98\x80xy", "\xf0\x9f\x98\x80x"},
        {kEditBoxInputModeNumeric, 0, std::string("1\0002", 3), "12"},
    };
    for (const Case& c : cases) {
        box->setText("");
        box->setInputMode(c.mode);
        box->setMaxLength(c.maxLength);
        ASSERT_TRUE(box->attachWithIME());
        ime->dispatchInsertText(c.typed.data(), static_cast<int>(c.typed.size()));
        EXPECT_STREQ(c.text, box->getText()) << c.typed;
        ASSERT_TRUE(box->detachWithIME());
    }
    box->setInputMode(kEditBoxInputModeAny);
    box->setMaxLength(0);

    // A password shows a bullet per character; the place holder only while empty.
    box->setPlaceHolder("who");
    box->setInputFlag(kEditBoxInputFlagPassword);
    box->setText("\xc3\xa9t\xc3\xa9");
    EXPECT_STREQ("\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2", box->getTextLabel()->getString());
    EXPECT_TRUE(box->getTextLabel()->isVisible());
    EXPECT_FALSE(box->getPlaceholderLabel()->isVisible());
    box->setText(nullptr);
    EXPECT_TRUE(box->getPlaceholderLabel()->isVisible());
    EXPECT_STREQ("who", box->getPlaceholderLabel()->getString());

    // Another field taking the keyboard ends editing, with no return.
    recorder.log.clear();
    ASSERT_TRUE(box->attachWithIME());
    ime->dispatchInsertText("q", 1);
    CCTextFieldTTF* field = CCTextFieldTTF::textFieldWithPlaceHolder("", "", 12);
    scene->addChild(field);
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_EQ("began;changed q;ended q;", recorder.log);
    field->detachWithIME();
    // Leaving the scene while editing ends it too.
    recorder.log.clear();
    ASSERT_TRUE(box->attachWithIME());
    box->removeFromParent();
    EXPECT_EQ("began;ended q;", recorder.log);
    EXPECT_FALSE(ime->hasAttachedDelegate());
}

// A state's title in a bitmap font: a new label of the state's title, the
// font changed in place afterwards, and an unreadable font ignored.
TEST_F(ControlsTest, AButtonTitleTakesABitmapFont) {
    lumira_testing::TempDir dir;
    std::vector<unsigned char> white(8 * 8 * 4, 255);
    ASSERT_TRUE(engine_testing::writePng(dir / "glyphs.png", 8, 8, white));
    for (const char* name : {"a.fnt", "b.fnt"}) {
        dir.write(name,
                  "info face=\"t\" size=8\ncommon lineHeight=8 base=6 scaleW=8 scaleH=8 pages=1\n"
                  "page id=0 file=\"glyphs.png\"\nchars count=1\n"
                  "char id=71 x=0 y=0 width=4 height=6 xoffset=0 yoffset=0 xadvance=5 page=0\n");
    }
    CCControlButton* button = addButton();
    button->setTitleForState(CCString::create("GG"), CCControlStateHighlighted);
    EXPECT_STREQ(button->getTitleBMFontForState(CCControlStateHighlighted), "");
    button->setTitleBMFontForState((dir / "a.fnt").c_str(), CCControlStateHighlighted);
    auto* label = dynamic_cast<CCLabelBMFont*>(button->getTitleLabelForState(CCControlStateHighlighted));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "GG");
    EXPECT_EQ(label->getContentSize().width, 10);
    EXPECT_EQ(std::string(button->getTitleBMFontForState(CCControlStateHighlighted)), dir / "a.fnt");
    button->setTitleBMFontForState((dir / "b.fnt").c_str(), CCControlStateHighlighted);
    EXPECT_EQ(button->getTitleLabelForState(CCControlStateHighlighted), label);
    EXPECT_EQ(std::string(button->getTitleBMFontForState(CCControlStateHighlighted)), dir / "b.fnt");
    button->setTitleBMFontForState((dir / "none.fnt").c_str(), CCControlStateNormal);
    EXPECT_EQ(dynamic_cast<CCLabelBMFont*>(button->getTitleLabelForState(CCControlStateNormal)), nullptr);
    CCLabelBMFont::purgeCachedData();
}

}  // namespace
