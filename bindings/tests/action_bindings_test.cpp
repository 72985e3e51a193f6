// The actions from Lua: paths, skews, blinks, splines on point arrays,
// tweens, the orbit camera, speed, follow, the one-action composites and
// the instants, run by the scheduler with a fixed step and stepped by hand;
// their create forms, reverses and copies, and the argument rules.
#include <gtest/gtest.h>

#include <string>

#include "engine/CCActionManager.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "script_errors.h"
#include "script_host.h"

using bindings_testing::argError;
using bindings_testing::ScriptHost;

namespace {

class ActionBindings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ("", host.run("log = {}"
                               " function clear() for i = #log, 1, -1 do log[i] = nil end end"
                               " function three() local p = CCPointArray:create(3) p:addControlPoint(ccp(0, 0))"
                               "   p:addControlPoint(ccp(100, 0)) p:addControlPoint(ccp(100, 100)) return p end"
                               " function xy(n) return n:getPositionX() .. ' ' .. n:getPositionY() end"));
    }
    void TearDown() override {
        cocos2d::CCDirector::sharedDirector()->getActionManager()->removeAllActions();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }

    static void tick() { cocos2d::CCDirector::sharedDirector()->getScheduler()->update(0.25f); }
    std::string logged() { return host.eval("table.concat(log, ',')"); }

    ScriptHost host;
};

TEST_F(ActionBindings, PathsRunByTheSchedulerWithScriptCallbacks) {
    ASSERT_EQ("", host.run("node = CCNodeRGBA:create() node:retain() node:onEnter()"
                           " local steps = CCArray:create()"
                           " steps:addObject(CCJumpTo:create(1, ccp(100, 20), 50, 1))"
                           " steps:addObject(CCCallFuncN:create(function(n) log[#log + 1] = 'jumped ' .. xy(n) end))"
                           " steps:addObject(CCCatmullRomBy:create(1, three()))"
                           " steps:addObject(CCCallFunc:create(function() log[#log + 1] = 'walked ' .. xy(node) end))"
                           " node:runAction(CCSequence:create(steps))"));
    tick();
    tick();
    tick();
    EXPECT_EQ("50 60", host.eval("xy(node)"));  // the top of the hop
    tick();
    tick();
    EXPECT_EQ("jumped 100 20", logged());
    tick();
    tick();
    tick();
    tick();
    EXPECT_EQ("jumped 100 20,walked 200 120", logged());

    // A speed runs its action twice as fast; a targeted action moves another
    // node; a tween reaches the node's properties by key.
    ASSERT_EQ("", host.run("clear() other = CCNode:create() other:retain()"
                           " node:setPosition(0, 0)"
                           " node:runAction(CCSpeed:create(CCMoveBy:create(2, ccp(80, 0)), 2))"
                           " node:runAction(CCTargetedAction:create(other, CCMoveTo:create(1, ccp(0, 40))))"
                           " node:runAction(CCActionTween:create(1, 'rotation', 0, 90))"));
    tick();
    tick();
    tick();
    EXPECT_EQ("40 0 0 20 45", host.eval("xy(node) .. ' ' .. xy(other) .. ' ' .. node:getRotation()"));
    tick();
    tick();
    EXPECT_EQ("80 0 0 40 90", host.eval("xy(node) .. ' ' .. xy(other) .. ' ' .. node:getRotation()"));
    EXPECT_EQ("0", host.eval("node:numberOfRunningActions()"));

    // Blink, then the visibility comes back; a skew by its reverse goes back.
    ASSERT_EQ("", host.run("node:runAction(CCBlink:create(1, 2))"
                           " node:runAction(CCSequence:createWithTwoActions(CCSkewBy:create(0.5, 30, 10),"
                           "   CCSkewBy:create(0.5, 30, 10):reverse()))"));
    tick();
    tick();
    EXPECT_EQ("false 15 5",
              host.eval("tostring(node:isVisible()) .. ' ' .. node:getSkewX() .. ' ' .. node:getSkewY()"));
    for (int i = 0; i < 4; ++i) tick();
    EXPECT_EQ("true 0 0", host.eval("tostring(node:isVisible()) .. ' ' .. node:getSkewX() .. ' ' .. node:getSkewY()"));
    ASSERT_EQ("", host.run("node:onExit() node:cleanup() node:release() other:release()"));
}

