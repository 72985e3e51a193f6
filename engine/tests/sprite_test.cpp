// Sprites drawn headless: textured quads, rectangles, flips, colour and
// opacity with premultiplied alpha, sheets of each format with rotated and
// trimmed frames, animations, and images that are missing or broken.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/CCAnimation.h"
#include "engine/CCAnimationCache.h"
#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCNS.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCString.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "image_fixtures.h"
#include "temp_dir.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlack{0, 0, 0, 255};

struct Rgba {
    unsigned char r, g, b, a;
};

// An image from rows of texels, top row first.
std::vector<unsigned char> texels(const std::vector<std::vector<Rgba>>& rows) {
    std::vector<unsigned char> out;
    for (const auto& row : rows) {
        for (const Rgba& t : row) out.insert(out.end(), {t.r, t.g, t.b, t.a});
    }
    return out;
}

const Rgba R{255, 0, 0, 255};
const Rgba B{0, 0, 255, 255};
const Rgba G{0, 255, 0, 255};

// The sheet of the frame tests, 8 x 4 texels:
//   columns 0-3, rows 0-1: "plain", 4 x 2, left half red, right half blue
//   columns 4-5, rows 0-3: "turned", the same 4 x 2 image turned clockwise
//   the rest green.
std::vector<unsigned char> sheetTexels() {
    return texels({
        {R, R, B, B, R, R, G, G},
        {R, R, B, B, R, R, G, G},
        {G, G, G, G, B, B, G, G},
        {G, G, G, G, B, B, G, G},
    });
}

class SpriteTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        ASSERT_TRUE(engine_testing::writePng(dir / "sheet.png", 8, 4, sheetTexels()));
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }

    // A sprite of a 4 x 2 image (left red, right blue) shown 4 times larger
    // with its centre at (32, 24): it covers x 24-40, y 20-28.
    CCSprite* show(CCSprite* sprite) {
        EXPECT_NE(nullptr, sprite);
        if (!sprite) return nullptr;
        sprite->getTexture()->setAliasTexParameters();
        sprite->setScale(4);
        sprite->setPosition(32, 24);
        scene->addChild(sprite);
        return sprite;
    }

    void expectLeftRedRightBlue(const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(near(kRed, at(25, 21)));
        EXPECT_TRUE(near(kRed, at(31, 27)));
        EXPECT_TRUE(near(kBlue, at(32, 21)));
        EXPECT_TRUE(near(kBlue, at(39, 27)));
        for (auto [x, y] : {std::pair{23, 24}, {40, 24}, {32, 19}, {32, 28}}) {
            EXPECT_TRUE(near(kBlack, at(x, y))) << x << "," << y;
        }
    }

    TempDir dir;
    CCScene* scene = nullptr;
};

TEST_F(SpriteTest, TexturedQuadWithRectsAndFlips) {
    CCSprite* sprite = show(CCSprite::create("sheet.png", CCRect(0, 0, 4, 2)));
    EXPECT_FLOAT_EQ(4, sprite->getContentSize().width);
    drawFrame();
    expectLeftRedRightBlue("rect");

    sprite->setFlipX(true);
    drawFrame();
    EXPECT_TRUE(near(kBlue, at(25, 21)));
    EXPECT_TRUE(near(kRed, at(39, 27)));

    // A quarter turn clockwise: the red half on top.
    sprite->setFlipX(false);
    sprite->setRotation(90);
    drawFrame();
    EXPECT_TRUE(near(kRed, at(29, 31)));
    EXPECT_TRUE(near(kBlue, at(29, 17)));
    EXPECT_TRUE(near(kBlack, at(26, 24)));  // was inside before the turn

    // The whole image: 8 x 4 texels, 32 x 16 pixels, from x 16 and y 16.
    CCSprite* whole = CCSprite::create("sheet.png");
    ASSERT_NE(nullptr, whole);
    EXPECT_FLOAT_EQ(8, whole->getContentSize().width);
    sprite->removeFromParent();
    show(whole);
    drawFrame();
    EXPECT_TRUE(near(kGreen, at(17, 17)));  // bottom left texel
    EXPECT_TRUE(near(kRed, at(17, 31)));    // top left texel
    EXPECT_TRUE(near(kGreen, at(46, 31)));  // top right texel
}

