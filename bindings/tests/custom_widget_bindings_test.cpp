// The custom widgets from Lua: their own block's calls and argument rules, a
// layout of custom widgets read and searched as tables of cases, clones, and
// the rich label's touch scale through the view.
#include <gtest/gtest.h>

#include <string>

#include "bindings/kit.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTouchDispatcher.h"
#include "engine/studio/CCActionFrame.h"
#include "engine/studio/CCSGUIReader.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "ui/CustomWidgetReaders.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

// Fixture for every test in this file: the base class supplies a headless GL context, and the
// script host supplies a Lua state that the tests drive with strings. SetUp points file lookups at
// the fixtures, and TearDown clears the shared reader, texture, shader and search-path state, so
// no test depends on what an earlier one loaded.
class CustomWidgetBindings : public HeadlessGLTest {
protected:
    // The base setup runs first so that the GL context exists before any widget or reader touches
    // textures or shaders.
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
        // The default root is the fixtures folder and the only search path is the bundle folder;
        // paths in the cases, such as 'layouts/custom_widgets.json' and
        // 'layouts/effects/fire.plist', are found through these.
        files->setDefaultResourceRootPath(LUMIRA_SOURCE_DIR "/ui/tests/fixtures");
        files->setSearchPaths({LUMIRA_SOURCE_DIR "/bundle"});
        // Another test may have dropped the layout reader with its types.
        RegisterWidgetType();
    }
    // The base teardown runs first, then the shared singletons are cleared. Purging the GUIReader
    // here is one of the drops that makes SetUp register the widget type again.
    void TearDown() override {
        HeadlessGLTest::TearDown();
        cocos2d::extension::GUIReader::purge();
        cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
        cocos2d::CCShaderCache::purgeSharedShaderCache();
        // Emptying the search paths leaves no bundle lookup behind for a later test that sets only
        // its own.
        cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths({});
    }

    // Each test gets its own Lua state. Globals set by one run call stay visible to later run,
    // eval and outcome calls in the same test, and the layout and touch tests rely on that.
    ScriptHost host;
};

// A Lua chunk paired with the text host.outcome should give for it: the returned value as text or,
// in the argument-rule rows, the message that argError builds for the function, argument index,
// actual type and expected type.
struct Case {
    const char* body;
    std::string expected;
};

// gtest uses this to name a failing parameter by its Lua body instead of printing the struct's raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

