// Armatures from Lua: the Lumi fixture created, played and heard through the
// animation's script handler (three arguments, before the native listener),
// handlers that remove their armature, and the argument rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScene.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCArmatureDataManager.h"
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

// Notes, for each native event, how many script events came before it.
class Listener : public CCObject {
public:
    void onMovement(CCArmature*, MovementEventType type, const char* movementID) {
        lines.push_back(std::to_string(type) + " " + movementID + " after " + host->eval("#log"));
    }
    ScriptHost* host = nullptr;
    std::vector<std::string> lines;
};

class ArmatureBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCDirector::sharedDirector()->setAnimationInterval(kStep);
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(LUMIRA_SOURCE_DIR "/engine/studio/tests/fixtures");
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();
        ASSERT_EQ("", host.run("CCArmatureDataManager:sharedArmatureDataManager()"
                               ":addArmatureFileInfo('armature/Lumi.ExportJson')"
                               " log = {}"
                               " lumi = CCArmature:create('Lumi')"
                               " lumi:setPosition(32, -50)"
                               " scene = CCDirector:sharedDirector():getRunningScene()"
                               " scene:addChild(lumi)"));
    }

    void TearDown() override {
        HeadlessGLTest::TearDown();
        CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCDirector::sharedDirector()->setAnimationInterval(1.0 / 60);
    }

    void step(int ticks) {
        for (int i = 0; i < ticks; ++i) drawFrame();
    }

    ScriptHost host;
    CCScene* scene = nullptr;
};

TEST_F(ArmatureBindings, TheHandlerHearsEachMovementEventFirstWithThreeArguments) {
    auto* armature = dynamic_cast<CCArmature*>(scene->getChildren()->objectAtIndex(0));
    ASSERT_NE(nullptr, armature);
    Listener* listener = new Listener();
    listener->host = &host;
    armature->getAnimation()->setMovementEventCallFunc(listener, movementEvent_selector(Listener::onMovement));

    ASSERT_EQ("", host.run("local animation = lumi:getAnimation()"
                           " animation:registerEventScript(function(...)"
                           "   local a, kind, name = ..."
                           "   log[#log + 1] = select('#', ...) .. ' ' .. kind .. ' ' .. name"
                           "     .. ' ' .. tostring(rawequal(a, animation))"
                           " end)"
                           " animation:play('wave')"));
    step(14);
    EXPECT_EQ("3 0 wave true,3 1 wave true", host.eval("table.concat(log, ',')"));
    EXPECT_EQ((std::vector<std::string>{"0 wave after 1", "1 wave after 2"}), listener->lines);

    // A looping movement: START once, then a LOOP_COMPLETE per cycle.
    ASSERT_EQ("", host.run("log = {} lumi:getAnimation():play('walk', 0, 4, 1)"));
    // 4-frame cycles at 1.5 frames a tick end at ticks 4, 7 and 9.
    step(9);
    EXPECT_EQ("3 0 walk true,3 2 walk true,3 2 walk true,3 2 walk true", host.eval("table.concat(log, ',')"));
    armature->getAnimation()->setMovementEventCallFunc(nullptr, nullptr);
    listener->release();
}

TEST_F(ArmatureBindings, TheEngineFormsHearFrameEventsBeforeTheMovementEventsOfTheirUpdate) {
    ASSERT_EQ("", host.run("local a = lumi:getAnimation()"
                           " a:setMovementEventCallFunc(function(arm, kind, id)"
                           "   log[#log + 1] = tolua.type(arm) .. ' ' .. kind .. ' ' .. id"
                           "     .. ' ' .. tostring(rawequal(arm, lumi))"
                           " end)"
                           " a:setFrameEventCallFunc(function(bone, name, origin, current)"
                           "   log[#log + 1] = tolua.type(bone) .. ' ' .. bone:getName() .. ' ' .. name"
                           "     .. ' ' .. origin .. ' ' .. current"
                           " end)"
                           " a:play('wave')"));
    // The 4-frame blend, then the hand's keyframe 5 carries "wave_peak".
    step(14);
    EXPECT_EQ("CCArmature 0 wave true;CCBone hand wave_peak 5 5;CCArmature 1 wave true",
              host.eval("table.concat(log, ';')"));
    // A second function replaces the first; the armature takes the listener
    // with it when it goes.
    ASSERT_EQ("", host.run("log = {} lumi:getAnimation():setFrameEventCallFunc(function() log[#log + 1] = 'new' end)"
                           " lumi:getAnimation():play('wave', 0)"));
    step(7);
    EXPECT_EQ("CCArmature 0 wave true,new", host.eval("table.concat(log, ',')"));
    ASSERT_EQ("", host.run("lumi:removeFromParentAndCleanup(true) lumi = nil"));
    step(10);
}

