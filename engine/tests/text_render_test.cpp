// Drawing: ink where the layout puts it, fill colours, stroke, shadow, CJK,
// underline and pictures, into premultiplied RGBA rows from the top.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/text/text_engine.h"
#include "text_test_support.h"

namespace {

using namespace cocos2d::text;
using engine_testing::FontFile;
using engine_testing::InkBox;
using engine_testing::kLiberationSans;
using engine_testing::plain;
using engine_testing::render;
using engine_testing::Rendered;

TEST(TextRender, InkSitsWhereTheGlyphOutlinesSay) {
    FontFile reference(kLiberationSans, 40);
    ASSERT_TRUE(reference.ok());
    Rendered out = render(plain(u"H", "Liberation Sans", 40));
    ASSERT_TRUE(out.drawn);
    const InkBox ink = out.ink(128);
    ASSERT_FALSE(ink.empty());
    const double baselineRow = out.rowOf(out.frame->lineOrigin(0).y);
    // H's stems and bars are straight: half-covered pixels mark the edges.
    EXPECT_NEAR(out.margin + reference.inkLeft('H'), ink.left, 1.0);
    EXPECT_NEAR(baselineRow - reference.inkTop('H'), ink.top, 1.0);
    EXPECT_NEAR(baselineRow - reference.inkBottom('H'), ink.bottom + 1, 1.0);
    // Nothing outside the frame.
    EXPECT_TRUE(out.inkWhere([](int, int, int, int a) { return a > 0; }).left >= out.margin - 1);
}

TEST(TextRender, PixelsArePremultipliedRgbaInTheRunsColours) {
    AttributedText text = plain(u"HHHH", "Liberation Sans", 30, 0xFFFF0000);
    text.setColor(2, 4, 0x800000FF);  // half-transparent blue
    Rendered out = render(text);
    const InkBox red = out.inkWhere([](int r, int g, int b, int a) { return a > 0 && r > 0 && g == 0 && b == 0; });
    const InkBox blue = out.inkWhere([](int r, int g, int b, int a) { return a > 0 && b > 0 && r == 0 && g == 0; });
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(blue.empty());
    EXPECT_LT(red.right, blue.left);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const unsigned char* p = out.at(x, y);
            ASSERT_LE(p[0], p[3]);
            ASSERT_LE(p[2], p[3]);
            ASSERT_LE(p[3], x >= blue.left ? 129 : 255);
        }
    }
    // A colour without alpha draws nothing.
    EXPECT_TRUE(render(plain(u"HHHH", "Liberation Sans", 30, 0x00FF0000)).ink().empty());

    // Units without a colour are opaque black, without a font 12 px of the
    // default face.
    AttributedText partial(u"HHHH");
    partial.setFont(0, 2, {sharedTextEngine().defaultFace(), 30});
    partial.setColor(0, 2, 0xFFFF0000);
    Rendered mixed = render(partial);
    const InkBox reds = mixed.inkWhere([](int r, int, int, int a) { return a > 0 && r > 0; });
    const InkBox blacks =
        mixed.inkWhere([](int r, int g, int b, int a) { return a > 128 && r == 0 && g == 0 && b == 0; });
    ASSERT_FALSE(blacks.empty());
    EXPECT_LT(reds.right, blacks.left);
    FontFile small(kLiberationSans, 12);
    FontFile large(kLiberationSans, 30);
    EXPECT_NEAR(2 * large.advance('H') + 2 * small.advance('H'), mixed.need.width, 0.01);
}

TEST(TextRender, StrokeWidensTheInk) {
    const AttributedText text = plain(u"Hi", "Liberation Sans", 40, 0xFFFFFFFF);
    const InkBox plainInk = render(text).ink(64);
    DrawOptions stroked;
    stroked.stroke = Stroke{6, 0xFF00FF00};
    Rendered out = render(text, kUnbounded, 8, stroked);
    const InkBox strokeInk = out.ink(64);
    // Half the line width on each side.
    EXPECT_NEAR(plainInk.left - 3, strokeInk.left, 1);
    EXPECT_NEAR(plainInk.right + 3, strokeInk.right, 1);
    EXPECT_NEAR(plainInk.top - 3, strokeInk.top, 1);
    EXPECT_NEAR(plainInk.bottom + 3, strokeInk.bottom, 1);
    // The outline is the stroke's colour.
    const unsigned char* edge = out.at(strokeInk.left, (strokeInk.top + strokeInk.bottom) / 2);
    EXPECT_EQ(0, edge[0]);
    EXPECT_GT(edge[1], 0);
}

