#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "temp_dir.h"
#include "virtual_display.h"

using namespace cocos2d;
using lumira_testing::TempDir;

namespace {

// The policy arithmetic without GL.
class PlainView : public CCEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return false; }
    void swapBuffers() override {}
};

TEST(ViewTest, DesignResolutionPolicies) {
    struct Case {
        ResolutionPolicy policy;
        float scaleX, scaleY;
        CCSize design;
        CCRect viewport;
        CCSize visible;
    } cases[] = {
        // frame 1280x1920, design 640x1136
        {kResolutionExactFit, 2.0f, 1920.f / 1136, {640, 1136}, {0, 0, 1280, 1920}, {640, 1136}},
        {kResolutionNoBorder, 2.0f, 2.0f, {640, 1136}, {0, -176, 1280, 2272}, {640, 960}},
        {kResolutionShowAll,
         1920.f / 1136,
         1920.f / 1136,
         {640, 1136},
         {(1280 - 640 * 1920.f / 1136) / 2, 0, 640 * 1920.f / 1136, 1920},
         {640, 1136}},
        {kResolutionFixedHeight,
         1920.f / 1136,
         1920.f / 1136,
         {758, 1136},
         {(1280 - 758 * 1920.f / 1136) / 2, 0, 758 * 1920.f / 1136, 1920},
         {758, 1136}},
        {kResolutionFixedWidth, 2.0f, 2.0f, {640, 960}, {0, 0, 1280, 1920}, {640, 960}},
    };
    for (const Case& c : cases) {
        PlainView view;
        view.setFrameSize(1280, 1920);
        view.setDesignResolutionSize(640, 1136, c.policy);
        SCOPED_TRACE(c.policy);
        EXPECT_NEAR(c.scaleX, view.getScaleX(), 1e-4);
        EXPECT_NEAR(c.scaleY, view.getScaleY(), 1e-4);
        EXPECT_FLOAT_EQ(c.design.width, view.getDesignResolutionSize().width);
        EXPECT_FLOAT_EQ(c.design.height, view.getDesignResolutionSize().height);
        EXPECT_NEAR(c.viewport.origin.x, view.getViewPortRect().origin.x, 1e-2);
        EXPECT_NEAR(c.viewport.origin.y, view.getViewPortRect().origin.y, 1e-2);
        EXPECT_NEAR(c.viewport.size.width, view.getViewPortRect().size.width, 1e-2);
        EXPECT_NEAR(c.viewport.size.height, view.getViewPortRect().size.height, 1e-2);
        EXPECT_NEAR(c.visible.width, view.getVisibleSize().width, 1e-2);
        EXPECT_NEAR(c.visible.height, view.getVisibleSize().height, 1e-2);
    }
}

TEST(ViewTest, ZeroDesignSizeIsIgnored) {
    PlainView view;
    view.setFrameSize(320, 480);
    view.setDesignResolutionSize(0, 960, kResolutionShowAll);
    view.setDesignResolutionSize(640, 0, kResolutionShowAll);
    EXPECT_EQ(kResolutionUnKnown, view.getResolutionPolicy());
    EXPECT_FLOAT_EQ(320, view.getDesignResolutionSize().width);
    view.setDesignResolutionSize(640, 960, static_cast<ResolutionPolicy>(42));
    EXPECT_EQ(kResolutionUnKnown, view.getResolutionPolicy());
}

TEST(ViewTest, HeadlessFrameIsClearedAndReadBack) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    ASSERT_TRUE(view->initHeadless(64, 32)) << "Mesa's surfaceless EGL platform is not available";
    EXPECT_TRUE(view->isHeadless());
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->startAnimation();  // an earlier case may have ended the director
    view->setDesignResolutionSize(32, 16, kResolutionShowAll);
    EXPECT_FLOAT_EQ(32, director->getWinSize().width);
    director->setClearColor(1.0f, 0.5f, 0.0f, 1.0f);

    TempDir dir;
    view->captureNextFrame(dir / "frame.png");
    director->mainLoop();

    std::vector<unsigned char> pixels;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(view->readPixels(&pixels, &w, &h));
    ASSERT_EQ(64, w);
    ASSERT_EQ(32, h);
    for (size_t i : {size_t{0}, pixels.size() / 2, pixels.size() - 4}) {
        EXPECT_EQ(255, pixels[i]);
        EXPECT_NEAR(128, pixels[i + 1], 1);
        EXPECT_EQ(0, pixels[i + 2]);
        EXPECT_EQ(255, pixels[i + 3]);
    }

    // The captured PNG decodes to the same colour.
    CCImage* image = new CCImage();
    ASSERT_TRUE(image->initWithImageFileThreadSafe((dir / "frame.png").c_str()));
    EXPECT_EQ(64, image->getWidth());
    EXPECT_EQ(32, image->getHeight());
    EXPECT_FALSE(image->hasAlpha());
    EXPECT_EQ(255, image->getData()[0]);
    EXPECT_NEAR(128, image->getData()[1], 1);
    image->release();

    director->setOpenGLView(nullptr);
    view->end();
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_TRUE(view->windowShouldClose());
    CCEGLView::purgeSharedOpenGLView();
}

