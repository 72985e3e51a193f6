// The director's, view's and scheduler's surface from Lua: the design
// policies through the view, the director's loop, projection and
// conversions, scheduled script functions and updates driven by fixed
// ticks, keypad and accelerometer handlers fed through the engine's entry
// points, touch handlers by priority and swallowing, the layer multiplex,
// and the argument rules of these bindings.
#include <gtest/gtest.h>

#include <string>

#include "engine/CCAccelerometer.h"
#include "engine/CCDirector.h"
#include "engine/CCKeypadDispatcher.h"
#include "engine/CCScheduler.h"
#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;

namespace {

using bindings_testing::argError;

class DirectorBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        ASSERT_EQ("", host.run("log = {} d = CCDirector:sharedDirector() view = d:getOpenGLView()"
                               " function note(text) log[#log + 1] = text end"
                               " function clear() for i = #log, 1, -1 do log[i] = nil end end"));
    }
    void TearDown() override {
        view_->setDesignResolutionSize(kWidth, kHeight, cocos2d::kResolutionExactFit);
        HeadlessGLTest::TearDown();
    }

    static void tick() { cocos2d::CCDirector::sharedDirector()->getScheduler()->update(0.25f); }
    std::string logged() { return host.eval("table.concat(log, ',')"); }

    ScriptHost host;
};

// A 32 x 32 design on the 64 x 48 frame under each policy: scales, viewport
// (x y w h), visible size and origin, and the director's window size.
TEST_F(DirectorBindings, DesignPoliciesThroughTheView) {
    const struct {
        const char* policy;
        const char* expected;
    } cases[] = {
        {"kResolutionExactFit", "2 1.5 | 0 0 64 48 | 32 32 | 0 0 | 32 32"},
        {"kResolutionNoBorder", "2 2 | 0 -8 64 64 | 32 24 | 0 4 | 32 32"},
        {"kResolutionShowAll", "1.5 1.5 | 8 0 48 48 | 32 32 | 0 0 | 32 32"},
        // The free side follows the frame: ceil(64 / 1.5) = 43, 48 / 2 = 24.
        {"kResolutionFixedHeight", "1.5 1.5 | -0.25 0 64.5 48 | 43 32 | 0 0 | 43 32"},
        {"kResolutionFixedWidth", "2 2 | 0 0 64 48 | 32 24 | 0 0 | 32 24"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            c.expected,
            host.outcome(std::string("view:setDesignResolutionSize(32, 32, ") + c.policy + ")" +
                         " local r, vs, vo = view:getViewPortRect(), view:getVisibleSize(), view:getVisibleOrigin()"
                         " local ds, do_, ws = d:getVisibleSize(), d:getVisibleOrigin(), d:getWinSize()"
                         " assert(ds.width == vs.width and ds.height == vs.height and do_.x == vo.x"
                         "   and do_.y == vo.y)"
                         " return string.format('%g %g | %g %g %g %g | %g %g | %g %g | %g %g',"
                         "   view:getScaleX(), view:getScaleY(), r.origin.x, r.origin.y, r.size.width,"
                         "   r.size.height, vs.width, vs.height, vo.x, vo.y, ws.width, ws.height)"))
            << c.policy;
    }
    // Sides not above 0 and unknown policies leave the design as it was.
    EXPECT_EQ("4 32 24", host.outcome("view:setDesignResolutionSize(0, 32, kResolutionShowAll)"
                                      " view:setDesignResolutionSize(-5, 32, kResolutionShowAll)"
                                      " view:setDesignResolutionSize(32, 1e40, kResolutionShowAll)"
                                      " view:setDesignResolutionSize(32, 32, 9)"
                                      " view:setDesignResolutionSize(32, 32, kResolutionUnKnown)"
                                      " local s = view:getDesignResolutionSize()"
                                      " return view:getResolutionPolicy() .. ' ' .. s.width .. ' ' .. s.height"));
}

