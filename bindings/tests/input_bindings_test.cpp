// Actions, touches and menus from Lua: actions run by the scheduler with a
// fixed step and stepped by hand, script callbacks, menus tapped and layers
// touched through the GL view from scripts, and the argument rules of these
// bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScheduler.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "temp_dir.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

class InputBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        std::vector<unsigned char> red;
        for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
        ASSERT_TRUE(engine_testing::writePng(dir / "red.png", 4, 4, red));
        ASSERT_EQ("", host.run("package.path = '" LUMIRA_TEST_DIR "/?.lua;' .. package.path"
                               " fixture = require('input_fixture') log = {}"
                               " function clear() for i = #log, 1, -1 do log[i] = nil end end"));
    }

    // One scheduler tick of a quarter second (the first after a start
    // counts as 0).
    static void tick() { cocos2d::CCDirector::sharedDirector()->getScheduler()->update(0.25f); }
    std::string logged() { return host.eval("table.concat(log, ',')"); }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

TEST_F(InputBindings, ActionsRunByTheSchedulerCallScriptHandlers) {
    ASSERT_EQ("", host.run("node = CCNodeRGBA:create() node:retain() node:onEnter()"
                           " node:runAction(CCSequence:createWithTwoActions(CCMoveTo:create(1, ccp(10, 20)),"
                           "   CCCallFunc:create(function() log[#log + 1] = 'done ' .. node:getPositionX() end)))"
                           " local steps = CCArray:create()"
                           " steps:addObject(CCDelayTime:create(0.5))"
                           " steps:addObject(CCCallFuncN:create(function(n) log[#log + 1] = 'node ' .. n:getTag() end))"
                           " steps:addObject(CCEaseIn:create(CCFadeTo:create(0.5, 55), 2))"
                           " node:setTag(7) node:runAction(CCSequence:create(steps))"));
    tick();
    tick();
    tick();
    EXPECT_EQ("node 7", logged());
    EXPECT_EQ("2", host.eval("node:numberOfRunningActions()"));
    tick();
    tick();
    EXPECT_EQ("node 7,done 10", logged());
    EXPECT_EQ("10 20 55", host.eval("node:getPositionX() .. ' ' .. node:getPositionY() .. ' ' .. node:getOpacity()"));
    tick();
    EXPECT_EQ("node 7,done 10", logged());  // each call once
    EXPECT_EQ("0", host.eval("node:numberOfRunningActions()"));

    // Forever, until stopped by tag.
    ASSERT_EQ("", host.run("local spin = node:runAction(CCRepeatForever:create(CCRotateBy:create(1, 90)))"
                           " spin:setTag(3)"));
    for (int i = 0; i < 9; ++i) tick();
    EXPECT_EQ("180", host.eval("node:getRotation()"));
    ASSERT_EQ("", host.run("node:getActionByTag(3):setTag(4) node:stopActionByTag(4)"));
    EXPECT_EQ("0", host.eval("node:numberOfRunningActions()"));
    ASSERT_EQ("", host.run("node:onExit() node:cleanup() node:release()"));
}

TEST_F(InputBindings, ActionsSteppedByHand) {
    EXPECT_EQ("4 false 8 true 2 5",
              host.outcome("local n = CCNode:create() local a = CCMoveBy:create(2, ccp(8, 0))"
                           " a:startWithTarget(n) a:step(0) a:step(1) local x1, d1 = n:getPositionX(), a:isDone()"
                           " a:step(1) local x2, d2 = n:getPositionX(), a:isDone()"
                           " a:update(0.25) a:setTag(5)"
                           " return x1 .. ' ' .. tostring(d1) .. ' ' .. x2 .. ' ' .. tostring(d2) .. ' '"
                           "   .. n:getPositionX() .. ' ' .. a:getTag()"));
    // The callback of a CCCallFunc stepped by hand; a stopped action has no target.
    EXPECT_EQ("called nil", host.outcome("local r = '' local c = CCCallFunc:create(function() r = 'called' end)"
                                         " c:startWithTarget(CCNode:create()) c:step(0) c:stop()"
                                         " return r .. ' ' .. tostring(c:getTarget())"));
}

