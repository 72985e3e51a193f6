// Rich text from Lua, drawn headless: the one-number ccc3 over the engine's
// form, CCGradientSprite, CCRichLabelTTF with its overloads, update flags,
// the signed shadow colour, copies and the __CCLabelProtocol__ view, and
// their argument and invalid-'self' errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "label_test_support.h"
#include "script_host.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
using engine_testing::Pixel;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

class RichTextBindings : public engine_testing::LargeFrameTest<128, 96> {
protected:
    ScriptHost host;
};

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class RichTextSurface : public RichTextBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(RichTextSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

const char* const kRgb = "local function rgb(c) return c.r .. ',' .. c.g .. ',' .. c.b end ";

const Case kCcc3[] = {
    {"local c = ccc3(0xFF8800) return c.r .. ',' .. c.g .. ',' .. c.b", "255,136,0"},
    {"local c = ccc3(0x12FF8800) return c.r .. ',' .. c.g .. ',' .. c.b", "255,136,0"},
    {"local c = ccc3(-5) return c.r .. ',' .. c.g .. ',' .. c.b", "0,0,0"},
    {"local c = ccc3(1e12) return c.r .. ',' .. c.g .. ',' .. c.b", "255,255,255"},
    {"local c = ccc3(0 / 0) return c.r .. ',' .. c.g .. ',' .. c.b", "0,0,0"},
    {"local c = ccc3('16746496') return c.r .. ',' .. c.g .. ',' .. c.b", "255,136,0"},
    {"local c = ccc3(255, 136, 0) return c.r .. ',' .. c.g .. ',' .. c.b", "255,136,0"},
    {"return tolua.type(ccc3(0xFF8800))", "ccColor3B"},
    // a copy the script owns
    {"local a = ccc3(0xFF8800) local b = ccc3(0xFF8800) a.r = 1 return tostring(rawequal(a, b)) .. b.r", "false255"},
    // neither form: the engine's error
    {"return ccc3()", argError("ccc3", 1, "[no object]", "number")},
    {"return ccc3(1, 2)", argError("ccc3", 3, "[no object]", "number")},
    {"return ccc3('red')", argError("ccc3", 1, "string", "number")},
    {"return ccc3(1, 2, 3, 4)", argError("ccc3", 4, "number", "[no object]")},
};

INSTANTIATE_TEST_SUITE_P(Ccc3, RichTextSurface, ::testing::ValuesIn(kCcc3));

const Case kGradient[] = {
    {"return tolua.type(CCGradientSprite:create())", "CCGradientSprite"},
    {"local s = CCGradientSprite:create() s:setPosition(3, 4) s:setOpacity(128)"
     " return s:getPositionY() .. ',' .. s:getOpacity()",
     "4,128"},
    {"return CCGradientSprite.create()", argError("create", 1, "[no object]", "CCGradientSprite")},
    {"return CCGradientSprite:create(1)", argError("create", 2, "number", "[no object]")},
    // the gradient setters have no bindings
    {"return tostring(CCGradientSprite:create().setVector)", "nil"},
};

INSTANTIATE_TEST_SUITE_P(Gradient, RichTextSurface, ::testing::ValuesIn(kGradient));

const Case kLabel[] = {
    // the four create variants, tried from six arguments down
    {"local l = CCRichLabelTTF:create() return l:getString() .. '|' .. l:getFontName() .. '|' .. l:getFontSize()"
     " .. '|' .. l:getHorizontalAlignment() .. l:getVerticalAlignment()",
     "|Helvetica|12|00"},
    {"local l = CCRichLabelTTF:create('[b]abc[/b]', 'Arial', 20)"
     " return l:getString() .. l:getFontName() .. l:getFontSize() .. l:getHorizontalAlignment()"
     " .. tostring(l:getContentSize().width > 0)",
     "[b]abc[/b]Arial201true"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20, CCSize(100, 30), kCCTextAlignmentRight)"
     " return l:getHorizontalAlignment() .. l:getVerticalAlignment() .. l:getDimensions().width"
     " .. l:getContentSize().height",
     "2010030"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20, CCSize(100, 30), 0, kCCVerticalTextAlignmentBottom)"
     " return l:getHorizontalAlignment() .. l:getVerticalAlignment()",
     "02"},
    {"return CCRichLabelTTF:create('a', '', 20):getFontName()", "Helvetica"},
    {"return CCRichLabelTTF:create('a', nil, 20):getFontName()", "Helvetica"},
    {"return tolua.type(CCRichLabelTTF:create('a', 'Arial', 20))", "CCRichLabelTTF"},
    {"return CCRichLabelTTF:create('a')", argError("create", 2, "string", "[no object]")},
    {"return CCRichLabelTTF:create('a', 'Arial', 20, nil, 1)", argError("create", 2, "string", "[no object]")},
    {"return CCRichLabelTTF.create()", argError("create", 1, "[no object]", "CCRichLabelTTF")},
    // the three init variants: three arguments align left
    {"local l = CCRichLabelTTF:create() local ok = l:initWithString('x', 'Arial', 20)"
     " return tostring(ok) .. l:getString() .. l:getHorizontalAlignment() .. l:getVerticalAlignment()",
     "truex00"},
    {"local l = CCRichLabelTTF:create() l:initWithString('x', 'Arial', 20, CCSize(40, 40), 2)"
     " return l:getHorizontalAlignment() .. l:getVerticalAlignment() .. l:getContentSize().width",
     "2040"},
    {"local l = CCRichLabelTTF:create() l:initWithString('x', 'Arial', 20, CCSize(40, 40), 2, 1)"
     " return l:getHorizontalAlignment() .. l:getVerticalAlignment()",
     "21"},
    {"return CCRichLabelTTF:create():initWithString('x', 'Arial')",
     argError("initWithString", 4, "[no object]", "number")},
    {"return CCRichLabelTTF:create():initWithString('x', 'Arial', 20, CCSize(1, 1))",
     argError("initWithString", 5, "CCSize", "[no object]")},
    // texts, fonts, sizes
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) l:setString(nil)"
     " return l:getString() .. '|' .. l:getContentSize().width .. tostring(l:getTexture())",
     "|0nil"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) l:setString(12) return l:getString()", "12"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) l:setFontName(nil) l:setFontSize(30.5)"
     " return l:getFontName() .. l:getFontSize()",
     "Arial30.5"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) l:setDimensions(CCSize(50, 40))"
     " l:setHorizontalAlignment(2.9) l:setVerticalAlignment(1)"
     " return l:getContentSize().width .. l:getHorizontalAlignment() .. l:getVerticalAlignment()",
     "5021"},
    // a fresh copy each call
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) local d = l:getDimensions() d.width = 99"
     " return tostring(rawequal(d, l:getDimensions())) .. l:getDimensions().width",
     "false0"},
    // the update flag: left out true, nil or false false
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) local t = l:getTexture()"
     " l:enableStroke(ccc3(0, 0, 255), 1) return tostring(l:getTexture() ~= t)",
     "true"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) local t = l:getTexture()"
     " l:enableStroke(ccc3(0, 0, 255), 1, false) return tostring(l:getTexture() ~= t)",
     "false"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) l:enableStroke(ccc3(0, 0, 255), 1) local t = l:getTexture()"
     " l:disableStroke() return tostring(l:getTexture() ~= t)",
     "true"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) l:enableStroke(ccc3(0, 0, 255), 1) local t = l:getTexture()"
     " l:disableStroke(nil) return tostring(l:getTexture() ~= t)",
     "false"},
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) local t = l:getTexture()"
     " l:enableShadow(CCSize(2, -2), 0x7F000000, 1, false) l:setFontFillColor(ccc3(1, 2, 3), false)"
     " local kept = l:getTexture() == t l:disableShadow(false)"
     " return tostring(kept) .. tostring(l:getTexture() == t)",
     "truetrue"},
    // argument rules
    {"CCRichLabelTTF:create('a', 'Arial', 20):enableShadow(nil, 0, 2)", argError("enableShadow", 2, "nil", "value")},
    {"CCRichLabelTTF:create('a', 'Arial', 20):enableShadow(CCSize(1, 1), 0, 2, 'yes')",
     argError("enableShadow", 5, "string", "boolean")},
    {"CCRichLabelTTF:create('a', 'Arial', 20):enableStroke(ccc3(1, 2, 3))",
     argError("enableStroke", 3, "[no object]", "number")},
    {"CCRichLabelTTF:create('a', 'Arial', 20):setFontFillColor(nil)", argError("setFontFillColor", 2, "nil", "value")},
    {"CCRichLabelTTF:create('a', 'Arial', 20):setDimensions(nil)", argError("setDimensions", 2, "nil", "value")},
    {"CCRichLabelTTF:create('a', 'Arial', 20):disableShadow(true, 1)",
     argError("disableShadow", 3, "number", "[no object]")},
    {"CCRichLabelTTF:create('a', 'Arial', 20):setHorizontalAlignment('left')",
     argError("setHorizontalAlignment", 2, "string", "number")},
    {"CCRichLabelTTF:create('a', 'Arial', 20):setString({})", argError("setString", 2, "table", "string")},
    {"CCGradientSprite:create():setString('a')",
     std::string("error: ") + kWhere + "attempt to call method 'setString' (a nil value)"},
    // a gradient sprite and a sprite below it
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) l:setPosition(5, 6) l:setOpacity(7)"
     " return l:getPositionX() .. l:getOpacity()",
     "57"},
    // link targets
    {"local l = CCRichLabelTTF:create('[link]a[/link]', 'Arial', 20) l:setLinkTarget(0, nil)"
     " l:setLinkTarget(1e10, CCCallFunc:create(function() end)) return 'ok'",
     "ok"},
    {"CCRichLabelTTF:create('a', 'Arial', 20):setLinkTarget(0, 'x')",
     argError("setLinkTarget", 3, "string", "CCCallFunc")},
    {"CCRichLabelTTF:create('a', 'Arial', 20):setLinkTarget(0)",
     argError("setLinkTarget", 3, "[no object]", "CCCallFunc")},
    // the label seen as its protocol
    {"local l = CCRichLabelTTF:create('a', 'Arial', 20) local p = l.__CCLabelProtocol__"
     " return tolua.type(p) .. tostring(rawequal(p, l.__CCLabelProtocol__))",
     "CCLabelProtocoltrue"},
};