TEST_F(DirectorBindings, ScheduledFunctionsAndUpdatesByFixedTicks) {
    ASSERT_EQ("", host.run("s = d:getScheduler() node = CCNode:create() node:retain()"
                           " node:scheduleUpdateWithPriorityLua(function(dt) note('u' .. dt) end, 0) node:onEnter()"
                           " entry = s:scheduleScriptFunc(function(dt) note('f' .. dt) end, 0.5, false)"));
    // The script function's first tick only starts its clock.
    tick();
    tick();
    EXPECT_EQ("u0.25,u0.25", logged());
    ASSERT_EQ("", host.run("clear() s:pauseTarget(node) paused = s:isTargetPaused(node)"));
    EXPECT_EQ("true", host.eval("paused"));
    tick();
    tick();
    EXPECT_EQ("f0.5", logged());
    // Twice the time scale: each tick counts half a second.
    ASSERT_EQ("", host.run("clear() s:resumeTarget(node) s:setTimeScale(2)"));
    tick();
    ASSERT_EQ("", host.run("s:setTimeScale(1) s:unscheduleUpdateForTarget(node)"));
    tick();
    ASSERT_EQ("", host.run("s:scheduleUpdateForTarget(node, 0, false)"));
    tick();
    EXPECT_EQ("u0.5,f0.75,u0.25,f0.5", logged());
    ASSERT_EQ("", host.run("clear() s:unscheduleScriptEntry(entry) s:unscheduleAllForTarget(node)"));
    tick();
    tick();
    EXPECT_EQ("", logged());
    EXPECT_EQ("false", host.eval("s:isTargetPaused(node)"));
    ASSERT_EQ("", host.run("node:onExit() node:release()"));
}

// The keypad and the accelerometer fed through the engine's entry points
// (the window's keys and a sensor would call the same), heard by a running
// layer's script handlers.
TEST_F(DirectorBindings, KeypadAndAccelerometerHandlers) {
    ASSERT_EQ("", host.run("local scene = CCScene:create() layer = CCLayer:create() layer:retain()"
                           " layer:registerScriptKeypadHandler(function(event) note(event)"
                           "   if event == 'menuClicked' then layer:removeFromParentAndCleanup(true) end end)"
                           " layer:setKeypadEnabled(true)"
                           " layer:registerScriptAccelerateHandler(function(x, y, z, t)"
                           "   note(x .. ' ' .. y .. ' ' .. z .. ' ' .. t) end)"
                           " layer:setAccelerometerEnabled(true)"
                           " scene:addChild(layer) d:runWithScene(scene)"));
    cocos2d::CCDirector* director = cocos2d::CCDirector::sharedDirector();
    cocos2d::CCAccelerometer* accelerometer = director->getAccelerometer();
    cocos2d::CCKeypadDispatcher* keypad = director->getKeypadDispatcher();
    accelerometer->update(1, 1, 1, 1);  // the scene runs from the next frame
    keypad->dispatchKeypadMSG(cocos2d::kTypeBackClicked);
    EXPECT_EQ("", logged());
    drawFrame();
    ASSERT_EQ("", host.run("layer:setAccelerometerInterval(0.5)"));
    EXPECT_FLOAT_EQ(0.5f, accelerometer->getAccelerometerInterval());
    keypad->dispatchKeypadMSG(cocos2d::kTypeBackClicked);
    accelerometer->update(0.5, -0.25, 1, 3.5);
    ASSERT_EQ("", host.run("d:getKeypadDispatcher():dispatchKeypadMSG(kTypeBackClicked)"
                           " layer:unregisterScriptAccelerateHandler()"));
    accelerometer->update(0, 0, 0, 4);
    // The menu key's handler removes the layer: nothing after it is heard.
    keypad->dispatchKeypadMSG(cocos2d::kTypeMenuClicked);
    keypad->dispatchKeypadMSG(cocos2d::kTypeBackClicked);
    EXPECT_EQ("backClicked,0.5 -0.25 1 3.5,backClicked,menuClicked", logged());
    EXPECT_EQ(0u, keypad->delegateCount());
    EXPECT_EQ(nullptr, accelerometer->getDelegate());
    EXPECT_EQ("true true", host.outcome("local k, a = layer:isKeypadEnabled(), layer:isAccelerometerEnabled()"
                                        " layer:release() return tostring(k) .. ' ' .. tostring(a)"));
}