TEST_F(SpriteTest, ColourAndOpacityWithPremultipliedAlpha) {
    // A half-transparent white texture, premultiplied when loaded.
    ASSERT_TRUE(engine_testing::writePng(
        dir / "half.png", 2, 2,
        texels({{{255, 255, 255, 128}, {255, 255, 255, 128}}, {{255, 255, 255, 128}, {255, 255, 255, 128}}})));
    CCDirector::sharedDirector()->setClearColor(0, 0, 1, 1);
    CCSprite* sprite = CCSprite::create("half.png");
    ASSERT_NE(nullptr, sprite);
    EXPECT_TRUE(sprite->getTexture()->hasPremultipliedAlpha());
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    EXPECT_EQ(GLenum(GL_ONE), sprite->getBlendFunc().src);
    sprite->setScale(8);
    sprite->setPosition(32, 24);
    sprite->setColor(ccc3(255, 0, 0));
    scene->addChild(sprite);
    drawFrame();
    // Texel (128, 128, 128, 128) x colour (1, 0, 0, 1) over blue with
    // ONE, ONE_MINUS_SRC_ALPHA.
    const double a = 128 / 255.0;
    const Pixel tinted{128, 0, static_cast<int>(std::lround(255 * (1 - a))),
                       static_cast<int>(std::lround(255 * (a + (1 - a))))};
    EXPECT_TRUE(near(tinted, at(32, 24)));
    EXPECT_TRUE(near({0, 0, 255, 255}, at(32, 33)));

    // Opacity 128 scales colour and alpha of the quad alike.
    sprite->setOpacity(128);
    const ccColor4B quad = sprite->getQuad().tl.colors;
    EXPECT_EQ(128, quad.r);
    EXPECT_EQ(0, quad.g);
    EXPECT_EQ(128, quad.a);
    drawFrame();
    const double q = 128 / 255.0;
    const double srcR = 128 / 255.0 * q;  // texel x quad colour
    const double srcA = a * q;
    EXPECT_TRUE(
        near({static_cast<int>(std::lround(255 * srcR)), 0, static_cast<int>(std::lround(255 * (1 - srcA))), 255},
             at(32, 24)));

    // Without opacity modifying RGB the colour stays full.
    sprite->setOpacityModifyRGB(false);
    EXPECT_EQ(255, sprite->getQuad().tl.colors.r);
}

TEST_F(SpriteTest, SpriteWithoutTextureDrawsItsColour) {
    CCSprite* sprite = CCSprite::create();
    ASSERT_NE(nullptr, sprite);
    sprite->setTextureRect(CCRect(0, 0, 10, 6));
    sprite->setColor(ccc3(0, 255, 0));
    sprite->setAnchorPoint(CCPointZero);
    sprite->setPosition(5, 7);
    scene->addChild(sprite);
    drawFrame();
    EXPECT_TRUE(near(kGreen, at(5, 7)));
    EXPECT_TRUE(near(kGreen, at(14, 12)));
    EXPECT_TRUE(near(kBlack, at(15, 12)));
    EXPECT_TRUE(near(kBlack, at(14, 13)));
}

TEST_F(SpriteTest, MissingOrBrokenImagesGiveNoSprite) {
    writeFile(dir / "broken.png", "\x89PNG\r\n\x1a\nnot really");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCSprite::create("missing.png"));
    EXPECT_EQ(nullptr, CCSprite::create("broken.png"));
    EXPECT_EQ(nullptr, CCSprite::create(nullptr));
    EXPECT_EQ(nullptr, CCSprite::create("missing.png", CCRect(0, 0, 1, 1)));
    EXPECT_EQ(nullptr, CCSprite::createWithTexture(nullptr));
    EXPECT_EQ(nullptr, CCSprite::createWithSpriteFrame(nullptr));
    EXPECT_EQ(nullptr, CCSprite::createWithSpriteFrameName("nothing.png"));
    EXPECT_EQ(nullptr, CCSprite::createWithSpriteFrame(CCSpriteFrame::create("missing.png", CCRect(0, 0, 1, 1))));
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("missing.plist");
    writeFile(dir / "lonely.plist", "<plist><dict><key>frames</key><dict/></dict></plist>");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("lonely.plist");  // no lonely.png
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("Frame 'nothing.png' not found")) << log;
}

