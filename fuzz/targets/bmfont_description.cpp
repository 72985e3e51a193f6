// Bitmap-font descriptions of any bytes: a description read has page 0, its
// glyphs and kernings within their bounds and code points, or is refused
// with a reason.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "labels/bmfont_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::detail::BMFontData font;
    std::string why;
    if (cocos2d::detail::parseBMFont(std::string_view(reinterpret_cast<const char*>(data), size), font, why)) {
        if (font.pages.empty() || font.pages[0].empty() || font.pages.size() > cocos2d::detail::kMaxBMFontPages) {
            fuzz_support::broken("a description without page 0 or with too many pages");
        }
        if (font.glyphs.size() > cocos2d::detail::kMaxBMFontGlyphs ||
            font.kernings.size() > cocos2d::detail::kMaxBMFontKernings) {
            fuzz_support::broken("more glyphs or kernings than allowed");
        }
        for (const auto& [id, glyph] : font.glyphs) {
            if (id > 0x10FFFF || glyph.width < 0 || glyph.height < 0 || glyph.xAdvance > 65535 ||
                glyph.xAdvance < -65535) {
                fuzz_support::broken("a glyph out of its bounds");
            }
        }
    } else if (why.empty()) {
        fuzz_support::broken("a refusal without a reason");
    }
    return 0;
}
