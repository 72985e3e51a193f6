// Rich text through the real text engine: sizes within a pixel of the
// engine's measure, ink where the markup puts it. No golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/text/text_engine.h"
#include "temp_dir.h"
#include "ui/CCImage_richlabel.h"

namespace {

using namespace cocos2d;

// Bounds of the matching pixels in image rows, with y counting down from the top. right of -1
// marks a box that matched nothing.
struct InkBox {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// Visits every pixel once, reading RGBA bytes at (y × width + x) × 4, and widens the box at each
// match.
template <class Keep>
InkBox inkWhere(CCImage& image, Keep keep) {
    InkBox box;
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            const unsigned char* p = image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
            if (keep(p[0], p[1], p[2], p[3])) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// Each predicate needs alpha over 64 and exact zeros in the other channels, so anti-aliased edges
// that mix colours are left out.
bool red(int r, int g, int b, int a) { return a > 64 && r > 64 && g == 0 && b == 0; }
bool black(int r, int g, int b, int a) { return a > 64 && r == 0 && g == 0 && b == 0; }
bool green(int r, int g, int b, int a) { return a > 64 && g > 64 && r == 0 && b == 0; }

// The engine's own measure of plain text in the label's font.
text::Size measure(const std::u16string& s, const char* font, float size) {
    text::TextEngine& engine = text::sharedTextEngine();
    text::AttributedText str(s);
    str.setFont(0, str.length(), {engine.labelFace(font), size});
    return engine.createFramesetter(str)->suggestFrameSize({text::kUnbounded, text::kUnbounded});
}

// The image is created on first use and released in TearDown, so each test starts with a fresh one
// and a test that never renders allocates none.
class RichImage : public ::testing::Test {
protected:
    void TearDown() override {
        if (image_) {
            image_->release();
        }
    }
    CCImage_richlabel& image() {
        if (!image_) {
            image_ = new CCImage_richlabel();
        }
        return *image_;
    }

private:
    CCImage_richlabel* image_ = nullptr;
};

// The height must equal the ceiling of the engine's measure, and the width may differ by a pixel.
// Black ink must end before the width of "Hello " and red ink must start after it.
TEST_F(RichImage, SizeIsTheEnginesMeasureAndColoursFollowTheTags) {
    ASSERT_TRUE(image().initWithRichStringShadowStroke("Hello [color=FFFF0000]red[/color]", 0, 0,
                                                       CCImage::kAlignTopLeft, "Helvetica", 20, 0, 0, 0));
    const text::Size need = measure(u"Hello red", "Helvetica", 20);
    EXPECT_NEAR(std::ceil(need.width), image().getWidth(), 1);
    EXPECT_EQ(std::ceil(need.height), image().getHeight());
    EXPECT_TRUE(image().hasAlpha());
    EXPECT_TRUE(image().isPremultipliedAlpha());
    EXPECT_EQ(8, image().getBitsPerComponent());
    EXPECT_FLOAT_EQ(0, image().getShadowStrokePadding().x);
    EXPECT_FLOAT_EQ(0, image().getShadowStrokePadding().y);
    EXPECT_TRUE(image().getLinkMetas().empty());

    const InkBox hello = inkWhere(image(), black);
    const InkBox reds = inkWhere(image(), red);
    ASSERT_FALSE(hello.empty());
    ASSERT_FALSE(reds.empty());
    const text::Size helloWidth = measure(u"Hello ", "Helvetica", 20);
    EXPECT_LT(hello.right, helloWidth.width + 1);
    EXPECT_GE(reds.left, helloWidth.width - 1);
}

// meta.x is the width of "go " and meta.width that of "here". The ink checks turn the y-up
// rectangle into rows: its top row is the height minus (y + height).
TEST_F(RichImage, LinkRectanglesCoverTheirInk) {
    ASSERT_TRUE(image().initWithRichStringShadowStroke(
        "go [link bg=FF00FF00 bg_click=FF0000FF][color=FFFF0000]here[/color][/link]", 0, 0, CCImage::kAlignTopLeft,
        "Helvetica", 20, 0, 0, 0));
    ASSERT_EQ(1u, image().getLinkMetas().size());
    const LinkMeta& meta = image().getLinkMetas()[0];
    EXPECT_EQ(0xFF00FF00u, meta.normalColor);
    EXPECT_EQ(0xFF0000FFu, meta.pressedColor);
    EXPECT_EQ(0, meta.tag);
    EXPECT_NEAR(measure(u"go ", "Helvetica", 20).width, meta.x, 0.01);
    EXPECT_NEAR(measure(u"here", "Helvetica", 20).width, meta.width, 0.01);
    EXPECT_NEAR(image().getHeight(), meta.height, 1);
    // y up from the frame's bottom; rows from the top.
    const InkBox ink = inkWhere(image(), red);
    const int height = image().getHeight();
    EXPECT_GE(ink.left, meta.x - 1);
    EXPECT_LE(ink.right, meta.x + meta.width + 1);
    EXPECT_GE(ink.top, height - (meta.y + meta.height) - 1);
    EXPECT_LE(ink.bottom, height - meta.y + 1);
}

TEST_F(RichImage, LinksAreInPointsAtTheContentScale) {
    // The scale is restored before any assertion, so a failing test still leaves the director at
    // scale 1. Link sizes come out as the pixel measure halved.
    CCDirector::sharedDirector()->setContentScaleFactor(2);
    const bool ok = image().initWithRichStringShadowStroke("[link]ab[/link]", 0, 0, CCImage::kAlignTopLeft, "Helvetica",
                                                           40, 0, 0, 0);
    CCDirector::sharedDirector()->setContentScaleFactor(1);
    ASSERT_TRUE(ok);
    ASSERT_EQ(1u, image().getLinkMetas().size());
    const text::Size need = measure(u"ab", "Helvetica", 40);
    EXPECT_NEAR(need.width / 2, image().getLinkMetas()[0].width, 0.01);
    EXPECT_NEAR(need.height / 2, image().getLinkMetas()[0].height, 0.01);
}

TEST_F(RichImage, PicturesComeThroughTheFileUtilities) {
    lumira_testing::TempDir dir;
    // Green, opaque pixels are written to a temporary face.png that is found through the search
    // path, which is removed again straight after the call.
    std::vector<unsigned char> rgba(8 * 6 * 4, 0);
    for (std::size_t i = 0; i < 8 * 6; ++i) {
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 3] = 255;
    }
    CCImage* face = new CCImage();
    ASSERT_TRUE(face->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 8, 6));
    ASSERT_TRUE(face->saveToFile((dir / "face.png").c_str(), false));
    face->release();
    CCFileUtils::sharedFileUtils()->addSearchPath(dir.path().c_str());

