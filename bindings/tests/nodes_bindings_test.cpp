// Batch nodes, bitmap-font labels, progress timers, render textures and the
// font and toggle menu items from Lua, with a label drawn headless and the
// argument rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"
#include "temp_dir.h"

using bindings_testing::argError;
using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

// Two glyphs of an 8 x 8 page: A (red) and B (green), kerned by -2.
constexpr char kFont[] =
    "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\n"
    "page id=0 file=\"glyphs.png\"\n"
    "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0\n"
    "char id=66 x=4 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0\n"
    "kerning first=65 second=66 amount=-2\n";

class NodesBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(dir.path());
        std::vector<unsigned char> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                rgba.insert(rgba.end(), {static_cast<unsigned char>(x < 4 ? 255 : 0),
                                         static_cast<unsigned char>(x >= 4 ? 255 : 0), 0, 255});
            }
        }
        ASSERT_TRUE(engine_testing::writePng(dir / "glyphs.png", 8, 8, rgba));
        dir.write("font.fnt", kFont);
    }
    void TearDown() override {
        cocos2d::CCLabelBMFont::purgeCachedData();
        cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class NodesSurface : public NodesBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(NodesSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

#define LABEL "local l = CCLabelBMFont:create('AB', 'font.fnt') "
#define TOGGLE \
    "local t = CCMenuItemToggle:create(CCMenuItemFont:create('On')) t:addSubItem(CCMenuItemFont:create('Off')) "

const Case kSurface[] = {
    // bitmap-font labels
    {LABEL "return tolua.type(l) .. ' ' .. l:getContentSize().width .. ' ' .. l:getChildByTag(1):getPositionX()"
           " .. ' ' .. l:getString() .. ' ' .. l:getFntFile()",
     "CCLabelBMFont 9 6 AB font.fnt"},
    {"local l = CCLabelBMFont:create('AB AB', 'font.fnt', 12, kCCTextAlignmentLeft)"
     " local r = CCLabelBMFont:create('A', 'font.fnt', 0, kCCTextAlignmentLeft, ccp(4, 0))"
     " return l:getContentSize().height .. ' ' .. tolua.cast(r:getChildByTag(0), 'CCSprite'):getTextureRect().origin.x",
     "20 4"},
    {LABEL "l:setString('A\\nB') local h = l:getContentSize().height l:setCString('BA')"
           " l:setWidth(7) l:setLineBreakWithoutSpace(true) l:setAlignment(kCCTextAlignmentRight)"
           " return h .. ' ' .. l:getContentSize().height .. ' ' .. l:getString()",
     "20 20 BA"},
    {LABEL "l:setColor(ccc3(10, 20, 30)) l:setOpacity(100)"
           " return l:getColor().g .. ' ' .. l:getOpacity() .. ' ' .. tolua.cast(l:getChildByTag(0), "
           "'CCSprite'):getDisplayedOpacity()"
           " .. ' ' .. tolua.cast(l:getChildByTag(1), 'CCSprite'):getDisplayedColor().b .. ' ' .. "
           "l.__CCLabelProtocol__:getString()",
     "20 100 100 30 AB"},
    {"return tostring(CCLabelBMFont:create('A', 'none.fnt')) .. ' ' .. CCLabelBMFont:create():getString():len()",
     "nil 0"},
    // batch nodes and their atlas
    {"local b = CCSpriteBatchNode:create('glyphs.png', 2) local s = CCSprite:create('glyphs.png')"
     " b:addChild(s) s:addChild(CCSprite:create('glyphs.png')) b:addChild(CCNode:create())"
     " return tolua.type(b) .. ' ' .. b:getChildrenCount() .. ' ' .. b:getTextureAtlas():getTotalQuads()"
     " .. ' ' .. tolua.type(s:getBatchNode()) .. ' ' .. b:getDescendants():count() .. ' ' .. s:getAtlasIndex()",
     "CCSpriteBatchNode 1 2 CCSpriteBatchNode 2 0"},
    {"local b = CCSpriteBatchNode:createWithTexture(CCTextureCache:sharedTextureCache():addImage('glyphs.png'))"
     " b:addChild(CCSprite:create('glyphs.png')) b:removeChildAtIndex(0, true)"
     " return b:getChildrenCount() .. ' ' .. tostring(CCSpriteBatchNode:create('none.png'))",
     "0 nil"},
    {"local a = CCTextureAtlas:create('glyphs.png', 4) a:increaseTotalQuadsWith(3) a:removeQuadAtIndex(0)"
     " a:moveQuadsFromIndex(0, 1, 1) return a:getTotalQuads() .. ' ' .. a:getCapacity() .. ' '"
     " .. tostring(a:resizeCapacity(0)) .. ' ' .. tolua.type(a:getTexture())",
     "2 4 false CCTexture2D"},
    {"local a = CCLabelAtlas:create('12', 'glyphs.png', 4, 6, 48) a:setString('121')"
     " local n = CCAtlasNode:create('glyphs.png', 4, 4, 3)"
     " return tolua.type(a) .. ' ' .. a:getString() .. ' ' .. a:getContentSize().width .. ' ' .. a:getQuadsToDraw()"
     " .. ' ' .. a:getTextureAtlas():getTotalQuads() .. ' ' .. tolua.type(n) .. ' ' .. n:getQuadsToDraw()",
     "CCLabelAtlas 121 12 3 3 CCAtlasNode 3"},
    // progress timers and their actions
    {"local p = CCProgressTimer:create(CCSprite:create('glyphs.png')) p:setType(kCCProgressTimerTypeBar)"
     " p:setMidpoint(ccp(0, 0.5)) p:setBarChangeRate(ccp(1, 0)) p:setPercentage(140) p:setReverseProgress(true)"
     " return tolua.type(p) .. ' ' .. p:getType() .. ' ' .. p:getPercentage() .. ' ' .. p:getMidpoint().x"
     " .. ' ' .. p:getBarChangeRate().y .. ' ' .. tostring(p:isReverseDirection()) .. ' ' .. "
     "kCCProgressTimerTypeRadial",
     "CCProgressTimer 1 100 0 0 true 0"},
    {"local p = CCProgressTimer:create(CCSprite:create('glyphs.png')) local a = CCProgressFromTo:create(1, 10, 30)"
     " a:startWithTarget(p) a:update(0.5) local b = CCProgressTo:create(2, 80) b:startWithTarget(p) b:update(0.5)"
     " return p:getPercentage() .. ' ' .. tolua.type(b)",
     "50 CCProgressTo"},
    // render textures
    {"local r = CCRenderTexture:create(8, 4) r:beginWithClear(1, 0, 0, 1) r:endToLua() local i = r:newCCImage()"
     " local w = i:getWidth() i:release() return tolua.type(r:getSprite()) .. ' ' .. w .. ' '"
     " .. tostring(r:saveToFile('out.png', kCCImageFormatPNG)) .. ' ' .. tostring(r:saveToFile('out.jpg'))"
     " .. ' ' .. tostring(r:saveToFile('out.png', kCCImageFormatJPEG)) .. ' ' .. tostring(CCRenderTexture:create(0, "
     "8))",
     "CCSprite 8 true true false nil"},
    {"local r = CCRenderTexture:create(4, 4, kCCTexture2DPixelFormat_RGBA8888) r:begin() r:clearDepth(1) r:endToLua()"
     " r:clear(0, 0, 1, 1) local i = r:newCCImage(false) local t = tolua.type(i) i:release() return t",
     "CCImage"},
    // font and toggle items
    {TOGGLE "local seen = {} t:registerScriptTapHandler(function() seen[#seen + 1] = t:getSelectedIndex() end)"
            " t:activate() t:activate() t:setSelectedIndex(5)"
            " return t:getSubItems():count() .. ' ' .. table.concat(seen, ',') .. ' ' .. t:getSelectedIndex()"
            " .. ' ' .. tolua.type(t:selectedItem()) .. ' ' .. tolua.type(CCMenuItemToggle:create())",
     "2 1,0 0 CCMenuItemFont CCMenuItemToggle"},
    {"CCMenuItemFont:setFontSize(20) CCMenuItemFont:setFontName('Arial') local f = CCMenuItemFont:create('x')"
     " CCMenuItemFont:setFontSize(32) CCMenuItemFont:setFontName('Marker Felt') f:setFontSizeObj(10)"
     " return CCMenuItemFont:fontSize() .. ' ' .. CCMenuItemFont:fontName() .. ' ' .. f:fontNameObj() .. ' '"
     " .. f:fontSizeObj() .. ' ' .. tolua.cast(f:getLabel(), 'CCLabelTTF'):getFontSize()",
     "32 Marker Felt Arial 10 10"},
    {"local a = CCMenuItemAtlasFont:create('12', 'glyphs.png', 4, 6, 48)"
     " return tolua.type(a) .. ' ' .. a:getContentSize().width .. ' ' .. tostring(CCMenuItemAtlasFont:create("
     "'1', 'none.png', 4, 6, 48))",
     "CCMenuItemAtlasFont 8 nil"},
    // motion streaks and parallax nodes
    {"local s = CCMotionStreak:create(0.5, 2, 8, ccc3(1, 2, 3), 'glyphs.png') s:setPosition(ccp(4, 5))"
     " s:tintWithColor(ccc3(9, 9, 9)) s:setFastMode(false)"
     " local t = CCMotionStreak:create(1, -1, 4, ccc3(0, 0, 0), s:getTexture())"
     " return tolua.type(s) .. ' ' .. tostring(s:isStartingPositionInitialized()) .. ' ' .. s:getColor().r"
     " .. ' ' .. tostring(s:isFastMode()) .. ' ' .. tolua.type(t) .. ' ' .. s:getPositionX()",
     "CCMotionStreak true 9 false CCMotionStreak 0"},
    {"local p = CCParallaxNode:create() local c = CCNode:create() p:setPosition(ccp(10, 0))"
     " p:addChild(c, 1, ccp(0.5, 1), ccp(3, 4)) return tolua.type(p) .. ' ' .. c:getPositionX() .. ' ' .. "
     "c:getPositionY()",
     "CCParallaxNode -2 4"},
    // argument rules
    {"return CCParallaxNode:create():addChild(CCNode:create())", argError("addChild", 3, "[no object]", "number")},
    {"return CCSpriteBatchNode:create()", argError("create", 2, "[no object]", "string")},
    {"return CCProgressTimer:create(CCNode:create())", argError("create", 2, "CCNode", "CCSprite")},
    {"return CCRenderTexture:create('a', 2)", argError("create", 2, "string", "number")},
    {"return CCTextureAtlas:create('glyphs.png')", argError("create", 3, "[no object]", "number")},
    {TOGGLE "return t:setSelectedIndex('x')", argError("setSelectedIndex", 2, "string", "number")},
};

#undef LABEL
#undef TOGGLE

INSTANTIATE_TEST_SUITE_P(Nodes, NodesSurface, ::testing::ValuesIn(kSurface));

TEST_F(NodesBindings, AScriptsLabelDrawsItsGlyphs) {
    ASSERT_EQ("", host.run("local scene = CCScene:create() local l = CCLabelBMFont:create('AB', 'font.fnt')"
                           " l:setAnchorPoint(ccp(0, 0)) l:setPosition(ccp(10, 10)) scene:addChild(l)"
                           " tolua.cast(l:getChildByTag(0), 'CCSprite'):setColor(ccc3(128, 128, 128))"
                           " CCDirector:sharedDirector():runWithScene(scene)"));
    drawFrame();
    drawFrame();
    EXPECT_TRUE(near(Pixel{128, 0, 0, 255}, at(12, 13)));
    EXPECT_TRUE(near(Pixel{0, 255, 0, 255}, at(17, 18)));
}

}  // namespace
