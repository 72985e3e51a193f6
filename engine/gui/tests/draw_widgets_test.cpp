// Widgets drawn headless and read back: layout backgrounds, clipping by
// stencil and scissor (nested too), images stretched and nine-sliced, and
// the loading bar's cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCScene.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/gui/CCScale9Sprite.h"
#include "engine/gui/UIImageView.h"
#include "engine/gui/UILayout.h"
#include "engine/gui/UILoadingBar.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kWhite{255, 255, 255, 255};

class DrawWidgetsTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    // An opaque RGBA image whose pixel (x, y) (from the top left) has the
    // colour colourAt returns, loaded with nearest filtering so stretched
    // pixels keep their colour up to their edges.
    template <class F>
    void writeImage(const std::string& name, int w, int h, F colourAt) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Pixel p = colourAt(x, y);
                unsigned char* q = &rgba[static_cast<size_t>((y * w + x) * 4)];
                q[0] = static_cast<unsigned char>(p.r);
                q[1] = static_cast<unsigned char>(p.g);
                q[2] = static_cast<unsigned char>(p.b);
                q[3] = static_cast<unsigned char>(p.a);
            }
        }
        ASSERT_TRUE(engine_testing::writePng(dir / name, w, h, rgba));
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(name.c_str());
        ASSERT_NE(nullptr, texture);
        texture->setAliasTexParameters();
    }

    lumira_testing::TempDir dir;
    CCScene* scene = nullptr;
};

TEST_F(DrawWidgetsTest, LayoutBackgroundColourFillsItsSize) {
    Layout* layout = Layout::create();
    layout->setSize(CCSize(20, 10));
    layout->setPosition(CCPoint(8, 6));
    layout->setBackGroundColorType(LAYOUT_COLOR_SOLID);
    layout->setBackGroundColor(ccc3(255, 0, 0));
    scene->addChild(layout);
    drawFrame();
    EXPECT_TRUE(near(kRed, at(8, 6)));
    EXPECT_TRUE(near(kRed, at(27, 15)));
    EXPECT_TRUE(near(kBlack, at(28, 15)));
    EXPECT_TRUE(near(kBlack, at(27, 16)));
    // Resizing resizes the background.
    layout->setSize(CCSize(30, 10));
    drawFrame();
    EXPECT_TRUE(near(kRed, at(37, 15)));
    // A gradient from the top (blue) to the bottom (green) in 10 rows.
    layout->setBackGroundColorType(LAYOUT_COLOR_GRADIENT);
    layout->setBackGroundColor(ccc3(0, 0, 255), ccc3(0, 255, 0));
    drawFrame();
    EXPECT_LT(at(10, 6).b, at(10, 15).b);
    EXPECT_GT(at(10, 6).g, at(10, 15).g);
}

TEST_F(DrawWidgetsTest, ClippingKeepsChildrenInsideByStencilAndScissorNested) {
    for (LayoutClippingType outerType : {LAYOUT_CLIPPING_STENCIL, LAYOUT_CLIPPING_SCISSOR}) {
        for (LayoutClippingType innerType : {LAYOUT_CLIPPING_STENCIL, LAYOUT_CLIPPING_SCISSOR}) {
            SCOPED_TRACE(::testing::Message() << "outer " << outerType << " inner " << innerType);
            scene->removeAllChildren();
            // Outer clip: (10, 10) 30 x 20; inner clip at (5, 5) in it,
            // 40 x 10, so it reaches past the outer's right edge.
            Layout* outer = Layout::create();
            outer->setSize(CCSize(30, 20));
            outer->setPosition(CCPoint(10, 10));
            outer->setClippingEnabled(true);
            outer->setClippingType(outerType);
            Layout* inner = Layout::create();
            inner->setSize(CCSize(40, 10));
            inner->setPosition(CCPoint(5, 5));
            inner->setClippingEnabled(true);
            inner->setClippingType(innerType);
            // A green layer covering the whole frame, inside the inner clip.
            Layout* fill = Layout::create();
            fill->setSize(CCSize(200, 200));
            fill->setPosition(CCPoint(-100, -100));
            fill->setBackGroundColorType(LAYOUT_COLOR_SOLID);
            fill->setBackGroundColor(ccc3(0, 255, 0));
            inner->addChild(fill);
            outer->addChild(inner);
            scene->addChild(outer);
            // A sibling after the clip is drawn unclipped.
            Layout* after = Layout::create();
            after->setSize(CCSize(4, 4));
            after->setPosition(CCPoint(0, 40));
            after->setBackGroundColorType(LAYOUT_COLOR_SOLID);
            after->setBackGroundColor(ccc3(0, 0, 255));
            scene->addChild(after);
            drawFrame();
            // Visible: x 15..39, y 15..24.
            EXPECT_TRUE(near(kGreen, at(15, 15)));
            EXPECT_TRUE(near(kGreen, at(39, 24)));
            EXPECT_TRUE(near(kBlack, at(14, 20)));
            EXPECT_TRUE(near(kBlack, at(40, 20)));
            EXPECT_TRUE(near(kBlack, at(20, 25)));
            EXPECT_TRUE(near(kBlack, at(20, 14)));
            EXPECT_TRUE(near(kBlue, at(1, 41)));
        }
    }
}