// One sheet entry per format for the two frames of sheet.png.
struct SheetCase {
    int format;
    std::string plain;
    std::string turned;
};

std::string plist(int format, const std::string& frames, const std::string& texture = "sheet.png") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict></dict></plist>";
}

std::vector<SheetCase> sheetCases() {
    return {
        {0,
         "<key>plain</key><dict><key>x</key><real>0</real><key>y</key><real>0</real><key>width</key><real>4</real>"
         "<key>height</key><real>2</real><key>offsetX</key><real>0</real><key>offsetY</key><real>0</real>"
         "<key>originalWidth</key><integer>4</integer><key>originalHeight</key><integer>2</integer></dict>",
         ""},
        {1,
         "<key>plain</key><dict><key>frame</key><string>{{0,0},{4,2}}</string><key>offset</key><string>{0,0}</string>"
         "<key>sourceSize</key><string>{4,2}</string></dict>",
         ""},
        {2,
         "<key>plain</key><dict><key>frame</key><string>{{0,0},{4,2}}</string><key>offset</key><string>{0,0}</string>"
         "<key>rotated</key><false/><key>sourceSize</key><string>{4,2}</string></dict>",
         "<key>turned</key><dict><key>frame</key><string>{{4,0},{4,2}}</string><key>offset</key><string>{0,0}</string>"
         "<key>rotated</key><true/><key>sourceSize</key><string>{4,2}</string></dict>"},
        {3,
         "<key>plain</key><dict><key>aliases</key><array><string>plain-alias</string></array>"
         "<key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key><string>{4,2}</string>"
         "<key>spriteSourceSize</key><string>{4,2}</string><key>textureRect</key><string>{{0,0},{4,2}}</string>"
         "<key>textureRotated</key><false/></dict>",
         "<key>turned</key><dict><key>aliases</key><array/><key>spriteOffset</key><string>{0,0}</string>"
         "<key>spriteSize</key><string>{4,2}</string><key>spriteSourceSize</key><string>{4,2}</string>"
         "<key>textureRect</key><string>{{4,0},{2,4}}</string><key>textureRotated</key><true/></dict>"},
    };
}

TEST_F(SpriteTest, SheetsOfEachFormatWithRotatedFrames) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const SheetCase& c : sheetCases()) {
        SCOPED_TRACE(c.format);
        cache->removeSpriteFrames();
        const std::string name = "sheet" + std::to_string(c.format) + ".plist";
        writeFile(dir / name, plist(c.format, c.plain + c.turned));
        cache->addSpriteFramesWithFile(name.c_str());
        ASSERT_NE(nullptr, cache->spriteFrameByName("plain"));
        CCSprite* plain = show(CCSprite::createWithSpriteFrameName("plain"));
        drawFrame();
        expectLeftRedRightBlue("plain");
        EXPECT_TRUE(plain->isFrameDisplayed(cache->spriteFrameByName("plain")));
        plain->removeFromParent();
        if (!c.turned.empty()) {
            CCSpriteFrame* frame = cache->spriteFrameByName("turned");
            ASSERT_NE(nullptr, frame);
            EXPECT_TRUE(frame->isRotated());
            CCSprite* turned = show(CCSprite::createWithSpriteFrame(frame));
            EXPECT_FLOAT_EQ(4, turned->getContentSize().width);
            drawFrame();
            expectLeftRedRightBlue("turned");
            turned->removeFromParent();
        }
    }
    EXPECT_NE(nullptr, cache->spriteFrameByName("plain-alias"));
    cache->removeSpriteFrameByName("plain-alias");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, cache->spriteFrameByName("plain"));
    ::testing::internal::GetCapturedStdout();
}

