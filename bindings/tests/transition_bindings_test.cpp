// Grid effects and scene transitions from Lua: every create form through the
// bindings, effects' vertices and tiles against their definitions worked in
// the script, transitions run by the director with the scripts' node events
// in the engine's order, and the argument rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"

using bindings_testing::argError;
using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

class TransitionBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // Two scenes filled red and blue that log their node events.
        ASSERT_EQ("", host.run(R"(
            log = {}
            function makeScene(name, colour)
                local scene = CCScene:create()
                scene:addChild(CCLayerColor:create(colour))
                scene:registerScriptHandler(function(event) log[#log + 1] = name .. ':' .. event end)
                return scene
            end
            a = makeScene('A', ccc4(255, 0, 0, 255))
            b = makeScene('B', ccc4(0, 0, 255, 255))
            a:retain() b:retain()
            director = CCDirector:sharedDirector()
            director:runWithScene(a)
        )"));
        frame();
        ASSERT_EQ("", host.run("log = {}"));
    }
    void TearDown() override {
        host.run("a:release() b:release()");
        HeadlessGLTest::TearDown();
    }
    void frame() {
        drawFrame();
        host.endFrame();
    }
    // Frames until the script's condition holds (at most n).
    bool framesUntil(const std::string& condition, int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            if (host.eval(condition) == "true") return true;
        }
        return false;
    }

    ScriptHost host;
};

