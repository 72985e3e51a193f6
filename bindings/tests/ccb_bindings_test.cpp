// CocosBuilder from Lua: a file our writer makes read through CCBReaderLoad
// with the ccb table convention (the document's table and the owner's
// receive their variables, cast to their classes, and their callbacks),
// a sequence run by the fixed step with its callback keyframe and the
// completion handler, and wrong arguments and broken files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/extensions.h"
#include "ccbi_writer.h"
#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScene.h"
#include "engine/extensions/CCControl.h"
#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"
#include "temp_dir.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using namespace ccbi_testing;

namespace {

// A document of the "TestLayer" controller: a title label (its variable
// mTitle), a menu item calling its onItem, a button calling the owner's
// onButton (the owner's variable mButton); "Fade" takes the title's opacity
// from 255 to 0 in 0.5 s and calls onQuarter at 0.25 s.
std::string menuDocument() {
    CcbiWriter w(true);
    w.uint(1);
    w.sequence(0.5f, "Fade", 0, -1).uint(1).callbackKeyframe(0.25f, "onQuarter", 1).uint(0);
    w.sint(-1);
    w.node("CCLayer", 1, 0, 0, "", "TestLayer").prop(kCcbiSize, "contentSize").real(64).real(48).uint(0);
    w.uint(3);
    w.nodeHead("CCLabelTTF", 1, "mTitle").uint(1).uint(0).uint(1);
    w.animated("opacity", kCcbiByte, 2);
    w.keyframe(0, 1).byte(255).keyframe(0.5f, 1).byte(0);
    w.uint(2).uint(0);
    w.prop(kCcbiText, "string").cstring("Title");
    w.prop(kCcbiFloatScale, "fontSize").real(12).uint(0);
    w.uint(0);
    w.node("CCMenu", 1).prop(kCcbiInteger, "tag").sint(2).uint(1);
    w.node("CCMenuItemImage", 2).prop(kCcbiBlock, "block").cstring("onItem").uint(1);
    w.prop(kCcbiInteger, "tag").sint(3).uint(0);
    w.node("CCControlButton", 2, 0, 2, "mButton");
    w.prop(kCcbiBlockCCControl, "ccControl")
        .cstring("onButton")
        .uint(2)
        .uint(cocos2d::extension::CCControlEventTouchUpInside);
    w.prop(kCcbiString, "title|1").cstring("Go");
    w.uint(0);
    return w.finish();
}

class CcbBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path() + "/");
        dir.write("menu.ccbi", menuDocument());
        dir.write("broken.ccbi", menuDocument().substr(0, 40));
        tolua_extensions_ccb_open(host.L());
        ASSERT_EQ("", host.run(R"(
            require "CCBReaderLoad"
            log = {}
            local function note(text) log[#log + 1] = text end
            TestLayer = {}
            ccb["TestLayer"] = TestLayer
            function TestLayer.onItem() note("item") end
            function TestLayer.onQuarter() note("quarter") end
            Owner = {}
            function Owner.onButton(name, control, event) note("button " .. event) end
        )"));
    }
    void TearDown() override {
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath("");
        cocos2d::CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        HeadlessGLTest::TearDown();
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

TEST_F(CcbBindings, TheCcbTablesReceiveVariablesAndCallbacks) {
    ASSERT_EQ("", host.run(R"(
        local proxy = CCBProxy:create()
        node = CCBReaderLoad("menu.ccbi", proxy, Owner)
        local scene = CCScene:create()
        scene:addChild(node)
        CCDirector:sharedDirector():runWithScene(scene)
    )"));
    drawFrame();  // the scene enters
    EXPECT_EQ("CCLayer", host.eval("tolua.type(tolua.cast(node, 'CCLayer'))"));
    EXPECT_EQ("CCLabelTTF Title",
              host.outcome("return tolua.type(TestLayer.mTitle) .. ' ' .. TestLayer.mTitle:getString()"));
    EXPECT_EQ("CCControlButton", host.eval("tolua.type(Owner.mButton)"));
    EXPECT_EQ("CCBAnimationManager TestLayer",
              host.outcome("return tolua.type(TestLayer.mAnimationManager) .. ' '"
                           " .. TestLayer.mAnimationManager:getDocumentControllerName()"));
    EXPECT_EQ("", host.run("tolua.cast(node:getChildByTag(2):getChildByTag(3), 'CCMenuItem'):activate()"
                           " Owner.mButton:sendActionsForControlEvents(CCControlEventTouchUpInside)"));
    EXPECT_EQ("item,button 32", host.eval("table.concat(log, ',')"));

    // "Fade" by the fixed step: the callback keyframe, the completion handler.
    ASSERT_EQ("", host.run(R"(
        log = {}
        local manager = TestLayer.mAnimationManager
        manager:registerScriptHandler(function(name) log[#log + 1] = "done " .. name end)
        manager:runAnimationsForSequenceNamed("Fade")
    )"));
    EXPECT_EQ("Fade", host.eval("TestLayer.mAnimationManager:getRunningSequenceName()"));
    drawFrame();                              // the actions' first step, at 0 s
    for (int i = 0; i < 6; ++i) drawFrame();  // 0.2 s
    EXPECT_EQ("153", host.eval("TestLayer.mTitle:getOpacity()"));
    EXPECT_EQ("", host.eval("table.concat(log, ',')"));
    for (int i = 0; i < 12; ++i) drawFrame();  // 0.6 s
    EXPECT_EQ("quarter,done Fade", host.eval("table.concat(log, ',')"));
    EXPECT_EQ("0 Fade nil",
              host.outcome("local m = TestLayer.mAnimationManager"
                           " return TestLayer.mTitle:getOpacity() .. ' ' .. m:getLastCompletedSequenceName()"
                           " .. ' ' .. tostring(m:getRunningSequenceName())"));
}

TEST_F(CcbBindings, TheOwnerTableByNameReaderCallsAndWrongArguments) {
    // The older form: the proxy owns, ccb[ownerName] receives.
    ASSERT_EQ("", host.run(R"(
        ccb["Named"] = {onButton = function() log[#log + 1] = "named" end}
        local proxy = CCBProxy:create()
        node = CCBReaderLoad("menu.ccbi", proxy, true, "Named")
        ccb["Named"].mButton:sendActionsForControlEvents(CCControlEventTouchUpInside)
    )"));
    EXPECT_EQ("named", host.eval("table.concat(log, ',')"));
    EXPECT_EQ("CCControlButton CCLabelTTF CCLayer",
              host.outcome("local p = CCBProxy:create()"
                           " return p:getNodeTypeName(ccb.Named.mButton) .. ' ' .. p:getNodeTypeName(TestLayer.mTitle)"
                           " .. ' ' .. p:getNodeTypeName(node)"));
    // The reader's own calls.
    EXPECT_EQ(
        "onButton mButton 1 Fade",
        host.outcome("local reader = CCBProxy:create():createCCBReader()"
                     " local n = reader:load('menu.ccbi')"
                     " local m = reader:getAnimationManager()"
                     " local seq = tolua.cast(m:getSequences():objectAtIndex(0), 'CCBSequence')"
                     " return tolua.cast(reader:getOwnerCallbackNames():objectAtIndex(0), 'CCString'):getCString()"
                     " .. ' ' .. tolua.cast(reader:getOwnerOutletNames():objectAtIndex(0), 'CCString'):getCString()"
                     " .. ' ' .. reader:getAnimationManagersForNodes():count() .. ' ' .. seq:getName()"));
    // A broken file gives nil; wrong arguments raise.
    EXPECT_EQ("nil", host.outcome("return tostring(CCBReaderLoad('broken.ccbi', CCBProxy:create(), Owner))"));
    EXPECT_NE("", host.run("CCBProxy:create():readCCBFromFile(1)"));
    EXPECT_NE("", host.run("CCBProxy:create():setCallback(CCNode:create(), 'no function')"));
    EXPECT_NE("", host.run("TestLayer.mAnimationManager:runAnimationsForSequenceNamed()"));
}

}  // namespace