// Each row of kSurface becomes its own test with a fresh fixture, so no row sees the globals left
// by another.
class CustomWidgetSurface : public CustomWidgetBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(CustomWidgetSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

// Worked readings of the rows: '[b]h\xC3\xA9[/b]' has length 10 because markup counts and the
// two-byte character counts as 2 (3+1+2+4). Font size 20.9 reads back as 20, and vertical
// alignment 2.7 reads back as 2. With content adapt off and the size set to 30 by 40, a text area
// set to 5 by 5 reads back as 30 by 40. "true-30.5true442" is shadow on, offset height -3, opacity
// 0.5, stroke on, green 44 and size 2.
const Case kSurface[] = {
    // the three labels describe themselves; the particle widget is a Widget
    {"return CustomLabelRich:create():getDescription() .. ' ' .. CustomLabel:create():getDescription() .. ' '"
     " .. CustomLabelShader:create():getDescription() .. ' ' .. CustomParticleWidget:create():getDescription()",
     "CustomLabelRich CustomLabel CustomLabelShader Widget"},
    {"return tolua.type(CustomLabelRich:create()) .. ' ' .. tolua.type(CustomParticleWidget:create())",
     "CustomLabelRich CustomParticleWidget"},
    {"return CustomLabelRich.create()", argError("create", 1, "[no object]", "CustomLabelRich")},
    // the rich label's text: nil is the empty text, a number its text, both pushed back
    {"local l = CustomLabelRich:create() local back = l:setText(nil)"
     " return '[' .. back .. '][' .. l:getStringValue() .. ']' .. l:getStringLength()",
     "[][]0"},
    {"local l = CustomLabelRich:create() local back = l:setText(12) return back .. ' ' .. l:getStringValue()", "12 12"},
    {"local l = CustomLabelRich:create() return l:setText('[b]h\xC3\xA9[/b]') .. ' ' .. l:getStringLength()",
     "[b]h\xC3\xA9[/b] 10"},
    // stored font settings; the first text renders in Helvetica 12
    {"local l = CustomLabelRich:create() return l:getFontName() .. l:getFontSize()", "Thonburi10"},
    {"local l = CustomLabelRich:create() local back = l:setFontName('Arial') l:setFontSize(20.9)"
     " return back .. l:getFontName() .. l:getFontSize()",
     "ArialArial20"},
    {"local l = CustomLabelRich:create() l:setText('Ag') local r = CCRichLabelTTF:create('Ag', 'Helvetica', 12)"
     " local a, b = l:getContentSize(), r:getContentSize()"
     " return tolua.type(a) .. ' ' .. tostring(a.width == b.width and a.height == b.height and a.width > 0)",
     "const CCSize true"},
    {"local l = CustomLabelRich:create() local r = l:getVirtualRenderer()"
     " return tolua.type(r) .. ' ' .. tolua.cast(r, 'CCRichLabelTTF'):getFontName()",
     "CCNode Helvetica"},
    {"local l = CustomLabelRich:create() l:setAnchorPoint(ccp(0, 1)) return l:getVirtualRenderer():getAnchorPoint().y",
     "1"},
    {"return CustomLabelRich:create():setAnchorPoint(nil)", argError("setAnchorPoint", 2, "nil", "value")},
    {"local l = CustomLabelRich:create() l:ignoreContentAdaptWithSize(false) l:setSize(CCSizeMake(30, 40))"
     " l:setTextAreaSize(CCSizeMake(5, 5)) local s = l:getTextAreaSize() return tolua.type(s) .. s.width .. s.height",
     "CCSize3040"},
    {"local l = CustomLabelRich:create() l:setTextHorizontalAlignment(kCCTextAlignmentRight)"
     " l:setTextVerticalAlignment(2.7) return l:getTextHorizontalAlignment() .. l:getTextVerticalAlignment()",
     "22"},
    {"local l = CustomLabelRich:create() l:setTouchScaleChangeEnabled(true) return l:isTouchScaleChangeEnabled()",
     "true"},
    {"return CustomLabelRich:create():setTouchScaleChangeEnabled('yes')",
     argError("setTouchScaleChangeEnabled", 2, "string", "boolean")},
    // through the engine label's own bindings, on the rich renderer
    {"local l = CustomLabelRich:create() Label.setText(l, '[i]x[/i]')"
     " return tolua.cast(l:getVirtualRenderer(), 'CCRichLabelTTF'):getString()",
     "[i]x[/i]"},
    // the shadow and stroke label
    {"local l = CustomLabel:create() l:setText('Ag') l:enableShadow(CCSizeMake(2, -3), 0.5, 1)"
     " l:enableStroke(ccc3(0, 44, 0), 2)"
     " local d = tolua.cast(l:getVirtualRenderer(), 'CCLabelTTF'):getTextDefinition()"
     " return tostring(d.m_shadow.m_shadowEnabled) .. d.m_shadow.m_shadowOffset.height .. d.m_shadow.m_shadowOpacity"
     " .. tostring(d.m_stroke.m_strokeEnabled) .. d.m_stroke.m_strokeColor.g .. d.m_stroke.m_strokeSize",
     "true-30.5true442"},
    {"local l = CustomLabel:create() l:enableShadow(CCSizeMake(2, -3), 0.5, 1) l:enableStroke(ccc3(1, 2, 3), 2)"
     " l:disableShadow() l:disableStroke()"
     " local d = tolua.cast(l:getVirtualRenderer(), 'CCLabelTTF'):getTextDefinition()"
     " return tostring(d.m_shadow.m_shadowEnabled) .. tostring(d.m_stroke.m_strokeEnabled)",
     "falsefalse"},
    {"return CustomLabel:create():enableStroke(nil, 2)", argError("enableStroke", 2, "nil", "value")},
    {"return CustomLabel:create():enableShadow(CCSizeMake(1, 1), 0.5)",
     argError("enableShadow", 4, "[no object]", "number")},
    {"return CustomLabel:create():disableShadow(true)", argError("disableShadow", 2, "boolean", "[no object]")},
    // the stroke-shader label
    {"local l = CustomLabelShader:create() l:enableStroke(ccc3(1, 2, 3), 2) l:disableStroke()"
     " return l:getDescription()",
     "CustomLabelShader"},
    {"return CustomLabelShader:create():enableStroke(ccc3(1, 2, 3))",
     argError("enableStroke", 3, "[no object]", "number")},
    // the particle widget: its position as a view on the stored one
    {"local w = CustomParticleWidget:create() w:setParticlePosition(ccp(10, 20)) return w:getParticlePosition().x",
     "10"},
    {"local w = CustomParticleWidget:create() w:setParticlePosition(ccp(10, 20)) local p = w:getParticlePosition()"
     " w:setParticlePosition(ccp(30, 40)) return tolua.type(p) .. p.x .. p.y",
     "const CCPoint3040"},
    {"local w = CustomParticleWidget:create() w:setParticlePlist('layouts/effects/fire.plist')"
     " local s = w:getNodeByTag(43226767) w:playParticle() w:stopParticle()"
     " return w:getParticlePlist() .. ' ' .. tolua.type(s) .. ' ' .. s:getZOrder()",
     "layouts/effects/fire.plist CCNode 1"},
    {"local w = CustomParticleWidget:create() w:setParticlePlist('layouts/effects/fire.plist')"
     " w:setParticlePlist(nil) w:playParticle() w:stopParticle()"
     " return '[' .. w:getParticlePlist() .. ']' .. tostring(w:getNodeByTag(43226767))",
     "[]nil"},
    {"local w = CustomParticleWidget:create() w:setParticlePlist('layouts/effects/fire.plist')"
     " w:removeAllNodes() w:playParticle() w:stopParticle() w:setParticlePosition(ccp(1, 2))"
     " return tostring(w:getNodeByTag(43226767)) .. w:getParticlePosition().y",
     "nil2"},
    {"return CustomParticleWidget:create():setParticlePosition(nil)",
     argError("setParticlePosition", 2, "nil", "value")},
    {"return CustomParticleWidget:create():setParticlePlist({})", argError("setParticlePlist", 2, "table", "string")},
};

// ValuesIn makes one test per kSurface row, each numbered by its index under the CustomWidgets
// prefix.
INSTANTIATE_TEST_SUITE_P(CustomWidgets, CustomWidgetSurface, ::testing::ValuesIn(kSurface));

// The particle widget returns its position as a const CCPoint view. ActionMoveFrame's setPosition
// takes a plain CCPoint, so it accepts a fresh ccp (an empty run result means no error) but
// refuses the view with an argument error on argument 2.
TEST_F(CustomWidgetBindings, AConstPointViewIsNoPlainPoint) {
    // The frame is put in the autorelease pool and not kept by the test, so the test never deletes
    // it itself.
    auto* frame = new cocos2d::extension::ActionMoveFrame();
    frame->autorelease();
    bindings::pushObject(host.L(), frame, "ActionMoveFrame");
    lua_setglobal(host.L(), "frame");
    EXPECT_EQ("", host.run("frame:setPosition(ccp(1, 2))"));
    EXPECT_EQ(argError("setPosition", 2, "const CCPoint", "CCPoint"),
              host.outcome("frame:setPosition(CustomParticleWidget:create():getParticlePosition())"));
    // Clearing the global drops the script's reference to the frame before the fixture tears down.
    host.run("frame = nil");
}

// The layout's custom widgets, read from Lua: one row per widget and what
// the script sees of it.
TEST_F(CustomWidgetBindings, ALayoutsCustomWidgetsAsTables) {
    // The chunk keeps root retained and leaves folder, rows and answers as globals for the checks
    // below. effects reads a label's stroke and shadow from its CCLabelTTF text definition.
    // particles replaces the reader's folder prefix with '<layout>/' so that the expected text
    // does not depend on where the fixtures live, and it reports whether a node sits under the
    // looked-up tag.
    ASSERT_EQ("", host.run(R"(
        root = GUIReader:shareReader():widgetFromJsonFile('layouts/custom_widgets.json')
        root:retain()
        folder = GUIReader:shareReader():getFilePath()
        local function find(name) return UIHelper:seekWidgetByName(root, name) end
        local function effects(name)
            local d = tolua.cast(find(name):getVirtualRenderer(), 'CCLabelTTF'):getTextDefinition()
            local s, h = d.m_stroke, d.m_shadow
            local c = s.m_strokeColor
            return string.format('%s %d,%d,%d %g / %s %g,%g %g %g', tostring(s.m_strokeEnabled), c.r, c.g, c.b,
                s.m_strokeSize, tostring(h.m_shadowEnabled), h.m_shadowOffset.width, h.m_shadowOffset.height,
                h.m_shadowOpacity, h.m_shadowBlur)
        end
        local function particles(name)
            local w = tolua.cast(find(name), 'CustomParticleWidget')
            local path = w:getParticlePlist()
            if path:sub(1, #folder) == folder then path = '<layout>/' .. path:sub(#folder + 1) end
            return path .. ' ' .. tostring(w:getNodeByTag(43226767) ~= nil)
        end
        rows = {
            {'strokeG300', effects},
            {'strokeNoShadow', effects},
            {'shadowOnly', effects},
            {'plain', effects},
            {'fire', particles},
            {'emptyFile', particles},
            {'missingFile', particles},
            {'noKey', particles},
        }
        answers = {}
        for _, row in ipairs(rows) do
            answers[#answers + 1] = row[1] .. ': ' .. find(row[1]):getDescription() .. ' ' .. row[2](row[1])
        end
    )"));
    // strokeG300 has its stroke on with colour 0,44,0 but size 0, and shadowOnly has offset 2,-3,
    // opacity 0.5 and blur 1. Particle widgets describe themselves as Widget. Only fire gets a
    // particle node; missingFile keeps its path but has no node, and emptyFile and noKey end with
    // an empty path.
    EXPECT_EQ(
        "strokeG300: CustomLabel true 0,44,0 0 / false 0,0 0 0\n"
        "strokeNoShadow: CustomLabel true 255,0,255 2 / false 0,0 0 0\n"
        "shadowOnly: CustomLabel false 0,0,0 0 / true 2,-3 0.5 1\n"
        "plain: CustomLabel false 0,0,0 0 / false 0,0 0 0\n"
        "fire: Widget <layout>/effects/fire.plist true\n"
        "emptyFile: Widget  false\n"
        "missingFile: Widget <layout>/effects/missing.plist false\n"
        "noKey: Widget  false",
        host.eval("table.concat(answers, '\\n')"));

    // Clones: a configured and an unconfigured particle widget, the rich
    // label, and a custom label that clones as a Label.
    EXPECT_EQ(
        "true true false",
        host.outcome("local fire = UIHelper:seekWidgetByName(root, 'fire')"
                     " local copy = tolua.cast(fire:clone(), 'CustomParticleWidget')"
                     " local mine = copy:getNodeByTag(43226767)"
                     " return tostring(copy:getParticlePlist() == folder .. 'effects/fire.plist') .. ' '"
                     " .. tostring(mine ~= nil) .. ' ' .. tostring(rawequal(mine, fire:getNodeByTag(43226767)))"));
    // The fire clone above gets its own particle node instead of sharing the original's, and keeps
    // the full path. An unconfigured widget clones with an empty path and no node.
    EXPECT_EQ("[] nil",
              host.outcome("local copy = tolua.cast(UIHelper:seekWidgetByName(root, 'noKey'):clone(),"
                           " 'CustomParticleWidget')"
                           " return '[' .. copy:getParticlePlist() .. '] ' .. tostring(copy:getNodeByTag(43226767))"));
    // The clone of the layout's 'rich' widget keeps its markup text, font name, font size and
    // touch-scale flag.
    EXPECT_EQ("CustomLabelRich [b]Rich[/b] text Arial 20 true",
              host.outcome("local copy = tolua.cast(UIHelper:seekWidgetByName(root, 'rich'):clone(), 'CustomLabelRich')"
                           " return copy:getDescription() .. ' ' .. copy:getStringValue() .. ' ' .. copy:getFontName()"
                           " .. ' ' .. copy:getFontSize() .. ' ' .. tostring(copy:isTouchScaleChangeEnabled())"));
    // The strokeG300 label clones as a plain Label: its description becomes Label, but its text
    // 'Ag' is kept.
    EXPECT_EQ("Label Ag",
              host.outcome("local copy = UIHelper:seekWidgetByName(root, 'strokeG300'):clone()"
                           " return copy:getDescription() .. ' ' .. tolua.cast(copy, 'Label'):getStringValue()"));
    // Releasing root balances the retain taken right after the layout was read.
    ASSERT_EQ("", host.run("root:release() root = nil"));
}

// A rich label in a touch group in the running scene, touched through the
// view; the scales read from Lua.
TEST_F(CustomWidgetBindings, TheRichLabelsTouchScaleFromLua) {
    // The label is placed in a touch group inside a scene that the director runs. scales() reads
    // the renderer's X and Y scale as text.
    ASSERT_EQ("", host.run(R"(
        local scene = CCScene:create()
        local group = TouchGroup:create()
        scene:addChild(group)
        rich = CustomLabelRich:create()
        rich:setText('Ag')
        rich:ignoreContentAdaptWithSize(false)
        rich:setAnchorPoint(ccp(0, 0))
        rich:setTouchEnabled(true)
        rich:setTouchScaleChangeEnabled(true)
        group:addWidget(rich)
        -- a shadow 20 points down: the renderer draws 40 points high in 20
        renderer = tolua.cast(rich:getVirtualRenderer(), 'CCRichLabelTTF')
        renderer:enableShadow(CCSizeMake(0, -20), -16777216, 0)
        rich:setSize(CCSizeMake(40, 20))
        CCDirector:sharedDirector():runWithScene(scene)
        function scales() return renderer:getScaleX() .. ' ' .. renderer:getScaleY() end
    )"));
    // The scene is drawn once before the first reading, so the touch below arrives at a running
    // scene.
    drawFrame();
    // The width fits as drawn, so the X scale is 1, while the 40-point-high drawing is squeezed
    // into 20 points, so the Y scale is 0.5.
    EXPECT_EQ("1 0.5", host.eval("scales()"));
    cocos2d::CCEGLView* view = cocos2d::CCEGLView::sharedOpenGLView();
    int id = 0;
    // (10, 10) in GL points: the view counts y from the top.
    float x = 10;
    // The view's height is kHeight, so the point 10 from the bottom is kHeight - 10 from the top.
    // That puts (10, 10) inside the 40 by 20 label, whose anchor is its bottom-left corner.
    float y = kHeight - 10;
    view->handleTouchesBegin(1, &id, &x, &y);
    // While the touch is held, each scale is 0.5 above its resting value: X goes from 1 to 1.5 and
    // Y from 0.5 to 1.
    EXPECT_EQ("1.5 1", host.eval("scales()"));
    view->handleTouchesEnd(1, &id, &x, &y);
    // Ending the touch brings back the resting scales.
    EXPECT_EQ("1 0.5", host.eval("scales()"));
    // The touch delegates are removed from the shared dispatcher so the next test starts with none
    // registered.
    cocos2d::CCDirector::sharedDirector()->getTouchDispatcher()->removeAllDelegates();
    // Clearing these globals drops the script's references to the label and its renderer before
    // teardown.
    host.run("rich = nil renderer = nil");
}

}  // namespace
