// UI animations from Lua: a looping animation heard once per run with the
// animation as the one argument, handlers that release every animation, the
// node and keyframe accessors and the argument rules.
#include <gtest/gtest.h>

#include <string>

#include <rapidjson/document.h>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/studio/CCActionManagerEx.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

// "hop" moves its node from (100, 50) to (200, 50) in ten frames of 0.1 s;
// "pulse" fades its node out over a second, looping.
const char* kAnimation = R"({"actionlist": [
  {"name": "hop", "loop": false, "unittime": 0.1, "actionnodelist": [
    {"ActionTag": 7, "actionframelist": [
      {"frameid": 0, "positionx": 100, "positiony": 50},
      {"frameid": 10, "positionx": 200, "positiony": 50}]}]},
  {"name": "pulse", "loop": true, "unittime": 0.1, "actionnodelist": [
    {"ActionTag": 8, "actionframelist": [
      {"frameid": 0, "opacity": 255},
      {"frameid": 10, "opacity": 0}]}]}
]})";

class UIActionBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCDirector::sharedDirector()->runWithScene(CCScene::create());
        drawFrame();
        doc.Parse(kAnimation);
        ASSERT_FALSE(doc.HasParseError());
        ActionManager::shareManager()->initWithDictionary("screens/Home.json", doc, nullptr);
        ASSERT_EQ("", host.run("log = {}"
                               " scene = CCDirector:sharedDirector():getRunningScene()"
                               " sprite = CCSprite:create() scene:addChild(sprite)"
                               " manager = ActionManager:shareManager()"
                               " hop = manager:getActionByName('Home.json', 'hop')"
                               " pulse = manager:getActionByName('Home.json', 'pulse')"
                               " for _, action in ipairs({hop, pulse}) do"
                               "   local nodes = action:getActionNodeList()"
                               "   tolua.cast(nodes:objectAtIndex(0), 'ActionNode'):setObject(sprite)"
                               " end"));
    }

    void TearDown() override {
        ActionManager::purgeActionManager();
        HeadlessGLTest::TearDown();
    }

    void step(int ticks) {
        for (int i = 0; i < ticks; ++i) drawFrame();
    }

    rapidjson::Document doc;
    ScriptHost host;
};

TEST_F(UIActionBindings, ALoopCallsItsHandlerOncePerRunWithTheAnimation) {
    ASSERT_EQ("", host.run("pulse:registerEventScript(function(...)"
                           "   local a = ..."
                           "   log[#log + 1] = select('#', ...) .. tostring(rawequal(a, pulse)) .. a:getName()"
                           " end)"
                           " pulse:play()"));
    // A run lasts a second (30 ticks) and a tick to start.
    step(100);
    EXPECT_EQ("1truepulse,1truepulse,1truepulse", host.eval("table.concat(log, ',')"));
    EXPECT_EQ("true", host.eval("pulse:isPlaying()"));
    ASSERT_EQ("", host.run("pulse:unregisterEventScript()"));
    step(40);
    EXPECT_EQ("3", host.eval("#log"));
}

TEST_F(UIActionBindings, PausedAnimationsHoldTheirNodesInBothForms) {
    // hop moves the sprite from x 100 to 200 over a second (30 ticks).
    ASSERT_EQ("", host.run("hop:play()"));
    step(16);
    ASSERT_EQ("", host.run("x = function() return string.format('%.1f', sprite:getPositionX()) end"
                           " hop:pause() log[1] = tostring(hop:isPause()) .. x()"));
    step(30);
    ASSERT_EQ("", host.run("log[2] = x() hop:resume()"));
    step(5);
    ASSERT_EQ("", host.run("local a = manager:pauseActionByName('Home.json', 'hop')"
                           " log[3] = tostring(rawequal(a, hop)) .. tostring(hop:isPause())"));
    step(30);
    ASSERT_EQ("", host.run("manager:resumeActionByName('Home.json', 'hop')"));
    step(10);
    ASSERT_EQ("", host.run("log[4] = x()"
                           " manager:stopActionByName('Home.json', 'hop')"
                           " log[5] = tostring(hop:isPlaying())"
                           " log[6] = tostring(manager:pauseActionByName('Home.json', 'nope'))"));
    EXPECT_EQ("true150.0,150.0,truetrue,200.0,false,nil", host.eval("table.concat(log, ',')"));
}

TEST_F(UIActionBindings, AHandlerThatReleasesEveryAnimationHearsNothingMore) {
    ASSERT_EQ("", host.run("pulse:registerEventScript(function(a)"
                           "   log[#log + 1] = a:getName()"
                           "   ActionManager:shareManager():releaseActions()"
                           " end)"
                           " manager:playActionByName('Home.json', 'pulse')"));
    step(100);
    EXPECT_EQ("pulse", host.eval("table.concat(log, ',')"));
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'getName'", host.eval("pulse:getName()"));
    EXPECT_EQ("nil", host.eval("manager:getActionByName('Home.json', 'pulse')"));
}