TEST_F(TransitionBindings, EveryCreateFormGivesItsClass) {
    // Each row: the expression, the class tolua names.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"CCTransitionScene:create(1, b)", "CCTransitionScene"},
        {"CCTransitionSceneOriented:create(1, b, kCCTransitionOrientationUpOver)", "CCTransitionSceneOriented"},
        {"CCTransitionFade:create(1, b)", "CCTransitionFade"},
        {"CCTransitionFade:create(1, b, ccc3(255, 255, 255))", "CCTransitionFade"},
        {"CCTransitionCrossFade:create(1, b)", "CCTransitionCrossFade"},
        {"CCTransitionFlipX:create(1, b)", "CCTransitionFlipX"},
        {"CCTransitionFlipY:create(1, b, kCCTransitionOrientationDownOver)", "CCTransitionFlipY"},
        {"CCTransitionFlipAngular:create(1, b)", "CCTransitionFlipAngular"},
        {"CCTransitionZoomFlipX:create(1, b, kCCTransitionOrientationLeftOver)", "CCTransitionZoomFlipX"},
        {"CCTransitionZoomFlipY:create(1, b)", "CCTransitionZoomFlipY"},
        {"CCTransitionZoomFlipAngular:create(1, b)", "CCTransitionZoomFlipAngular"},
        {"CCTransitionJumpZoom:create(1, b)", "CCTransitionJumpZoom"},
        {"CCTransitionMoveInL:create(1, b)", "CCTransitionMoveInL"},
        {"CCTransitionMoveInR:create(1, b)", "CCTransitionMoveInR"},
        {"CCTransitionMoveInT:create(1, b)", "CCTransitionMoveInT"},
        {"CCTransitionMoveInB:create(1, b)", "CCTransitionMoveInB"},
        {"CCTransitionSlideInL:create(1, b)", "CCTransitionSlideInL"},
        {"CCTransitionSlideInR:create(1, b)", "CCTransitionSlideInR"},
        {"CCTransitionSlideInT:create(1, b)", "CCTransitionSlideInT"},
        {"CCTransitionSlideInB:create(1, b)", "CCTransitionSlideInB"},
        {"CCTransitionShrinkGrow:create(1, b)", "CCTransitionShrinkGrow"},
        {"CCTransitionRotoZoom:create(1, b)", "CCTransitionRotoZoom"},
        {"CCTransitionTurnOffTiles:create(1, b)", "CCTransitionTurnOffTiles"},
        {"CCTransitionSplitRows:create(1, b)", "CCTransitionSplitRows"},
        {"CCTransitionSplitCols:create(1, b)", "CCTransitionSplitCols"},
        {"CCTransitionFadeTR:create(1, b)", "CCTransitionFadeTR"},
        {"CCTransitionFadeBL:create(1, b)", "CCTransitionFadeBL"},
        {"CCTransitionFadeUp:create(1, b)", "CCTransitionFadeUp"},
        {"CCTransitionFadeDown:create(1, b)", "CCTransitionFadeDown"},
        {"CCTransitionPageTurn:create(1, b, true)", "CCTransitionPageTurn"},
        {"CCTransitionProgress:create(1, b)", "CCTransitionProgress"},
        {"CCTransitionProgressRadialCCW:create(1, b)", "CCTransitionProgressRadialCCW"},
        {"CCTransitionProgressRadialCW:create(1, b)", "CCTransitionProgressRadialCW"},
        {"CCTransitionProgressHorizontal:create(1, b)", "CCTransitionProgressHorizontal"},
        {"CCTransitionProgressVertical:create(1, b)", "CCTransitionProgressVertical"},
        {"CCTransitionProgressInOut:create(1, b)", "CCTransitionProgressInOut"},
        {"CCTransitionProgressOutIn:create(1, b)", "CCTransitionProgressOutIn"},
        {"CCGridBase:create(CCSizeMake(2, 2))", "CCGridBase"},
        {"CCGrid3D:create(CCSizeMake(2, 2))", "CCGrid3D"},
        {"CCTiledGrid3D:create(CCSizeMake(2, 2))", "CCTiledGrid3D"},
        {"CCWaves3D:create(1, CCSizeMake(4, 3), 2, 10)", "CCWaves3D"},
        {"CCFlipX3D:create(1)", "CCFlipX3D"},
        {"CCFlipY3D:create(1)", "CCFlipY3D"},
        {"CCLens3D:create(1, CCSizeMake(4, 3), ccp(32, 24), 20)", "CCLens3D"},
        {"CCRipple3D:create(1, CCSizeMake(4, 3), ccp(32, 24), 30, 1, 8)", "CCRipple3D"},
        {"CCShaky3D:create(1, CCSizeMake(4, 3), 3, false)", "CCShaky3D"},
        {"CCLiquid:create(1, CCSizeMake(4, 3), 1, 5)", "CCLiquid"},
        {"CCWaves:create(1, CCSizeMake(4, 3), 1, 5, true, false)", "CCWaves"},
        {"CCTwirl:create(1, CCSizeMake(4, 3), ccp(32, 24), 1, 2)", "CCTwirl"},
        {"CCPageTurn3D:create(1, CCSizeMake(4, 3))", "CCPageTurn3D"},
        {"CCShakyTiles3D:create(1, CCSizeMake(4, 3), 2, true)", "CCShakyTiles3D"},
        {"CCShatteredTiles3D:create(1, CCSizeMake(4, 3), 2, false)", "CCShatteredTiles3D"},
        {"CCShuffleTiles:create(1, CCSizeMake(4, 3), 5)", "CCShuffleTiles"},
        {"CCFadeOutTRTiles:create(1, CCSizeMake(4, 3))", "CCFadeOutTRTiles"},
        {"CCFadeOutBLTiles:create(1, CCSizeMake(4, 3))", "CCFadeOutBLTiles"},
        {"CCFadeOutUpTiles:create(1, CCSizeMake(4, 3))", "CCFadeOutUpTiles"},
        {"CCFadeOutDownTiles:create(1, CCSizeMake(4, 3))", "CCFadeOutDownTiles"},
        {"CCTurnOffTiles:create(1, CCSizeMake(4, 3))", "CCTurnOffTiles"},
        {"CCTurnOffTiles:create(1, CCSizeMake(4, 3), 7)", "CCTurnOffTiles"},
        {"CCWavesTiles3D:create(1, CCSizeMake(4, 3), 2, 4)", "CCWavesTiles3D"},
        {"CCJumpTiles3D:create(1, CCSizeMake(4, 3), 1, 6)", "CCJumpTiles3D"},
        {"CCSplitRows:create(1, 3)", "CCSplitRows"},
        {"CCSplitCols:create(1, 3)", "CCSplitCols"},
        {"CCTiledGrid3DAction:create(1, CCSizeMake(4, 3))", "CCTiledGrid3DAction"},
        {"CCAccelDeccelAmplitude:create(CCWaves3D:create(1, CCSizeMake(4, 3), 2, 10), 1)", "CCAccelDeccelAmplitude"},
        {"CCAccelAmplitude:create(CCWaves3D:create(1, CCSizeMake(4, 3), 2, 10), 1)", "CCAccelAmplitude"},
        {"CCDeccelAmplitude:create(CCWaves3D:create(1, CCSizeMake(4, 3), 2, 10), 1)", "CCDeccelAmplitude"},
        {"CCStopGrid:create()", "CCStopGrid"},
        {"CCReuseGrid:create(2)", "CCReuseGrid"},
        {"CCFlipX3D:create(1):reverse()", "CCActionInterval"},
        {"vertex3(1, 2, 3)", "ccVertex3F"},
        {"ccQuad3()", "ccQuad3"},
    };
    for (const auto& [expression, type] : rows) {
        EXPECT_EQ(type, host.eval("tolua.type(" + expression + ")")) << expression;
    }
    EXPECT_EQ("0 1 0 1", host.eval("kCCTransitionOrientationLeftOver .. ' ' .. kCCTransitionOrientationRightOver"
                                   " .. ' ' .. kCCTransitionOrientationUpOver .. ' ' .."
                                   " kCCTransitionOrientationDownOver"));
    // The running scene cannot come in over itself: nil.
    EXPECT_EQ("nil", host.eval("CCTransitionFade:create(1, a)"));
}

