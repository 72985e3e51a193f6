// Bitmap-font labels from a description the test writes: each glyph's
// place worked from its offsets, advance and kerning, line breaks, widths
// and alignments, the glyph sprites' colours, and descriptions refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

// A: 4 x 6 at (0, 0), offsets (1, 2), advance 6; B: 4 x 6 at (4, 0),
// offsets (0, 1), advance 5; space: advance 3; A then B kerned by -2.
constexpr char kFont[] =
    "info face=\"Test\" size=8 bold=0 italic=0 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1 packed=0\n"
    "page id=0 file=\"glyphs.png\"\n"
    "chars count=3\n"
    "char id=65   x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0 chnl=15\n"
    "char id=66   x=4 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0 chnl=15\n"
    "char id=32   x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

class LabelBMFontTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        // Left half red, right half green, the two bottom rows clear.
        std::vector<unsigned char> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool ink = y < 6;
                rgba.insert(rgba.end(), {static_cast<unsigned char>(ink && x < 4 ? 255 : 0),
                                         static_cast<unsigned char>(ink && x >= 4 ? 255 : 0), 0,
                                         static_cast<unsigned char>(ink ? 255 : 0)});
            }
        }
        ASSERT_TRUE(engine_testing::writePng(dir / "glyphs.png", 8, 8, rgba));
        lumira_testing::writeFile(dir / "font.fnt", kFont);
        CCTextureCache::sharedTextureCache()->addImage("glyphs.png")->setAliasTexParameters();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        CCLabelBMFont::purgeCachedData();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }
    lumira_testing::TempDir dir;
    CCScene* scene = nullptr;
};

struct Glyph {
    int tag;
    float x, y;  // the sprite's centre
};

TEST_F(LabelBMFontTest, GlyphsSitByOffsetsAdvancesAndKerning) {
    // Centres: x = line shift + pen + kerning + xoffset + width / 2;
    // y = lines x 10 - line x 10 - yoffset - height / 2.
    struct Case {
        const char* what;
        const char* text;
        float width;
        CCTextAlignment alignment;
        bool breakWithoutSpace;
        CCSize size;
        std::vector<Glyph> glyphs;
    };
    const Case cases[] = {
        {"kerned pair", "AB", 0, kCCTextAlignmentLeft, false, CCSize(9, 10), {{0, 3, 5}, {1, 6, 6}}},
        {"no kerning the other way", "BA", 0, kCCTextAlignmentLeft, false, CCSize(11, 10), {{0, 2, 6}, {1, 8, 5}}},
        {"two lines", "A\nB", 0, kCCTextAlignmentLeft, false, CCSize(6, 20), {{0, 3, 15}, {2, 2, 6}}},
        {"centred", "AB\nA", 0, kCCTextAlignmentCenter, false, CCSize(9, 20), {{0, 3, 15}, {1, 6, 16}, {3, 4.5f, 5}}},
        {"right", "AB\nA", 0, kCCTextAlignmentRight, false, CCSize(9, 20), {{0, 3, 15}, {1, 6, 16}, {3, 6, 5}}},
        {"broken at the space",
         "AB AB",
         12,
         kCCTextAlignmentLeft,
         false,
         CCSize(9, 20),
         {{0, 3, 15}, {1, 6, 16}, {3, 3, 5}, {4, 6, 6}}},
        {"a word longer than the width",
         "ABAB",
         10,
         kCCTextAlignmentLeft,
         false,
         CCSize(18, 10),
         {{0, 3, 5}, {2, 12, 5}}},
        {"broken without spaces",
         "ABAB",
         10,
         kCCTextAlignmentLeft,
         true,
         CCSize(9, 20),
         {{1, 6, 16}, {2, 3, 5}, {3, 6, 6}}},
        {"a character the font lacks", "A?B", 0, kCCTextAlignmentLeft, false, CCSize(9, 10), {{0, 3, 5}, {2, 6, 6}}},
    };
    for (const Case& c : cases) {
        CCLabelBMFont* label = CCLabelBMFont::create(c.text, "font.fnt", c.width, c.alignment);
        ASSERT_NE(nullptr, label) << c.what;
        if (c.breakWithoutSpace) label->setLineBreakWithoutSpace(true);
        EXPECT_EQ(c.size, label->getContentSize()) << c.what;
        for (const Glyph& g : c.glyphs) {
            auto* sprite = dynamic_cast<CCSprite*>(label->getChildByTag(g.tag));
            ASSERT_NE(nullptr, sprite) << c.what << " glyph " << g.tag;
            EXPECT_TRUE(sprite->isVisible()) << c.what << " glyph " << g.tag;
            EXPECT_FLOAT_EQ(g.x, sprite->getPositionX()) << c.what << " glyph " << g.tag;
            EXPECT_FLOAT_EQ(g.y, sprite->getPositionY()) << c.what << " glyph " << g.tag;
        }
        EXPECT_STREQ(c.text, label->getString());
    }
}