TEST_F(InputBindings, MenusTappedFromLua) {
    ASSERT_EQ("", host.run("scene = fixture.build(log)"));
    drawFrame();
    ASSERT_EQ("", host.run("fixture.tap(10, 10) fixture.tap(31, 11) fixture.tap(50, 40)"));
    // The menu swallows the taps on its items; the layer gets the rest.
    EXPECT_EQ("tap 1 CCMenuItemImage,tap 2 CCMenuItemImage,began 50 40,ended 50 40", logged());

    // A moved touch: the layer's handler gets each phase's point.
    ASSERT_EQ("", host.run("clear() fixture.touch('began', 2, 50, 40) fixture.touch('moved', 2, 52, 30)"
                           " fixture.touch('moved', 9, 1, 1) fixture.touch('cancelled', 2, 52, 30)"));
    EXPECT_EQ("began 50 40,moved 52 30,cancelled 52 30", logged());

    // A tap handler that removes the whole menu while its item activates.
    ASSERT_EQ("", host.run("clear() local menu = scene:getChildByTag(10)"
                           " local item = tolua.cast(menu:getChildren():objectAtIndex(0), 'CCMenuItem')"
                           " item:registerScriptTapHandler(function(tag)"
                           "   log[#log + 1] = 'removing ' .. tag menu:removeFromParentAndCleanup(true) end)"
                           " fixture.tap(10, 10) fixture.tap(10, 10)"));
    drawFrame();
    EXPECT_EQ("removing 1,began 10 10,ended 10 10", logged());
    EXPECT_EQ("nil", host.eval("scene:getChildByTag(10)"));
}

TEST_F(InputBindings, LayerTouchHandlersByOneOrAllAtOnce) {
    // All at once: (event, {x1, y1, id1, x2, y2, id2, ...}).
    ASSERT_EQ("", host.run("local scene = CCScene:create() local layer = CCLayer:create()"
                           " layer:registerScriptTouchHandler(function(event, points)"
                           "   log[#log + 1] = event .. ' ' .. table.concat(points, ' ')"
                           " end, true)"
                           " layer:setTouchEnabled(true) scene:addChild(layer)"
                           " CCDirector:sharedDirector():runWithScene(scene)"));
    drawFrame();
    ASSERT_EQ("", host.run("local view = CCEGLView:sharedOpenGLView()"
                           " view:handleTouchesBegin(2, {7, 8}, {10, 20}, {38, 28})"
                           " view:handleTouchesMove(1, {8}, {21}, {27})"
                           " view:handleTouchesEnd(2, {7, 8}, {10, 21}, {38, 27})"));
    EXPECT_EQ("began 10 10 0 20 20 1,moved 21 21 1,ended 10 10 0 21 21 1", logged());
}

