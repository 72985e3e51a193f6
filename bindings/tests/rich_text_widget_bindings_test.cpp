// RichText from Lua: elements laid out on lines as the labels' sizes give,
// the element list edited by place, and every bound a script can cross
// raising a Lua error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/CCLabelTTF.h"
#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;

namespace {

using bindings_testing::argError;

class RichTextWidgetBindings : public HeadlessGLTest {
protected:
    ScriptHost host;
};

TEST_F(RichTextWidgetBindings, AScriptLaysElementsOutOnLines) {
    // "Hi" and a 30 x 10 node in a 40-wide widget: the node goes below when
    // it does not fit beside the text.
    const cocos2d::CCSize hi = cocos2d::CCLabelTTF::create("Hi", "Helvetica", 20)->getContentSize();
    ASSERT_GT(hi.width, 10.0f);
    ASSERT_EQ("", host.run(R"(
        rich = RichText:create()
        rich:ignoreContentAdaptWithSize(false)
        rich:setSize(CCSize(40, 100))
        rich:setVerticalSpace(4)
        local node = CCNode:create()
        node:setContentSize(CCSize(30, 10))
        rich:pushBackElement(RichElementText:create(1, ccc3(255, 0, 0), 200, 'Hi', 'Helvetica', 20))
        rich:pushBackElement(RichElementCustomNode:create(2, ccc3(0, 255, 0), 255, node))
        rich:insertElement(RichElementText:create(3, ccc3(0, 0, 255), 255, '', 'Helvetica', 20), 0)
        rich:removeElement(0)
        rich:formatText()
        kids = rich:getVirtualRenderer():getChildren()
    )"));
    EXPECT_EQ("2", host.eval("rich:getLineCount()"));
    EXPECT_EQ("2", host.eval("kids:count()"));
    EXPECT_EQ("RichText", host.eval("rich:getDescription()"));
    EXPECT_EQ("0 " + std::to_string(static_cast<int>(std::floor(100 - hi.height))),
              host.eval("(function() local n = tolua.cast(kids:objectAtIndex(0), 'CCNode')"
                        " return n:getPositionX() .. ' ' .. math.floor(n:getPositionY()) end)()"));
    const float second = 100 - hi.height - 4 - 10;
    EXPECT_EQ("0 " + std::to_string(static_cast<int>(std::floor(second))),
              host.eval("(function() local n = tolua.cast(kids:objectAtIndex(1), 'CCNode')"
                        " return n:getPositionX() .. ' ' .. math.floor(n:getPositionY()) end)()"));
    EXPECT_EQ("255 200", host.eval("(function() local l = tolua.cast(kids:objectAtIndex(0), 'CCLabelTTF')"
                                   " return l:getColor().r .. ' ' .. l:getOpacity() end)()"));
    ASSERT_EQ("", host.run("rich = nil kids = nil"));
    host.endFrame();
}

struct Case {
    const char* body;
    std::string expected;  // the start of the error text
};

std::string raised(const char* text) { return std::string("error: ") + bindings_testing::kWhere + text; }

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class RichTextBounds : public RichTextWidgetBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(RichTextBounds, RaiseLuaErrors) {
    const std::string got = host.outcome(GetParam().body);
    EXPECT_EQ(0u, got.find(GetParam().expected)) << got;
}

const Case kBounds[] = {
    {"RichElementText:create(0, ccc3(0, 0, 0), 256, 'a', 'Helvetica', 12)", raised("RichElementText.create: opacity")},
    {"RichElementText:create(0, ccc3(0, 0, 0), -1, 'a', 'Helvetica', 12)", raised("RichElementText.create: opacity")},
    {"RichElementText:create(0, ccc3(0, 0, 0), 255, 'a', 'Helvetica', 0)", raised("RichElementText.create: font size")},
    {"RichElementText:create(0, ccc3(0, 0, 0), 255, 'a', 'Helvetica', 1e9)",
     raised("RichElementText.create: font size")},
    {"RichElementText:create(0, ccc3(0, 0, 0), 255, string.rep('a', 16385), 'Helvetica', 12)",
     raised("RichElementText.create: the text is longer")},
    {"RichElementImage:create(0, ccc3(0, 0, 0), 255, string.rep('a', 4097))",
     raised("RichElementImage.create: the file path is longer")},
    {"RichElementCustomNode:create(0, ccc3(0, 0, 0), 255, nil)", raised("RichElementCustomNode.create: the node")},
    {"RichText:create():insertElement(RichElementImage:create(0, ccc3(0, 0, 0), 255, 'x.png'), 1)",
     raised("RichText:insertElement: place")},
    {"RichText:create():insertElement(RichElementImage:create(0, ccc3(0, 0, 0), 255, 'x.png'), -1)",
     raised("RichText:insertElement: place")},
    {"RichText:create():removeElement(0)", raised("RichText:removeElement: element")},
    {"local r = RichText:create() r:pushBackElement(RichElementImage:create(0, ccc3(0, 0, 0), 255, 'x.png'))"
     " r:removeElement(0.5)",
     raised("RichText:removeElement: element")},
    {"RichText:create():setVerticalSpace(1/0)", raised("RichText:setVerticalSpace")},
    {"RichText:create():setVerticalSpace(0/0)", raised("RichText:setVerticalSpace")},
    {"RichText:create():pushBackElement(nil)", raised("RichText:pushBackElement: the element is nil")},
    {"RichText:create():pushBackElement(CCNode:create())", argError("pushBackElement", 2, "CCNode", "RichElement")},
    {"RichElementText:create('tag', ccc3(0, 0, 0), 255, 'a', 'Helvetica', 12)",
     argError("create", 2, "string", "number")},
};

INSTANTIATE_TEST_SUITE_P(RichText, RichTextBounds, ::testing::ValuesIn(kBounds));

}  // namespace
