// Helpers for the text engine's tests: renders, ink boxes, reference metrics
// read with FreeType straight from the font files, and a bundle font.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/text_engine.h"
#include "temp_dir.h"

namespace engine_testing {

constexpr const char* kLiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
constexpr const char* kLiberationMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";

struct InkBox {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;  // inclusive
    int bottom = -1;
    bool empty() const { return right < 0; }
    int width() const { return empty() ? 0 : right - left + 1; }
    int height() const { return empty() ? 0 : bottom - top + 1; }
};

struct Rendered {
    std::unique_ptr<unsigned char[]> pixels;
    int width = 0;
    int height = 0;
    std::unique_ptr<cocos2d::text::Frame> frame;
    cocos2d::text::Size need;
    bool drawn = false;

    const unsigned char* at(int x, int y) const { return pixels.get() + (static_cast<std::size_t>(y) * width + x) * 4; }

    // Pixels for which keep(r, g, b, a) holds.
    template <class Keep>
    InkBox inkWhere(Keep keep) const {
        InkBox box;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* p = at(x, y);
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
    InkBox ink(int minAlpha = 1) const {
        return inkWhere([minAlpha](int, int, int, int a) { return a >= minAlpha; });
    }
    // The bitmap row of a frame y (y up).
    double rowOf(double frameY) const { return height - (margin + frameY); }

    int margin = 0;
};

// Lays the text out in the frame it asks for (wrapped at maxWidth) and draws
// it into a bitmap `margin` pixels larger on every side.
inline Rendered render(const cocos2d::text::AttributedText& text, float maxWidth = cocos2d::text::kUnbounded,
                       int margin = 8, cocos2d::text::DrawOptions options = {}) {
    using namespace cocos2d::text;
    Rendered out;
    auto setter = sharedTextEngine().createFramesetter(text);
    out.need = setter->suggestFrameSize({maxWidth, kUnbounded});
    const float fw = std::ceil(out.need.width);
    const float fh = std::ceil(out.need.height);
    out.frame = setter->createFrame({fw, fh});
    out.margin = margin;
    out.width = static_cast<int>(fw) + 2 * margin;
    out.height = static_cast<int>(fh) + 2 * margin;
    allocatePixels(out.width, out.height, 1 << 14, out.pixels);
    options.origin = {static_cast<float>(margin), static_cast<float>(margin)};
    out.drawn = out.frame->draw(options, {out.pixels.get(), out.width, out.height});
    return out;
}

inline cocos2d::text::AttributedText plain(const std::u16string& s, const char* font = "Liberation Sans",
                                           float size = 20, cocos2d::text::Argb color = 0xFF000000) {
    using namespace cocos2d::text;
    AttributedText text(s);
    text.setFont(0, text.length(), {sharedTextEngine().labelFace(font), size});
    text.setColor(0, text.length(), color);
    return text;
}

// Reference metrics straight from a font file, in pixels at `size`.
class FontFile {
public:
    FontFile(const char* path, double size) : size_(size) {
        FT_Init_FreeType(&library_);
        FT_New_Face(library_, path, 0, &face_);
    }
    ~FontFile() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    bool ok() const { return face_ != nullptr; }
    double scale() const { return size_ / face_->units_per_EM; }
    double ascent() const { return face_->ascender * scale(); }
    double descent() const { return -face_->descender * scale(); }
    double advance(char32_t c) const { return metrics(c).horiAdvance * scale(); }
    // The glyph's outline box, y up from the baseline.
    double inkLeft(char32_t c) const { return metrics(c).horiBearingX * scale(); }
    double inkTop(char32_t c) const { return metrics(c).horiBearingY * scale(); }
    double inkBottom(char32_t c) const { return (metrics(c).horiBearingY - metrics(c).height) * scale(); }

private:
    FT_Glyph_Metrics metrics(char32_t c) const {
        FT_Load_Char(face_, c, FT_LOAD_NO_SCALE);
        return face_->glyph->metrics;
    }

    double size_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// A copy of Liberation Mono renamed "TestBundle Mono" (PostScript
// "TestBundleMono"): a font no system knows, as a bundle would ship. The
// names are rewritten in place in the 'name' table.
inline std::string writeBundleFont(const std::string& path) {
    std::string font = lumira_testing::readFile(kLiberationMono);
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>((static_cast<unsigned char>(font[at]) << 8) |
                                        static_cast<unsigned char>(font[at + 1]));
    };
    auto u32 = [&](std::size_t at) { return (u16(at) << 16) | u16(at + 2); };
    const std::size_t tables = font.size() >= 12 ? u16(4) : 0;
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + 16 * i;
        if (font.compare(record, 4, "name") != 0) {
            continue;
        }
        const std::size_t offset = u32(record + 8);
        const std::size_t length = u32(record + 12);
        const std::string from = "Liberation";
        const std::string to = "TestBundle";
        std::string fromWide, toWide;
        for (std::size_t k = 0; k < from.size(); ++k) {
            fromWide += std::string(1, '\0') + from[k];
            toWide += std::string(1, '\0') + to[k];
        }
        for (const auto& [f, t] : {std::make_pair(from, to), std::make_pair(fromWide, toWide)}) {
            for (std::size_t at = font.find(f, offset); at != std::string::npos && at + f.size() <= offset + length;
                 at = font.find(f, at + f.size())) {
                font.replace(at, f.size(), t);
            }
        }
    }
    lumira_testing::writeFile(path, font);
    return path;
}

}  // namespace engine_testing
