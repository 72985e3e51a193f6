#include "pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace cocos2d::text::detail {

namespace {

// Box widths (odd) whose three passes have about the variance sigma^2.
void boxesForGauss(double sigma, int widths[3]) {
    const int n = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / n + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double m = (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4.0);
    const int small = static_cast<int>(std::lround(m));
    for (int i = 0; i < n; ++i) {
        widths[i] = i < small ? lower : upper;
    }
}

// One box pass along lines of `count` values `step` apart; zero outside.
void boxLine(const uint8_t* in, uint8_t* out, int count, int step, int radius) {
    const int window = 2 * radius + 1;
    uint32_t sum = 0;
    for (int i = 0; i < std::min(radius, count); ++i) {
        sum += in[i * step];
    }
    for (int i = 0; i < count; ++i) {
        const int add = i + radius;
        const int drop = i - radius - 1;
        if (add < count) {
            sum += in[add * step];
        }
        if (drop >= 0) {
            sum -= in[drop * step];
        }
        out[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
    }
}

inline uint32_t mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

void blurMask(std::vector<uint8_t>& mask, int width, int height, double sigma) {
    if (!(sigma >= 0.5) || width <= 0 || height <= 0) {
        return;
    }
    // Blurring further than the bitmap spreads nothing more onto it.
    sigma = std::min(sigma, static_cast<double>(std::max(width, height)));
    int widths[3];
    boxesForGauss(sigma, widths);
    std::vector<uint8_t> tmp(mask.size());
    for (int pass = 0; pass < 3; ++pass) {
        const int radius = (widths[pass] - 1) / 2;
        if (radius <= 0) {
            continue;
        }
        for (int y = 0; y < height; ++y) {
            boxLine(&mask[static_cast<std::size_t>(y) * width], &tmp[static_cast<std::size_t>(y) * width], width, 1,
                    radius);
        }
        for (int x = 0; x < width; ++x) {
            boxLine(&tmp[x], &mask[x], height, width, radius);
        }
    }
}

void composeShadow(uint32_t* argb, int width, int height, const Shadow& shadow) {
    const uint32_t colorAlpha = shadow.color >> 24;
    if (colorAlpha == 0 || width <= 0 || height <= 0) {
        return;
    }
    // Offsets beyond the bitmap leave nothing of the shadow on it.
    const double limit = static_cast<double>(std::max(width, height));
    const double dxf = std::isfinite(shadow.dx) ? std::clamp(static_cast<double>(shadow.dx), -limit, limit) : 0.0;
    const double dyf = std::isfinite(shadow.dy) ? std::clamp(static_cast<double>(shadow.dy), -limit, limit) : 0.0;
    const int dx = static_cast<int>(std::lround(dxf));
    const int dy = static_cast<int>(std::lround(dyf));
    // y up: a shadow dy above the content reads the content dy rows below.
    std::vector<uint8_t> mask(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const int sy = y + dy;
        if (sy < 0 || sy >= height) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int sx = x - dx;
            if (sx >= 0 && sx < width) {
                mask[static_cast<std::size_t>(y) * width + x] =
                    static_cast<uint8_t>(argb[static_cast<std::size_t>(sy) * width + sx] >> 24);
            }
        }
    }
    const double blur = std::isfinite(shadow.blur) ? shadow.blur : 0.0;
    blurMask(mask, width, height, blur / 2);

    const uint32_t r = (shadow.color >> 16) & 0xFF;
    const uint32_t g = (shadow.color >> 8) & 0xFF;
    const uint32_t b = shadow.color & 0xFF;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t m = mask[i];
        if (m == 0) {
            continue;
        }
        const uint32_t sa = mul255(m, colorAlpha);
        const uint32_t dst = argb[i];
        const uint32_t rest = 255 - (dst >> 24);
        if (rest == 0) {
            continue;
        }
        const uint32_t w = mul255(sa, rest);
        const uint32_t oa = (dst >> 24) + w;
        const uint32_t orr = ((dst >> 16) & 0xFF) + mul255(r, w);
        const uint32_t og = ((dst >> 8) & 0xFF) + mul255(g, w);
        const uint32_t ob = (dst & 0xFF) + mul255(b, w);
        argb[i] = (std::min<uint32_t>(oa, 255) << 24) | (std::min<uint32_t>(orr, 255) << 16) |
                  (std::min<uint32_t>(og, 255) << 8) | std::min<uint32_t>(ob, 255);
    }
}

void argbToRgba(unsigned char* pixels, int width, int height) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        uint32_t v;
        std::memcpy(&v, pixels + i * 4, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        v = (v << 8) | (v >> 24);
#else
        // Bytes B, G, R, A become R, G, B, A: red and blue trade places.
        v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
#endif
        std::memcpy(pixels + i * 4, &v, 4);
    }
}

void rgbaToArgb(const Picture& picture, unsigned char* out, int stride) {
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* in = picture.rgba + static_cast<std::size_t>(y) * picture.width * 4;
        unsigned char* row = out + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < picture.width; ++x) {
            uint32_t r = in[x * 4];
            uint32_t g = in[x * 4 + 1];
            uint32_t b = in[x * 4 + 2];
            const uint32_t a = in[x * 4 + 3];
            if (!picture.premultiplied) {
                r = mul255(r, a);
                g = mul255(g, a);
                b = mul255(b, a);
            }
            const uint32_t v = (a << 24) | (r << 16) | (g << 8) | b;
            std::memcpy(row + x * 4, &v, 4);
        }
    }
}

}  // namespace cocos2d::text::detail