TEST_F(LabelBMFontTest, GlyphsDrawFromTheirRectanglesInTheLabelsColour) {
    CCLabelBMFont* label = CCLabelBMFont::create("AB", "font.fnt");
    ASSERT_NE(nullptr, label);
    label->setAnchorPoint(CCPointZero);
    label->setPosition(CCPoint(10, 10));
    scene->addChild(label);
    drawFrame();
    // A covers x 11 to 15, y 12 to 18; B x 14 to 18, y 13 to 19.
    EXPECT_TRUE(near({255, 0, 0, 255}, at(12, 13)));
    EXPECT_TRUE(near({0, 255, 0, 255}, at(17, 18)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(12, 18)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(19, 15)));
    EXPECT_EQ(CCRect(4, 0, 4, 6), static_cast<CCSprite*>(label->getChildByTag(1))->getTextureRect());

    label->setColor(ccc3(128, 255, 255));
    drawFrame();
    EXPECT_TRUE(near({128, 0, 0, 255}, at(12, 13)));
    // One letter of its own, as scripts animate them.
    static_cast<CCSprite*>(label->getChildByTag(1))->setColor(ccc3(0, 128, 0));
    drawFrame();
    EXPECT_TRUE(near({0, 128, 0, 255}, at(17, 18)));

    // A shorter text hides the letters it no longer has; a longer one brings
    // them back where they now belong.
    label->setString("A");
    drawFrame();
    EXPECT_TRUE(near({0, 0, 0, 255}, at(17, 18)));
    EXPECT_EQ(CCSize(6, 10), label->getContentSize());
    label->setString("BA");
    EXPECT_FLOAT_EQ(8, label->getChildByTag(1)->getPositionX());
    EXPECT_TRUE(label->getChildByTag(1)->isVisible());
}

TEST_F(LabelBMFontTest, BrokenDescriptionsGiveNoLabel) {
    const std::pair<const char*, std::string> files[] = {
        {"binary form", std::string("BMF\3") + std::string(16, '\0')},
        {"no page", "common lineHeight=10 base=8\nchar id=65 x=0 y=0 width=4 height=6\n"},
        {"no common line", "page id=0 file=\"glyphs.png\"\n"},
        {"a page id out of range", "common lineHeight=10\npage id=99 file=\"glyphs.png\"\n"},
        {"a missing image", "common lineHeight=10\npage id=0 file=\"nowhere.png\"\n"},
    };
    for (const auto& [what, content] : files) {
        const std::string name = std::string(what) + ".fnt";
        lumira_testing::writeFile(dir / name, content);
        EXPECT_EQ(nullptr, CCLabelBMFont::create("A", name.c_str())) << what;
    }
    EXPECT_EQ(nullptr, CCLabelBMFont::create("A", "missing.fnt"));
    // Hostile numbers are clamped, not trusted.
    lumira_testing::writeFile(dir / "wild.fnt",
                              "common lineHeight=99999999999 base=8\npage id=0 file=\"glyphs.png\"\n"
                              "char id=65 x=-5 y=0 width=4000000000 height=6 xadvance=-99999999999\n"
                              "char id=99999999 x=0\nkerning first=65 second=\n");
    CCLabelBMFont* wild = CCLabelBMFont::create("AAA", "wild.fnt");
    ASSERT_NE(nullptr, wild);
    EXPECT_EQ(CCSize(0, 65535), wild->getContentSize());
    // An empty label and one without a font.
    CCLabelBMFont* empty = CCLabelBMFont::create();
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(CCSizeZero, empty->getContentSize());
    empty->setString("AB");
    empty->setFntFile("font.fnt");
    EXPECT_EQ(CCSize(9, 10), empty->getContentSize());
}

}  // namespace
