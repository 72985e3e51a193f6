// Rich-text markup of any bytes through the whole render: the scanner, the
// attribute pass, the size, padding and offset arithmetic, the pictures'
// boxes and the links' rectangles. The text engine is the tests' fake one,
// whose metrics are plain arithmetic: the real one spends its time in Pango
// and cairo and reaches a tenth of the inputs or fewer.
//
// Input: a first line of settings, then the markup (UTF-8):
//   font width height alignment size scale stroke shadowX shadowY blur
//   measureOnly maxTextureSize
// Missing settings are 0, the font "Helvetica", the limit 512 (also the most
// it may be); numbers as strtod reads them,
// "nan" and "inf" included. The pictures "a" (RGBA, 2 x 3) and "b" (RGB,
// 3 x 2) exist; every other name is missing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CCImage.h"
#include "fake_text_engine.h"
#include "fuzz_support.h"
#include "richlabel/rich_render.h"

using namespace cocos2d;

namespace {

// Bitmaps larger than this are refused before anything is allocated, so
// each input stays fast; the arithmetic at the limit is the same.
constexpr int kLargestLimit = 512;

struct Settings {
    std::string font = "Helvetica";
    std::vector<double> numbers;

    double number(size_t i) const { return i < numbers.size() ? numbers[i] : 0.0; }
    int integer(size_t i) const {
        const double v = number(i);
        if (!(v == v)) return 0;
        if (v >= INT_MAX) return INT_MAX;
        if (v <= INT_MIN) return INT_MIN;
        return static_cast<int>(v);
    }
    float real(size_t i) const { return static_cast<float>(number(i)); }
};

Settings settingsOf(std::string_view line) {
    Settings s;
    const std::string text(line);
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string token = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            s.font = token;
            first = false;
        } else {
            s.numbers.push_back(std::strtod(token.c_str(), nullptr));
        }
    }
    return s;
}

// A picture as a decoded PNG without alpha leaves it: three bytes a pixel.
class RgbPicture : public CCImage {
public:
    RgbPicture(int width, int height) {
        const size_t bytes = static_cast<size_t>(width) * height * 3;
        m_pData.reset(new unsigned char[bytes]);
        std::fill(m_pData.get(), m_pData.get() + bytes, 0x80);
        m_nWidth = static_cast<unsigned short>(width);
        m_nHeight = static_cast<unsigned short>(height);
        m_nBitsPerComponent = 8;
        m_bHasAlpha = false;
        m_bPreMulti = false;
    }
};

CCImage* picture(const std::string& name) {
    if (name == "b") return new RgbPicture(3, 2);
    if (name != "a") return nullptr;
    std::vector<unsigned char> rgba(2 * 3 * 4, 0x80);
    auto* image = new CCImage();
    if (!image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 2, 3, 8)) {
        fuzz_support::broken("a raw picture refused");
    }
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ui_testing::FakeTextEngine engine;
    const std::vector<std::string_view> parts = fuzz_support::split(data, size, '\n', 2);
    if (parts.size() < 2) return 0;
    const Settings s = settingsOf(parts[0]);
    const std::string markup(parts[1]);

    richlabel::RenderContext context;
    context.engine = &engine;
    context.contentScale = s.real(4);
    context.loader = picture;

    tImageInfo info;
    info.width = static_cast<unsigned int>(s.integer(0));
    info.height = static_cast<unsigned int>(s.integer(1));
    info.hasStroke = s.number(5) != 0;
    info.strokeSize = s.real(5);
    info.strokeColorR = 1;
    info.hasShadow = s.number(6) != 0 || s.number(7) != 0 || s.number(8) != 0;
    info.shadowOffset = CCSize(s.real(6), s.real(7));
    info.shadowBlur = s.real(8);
    info.shadowColor = 0x80000000u;
    info.tintColorR = 0.5f;
    info.isMeasureOnly = s.integer(9) != 0;
    info.maxTextureSize = s.numbers.size() > 10 ? std::min(s.integer(10), kLargestLimit) : kLargestLimit;

    CCPoint offset;
    std::vector<LinkMeta> links;
    engine.draws.clear();
    engine.lastText.reset();
    const bool ok = richlabel::renderRichString(context, markup.c_str(), s.integer(2), s.font.c_str(), s.integer(3),
                                                &info, &offset, &links);
    if (!ok) {
        if (!links.empty()) fuzz_support::broken("links from a failed render");
        return 0;
    }
    const long long limit = std::max(0, info.maxTextureSize);
    if (info.width > limit || info.height > limit) fuzz_support::broken("a bitmap beyond the limit");
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) fuzz_support::broken("an offset that is no number");
    if (info.isMeasureOnly) {
        if (info.data) fuzz_support::broken("pixels from a measure");
        return 0;
    }
    if (info.width > 0 && info.height > 0) {
        if (!info.data) fuzz_support::broken("no pixels");
        fuzz_support::touch(info.data.get(), static_cast<size_t>(info.width) * info.height * 4);
    }
    for (const LinkMeta& link : links) {
        // Compared, so that a value the sanitizers object to is caught here.
        if (link.width < 0 && link.height < 0 && link.tag < 0) fuzz_support::broken("a link of no size");
    }
    return 0;
}