TEST_F(UIActionBindings, ALayoutsAnimationShiftsItsWidgetsMoveKeyframesOnce) {
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(LUMIRA_SOURCE_DIR "/engine/studio/tests/fixtures");
    // The card's keyframes (100, 50), (200, 50); its relative layout puts it
    // at (130, 40).
    ASSERT_EQ("", host.run("root = GUIReader:shareReader():widgetFromJsonFile('layouts/animated.json')"
                           " scene:addChild(root)"
                           " enter = manager:getActionByName('animated.json', 'enter')"
                           " function path()"
                           "   local out = {}"
                           "   local nodes = enter:getActionNodeList()"
                           "   for i = 0, nodes:count() - 1 do"
                           "     local n = tolua.cast(nodes:objectAtIndex(i), 'ActionNode')"
                           "     if n:getActionTag() == 7 then"
                           "       local moves = tolua.cast(n:getFrameArray():objectAtIndex(0), 'CCArray')"
                           "       for k = 0, moves:count() - 1 do"
                           "         local p = tolua.cast(moves:objectAtIndex(k), 'ActionMoveFrame'):getPosition()"
                           "         out[#out + 1] = p.x .. ',' .. p.y"
                           "       end"
                           "     end"
                           "   end"
                           "   return table.concat(out, ' ')"
                           " end"
                           " enter:registerEventScript(function(a) log[#log + 1] = a:getName() end)"));
    EXPECT_EQ("100,50 200,50", host.eval("path()"));
    ASSERT_EQ("", host.run("manager:playActionByName('animated.json', 'enter')"));
    EXPECT_EQ("130,40 230,40", host.eval("path()"));
    step(40);
    EXPECT_EQ("enter", host.eval("table.concat(log, ',')"));
    ASSERT_EQ("", host.run("enter:stop() enter:play()"));
    EXPECT_EQ("130,40 230,40", host.eval("path()"));
    ASSERT_EQ("", host.run("manager:releaseActions() GUIReader:purge()"));
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class UIActionSurface : public UIActionBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(UIActionSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

// The move keyframes of hop's node.
#define MOVES                                                                      \
    "local n = tolua.cast(hop:getActionNodeList():objectAtIndex(0), 'ActionNode')" \
    " local moves = tolua.cast(n:getFrameArray():objectAtIndex(0), 'CCArray') "

const Case kSurface[] = {
    {"return tolua.type(hop) .. hop:getName() .. tostring(hop:getLoop()) .. hop:getTotalTime()",
     "ActionObjecthopfalse1"},
    {"return manager:getActionByName('Home.json', 'skip')", "nil"},
    {"hop:updateToFrameByTime(0.5) local x, y = sprite:getPosition() return x .. ',' .. y", "150,50"},
    {"return hop:getActionNodeList():count()", "1"},
    {"local n = tolua.cast(hop:getActionNodeList():objectAtIndex(0), 'ActionNode')"
     " return n:getActionTag() .. ',' .. math.floor(n:getUnitTime() * 1000 + 0.5)",
     "7,100"},
    {"local n = tolua.cast(hop:getActionNodeList():objectAtIndex(0), 'ActionNode') n:setUnitTime(0.2)"
     " hop:updateToFrameByTime(1) return sprite:getPositionX()",
     "150"},
    {"local n = tolua.cast(hop:getActionNodeList():objectAtIndex(0), 'ActionNode') n:setObject(CCArray:create())"
     " hop:updateToFrameByTime(1) return sprite:getPositionX()",
     "200"},
    {MOVES "return n:getFrameArray():count() .. ',' .. moves:count()", "5,2"},
    {MOVES "local f = tolua.cast(moves:objectAtIndex(1), 'ActionMoveFrame') local p = f:getPosition()"
           " return tolua.type(p) .. p.x .. ',' .. p.y",
     "CCPoint200,50"},
    {MOVES "local f = tolua.cast(moves:objectAtIndex(1), 'ActionMoveFrame') f:setPosition(ccp(230, 40))"
           " n:setUnitTime(n:getUnitTime()) hop:updateToFrameByTime(1) local x, y = sprite:getPosition()"
           " return x .. ',' .. y",
     "230,40"},
    {MOVES
     "local f = tolua.cast(moves:objectAtIndex(1), 'ActionMoveFrame') return f:setPosition(sprite:getAnchorPoint())",
     argError("setPosition", 2, "const CCPoint", "CCPoint")},
    {MOVES "local f = tolua.cast(moves:objectAtIndex(1), 'ActionMoveFrame') return f:setPosition(nil)",
     argError("setPosition", 2, "nil", "value")},
    {"return hop:registerEventScript(nil)", argError("registerEventScript", 2, "nil", "value")},
    {"hop:registerEventScript(function() end) hop:unregisterEventScript() return 'ok'", "ok"},
    {"local a = manager:playActionByName('Home.json', 'hop') return rawequal(a, hop) and a:isPlaying()", "true"},
    {"local a = manager:playActionByName('Home.json', 'hop', CCCallFunc:create(function() end)) return rawequal(a, "
     "hop)",
     "true"},
    {"return manager:getActionByName('Home.json')", argError("getActionByName", 3, "[no object]", "string")},
};

#undef MOVES

INSTANTIATE_TEST_SUITE_P(CocoStudio, UIActionSurface, ::testing::ValuesIn(kSurface));

}  // namespace