TEST_F(ArmatureBindings, AHandlerThatRemovesItsArmatureHearsNothingMore) {
    ASSERT_EQ("", host.run("lumi:getAnimation():registerEventScript(function(a, kind, name)"
                           "   log[#log + 1] = name .. kind"
                           "   lumi:removeFromParentAndCleanup(true)"
                           " end)"
                           " lumi:getAnimation():playWithNames({'idle', 'wave', 7}, 0, true)"));
    step(5);
    EXPECT_EQ("idle1", host.eval("table.concat(log, ',')"));
    EXPECT_EQ(0u, scene->getChildrenCount());
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'getAnimation'",
              host.eval("lumi:getAnimation()"));
}

TEST_F(ArmatureBindings, AsyncLoadingCallsTheHandlerWithTheProgress) {
    ASSERT_EQ("", host.run("progress = {}"
                           " local m = CCArmatureDataManager:sharedArmatureDataManager()"
                           " m:removeArmatureFileInfo('armature/Lumi.ExportJson')"
                           " m:addArmatureFileInfoAsync('armature/Lumi0.png', 'armature/Lumi0.plist',"
                           "   'armature/Lumi.ExportJson', function(p)"
                           "   progress[#progress + 1] = p"
                           "   if p == 1 then progress[#progress + 1] = tolua.type(CCArmature:create('Lumi')) end"
                           " end)"
                           " m:addArmatureFileInfoAsync('armature/None.ExportJson', function(p)"
                           "   progress[#progress + 1] = 'none ' .. p end)"));
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    // Each frame waits for what is on its way first, so the export missing
    // (read in the second run) and the image come in the same frame.
    for (int i = 0; i < 100 && host.eval("#progress") != "4"; ++i) {
        manager->waitForAsyncData(5000);
        if (CCTextureCache::sharedTextureCache()->isLoadingAsync()) {
            CCTextureCache::sharedTextureCache()->waitForAsyncImage(5000);
        }
        drawFrame();
    }
    EXPECT_EQ("0.5,1,CCArmature,none 1", host.eval("table.concat(progress, ',')"));
    EXPECT_EQ(
        argError("addArmatureFileInfoAsync", 3, "[no object]", "LUA_FUNCTION"),
        host.outcome("CCArmatureDataManager:sharedArmatureDataManager():addArmatureFileInfoAsync('a.ExportJson')"));
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class ArmatureSurface : public ArmatureBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(ArmatureSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

const Case kSurface[] = {
    {"return CCArmature:create('Nobody')", "nil"},
    {"return lumi:getName() .. lumi:getBone('hand'):getParentBone():getName()", "Lumiarm"},
    {"return lumi:getBone('tail')", "nil"},
    {"return lumi:getBoneDic():count() .. lumi:getAnimation():getMovementCount()", "43"},
    {"return tolua.type(lumi:getBone('hand'):getDisplayRenderNode())", "CCNode"},
    {"local b = lumi:getBone('hand') b:changeDisplayWithIndex(1, false)"
     " return b:getDisplayRenderNode() ~= nil",
     "true"},
    {"return rawequal(lumi:getAnimation(), lumi:getAnimation())", "true"},
    {"local a = lumi:getAnimation() a:registerEventScript(function() end) local h = a:getScriptHandler()"
     " a:unregisterEventScript() return (h > 0) and a:getScriptHandler()",
     "0"},
    {"return lumi:getAnimation():registerEventScript(nil)", argError("registerEventScript", 2, "nil", "value")},
    {"return lumi:getAnimation():registerEventScript('f')",
     argError("registerEventScript", 2, "string", "LUA_FUNCTION")},
    {"local a = lumi:getAnimation() a:play('wave', 0) a:gotoAndPause(5)"
     " return a:getCurrentMovementID() .. a:getCurrentFrameIndex() .. tostring(a:isPause())",
     "wave5true"},
    {"local a = lumi:getAnimation() a:setSpeedScale(2.5) return a:getSpeedScale()", "2.5"},
    {"local a = lumi:getAnimation() a:playWithIndex(1) return a:getCurrentMovementID()", "wave"},
    {"return lumi:getAnimation():play()", argError("play", 2, "[no object]", "string")},
    {"return lumi:getAnimation():play('wave', nil)", argError("play", 3, "nil", "number")},
    {"return lumi:getAnimation():playWithNames('wave')", argError("playWithNames", 2, "string", "table")},
    {"local r = lumi:getBoundingBox() return r.origin.x .. ',' .. r.origin.y", "20,6"},
    {"local b = CCBone:create('extra') lumi:addBone(b, 'hand') return b:getArmature():getName()"
     " .. b:getParentBone():getName()",
     "Lumihand"},
    {"lumi:removeBone(lumi:getBone('arm'), true) return tostring(lumi:getBone('hand'))", "nil"},
    {"local a = lumi:getAnimation() a:playWithIndexes({2, 'x', 0}) return a:getCurrentMovementID()", "walk"},
    {"return tostring(lumi:getBone('hand'):getChildArmature()) .. tostring(lumi:getParentBone())", "nilnil"},
    {"return lumi:getAnimation():setFrameEventCallFunc('f')",
     argError("setFrameEventCallFunc", 2, "string", "LUA_FUNCTION")},
    {"return lumi:getAnimation():setMovementEventCallFunc()",
     argError("setMovementEventCallFunc", 2, "[no object]", "LUA_FUNCTION")},
    {"return lumi:getAnimation():playWithIndexes(3)", argError("playWithIndexes", 2, "number", "table")},
    {"local b = CCBatchNode:create() scene:addChild(b) local a = CCArmature:create('Lumi') b:addChild(a, 2, 7)"
     " return tolua.type(a:getBatchNode()) .. tostring(rawequal(a:getBatchNode(), b)) .. b:getChildByTag(7):getZOrder()"
     " .. tostring(lumi:getBatchNode())",
     "CCBatchNodetrue2nil"},
    // Nodes as a bone's displays, and CCSkin.
    {"local s = CCSkin:create() local b = lumi:getBone('hand') b:addDisplay(s, 0) b:changeDisplayWithIndex(0, true)"
     " b:addDisplay(CCNode:create(), 9) b:changeDisplayWithIndex(2, true) return s:getBone():getName()"
     " .. tolua.type(b:getDisplayRenderNode())",
     "handCCNode"},
    {"return CCSkin:createWithSpriteFrameName('no such frame')", "nil"},
    {"local s = CCSkin:create() s:setBone(nil) return tostring(s:getBone())", "nil"},
    {"return lumi:getBone('hand'):addDisplay(lumi, 0)",
     std::string("error: ") + kWhere +
         "addDisplay: the node is drawn elsewhere, holds the bone or nests armatures too deep"},
    {"return lumi:getBone('hand'):addDisplay(CCNode:create(), 5e8)",
     std::string("error: ") + kWhere + "addDisplay: index 500000000 is out of range"},
    {"return lumi:getBone('hand'):addDisplay('x', 0)", argError("addDisplay", 2, "string", "CCNode")},
    {"return CCSkin:create():setBone(lumi:getBone('hand'))",
     std::string("error: ") + kWhere + "setBone: the bone does not show this skin (add it with addDisplay)"},
};

INSTANTIATE_TEST_SUITE_P(CocoStudio, ArmatureSurface, ::testing::ValuesIn(kSurface));

}  // namespace
