// The widgets from Lua: a layout loaded and searched, the views' script
// events with their argument counts, and the argument rules of the widget
// bindings.
#include <gtest/gtest.h>

#include <string>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScheduler.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/studio/CCSGUIReader.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

class WidgetBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(LUMIRA_SOURCE_DIR
                                                                            "/engine/studio/tests/fixtures");
    }
    void TearDown() override {
        cocos2d::extension::GUIReader::purge();
        cocos2d::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) cocos2d::CCDirector::sharedDirector()->getScheduler()->update(kStep);
    }

    ScriptHost host;
};

TEST_F(WidgetBindings, ALayoutLoadsAndItsWidgetsAreFoundByName) {
    ASSERT_EQ("", host.run("root = GUIReader:shareReader():widgetFromJsonFile('layouts/widgets.json') root:retain()"));
    // Pushed under the class the reader declares.
    EXPECT_EQ("Widget", host.eval("tolua.type(root)"));
    EXPECT_EQ("Layout", host.eval("root:getDescription()"));
    EXPECT_EQ("true", host.eval("GUIReader:shareReader():getFilePath():sub(-8) == 'layouts/'"));
    EXPECT_EQ("root", host.eval("root:getName()"));
    EXPECT_EQ("Widget", host.eval("tolua.type(UIHelper:seekWidgetByName(root, 'ok'))"));
    EXPECT_EQ("Button", host.eval("UIHelper:seekWidgetByName(root, 'ok'):getDescription()"));
    EXPECT_EQ("40 20", host.eval("(function() local s = UIHelper:seekWidgetByName(root, 'ok'):getSize()"
                                 " return s.width .. ' ' .. s.height end)()"));
    EXPECT_EQ("nil", host.eval("UIHelper:seekWidgetByName(root, 'unknown')"));
    EXPECT_EQ("check", host.eval("UIHelper:seekWidgetByTag(root, 4):getName()"));
    EXPECT_EQ("column", host.eval("root:getChildByName('column'):getName()"));
    EXPECT_EQ("6", host.eval("root:getChildrenCount()"));
    EXPECT_EQ("true", host.eval("tolua.cast(UIHelper:seekWidgetByName(root, 'check'), 'CheckBox'):getSelectedState()"));
    EXPECT_EQ("nil", host.eval("GUIReader:shareReader():widgetFromJsonFile('missing.json')"));
    ASSERT_EQ("", host.run("root:release()"));
}