TEST_F(ActionBindings, CopiesAreTheScriptsToRelease) {
    // A copy is the receiver's class; the script's release or autorelease of
    // it is let through once.
    EXPECT_EQ("CCJumpBy 2", host.outcome("local a = CCJumpBy:create(2, ccp(1, 1), 3, 4) local c = a:copy()"
                                         " local r = tolua.type(c) .. ' ' .. c:getDuration() c:release() return r"));
    EXPECT_EQ("1", host.outcome("local n = CCNode:create()"
                                " n:runAction(CCMoveBy:create(1, ccp(1, 2)):copy():autorelease())"
                                " local count = n:numberOfRunningActions() n:stopAllActions() return count"));
    EXPECT_EQ(bindings_testing::invalidSelf("getDuration"),
              host.outcome("local c = CCBlink:create(1, 2):copy() c:release() return c:getDuration()"));
    EXPECT_NE(
        std::string::npos,
        host.outcome("local c = CCBlink:create(1, 2):copy() c:release() return c:release()").find("invalid 'self'"));
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class ActionSurface : public ActionBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(ActionSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

// Runs `a` on a fresh node by hand: started, then updated at t.
#define BY_HAND(make, t) "local n = CCNodeRGBA:create() local a = " make " a:startWithTarget(n) a:update(" t ") "

const Case kSurface[] = {
    // create forms and the state they give
    {BY_HAND("CCSkewTo:create(1, 40, -20)", "0.5") "return n:getSkewX() .. ' ' .. n:getSkewY()", "20 -10"},
    {BY_HAND("CCJumpBy:create(1, ccp(100, 20), 50, 1)", "0.5") "return xy(n)", "50 60"},
    {"local c = ccBezierConfig() c.controlPoint_1 = ccp(0, 100) c.controlPoint_2 = ccp(100, 100)"
     " c.endPosition = ccp(100, 0) " BY_HAND("CCBezierBy:create(1, c)", "0.5") "return xy(n)",
     "50 75"},
    {"local c = ccBezierConfig:new() c.endPosition = ccp(3, 4) local d = CCBezierTo:create(1, c)"
     " return c.endPosition.x .. ' ' .. c.endPosition.y .. ' ' .. tolua.type(d) .. ' ' .. tostring(d:reverse())",
     "3 4 CCBezierTo nil"},
    {BY_HAND("CCBlink:create(1, 2)", "0.375") "local v = n:isVisible() a:update(0.5)"
                                              " return tostring(v) .. ' ' .. tostring(n:isVisible())",
     "true false"},
    {BY_HAND("CCReverseTime:create(CCMoveBy:create(1, ccp(10, 0)))", "0.25") "return xy(n)", "7.5 0"},
    {BY_HAND("CCCatmullRomTo:create(1, three())", "0.25") "return xy(n)", "50 -3.125"},
    {BY_HAND("CCCardinalSplineTo:create(1, three(), 1)", "0.75") "return xy(n) .. ' ' .. a:getPoints():count()",
     "100 50 3"},
    {BY_HAND("CCCardinalSplineBy:create(1, three(), 0)", "1") "return xy(n)", "100 100"},
    {BY_HAND("CCActionTween:create(2, 'opacity', 255, 55)", "0.5") "return n:getOpacity()", "155"},
    {BY_HAND("CCOrbitCamera:create(1, 1, 0, 0, 90, 0, 0)", "0") "local r, z, x = a:sphericalRadius()"
                                                                " return string.format('%.3f %.3f %.3f', r, z, x)",
     "1.000 0.000 0.000"},
    {BY_HAND("CCToggleVisibility:create()", "1") "return tostring(n:isVisible())", "false"},
    {"local n = CCNode:create() local a = CCTargetedAction:create(n, CCShow:create())"
     " local m = CCNode:create() a:setForcedTarget(m) return a:getForcedTarget() == m",
     "true"},
    // point arrays
    {"local p = three() local q = ccp(5, 5) p:insertControlPoint(q, 1) p:replaceControlPoint(ccp(7, 7), 0)"
     " p:removeControlPointAtIndex(-1) p:removeControlPointAtIndex(3) local r = p:reverse() p:reverseInline()"
     " local a, b = p:getControlPointAtIndex(0), r:getControlPointAtIndex(99)"
     " return p:count() .. ' ' .. a.x .. ',' .. a.y .. ' ' .. b.x .. ',' .. b.y",
     "3 100,0 7,7"},
    {"return CCPointArray:create(1e12):count()", "0"},
    {"return CCCardinalSplineTo:create(1, CCPointArray:create(2), 0)", "nil"},
    // speed and follow
    {"local s = CCSpeed:create(CCMoveBy:create(2, ccp(100, 0)), 2) s:setSpeed(4)"
     " return s:getSpeed() .. ' ' .. tolua.type(s:getInnerAction()) .. ' ' .. tolua.type(s:reverse())",
     "4 CCMoveBy CCSpeed"},
    {"return tostring(CCSpeed:create(CCMoveTo:create(1, ccp(0, 0)), 1):reverse())", "nil"},
    {"local f = CCFollow:create(CCNode:create()) local g = CCFollow:create(CCNode:create(), CCRectMake(0, 0, 9, 9))"
     " local before = g:isBoundarySet() g:setBoudarySet(false)"
     " return tostring(f:isBoundarySet()) .. ' ' .. tostring(before) .. ' ' .. tostring(g:isBoundarySet())",
     "false true false"},
    // kinds, bases and reverses
    {"return tolua.type(CCSkewBy:create(1, 2, 3):reverse())", "CCActionInterval"},
    {"return tostring(CCJumpTo:create(1, ccp(1, 1), 1, 1):reverse())", "nil"},
    {"return tolua.type(CCFlipX:create(true):reverse()) .. ' ' .. tolua.type(CCFlipY:create(false))",
     "CCFiniteTimeAction CCFlipY"},
    {"return tolua.type(CCOrbitCamera:create(1, 1, 0, 0, 90, 0, 0):reverse())", "CCActionInterval"},
    {"return tolua.type(CCEaseBounce:create(CCDelayTime:create(1)))", "CCEaseBounce"},
    {"return tolua.cast(CCEaseBounceOut:create(CCDelayTime:create(1)), 'CCEaseBounce') ~= nil", "true"},
    {"return CCBlink:create(-1, 2):getDuration() > 0", "true"},
    // argument rules
    {"return CCJumpBy:create(1, ccp(1, 1), 2)", argError("create", 5, "[no object]", "number")},
    {"return CCBezierBy:create(1, ccp(1, 1))", argError("create", 3, "CCPoint", "const ccBezierConfig")},
    {"return CCCardinalSplineTo:create(1, {}, 0)", argError("create", 3, "table", "CCPointArray")},
    {"return CCPointArray:create(3):addControlPoint(nil)", argError("addControlPoint", 2, "nil", "value")},
    {"return CCSpeed:create(CCShow:create(), 2)", argError("create", 2, "CCShow", "CCActionInterval")},
    {"return CCActionTween:create(1, {}, 0, 1)", argError("create", 3, "table", "string")},
    {"return CCOrbitCamera:create(1, 2, 3)", argError("create", 5, "[no object]", "number")},
    {"return CCFlipX:create(1)", argError("create", 2, "number", "boolean")},
    {"return CCBlink:create('a', 1)", argError("create", 2, "string", "number")},
    {"return CCReverseTime:create(CCNode:create())", argError("create", 2, "CCNode", "CCFiniteTimeAction")},
    {"return CCTargetedAction:create(CCShow:create(), CCShow:create())", argError("create", 2, "CCShow", "CCNode")},
    {"return CCAction.copy(CCNode:create())", argError("copy", 1, "CCNode", "CCAction")},
    // nil where something is missing
    {"return CCReverseTime:create(nil)", "nil"},
    {"return CCTargetedAction:create(nil, CCShow:create())", "nil"},
    {"return CCSpeed:create(nil, 1)", "nil"},
    {"return CCFollow:create(nil)", "nil"},
    {"return CCCatmullRomBy:create(1, nil)", "nil"},
    {"return CCActionTween:create(1, nil, 0, 1)", "nil"},
};

#undef BY_HAND

INSTANTIATE_TEST_SUITE_P(Cocos2d, ActionSurface, ::testing::ValuesIn(kSurface));

}  // namespace
