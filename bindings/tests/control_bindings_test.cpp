// Scale-9 sprites, controls and edit boxes from Lua: the slices drawn at the
// corners and edges, control events in order as touches arrive through the
// GL view, and an edit box fed by the input method's entry points as the
// window's keyboard feeds it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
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
        for (const auto& [name, w, h, p] : {std::tuple<const char*, int, int, Pixel>{"track.png", 40, 6, kWhite},
                                            {"bar.png", 40, 6, kGreen},
                                            {"thumb.png", 6, 6, kRed},
                                            {"mask.png", 40, 10, kWhite},
                                            {"on.png", 40, 10, kGreen},
                                            {"off.png", 40, 10, kBlue},
                                            {"knob.png", 10, 10, kRed},
                                            {"half.png", 20, 10, kWhite},
                                            {"dial.png", 20, 20, kWhite},
                                            {"arc.png", 20, 20, kGreen},
                                            {"dot.png", 2, 2, kRed}}) {
            std::vector<unsigned char> solid;
            for (int i = 0; i < w * h; ++i) {
                solid.insert(solid.end(), {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                           static_cast<unsigned char>(p.b), 255});
            }
            ASSERT_TRUE(engine_testing::writePng(dir / name, w, h, solid));
        }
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

// Value controls log their value on each value-changed event.
const char kLogValue[] =
    " function logValue(control, format) control:addHandleOfControlEvent(function(name, sender)"
    "   log[#log + 1] = string.format(format or '%g', tolua.cast(sender, tolua.type(control)):getValue()) end,"
    "   CCControlEventValueChanged) end";

TEST_F(ControlBindings, ASliderFollowsTheTouchWithinItsBounds) {
    // x 12..52, y 21..27; values 0..40, one a pixel.
    ASSERT_EQ("", host.run(std::string(kLogValue) +
                           " slider = CCControlSlider:create('track.png', 'bar.png', 'thumb.png')"
                           " slider:setPosition(ccp(32, 24)) scene:addChild(slider)"
                           " slider:setMaximumValue(40) logValue(slider)"));
    drawFrame();
    struct Case {
        const char* script;
        const char* values;
    };
    const Case cases[] = {
        {"touch('began', 22, 24) touch('ended', 22, 24)", "10,10"},
        {"touch('began', 22, 24) touch('moved', 42, 30) touch('ended', 42, 30)", "10,30,30"},
        {"touch('began', 50, 24) touch('moved', 60, 24) touch('ended', 60, 24)", "38,40,40"},
        {"touch('began', 10, 24) touch('ended', 10, 24)", "0,0"},  // on the thumb hanging past the start
        {"touch('began', 32, 40) touch('ended', 32, 40)", ""},      // above the track
        {"slider:setMaximumAllowedValue(25) slider:setMinimumAllowedValue(5)"
         " touch('began', 42, 24) touch('moved', 13, 24) touch('ended', 13, 24)",
         "25,5,5"},
        {"slider:setValue(100) slider:setValue(-3)", "40,0"},  // set values keep to the minimum and maximum
        {"slider:setValue(0 / 0) slider:setMaximumValue(0 / 0)", ""},
        {"slider:setEnabled(false) touch('began', 22, 24) touch('ended', 22, 24) slider:setEnabled(true)", ""},
        {"slider:setMinimumValue(50)", "50"},  // the maximum moves past it
    };
    for (const Case& c : cases) {
        ASSERT_EQ("", host.run(std::string("clear() ") + c.script)) << c.script;
        EXPECT_EQ(c.values, logged()) << c.script;
    }
    EXPECT_EQ("50 51 50 51", host.eval("slider:getMinimumValue() .. ' ' .. slider:getMaximumValue() .. ' ' .."
                                       " slider:getMinimumAllowedValue() .. ' ' .. slider:getMaximumAllowedValue()"));
    // The bar shows up to the thumb.
    ASSERT_EQ("", host.run("slider:setMinimumValue(0) slider:setMaximumValue(40) slider:setValue(10)"));
    drawFrame();
    EXPECT_TRUE(near(kGreen, at(15, 22)));
    EXPECT_TRUE(near(kRed, at(22, 22)));
    EXPECT_TRUE(near(kWhite, at(30, 22)));
    EXPECT_TRUE(near(kWhite, at(50, 26)));
}

