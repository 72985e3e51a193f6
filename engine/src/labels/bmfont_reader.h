// The text form of AngelCode's bitmap-font descriptions (.fnt): lines of a
// tag and key=value pairs (values may be quoted). Of the tags, info gives
// the face, size and padding, common the line height, base and texture size,
// page the image of each page, char one glyph (its rectangle in its page, its
// offsets from the pen and its advance, in pixels) and kerning the extra
// advance between two characters. Unknown tags and keys are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cocos2d::detail {

struct BMFontGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

struct BMFontData {
    std::string face;
    int size = 0;
    // up, right, down, left
    int padding[4] = {0, 0, 0, 0};
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;
    int scaleH = 0;
    // Page image file names by page id (empty where a page is missing).
    std::vector<std::string> pages;
    std::unordered_map<uint32_t, BMFontGlyph> glyphs;
    // (first << 32 | second) to the amount.
    std::unordered_map<uint64_t, int> kernings;

    int kerning(uint32_t first, uint32_t second) const {
        const auto it = kernings.find((static_cast<uint64_t>(first) << 32) | second);
        return it == kernings.end() ? 0 : it->second;
    }
};

// Pages a description may name; ids beyond are refused.
constexpr int kMaxBMFontPages = 16;
// Characters a description may hold (code points up to U+10FFFF).
constexpr size_t kMaxBMFontGlyphs = 1u << 17;
constexpr size_t kMaxBMFontKernings = 1u << 20;

// False, with the reason in error, for the binary form, a description
// without a common line or page 0, or more pages, glyphs or kernings than
// allowed. Numbers are clamped to +-65535.
bool parseBMFont(std::string_view text, BMFontData& out, std::string& error);

}  // namespace cocos2d::detail