TEST_F(InputBindings, TouchesAndSetsFromLua) {
    EXPECT_EQ("3 10 20 10 28 0 0",
              host.outcome("local t = CCTouch:new() t:setTouchInfo(3, 10, 20) local v = t:getLocationInView()"
                           " local p = t:getLocation() local d = t:getDelta()"
                           " return t:getID() .. ' ' .. v.x .. ' ' .. v.y .. ' ' .. p.x .. ' ' .. p.y .. ' '"
                           "   .. d.x .. ' ' .. d.y"));
    EXPECT_EQ("5 -3", host.outcome("local t = CCTouch:new() t:setTouchInfo(0, 10, 20) t:setTouchInfo(0, 15, 23)"
                                   " local d = t:getDelta() return d.x .. ' ' .. d.y"));
    EXPECT_EQ("1 true 0", host.outcome("local s = CCSet:create() local t = CCTouch:new() s:addObject(t) s:addObject(t)"
                                       " local n = s:count() local has = s:containsObject(t) s:removeObject(t)"
                                       " return n .. ' ' .. tostring(has) .. ' ' .. s:count()"));
    EXPECT_EQ("2 3", host.outcome("local n = CCNode:create() n:setPosition(8, 25) local t = CCTouch:new()"
                                  " t:setTouchInfo(0, 10, 20) local p = n:convertTouchToNodeSpace(t)"
                                  " return p.x .. ' ' .. p.y"));
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class InputSurface : public InputBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(InputSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

const Case kSurface[] = {
    // nil where an action or a node is missing
    {"return CCSequence:createWithTwoActions(nil, CCDelayTime:create(1))", "nil"},
    {"return CCSequence:create(CCArray:create())", "nil"},
    {"return CCRepeatForever:create(nil)", "nil"},
    {"return CCAnimate:create(nil)", "nil"},
    {"return CCEaseSineIn:create(nil)", "nil"},
    {"return CCNode:create():runAction(nil)", "nil"},
    {"return CCNode:create():getActionByTag(1)", "nil"},
    // kinds and values
    {"return tolua.type(CCMoveTo:create(1, ccp(1, 2)))", "CCMoveTo"},
    {"return tolua.type(CCScaleTo:create(1, 2, 3):reverse())", "nil"},
    {"local n = CCNode:create() local a = CCScaleBy:create(1, 2, 4):reverse() a:startWithTarget(n) a:update(1)"
     " return n:getScaleX() .. ' ' .. n:getScaleY()",
     "0.5 0.25"},
    {"return CCSpawn:createWithTwoActions(CCDelayTime:create(1), CCDelayTime:create(3)):getDuration()", "3"},
    {"return CCRepeat:create(CCDelayTime:create(0.5), 4):getDuration()", "2"},
    {"return CCRepeat:create(CCDelayTime:create(0.5), -4):getDuration() > 0", "true"},
    {"return CCEaseIn:create(CCDelayTime:create(1), 3):getRate()", "3"},
    {"return CCEaseElasticOut:create(CCDelayTime:create(1)):getPeriod() > 0.29", "true"},
    {"local n = CCNodeRGBA:create() local a = CCFadeTo:create(1, 300) a:startWithTarget(n) a:update(1)"
     " return n:getOpacity()",
     "255"},
    {"local n = CCNodeRGBA:create() local a = CCTintBy:create(1, 1e9, -1e9, 0) a:startWithTarget(n) a:update(1)"
     " local c = n:getColor() return c.r .. ',' .. c.g .. ',' .. c.b",
     "255,0,255"},
    {"local a = CCAnimation:create() a:addSpriteFrameWithFileName('red.png') a:setDelayPerUnit(0.25)"
     " return CCAnimate:create(a):getDuration()",
     "0.25"},
    {"return tolua.type(CCDirector:sharedDirector():getActionManager())", "CCActionManager"},
    {"return CCDirector:sharedDirector():getTouchDispatcher():isDispatchEvents()", "true"},
    {"return kCCMenuHandlerPriority .. ' ' .. kCCTouchesOneByOne .. ' ' .. CCTOUCHENDED", "-128 1 2"},
    // menus and layers
    {"local m = CCMenu:create() m:addChild(CCNode:create()) return m:getChildrenCount()", "0"},
    {"local i = CCMenuItem:create() return CCMenu:createWithItem(i):getChildrenCount()", "1"},
    {"return CCMenu:create():getTouchPriority()", "-128"},
    {"local l = CCLayer:create() l:setTouchMode(5) return l:getTouchMode()", "0"},
    {"local l = CCLayer:create() l:setTouchPriority(1e12) return l:getTouchPriority()", "2147483647"},
    {"local i = CCMenuItemSprite:create(CCNode:create(), nil) return i:getSelectedImage()", "nil"},
    {"return CCMenuItemImage:create('missing.png', 'red.png'):getNormalImage()", "nil"},
    {"local i = CCMenuItemImage:create('red.png', 'red.png') return i:getContentSize().width", "4"},
    {"local l = CCLabelTTF:create('Go', '', 12) local i = CCMenuItemLabel:create(l) i:setString('Go on')"
     " return i:getContentSize().width == l:getContentSize().width and l:getString()",
     "Go on"},
    // argument rules
    {"return CCMoveTo:create(1)", argError("create", 3, "[no object]", "const CCPoint")},
    {"return CCCallFunc:create(1)", argError("create", 2, "number", "LUA_FUNCTION")},
    {"return CCNode:create():runAction(CCNode:create())", argError("runAction", 2, "CCNode", "CCAction")},
    {"return CCEGLView:sharedOpenGLView():handleTouchesBegin(2, {1}, {1, 2}, {1, 2})",
     std::string("error: ") + kWhere +
         "error in function 'handleTouchesBegin'.\n     argument #3 is array of 'table'; array of 'number' "
         "expected.\n"},
    {"return CCEGLView:sharedOpenGLView():handleTouchesBegin(1, 1, {1}, {1})",
     argError("handleTouchesBegin", 3, "number", "table")},
    {"return CCLayer:create():registerScriptTouchHandler(nil)",
     argError("registerScriptTouchHandler", 2, "nil", "value")},
};

INSTANTIATE_TEST_SUITE_P(Cocos2d, InputSurface, ::testing::ValuesIn(kSurface));

}  // namespace
