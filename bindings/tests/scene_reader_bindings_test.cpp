// The scene reader from Lua: the test's scene read through SceneReader, its
// node tree by tag and its components' values, a controller's script
// handlers driven by the director's steps, and the argument rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScene.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCSSceneReader.h"
#include "gl_test_support.h"
#include "scene_fixture.h"
#include "script_errors.h"
#include "script_host.h"

using bindings_testing::argError;
using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

class SceneReaderBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        CCDirector::sharedDirector()->runWithScene(CCScene::create());
        drawFrame();
        const std::string path = studio_testing::writeScene(dir);
        ASSERT_EQ("", host.run("reader = SceneReader:sharedSceneReader()"
                               " root = reader:createNodeWithSceneFile('" +
                               path +
                               "')"
                               " hero = reader:getNodeByTag(10)"
                               " attributes = tolua.cast(hero:getComponent('CCComAttribute'), 'CCComAttribute')"));
    }
    void TearDown() override {
        host.run("SceneReader:purge()");
        CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

TEST_F(SceneReaderBindings, TheTreeAndItsComponentsReadFromLua) {
    for (const studio_testing::SceneObject& o : studio_testing::sceneObjects()) {
        SCOPED_TRACE(o.tag);
        const std::string node = "reader:getNodeByTag(" + std::to_string(o.tag) + ")";
        char expected[160];
        std::snprintf(expected, sizeof expected, "%g %g %g %g %g %s %d", o.x, o.y, o.scaleX, o.scaleY, o.rotation,
                      o.visible ? "true" : "false", o.zOrder);
        EXPECT_EQ(expected, host.outcome("local n = " + node +
                                         " return string.format('%g %g %g %g %g %s %d', n:getPositionX(),"
                                         " n:getPositionY(), n:getScaleX(), n:getScaleY(), n:getRotation(),"
                                         " tostring(n:isVisible()), n:getZOrder())"));
        const std::string parent = o.parentTag < 0 ? "nil" : "reader:getNodeByTag(" + std::to_string(o.parentTag) + ")";
        EXPECT_EQ("true", host.eval("rawequal(" + node + ":getParent(), " + parent + ")"));
    }
    const struct {
        const char* expression;
        const char* value;
    } cases[] = {
        {"rawequal(reader:getNodeByTag(1), root)", "true"},
        {"reader:getNodeByTag(99)", "nil"},
        {"attributes:getInt('hp')", "12"},
        {"attributes:getFloat('speed')", "1.5"},
        {"attributes:getBool('boss')", "true"},
        {"attributes:getCString('title')", "Knight"},
        {"attributes:getInt('none', 5)", "5"},
        {"attributes:getCString('none', 'fallback')", "fallback"},
        {"attributes:getCString('none')", "nil"},
        {"tolua.cast(hero:getComponent('body'), 'CCComRender'):getNode():getContentSize().width", "12"},
        {"tolua.cast(hero:getComponent('hit'), 'CCComAudio'):getFile():match('hit%.wav$')", "hit.wav"},
        {"tolua.cast(hero:getComponent('hit'), 'CCComAudio'):isLoop()", "true"},
        {"hero:getComponent('hit'):getName()", "hit"},
        {"tolua.cast(reader:getNodeByTag(11):getComponent('CCArmature'), 'CCComRender'):getNode():getParent():getTag()",
         "11"},
        {"reader:getNodeByTag(20):getComponent('brain') ~= nil", "true"},
        {"SceneReader:sceneReaderVersion() ~= nil", "true"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, host.eval(c.expression)) << c.expression;

    // Values set from Lua read back; a parse of a missing file says false.
    EXPECT_EQ("7 2.5 false text false",
              host.outcome("attributes:setInt('n', 7) attributes:setFloat('f', 2.5) attributes:setBool('b', false)"
                           " attributes:setCString('s', 'text')"
                           " return string.format('%d %g %s %s %s', attributes:getInt('n'), attributes:getFloat('f'),"
                           " tostring(attributes:getBool('b', true)), attributes:getCString('s'),"
                           " tostring(attributes:parse('none.json')))"));

    // A render component made from Lua shows its node under its owner.
    EXPECT_EQ("true false",
              host.outcome("local sprite = CCSprite:create() local com = CCComRender:create(sprite, 'extra')"
                           " hero:addComponent(com) local shown = rawequal(sprite:getParent(), hero)"
                           " hero:removeComponent('extra')"
                           " return tostring(shown) .. ' ' .. tostring(sprite:getParent() ~= nil)"));
}

TEST_F(SceneReaderBindings, AControllersHandlersHearItsLifeAndSteps) {
    ASSERT_EQ("", host.run("log = {}"
                           " local owner = CCNode:create()"
                           " CCDirector:sharedDirector():getRunningScene():addChild(owner)"
                           " local c = CCComController:create() c:setName('brain')"
                           " c:registerScriptHandler(function(event, com)"
                           "   log[#log + 1] = event .. ' ' .. tolua.type(com) end)"
                           " c:registerScriptUpdateHandler(function(dt) log[#log + 1] = string.format('%.4f', dt) end)"
                           " owner:addComponent(c) controllerOwner = owner"));
    drawFrame();
    drawFrame();
    ASSERT_EQ("", host.run("controllerOwner:removeComponent('brain')"));
    drawFrame();
    char step[16];
    std::snprintf(step, sizeof step, "%.4f", kStep);
    EXPECT_EQ(std::string("enter CCComController,") + step + "," + step + ",exit CCComController",
              host.eval("table.concat(log, ',')"));
}

TEST_F(SceneReaderBindings, WrongArgumentsRaiseErrors) {
    const struct {
        const char* code;
        std::string error;
    } cases[] = {
        {"return reader:createNodeWithSceneFile({})", argError("createNodeWithSceneFile", 2, "table", "string")},
        {"return reader:getNodeByTag('x')", argError("getNodeByTag", 2, "string", "number")},
        {"return attributes:getInt()", argError("getInt", 2, "[no object]", "string")},
        {"return attributes:setBool('k', 1)", argError("setBool", 3, "number", "boolean")},
        {"return CCComController:create():registerScriptHandler(nil)",
         argError("registerScriptHandler", 2, "nil", "value")},
        {"return CCComRender:create(5, 'x')", argError("create", 2, "number", "CCNode")},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error, host.eval("(function() " + std::string(c.code) + " end)()"))
        << c.code;
}

}  // namespace