// The same sheet on textures of the other lossless formats, and the ways
// frames leave the cache.
TEST_F(SpriteTest, SheetsOnPvrWebpAndTiffTexturesAndTheirRemoval) {
    const std::vector<unsigned char> sheet = sheetTexels();
    const std::string pvr = engine_testing::pvr3(engine_testing::pvr3Channels("rgba", 8, 8, 8, 8), 8, 4, 1,
                                                 std::string(sheet.begin(), sheet.end()));
    writeFile(dir / "sheet.pvr.ccz", engine_testing::ccz(pvr));
    writeFile(dir / "sheet.webp", engine_testing::encodeWebp(sheet, 8, 4, true, true));
    writeFile(dir / "sheet.tif", engine_testing::encodeTiff(sheet, 8, 4, true));
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    const SheetCase c = sheetCases()[2];
    for (const char* texture : {"sheet.pvr.ccz", "sheet.webp", "sheet.tif"}) {
        SCOPED_TRACE(texture);
        cache->removeSpriteFrames();
        const std::string name = std::string(texture) + ".plist";
        writeFile(dir / name, plist(c.format, c.plain + c.turned, texture));
        cache->addSpriteFramesWithFile(name.c_str());
        CCSpriteFrame* frame = cache->spriteFrameByName("turned");
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey(texture), frame->getTexture());
        CCSprite* turned = show(CCSprite::createWithSpriteFrame(frame));
        drawFrame();
        expectLeftRedRightBlue("turned");
        turned->removeFromParent();
    }
    ::testing::internal::CaptureStdout();
    // By file: the frames the sheet names go, and it can be read again.
    cache->removeSpriteFramesFromFile("sheet.tif.plist");
    EXPECT_EQ(nullptr, cache->spriteFrameByName("plain"));
    cache->addSpriteFramesWithFile("sheet.tif.plist");
    ASSERT_NE(nullptr, cache->spriteFrameByName("plain"));
    // By texture.
    cache->removeSpriteFramesFromTexture(CCTextureCache::sharedTextureCache()->textureForKey("sheet.tif"));
    EXPECT_EQ(nullptr, cache->spriteFrameByName("turned"));
    // Unused: a frame held elsewhere (by an animation, say) stays.
    cache->addSpriteFramesWithFile("sheet.pvr.ccz.plist");
    CCSpriteFrame* kept = cache->spriteFrameByName("plain");
    ASSERT_NE(nullptr, kept);
    kept->retain();
    drawFrame();  // the frames made by reading the sheet leave the pool
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(kept, cache->spriteFrameByName("plain"));
    EXPECT_EQ(nullptr, cache->spriteFrameByName("turned"));
    ::testing::internal::GetCapturedStdout();
    kept->release();
}

TEST_F(SpriteTest, TrimmedFramesKeepTheirPlaceInTheOriginal) {
    // The 4 x 2 frame was cut from a 6 x 4 original, one point right of its
    // centre.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("sheet.png");
    ASSERT_NE(nullptr, texture);
    CCSpriteFrame* frame =
        CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, 4, 2), false, CCPoint(1, 0), CCSize(6, 4));
    CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
    ASSERT_NE(nullptr, sprite);
    EXPECT_FLOAT_EQ(6, sprite->getContentSize().width);
    EXPECT_FLOAT_EQ(2, sprite->getOffsetPosition().x);
    EXPECT_FLOAT_EQ(1, sprite->getOffsetPosition().y);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    // Content 24 x 16 pixels centred at (32, 24): x 20-44, y 16-32; the quad
    // is 8 pixels right and 4 up of the content's corner: x 28-44, y 20-28.
    texture->setAliasTexParameters();
    sprite->setScale(4);
    sprite->setPosition(32, 24);
    scene->addChild(sprite);
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(27, 24)));
    EXPECT_TRUE(near(kRed, at(29, 21)));
    EXPECT_TRUE(near(kBlue, at(43, 27)));
    // The frame shown is the one set.
    CCSpriteFrame* shown = sprite->displayFrame();
    EXPECT_TRUE(shown->getRect().equals(CCRect(0, 0, 4, 2)));
    EXPECT_TRUE(shown->getOffset().equals(CCPoint(1, 0)));
}

