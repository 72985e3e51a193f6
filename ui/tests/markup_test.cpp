// The markup scanner: plain text and spans from bracket markup.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "richlabel/markup.h"

namespace {

using namespace cocos2d::richlabel;

// Makes a readable trace string: ASCII units pass through and every other unit becomes four
// upper-case hex digits in angle brackets, so U+00E9 prints as "<00E9>" and a surrogate pair
// prints as two such groups.
std::string utf8(const std::u16string& s) {
    std::string out;
    for (char16_t u : s) {
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "<%04X>", static_cast<unsigned>(u));
            out += buf;
        }
    }
    return out;
}

// "b@1", "/b@2", "color=FF0000FF@0", "image=face.png 2x2 0x0@3", "link=11223344/55667788@0"
std::string describe(const Span& span) {
    // Indexed by the span's type: 1 through 8 are the tag numbers checkTagName returns in
    // TagNames, and 0 prints as "?".
    static const char* const kNames[] = {"?", "color", "font", "size", "b", "i", "u", "image", "link"};
    // Closing spans start with "/" and never print a value, because the switch runs only for
    // opening spans with hasValue.
    std::string out = span.closing ? "/" : "";
    out += kNames[span.type];
    char buf[96];
    if (!span.closing && span.hasValue) {
        switch (span.type) {
            case kTagColor:
                // Colours print as eight hex digits with alpha first, so 0xFF0000FF prints
                // "FF0000FF".
                std::snprintf(buf, sizeof buf, "=%08X", span.color);
                out += buf;
                break;
            case kTagFont:
                out += "=" + span.fontName;
                break;
            case kTagSize:
                out += "=" + std::to_string(span.size);
                break;
            case kTagImage:
                // %g drops trailing zeros, so a scale of 2 prints "2" and 0.25 prints "0.25". The
                // order is scaleX x scaleY, then w x h.
                std::snprintf(buf, sizeof buf, " %gx%g %gx%g", span.scaleX, span.scaleY, span.w, span.h);
                out += "=" + span.pictureName + buf;
                break;
            case kTagLink:
                // A link prints its normal background first, then its pressed one.
                std::snprintf(buf, sizeof buf, "=%08X/%08X", span.bg, span.bgClick);
                out += buf;
                break;
            default:
                break;
        }
    }
    // The position is where the span starts in the plain text, counted in UTF-16 units.
    return out + "@" + std::to_string(span.position);
}

// One scan case: the markup, the plain text it must reduce to, and the expected spans described in
// order.
struct ScanCase {
    std::u16string markup;
    std::u16string plain;
    std::vector<std::string> spans;
};