INSTANTIATE_TEST_SUITE_P(Label, RichTextSurface, ::testing::ValuesIn(kLabel));

TEST_F(RichTextBindings, ADestroyedLabelRaisesInvalidSelf) {
    ASSERT_EQ("", host.run("label = CCRichLabelTTF:create('a', 'Arial', 20) protocol = label.__CCLabelProtocol__"));
    EXPECT_EQ("a", host.eval("label:getString()"));
    ASSERT_EQ("", host.run("protocol:setString('c')"));
    EXPECT_EQ("c", host.eval("protocol:getString()"));
    host.endFrame();
    // The protocol view dies with its label.
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'getString'",
              host.eval("protocol:getString()"));
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'setString'",
              host.eval("label:setString('b')"));
    EXPECT_EQ(std::string("error: ") + kWhere + "invalid 'self' in function 'getDimensions'",
              host.eval("label:getDimensions()"));
    EXPECT_EQ("error: invalid 'self' in accessing variable '__CCLabelProtocol__'",
              host.eval("label.__CCLabelProtocol__"));
}

// A tap through the view runs the link's script callback, which may set a
// new text that drops the link under the dispatch.
TEST_F(RichTextBindings, ALinkTapRunsItsCallback) {
    drawLarge();  // the scene runs
    ASSERT_EQ("", host.run("label = CCRichLabelTTF:create('go [link bg=FF00C000]there[/link]', 'Helvetica', 20)"
                           " label:setAnchorPoint(ccp(0, 0)) label:setPosition(10, 20)"
                           " CCDirector:sharedDirector():getRunningScene():addChild(label)"
                           " taps = 0"
                           " label:setLinkTarget(0, CCCallFunc:create(function()"
                           "   taps = taps + 1 label:setString('done') end))"));
    const std::string where = host.outcome(
        "local item = label:getChildByTag(0x70000):getChildByTag(0x80000)"
        " local p = item:getParent():convertToWorldSpace(ccp(item:getPositionX(), item:getPositionY()))"
        " return math.floor(p.x) .. ' ' .. math.floor(p.y)");
    float x = 0;
    float y = 0;
    ASSERT_EQ(2, std::sscanf(where.c_str(), "%f %f", &x, &y)) << where;
    int id = 1;
    float fx = x;
    float fy = kFrameHeight - y;  // frame points, y down
    view_->handleTouchesBegin(1, &id, &fx, &fy);
    view_->handleTouchesEnd(1, &id, &fx, &fy);
    EXPECT_EQ("1 done true",
              host.eval("taps .. ' ' .. label:getString() .. ' ' .. tostring(label:getChildByTag(0x70000) == nil)"));
}