// One-by-one handlers by priority, one swallowing what it claims, and an
// all-at-once handler that gets what nobody swallowed.
TEST_F(DirectorBindings, TouchHandlersByPriorityAndSwallowing) {
    ASSERT_EQ("", host.run("local scene = CCScene:create()"
                           " local function layer(name, claims, multi, priority, swallows)"
                           "   local l = CCLayer:create()"
                           "   l:registerScriptTouchHandler(function(event, x, y)"
                           "     if multi then note(name .. ' ' .. event .. ' ' .. (#x / 3)) return end"
                           "     note(name .. ' ' .. event) return claims(x) end, multi, priority, swallows)"
                           "   l:setTouchEnabled(true) scene:addChild(l) return l"
                           " end"
                           " layer('B', function() return true end, false, 0, false)"
                           " layer('A', function(x) return x < 32 end, false, -10, true)"
                           " layer('C', nil, true, 0, false)"
                           " d:runWithScene(scene)"));
    drawFrame();
    ASSERT_EQ("", host.run("for _, x in ipairs({10, 50}) do"
                           "   view:handleTouchesBegin(1, {4}, {x}, {20}) view:handleTouchesEnd(1, {4}, {x}, {20})"
                           " end"));
    EXPECT_EQ("A began,A ended,A began,B began,C began 1,B ended,C ended 1", logged());
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class DirectorSurface : public DirectorBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(DirectorSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

const Case kSurface[] = {
    // the director
    {"d:pause() local p = d:isPaused() d:resume() return tostring(p) .. ' ' .. tostring(d:isPaused())", "true false"},
    {"d:stopAnimation() local a = d:isAnimationRunning() d:startAnimation()"
     " return tostring(a) .. ' ' .. tostring(d:isAnimationRunning())",
     "false true"},
    {"d:setAnimationInterval(0.125) local i = d:getAnimationInterval() d:setAnimationInterval(1 / 60) return i",
     "0.125"},
    {"d:setContentScaleFactor(2) local f, px = d:getContentScaleFactor(), d:getWinSizeInPixels()"
     " d:setContentScaleFactor(-1) d:setContentScaleFactor(0 / 0) local g = d:getContentScaleFactor()"
     " d:setContentScaleFactor(1) return f .. ' ' .. px.width .. ' ' .. g",
     "2 128 2"},
    {"d:setProjection(kCCDirectorProjection3D) local a = d:getProjection() d:setProjection(7)"
     " local b = d:getProjection() d:setProjection(kCCDirectorProjection2D) return a .. ' ' .. b",
     "1 1"},
    {"return d:convertToGL(ccp(5, 8)).y .. ' ' .. d:convertToUI(ccp(5, 40)).y", "40 8"},
    {"d:setDisplayStats(true) local s = d:isDisplayStats() d:setDisplayStats(false)"
     " return tostring(s) .. ' ' .. tostring(d:isDisplayStats())",
     "true false"},
    {"d:setDepthTest(true) d:setDepthTest(false) d:setAlphaBlending(true) d:setViewport()"
     " d:setNextDeltaTimeZero(true) local z = d:isNextDeltaTimeZero() d:setNextDeltaTimeZero(false)"
     " return tostring(z) .. ' ' .. type(d:getSecondsPerFrame()) .. ' ' .. tostring(d:isSendCleanupToScene())",
     "true number false"},
    {"return tolua.type(d:getScheduler()) .. ' ' .. tolua.type(d:getKeypadDispatcher()) .. ' '"
     " .. tolua.type(d:getAccelerometer()) .. ' ' .. tolua.type(d:getOpenGLView()) .. ' '"
     " .. tolua.type(d:getTouchDispatcher()) .. ' ' .. tolua.type(d:getActionManager())",
     "CCScheduler CCKeypadDispatcher CCAccelerometer CCEGLView CCTouchDispatcher CCActionManager"},
    {"return d:getRunningScene()", "nil"},
    {"local s = d:getScheduler() s:setTimeScale(2) local t = s:getTimeScale() s:setTimeScale(1) return t", "2"},
    {"return kResolutionExactFit .. kResolutionNoBorder .. kResolutionShowAll .. kResolutionFixedHeight"
     " .. kResolutionFixedWidth .. ' ' .. kTypeBackClicked .. kTypeMenuClicked .. ' ' .. kCCPrioritySystem",
     "01234 12 -2147483648"},
    // the view
    {"local f = view:getFrameSize() view:setViewName('Lumira') view:setIMEKeyboardState(true)"
     " return f.width .. 'x' .. f.height .. ' ' .. view:getViewName() .. ' ' .. tostring(view:isOpenGLReady())",
     "64x48 Lumira true"},
    {"view:setFrameSize(-1, 10) view:setFrameSize(1e9, 10) view:setFrameSize(0 / 0, 10)"
     " local f = view:getFrameSize() return f.width .. 'x' .. f.height",
     "64x48"},
    {"view:setScissorInPoints(4, 6, 10, 12) local r = view:getScissorRect() view:setViewPortInPoints(0, 0, 64, 48)"
     " return r.origin.x .. ' ' .. r.origin.y .. ' ' .. r.size.width .. ' ' .. r.size.height .. ' '"
     "   .. tostring(view:isScissorEnabled())",
     "4 6 10 12 false"},
    // nodes
    {"local n = CCNode:create() n:setOrderOfArrival(9) n:setTag(3) return n:getOrderOfArrival() .. ' ' .. "
     "n:description()",
     "9 <CCNode | Tag = 3>"},
    {"local p, a, b = CCNode:create(), CCNode:create(), CCNode:create() a:setTag(1) b:setTag(2)"
     " p:addChild(a) p:addChild(b) p:reorderChild(a, 5) p:sortAllChildren()"
     " return tolua.cast(p:getChildren():objectAtIndex(0), 'CCNode'):getTag()",
     "2"},
    {"local n = CCNode:create() n:setScheduler(nil) n:visit() n:draw() n:transform() n:transformAncestors()"
     " return tolua.type(n:getScheduler())",
     "CCScheduler"},
    // layers, the keypad, the touch dispatcher
    {"local l = CCLayer:create() l:setKeypadEnabled(true) l:setAccelerometerEnabled(true)"
     " l:registerScriptKeypadHandler(function() end) l:unregisterScriptKeypadHandler()"
     " return tostring(l:isKeypadEnabled()) .. ' ' .. tostring(l:isAccelerometerEnabled())",
     "true true"},
    {"local k, l = d:getKeypadDispatcher(), CCLayer:create() k:addDelegate(l) k:addDelegate(nil)"
     " local heard = k:dispatchKeypadMSG(kTypeMenuClicked) k:removeDelegate(l)"
     " return tostring(heard) .. ' ' .. tostring(k:dispatchKeypadMSG(kTypeMenuClicked)) .. ' '"
     "   .. tostring(k:dispatchKeypadMSG(9))",
     "true false false"},
    {"local td, l = d:getTouchDispatcher(), CCLayer:create() td:addTargetedDelegate(l, 5, true)"
     " local a = td:getPriority(l) td:setPriority(7, l) local b = td:getPriority(l) td:removeDelegate(l)"
     " td:addStandardDelegate(l, 2) local c = td:getPriority(l) td:removeDelegate(l)"
     " return a .. ' ' .. b .. ' ' .. c .. ' ' .. tostring(td:getPriority(l))",
     "5 7 2 nil"},
    {"local arr = CCArray:create() for i = 1, 2 do local l = CCLayer:create() l:setTag(i) arr:addObject(l) end"
     " arr:addObject(CCNode:create()) local m = CCLayerMultiplex:createWithArray(arr)"
     " local c = CCLayer:create() c:setTag(3) m:addLayer(c) m:addLayer(nil)"
     " local function shown() return tolua.cast(m:getChildren():objectAtIndex(0), 'CCNode'):getTag() end"
     " local r = {shown()} m:switchTo(2) r[#r + 1] = shown() m:switchTo(-1) m:switchTo(7) r[#r + 1] = shown()"
     " m:switchToAndReleaseMe(0) r[#r + 1] = shown() m:switchTo(2) r[#r + 1] = shown()"
     " r[#r + 1] = m:getChildrenCount() return table.concat(r, ' ')",
     "1 3 3 1 1 1"},
    {"return CCLayerMultiplex:createWithLayer(CCLayerColor:create()):getChildrenCount() .. ' '"
     " .. CCLayerMultiplex:create():getChildrenCount() .. ' ' .. tolua.type(CCLayerMultiplex:createWithArray(nil))",
     "1 0 CCLayerMultiplex"},
    // argument rules
    {"return CCLayer:create():registerScriptKeypadHandler(nil)",
     argError("registerScriptKeypadHandler", 2, "nil", "value")},
    {"return CCLayer:create():registerScriptAccelerateHandler(5)",
     argError("registerScriptAccelerateHandler", 2, "number", "LUA_FUNCTION")},
    {"return view:setDesignResolutionSize(1, 2, 'x')", argError("setDesignResolutionSize", 4, "string", "number")},
    {"return CCLayerMultiplex:create():switchTo('x')", argError("switchTo", 2, "string", "number")},
    {"return d:getScheduler():pauseTarget(5)", argError("pauseTarget", 2, "number", "CCObject")},
    {"return d:getTouchDispatcher():addTargetedDelegate(CCNode:create(), 0, true)",
     argError("addTargetedDelegate", 2, "CCNode", "CCLayer")},
};

INSTANTIATE_TEST_SUITE_P(Cocos2d, DirectorSurface, ::testing::ValuesIn(kSurface));

}  // namespace