TEST(Markup, ScansTagsEscapesAndStrayBrackets) {
    const ScanCase cases[] = {
        {u"a[b]b[/b]c", u"abc", {"b@1", "/b@2"}},
        {u"[x]y", u"xy", {}},
        {u"[color=FF0000FF]text", u"text", {"color=FF0000FF@0"}},
        {u"\\[b\\]", u"[b]", {}},
        {u"a\\nb", u"anb", {}},
        {u"ab\\", u"ab\\", {}},
        {u"a]b", u"ab", {}},
        {u"[b]a[size=20]b[/b]c[/size]", u"abc", {"b@0", "size=20@1", "/b@2", "/size@3"}},
        {u"[u]a[u]b[/u]", u"ab", {"u@0", "u@1", "/u@2"}},
        // unterminated tags lose only their "["
        {u"[color=FF0000FF", u"color=FF0000FF", {}},
        {u"a[/b", u"a/b", {}},
        {u"a[b", u"ab", {}},
        {u"a[", u"a", {}},
        {u"[size=", u"size=", {}},
        {u"[size ", u"size ", {}},
        // names are exact and closing tags carry no value
        {u"[B]x[/B]", u"Bx/B", {}},
        {u"[/b x]y", u"/b xy", {}},
        {u"[color FF00FF00]x[/color]", u"x", {"color=FF00FF00@0", "/color@1"}},
        // values may hold blanks, "=" and "["; backslashes in tags are units
        {u"[font=My [Font]x", u"x", {"font=My [Font@0"}},
        {u"[font=a\\]b]", u"b", {"font=a\\@0"}},
        {u"[link bg=FF000000 bg_click=80FFFFFF]go[/link]", u"go", {"link=FF000000/80FFFFFF@0", "/link@2"}},
        {u"[link=bg=00FF00FF]go[/link]", u"go", {"link=00FF00FF/00000000@0", "/link@2"}},
        {u"[link bg=1 x bg_click=2 bg=3=4]", u"", {"link=00000001/00000002@0"}},
        {u"[image=face.png scale=2]\uFFFC[/image]", u"\uFFFC", {"image=face.png 2x2 0x0@0", "/image@1"}},
        {u"[image=face.png w=40 h=20 scale=2]", u"", {"image=face.png 2x2 40x20@0"}},
        {u"[image=a.png scalex=1.5 scaley=.25 w=x h=-3]", u"", {"image=a.png 1.5x0.25 0x-3@0"}},
        {u"[image=a.png  scale=2 foo=1 Scale=9 w=1=2]", u"", {"image=a.png 2x2 0x0@0"}},
        {u"[size=12px]a[size=]b[size=-4]", u"ab", {"size=12@0", "size=0@1", "size=-4@2"}},
        {u"[size=99999999999]", u"", {"size=2147483647@0"}},
        // positions count UTF-16 units of the plain text
        {u"\U0001F600[b]汉[/b]", u"\U0001F600汉", {"b@2", "/b@3"}},
        // a tag written without a value
        {u"[color]x[/color]", u"x", {"color@0", "/color@1"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(utf8(c.markup));
        // scanMarkup returns the plain text, with tags and escaping backslashes removed, alongside
        // the spans it found.
        const Markup m = scanMarkup(c.markup);
        EXPECT_EQ(utf8(c.plain), utf8(m.plain));
        std::vector<std::string> spans;
        for (const Span& span : m.spans) {
            spans.push_back(describe(span));
        }
        // Comparing whole vectors checks the order and count of the spans, not only which ones
        // appear.
        EXPECT_EQ(c.spans, spans);
    }
}

TEST(Markup, SpansCarryWhatEarlierTagsLeft) {
    // Eight spans in order: image, font, /image, link, /link, link, /link, image. Each span starts
    // from the fields the one before it left.
    const Markup m = scanMarkup(u"[image=face.png w=4][font=Arial][/image][link bg=1]x[/link][link]y[/link][image]");
    ASSERT_EQ(8u, m.spans.size());
    const Span& closingImage = m.spans[2];
    EXPECT_TRUE(closingImage.closing);
    EXPECT_EQ("face.png", closingImage.pictureName);
    EXPECT_EQ(4, closingImage.w);
    // Even the font, set by a different tag, rides along on the closing image span.
    EXPECT_EQ("Arial", closingImage.fontName);
    // A link tag that sets no colour keeps the previous one.
    EXPECT_EQ(1u, m.spans[5].bg);
    // An image tag without a value names no picture.
    EXPECT_EQ("", m.spans[7].pictureName);
    // The valueless image also resets the width to 0 instead of keeping the earlier 4.
    EXPECT_EQ(0, m.spans[7].w);
}

TEST(Markup, ColoursKeepTheLastEightHexDigits) {
    struct Case {
        std::u16string value;
        uint32_t color;
    };
    // Each unit shifts four bits in, so only the last eight hex digits survive: "12FFFF0000" ends
    // as 0xFFFF0000 and six digits leave alpha at 0.
    const Case cases[] = {
        {u"FF0000FF", 0xFF0000FF},
        {u"FF0000", 0x00FF0000},  // six digits: alpha 0, transparent
        {u"12FFFF0000", 0xFFFF0000},
        {u"ff00aA", 0x00FF00AA},
        {u"F G", 0xF00},   // other units add 0 but shift
        {u"\u0141", 0xA},  // judged on the low 8 bits: 'A'
        {u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.value));
        // parseColor takes a pointer and a length rather than a terminated string.
        EXPECT_EQ(c.color, parseColor(c.value.data(), c.value.size()));
    }
}

TEST(Markup, TagNames) {
    const std::pair<std::u16string, int> cases[] = {
        {u"color", 1}, {u"font", 2}, {u"size", 3},  {u"b", 4},      {u"i", 5}, {u"u", 6},
        {u"image", 7}, {u"link", 8}, {u"Color", 0}, {u"colour", 0}, {u"", 0},  {u"bb", 0},
    };
    for (const auto& [name, type] : cases) {
        SCOPED_TRACE(utf8(name));
        // The name is wrapped in brackets and checkTagName gets the range between them, from 1 to
        // 1 + length, as a scanner positioned inside a tag would pass it.
        const std::u16string padded = u"[" + name + u"]";
        // Matching is exact and case-sensitive: "Color", "colour", "bb" and the empty name all
        // give 0.
        EXPECT_EQ(type, checkTagName(padded.data(), 1, 1 + name.size()));
    }
}

}  // namespace