// The shadow colour is a signed 32-bit number: FF333333 written as the
// unsigned 4281545523 saturates to 7FFFFFFF, a half-transparent white, while
// -13421773 is the opaque dark grey.
TEST_F(RichTextBindings, TheShadowColourIsSigned) {
    drawLarge();  // the scene runs
    ASSERT_EQ("", host.run("label = CCRichLabelTTF:create('HH', 'Helvetica', 40)"
                           " label:setFontFillColor(ccc3(0, 0, 0)) label:setAnchorPoint(ccp(0, 0))"
                           " label:setPosition(10, 10) CCDirector:sharedDirector():getRunningScene():addChild(label)"));
    auto brightest = [this] {
        drawLarge();
        int most = 0;
        for (int y = 0; y < kFrameHeight; ++y) {
            for (int x = 0; x < kFrameWidth; ++x) most = std::max(most, pixel(x, y).r);
        }
        return most;
    };
    ASSERT_EQ("", host.run("label:enableShadow(CCSize(4, -4), 4281545523, 0)"));
    EXPECT_NEAR(0x7F, brightest(), 2);
    ASSERT_EQ("", host.run("label:enableShadow(CCSize(4, -4), -13421773, 0)"));
    EXPECT_NEAR(0x33, brightest(), 2);
}

}  // namespace