TEST(ViewTest, WindowFrameIsClearedAndReadBack) {
    engine_testing::VirtualDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    ASSERT_TRUE(view->initWithWindow("window test", 48, 40)) << "no GLES2 window on " << display.name();
    EXPECT_FALSE(view->isHeadless());
    EXPECT_FLOAT_EQ(48, view->getFrameSize().width);
    EXPECT_FLOAT_EQ(40, view->getFrameSize().height);
    CCDirector* director = CCDirector::sharedDirector();
    director->resume();
    director->startAnimation();  // an earlier case may have stopped or paused it
    director->setOpenGLView(view);
    view->setDesignResolutionSize(48, 40, kResolutionExactFit);
    director->setClearColor(0.0f, 0.25f, 1.0f, 1.0f);

    // The frame is read just before its swap.
    TempDir dir;
    view->captureNextFrame(dir / "window.png");
    director->mainLoop();
    view->pollEvents();
    EXPECT_FALSE(view->windowShouldClose());

    CCImage* image = new CCImage();
    ASSERT_TRUE(image->initWithImageFileThreadSafe((dir / "window.png").c_str()));
    ASSERT_EQ(48, image->getWidth());
    ASSERT_EQ(40, image->getHeight());
    const unsigned char* p = image->getData();
    for (size_t i : {size_t{0}, size_t{48 * 20 + 24}, size_t{48 * 40 - 1}}) {
        EXPECT_EQ(0, p[i * 3]);
        EXPECT_NEAR(64, p[i * 3 + 1], 1);
        EXPECT_EQ(255, p[i * 3 + 2]);
    }
    image->release();

    // A drawing read straight back, before its swap.
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<unsigned char> pixels;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(view->readPixels(&pixels, &w, &h));
    EXPECT_EQ(48, w);
    EXPECT_EQ(40, h);
    EXPECT_NEAR(64, pixels[pixels.size() / 2 + 1], 1);

    director->setOpenGLView(nullptr);
    view->end();
    EXPECT_TRUE(view->windowShouldClose());
    CCEGLView::purgeSharedOpenGLView();
}

TEST(ViewTest, ImageRoundTripWithAlpha) {
    TempDir dir;
    const unsigned char raw[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 255};
    CCImage* image = new CCImage();
    ASSERT_TRUE(image->initWithImageData(const_cast<unsigned char*>(raw), sizeof raw, CCImage::kFmtRawData, 2, 2, 8));
    ASSERT_TRUE(image->saveToFile((dir / "a.png").c_str(), false));
    image->release();

    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    CCImage* loaded = new CCImage();
    ASSERT_TRUE(loaded->initWithImageFile("a.png"));
    EXPECT_TRUE(loaded->hasAlpha());
    EXPECT_TRUE(loaded->isPremultipliedAlpha());
    const unsigned char* p = loaded->getData();
    EXPECT_EQ(255, p[0]);
    EXPECT_EQ(128, p[5]);  // 255 * 128 / 255, premultiplied
    EXPECT_EQ(0, p[10]);   // alpha 0 takes the colour away
    EXPECT_EQ(30, p[14]);
    loaded->release();

    CCImage* bad = new CCImage();
    EXPECT_FALSE(bad->initWithImageFile("missing.png"));
    unsigned char junk[16] = {1, 2, 3};
    EXPECT_FALSE(bad->initWithImageData(junk, sizeof junk, CCImage::kFmtPng));
    EXPECT_FALSE(bad->initWithImageData(junk, sizeof junk, CCImage::kFmtJpg));
    bad->release();
}

TEST(ViewTest, ImagesPastTheTextureLimitAreRefused) {
    TempDir dir;
    for (int width : {8192, 8193}) {
        std::vector<unsigned char> raw(static_cast<size_t>(width) * 4, 255);
        CCImage* wide = new CCImage();
        ASSERT_TRUE(
            wide->initWithImageData(raw.data(), static_cast<int>(raw.size()), CCImage::kFmtRawData, width, 1, 8));
        ASSERT_TRUE(wide->saveToFile((dir / "wide.png").c_str(), false));
        wide->release();
        CCImage* loaded = new CCImage();
        EXPECT_EQ(width <= 8192, loaded->initWithImageFileThreadSafe((dir / "wide.png").c_str())) << width;
        loaded->release();
    }
}

}  // namespace
