// The drawing classes from Lua: a scene built by a script fixture and drawn
// headless, node events in scripts, handles of destroyed nodes, and the
// argument rules of the drawing bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "temp_dir.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

class SceneBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        std::vector<unsigned char> red;
        for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
        ASSERT_TRUE(engine_testing::writePng(dir / "red.png", 4, 4, red));
        ASSERT_EQ("", host.run("package.path = '" LUMIRA_TEST_DIR "/?.lua;' .. package.path"));
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

TEST_F(SceneBindings, AFixtureSceneHasItsWorldPositionsAndPixels) {
    ASSERT_EQ("", host.run("log = {} scene = require('scene_fixture').build(log)"));
    drawFrame();
    // The layer's corner is (4, 6); the plain sprite's centre (14, 14); the
    // turned sprite's corner (34, 26), its 8 x 8 square reaching down to y 18.
    EXPECT_EQ("4 6", host.eval("(function() local p = scene:getChildByTag(1):convertToWorldSpace(ccp(0, 0))"
                               " return p.x .. ' ' .. p.y end)()"));
    EXPECT_EQ("14 14", host.eval("(function() local s = scene:getChildByTag(1):getChildByTag(2)"
                                 " local p = s:convertToWorldSpaceAR(ccp(0, 0)) return p.x .. ' ' .. p.y end)()"));
    EXPECT_EQ("12 12", host.eval("(function() local s = scene:getChildByTag(1):getChildByTag(2)"
                                 " local p = s:convertToWorldSpace(ccp(0, 0)) return p.x .. ' ' .. p.y end)()"));
    EXPECT_EQ("34 18", host.eval("(function() local s = scene:getChildByTag(1):getChildByTag(3)"
                                 " local p = s:convertToWorldSpace(ccp(4, 0)) return p.x .. ' ' .. p.y end)()"));
    EXPECT_EQ("30 20", host.eval("(function() local x, y = scene:getChildByTag(1):getChildByTag(3):getPosition()"
                                 " return x .. ' ' .. y end)()"));
    const Pixel red{255, 0, 0, 255};
    const Pixel blue{0, 0, 255, 255};
    EXPECT_TRUE(near(red, at(14, 14)));
    EXPECT_TRUE(near(red, at(12, 12)));
    EXPECT_TRUE(near(blue, at(16, 14)));  // just right of the plain sprite
    EXPECT_TRUE(near(red, at(37, 22)));   // inside the turned sprite
    EXPECT_TRUE(near(blue, at(37, 27)));  // above it
    EXPECT_TRUE(near({0, 0, 0, 255}, at(2, 2)));
    EXPECT_EQ("scene enter,plain enter,plain enterTransitionFinish,scene enterTransitionFinish",
              host.eval("table.concat(log, ',')"));
}

TEST_F(SceneBindings, NodeEventsReachScriptsAndTheTreeMayChange) {
    ASSERT_EQ("", host.run("log = {} scene = require('scene_fixture').build(log)"));
    drawFrame();
    // The plain sprite's exit removes the layer it stands on.
    ASSERT_EQ("", host.run("log = {} local plain = scene:getChildByTag(1):getChildByTag(2)"
                           " plain:registerScriptHandler(function(event)"
                           "   log[#log + 1] = event"
                           "   if event == 'exit' then scene:removeChildByTag(1, true) end"
                           " end)"
                           " CCDirector:sharedDirector():replaceScene(CCScene:create())"));
    drawFrame();
    EXPECT_EQ("exitTransitionStart,exit,cleanup", host.eval("table.concat(log, ',')"));
    // Nothing holds the old scene any more: the engine destroyed it.
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'getChildrenCount'",
              host.eval("scene:getChildrenCount()"));
}