TEST_F(WidgetBindings, ViewsRaiseTheirEventsWithTheirArgumentCounts) {
    ASSERT_EQ("", host.run(R"(
        calls = {}
        local function record(...)
            local n = select('#', ...)
            local args = {...}
            local text = {}
            for i = 1, n do
                local v = args[i]
                text[i] = (rawequal(v, pages) or rawequal(v, scroll)) and 'view'
                          or type(v) == 'number' and string.format('%g', v) or tostring(v)
            end
            calls[#calls + 1] = n .. ':' .. table.concat(text, ',')
        end
        pages = PageView:create()
        pages:setSize(CCSizeMake(100, 50))
        for i = 1, 3 do pages:addPage(Layout:create()) end
        pages:registerScriptHandler(record)
        pages:retain()
        pages:onEnter()
        pages:scrollToPage(1)
        scroll = ScrollView:create()
        scroll:setSize(CCSizeMake(100, 100))
        scroll:setInnerContainerSize(CCSizeMake(100, 300))
        scroll:registerScriptHandler(record)
        scroll:retain()
        scroll:onEnter()
        scroll:jumpToBottom()
        scroll:scrollToTop(0.1, false)
    )"));
    frames(10);
    // The stop as the scroll starts, then the steps and the edge, then the
    // stop where it arrived; the page turns meanwhile.
    ASSERT_EQ("", host.run("scrolls = {} for _, c in ipairs(calls) do"
                           " if c:find('scroll') then scrolls[#scrolls + 1] = c end end"));
    EXPECT_EQ("5:scrolling,view,ScrollView,0,0", host.eval("scrolls[1]"));
    EXPECT_EQ("5:scrolling,view,ScrollView,0,0", host.eval("scrolls[2]"));
    EXPECT_EQ("2:scrollToTop,view", host.eval("scrolls[#scrolls - 1]"));
    EXPECT_EQ("5:scrolling,view,ScrollView,0,-200", host.eval("scrolls[#scrolls]"));
    EXPECT_EQ("1", host.eval("(function() local n = 0 for _, c in ipairs(calls) do"
                             " if c:find('turning') then n = n + 1 assert(c == '4:turning,view,PageView,1', c) end"
                             " end return n end)()"));
    ASSERT_EQ("", host.run("pages:onExit() pages:release() scroll:onExit() scroll:release()"));
}

TEST_F(WidgetBindings, ScriptListenersGetTheSenderAndTheEventType) {
    ASSERT_EQ("", host.run(R"(
        got = {}
        pages = PageView:create()
        pages:setSize(CCSizeMake(100, 50))
        pages:addPage(Layout:create())
        pages:addPage(Layout:create())
        pages:addEventListenerPageView(function(sender, kind)
            got[#got + 1] = tostring(rawequal(sender, pages)) .. ' ' .. kind .. ' ' .. select('#', sender, kind)
        end)
        pages:retain()
        pages:onEnter()
        pages:scrollToPage(1)
    )"));
    frames(10);
    EXPECT_EQ("true 0 2", host.eval("table.concat(got, ';')"));
    // A new listener replaces the old one.
    ASSERT_EQ("", host.run("pages:addEventListenerPageView(function() got[#got + 1] = 'second' end)"
                           " pages:scrollToPage(0)"));
    frames(10);
    EXPECT_EQ("true 0 2;second", host.eval("table.concat(got, ';')"));
    ASSERT_EQ("", host.run("pages:onExit() pages:release()"));
}

// A layout in a touch group in the running scene, touched through the view.
TEST_F(WidgetBindings, ALoadedLayoutsButtonCallsItsScriptHandlersWithTheirArguments) {
    cocos2d::CCEGLView* view = cocos2d::CCEGLView::sharedOpenGLView();
    view->setDesignResolutionSize(480, 320, cocos2d::kResolutionExactFit);
    ASSERT_EQ("", host.run(R"(
        local scene = CCScene:create()
        local group = TouchGroup:create()
        scene:addChild(group)
        root = GUIReader:shareReader():widgetFromJsonFile('layouts/widgets.json')
        group:addWidget(root)
        local ok = UIHelper:seekWidgetByName(root, 'ok')
        ok:setPosition(ccp(240, 160))
        heard = {}
        ok:addTouchEventListener(function(...)
            local sender, kind = ...
            heard[#heard + 1] = 'listener ' .. select('#', ...) .. ' ' .. tostring(rawequal(sender, ok)) .. ' ' .. kind
        end)
        ok:registerScriptHandler(function(...)
            local name, widget = ...
            heard[#heard + 1] = name .. ' ' .. select('#', ...) .. ' ' .. tostring(rawequal(widget, ok))
        end)
        CCDirector:sharedDirector():runWithScene(scene)
    )"));
    drawFrame();
    // Design (240, 160) is the middle of the 64 x 48 frame.
    int id = 0;
    float x = 32;
    float y = 24;
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesMove(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
    // The node events have one argument, the widget events two; each
    // native listener call comes first.
    EXPECT_EQ(
        "enter 1 false;enterTransitionFinish 1 false;"
        "listener 2 true 0;pushDown 2 true;listener 2 true 1;move 2 true;listener 2 true 2;releaseUp 2 true",
        host.eval("table.concat(heard, ';')"));
    // From the script, through the group's own entry points.
    ASSERT_EQ("", host.run(R"(
        heard = {}
        local touch = CCTouch:new()
        touch:setTouchInfo(0, 400, 400)
        local group = tolua.cast(root:getParent():getParent(), 'TouchGroup')
        heard[1] = tostring(group:ccTouchBegan(touch, nil))
        group:ccTouchEnded(touch, nil)
    )"));
    EXPECT_EQ("false", host.eval("table.concat(heard, ';')")) << "nothing there";
    cocos2d::CCDirector::sharedDirector()->getTouchDispatcher()->removeAllDelegates();
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class WidgetSurface : public WidgetBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(WidgetSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

const Case kSurface[] = {
    {"local w = Widget:create() w:setTouchPassedEnabled(true) return w:isTouchPassedEnabled()", "true"},
    {"local w = Widget:create() w:setTouchPassedEnabled(true) w:setTouchPassedEnabled(nil)"
     " return w:isTouchPassedEnabled()",
     "false"},
    {"return Widget:create():setTouchPassedEnabled('yes')", argError("setTouchPassedEnabled", 2, "string", "boolean")},
    {"local w = Widget:create() w:setTouchControlEnabled(false) return w:isTouchControlEnabled()", "false"},
    {"local w = Button:create() w:setTouchControlEnabled(false) return w:clone():isTouchControlEnabled()", "true"},
    {"return Widget:create():isTouchControlEnabled()", "true"},
    {"local b = Button:create() b:loadTextureMask(nil) return b:hitTest(ccp(0, 0))", "true"},
    {"local b = Button:create() b:loadTextureMask('nothing.bin') return b:getDescription()", "Button"},
    {"local s = ScrollView:create() s:setChildFocusCancelOffset(3.9) s:setChildFocusCancelOffsetPoint(ccp(1, 2))"
     " s:setDirtectTouchDirection(true) s:checkChildrenVisibility() return s:getDescription()",
     "ScrollView"},
    {"return ScrollView:create():setChildFocusCancelOffsetPoint(nil)",
     argError("setChildFocusCancelOffsetPoint", 2, "nil", "value")},
    {"local p = PageView:create() p:setChildFocusCancelOffset(4) p:setChildFocusCancelOffsetLimit(ccp(0, 30))"
     " return p:getCurPageIndex()",
     "0"},
    {"return tolua.type(ScrollView:create().__UIScrollInterface__)", "UIScrollInterface"},
    {"local l = Layout:create() l:setSize(CCSizeMake(20, 10)) l:setBackGroundColorType(LAYOUT_COLOR_SOLID)"
     " l:setBackGroundColor(ccc3(1, 2, 3)) return l:getBackGroundColorType() .. l:getSize().width",
     "120"},
    {"local w = ImageView:create() w:setName('x') local p = Layout:create() p:addChild(w)"
     " return rawequal(p:getChildByName('x'), w)",
     "true"},
    {"local p = RelativeLayoutParameter:create() p:setAlign(RELATIVE_CENTER_IN_PARENT) p:setMargin(1, 2, 3, 4)"
     " local l, t, r, b = p:getMargin() return p:getAlign() .. l .. t .. r .. b",
     "51234"},
    {"local w = Widget:create() w:setColor(ccc3(10, 20, 30)) w:setOpacity(300) return w:getColor().g .. w:getOpacity()",
     "20255"},
    {"return UIHelper:seekWidgetByName(nil, 'x')", "nil"},
    {"return UIHelper.seekWidgetByName(Widget:create(), 'x')", argError("seekWidgetByName", 1, "Widget", "UIHelper")},
    {"return TOUCH_EVENT_CANCELED .. SCROLLVIEW_DIR_BOTH .. RELATIVE_LOCATION_BELOW_RIGHTALIGN", "3321"},
    // text widgets
    {"local l = Label:create() local back = l:setText('hi') return back .. l:getStringValue() .. l:getStringLength()",
     "hihi2"},
    {"local l = Label:create() return l:setText(nil) .. l:getStringLength()", "0"},
    {"local l = Label:create() l:setFontSize(20.9) l:setFontName('Helvetica') return l:getFontSize() .. "
     "l:getFontName()",
     "20Helvetica"},
    {"local b = Button:create() b:setTitleText('Go') b:setTitleFontSize(18) b:setTitleColor(ccc3(1, 2, 3))"
     " return b:getTitleText() .. b:getTitleFontSize() .. b:getTitleColor().b .. tolua.type(b:getTitleRenderer())",
     "Go183CCLabelTTF"},
    {"local b = Button:create() return rawequal(b:getTitleRenderer(), b:getTitleRenderer())", "true"},
    {"local t = TextField:create() t:setMaxLengthEnabled(true) t:setMaxLength(3) t:setText('abcdef')"
     " return t:getStringValue()",
     "abc"},
    {"local t = TextField:create() t:setPlaceHolder('who') return t:getPlaceHolder() .. t:getDescription()",
     "whoTextField"},
    {"local a = LabelAtlas:create() a:setStringValue('42') return a:getStringValue()", "42"},
    {"local b = LabelBMFont:create() b:setText('AB') b:setFntFile('') return b:getStringValue() .. b:getDescription()"
     " .. tolua.type(b)",
     "ABLabelBMFontLabelBMFont"},
    {"return LabelBMFont:create():setText({})", argError("setText", 2, "table", "string")},
    // Margin in its constructor forms, and setMargin taking one as 2.x scripts pass it.
    {"local m = Margin(1, 2, 3, 4) local c = Margin:new(m) m.left = 9"
     " return m.left .. m.top .. m.right .. m.bottom .. c.left .. tostring(Margin():equals(Margin(0, 0, 0, 0)))",
     "92341true"},
    {"local m = Margin() m:setMargin(5, 6, 7, 8) local p = LinearLayoutParameter:create() p:setMargin(m)"
     " m.left = 0 local l, t, r, b = p:getMargin() return l .. t .. r .. b",
     "5678"},
    {"return LayoutParameter:create():setMargin(CCSize(1, 2))", argError("setMargin", 2, "CCSize", "number")},
};

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetSurface, ::testing::ValuesIn(kSurface));

}  // namespace