TEST_F(DrawWidgetsTest, AnImageStretchesToItsWidgetSize) {
    // 4 x 2: left half red, right half blue.
    writeImage("halves.png", 4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
    ImageView* image = ImageView::create();
    image->loadTexture("halves.png");
    EXPECT_EQ(CCSize(4, 2), image->getSize()) << "ignores its size at first";
    image->ignoreContentAdaptWithSize(false);
    image->setSize(CCSize(40, 20));
    image->setPosition(CCPoint(30, 20));
    scene->addChild(image);
    drawFrame();
    // Centred on (30, 20): x 10..50, y 10..30.
    EXPECT_TRUE(near(kRed, at(12, 12)));
    EXPECT_TRUE(near(kRed, at(27, 28)));
    EXPECT_TRUE(near(kBlue, at(33, 12)));
    EXPECT_TRUE(near(kBlue, at(48, 28)));
    EXPECT_TRUE(near(kBlack, at(9, 20)));
    EXPECT_TRUE(near(kBlack, at(50, 20)));
    image->setFlipX(true);
    drawFrame();
    EXPECT_TRUE(near(kBlue, at(12, 12)));
    // A missing file leaves the image as it was.
    image->loadTexture("missing.png");
    drawFrame();
    EXPECT_TRUE(near(kBlue, at(12, 12)));
}

TEST_F(DrawWidgetsTest, NineSliceCornersKeepTheirSize) {
    // 6 x 6: a 2-pixel red frame around a 2 x 2 green centre.
    writeImage("frame.png", 6, 6, [](int x, int y) { return x >= 2 && x < 4 && y >= 2 && y < 4 ? kGreen : kRed; });
    ImageView* image = ImageView::create();
    image->setScale9Enabled(true);
    image->loadTexture("frame.png");
    image->setCapInsets(CCRect(2, 2, 2, 2));
    image->setSize(CCSize(30, 20));
    image->setAnchorPoint(CCPointZero);
    image->setPosition(CCPoint(10, 10));
    scene->addChild(image);
    drawFrame();
    // Frame 2 wide on every side of x 10..40, y 10..30.
    EXPECT_TRUE(near(kRed, at(10, 20)));
    EXPECT_TRUE(near(kRed, at(11, 20)));
    EXPECT_TRUE(near(kGreen, at(12, 20)));
    EXPECT_TRUE(near(kGreen, at(37, 20)));
    EXPECT_TRUE(near(kRed, at(38, 20)));
    EXPECT_TRUE(near(kRed, at(25, 29)));
    EXPECT_TRUE(near(kGreen, at(25, 27)));
    EXPECT_TRUE(near(kRed, at(25, 10)));
    EXPECT_TRUE(near(kBlack, at(40, 20)));
    // Smaller than the corners: the centre is gone, the corners stay whole.
    image->setSize(CCSize(3, 3));
    drawFrame();
    EXPECT_TRUE(near(kRed, at(10, 10)));
    EXPECT_TRUE(near(kRed, at(13, 13)));
}

TEST_F(DrawWidgetsTest, ALoadingBarShowsItsPercentFromEitherEnd) {
    writeImage("bar.png", 40, 4, [](int, int) { return kWhite; });
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture("bar.png");
    bar->setPosition(CCPoint(32, 24));
    scene->addChild(bar);
    bar->setPercent(25);
    drawFrame();
    // x 12..52; a quarter from the left: 12..22.
    EXPECT_TRUE(near(kWhite, at(12, 24)));
    EXPECT_TRUE(near(kWhite, at(21, 24)));
    EXPECT_TRUE(near(kBlack, at(22, 24)));
    bar->setDirection(LoadingBarTypeRight);
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(41, 24)));
    EXPECT_TRUE(near(kWhite, at(42, 24)));
    EXPECT_TRUE(near(kWhite, at(51, 24)));
    // Anchored at its left end, the bar starts at its position.
    bar->setDirection(LoadingBarTypeLeft);
    bar->setAnchorPoint(CCPoint(0, 0.5f));
    drawFrame();
    EXPECT_TRUE(near(kWhite, at(32, 24)));
    EXPECT_TRUE(near(kWhite, at(41, 24)));
    EXPECT_TRUE(near(kBlack, at(42, 24)));
    EXPECT_TRUE(near(kBlack, at(31, 24)));
    bar->setPercent(250);
    EXPECT_EQ(100, bar->getPercent());
    bar->setPercent(-3);
    EXPECT_EQ(0, bar->getPercent());
}

}  // namespace