TEST_F(SceneBindings, HandlesOfDestroyedNodesAreInvalid) {
    ASSERT_EQ("", host.run("kept = CCNode:create() child = CCSprite:create('red.png')"));
    host.endFrame();  // nothing held them: both are gone
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'getPosition'",
              host.eval("kept:getPosition()"));
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'setVisible'",
              host.eval("child:setVisible(false)"));
    // A node kept by its parent lives; removed, it goes at the frame's end.
    ASSERT_EQ("", host.run("parent = CCNode:create() parent:retain() parent:addChild(CCNode:create(), 0, 5)"
                           " orphan = parent:getChildByTag(5)"));
    host.endFrame();
    EXPECT_EQ("5", host.eval("orphan:getTag()"));
    ASSERT_EQ("", host.run("orphan:removeFromParentAndCleanup(true) parent:release()"));
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'getTag'", host.eval("orphan:getTag()"));
}

TEST_F(SceneBindings, ViewsOfADestroyedNodeAreInvalidToo) {
    // A const view reads the node's own field: once the node is gone the
    // view must not read freed memory.
    ASSERT_EQ("", host.run("node = CCNode:create() node:setContentSize(CCSizeMake(7, 9))"
                           " size = node:getContentSize() anchor = node:getAnchorPoint()"));
    EXPECT_EQ("7", host.eval("size.width"));
    host.endFrame();
    EXPECT_EQ("error: invalid 'self' in accessing variable 'width'", host.eval("size.width"));
    EXPECT_EQ("error: invalid 'self' in accessing variable 'x'", host.eval("anchor.x"));
    // A new object at the old address gets views of its own.
    ASSERT_EQ("", host.run("other = CCNode:create() other:setContentSize(CCSizeMake(3, 4))"));
    EXPECT_EQ(
        "3 7",
        host.eval(
            "other:getContentSize().width .. ' ' .. tostring(rawequal(size, other:getContentSize()) and 0 or 7)"));
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class DrawingSurface : public SceneBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(DrawingSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

const Case kSurface[] = {
    // images that are not there give nil
    {"return CCSprite:create('missing.png')", "nil"},
    {"return CCSprite:createWithSpriteFrameName('nothing')", "nil"},
    {"return CCTextureCache:sharedTextureCache():addImage('missing.png')", "nil"},
    {"return CCSprite:create('red.png'):getContentSize().width", "4"},
    {"return tolua.type(CCSprite:create('red.png'):getTexture())", "CCTexture2D"},
    {"return CCSpriteFrame:create('red.png', CCRectMake(0, 0, 2, 2)):getRect().size.height", "2"},
    {"local s = CCSprite:createWithSpriteFrame(CCSpriteFrame:create('red.png', CCRectMake(1, 1, 2, 3)))"
     " return s:getContentSize().height",
     "3"},
    // positions, sizes, conversions
    {"local n = CCNode:create() n:setPosition(ccp(1, 2)) local x, y = n:getPosition() return x + y", "3"},
    {"local n = CCNode:create() n:setPosition(3, 4) return n:getPositionX() * n:getPositionY()", "12"},
    {"local n = CCNode:create() n:setPosition(3, 4) return n:getPosition(0, 0)", "3"},
    {"local n = CCNode:create() n:setContentSize(CCSizeMake(10, 20)) n:setAnchorPoint(ccp(0.5, 0.5))"
     " n:setPosition(100, 100) n:setScale(2) local r = n:boundingBox()"
     " return r.origin.x .. ',' .. r.origin.y .. ',' .. r.size.width",
     "90,80,20"},
    {"local n = CCNode:create() n:setPosition(10, 0) n:setRotation(90)"
     " local p = n:convertToNodeSpace(ccp(10, -5)) return math.floor(p.x + 0.5) .. ',' .. math.floor(p.y + 0.5)",
     "5,0"},
    {"local n = CCNode:create() n:setScaleX(2) n:setScaleY(3) return n:getScaleX() + n:getScaleY()", "5"},
    {"local n = CCNode:create() n:setZOrder(2.7) return n:getZOrder()", "2"},
    {"local n = CCNode:create() n:setTag(1e10) return n:getTag()", "2147483647"},
    {"local n = CCNode:create() n:setVisible(false) return n:isVisible()", "false"},
    // children
    {"local p = CCNode:create() p:addChild(CCNode:create()) p:addChild(CCNode:create(), -1)"
     " p:addChild(CCNode:create(), 1, 7) return p:getChildrenCount() .. p:getChildByTag(7):getZOrder()",
     "31"},
    {"local p = CCNode:create() local c = CCNode:create() p:addChild(c, 0, 3) c:removeFromParentAndCleanup(true)"
     " return p:getChildrenCount() .. tostring(c:getParent())",
     "0nil"},
    {"local p = CCNode:create() return p:getChildByTag(1)", "nil"},
    {"return CCNode:create():addChild('x')", argError("addChild", 2, "string", "CCNode")},
    {"return CCNode:create():setPosition(nil)", argError("setPosition", 2, "nil", "value")},
    {"return CCNode:create():setAnchorPoint(CCSizeMake(1, 1))",
     argError("setAnchorPoint", 2, "CCSize", "const CCPoint")},
    {"return CCNode.create()", argError("create", 1, "[no object]", "CCNode")},
    // components
    {"local n = CCNode:create() local c = CCComponent:create() c:setName('c') n:addComponent(c)"
     " return rawequal(n:getComponent('c'), c) and n:getComponent(nil) == nil",
     "true"},
    // colour, opacity, layers
    {"local s = CCSprite:create('red.png') s:setColor(ccc3(0, 255, 0)) s:setOpacity(300)"
     " return s:getColor().g .. ',' .. s:getOpacity()",
     "255,255"},
    {"local l = CCLayerColor:create(ccc4(1, 2, 3, 4), 5, 6) return l:getContentSize().width .. l:getOpacity()", "54"},
    {"return CCLayerColor:create(ccc4(1, 2, 3, 4)):getContentSize().width", "64"},
    {"local c = ccc4(256, -1, 1.5, 0/0) return c.r .. c.g .. c.b .. c.a", "255010"},
    {"local g = CCLayerGradient:create(ccc4(255, 0, 0, 255), ccc4(0, 0, 255, 255)) return g:getEndColor().b", "255"},
    {"local s = CCSprite:create('red.png') local b = s:getBlendFunc() return b.src .. ',' .. b.dst", "1,771"},
    {"local s = CCSprite:create('red.png') local b = ccBlendFunc() b.src = GL_SRC_ALPHA s:setBlendFunc(b)"
     " return s:getBlendFunc().src == GL_SRC_ALPHA",
     "true"},
    // camera
    {"local c = CCNode:create():getCamera() c:setEyeXYZ(1, 2, 3) local x, y, z = c:getEyeXYZ()"
     " return x .. y .. z",
     "123"},
    {"return CCCamera:getZEye() > 0 and CCCamera:getZEye() < 1e-6", "true"},
    // director
    {"local s = CCDirector:sharedDirector():getWinSize() return s.width .. 'x' .. s.height", "64x48"},
    {"local d = CCDirector:sharedDirector() local s = CCScene:create() d:runWithScene(s)"
     " return d:getRunningScene()",
     "nil"},
    {"return CCDirector:sharedDirector():getVisibleOrigin().x", "0"},
    // animations and caches
    {"local a = CCAnimation:create() a:addSpriteFrameWithFileName('red.png') a:setDelayPerUnit(0.5)"
     " CCAnimationCache:sharedAnimationCache():addAnimation(a, 'a')"
     " return CCAnimationCache:sharedAnimationCache():animationByName('a'):getDuration()",
     "0.5"},
    {"return CCShaderCache:sharedShaderCache():programForKey('ShaderPositionTextureColor'):getProgram() > 0", "true"},
    {"return kCCNodeOnCleanup .. kCCDirectorProjection3D .. kCCTexture2DPixelFormat_A8", "413"},
};

INSTANTIATE_TEST_SUITE_P(Cocos2d, DrawingSurface, ::testing::ValuesIn(kSurface));

}  // namespace