TEST_F(SpriteTest, AnimationsFromFramesAndFiles) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    writeFile(dir / "sheet.plist", plist(2, sheetCases()[2].plain + sheetCases()[2].turned));
    writeFile(dir / "animations.plist",
              "<plist><dict><key>animations</key><dict>"
              "<key>walk</key><dict><key>delayPerUnit</key><real>0.1</real><key>loops</key><integer>3</integer>"
              "<key>restoreOriginalFrame</key><true/><key>frames</key><array>"
              "<dict><key>spriteframe</key><string>plain</string><key>delayUnits</key><real>1</real></dict>"
              "<dict><key>spriteframe</key><string>turned</string><key>delayUnits</key><real>2</real>"
              "<key>notification</key><dict><key>step</key><string>left</string></dict></dict>"
              "<dict><key>spriteframe</key><string>gone</string><key>delayUnits</key><real>5</real></dict>"
              "</array></dict></dict>"
              "<key>properties</key><dict><key>format</key><integer>2</integer>"
              "<key>spritesheets</key><array><string>sheet.plist</string></array></dict></dict></plist>");
    ::testing::internal::CaptureStdout();
    CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("animations.plist");
    ::testing::internal::GetCapturedStdout();
    CCAnimation* walk = CCAnimationCache::sharedAnimationCache()->animationByName("walk");
    ASSERT_NE(nullptr, walk);
    EXPECT_EQ(2u, walk->getFrames()->count());
    EXPECT_FLOAT_EQ(3, walk->getTotalDelayUnits());
    EXPECT_NEAR(0.3f, walk->getDuration(), 1e-6);
    EXPECT_EQ(3u, walk->getLoops());
    EXPECT_TRUE(walk->getRestoreOriginalFrame());
    auto* second = static_cast<CCAnimationFrame*>(walk->getFrames()->objectAtIndex(1));
    ASSERT_NE(nullptr, second->getUserInfo());

    // Format 1: frame names with one delay.
    CCDictionary* v1 = CCDictionary::create();
    CCDictionary* animations = CCDictionary::create();
    CCDictionary* blink = CCDictionary::create();
    blink->setObject(CCArray::create(CCString::create("plain"), CCString::create("plain"), nullptr), "frames");
    blink->setObject(CCString::create("0.25"), "delay");
    animations->setObject(blink, "blink");
    v1->setObject(animations, "animations");
    CCAnimationCache::sharedAnimationCache()->addAnimationsWithDictionary(v1);
    CCAnimation* blinking = CCAnimationCache::sharedAnimationCache()->animationByName("blink");
    ASSERT_NE(nullptr, blinking);
    EXPECT_NEAR(0.5f, blinking->getDuration(), 1e-6);
    CCAnimationCache::sharedAnimationCache()->removeAnimationByName("blink");
    EXPECT_EQ(nullptr, CCAnimationCache::sharedAnimationCache()->animationByName("blink"));
    CCAnimationCache::sharedAnimationCache()->removeAnimationByName(nullptr);

    // A sprite shows a frame of a cached animation.
    CCSprite* sprite = show(CCSprite::createWithSpriteFrame(frames->spriteFrameByName("plain")));
    sprite->setDisplayFrameWithAnimationName("walk", 1);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrameByName("turned")));
    drawFrame();
    expectLeftRedRightBlue("animation frame 1");
    ::testing::internal::CaptureStdout();
    sprite->setDisplayFrameWithAnimationName("walk", 7);  // no such frame: unchanged
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->spriteFrameByName("turned")));

    CCAnimation* built = CCAnimation::create();
    built->addSpriteFrameWithFileName("sheet.png");
    built->addSpriteFrameWithFileName("missing.png");
    EXPECT_EQ(1u, built->getFrames()->count());
}

TEST(GeometryStrings, ParseAndRefuse) {
    EXPECT_TRUE(CCRectFromString("{{1,2},{3.5,4}}").equals(CCRect(1, 2, 3.5f, 4)));
    EXPECT_TRUE(CCPointFromString("{ -1 , 2e1 }").equals(CCPoint(-1, 20)));
    EXPECT_TRUE(CCSizeFromString("{7,8}").equals(CCSize(7, 8)));
    for (const char* bad : {"", "{1}", "{1,2,3}", "{{1,2},{3}}", "{nan,1}", "{inf,1}", "{1,x}"}) {
        EXPECT_TRUE(CCPointFromString(bad).equals(CCPointZero)) << bad;
        EXPECT_TRUE(CCRectFromString(bad).equals(CCRectZero)) << bad;
    }
    EXPECT_TRUE(CCSizeFromString(nullptr).equals(CCSizeZero));
}

}  // namespace
