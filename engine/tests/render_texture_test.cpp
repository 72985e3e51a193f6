// Render textures: nodes drawn into the texture where they stand, the
// texture shown upright through its sprite, saved as PNG and JPEG and read
// back, and the sizes and calls it refuses.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCLayer.h"
#include "engine/CCRenderTexture.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

class RenderTextureTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        CCFileUtils::sharedFileUtils()->setWritablePath(dir.path());
        ASSERT_TRUE(engine_testing::writePng(dir / "white.png", 8, 8, std::vector<unsigned char>(8 * 8 * 4, 255)));
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }
    // A 32 x 24 texture: blue, with a red 8 x 8 square whose bottom left
    // corner is at (4, 12).
    CCRenderTexture* paint() {
        CCRenderTexture* texture = CCRenderTexture::create(32, 24);
        if (!texture) return nullptr;
        CCSprite* square = CCSprite::create("white.png");
        square->setColor(ccc3(255, 0, 0));
        square->setAnchorPoint(CCPointZero);
        square->setPosition(CCPoint(4, 12));
        texture->beginWithClear(0, 0, 1, 1);
        square->visit();
        texture->end();
        return texture;
    }
    static Pixel pixelOf(CCImage* image, int x, int yFromTop) {
        const size_t channels = image->hasAlpha() ? 4 : 3;
        const unsigned char* p =
            image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + static_cast<size_t>(x)) * channels;
        return Pixel{p[0], p[1], p[2], image->hasAlpha() ? p[3] : 255};
    }
    lumira_testing::TempDir dir;
    CCScene* scene = nullptr;
};

TEST_F(RenderTextureTest, DrawsWhereNodesStandAndShowsUpright) {
    CCRenderTexture* texture = paint();
    ASSERT_NE(nullptr, texture);
    texture->setPosition(CCPoint(20, 16));  // the texture covers 4 to 36, 4 to 28
    scene->addChild(texture);
    drawFrame();
    EXPECT_TRUE(near({255, 0, 0, 255}, at(9, 17)));  // the square: 8 to 16, 16 to 24
    EXPECT_TRUE(near({255, 0, 0, 255}, at(15, 23)));
    EXPECT_TRUE(near({0, 0, 255, 255}, at(9, 25)));
    EXPECT_TRUE(near({0, 0, 255, 255}, at(17, 17)));
    EXPECT_TRUE(near({0, 0, 255, 255}, at(35, 5)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(37, 5)));
    // The screen's own drawing was left alone by the texture's.
    EXPECT_TRUE(near({0, 0, 0, 255}, at(2, 2)));

    texture->clear(0, 1, 0, 1);
    drawFrame();
    EXPECT_TRUE(near({0, 255, 0, 255}, at(9, 17)));
}

TEST_F(RenderTextureTest, SavedFilesReadBack) {
    CCRenderTexture* texture = paint();
    ASSERT_NE(nullptr, texture);
    CCImage* image = texture->newCCImage();
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(32, image->getWidth());
    EXPECT_EQ(24, image->getHeight());
    // Rows from the top: the square's rows 12 to 20 from the bottom are 4 to
    // 12 from the top.
    EXPECT_TRUE(near({255, 0, 0, 255}, pixelOf(image, 6, 8)));
    EXPECT_TRUE(near({0, 0, 255, 255}, pixelOf(image, 6, 14)));
    image->release();

    struct Case {
        const char* name;
        bool withFormat;
        tCCImageFormat format;
        int tolerance;  // JPEG is lossy: flat areas stay within a few steps
    };
    const Case cases[] = {
        {"plain.png", false, kCCImageFormatPNG, 1},
        {"asked.png", true, kCCImageFormatPNG, 1},
        {"asked.jpg", true, kCCImageFormatJPEG, 6},
        {"plain.JPEG", false, kCCImageFormatJPEG, 6},
    };
    for (const Case& c : cases) {
        const bool saved = c.withFormat ? texture->saveToFile(c.name, c.format) : texture->saveToFile(c.name);
        ASSERT_TRUE(saved) << c.name;
        CCImage* back = new CCImage();
        ASSERT_TRUE(back->initWithImageFile((dir / c.name).c_str(), CCImage::kFmtUnKnown)) << c.name;
        EXPECT_EQ(32, back->getWidth());
        const Pixel red = pixelOf(back, 6, 8);
        const Pixel blue = pixelOf(back, 28, 20);
        EXPECT_NEAR(255, red.r, c.tolerance) << c.name;
        EXPECT_NEAR(0, red.b, c.tolerance) << c.name;
        EXPECT_NEAR(0, blue.r, c.tolerance) << c.name;
        EXPECT_NEAR(255, blue.b, c.tolerance) << c.name;
        back->release();
    }
    EXPECT_FALSE(texture->saveToFile("wrong.png", kCCImageFormatJPEG));
    EXPECT_FALSE(texture->saveToFile("picture.bmp"));
    EXPECT_FALSE(texture->saveToFile((dir / "no/such/folder.png").c_str()));
}

TEST_F(RenderTextureTest, RefusesBadSizesAndUnpairedCalls) {
    for (const auto& [w, h] : {std::pair{0, 10}, {10, -1}, {100000, 10}, {10, 9000}}) {
        EXPECT_EQ(nullptr, CCRenderTexture::create(w, h)) << w << " x " << h;
    }
    CCRenderTexture* texture = CCRenderTexture::create(8, 8, kCCTexture2DPixelFormat_RGBA8888, GL_DEPTH24_STENCIL8_OES);
    ASSERT_NE(nullptr, texture);
    texture->end();  // without begin: nothing
    texture->begin();
    texture->begin();  // inside begin: nothing
    texture->clearDepth(1);
    texture->clearStencil(0);
    texture->end();
    texture->beginWithClear(1, 1, 1, 1, 1, 0);
    texture->end();
    CCImage* image = texture->newCCImage(false);
    ASSERT_NE(nullptr, image);
    EXPECT_TRUE(near({255, 255, 255, 255}, pixelOf(image, 0, 0)));
    image->release();
    // The screen still draws after the unpaired calls.
    scene->addChild(CCLayerColor::create(ccc4(0, 0, 255, 255)));
    drawFrame();
    EXPECT_TRUE(near({0, 0, 255, 255}, at(10, 10)));
}

}  // namespace
