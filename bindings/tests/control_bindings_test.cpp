// Scale-9 sprites, controls and edit boxes from Lua: the slices drawn at the
// corners and edges, control events in order as touches arrive through the
// GL view, and an edit box fed by the input method's entry points as the
// window's keyboard feeds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/extensions.h"
#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCIMEDispatcher.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"
#include "temp_dir.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};
const Pixel kYellow{255, 255, 0, 255};
const Pixel kCyan{0, 255, 255, 255};
const Pixel kMagenta{255, 0, 255, 255};
const Pixel kBlack{0, 0, 0, 255};

class ControlBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        // 6 x 6 from the top left: 2 x 2 corners red, green (top), blue,
        // white (bottom); top and bottom edges yellow, left and right cyan,
        // the centre magenta.
        std::vector<unsigned char> rgba;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const int col = x < 2 ? 0 : x < 4 ? 1 : 2;
                const int row = y < 2 ? 0 : y < 4 ? 1 : 2;
                const Pixel table[3][3] = {
                    {kRed, kYellow, kGreen}, {kCyan, kMagenta, kCyan}, {kBlue, kYellow, kWhite}};
                const Pixel p = table[row][col];
                rgba.insert(rgba.end(), {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                         static_cast<unsigned char>(p.b), 255});
            }
        }
        ASSERT_TRUE(engine_testing::writePng(dir / "nine.png", 6, 6, rgba));
        tolua_extensions_ccb_open(host.L());
        ASSERT_EQ("", host.run(
                          "log = {} function clear() for i = #log, 1, -1 do log[i] = nil end end"
                          " local view = CCEGLView:sharedOpenGLView()"
                          // One touch phase at a GL point of the 64 x 48 frame.
                          " function touch(phase, x, y)"
                          "   local send = {began = view.handleTouchesBegin, moved = view.handleTouchesMove,"
                          "     ended = view.handleTouchesEnd, cancelled = view.handleTouchesCancel}"
                          "   send[phase](view, 1, {1}, {x}, {48 - y}) end"
                          " scene = CCScene:create() CCDirector:sharedDirector():runWithScene(scene)"));
    }

    void TearDown() override {
        cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    std::string logged() { return host.eval("table.concat(log, ',')"); }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

TEST_F(ControlBindings, AScale9SpriteKeepsItsCornersAndStretchesItsEdges) {
    ASSERT_EQ("", host.run("nine = CCScale9Sprite:create(CCRectMake(2, 2, 2, 2), 'nine.png')"
                           " nine:setPreferredSize(CCSizeMake(30, 20)) nine:setAnchorPoint(ccp(0, 0))"
                           " nine:setPosition(ccp(10, 10)) scene:addChild(nine)"));
    drawFrame();
    // x 10..40, y 10..30: corners 2 x 2, edges 2 wide, the centre between.
    struct Probe {
        int x, y;
        Pixel expected;
    };
    // Stretched slices are probed away from their seams, where linear
    // filtering blends neighbouring texels.
    const Probe probes[] = {
        {10, 29, kRed},    {11, 28, kRed},    {38, 29, kGreen},   {39, 28, kGreen},   {10, 10, kBlue},
        {11, 11, kBlue},   {39, 10, kWhite},  {38, 11, kWhite},   {25, 29, kYellow},  {25, 28, kYellow},
        {25, 10, kYellow}, {10, 20, kCyan},   {11, 20, kCyan},    {39, 20, kCyan},    {25, 20, kMagenta},
        {20, 18, kMagenta}, {9, 20, kBlack},  {40, 20, kBlack},   {25, 30, kBlack},   {25, 9, kBlack},
    };
    for (const Probe& p : probes) EXPECT_TRUE(near(p.expected, at(p.x, p.y))) << p.x << ", " << p.y;
    EXPECT_EQ("30 20 6 6 2 2 2 2",
              host.outcome("local i = nine:getCapInsets()"
                        " return nine:getPreferredSize().width .. ' ' .. nine:getPreferredSize().height .. ' '"
                        " .. nine:getOriginalSize().width .. ' ' .. nine:getOriginalSize().height .. ' '"
                        " .. i.origin.x .. ' ' .. i.origin.y .. ' ' .. i.size.width .. ' ' .. i.size.height"));

    // Colour and opacity tint every slice; a frame by name, wider insets.
    ASSERT_EQ("", host.run("nine:setColor(ccc3(128, 128, 128)) nine:setOpacity(255)"
                           " CCSpriteFrameCache:sharedSpriteFrameCache():addSpriteFrame("
                           "   CCSpriteFrame:create('nine.png', CCRectMake(0, 0, 6, 6)), 'nine-frame')"
                           " local framed = CCScale9Sprite:createWithSpriteFrameName('nine-frame')"
                           " local wide = framed:resizableSpriteWithCapInsets(CCRectMake(2, 2, 2, 2))"
                           " wide:setInsetLeft(4) wide:setPreferredSize(CCSizeMake(12, 10))"
                           " wide:setAnchorPoint(ccp(0, 0)) wide:setPosition(ccp(44, 30)) scene:addChild(wide)"));
    drawFrame();
    EXPECT_TRUE(near(Pixel{128, 0, 128, 255}, at(25, 20)));
    EXPECT_TRUE(near(Pixel{128, 0, 0, 255}, at(10, 29)));
    // Left inset 4 and the other sides 0: a left column of texels 0..3
    // kept 4 wide, then texels 4..5 stretched over 8 pixels, every column
    // stretched over the whole 10 rows.
    EXPECT_TRUE(near(kRed, at(44, 39)));
    EXPECT_TRUE(near(kYellow, at(47, 39)));
    EXPECT_TRUE(near(kCyan, at(50, 35)));
    EXPECT_TRUE(near(kGreen, at(55, 39)));
    EXPECT_EQ("4 true", host.eval("scene:getChildren():objectAtIndex(1):getInsetLeft() .. ' ' .."
                                  " tostring(CCScale9Sprite:create('missing.png') == nil)"));
}

// A 20 x 20 button at (10..30, 10..30) whose handler logs every event with
// whether the button is highlighted when it arrives.
const char kButton[] =
    "local names = {[CCControlEventTouchDown] = 'down', [CCControlEventTouchDragInside] = 'drag-in',"
    "  [CCControlEventTouchDragOutside] = 'drag-out', [CCControlEventTouchDragEnter] = 'enter',"
    "  [CCControlEventTouchDragExit] = 'exit', [CCControlEventTouchUpInside] = 'up-in',"
    "  [CCControlEventTouchUpOutside] = 'up-out', [CCControlEventTouchCancel] = 'cancel',"
    "  [CCControlEventValueChanged] = 'value'}"
    " button = CCControlButton:create(CCScale9Sprite:create('nine.png'))"
    " button:setPreferredSize(CCSizeMake(20, 20)) button:setZoomOnTouchDown(false)"
    " button:setPosition(ccp(20, 20)) scene:addChild(button)"
    " button:addHandleOfControlEvent(function(name, sender, event)"
    "   local b = tolua.cast(sender, 'CCControlButton')"
    "   log[#log + 1] = name .. names[event] .. (b:isHighlighted() and '*' or '') end, 511)";

TEST_F(ControlBindings, ControlEventsArriveInOrderAsTouchesMove) {
    ASSERT_EQ("", host.run(kButton));
    drawFrame();
    struct Case {
        const char* name;
        const char* touches;
        const char* events;
    };
    const Case cases[] = {
        {"tap inside", "touch('began', 20, 20) touch('ended', 21, 19)", "down*,up-in"},
        {"tap outside", "touch('began', 40, 40) touch('ended', 40, 40)", ""},
        {"dragged out", "touch('began', 20, 20) touch('moved', 22, 22) touch('moved', 40, 40) touch('moved', 45, 40)"
                        " touch('ended', 45, 40)",
         "down*,drag-in*,exit,drag-out,up-out"},
        {"dragged out and back", "touch('began', 20, 20) touch('moved', 40, 40) touch('moved', 25, 25)"
                                 " touch('ended', 25, 25)",
         "down*,exit,enter*,up-in"},
        {"cancelled", "touch('began', 12, 28) touch('cancelled', 12, 28)", "down*,cancel"},
        {"disabled", "button:setEnabled(false) touch('began', 20, 20) touch('ended', 20, 20) button:setEnabled(true)",
         ""},
        {"hidden parent", "scene:setVisible(false) touch('began', 20, 20) touch('ended', 20, 20)"
                          " scene:setVisible(true)",
         ""},
        {"handler removed", "button:removeHandleOfControlEvent(CCControlEventTouchDown)"
                            " touch('began', 20, 20) touch('ended', 20, 20)",
         "up-in"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ("", host.run(std::string("clear() ") + c.touches)) << c.name;
        EXPECT_EQ(c.events, logged()) << c.name;
        EXPECT_EQ("false false", host.eval("tostring(button:isHighlighted()) .. ' ' .. tostring(button:isPushed())"))
            << c.name;
    }
    EXPECT_EQ("1 2 4 8", host.eval("CCControlStateNormal .. ' ' .. CCControlStateHighlighted .. ' ' .."
                                   " CCControlStateDisabled .. ' ' .. CCControlStateSelected"));
}

TEST_F(ControlBindings, AButtonShowsEachStatesTitleAndBackground) {
    ASSERT_EQ("", host.run(kButton));
    drawFrame();
    EXPECT_EQ("true 20 20 24 12",
              host.eval("tostring(button:doesAdjustBackgroundImage() == false) .. ' ' .."
                        " button:getContentSize().width .. ' ' .. button:getContentSize().height .. ' ' .."
                        " button:getHorizontalOrigin() .. ' ' .. button:getVerticalMargin()"));
    // A state without its own title, colour or background shows the normal one's.
    ASSERT_EQ("", host.run("button:setTitleForState(CCString:create('up'), CCControlStateNormal)"
                           " button:setTitleForState('pressed', CCControlStateHighlighted)"
                           " button:setTitleColorForState(ccc3(1, 2, 3), CCControlStateHighlighted)"
                           " pressedBg = CCScale9Sprite:create('nine.png')"
                           " button:setBackgroundSpriteForState(pressedBg, CCControlStateHighlighted)"));
    const char* current =
        "button:getCurrentTitle():getCString() .. ' ' .. button:getCurrentTitleColor().b .. ' ' .."
        " tostring(button:getBackgroundSprite() == pressedBg)";
    EXPECT_EQ("up 255 false", host.eval(current));
    ASSERT_EQ("", host.run("button:setHighlighted(true)"));
    EXPECT_EQ("pressed 3 true", host.eval(current));
    ASSERT_EQ("", host.run("button:setHighlighted(false) button:setEnabled(false)"));
    EXPECT_EQ("up 255 false", host.eval(current));
    EXPECT_EQ("4 up 0", host.eval("button:getState() .. ' ' .."
                                  " button:getTitleForState(CCControlStateDisabled):getCString() .. ' ' .."
                                  " button:getTitleColorForState(CCControlStateHighlighted).r - 1"));
    // TTF per state, margins and the adjusted background.
    ASSERT_EQ("", host.run("button:setEnabled(true) button:setTitleTTFForState('Serif', CCControlStateSelected)"
                           " button:setTitleTTFSizeForState(20, CCControlStateSelected)"
                           " button:setAdjustBackgroundImage(true) button:setMargins(3, 4)"));
    EXPECT_EQ("Serif 20 3 4 true",
              host.eval("button:getTitleTTFForState(CCControlStateSelected) .. ' ' .."
                        " button:getTitleTTFSizeForState(CCControlStateSelected) .. ' ' .."
                        " button:getHorizontalOrigin() .. ' ' .. button:getVerticalMargin() .. ' ' .."
                        " tostring(button:getBackgroundSprite():getContentSize().width =="
                        "   button:getTitleLabel():getContentSize().width + 6)"));
    // Zoom on touch down: 1.1 after the zoom's time, back to 1 on release.
    ASSERT_EQ("", host.run("button:setZoomOnTouchDown(true) touch('began', 20, 20)"));
    for (int i = 0; i < 3; ++i) cocos2d::CCDirector::sharedDirector()->getScheduler()->update(kStep);
    EXPECT_EQ("1.1", host.eval("string.format('%.1f', button:getScale())"));
    ASSERT_EQ("", host.run("touch('ended', 20, 20)"));
    for (int i = 0; i < 3; ++i) cocos2d::CCDirector::sharedDirector()->getScheduler()->update(kStep);
    EXPECT_EQ("1.0", host.eval("string.format('%.1f', button:getScale())"));
}

// An edit box at (10..50, 10..30) that logs "event:text".
const char kEditBox[] =
    "box = CCEditBox:create(CCSizeMake(40, 20), CCScale9Sprite:create('nine.png'))"
    " box:setAnchorPoint(ccp(0, 0)) box:setPosition(ccp(10, 10)) scene:addChild(box)"
    " box:registerScriptEditBoxHandler(function(event, sender)"
    "   log[#log + 1] = event .. ':' .. tolua.cast(sender, 'CCEditBox'):getText() end)";

TEST_F(ControlBindings, AnEditBoxReportsTypingDeletingTheLimitAndReturn) {
    ASSERT_EQ("", host.run(kEditBox));
    drawFrame();
    cocos2d::CCIMEDispatcher* ime = cocos2d::CCIMEDispatcher::sharedDispatcher();
    // Each step: a script before, text typed ("\b" deletes one), the events.
    struct Step {
        const char* script;
        const char* typed;
        const char* events;
    };
    const Step steps[] = {
        {"", "ab", ""},  // not editing: the keyboard reaches nothing
        {"touch('began', 20, 20) touch('ended', 20, 20)", "", "began:"},
        {"", "ab", "changed:ab"},
        {"", "\xc3\xa9", "changed:ab\xc3\xa9"},        // é, two bytes
        {"", "\b", "changed:ab"},                       // the whole character goes
        {"box:setMaxLength(4)", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "changed:ab\xe6\x97\xa5\xe6\x9c\xac"},
        {"", "x", ""},                                  // at the limit nothing is added
        {"", "\b\b\b", "changed:ab\xe6\x97\xa5,changed:ab,changed:a"},
        {"box:setInputMode(kEditBoxInputModeNumeric)", "x1y2", "changed:a12"},
        {"", "3\n", "changed:a123,ended:a123,return:a123"},
        {"", "4", ""},                                  // editing is over
        {"touch('began', 20, 20) touch('ended', 20, 20)", "\b\b\b\b\b", "began:a123,changed:a12,changed:a1,changed:a"
                                                                         ",changed:"},
        {"", "\b", ""},                                 // nothing left to delete
        {"touch('began', 60, 40) touch('ended', 60, 40)", "", "ended:"},  // a touch elsewhere ends editing
    };
    for (const Step& s : steps) {
        ASSERT_EQ("", host.run(std::string("clear() ") + s.script)) << s.events;
        for (const char* p = s.typed; *p;) {
            if (*p == '\b') {
                ime->dispatchDeleteBackward();
                ++p;
                continue;
            }
            const char* end = p;
            while (*end && *end != '\b') ++end;
            ime->dispatchInsertText(p, static_cast<int>(end - p));
            p = end;
        }
        EXPECT_EQ(s.events, logged()) << s.script << " / " << s.typed;
    }
    EXPECT_FALSE(ime->hasAttachedDelegate());
}

TEST_F(ControlBindings, AnEditBoxShowsItsPlaceHolderAndMasksPasswords) {
    ASSERT_EQ("", host.run(kEditBox));
    drawFrame();
    ASSERT_EQ("", host.run("box:setPlaceHolder('name') box:setPlaceholderFontColor(ccc3(0, 255, 0))"
                           " box:setFont('Sans', 14) box:setFontColor(ccc3(255, 0, 0))"
                           " box:setPlaceholderFont('Sans', 14) box:setInputFlag(kEditBoxInputFlagPassword)"
                           " box:setReturnType(kKeyboardReturnTypeDone)"));
    EXPECT_EQ("name ", host.eval("box:getPlaceHolder() .. ' ' .. box:getText()"));
    ASSERT_EQ("", host.run("box:setText('pw')"));
    EXPECT_EQ("pw", host.eval("box:getText()"));
    EXPECT_EQ("", logged());  // setText sends nothing
    // Values outside an enumeration raise an error instead of being stored.
    EXPECT_NE(std::string::npos, host.run("box:setInputMode(99)").find("no value 99"));
    EXPECT_NE(std::string::npos, host.run("box:setInputFlag(-1)").find("no value -1"));
    EXPECT_EQ("0 1 2 3 4 6", host.eval("kKeyboardReturnTypeDefault .. ' ' .. kKeyboardReturnTypeDone .. ' ' .."
                                       " kEditBoxInputModeNumeric .. ' ' .. kEditBoxInputModePhoneNumber .. ' ' .."
                                       " kEditBoxInputFlagInitialCapsAllCharacters .. ' ' .."
                                       " kEditBoxInputModeSingleLine"));
}

TEST_F(ControlBindings, WrongArgumentsRaiseErrors) {
    ASSERT_EQ("", host.run(kButton));
    drawFrame();
    EXPECT_NE("", host.run("button:addHandleOfControlEvent(nil, 1)"));
    EXPECT_NE("", host.run("button:setTitleForState({}, 1)"));
    EXPECT_NE("", host.run("CCScale9Sprite:create(1, 2, 3, 4)"));
    EXPECT_NE("", host.run("CCEditBox:create(CCSizeMake(1, 1))"));
    EXPECT_NE("", host.run("button:isTouchInside(nil)"));
}

}  // namespace
