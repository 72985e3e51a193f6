#include "labels/bmfont_reader.h"

#include <algorithm>
#include <cstdlib>

namespace cocos2d::detail {

namespace {

constexpr long kLimit = 65535;

// One line's pairs in order; values unquoted.
struct Pairs {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> items;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

Pairs splitLine(std::string_view line) {
    Pairs pairs;
    size_t i = 0;
    while (i < line.size() && isSpace(line[i])) ++i;
    const size_t tagStart = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    pairs.tag = line.substr(tagStart, i - tagStart);
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        const size_t keyStart = i;
        while (i < line.size() && line[i] != '=' && !isSpace(line[i])) ++i;
        std::string_view key = line.substr(keyStart, i - keyStart);
        if (i >= line.size() || line[i] != '=') {
            continue;  // a word without a value
        }
        ++i;
        std::string_view value;
        if (i < line.size() && line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            const size_t stop = end == std::string_view::npos ? line.size() : end;
            value = line.substr(i + 1, stop - i - 1);
            i = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            const size_t valueStart = i;
            while (i < line.size() && !isSpace(line[i])) ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        if (!key.empty()) pairs.items.emplace_back(key, value);
    }
    return pairs;
}

// The leading integer of the value, clamped; 0 for none.
int number(std::string_view value) {
    char buffer[24];
    const size_t n = std::min(value.size(), sizeof buffer - 1);
    std::copy_n(value.data(), n, buffer);
    buffer[n] = '\0';
    const long v = std::strtol(buffer, nullptr, 10);
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// The id of a char or kerning: a code point, or -1.
long codePoint(std::string_view value) {
    char buffer[24];
    const size_t n = std::min(value.size(), sizeof buffer - 1);
    std::copy_n(value.data(), n, buffer);
    buffer[n] = '\0';
    char* end = nullptr;
    const long v = std::strtol(buffer, &end, 10);
    return end == buffer || v < 0 || v > 0x10FFFF ? -1 : v;
}

}  // namespace

bool parseBMFont(std::string_view text, BMFontData& out, std::string& error) {
    out = BMFontData();
    if (text.size() >= 3 && text.substr(0, 3) == "BMF") {
        error = "the binary form is not read";
        return false;
    }
    bool sawCommon = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const Pairs line = splitLine(text.substr(start, end - start));
        start = end + 1;
        if (line.tag == "info") {
            for (const auto& [key, value] : line.items) {
                if (key == "face") {
                    out.face = std::string(value);
                } else if (key == "size") {
                    out.size = number(value);
                } else if (key == "padding") {
                    // up,right,down,left
                    size_t p = 0;
                    for (int k = 0; k < 4 && p <= value.size(); ++k) {
                        out.padding[k] = number(value.substr(p));
                        const size_t comma = value.find(',', p);
                        if (comma == std::string_view::npos) break;
                        p = comma + 1;
                    }
                }
            }
        } else if (line.tag == "common") {
            sawCommon = true;
            for (const auto& [key, value] : line.items) {
                if (key == "lineHeight") out.lineHeight = std::max(0, number(value));
                if (key == "base") out.base = number(value);
                if (key == "scaleW") out.scaleW = std::max(0, number(value));
                if (key == "scaleH") out.scaleH = std::max(0, number(value));
            }
        } else if (line.tag == "page") {
            int id = -1;
            std::string_view file;
            for (const auto& [key, value] : line.items) {
                if (key == "id") id = number(value);
                if (key == "file") file = value;
            }
            if (id < 0 || id >= kMaxBMFontPages) {
                error = "a page id outside 0 to " + std::to_string(kMaxBMFontPages - 1);
                return false;
            }
            if (out.pages.size() <= static_cast<size_t>(id)) out.pages.resize(static_cast<size_t>(id) + 1);
            out.pages[static_cast<size_t>(id)] = std::string(file);
        } else if (line.tag == "char") {
            long id = -1;
            BMFontGlyph glyph;
            for (const auto& [key, value] : line.items) {
                if (key == "id")
                    id = codePoint(value);
                else if (key == "x")
                    glyph.x = std::max(0, number(value));
                else if (key == "y")
                    glyph.y = std::max(0, number(value));
                else if (key == "width")
                    glyph.width = std::max(0, number(value));
                else if (key == "height")
                    glyph.height = std::max(0, number(value));
                else if (key == "xoffset")
                    glyph.xOffset = number(value);
                else if (key == "yoffset")
                    glyph.yOffset = number(value);
                else if (key == "xadvance")
                    glyph.xAdvance = number(value);
                else if (key == "page")
                    glyph.page = number(value);
            }
            if (id < 0) continue;
            if (out.glyphs.size() >= kMaxBMFontGlyphs) {
                error = "more than " + std::to_string(kMaxBMFontGlyphs) + " characters";
                return false;
            }
            out.glyphs[static_cast<uint32_t>(id)] = glyph;
        } else if (line.tag == "kerning") {
            long first = -1;
            long second = -1;
            int amount = 0;
            for (const auto& [key, value] : line.items) {
                if (key == "first") first = codePoint(value);
                if (key == "second") second = codePoint(value);
                if (key == "amount") amount = number(value);
            }
            if (first < 0 || second < 0) continue;
            if (out.kernings.size() >= kMaxBMFontKernings) {
                error = "more than " + std::to_string(kMaxBMFontKernings) + " kerning pairs";
                return false;
            }
            out.kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second)] = amount;
        }
    }
    if (!sawCommon) {
        error = "no common line";
        return false;
    }
    if (out.pages.empty() || out.pages[0].empty()) {
        error = "no page 0";
        return false;
    }
    return true;
}

}  // namespace cocos2d::detail
