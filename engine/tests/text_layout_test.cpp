// Layout: attribute runs, UTF-8 input, measures, lines and their queries in
// UTF-16 units with y up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/text/text_engine.h"
#include "text_test_support.h"

namespace {

using namespace cocos2d::text;
using engine_testing::FontFile;
using engine_testing::kLiberationSans;
using engine_testing::plain;

std::vector<Range> rangesOf(const Frame& frame) {
    std::vector<Range> out;
    for (std::size_t i = 0; i < frame.lineCount(); ++i) {
        out.push_back(frame.lineRange(i));
    }
    return out;
}

std::unique_ptr<Frame> layOut(const AttributedText& text, Size constraints, Size* need = nullptr) {
    auto setter = sharedTextEngine().createFramesetter(text);
    Size size = setter->suggestFrameSize(constraints);
    if (need) {
        *need = size;
    }
    return setter->createFrame({std::ceil(size.width), std::ceil(size.height)});
}

TEST(TextRuns, SettingAnAttributeReplacesItOverTheRange) {
    AttributedText text(u"abcdefghij");
    text.setColor(0, 10, 1);
    text.setColor(3, 6, 2);
    text.setColor(5, 99, 3);  // clipped to the text
    text.setColor(4, 4, 9);   // empty: nothing
    std::vector<std::tuple<std::size_t, std::size_t, Argb>> runs;
    for (const cocos2d::text::Run<Argb>& run : text.colors()) {
        runs.emplace_back(run.start, run.end, run.value);
    }
    const std::vector<std::tuple<std::size_t, std::size_t, Argb>> expected = {{0, 3, 1}, {3, 5, 2}, {5, 10, 3}};
    EXPECT_EQ(expected, runs);

    text.setUnderline(2, 4, true);
    text.setUnderline(0, 3, true);
    ASSERT_EQ(2u, text.underlines().size());
    EXPECT_EQ(0u, text.underlines()[0].start);
    EXPECT_EQ(3u, text.underlines()[1].start);
    EXPECT_EQ(4u, text.underlines()[1].end);
}

TEST(TextRuns, Utf8ConvertsAsFarAsItIsValid) {
    struct Case {
        const char* utf8;
        std::u16string expected;
        bool valid;
    };
    const Case cases[] = {
        {"plain", u"plain", true},
        {"\xe6\xb1\x89\xe5\xad\x97", u"汉字", true},
        {"a\xf0\x9f\x98\x80"
         "b",
         u"a\U0001F600b", true},
        {"abc\xff"
         "def",
         u"abc", false},
        {"ab\xc0\xaf", u"ab", false},          // overlong "/"
        {"ab\xed\xa0\x80", u"ab", false},      // an encoded surrogate
        {"ab\xe6\xb1", u"ab", false},          // cut short
        {"ab\xf4\x90\x80\x80", u"ab", false},  // past U+10FFFF
        {"", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        bool valid = !c.valid;
        EXPECT_EQ(c.expected, utf16FromUtf8Prefix(c.utf8, &valid));
        EXPECT_EQ(c.valid, valid);
    }
}

TEST(TextRuns, Utf16ConvertsBackWithUnpairedSurrogatesReplaced) {
    struct Case {
        std::u16string utf16;
        const char* utf8;
    };
    const Case cases[] = {
        {u"plain", "plain"},
        {u"\u00e9\u6c49", "\xc3\xa9\xe6\xb1\x89"},
        {u"a\U0001F600b",
         "a\xf0\x9f\x98\x80"
         "b"},
        {std::u16string(u"a") + char16_t(0xD83D) + u"b",
         "a\xef\xbf\xbd"
         "b"},                                                       // a lone high half
        {std::u16string(u"a") + char16_t(0xDE00), "a\xef\xbf\xbd"},  // a lone low half
        {std::u16string(1, char16_t(0xD83D)), "\xef\xbf\xbd"},       // a high half at the end
        {u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(std::string(c.utf8), utf8FromUtf16(c.utf16));
    }
}

TEST(TextLayout, OneLineMeasuresItsAdvancesAndTheFontsHeight) {
    FontFile reference(kLiberationSans, 20);
    ASSERT_TRUE(reference.ok());
    Size need;
    auto frame = layOut(plain(u"HHHH"), {kUnbounded, kUnbounded}, &need);
    EXPECT_NEAR(4 * reference.advance('H'), need.width, 0.01);
    EXPECT_NEAR(reference.ascent() + reference.descent(), need.height, 0.01);

    ASSERT_EQ(1u, frame->lineCount());
    EXPECT_EQ((Range{0, 4}), frame->lineRange(0));
    const LineBounds bounds = frame->lineBounds(0);
    EXPECT_NEAR(reference.ascent(), bounds.ascent, 0.01);
    EXPECT_NEAR(reference.descent(), bounds.descent, 0.01);
    EXPECT_NEAR(need.width, bounds.width, 0.01);
    // The baseline sits one ascent below the frame's top, y up.
    EXPECT_FLOAT_EQ(0, frame->lineOrigin(0).x);
    EXPECT_NEAR(std::ceil(need.height) - reference.ascent(), frame->lineOrigin(0).y, 0.01);
    EXPECT_NEAR(2 * reference.advance('H'), frame->offsetForIndex(0, 2), 0.01);
}

TEST(TextLayout, WrappedLinesFollowEachOtherDownward) {
    const AttributedText text = plain(u"Hello world again");
    Size need;
    auto frame = layOut(text, {60, kUnbounded}, &need);
    EXPECT_EQ((std::vector<Range>{{0, 6}, {6, 12}, {12, 17}}), rangesOf(*frame));
    EXPECT_LE(need.width, 60);
    for (std::size_t i = 1; i < frame->lineCount(); ++i) {
        EXPECT_LT(frame->lineOrigin(i).y, frame->lineOrigin(i - 1).y);
        const LineBounds bounds = frame->lineBounds(i);
        EXPECT_NEAR(frame->lineOrigin(i - 1).y - frame->lineOrigin(i).y, bounds.ascent + bounds.descent, 0.01);
    }
    // The space a line breaks after counts for nothing.
    EXPECT_NEAR(frame->offsetForIndex(0, 5), frame->lineBounds(0).width, 0.01);
    // A unit past the line gives its end.
    EXPECT_NEAR(frame->lineBounds(0).width, frame->offsetForIndex(0, 12), 0.01);
}

TEST(TextLayout, LineBreaksAndTheTextsEnd) {
    struct Case {
        std::u16string text;
        std::vector<Range> lines;
    };
    const Case cases[] = {
        {u"abc\ndef", {{0, 4}, {4, 7}}},
        {u"abc\n", {{0, 4}}},
        {u"abc\n\n", {{0, 4}, {4, 5}}},
        {u"\n", {{0, 1}}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        Size need;
        auto frame = layOut(plain(c.text), {kUnbounded, kUnbounded}, &need);
        EXPECT_EQ(c.lines, rangesOf(*frame));
        if (c.lines.empty()) {
            EXPECT_EQ(0, need.width);
            EXPECT_EQ(0, need.height);
        }
    }
}

TEST(TextLayout, LinesBeyondTheHeightAreLeftOut) {
    const AttributedText text = plain(u"one\ntwo\nthree");
    Size need;
    auto setter = sharedTextEngine().createFramesetter(text);
    need = setter->suggestFrameSize({kUnbounded, 50});
    EXPECT_NEAR(2 * 22.34, need.height, 0.05);
    auto frame = setter->createFrame({100, 30});
    EXPECT_EQ((std::vector<Range>{{0, 4}}), rangesOf(*frame));
    auto none = setter->createFrame({100, 10});
    EXPECT_EQ(0u, none->lineCount());
}

TEST(TextLayout, AlignmentPlacesEachLineInTheFrame) {
    for (Alignment alignment : {Alignment::kLeft, Alignment::kCenter, Alignment::kRight}) {
        AttributedText text = plain(u"wide line\nab");
        text.setAlignment(alignment);
        auto setter = sharedTextEngine().createFramesetter(text);
        setter->suggestFrameSize({kUnbounded, kUnbounded});
        auto frame = setter->createFrame({200, 60});
        ASSERT_EQ(2u, frame->lineCount());
        for (std::size_t i = 0; i < 2; ++i) {
            const float slack = 200 - frame->lineBounds(i).width;
            const float expected = alignment == Alignment::kLeft     ? 0
                                   : alignment == Alignment::kCenter ? slack / 2
                                                                     : slack;
            EXPECT_NEAR(expected, frame->lineOrigin(i).x, 0.01);
        }
    }
}

TEST(TextLayout, PositionsCountUtf16Units) {
    FontFile reference(kLiberationSans, 20);
    ASSERT_TRUE(reference.ok());
    // a, a surrogate pair, b, a CJK character (fallback font), c
    const std::u16string s = u"a\U0001F600b汉c";
    ASSERT_EQ(6u, s.size());
    auto frame = layOut(plain(s), {kUnbounded, kUnbounded});
    ASSERT_EQ(1u, frame->lineCount());
    EXPECT_EQ((Range{0, 6}), frame->lineRange(0));
    const float a = reference.advance('a');
    EXPECT_FLOAT_EQ(0, frame->offsetForIndex(0, 0));
    EXPECT_NEAR(a, frame->offsetForIndex(0, 1), 0.01);
    EXPECT_FLOAT_EQ(frame->offsetForIndex(0, 1), frame->offsetForIndex(0, 2));  // inside the pair
    float previous = frame->offsetForIndex(0, 2);
    for (std::size_t i = 3; i <= 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(frame->offsetForIndex(0, i), previous);
        previous = frame->offsetForIndex(0, i);
    }
    EXPECT_NEAR(reference.advance('b'), frame->offsetForIndex(0, 4) - frame->offsetForIndex(0, 3), 0.01);
    EXPECT_NEAR(frame->lineBounds(0).width, frame->offsetForIndex(0, 6), 0.01);
}

TEST(TextLayout, WrappedCjkAndSurrogatesKeepWholeCharacters) {
    // CJK breaks between any two characters; WenQuanYi's are 1 em wide.
    auto cjk = layOut(plain(u"汉字汉字汉字", "Thonburi", 20), {50, kUnbounded});
    EXPECT_EQ((std::vector<Range>{{0, 2}, {2, 4}, {4, 6}}), rangesOf(*cjk));
    EXPECT_NEAR(20, cjk->offsetForIndex(1, 3), 0.5);

    auto pairs = layOut(plain(u"\U00020000\U00020001\U00020002", "Thonburi", 20), {30, kUnbounded});
    for (const Range& r : rangesOf(*pairs)) {
        EXPECT_EQ(0u, r.start % 2);
        EXPECT_EQ(0u, r.end % 2);
    }
}

TEST(TextLayout, PlaceholdersReserveTheirBoxes) {
    AttributedText text = plain(u"a\uFFFCb");
    text.setPlaceholder(1, 2, {30, 40, 0});
    Size need;
    auto frame = layOut(text, {kUnbounded, kUnbounded}, &need);
    EXPECT_NEAR(30, frame->offsetForIndex(0, 2) - frame->offsetForIndex(0, 1), 0.01);
    EXPECT_NEAR(40, frame->lineBounds(0).ascent, 0.01);

    AttributedText negative = plain(u"a\uFFFCb");
    negative.setPlaceholder(1, 2, {-30, std::nanf(""), -1});
    auto flat = layOut(negative, {kUnbounded, kUnbounded});
    EXPECT_NEAR(0, flat->offsetForIndex(0, 2) - flat->offsetForIndex(0, 1), 0.01);
}

TEST(TextLayout, TextTooLargeToLayOutMeasuresUnbounded) {
    AttributedText huge = plain(u"big", "Liberation Sans", 1e7f);
    auto setter = sharedTextEngine().createFramesetter(huge);
    EXPECT_EQ(kUnbounded, setter->suggestFrameSize({kUnbounded, kUnbounded}).width);
    EXPECT_EQ(0u, setter->createFrame({100, 100})->lineCount());

    AttributedText wide = plain(u"x");
    wide.setPlaceholder(0, 1, {2e6f, 10, 0});
    EXPECT_EQ(kUnbounded, sharedTextEngine().createFramesetter(wide)->suggestFrameSize({100, kUnbounded}).height);

    // Sizes that are not sizes count as 12.
    AttributedText odd = plain(u"HH", "Liberation Sans", std::nanf(""));
    FontFile reference(kLiberationSans, 12);
    EXPECT_NEAR(2 * reference.advance('H'),
                sharedTextEngine().createFramesetter(odd)->suggestFrameSize({kUnbounded, kUnbounded}).width, 0.01);
}

TEST(TextLayout, FramesOutliveTheirFramesetterAndOtherWrappings) {
    auto setter = sharedTextEngine().createFramesetter(plain(u"Hello world again"));
    setter->suggestFrameSize({60, kUnbounded});
    auto narrow = setter->createFrame({60, 100});
    auto wide = setter->createFrame({400, 100});
    setter.reset();
    EXPECT_EQ(3u, narrow->lineCount());
    EXPECT_EQ(1u, wide->lineCount());
    EXPECT_GT(narrow->offsetForIndex(2, 17), 0);
}

TEST(TextPixels, BuffersAreClearedAndBounded) {
    std::unique_ptr<unsigned char[]> pixels;
    ASSERT_TRUE(allocatePixels(3, 2, 4, pixels));
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(0, pixels[i]);
    }
    EXPECT_TRUE(allocatePixels(0, 0, 4, pixels));
    EXPECT_FALSE(allocatePixels(5, 1, 4, pixels));
    EXPECT_FALSE(allocatePixels(-1, 1, 4, pixels));
    EXPECT_FALSE(allocatePixels(20000, 20000, 1 << 20, pixels));
}

}  // namespace