    // "face" finds face.png, as named pictures do.
    const bool ok = image().initWithRichStringShadowStroke("[image=face.png]\uFFFC[/image]x[image=face]\uFFFC[/image]",
                                                           0, 0, CCImage::kAlignTopLeft, "Helvetica", 20, 0, 0, 0);
    CCFileUtils::sharedFileUtils()->removeSearchPath(dir.path().c_str());
    ASSERT_TRUE(ok);
    const InkBox pictures = inkWhere(image(), green);
    ASSERT_FALSE(pictures.empty());
    // The two 8-wide pictures plus the width of "x" set the right edge, and each picture spans 6
    // rows.
    EXPECT_EQ(0, pictures.left);
    EXPECT_EQ(6, pictures.bottom - pictures.top + 1);
    EXPECT_NEAR(16 + measure(u"x", "Helvetica", 20).width, pictures.right + 1, 1);
    // Both stand on the baseline: the text's ascent below the top.
    EXPECT_NEAR(measure(u"x", "Helvetica", 20).height * 1854 / 2288, pictures.bottom + 1, 1);
}

TEST_F(RichImage, ShadowStrokeAndBottomPlacement) {
    // The requested height is 60 with bottom placement. The shadow of 5,-5 pads both axes by 5, so
    // the height is 65, and the padding y reported is the bottom placement's space taken negative.
    ASSERT_TRUE(image().initWithRichStringShadowStroke("[color=FFFF0000]Hi", 0, 60, CCImage::kAlignBottomLeft,
                                                       "Helvetica", 30, 0, 0, 0, true, 5, -5,
                                                       static_cast<int>(0xFF00FF00), 0, true, 0, 0, 1, 2));
    const text::Size need = measure(u"Hi", "Helvetica", 30);
    EXPECT_NEAR(std::ceil(need.width) + 5, image().getWidth(), 1);
    EXPECT_EQ(65, image().getHeight());
    EXPECT_FLOAT_EQ(0, image().getShadowStrokePadding().x);
    EXPECT_FLOAT_EQ(-(60 - std::ceil(need.height) - 5), image().getShadowStrokePadding().y);
    // Fill and stroke sit at the bottom, the shadow right of and below them.
    const InkBox text = inkWhere(image(), [](int r, int, int b, int a) { return a > 64 && (r > 64 || b > 64); });
    const InkBox shadow = inkWhere(image(), [](int r, int g, int b, int) { return g > 64 && r == 0 && b == 0; });
    ASSERT_FALSE(text.empty());
    ASSERT_FALSE(shadow.empty());
    // The fill's top row lies in the lowest rows, and the green shadow reaches further right and
    // lower than the text, staying inside the 65 rows.
    EXPECT_GT(text.top, 60 - std::ceil(need.height) - 2);
    EXPECT_GT(shadow.right, text.right);
    EXPECT_GT(shadow.bottom, text.bottom);
    EXPECT_LE(shadow.bottom, 64);
    // The stroke outlines the red fill in blue.
    EXPECT_FALSE(
        inkWhere(image(), [](int r, int g, int b, int a) { return a > 200 && b > 200 && r == 0 && g == 0; }).empty());
}

TEST_F(RichImage, CjkTextHasInk) {
    ASSERT_TRUE(image().initWithRichStringShadowStroke("[font=Thonburi]汉字[/font]", 0, 0, CCImage::kAlignTopLeft,
                                                       "Helvetica", 20, 0, 0, 0));
    // Two glyphs at size 20 span about 40 px.
    EXPECT_NEAR(40, image().getWidth(), 1);
    EXPECT_FALSE(inkWhere(image(), black).empty());
}

TEST_F(RichImage, FailuresLeaveTheImageAsItWas) {
    ASSERT_TRUE(image().initWithRichStringShadowStroke("[link]x[/link]", 0, 0, CCImage::kAlignTopLeft, "Helvetica", 20,
                                                       0, 0, 0));
    const unsigned short width = image().getWidth();
    const unsigned char* data = image().getData();
    // An unknown font, a null markup, size 3000 over the limit of 1024 and a width of 70000 each
    // fail. After them the earlier width, data pointer and single link remain.
    EXPECT_FALSE(
        image().initWithRichStringShadowStroke("x", 0, 0, CCImage::kAlignTopLeft, "No Such Font", 20, 0, 0, 0));
    EXPECT_FALSE(
        image().initWithRichStringShadowStroke(nullptr, 0, 0, CCImage::kAlignTopLeft, "Helvetica", 20, 0, 0, 0));
    EXPECT_FALSE(image().initWithRichStringShadowStroke("[size=3000]x", 0, 0, CCImage::kAlignTopLeft, "Helvetica", 20,
                                                        0, 0, 0, false, 0, 0, 0, 0, false, 0, 0, 0, 0, 1024));
    EXPECT_FALSE(image().initWithRichStringShadowStroke("x", 70000, 0, CCImage::kAlignTopLeft, "Helvetica", 20, 0, 0, 0,
                                                        false, 0, 0, 0, 0, false, 0, 0, 0, 0, 1 << 20));
    EXPECT_EQ(width, image().getWidth());
    EXPECT_EQ(data, image().getData());
    EXPECT_EQ(1u, image().getLinkMetas().size());
    // A new render replaces the links.
    ASSERT_TRUE(image().initWithRichStringShadowStroke("[link]a[/link][link]b[/link]", -5, -5, CCImage::kAlignTopLeft,
                                                       "fonts/Arial.ttf", 20, 0, 0, 0));
    EXPECT_EQ(2u, image().getLinkMetas().size());
}

}  // namespace
