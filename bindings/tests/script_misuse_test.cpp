// Script calls with values a careless or hostile script passes: each ends in
// a Lua error or a harmless result, never in a crash, a hang or gigabytes.
// Each row runs in a scene that is drawn for a few frames afterwards, so
// what a call left dangling is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCScene.h"
#include "engine/CCTexture2D.h"
#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"

using bindings_testing::argError;
using bindings_testing::kWhere;
using bindings_testing::ScriptHost;

namespace {

struct Row {
    std::string lua;  // a chunk body; `scene` runs, `fits(node)` is defined
    std::string expected;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.lua; }

std::string notRetained(const char* function) {
    return std::string("error: ") + kWhere + "error in function '" + function +
           "': the script did not retain this object";
}

// A label's bitmap: no side beyond the texture limit, no more pixels than a
// 4096 x 4096 texture holds.
constexpr const char* kPrelude = R"(
    function fits(node)
        local s = node:getContentSize()
        return s.width <= limit and s.height <= limit and s.width * s.height <= 4096 * 4096
    end
)";

std::vector<Row> rows() {
    return {
        // Positions and capacities.
        {"return getUTF8CharaterByteLen('abc', 1e9)", "0"},
        {"return getUTF8CharaterByteLen('abc', 3) .. getUTF8CharaterByteLen('a\\195\\169', 1)", "02"},
        {"local n = 0 for _, c in ipairs({1e308, 1e9, 2^31, -1}) do"
         " local a = CCArray:createWithCapacity(c) a:addObject(scene) n = n + a:count() end return n",
         "4"},

        // What a widget holds stays alive while it uses it.
        {"local sv = ScrollView:create() sv:setSize(CCSizeMake(40, 40)) sv:setInnerContainerSize(CCSizeMake(40, 90))"
         " scene:addChild(sv) sv:getInnerContainer():removeFromParentAndCleanup(true) sv:scrollToBottom(0.1, true)"
         " return sv:getChildrenCount()",
         "0"},
        {"local lv = ListView:create() lv:setSize(CCSizeMake(40, 40)) scene:addChild(lv)"
         " lv:getInnerContainer():removeFromParentAndCleanup(true) lv:pushBackCustomItem(Layout:create())"
         " lv:pushBackCustomItem(Layout:create()) lv:scrollToBottom(0.1, true) return lv:getItems():count()",
         "2"},
        {"local b = Button:create() scene:addChild(b) b:setTitleText('x')"
         " b:getTitleRenderer():removeFromParentAndCleanup(true) b:setTitleText('y') return b:getTitleText()",
         "y"},
        {"local b = Button:create() scene:addChild(b) b:removeChildByTag(-1) b:setBright(false)"
         " b:setScale9Enabled(true) b:setBright(true) return b:getChildByTag(-1) ~= nil",
         "true"},
        {"local c = CustomLabelRich:create() scene:addChild(c) c:setText('x')"
         " c:getVirtualRenderer():removeFromParentAndCleanup(true) c:setText('y') return c:getStringValue()",
         "y"},
        {"local l = Layout:create() scene:addChild(l) l:setBackGroundColorType(1)"
         " l:removeChildByTag(-1) l:setBackGroundColorType(0) return l:getChildByTag(-1)",
         "nil"},
        // The containers a widget or a node reads are views a script cannot
        // change: a foreign object in them would be taken for what they hold.
        {"scene:addChild(CCNode:create()) scene:getChildren():addObject(CCArray:create())",
         argError("addObject", 1, "const CCArray", "CCArray")},
        {"scene:addChild(CCNode:create()) return tolua.cast(scene:getChildren(), 'CCArray')", "nil"},
        {"local lv = ListView:create() lv:pushBackCustomItem(Layout:create()) lv:getItems():removeAllObjects()",
         argError("removeAllObjects", 1, "const CCArray", "CCArray")},
        {"local pv = PageView:create() pv:addPage(Layout:create()) pv:getPages():insertObject(scene, 0)",
         argError("insertObject", 1, "const CCArray", "CCArray")},
        {"local w = Widget:create() w:addNode(CCNode:create()) w:getNodes():removeLastObject()",
         argError("removeLastObject", 1, "const CCArray", "CCArray")},

        // Handlers that start again what raised them.
        {"local a, b, calls = CCNode:create(), CCNode:create(), 0 scene:addChild(a) scene:addChild(b)"
         " a:registerScriptHandler(function(e) if e == 'cleanup' then calls = calls + 1"
         " scene:removeAllChildrenWithCleanup(true) end end)"
         " scene:removeAllChildrenWithCleanup(true) return calls .. ' ' .. scene:getChildrenCount()",
         "1 0"},
        {"local n, calls = CCNode:create(), 0 n:registerScriptHandler(function(e)"
         " if e == 'cleanup' then calls = calls + 1 n:cleanup() end end) n:cleanup() return calls",
         "1"},
        {"local n, exits = CCNode:create(), 0 scene:addChild(n) n:registerScriptHandler(function(e)"
         " if e == 'exit' then exits = exits + 1 n:removeFromParentAndCleanup(true) n:onExit() end end)"
         " scene:removeChild(n, true) return exits .. ' ' .. scene:getChildrenCount() .. ' ' .. "
         "tostring(n:getParent())",
         "1 0 nil"},
        {"local sv, calls = ScrollView:create(), 0 sv:setSize(CCSizeMake(40, 40))"
         " sv:setInnerContainerSize(CCSizeMake(40, 90)) scene:addChild(sv) sv:registerScriptHandler(function()"
         " calls = calls + 1 sv:scrollToBottom(0.1, true) sv:setInnerContainerSize(CCSizeMake(40, 90 + calls)) end)"
         " sv:scrollToBottom(0.1, true) return calls",
         "1"},

        // release and autorelease give back only a script's own retains.
        {"CCNode:create():autorelease()", notRetained("autorelease")},
        {"local n = CCNode:create() scene:addChild(n) n:release()", notRetained("release")},
        {"local n = CCNode:create() n:retain() n:release() n:release()", notRetained("release")},
        {"local n = CCNode:create() n:retain() n:autorelease() n:autorelease()", notRetained("autorelease")},
        {"local n = CCNode:create() n:retain() n:retain() n:release() n:autorelease() return n:retainCount()", "2"},
        {"local a = CCArray:create() a:retain() scene:addChild(CCNode:create()) a:addObject(scene)"
         " a:release() return scene:retainCount() > 1",
         "true"},

        // tolua's own table.
        {"tolua.inherit(1, 1)", argError("inherit", 1, "number", "table")},
        {"tolua.inherit()", argError("inherit", 1, "nil", "table")},
        {"tolua.inherit({}, 5)", argError("inherit", 2, "number", "userdata")},
        {"local t = {} tolua.inherit(t, scene) return rawequal(tolua.cast(t, 'CCNode'), scene)", "true"},
        {"local t = {} tolua.inherit(t, nil) return tolua.cast(t, 'CCNode')", "nil"},
        {"return tolua.cast(newproxy(true), 'CCNode')", argError("cast", 1, "[undefined]", "userdata")},
        {"return tolua.cast(5, 'CCNode')", argError("cast", 1, "number", "userdata")},
        {"return tolua.cast({['.c_instance'] = newproxy(true)}, 'CCNode')",
         argError("cast", 1, "[undefined]", "userdata")},
        {"return tolua.cast(nil, 'CCNode')", "nil"},
        {"return tolua.cast(scene, 5)", argError("cast", 2, "number", "string")},
        {"return tolua.cast(scene:getContentSize(), 'CCSize')", "nil"},
        {"tolua.setpeer(scene, 5)", argError("setpeer", 2, "number", "table")},
        {"tolua.setpeer(5, {})", argError("setpeer", 1, "number", "userdata")},
        {"tolua.setpeer(newproxy(true), {})", argError("setpeer", 1, "[undefined]", "userdata")},
        {"tolua.setpeer(scene, {x = 1}) local p = tolua.getpeer(scene) tolua.setpeer(scene, nil)"
         " return p.x .. tostring(tolua.getpeer(scene))",
         "1nil"},
        {"return tolua.getpeer()", argError("getpeer", 1, "nil", "userdata")},
        {"return tolua.type()", argError("type", 1, "[no object]", "value")},
        {"return tolua.type(scene, 1)", "CCScene"},
        {"return tolua.takeownership(newproxy(true)) or tolua.releaseownership(newproxy(true))", "false"},

        // Labels: stroke, blur and dimensions bounded by the texture limit.
        {"local l = CCLabelTTF:create('x', 'Helvetica', 12) l:enableShadow(CCSizeMake(1, 1), 1, 1e9) return fits(l)",
         "true"},
        {"local l = CCLabelTTF:create('x', 'Helvetica', 12) l:enableStroke(ccc3(1, 2, 3), 1e9) return fits(l)", "true"},
        {"local l = CCLabelTTF:create('x', 'Helvetica', 12) l:setDimensions(CCSizeMake(1e9, 1e9)) return fits(l)",
         "true"},
        {"local l = CCLabelTTF:create('x', 'Helvetica', 12) l:setFontSize(5000) return fits(l)", "true"},
        {"local l = CCRichLabelTTF:create('x', 'Helvetica', 12) l:enableShadow(CCSizeMake(1, 1), -1, 1e9)"
         " l:enableStroke(ccc3(1, 2, 3), 1e9) return fits(l) and l:getContentSize().width > 0",
         "true"},
        {"local l = CCRichLabelTTF:create('x', 'Helvetica', 12) l:setDimensions(CCSizeMake(9000, 9000)) return fits(l)",
         "true"},
        {"local c = CustomLabel:create() c:setText('x') c:enableShadow(CCSizeMake(1, 1), 1, 1e9)"
         " c:enableStroke(ccc3(1, 2, 3), 1e9) return fits(c)",
         "true"},
        {"local c = CustomLabelRich:create() c:setText('x') c:setTextAreaSize(CCSizeMake(1e9, 1e9)) return fits(c)",
         "true"},
    };
}

class ScriptMisuse : public engine_testing::HeadlessGLTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCScene* scene = cocos2d::CCScene::create();
        cocos2d::CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();
        host.stack()->pushCCObject(scene, "CCScene");
        lua_setglobal(host.L(), "scene");
        lua_pushnumber(host.L(), cocos2d::CCTexture2D::maxTextureSize());
        lua_setglobal(host.L(), "limit");
        ASSERT_EQ("", host.run(kPrelude));
    }

    ScriptHost host;
};

TEST_P(ScriptMisuse, EndsInAnErrorOrAHarmlessResult) {
    EXPECT_EQ(GetParam().expected, host.outcome(GetParam().lua));
    for (int i = 0; i < 3; ++i) drawFrame();
}

INSTANTIATE_TEST_SUITE_P(Rows, ScriptMisuse, ::testing::ValuesIn(rows()));

}  // namespace
