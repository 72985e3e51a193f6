// Pixel work of the text engine around cairo: shadows, byte order, pictures.
// cairo's ARGB32 pixels are premultiplied native-endian 32-bit words.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/text/text_engine.h"

namespace cocos2d::text::detail {

// Gaussian-like blur of an 8-bit mask by three box passes each way (sigma is
// the standard deviation in pixels).
void blurMask(std::vector<uint8_t>& mask, int width, int height, double sigma);

// Puts the shadow of everything drawn underneath it.
void composeShadow(uint32_t* argb, int width, int height, const Shadow& shadow);

// Native ARGB32 words to R, G, B, A bytes, in place.
void argbToRgba(unsigned char* pixels, int width, int height);

// A picture's R, G, B, A bytes to premultiplied ARGB32 words (stride in bytes).
void rgbaToArgb(const Picture& picture, unsigned char* out, int stride);

}  // namespace cocos2d::text::detail
