// Labels from Lua, drawn headless: the update flag of the effect switches
// (left out true, nil or false false), their argument rules, the director's
// custom label handle, font definitions as values, the create variants.
#include <gtest/gtest.h>

#include <string>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCLabelTTF.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

class LabelBindings : public engine_testing::HeadlessGLTest {
protected:
    ScriptHost host;
};

struct FlagCase {
    const char* before;  // the state the call changes
    const char* call;
    const char* outcome;  // redrawn? then the stored setting
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.call; }

class UpdateFlag : public LabelBindings, public ::testing::WithParamInterface<FlagCase> {};

// Whether the call drew a new texture, and the setting it stored.
TEST_P(UpdateFlag, LeftOutIsTrueNilAndFalseAreFalse) {
    const FlagCase& c = GetParam();
    const std::string body = std::string("local l = CCLabelTTF:create('Hello', 'Arial', 20) ") + c.before +
                             " local t = l:getTexture() " + c.call +
                             " local d = l:getTextDefinition()"
                             " return tostring(l:getTexture() ~= t) .. ' ' .. tostring(d.m_shadow.m_shadowEnabled)"
                             " .. ' ' .. tostring(d.m_stroke.m_strokeEnabled)";
    EXPECT_EQ(c.outcome, host.outcome(body));
}

const char* const kShadowOn = "l:enableShadow(CCSize(3, -3), 0.5, 2)";
const char* const kStrokeOn = "l:enableStroke(ccc3(0, 0, 255), 2)";

const FlagCase kFlags[] = {
    {"", "l:enableShadow(CCSize(3, -3), 0.5, 2)", "true true false"},
    {"", "l:enableShadow(CCSize(3, -3), 0.5, 2, true)", "true true false"},
    {"", "l:enableShadow(CCSize(3, -3), 0.5, 2, false)", "false true false"},
    {"", "l:enableShadow(CCSize(3, -3), 0.5, 2, nil)", "false true false"},
    {kShadowOn, "l:disableShadow()", "true false false"},
    {kShadowOn, "l:disableShadow(false)", "false false false"},
    {kShadowOn, "l:disableShadow(nil)", "false false false"},
    {"", "l:enableStroke(ccc3(0, 0, 255), 2)", "true false true"},
    {"", "l:enableStroke(ccc3(0, 0, 255), 2, false)", "false false true"},
    {"", "l:enableStroke(ccc3(0, 0, 255), 2, nil)", "false false true"},
    {kStrokeOn, "l:disableStroke()", "true false false"},
    {kStrokeOn, "l:disableStroke(true)", "true false false"},
    {kStrokeOn, "l:disableStroke(nil)", "false false false"},
    // a stored change shows at the next call that redraws
    {"l:enableStroke(ccc3(0, 0, 255), 2, false)", "l:enableStroke(ccc3(0, 0, 255), 2)", "true false true"},
    {"l:enableStroke(ccc3(0, 0, 255), 2, false)", "l:setString('World')", "true false true"},
};

