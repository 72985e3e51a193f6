// The attribute pass and the size, padding, offset, picture and link
// arithmetic of rich text, against a fake text engine (fake_text_engine.h:
// at size 20 a unit is 10 wide, a line 16 above and 4 below its baseline).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fake_text_engine.h"
#include "richlabel/rich_render.h"

namespace {

using namespace cocos2d;
using ui_testing::FakeTextEngine;

// Alignment code whose high digit 1 places the text at the top and whose low digit 1 aligns it
// left, as the placement and alignment tables below expect.
constexpr int kTopLeft = 0x11;

// An 8 x 6 picture a test holds; the loader hands out references to it.
class Pictures {
public:
    // Every byte is 255, so the picture is opaque white. The test holds this one reference and
    // drops it in the destructor.
    Pictures() {
        std::vector<unsigned char> rgba(8 * 6 * 4, 255);
        face_ = new CCImage();
        face_->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 8, 6);
    }
    // Tests expect retainCount to be back at 1 before this runs, so every reference the renderer
    // took from the loader must already be released.
    ~Pictures() { face_->release(); }
    // Copying is deleted: a copy would release the same picture twice, and the loader captures
    // this.
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;

    // The returned loader captures this and must not outlive the Pictures. Every call counts in
    // loads, even for unknown names. Only "face.png" yields the picture, retained once per call so
    // that the caller owns one reference; any other name gives nullptr.
    richlabel::PictureLoader loader() {
        return [this](const std::string& name) -> CCImage* {
            ++loads;
            if (name != "face.png") {
                return nullptr;
            }
            face_->retain();
            return face_;
        };
    }
    CCImage* face() const { return face_; }
    int loads = 0;

private:
    CCImage* face_ = nullptr;
};

// One fake engine, the pictures and the outputs of a single renderRichString call. Tests set info
// fields and scale before run and read info, offset, links and engine.draws after it. offset
// starts at -1,-1 so a test can see whether the renderer wrote it; failure cases expect it
// unchanged.
struct Render {
    FakeTextEngine engine;
    Pictures pictures;
    tImageInfo info;
    CCPoint offset{-1, -1};
    std::vector<LinkMeta> links;
    // Passed as the context's contentScale.
    float scale = 1;
    bool ok = false;

    // Each call builds a fresh context, so the loader is bound again. It returns *this so a test
    // can read .ok straight away.
    Render& run(const char* markup, int alignment = kTopLeft, const char* font = "Helvetica", int size = 20) {
        richlabel::RenderContext context;
        context.engine = &engine;
        context.contentScale = scale;
        context.loader = pictures.loader();
        ok = richlabel::renderRichString(context, markup, alignment, font, size, &info, &offset, &links);
        return *this;
    }
    // Dereferences the engine's lastText, the attributed text of the latest run. It is valid only
    // after a run that reached the engine.
    const text::AttributedText& text() const { return *engine.lastText; }
};

// Eight upper-case digits with leading zeros, so 0x1 shows as "00000001" and colours compare as
// fixed-width strings.
std::string hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Runs as "[start,end) value", neighbours with equal values joined.
template <class T, class Show>
std::vector<std::string> runs(const std::vector<text::Run<T>>& in, Show show) {
    std::vector<std::pair<text::Range, std::string>> joined;
    for (const auto& run : in) {
        const std::string value = show(run.value);
        // Runs merge only when the previous range ends exactly where this one starts and the shown
        // values match. For example, [0,1) Arial and [1,3) Arial become [0,3) Arial, while a gap
        // between them keeps them apart.
        if (!joined.empty() && joined.back().first.end == run.start && joined.back().second == value) {
            joined.back().first.end = run.end;
        } else {
            joined.push_back({{run.start, run.end}, value});
        }
    }
    std::vector<std::string> out;
    for (const auto& [range, value] : joined) {
        out.push_back("[" + std::to_string(range.start) + "," + std::to_string(range.end) + ") " + value);
    }
    return out;
}

