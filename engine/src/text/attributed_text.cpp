// Attribute runs, UTF-8 decoding and pixel buffers: the engine-free part of
// the text interface.
#include <algorithm>
#include <cmath>
#include <new>

#include "engine/text/text_engine.h"

namespace cocos2d::text {

namespace {

// Replaces the value over [start, end): runs stay sorted and apart.
template <class T>
void assign(std::vector<Run<T>>& runs, std::size_t length, std::size_t start, std::size_t end, const T& value) {
    end = std::min(end, length);
    if (start >= end) {
        return;
    }
    std::vector<Run<T>> out;
    out.reserve(runs.size() + 2);
    bool placed = false;
    for (const Run<T>& run : runs) {
        if (run.end <= start) {
            out.push_back(run);
            continue;
        }
        if (run.start >= end) {
            if (!placed) {
                out.push_back({start, end, value});
                placed = true;
            }
            out.push_back(run);
            continue;
        }
        if (run.start < start) {
            out.push_back({run.start, start, run.value});
        }
        if (!placed) {
            out.push_back({start, end, value});
            placed = true;
        }
        if (run.end > end) {
            out.push_back({end, run.end, run.value});
        }
    }
    if (!placed) {
        out.push_back({start, end, value});
    }
    runs.swap(out);
}

}  // namespace

void AttributedText::setFont(std::size_t start, std::size_t end, const Font& font) {
    assign(fonts_, text_.size(), start, end, font);
}

void AttributedText::setColor(std::size_t start, std::size_t end, Argb color) {
    assign(colors_, text_.size(), start, end, color);
}

void AttributedText::setUnderline(std::size_t start, std::size_t end, bool on) {
    assign(underlines_, text_.size(), start, end, on);
}

void AttributedText::setPlaceholder(std::size_t start, std::size_t end, const Placeholder& box) {
    assign(placeholders_, text_.size(), start, end, box);
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        appendUtf8(out, cp);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string utf16FromUtf8Prefix(std::string_view utf8, bool* valid) {
    std::u16string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned lead = s[i];
        uint32_t cp = 0;
        std::size_t len = 0;
        uint32_t min = 0;
        if (lead < 0x80) {
            cp = lead;
            len = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1F;
            len = 2;
            min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0F;
            len = 3;
            min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07;
            len = 4;
            min = 0x10000;
        } else {
            break;
        }
        if (len > n - i) {
            break;
        }
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            const unsigned c = s[i + k];
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are invalid.
        if (!ok || cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            break;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    if (valid) {
        *valid = i == n;
    }
    return out;
}

double boundedEffect(double size, int maxSide) {
    if (!(std::isfinite(size) && size > 0)) {
        return 0;
    }
    return std::min(size, std::max(0, maxSide) / 64.0);
}

bool allocatePixels(int64_t width, int64_t height, int64_t maxSide, std::unique_ptr<unsigned char[]>& out) {
    if (width < 0 || height < 0 || width > maxSide || height > maxSide) {
        return false;
    }
    if (width * height > kMaxBitmapPixels) {
        return false;
    }
    const auto bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[static_cast<std::size_t>(bytes)]());
    if (!pixels) {
        return false;
    }
    out = std::move(pixels);
    return true;
}

}  // namespace cocos2d::text