TEST(TextRender, ShadowFallsOnTheOffsetSide) {
    const AttributedText text = plain(u"HH", "Liberation Sans", 40, 0xFFFF0000);
    for (float blur : {0.0f, 4.0f}) {
        SCOPED_TRACE(blur);
        DrawOptions options;
        options.shadow = Shadow{6, -5, blur, 0xFF0000FF};  // right and down, y up
        Rendered out = render(text, kUnbounded, 16, options);
        const InkBox red = out.inkWhere([](int r, int, int, int) { return r > 0; });
        const InkBox blue = out.inkWhere([](int, int, int b, int) { return b > 32; });
        ASSERT_FALSE(blue.empty());
        if (blur == 0) {
            EXPECT_EQ(red.left + 6, blue.left);
            EXPECT_EQ(red.right + 6, blue.right);
            EXPECT_EQ(red.top + 5, blue.top);
            EXPECT_EQ(red.bottom + 5, blue.bottom);
        } else {
            EXPECT_GT(blue.right, red.right + 6);
            EXPECT_GT(blue.bottom, red.bottom + 5);
        }
        // The text stays on top of its shadow.
        const unsigned char* stem = out.at(red.left + 2, (red.top + red.bottom) / 2);
        EXPECT_EQ(255, stem[0]);
        EXPECT_EQ(0, stem[2]);
    }
}

TEST(TextRender, CjkTextHasInk) {
    for (const char* font : {"Thonburi", "Helvetica", "WenQuanYi Micro Hei"}) {
        SCOPED_TRACE(font);
        Rendered out = render(plain(u"汉字", font, 30));
        EXPECT_NEAR(60, out.need.width, 1);
        const InkBox ink = out.ink(128);
        ASSERT_FALSE(ink.empty());
        EXPECT_GT(ink.width(), 40);
        EXPECT_GT(ink.height(), 20);
    }
}

TEST(TextRender, UnderlineInksBelowTheBaseline) {
    AttributedText text = plain(u"HHH", "Liberation Sans", 30);
    Rendered bare = render(text);
    text.setUnderline(0, 3, true);
    Rendered lined = render(text);
    const int baselineRow = static_cast<int>(lined.rowOf(lined.frame->lineOrigin(0).y));
    EXPECT_LE(bare.ink(64).bottom, baselineRow);
    EXPECT_GT(lined.ink(64).bottom, baselineRow);
}

TEST(TextRender, PicturesLandInTheirFrameBoxes) {
    // 8 x 8, green in the top rows and blue in the bottom ones.
    std::vector<unsigned char> rgba(8 * 8 * 4, 255);
    for (int i = 0; i < 64; ++i) {
        const bool top = i < 32;
        rgba[i * 4] = 0;
        rgba[i * 4 + 1] = top ? 255 : 0;
        rgba[i * 4 + 2] = top ? 0 : 255;
    }
    // 2 x 2 red, not premultiplied and half transparent.
    const std::vector<unsigned char> red = {255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128, 255, 0, 0, 128};
    DrawOptions options;
    options.pictures.push_back(Picture{rgba.data(), 8, 8, true, 0, 0, 1e30f, 8});  // left out
    options.pictures.push_back(Picture{rgba.data(), 8, 8, true, 10, 4, 8, 8});
    options.pictures.push_back(Picture{red.data(), 2, 2, false, 0, 20, 4, 16});  // scaled to its box
    Rendered out = render(plain(u"x", "Liberation Sans", 40), kUnbounded, 0, options);
    const InkBox green = out.inkWhere([](int r, int g, int, int) { return g == 255 && r == 0; });
    const InkBox blue = out.inkWhere([](int r, int, int b, int) { return b == 255 && r == 0; });
    // Rows from the top: the box's top is at frame y 12.
    EXPECT_EQ(10, green.left);
    EXPECT_EQ(17, blue.right);
    EXPECT_EQ(out.rowOf(12), green.top);
    EXPECT_EQ(out.rowOf(8), blue.top);
    EXPECT_EQ(out.rowOf(4) - 1, blue.bottom);
    const InkBox scaled =
        out.inkWhere([](int r, int g, int, int a) { return r >= 126 && r <= 130 && a >= 126 && g == 0; });
    EXPECT_EQ(0, scaled.left);
    EXPECT_NEAR(out.rowOf(36), scaled.top, 1);
    EXPECT_NEAR(out.rowOf(20) - 1, scaled.bottom, 1);
}

TEST(TextRender, NoContextMeansNoDrawing) {
    auto setter = sharedTextEngine().createFramesetter(plain(u"x"));
    auto frame = setter->createFrame({20, 30});
    unsigned char one[4] = {0, 0, 0, 0};
    EXPECT_FALSE(frame->draw({}, {nullptr, 10, 10}));
    EXPECT_FALSE(frame->draw({}, {one, 0, 1}));
    EXPECT_FALSE(frame->draw({}, {one, 40000, 1}));
    EXPECT_TRUE(frame->draw({}, {one, 1, 1}));
}

}  // namespace