TEST_F(TransitionBindings, EffectsFromScriptsFollowTheirDefinitions) {
    // Worked in the script from the definitions; the grid is 4 x 3 over 64 x 48.
    EXPECT_EQ("true", host.outcome(R"(
        local w = CCWaves3D:create(1, CCSizeMake(4, 3), 2, 10)
        w:startWithTarget(a)
        w:update(0.25)
        local v = w:vertex(ccp(1, 1))
        local z = math.sin(math.pi * 0.25 * 4 + 0.32) * 10
        w:stop()
        return v.x == 16 and v.y == 16 and math.abs(v.z - z) < 1e-3
    )"));
    EXPECT_EQ("true", host.outcome(R"(
        local j = CCJumpTiles3D:create(1, CCSizeMake(4, 3), 1, 6)
        j:startWithTarget(a)
        j:update(0.25)
        local even, odd = j:tile(ccp(0, 0)), j:tile(ccp(1, 0))
        j:stop()
        return math.abs(even.bl.z - 6) < 1e-4 and math.abs(odd.tr.z + 6) < 1e-4 and odd.bl.x == 16
    )"));
    // A ramp sets its effect's amplitude rate.
    EXPECT_EQ("0.25", host.outcome(R"(
        local w = CCWaves3D:create(1, CCSizeMake(4, 3), 2, 10)
        local ramp = CCAccelAmplitude:create(w, 1)
        ramp:startWithTarget(a)
        ramp:update(0.25)
        ramp:stop()
        return w:getAmplitudeRate()
    )"));
    // Vertices and tiles set from the script, and the grid's own calls.
    EXPECT_EQ("5 6 7|true|16 12|true", host.outcome(R"(
        local g = CCGrid3D:create(CCSizeMake(4, 4))
        g:setVertex(ccp(1, 1), vertex3(5, 6, 7))
        local v = g:vertex(ccp(1, 1))
        local t = CCTiledGrid3D:create(CCSizeMake(2, 2))
        local q = ccQuad3()
        q.tr = vertex3(1, 2, 3)
        t:setTile(ccp(1, 1), q)
        local step = g:getStep()
        return v.x .. ' ' .. v.y .. ' ' .. v.z .. '|' .. tostring(t:tile(ccp(1, 1)).tr.y == 2)
            .. '|' .. step.x .. ' ' .. step.y .. '|' .. tostring(not g:isActive())
    )"));
    // An effect run on a node, then stopped by CCStopGrid.
    ASSERT_EQ("", host.run("a:runAction(CCSequence:createWithTwoActions("
                           " CCSplitCols:create(0.2, 3), CCStopGrid:create()))"));
    frame();
    EXPECT_EQ("true", host.eval("a:getGrid():isActive()"));
    EXPECT_TRUE(framesUntil("not a:getGrid():isActive()", 20));
    frame();
    EXPECT_TRUE(near({255, 0, 0, 255}, at(5, 5)));
}

TEST_F(TransitionBindings, ScenesChangeWithTheirEventsInOrder) {
    ASSERT_EQ("", host.run("director:replaceScene(CCTransitionFade:create(0.3, b, ccc3(255, 255, 255)))"));
    ASSERT_TRUE(framesUntil("director:getRunningScene() == b", 20));
    EXPECT_EQ("A:exitTransitionStart,B:enter,A:exit,B:enterTransitionFinish,A:cleanup",
              host.eval("table.concat(log, ',')"));
    frame();
    EXPECT_TRUE(near({0, 0, 255, 255}, at(32, 24)));

    // Pushed with a page turn, popped back; then to the root.
    ASSERT_EQ("", host.run("log = {} director:pushScene(CCTransitionPageTurn:create(0.3, a, false))"));
    ASSERT_TRUE(framesUntil("director:getRunningScene() == a", 20));
    EXPECT_EQ("B:exitTransitionStart,A:enter,B:exit,A:enterTransitionFinish", host.eval("table.concat(log, ',')"));
    ASSERT_EQ("", host.run("log = {} director:popScene()"));
    ASSERT_TRUE(framesUntil("director:getRunningScene() == b", 5));
    EXPECT_EQ("A:exitTransitionStart,A:exit,A:cleanup,B:enter,B:enterTransitionFinish",
              host.eval("table.concat(log, ',')"));
    frame();
    EXPECT_TRUE(near({0, 0, 255, 255}, at(60, 2)));
}

TEST_F(TransitionBindings, WrongArgumentsRaise) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"return CCTransitionFade:create('x', b)", argError("create", 2, "string", "number")},
        {"return CCTransitionFlipX:create(1, CCNode:create())", argError("create", 3, "CCNode", "CCScene")},
        {"return CCWaves3D:create(1, ccp(1, 1), 2, 3)", argError("create", 3, "CCPoint", "const CCSize")},
        {"return CCSplitRows:create(1)", argError("create", 3, "[no object]", "number")},
        {"return CCGrid3D:create(CCSizeMake(2, 2)):vertex(nil)", argError("vertex", 2, "nil", "value")},
    };
    for (const auto& [chunk, error] : rows) {
        EXPECT_EQ(error, host.outcome(chunk)) << chunk;
    }
    // Hostile sizes and points give nothing, never a crash.
    EXPECT_EQ("nil", host.eval("CCGrid3D:create(CCSizeMake(-1, 1e12))"));
    EXPECT_EQ("0", host.eval("CCGrid3D:create(CCSizeMake(2, 2)):vertex(ccp(99, -5)).x"));
    EXPECT_EQ("nil", host.eval("CCAccelAmplitude:create(CCStopGrid:create(), 1)"));
    // Ranges and counts at the ends of their types.
    EXPECT_EQ("true", host.outcome(R"(
        local shaky = CCShaky3D:create(1, CCSizeMake(2, 2), 2147483647, true)
        shaky:startWithTarget(a)
        shaky:update(0.5)
        local v = shaky:vertex(ccp(1, 1))
        shaky:stop()
        CCReuseGrid:create(2147483647):startWithTarget(a)
        CCReuseGrid:create(2147483647):startWithTarget(a)
        local reused = a:getGrid():getReuseGrid()
        CCStopGrid:create():startWithTarget(a)
        return math.abs(v.x - 32) <= 2147483647 and reused == 2147483647
    )"));
    EXPECT_EQ("0", host.eval("CCShuffleTiles:create(1, CCSizeMake(0/0, 2), 1):getDelta(CCSizeMake(0/0, 1)).width"));
}

}  // namespace
