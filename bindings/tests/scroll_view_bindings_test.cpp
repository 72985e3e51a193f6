// The scroll and table views from Lua: a script table of 1,000 cells
// scrolled through, asking its handlers only for the cells in sight and
// recycling them; the handlers' arguments and answers; taps on cells through
// the GL view; scroll view offsets, bounds and handlers; wrong arguments and
// wrong answers.
#include <gtest/gtest.h>

#include <string>

#include "bindings/extensions.h"
#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"

using bindings_testing::argError;
using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;

namespace {

class ScrollViewBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // The launch opens the extensions' module after the stack is built.
        tolua_extensions_ccb_open(host.L());
        // A top-down table 60 x 40 at (0, 0) of the 64 x 48 frame whose
        // handlers note what they are asked.
        ASSERT_EQ("", host.run(R"(
            function makeTable(count, height, width)
                local t = CCTableView:create(CCSizeMake(60, 40))
                log = {asked = {}, made = 0, recycled = 0, touched = {}, scrolls = 0}
                t:setVerticalFillOrder(kCCTableViewFillTopDown)
                t:registerScriptHandler(function(tbl) return count end, CCTableView.kNumberOfCellsInTableView)
                t:registerScriptHandler(function(tbl, idx) return height, width end, CCTableView.kTableCellSizeForIndex)
                t:registerScriptHandler(function(tbl, idx)
                    log.asked[#log.asked + 1] = idx
                    local cell = tbl:dequeueCell()
                    if not cell then
                        cell = CCTableViewCell:new()
                        cell:autorelease()
                        log.made = log.made + 1
                    end
                    return cell
                end, CCTableView.kTableCellSizeAtIndex)
                t:registerScriptHandler(function(tbl, cell) log.recycled = log.recycled + 1 end,
                                        CCTableView.kTableCellWillRecycle)
                t:registerScriptHandler(function(tbl) log.scrolls = log.scrolls + 1 end, CCTableView.kTableViewScroll)
                for _, kind in ipairs({'kTableCellTouched', 'kTableCellHighLight', 'kTableCellUnhighLight'}) do
                    t:registerScriptHandler(function(tbl, cell)
                        log.touched[#log.touched + 1] = kind .. ' ' .. cell:getIdx() .. ' ' .. tolua.type(tbl)
                    end, CCTableView[kind])
                end
                t:reloadData()
                return t
            end
            function asked() return table.concat(log.asked, ',') end
        )"));
    }

    ScriptHost host;
};

TEST_F(ScrollViewBindings, AScriptTableOfAThousandCellsAsksOnlyForCellsInSight) {
    ASSERT_EQ("", host.run("t = makeTable(1000, 10, 60)"));
    EXPECT_EQ("0,1,2,3", host.eval("asked()"));
    EXPECT_EQ("10000 60", host.outcome("local s = t:getContainer():getContentSize() return s.height .. ' ' .. s.width"));
    EXPECT_EQ("9990 9960", host.outcome("return t:cellAtIndex(0):getPositionY() .. ' ' .. t:cellAtIndex(3):getPositionY()"));
    EXPECT_EQ("nil nil", host.outcome("return tostring(t:cellAtIndex(4)) .. ' ' .. tostring(t:cellAtIndex(-1))"));

    // Down through the table 3 points at a time: each cell asked for once,
    // no more than five made, every other one recycled.
    ASSERT_EQ("", host.run("log.asked = {} for y = t:minContainerOffset().y + 3, 0, 3 do"
                           " t:setContentOffset(ccp(0, y)) end"));
    EXPECT_EQ("996 true 5", host.outcome("local seen, n, once = {}, 0, true"
                                         " for _, i in ipairs(log.asked) do"
                                         "   if seen[i] then once = false end seen[i] = true n = n + 1 end"
                                         " return n .. ' ' .. tostring(once) .. ' ' .. log.made"));
    EXPECT_EQ("true", host.eval("log.recycled == #log.asked"));
    EXPECT_EQ("true", host.eval("log.scrolls >= 3300"));
    EXPECT_EQ("999 0", host.outcome("return t:cellAtIndex(999):getIdx() .. ' ' .. t:cellAtIndex(999):getPositionY()"));
    // A recycled cell forgets its index.
    EXPECT_EQ("4294967295", host.outcome("return t:dequeueCell():getIdx()"));

    // The size handler answers height, then width: a horizontal table lays
    // its cells out by the second answer.
    ASSERT_EQ("", host.run("h = makeTable(100, 10, 25) h:setDirection(kCCScrollViewDirectionHorizontal)"
                           " log.asked = {} h:reloadData()"));
    EXPECT_EQ("0,1,2", host.eval("asked()"));
    EXPECT_EQ("2500 50", host.outcome("return h:getContainer():getContentSize().width .. ' '"
                                      " .. h:cellAtIndex(2):getPositionX()"));
    host.endFrame();
}

TEST_F(ScrollViewBindings, TapsReachTheCellHandlersThroughTheView) {
    ASSERT_EQ("", host.run("t = makeTable(20, 10, 60) local scene = CCScene:create() scene:addChild(t)"
                           " CCDirector:sharedDirector():runWithScene(scene)"));
    drawFrame();
    // Cell 0 spans GL y 30..40 of the 48-point frame: the view's y 8..18.
    ASSERT_EQ("", host.run("local v = CCEGLView:sharedOpenGLView()"
                           " v:handleTouchesBegin(1, {0}, {30}, {12}) v:handleTouchesEnd(1, {0}, {30}, {12})"
                           " v:handleTouchesBegin(1, {0}, {30}, {42}) v:handleTouchesEnd(1, {0}, {30}, {42})"));
    EXPECT_EQ("kTableCellHighLight 0 CCTableView,kTableCellUnhighLight 0 CCTableView,"
              "kTableCellTouched 0 CCTableView,kTableCellHighLight 3 CCTableView,"
              "kTableCellUnhighLight 3 CCTableView,kTableCellTouched 3 CCTableView",
              host.eval("table.concat(log.touched, ',')"));
    // Dragged: highlighted, then let go of, never touched.
    ASSERT_EQ("", host.run("log.touched = {} local v = CCEGLView:sharedOpenGLView()"
                           " v:handleTouchesBegin(1, {0}, {30}, {12}) v:handleTouchesMove(1, {0}, {30}, {30})"
                           " v:handleTouchesEnd(1, {0}, {30}, {30})"));
    EXPECT_EQ("kTableCellHighLight 0 CCTableView,kTableCellUnhighLight 0 CCTableView",
              host.eval("table.concat(log.touched, ',')"));
}

TEST_F(ScrollViewBindings, ScrollViewsFromScripts) {
    ASSERT_EQ("", host.run("v = CCScrollView:create(CCSizeMake(40, 30)) v:setContentSize(CCSizeMake(100, 90))"
                           " calls = {} v:registerScriptHandler(function(view)"
                           "   calls[#calls + 1] = 'scroll ' .. tolua.type(view) end, CCScrollView.kScrollViewScroll)"
                           " v:registerScriptHandler(function(view) calls[#calls + 1] = 'zoom' end,"
                           "   CCScrollView.kScrollViewZoom)"));
    EXPECT_EQ("-60 -60 0 0", host.outcome("local lo, hi = v:minContainerOffset(), v:maxContainerOffset()"
                                          " return lo.x .. ' ' .. lo.y .. ' ' .. hi.x .. ' ' .. hi.y"));
    EXPECT_EQ("2 true true true", host.outcome("return v:getDirection() .. ' ' .. tostring(v:isBounceable()) .. ' '"
                                               " .. tostring(v:isClippingToBounds()) .. ' ' .. tostring(v:isTouchEnabled())"));
    EXPECT_EQ("0 0 scroll CCScrollView", host.outcome("v:setBounceable(false) v:setContentOffset(ccp(10, 10))"
                                                      " local o = v:getContentOffset()"
                                                      " return o.x .. ' ' .. o.y .. ' ' .. calls[1]"));
    EXPECT_EQ("-1 -20", host.outcome("v:setDirection(kCCScrollViewDirectionNone) v:setContentOffset(ccp(-20, -20))"
                                     " return v:getDirection() .. ' ' .. v:getContentOffset().y"));
    EXPECT_EQ("2 zoom -20 -15", host.outcome("calls = {} v:setContentOffset(ccp(0, 0)) v:setZoomScale(2)"
                                             " local o = v:getContentOffset()"
                                             " return v:getZoomScale() .. ' ' .. calls[2] .. ' ' .. o.x .. ' ' .. o.y"));
    // Over half a second of the scheduler's fixed steps.
    ASSERT_EQ("", host.run("v:setZoomScale(1) v:setContentOffsetInDuration(ccp(-60, -30), 0.5)"
                           " local scene = CCScene:create() scene:addChild(v)"
                           " CCDirector:sharedDirector():runWithScene(scene)"));
    for (int i = 0; i < 17; ++i) drawFrame();
    EXPECT_EQ("-60 -30", host.outcome("local o = v:getContentOffset() return o.x .. ' ' .. o.y"));
    // The node's own event handler keeps its one-argument form.
    EXPECT_EQ("true 0", host.outcome("v:registerScriptHandler(function() end) local on = v:getScriptHandler() ~= 0"
                                     " v:unregisterScriptHandler() return tostring(on) .. ' ' .. v:getScriptHandler()"));
    EXPECT_EQ("0", host.outcome("v:unregisterScriptHandler(CCScrollView.kScrollViewZoom)"
                                " return v:getScriptHandler(CCScrollView.kScrollViewZoom)"));
}

TEST_F(ScrollViewBindings, WrongArgumentsAndWrongAnswers) {
    struct Row {
        const char* body;
        std::string expected;
    } rows[] = {
        {"return CCTableView:create()", argError("create", 2, "[no object]", "const CCSize")},
        {"return CCTableView:create(CCSizeMake(1, 1)):cellAtIndex('x')", argError("cellAtIndex", 2, "string", "number")},
        {"CCScrollView:create():registerScriptHandler(function() end, 42)",
         "error: [string \"test\"]:1: CCScrollView:registerScriptHandler: no handler kind 42"},
        {"return CCScrollView:create():setContentOffset(nil)", argError("setContentOffset", 2, "nil", "value")},
        {"local t = CCTableView:create(CCSizeMake(1, 1)) t:removeCellAtIndex(-1) t:insertCellAtIndex(0/0)"
         " return t:getContainer():getContentSize().height",
         "0"},
        {"return CCTableView.kTableCellSizeAtIndex .. ' ' .. CCTableView.kNumberOfCellsInTableView .. ' ' .."
         " kCCTableViewFillBottomUp .. ' ' .. CCScrollView.kScrollViewZoom",
         "7 8 1 1"},
        // Answers that are not what the table asks for.
        {"local t = makeTable(-5, 10, 60) return #log.asked", "0"},
        {"local t = makeTable(3, 'a', 'b') return t:getContainer():getContentSize().height", "0"},
        {"local t = makeTable(3, 10) return t:getContainer():getContentSize().height", "0"},
        {"local t = makeTable(3, 10, 60) t:registerScriptHandler(function() return CCNode:create() end,"
         " CCTableView.kTableCellSizeAtIndex) t:reloadData() return tostring(t:cellAtIndex(0))",
         "nil"},
        {"local t = makeTable(3, 10, 60) t:registerScriptHandler(function() error('no') end,"
         " CCTableView.kNumberOfCellsInTableView) t:reloadData() return tostring(t:cellAtIndex(0))",
         "nil"},
        {"local t = makeTable(3, 10, 60) t:unregisterAllScriptHandler() t:reloadData()"
         " return t:getScriptHandler(CCTableView.kNumberOfCellsInTableView) .. ' ' .. tostring(t:cellAtIndex(0))",
         "0 nil"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        EXPECT_EQ(row.expected, host.outcome(row.body));
        host.endFrame();
    }
}

}  // namespace