INSTANTIATE_TEST_SUITE_P(Labels, UpdateFlag, ::testing::ValuesIn(kFlags));

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class LabelSurface : public LabelBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(LabelSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

const Case kSurface[] = {
    // the four create variants
    {"local l = CCLabelTTF:create() return l:getString() .. '|' .. l:getFontName() .. '|' .. l:getFontSize()",
     "|Helvetica|12"},
    {"local l = CCLabelTTF:create('abc', 'Arial', 20)"
     " return l:getString() .. l:getFontName() .. l:getFontSize() .. tostring(l:getContentSize().width > 0)",
     "abcArial20true"},
    {"local l = CCLabelTTF:create('a', 'Arial', 20, CCSize(100, 30), kCCTextAlignmentRight)"
     " return l:getHorizontalAlignment() .. l:getVerticalAlignment() .. l:getDimensions().width"
     " .. l:getContentSize().height",
     "2010030"},
    {"local l = CCLabelTTF:create('a', 'Arial', 20, CCSize(100, 30), kCCTextAlignmentLeft,"
     " kCCVerticalTextAlignmentBottom) return l:getHorizontalAlignment() .. l:getVerticalAlignment()",
     "02"},
    {"return CCLabelTTF:create('a', nil, 20):getFontName()", ""},
    {"return CCLabelTTF:create('a')", argError("create", 2, "string", "[no object]")},
    {"return CCLabelTTF.create()", argError("create", 1, "[no object]", "CCLabelTTF")},
    {"return tolua.type(CCLabelTTF:create('a', 'Arial', 20))", "CCLabelTTF"},
    // texts, fonts, sizes
    {"local l = CCLabelTTF:create('a', 'Arial', 20) l:setString(nil) return l:getString() .. '|'"
     " .. l:getContentSize().width .. tostring(l:getTexture())",
     "|0nil"},
    {"local l = CCLabelTTF:create('a', 'Arial', 20) l:setString(12) return l:getString()", "12"},
    {"local l = CCLabelTTF:create('a', 'Arial', 20) l:setFontSize(30.5) l:setFontName('Thonburi')"
     " return l:getFontSize() .. l:getFontName()",
     "30.5Thonburi"},
    {"local l = CCLabelTTF:create('a', 'Arial', 20) l:setDimensions(CCSize(50, 40))"
     " l:setHorizontalAlignment(2.9) l:setVerticalAlignment(1)"
     " return l:getContentSize().width .. l:getHorizontalAlignment() .. l:getVerticalAlignment()",
     "5021"},
    {"local l = CCLabelTTF:create('a', 'Arial', 20) local d = l:getDimensions() d.width = 99"
     " return l:getDimensions().width",
     "0"},
    {"local l = CCLabelTTF:create('a', 'Arial', 20) l:setFontFillColor(ccc3(255, 0, 0), false)"
     " return l:getTextDefinition().m_fontFillColor.g",
     "0"},
    // argument rules of the effect switches
    {"CCLabelTTF:create('a', 'Arial', 20):enableShadow(nil, 0.5, 2)", argError("enableShadow", 2, "nil", "value")},
    {"CCLabelTTF:create('a', 'Arial', 20):enableShadow(CCSize(1, 1), 0.5, 2, 'yes')",
     argError("enableShadow", 5, "string", "boolean")},
    {"CCLabelTTF:create('a', 'Arial', 20):enableShadow(ccp(1, 1), 0.5, 2)",
     argError("enableShadow", 2, "CCPoint", "const CCSize")},
    {"CCLabelTTF:create('a', 'Arial', 20):enableStroke(ccc3(1, 2, 3))",
     argError("enableStroke", 3, "[no object]", "number")},
    {"CCLabelTTF:create('a', 'Arial', 20):disableStroke(true, 1)",
     argError("disableStroke", 3, "number", "[no object]")},
    {"CCLabelTTF:create('a', 'Arial', 20):disableShadow('no')", argError("disableShadow", 2, "string", "boolean")},
    {"CCNode:create():enableShadow(CCSize(1, 1), 0.5, 2)",
     std::string("error: ") + kWhere + "attempt to call method 'enableShadow' (a nil value)"},
    // definitions are values the script owns
    {"local l = CCLabelTTF:create('Hi', 'Arial', 20, CCSize(80, 30), kCCTextAlignmentRight)"
     " l:enableShadow(CCSize(2, -3), 0.5, 1) l:enableStroke(ccc3(1, 2, 3), 4)"
     " local d = l:getTextDefinition()"
     " return d.m_fontName .. d.m_fontSize .. d.m_alignment .. d.m_vertAlignment .. d.m_dimensions.width"
     " .. tostring(d.m_shadow.m_shadowEnabled) .. d.m_shadow.m_shadowOffset.height .. d.m_shadow.m_shadowOpacity"
     " .. tostring(d.m_stroke.m_strokeEnabled) .. d.m_stroke.m_strokeColor.b .. d.m_stroke.m_strokeSize",
     "Arial202080true-30.5true34"},
    {"local l = CCLabelTTF:create('Hi', 'Arial', 20) local d = l:getTextDefinition()"
     " d.m_fontSize = 30 d.m_shadow.m_shadowEnabled = true d.m_shadow.m_shadowOffset = CCSize(2, -2)"
     " d.m_fontName = nil local before = l:getFontSize() l:setTextDefinition(d) d.m_fontSize = 40"
     " return before .. ',' .. l:getFontSize() .. ',' .. l:getFontName() .. ','"
     " .. tostring(l:getTextDefinition().m_shadow.m_shadowEnabled)",
     "20,30,,true"},
    {"local d = ccFontDefinition:new() d.m_fontSize = 1e10 d.m_alignment = -2.5"
     " return d.m_fontSize .. ',' .. d.m_alignment .. ',' .. d.m_vertAlignment .. ',' .. d.m_fontFillColor.r",
     "2147483647,4294967294,0,255"},
    {"local d = ccFontDefinition() d.m_fontName = 'Arial' d.m_fontSize = 24"
     " local l = CCLabelTTF:createWithFontDefinition('Hi', d)"
     " return l:getFontName() .. l:getFontSize() .. l:getString()",
     "Arial24Hi"},
    {"local d = ccFontDefinition() d.m_shadow = ccFontShadow() d.m_stroke.m_strokeColor = ccc3(9, 8, 7)"
     " return d.m_stroke.m_strokeColor.g .. tostring(d.m_shadow.m_shadowEnabled)",
     "8false"},
    {"local d = ccFontDefinition() d.m_fontSize = 'big'",
     "error: invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n"},
    {"CCLabelTTF:create('a', 'Arial', 20):setTextDefinition(nil)", argError("setTextDefinition", 2, "nil", "value")},
};

INSTANTIATE_TEST_SUITE_P(Labels, LabelSurface, ::testing::ValuesIn(kSurface));

TEST_F(LabelBindings, TheCustomLabelIsOneHandleUntilTheLabelsAreMadeAgain) {
    EXPECT_EQ("true", host.eval("rawequal(CCDirector:sharedDirector():getCustomLabel(),"
                                " CCDirector:sharedDirector():getCustomLabel())"));
    EXPECT_EQ("CCLabelTTF", host.eval("tolua.type(CCDirector:sharedDirector():getCustomLabel())"));
    ASSERT_EQ("", host.run("custom = CCDirector:sharedDirector():getCustomLabel() custom:setString('fps low')"));
    cocos2d::CCLabelTTF* native = cocos2d::CCDirector::sharedDirector()->getCustomLabel();
    ASSERT_NE(nullptr, native);
    EXPECT_STREQ("fps low", native->getString());
    EXPECT_EQ("48", host.eval("custom:getFontSize()"));
    EXPECT_EQ(argError("getCustomLabel", 2, "number", "[no object]"),
              host.eval("CCDirector:sharedDirector():getCustomLabel(1)"));

    // A new design size makes the labels again: the old handle is emptied.
    view_->setDesignResolutionSize(kWidth, kHeight * 2, cocos2d::kResolutionShowAll);
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'setString'",
              host.eval("custom:setString('x')"));
    EXPECT_EQ("false", host.eval("rawequal(custom, CCDirector:sharedDirector():getCustomLabel())"));
    EXPECT_EQ("", host.eval("CCDirector:sharedDirector():getCustomLabel():getString()"));
}

}  // namespace