std::string showFont(const text::Font& font) {
    char size[16];
    std::snprintf(size, sizeof size, "%g", font.size);
    // %g prints 20.0 as "20", and the flags come in the order bold, then italic.
    return font.face.family + (font.face.bold ? " bold" : "") + (font.face.italic ? " italic" : "") + " " + size;
}

std::vector<std::string> fontsOf(const text::AttributedText& t) { return runs(t.fonts(), showFont); }
std::vector<std::string> colorsOf(const text::AttributedText& t) { return runs(t.colors(), hex); }

// Each case sets the base size and content scale and compares the joined font runs. [b], [i],
// [size] and [font] push onto one stack, and any closing tag pops the top entry whatever its kind.
// An unknown or empty font name still pushes an entry that keeps the enclosing face. Closing tags
// on an empty stack are ignored. A base size of zero or less gives 14.
TEST(RichAttributes, FontTagsShareOneStack) {
    struct Case {
        const char* markup;
        int size;
        float scale;
        std::vector<std::string> fonts;
    };
    // At content scale 2, [size=10] becomes 20, but the base size 20 stays 20, so only tag sizes
    // are multiplied. [size] values of zero, below zero or missing push the enclosing size
    // unchanged. "fonts/Arial.ttf" is reduced to the family Arial.
    const Case cases[] = {
        {"a[b]b[/b]c", 20, 1, {"[0,1) Helvetica 20", "[1,2) Helvetica bold 20", "[2,3) Helvetica 20"}},
        // [/b] pops the size entry: c is bold at the base size
        {"[b]a[size=20]b[/b]c[/size]",
         10,
         1,
         {"[0,1) Helvetica bold 10", "[1,2) Helvetica bold 20", "[2,3) Helvetica bold 10"}},
        {"[i]a[b]b", 20, 1, {"[0,1) Helvetica italic 20", "[1,2) Helvetica bold italic 20"}},
        {"[font=Arial]a[i]b[/i]c[b]d", 20, 1, {"[0,3) Arial 20", "[3,4) Arial bold 20"}},
        {"[font=Nope]a[/font]b", 20, 1, {"[0,2) Helvetica 20"}},
        {"[font=fonts/Arial.ttf]a", 20, 1, {"[0,1) Arial 20"}},
        {"[font=Plain][b]x[/b]y[/font]z", 20, 1, {"[0,2) Plain 20", "[2,3) Helvetica 20"}},
        // a font derived under an empty entry comes from the enclosing one,
        // and the text under the empty entry keeps it
        {"[font=Plain][b]x[size=30]y[/size]z[/b][/font]",
         20,
         1,
         {"[0,1) Plain 20", "[1,2) Plain 30", "[2,3) Plain 20"}},
        {"[size=10]a", 20, 2, {"[0,1) Helvetica 20"}},
        {"[size=0]a[/size][size=-5]b[/size][size]c", 20, 2, {"[0,3) Helvetica 20"}},
        {"[font]a[/font]b", 20, 1, {"[0,2) Helvetica 20"}},
        {"a[/b][/size]b", 20, 1, {"[0,2) Helvetica 20"}},
        {"x", 0, 1, {"[0,1) Helvetica 14"}},
        {"x", -3, 1, {"[0,1) Helvetica 14"}},
    };
    // A fresh Render per case keeps the engine's lastText and draws from carrying over between
    // cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Render r;
        r.scale = c.scale;
        ASSERT_TRUE(r.run(c.markup, kTopLeft, "Helvetica", c.size).ok);
        EXPECT_EQ(c.fonts, fontsOf(r.text()));
    }
}