TEST_F(ControlBindings, ASwitchFlipsOnATapAndFollowsADrag) {
    // x 12..52, y 19..29 through a 40 x 10 mask; a 10-wide thumb.
    ASSERT_EQ("", host.run("switch = CCControlSwitch:create(CCSprite:create('mask.png'), CCSprite:create('on.png'),"
                           "   CCSprite:create('off.png'), CCSprite:create('knob.png'))"
                           " switch:setPosition(ccp(32, 24)) scene:addChild(switch)"
                           " switch:addHandleOfControlEvent(function(name, sender)"
                           "   log[#log + 1] = tostring(tolua.cast(sender, 'CCControlSwitch'):isOn()) end,"
                           "   CCControlEventValueChanged)"));
    drawFrame();
    // On: the on image up to the thumb at the right end.
    EXPECT_TRUE(near(kGreen, at(14, 24)));
    EXPECT_TRUE(near(kGreen, at(41, 24)));
    EXPECT_TRUE(near(kRed, at(47, 24)));
    EXPECT_TRUE(near(kBlack, at(10, 24)));
    struct Case {
        const char* script;
        const char* events;
        const char* moved;
    };
    const Case cases[] = {
        {"touch('began', 30, 24) touch('ended', 30, 24)", "false", "false"},
        {"touch('began', 17, 24) touch('moved', 30, 24) touch('ended', 30, 24)", "false", "true"},  // not past half
        {"touch('began', 17, 24) touch('moved', 50, 24) touch('ended', 50, 24)", "true", "true"},
        {"touch('began', 30, 24) touch('cancelled', 30, 24)", "false", "false"},
        {"switch:setOn(true, true)", "true", "false"},
        {"touch('began', 30, 10) touch('ended', 30, 10)", "", "false"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ("", host.run(std::string("clear() ") + c.script)) << c.script;
        EXPECT_EQ(c.events, logged()) << c.script;
        EXPECT_EQ(c.moved, host.eval("tostring(switch:hasMoved())")) << c.script;
    }
    ASSERT_EQ("", host.run("switch:setOn(false)"));
    drawFrame();
    // Off: the thumb at the left end, the off image after it.
    EXPECT_TRUE(near(kRed, at(14, 24)));
    EXPECT_TRUE(near(kBlue, at(30, 24)));
    EXPECT_TRUE(near(kBlue, at(51, 24)));
    EXPECT_TRUE(near(kBlack, at(53, 24)));
}

TEST_F(ControlBindings, AStepperStepsWrapsAndRepeatsWhileHeld) {
    // Minus x 12..32, plus x 32..52, y 19..29.
    ASSERT_EQ("", host.run(std::string(kLogValue) +
                           " stepper = CCControlStepper:create(CCSprite:create('half.png'), CCSprite:create('half.png'))"
                           " stepper:setPosition(ccp(32, 24)) scene:addChild(stepper) logValue(stepper)"));
    drawFrame();
    struct Case {
        const char* script;
        const char* values;
    };
    const Case cases[] = {
        {"touch('began', 17, 24) touch('ended', 17, 24)", ""},  // at the minimum the minus part is off
        {"touch('began', 42, 24) touch('ended', 42, 24)", "1"},
        {"stepper:setStepValue(2.5) touch('began', 42, 24) touch('ended', 42, 24)", "3.5"},
        {"touch('began', 17, 24) touch('ended', 17, 24)", "1"},
        {"touch('began', 17, 24) touch('moved', 17, 40) touch('ended', 17, 40)", ""},  // released outside
        {"stepper:setMaximumValue(5) stepper:setValue(9)", "5"},
        {"stepper:setValue(0 / 0) stepper:setMaximumValue(0 / 0)", ""},
        {"touch('began', 42, 24) touch('ended', 42, 24)", ""},
        {"stepper:setWraps(true) touch('began', 42, 24) touch('ended', 42, 24)", "0"},
        {"touch('began', 17, 24) touch('ended', 17, 24)", "5"},
        {"stepper:setMinimumValue(9) stepper:setStepValue(-1) stepper:setValueWithSendingEvent(3, false)", ""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ("", host.run(std::string("clear() ") + c.script)) << c.script;
        EXPECT_EQ(c.values, logged()) << c.script;
    }
    EXPECT_EQ("3 0 5 2.5 true", host.eval("stepper:getValue() .. ' ' .. stepper:getMinimumValue() .. ' ' .."
                                          " stepper:getMaximumValue() .. ' ' .. stepper:getStepValue() .. ' ' .."
                                          " tostring(stepper:getWraps())"));
    // Held on plus: a step after 0.45 s, then one every 0.15 s, none on release.
    ASSERT_EQ("", host.run("clear() stepper:setWraps(false) stepper:setMaximumValue(100) stepper:setStepValue(1)"
                           " touch('began', 42, 24)"));
    cocos2d::CCScheduler* scheduler = cocos2d::CCDirector::sharedDirector()->getScheduler();
    for (int i = 0; i < 4; ++i) scheduler->update(0.25f);
    ASSERT_EQ("", host.run("touch('ended', 42, 24)"));
    for (int i = 0; i < 4; ++i) scheduler->update(0.25f);
    EXPECT_EQ("4,5,6,7", logged());
}

TEST_F(ControlBindings, APotentiometerTurnsWithTheTouchAroundItsCentre) {
    // x 22..42, y 14..34 around (32, 24); values 0..1.
    ASSERT_EQ("", host.run(std::string(kLogValue) +
                           " dial = CCControlPotentiometer:create('dial.png', 'arc.png', 'dot.png')"
                           " dial:setPosition(ccp(32, 24)) scene:addChild(dial) logValue(dial, '%.2f')"));
    drawFrame();
    EXPECT_TRUE(near(kWhite, at(37, 20)));  // nothing shown at 0
    ASSERT_EQ("", host.run("touch('began', 32, 33) touch('moved', 41, 24) touch('moved', 32, 15)"
                           " touch('ended', 32, 15)"));
    EXPECT_EQ("0.25,0.50", logged());
    drawFrame();
    // Half a turn from twelve o'clock: the right half shows the progress.
    EXPECT_TRUE(near(kGreen, at(37, 20)));
    EXPECT_TRUE(near(kGreen, at(37, 29)));
    EXPECT_TRUE(near(kWhite, at(26, 20)));
    EXPECT_TRUE(near(kWhite, at(26, 29)));
    ASSERT_EQ("", host.run("clear() touch('began', 23, 24) touch('moved', 32, 33) touch('moved', 41, 24)"
                           " touch('moved', 32, 15) touch('ended', 32, 15)"
                           " touch('began', 10, 10) touch('ended', 10, 10)"));  // outside the circle
    EXPECT_EQ("0.75,1.00,1.00", logged());
    EXPECT_EQ("180", host.eval("string.format('%d', dial:getThumbSprite():getRotation() / 2)"));
    ASSERT_EQ("", host.run("clear() dial:setValue(0 / 0) dial:setMinimumValue(0 / 0)"
                           " picker = CCControlColourPicker:create() picker:getHuePicker():setHue(0 / 0)"));
    EXPECT_EQ("", logged());
    EXPECT_EQ("1.00 0", host.eval("string.format('%.2f', dial:getValue()) .. ' ' .. picker:getHuePicker():getHue()"));
}

TEST_F(ControlBindings, AColourPickerPicksHueThenSaturationAndBrightness) {
    // 100 x 100 scaled to 40 x 40 around (32, 24): the ring between radius
    // 15.2 and 20, the square 20.8 wide in its middle.
    ASSERT_EQ("", host.run("picker = CCControlColourPicker:create() picker:setScale(0.4)"
                           " picker:setPosition(ccp(32, 24)) scene:addChild(picker)"
                           " picker:addHandleOfControlEvent(function(name, sender)"
                           "   local c = tolua.cast(sender, 'CCControlColourPicker'):getColor()"
                           "   log[#log + 1] = c.r .. ' ' .. c.g .. ' ' .. c.b end, CCControlEventValueChanged)"
                           " picker:setColor(ccc3(0, 0, 255))"));
    drawFrame();
    EXPECT_EQ("240 1 1", host.eval("picker:getHuePicker():getHue() .. ' ' .."
                                   " picker:getcolourPicker():getSaturation() .. ' ' .."
                                   " picker:getcolourPicker():getBrightness()"));
    EXPECT_EQ("", logged());  // setColor sends nothing
    // The ring's right (hue 90), its top (hue 0), then the square's left
    // edge half way up (no saturation, brightness one half).
    ASSERT_EQ("", host.run("touch('began', 49.6, 24) touch('ended', 49.6, 24)"
                           " touch('began', 32, 41.6) touch('ended', 32, 41.6)"
                           " touch('began', 21.6, 24) touch('ended', 21.6, 24)"));
    // Each colour within one step: touches land between pixels' centres.
    const Pixel picked[] = {{128, 255, 0, 255}, {255, 0, 0, 255}, {128, 128, 128, 255}};
    ASSERT_EQ("3", host.eval("#log"));
    for (int i = 0; i < 3; ++i) {
        Pixel got{0, 0, 0, 255};
        ASSERT_EQ(3, sscanf(host.eval("log[" + std::to_string(i + 1) + "]").c_str(), "%d %d %d", &got.r, &got.g,
                            &got.b));
        EXPECT_TRUE(near(picked[i], got)) << i;
    }
    // Hue 0 and 1 are the same red.
    EXPECT_EQ("0.00 0.00 0.50", host.eval("string.format('%.2f %.2f %.2f',"
                                          " picker:getHuePicker():getHuePercentage() % 1,"
                                          " picker:getcolourPicker():getSaturation(),"
                                          " picker:getcolourPicker():getBrightness())"));
    // Pickers made on their own join their target.
    EXPECT_EQ("true true", host.eval("tostring(CCControlHuePicker:create(scene, ccp(1, 2)):getParent() == scene)"
                                     " .. ' ' .. tostring(CCControlSaturationBrightnessPicker:create(nil, ccp(0, 0))"
                                     "   :getParent() == nil)"));
}

// A state's title in a bitmap font from a script, and the font's name back.
TEST_F(ControlBindings, AButtonTitleTakesABitmapFont) {
    dir.write("title.fnt",
              "info face=\"t\" size=8\ncommon lineHeight=8 base=6 scaleW=6 scaleH=6 pages=1\n"
              "page id=0 file=\"dot.png\"\nchars count=1\n"
              "char id=71 x=0 y=0 width=2 height=2 xoffset=0 yoffset=0 xadvance=3 page=0\n");
    EXPECT_EQ("CCLabelBMFont title.fnt 6",
              host.outcome("local b = CCControlButton:create('GG', 'Arial', 12)"
                           " b:setTitleBMFontForState('title.fnt', CCControlStateNormal)"
                           " local label = b:getTitleLabelForState(CCControlStateNormal)"
                           " return tolua.type(tolua.cast(label, 'CCLabelBMFont')) .. ' '"
                           " .. b:getTitleBMFontForState(CCControlStateNormal) .. ' '"
                           " .. label:getContentSize().width"));
    EXPECT_NE("", host.run("CCControlButton:create():setTitleBMFontForState(1)"));
    host.run("CCLabelBMFont:purgeCachedData()");
}

}  // namespace
