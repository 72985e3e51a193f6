// PowerVR texture files (.pvr, and .pvr.ccz or .pvr.gz around one), after
// Imagination's published container layouts: the legacy header (version 2,
// 52 bytes, "PVR!" at byte 44) and version 3 ("PVR\3", 52 bytes and its
// metadata). A file is hostile input: every size is worked out in 64 bits
// from the sides and the format, never taken from the header, and checked
// against the bytes there are; sides are capped at the largest image side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/CCTexture2D.h"

namespace cocos2d {
namespace detail {

struct PvrLevel {
    size_t offset;  // into PvrTexture::bytes
    size_t size;
    uint32_t width;
    uint32_t height;
};

struct PvrTexture {
    std::vector<unsigned char> bytes;  // the whole file, inflated
    CCTexture2DPixelFormat format = kCCTexture2DPixelFormat_RGBA8888;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<PvrLevel> levels;  // the top level first
    bool hasAlpha = false;
    // Version 3 says whether its colours are premultiplied (1) or not (0);
    // the legacy header cannot (-1): CCTexture2D's setting decides.
    int premultiplied = -1;
};

// The bytes begin like a PVR file of either version.
bool isPvr(const unsigned char* data, size_t length);
// Inflates CCZ or gzip data in place; plain data is left as it is. False,
// with one console line, when the wrapper does not inflate.
bool unwrapCompressed(std::vector<unsigned char>& bytes);
// Takes the file's bytes (already unwrapped) and reads them into out. False,
// with one console line, for anything that is not a whole 2D texture of a
// format the engine draws (a depth, faces or surfaces beyond one, a channel
// layout it has no pixel format for, data shorter than its levels).
bool parsePvr(std::vector<unsigned char> bytes, PvrTexture& out);

}  // namespace detail
}  // namespace cocos2d