TEST(RichAttributes, ColoursStackOverTheFillColour) {
    struct Case {
        const char* markup;
        float fill[3];
        std::vector<std::string> colors;
    };
    // Colours are ARGB. Six digits leave the alpha at 0, and ten digits keep the low eight.
    // Closing tags pop back to the enclosing colour, with the fill colour at the bottom of the
    // stack, and a bare [color] pushes the fill again. Fill components are clamped: 2 gives FF,
    // while NaN and -1 give 00. 0.5 × 255 = 127.5 shows as 7F, so it is not rounded up. Empty
    // markup yields no runs at all.
    const Case cases[] = {
        {"[color=FF0000]x", {0, 0, 0}, {"[0,1) 00FF0000"}},  // six digits: transparent
        {"[color=12FFFF0000]x", {0, 0, 0}, {"[0,1) FFFF0000"}},
        {"[color=FFFF0000]a[color=FF00FF00]b[/color]c[/color]d",
         {0, 0, 0},
         {"[0,1) FFFF0000", "[1,2) FF00FF00", "[2,3) FFFF0000", "[3,4) FF000000"}},
        {"[color=FFFF0000]text", {0, 0, 0}, {"[0,4) FFFF0000"}},
        {"a[/color]b", {0, 0, 0}, {"[0,2) FF000000"}},
        {"[color]a[/color]b", {1, 1, 1}, {"[0,2) FFFFFFFF"}},
        {"x", {1, 0.5f, 0}, {"[0,1) FFFF7F00"}},
        {"x", {2, NAN, -1}, {"[0,1) FFFF0000"}},
        {"", {0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Render r;
        r.info.tintColorR = c.fill[0];
        r.info.tintColorG = c.fill[1];
        r.info.tintColorB = c.fill[2];
        ASSERT_TRUE(r.run(c.markup).ok);
        EXPECT_EQ(c.colors, colorsOf(r.text()));
    }
}

TEST(RichAttributes, UnderlinesPicturesAndAlignment) {
    {
        Render r;
        // Only b, between the inner opening tag and the first closing tag, is underlined; a and c
        // are not. No run with the value 0 is recorded.
        r.run("[u]a[u]b[/u]c[/u]");
        EXPECT_EQ((std::vector<std::string>{"[1,2) 1"}),
                  runs(r.text().underlines(), [](bool on) { return std::to_string(on); }));
    }
    struct Case {
        const char* markup;
        std::vector<std::string> boxes;
    };
    // Every case expects a descent of 0, so a picture box rises wholly above the baseline.
    const auto showBox = [](const text::Placeholder& box) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%gx%g+%g", box.width, box.ascent, box.descent);
        return std::string(buf);
    };
    // w and h override the box, and otherwise it is the picture size times scale. scalex scales
    // only the width (8 × 0.5 = 4). A missing picture gives 0x0 unless w and h are given, and
    // negative values give 0. A lone closing tag, or an opening tag that is never closed, gives no
    // box. The box spans the whole tagged range, even two characters.
    const Case cases[] = {
        {"[image=face.png]\uFFFC[/image]", {"[0,1) 8x6+0"}},
        {"[image=face.png scale=2]\uFFFC[/image]", {"[0,1) 16x12+0"}},
        {"[image=face.png w=40 h=20 scale=2]\uFFFC[/image]", {"[0,1) 40x20+0"}},
        {"[image=face.png scalex=0.5 h=3]ab[/image]", {"[0,2) 4x3+0"}},
        {"[image=missing.png]\uFFFC[/image]", {"[0,1) 0x0+0"}},
        {"[image=missing.png w=5 h=7]\uFFFC[/image]", {"[0,1) 5x7+0"}},
        {"[image=face.png w=-5 h=-1 scale=-2]\uFFFC[/image]", {"[0,1) 0x0+0"}},
        {"[/image]x[image=face.png]", {}},
        // the image start stays: a second closing tag covers both
        {"[image=face.png]a[/image]b[/image]", {"[0,2) 8x6+0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Render r;
        ASSERT_TRUE(r.run(c.markup).ok);
        EXPECT_EQ(c.boxes, runs(r.text().placeholders(), showBox));
        // The renderer must release every reference it took from the loader, leaving only the
        // test's own.
        EXPECT_EQ(1u, r.pictures.face()->retainCount());
    }
    // The low digit picks the horizontal alignment: 1 left, 2 right and 3 centre. 0x20, with a low
    // digit of 0, falls back to left.
    const std::pair<int, text::Alignment> alignments[] = {
        {0x11, text::Alignment::kLeft},   {0x12, text::Alignment::kRight}, {0x13, text::Alignment::kCenter},
        {0x33, text::Alignment::kCenter}, {0x20, text::Alignment::kLeft},
    };
    for (const auto& [code, alignment] : alignments) {
        Render r;
        r.run("x", code);
        EXPECT_EQ(alignment, r.text().alignment()) << code;
    }
}

TEST(RichGeometry, PlacementPaddingAndOffset) {
    // "ab\ncd": two lines of 20 x 20, so the text is 20 x 40.
    struct Case {
        const char* name;
        int alignment;
        unsigned int reqW, reqH;
        bool shadow;
        float shadowX, shadowY;
        bool stroke;
        float strokeSize;
        unsigned int width, height;
        CCPoint offset;
    };
    // Bottom placement in a requested height of 100 moves the drawing down by 100 - 40 = 60, and
    // centre by 30. A height of 30 keeps only the first 20-high line, so the offset is 30 - 20 =
    // 10 down. A stroke of 2.2 pads both axes by 3, giving 23 x 43. With a shadow of 3,-4 each
    // axis takes the larger pad (23 x 104), and the downward 4 raises the offset to -56. With a
    // shadow of 1,-1 and a stroke of 4, the pads are 4 and the offset is -60 + 1 = -59.
    const Case cases[] = {
        {"free", 0x11, 0, 0, false, 0, 0, false, 0, 20, 40, {0, 0}},
        {"bottom", 0x21, 0, 100, false, 0, 0, false, 0, 20, 100, {0, -60}},
        {"centre", 0x31, 0, 100, false, 0, 0, false, 0, 20, 100, {0, -30}},
        {"top", 0x11, 0, 100, false, 0, 0, false, 0, 20, 100, {0, 0}},
        // any vertical code but top and centre places at the bottom
        {"code 0", 0x01, 0, 100, false, 0, 0, false, 0, 20, 100, {0, -60}},
        {"code 4", 0x41, 0, 100, false, 0, 0, false, 0, 20, 100, {0, -60}},
        // only the lines that fit are laid out
        {"shorter than the text", 0x21, 0, 30, false, 0, 0, false, 0, 20, 30, {0, -10}},
        {"wider", 0x11, 50, 0, false, 0, 0, false, 0, 50, 40, {0, 0}},
        {"shadow and stroke", 0x21, 0, 100, true, 3, -4, true, 2.2f, 23, 104, {0, -56}},
        {"stroke", 0x11, 0, 0, false, 0, 0, true, 2.2f, 23, 43, {0, 0}},
        {"stroke off", 0x11, 0, 0, false, 0, 0, false, 2.2f, 20, 40, {0, 0}},
        {"stroke of no size", 0x11, 0, 0, false, 0, 0, true, -3, 20, 40, {0, 0}},
        {"stroke NaN", 0x11, 0, 0, false, 0, 0, true, NAN, 20, 40, {0, 0}},
        // fractional pads round up: whole pixels, rows of width x 4 bytes
        {"shadow left and up", 0x11, 0, 0, true, -3.5f, 2.5f, false, 0, 24, 43, {3, 0}},
        {"shadow NaN", 0x11, 0, 0, true, NAN, NAN, false, 0, 20, 40, {0, 0}},
        {"stroke wider than the shadow", 0x21, 0, 100, true, 1, -1, true, 4, 24, 104, {0, -59}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Render r;
        r.info.width = c.reqW;
        r.info.height = c.reqH;
        r.info.hasShadow = c.shadow;
        r.info.shadowOffset = CCSize(c.shadowX, c.shadowY);
        r.info.shadowColor = 0xFF102030;
        r.info.hasStroke = c.stroke;
        r.info.strokeSize = c.strokeSize;
        ASSERT_TRUE(r.run("ab\ncd", c.alignment).ok);
        EXPECT_EQ(c.width, r.info.width);
        EXPECT_EQ(c.height, r.info.height);
        EXPECT_FLOAT_EQ(c.offset.x, r.offset.x);
        EXPECT_FLOAT_EQ(c.offset.y, r.offset.y);
        ASSERT_TRUE(r.info.data);
        EXPECT_EQ(8, r.info.bitsPerComponent);
        EXPECT_TRUE(r.info.hasAlpha);
        EXPECT_TRUE(r.info.isPremultipliedAlpha);
        ASSERT_EQ(1u, r.engine.draws.size());
        const ui_testing::DrawCall& draw = r.engine.draws[0];
        EXPECT_EQ(static_cast<int>(c.width), draw.width);
        EXPECT_EQ(static_cast<int>(c.height), draw.height);
        // The frame lands at the drawing offset.
        EXPECT_FLOAT_EQ(c.offset.x, draw.options.origin.x);
        EXPECT_FLOAT_EQ(c.offset.y, draw.options.origin.y);
        // A stroke reaches the engine only when it is enabled with a positive size; NaN and
        // negative sizes drop it and add no pad.
        EXPECT_EQ(c.stroke && c.strokeSize > 0, draw.options.stroke.has_value());
        EXPECT_EQ(c.shadow, draw.options.shadow.has_value());
        if (draw.options.shadow) {
            EXPECT_EQ(0xFF102030u, draw.options.shadow->color);
        }
        // The whole bitmap is there and cleared: W x H x 4 bytes.
        for (std::size_t i = 0; i < static_cast<std::size_t>(c.width) * c.height * 4; ++i) {
            ASSERT_EQ(0, r.info.data[i]);
        }
    }
}

// Stroke components 1, 0.5, 0 pack as FFFF7F00, with alpha FF. A NaN blur reaches the engine as 0.
// A requested width of 100 plus the stroke pad of 2 gives 102, so pads are added to requested
// sizes too.
TEST(RichGeometry, DrawOptionsCarryStrokeShadowAndAlignment) {
    Render r;
    r.info.width = 100;
    r.info.hasStroke = true;
    r.info.strokeSize = 2;
    r.info.strokeColorR = 1;
    r.info.strokeColorG = 0.5f;
    r.info.hasShadow = true;
    r.info.shadowOffset = CCSize(2, -2);
    r.info.shadowBlur = NAN;
    r.info.shadowColor = 0x80000000u;
    ASSERT_TRUE(r.run("abc", 0x12).ok);
    const text::DrawOptions& options = r.engine.draws.at(0).options;
    ASSERT_TRUE(options.stroke);
    EXPECT_FLOAT_EQ(2, options.stroke->width);
    EXPECT_EQ(0xFFFF7F00u, options.stroke->color);
    ASSERT_TRUE(options.shadow);
    EXPECT_FLOAT_EQ(2, options.shadow->dx);
    EXPECT_FLOAT_EQ(-2, options.shadow->dy);
    EXPECT_FLOAT_EQ(0, options.shadow->blur);
    EXPECT_EQ(0x80000000u, options.shadow->color);
    EXPECT_EQ(text::Alignment::kRight, r.text().alignment());
    EXPECT_EQ(102u, r.info.width);
}

TEST(RichGeometry, PicturesShowOnlyAtTheirObjectReplacementCharacter) {
    struct Case {
        const char* markup;
        std::vector<std::string> pictures;  // "x,y wxh"
    };
    // x is where the U+FFFC falls: 20 after "ab" at 10 per unit. A picture draws only at U+FFFC;
    // other characters in the range ("x") draw nothing. A missing picture draws nothing even when
    // w and h reserve a box.
    const Case cases[] = {
        {"ab[image=face.png]\uFFFC[/image]c", {"20,4 8x6"}},
        {"[image=face.png w=40 h=20 scale=2]\uFFFC[/image]", {"0,0 40x20"}},
        {"[image=face.png scale=2]\uFFFC[/image]", {"0,0 16x12"}},
        {"ab\n[image=face.png]\uFFFC[/image]", {"0,0 8x6"}},
        {"[image=face.png]x[/image]", {}},
        // an empty image range reserves nothing, yet the picture shows
        {"[image=face.png][/image]\uFFFC", {"0,4 8x6"}},
        {"[image=missing.png w=4 h=4]\uFFFC[/image]", {}},
        // the box drawn is the opening tag's
        {"[image=face.png w=3 h=5]\uFFFC[image=face.png]\uFFFC[/image]", {"0,4 3x5", "10,4 8x6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Render r;
        ASSERT_TRUE(r.run(c.markup).ok);
        std::vector<std::string> pictures;
        for (const text::Picture& p : r.engine.draws.at(0).options.pictures) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g,%g %gx%g", p.x, p.y, p.w, p.h);
            pictures.push_back(buf);
            // width is the source picture's pixel width, 8, separate from the drawn w. rgba points
            // at the loader's picture data, so that picture must stay alive until the draw.
            EXPECT_EQ(8, p.width);
            EXPECT_EQ(r.pictures.face()->getData(), p.rgba);
        }
        EXPECT_EQ(c.pictures, pictures);
    }
}

std::string showMeta(const LinkMeta& m) {
    char buf[128];
    // Shown as "tag normal/pressed x,y wxh".
    std::snprintf(buf, sizeof buf, "%d %s/%s %g,%g %gx%g", m.tag, hex(m.normalColor).c_str(),
                  hex(m.pressedColor).c_str(), m.x, m.y, m.width, m.height);
    return buf;
}

TEST(RichLinks, OneMetaPerLineSegment) {
    struct Case {
        const char* markup;
        unsigned int reqW, reqH;
        int alignment;
        float scale;
        std::vector<std::string> metas;
    };
    // tag numbers links in order, and a stray closing tag also advances it. bg sets the normal
    // colour and bg_click the pressed one; a missing value gives 0. Each line a link spans gives
    // its own meta, first line first, with y counting up: wrapping at width 30 yields y 40, 20, 0.
    // Lines beyond a requested height give none.
    const Case cases[] = {
        {"x[link bg=FF112233 bg_click=80445566]ab[/link]", 0, 0, kTopLeft, 1, {"0 FF112233/80445566 10,0 20x20"}},
        // wraps over three lines of 3 units
        {"[link bg=1]abcdefgh[/link]",
         30,
         0,
         kTopLeft,
         1,
         {"0 00000001/00000000 0,40 30x20", "0 00000001/00000000 0,20 30x20", "0 00000001/00000000 0,0 20x20"}},
        {"[link bg=1]a[/link]b[link bg=2]c[/link]",
         0,
         0,
         kTopLeft,
         1,
         {"0 00000001/00000000 0,0 10x20", "1 00000002/00000000 20,0 10x20"}},
        // ends at the very end of the text: the last line
        {"ab\n[link]cd[/link]", 0, 0, kTopLeft, 1, {"0 00000000/00000000 0,0 20x20"}},
        // a closing tag without an opening one counts
        {"[/link]a[link]b[/link][/link]", 0, 0, kTopLeft, 1, {"1 00000000/00000000 10,0 10x20"}},
        // outside the frame: nothing
        {"[link]a[/link]\n[link]cd[/link]", 0, 20, kTopLeft, 1, {"0 00000000/00000000 0,0 10x20"}},
        // relative to the frame: alignment moves them, the drawing offset does not
        {"[link]ab[/link]", 100, 100, 0x22, 1, {"0 00000000/00000000 80,80 20x20"}},
        // points at content scale 2
        {"x[link]ab[/link]", 0, 0, kTopLeft, 2, {"0 00000000/00000000 5,0 10x10"}},
        {"[link]ab[/link]", 0, 0, kTopLeft, 1, {"0 00000000/00000000 0,0 20x20"}},
        {"[link][/link]ab", 0, 0, kTopLeft, 1, {"0 00000000/00000000 0,0 0x20"}},
        {"ab[link][/link]", 0, 0, kTopLeft, 1, {"0 00000000/00000000 20,0 0x20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Render r;
        r.scale = c.scale;
        r.info.width = c.reqW;
        r.info.height = c.reqH;
        ASSERT_TRUE(r.run(c.markup, c.alignment).ok);
        std::vector<std::string> metas;
        for (const LinkMeta& m : r.links) {
            metas.push_back(showMeta(m));
        }
        EXPECT_EQ(c.metas, metas);
    }
}

TEST(RichLinks, ScaleAndPaddingsAtContentScaleTwo) {
    // Paddings are pixels and do not scale; [size] and the links do.
    Render r;
    r.scale = 2;
    r.info.hasShadow = true;
    r.info.shadowOffset = CCSize(3, -4);
    r.info.hasStroke = true;
    r.info.strokeSize = 2.2f;
    ASSERT_TRUE(r.run("[size=15]x[link]ab[/link]", kTopLeft, "Helvetica", 20).ok);
    // 3 units of 15 px at size 30, 30 px high
    EXPECT_EQ(45u + 3, r.info.width);
    EXPECT_EQ(30u + 4, r.info.height);
    EXPECT_FLOAT_EQ(-0.0f, r.offset.x);
    EXPECT_FLOAT_EQ(4, r.offset.y);
    ASSERT_EQ(1u, r.links.size());
    // Content scale 2 turns [size=15] into 30, so "x" spans 15 px. The link is converted to
    // points: x is 15 / 2 = 7.5 and the width is 30 / 2 = 15. The pads of 3 and 4 touch neither,
    // and the offset's 4 comes from the downward shadow.
    EXPECT_EQ("0 00000000/00000000 7.5,0 15x15", showMeta(r.links[0]));
}

TEST(RichFailures, EveryExitReleasesThePictures) {
    const char* markup = "[link]a[/link][image=face.png]\uFFFC[/image]";
    {
        SCOPED_TRACE("measure only");
        Render r;
        r.info.isMeasureOnly = true;
        r.info.height = 100;
        // Measure only still computes sizes and placement: the width is 18, "a" at 10 plus the
        // picture's 8, and bottom placement in 100 gives an offset of -80. There is no bitmap, no
        // draw and no link.
        ASSERT_TRUE(r.run(markup, 0x21).ok);
        EXPECT_EQ(18u, r.info.width);
        EXPECT_EQ(100u, r.info.height);
        EXPECT_FLOAT_EQ(-80, r.offset.y);
        EXPECT_FALSE(r.info.data);
        EXPECT_TRUE(r.engine.draws.empty());
        EXPECT_TRUE(r.links.empty());
        EXPECT_EQ(1u, r.pictures.face()->retainCount());
    }
    {
        SCOPED_TRACE("no drawing context");
        Render r;
        r.engine.drawSucceeds = false;
        // A failing draw still succeeds and leaves a bitmap, but no links are reported.
        ASSERT_TRUE(r.run(markup).ok);
        EXPECT_EQ(18u, r.info.width);
        ASSERT_TRUE(r.info.data);
        EXPECT_TRUE(r.links.empty());
        EXPECT_EQ(1u, r.pictures.face()->retainCount());
    }
    struct Case {
        const char* name;
        std::string markup;
        unsigned int reqW;
        float shadowX;
        int limit;
    };
    // Each case must fail. The requested width of 5000, text of size 100000 and a picture width of
    // 10^9 pass the limit of 4096. A scale of 10^40 overflows floats, and an infinite shadow
    // cannot be padded. The limit 17 is under the width of 18 the text needs, and a negative limit
    // also fails.
    const Case failures[] = {
        {"requested width beyond the limit", markup, 5000, 0, 4096},
        {"text beyond the limit", "[size=100000]x[image=face.png]\uFFFC[/image]", 0, 0, 4096},
        {"picture beyond the limit", "[image=face.png w=1000000000]\uFFFC[/image]", 0, 0, 4096},
        {"picture scaled beyond floats", "[image=face.png scale=1" + std::string(40, '0') + "]\uFFFC[/image]", 0, 0,
         4096},
        {"infinite shadow", markup, 0, INFINITY, 4096},
        {"a small limit", markup, 0, 0, 17},
        {"no limit", markup, 0, 0, -1},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        Render r;
        r.info.width = c.reqW;
        r.info.hasShadow = c.shadowX != 0;
        r.info.shadowOffset = CCSize(c.shadowX, 0);
        r.info.maxTextureSize = c.limit;
        // A sentinel link seeded before the run. Failure must leave exactly this one, neither
        // clearing nor appending.
        r.links.push_back(LinkMeta{});
        EXPECT_FALSE(r.run(c.markup.c_str()).ok);
        EXPECT_FALSE(r.info.data);
        EXPECT_EQ(c.reqW, r.info.width);
        EXPECT_FLOAT_EQ(-1, r.offset.x);
        EXPECT_EQ(1u, r.links.size());
        EXPECT_TRUE(r.engine.draws.empty());
        EXPECT_EQ(1u, r.pictures.face()->retainCount());
    }
}

TEST(RichFailures, MissingInputsAndFonts) {
    Render r;
    richlabel::RenderContext context;
    context.engine = &r.engine;
    // A null markup, a null info or a null font name fails. "Nope" fails at the top level, unlike
    // inside [font=]. A path with an extension and the empty name both succeed, and so the engine
    // records just those two draws. This context has no loader.
    EXPECT_FALSE(richlabel::renderRichString(context, nullptr, kTopLeft, "Helvetica", 20, &r.info, nullptr, nullptr));
    EXPECT_FALSE(richlabel::renderRichString(context, "x", kTopLeft, "Helvetica", 20, nullptr, nullptr, nullptr));
    EXPECT_FALSE(richlabel::renderRichString(context, "x", kTopLeft, nullptr, 20, &r.info, nullptr, nullptr));
    EXPECT_FALSE(richlabel::renderRichString(context, "x", kTopLeft, "Nope", 20, &r.info, nullptr, nullptr));
    EXPECT_TRUE(richlabel::renderRichString(context, "x", kTopLeft, "fonts/Arial.ttf", 20, &r.info, nullptr, nullptr));
    EXPECT_TRUE(richlabel::renderRichString(context, "x", kTopLeft, "", 20, &r.info, nullptr, nullptr));
    EXPECT_TRUE(r.engine.draws.size() == 2);

    // Text that is not UTF-8 counts as empty: only the pads are left.
    Render bad;
    bad.info.hasStroke = true;
    bad.info.strokeSize = 2;
    // The 0xFF byte is not valid UTF-8, so the text counts as empty and its link disappears. Only
    // the stroke pad of 2 remains, giving a 2 x 2 bitmap.
    ASSERT_TRUE(bad.run("ab\xff[link]c[/link]").ok);
    EXPECT_EQ(0u, bad.text().length());
    EXPECT_EQ(2u, bad.info.width);
    EXPECT_EQ(2u, bad.info.height);
    EXPECT_TRUE(bad.links.empty());
}

}  // namespace
