#include "gl/texture_pvr.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/CCPlatformMacros.h"
#include "engine/ZipUtils.h"
#include "platform/image_codecs.h"

namespace cocos2d {
namespace detail {

namespace {

constexpr size_t kHeaderSize = 52;
constexpr uint32_t kLegacyTag = 0x21525650;  // "PVR!"
constexpr uint32_t kVersion3 = 0x03525650;   // "PVR\3"
constexpr uint32_t kPremultipliedFlag = 0x02;

uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t le64(const unsigned char* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }

bool refuse(const char* why) {
    CCLog("cocos2d: CCTexturePVR: %s", why);
    return false;
}

// Bytes of one level: PVRTC works in blocks of 8x8 (4 bpp) or 16x8 (2 bpp)
// texels, and a level takes at least 2x2 blocks.
uint64_t levelSize(CCTexture2DPixelFormat format, uint64_t width, uint64_t height) {
    switch (format) {
        case kCCTexture2DPixelFormat_PVRTC4:
            return std::max<uint64_t>(width, 8) * std::max<uint64_t>(height, 8) / 2;
        case kCCTexture2DPixelFormat_PVRTC2:
            return std::max<uint64_t>(width, 16) * std::max<uint64_t>(height, 8) / 4;
        case kCCTexture2DPixelFormat_RGBA8888:
            return width * height * 4;
        case kCCTexture2DPixelFormat_RGB888:
            return width * height * 3;
        case kCCTexture2DPixelFormat_A8:
        case kCCTexture2DPixelFormat_I8:
            return width * height;
        default:  // the 16-bit formats
            return width * height * 2;
    }
}

// What a format's data is, as the file describes it.
struct Layout {
    CCTexture2DPixelFormat format;
    bool hasAlpha;
    bool bgra;  // 8-bit BGRA, turned into RGBA
};

// The legacy header's pixel types (the OpenGL ones, 0x10 to 0x1B).
bool legacyLayout(uint32_t type, Layout& layout) {
    switch (type) {
        case 0x10:
            layout = {kCCTexture2DPixelFormat_RGBA4444, true, false};
            return true;
        case 0x11:
            layout = {kCCTexture2DPixelFormat_RGB5A1, true, false};
            return true;
        case 0x12:
            layout = {kCCTexture2DPixelFormat_RGBA8888, true, false};
            return true;
        case 0x13:
            layout = {kCCTexture2DPixelFormat_RGB565, false, false};
            return true;
        case 0x15:
            layout = {kCCTexture2DPixelFormat_RGB888, false, false};
            return true;
        case 0x16:
            layout = {kCCTexture2DPixelFormat_I8, false, false};
            return true;
        case 0x17:
            layout = {kCCTexture2DPixelFormat_AI88, true, false};
            return true;
        case 0x18:
            layout = {kCCTexture2DPixelFormat_PVRTC2, true, false};
            return true;
        case 0x19:
            layout = {kCCTexture2DPixelFormat_PVRTC4, true, false};
            return true;
        case 0x1A:
            layout = {kCCTexture2DPixelFormat_RGBA8888, true, true};
            return true;
        case 0x1B:
            layout = {kCCTexture2DPixelFormat_A8, true, false};
            return true;
        default:
            return false;
    }
}

// Version 3: a number below 2^32 names a compressed format; otherwise the low
// four bytes are the channel names and the high four their bits.
bool version3Layout(uint64_t pixelFormat, Layout& layout) {
    if ((pixelFormat >> 32) == 0) {
        switch (pixelFormat) {
            case 0:  // PVRTC 2 bpp RGB
            case 1:  // PVRTC 2 bpp RGBA
                layout = {kCCTexture2DPixelFormat_PVRTC2, pixelFormat == 1, false};
                return true;
            case 2:  // PVRTC 4 bpp RGB
            case 3:  // PVRTC 4 bpp RGBA
                layout = {kCCTexture2DPixelFormat_PVRTC4, pixelFormat == 3, false};
                return true;
            default:
                return false;
        }
    }
    char names[5] = {0};
    unsigned char bits[4];
    for (int i = 0; i < 4; ++i) {
        names[i] = static_cast<char>((pixelFormat >> (8 * i)) & 0xFF);
        bits[i] = static_cast<unsigned char>((pixelFormat >> (32 + 8 * i)) & 0xFF);
    }
    struct Known {
        const char* names;
        unsigned char bits[4];
        Layout layout;
    };
    static const Known known[] = {
        {"rgba", {8, 8, 8, 8}, {kCCTexture2DPixelFormat_RGBA8888, true, false}},
        {"bgra", {8, 8, 8, 8}, {kCCTexture2DPixelFormat_RGBA8888, true, true}},
        {"rgba", {4, 4, 4, 4}, {kCCTexture2DPixelFormat_RGBA4444, true, false}},
        {"rgba", {5, 5, 5, 1}, {kCCTexture2DPixelFormat_RGB5A1, true, false}},
        {"rgb", {5, 6, 5, 0}, {kCCTexture2DPixelFormat_RGB565, false, false}},
        {"rgb", {8, 8, 8, 0}, {kCCTexture2DPixelFormat_RGB888, false, false}},
        {"a", {8, 0, 0, 0}, {kCCTexture2DPixelFormat_A8, true, false}},
        {"l", {8, 0, 0, 0}, {kCCTexture2DPixelFormat_I8, false, false}},
        {"i", {8, 0, 0, 0}, {kCCTexture2DPixelFormat_I8, false, false}},
        {"la", {8, 8, 0, 0}, {kCCTexture2DPixelFormat_AI88, true, false}},
    };
    for (const Known& k : known) {
        if (std::strcmp(k.names, names) == 0 && std::memcmp(k.bits, bits, 4) == 0) {
            layout = k.layout;
            return true;
        }
    }
    return false;
}

}  // namespace

bool isPvr(const unsigned char* data, size_t length) {
    if (!data || length < kHeaderSize) return false;
    return le32(data) == kVersion3 || (le32(data) == kHeaderSize && le32(data + 44) == kLegacyTag);
}

bool unwrapCompressed(std::vector<unsigned char>& bytes) {
    unsigned char* inflated = nullptr;
    int length = -1;
    if (ZipUtils::ccIsCCZBuffer(bytes.data(), bytes.size())) {
        length = ZipUtils::ccInflateCCZBuffer(bytes.data(), bytes.size(), &inflated);
    } else if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
        if (bytes.size() > 0xFFFFFFFFu) return refuse("gzip data too large");
        length = ZipUtils::ccInflateMemory(bytes.data(), static_cast<unsigned int>(bytes.size()), &inflated);
    } else {
        return true;
    }
    const std::unique_ptr<unsigned char[]> owner(inflated);
    if (length <= 0) return false;  // the inflater has said why
    bytes.assign(inflated, inflated + length);
    return true;
}

bool parsePvr(std::vector<unsigned char> bytes, PvrTexture& out) {
    const unsigned char* data = bytes.data();
    const size_t length = bytes.size();
    if (!isPvr(data, length)) return refuse("not a PVR file");
    Layout layout{};
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t levelCount = 0;
    uint64_t dataOffset = kHeaderSize;
    int premultiplied = -1;
    if (le32(data) == kVersion3) {
        const uint32_t flags = le32(data + 4);
        const uint64_t pixelFormat = le64(data + 8);
        const uint32_t channelType = le32(data + 20);
        height = le32(data + 24);
        width = le32(data + 28);
        const uint32_t depth = le32(data + 32);
        const uint32_t surfaces = le32(data + 36);
        const uint32_t faces = le32(data + 40);
        levelCount = le32(data + 44);
        dataOffset += le32(data + 48);  // the metadata
        if (depth != 1 || surfaces != 1 || faces != 1) return refuse("only flat 2D textures are drawn");
        // 12 and 13: floating-point channels.
        if (channelType >= 12 || !version3Layout(pixelFormat, layout)) return refuse("unsupported pixel format");
        premultiplied = (flags & kPremultipliedFlag) ? 1 : 0;
    } else {
        height = le32(data + 4);
        width = le32(data + 8);
        levelCount = uint64_t{le32(data + 12)} + 1;  // the top level is not counted
        const uint32_t flags = le32(data + 16);
        if (!legacyLayout(flags & 0xFF, layout)) return refuse("unsupported pixel format");
        // PVRTC says whether it carries alpha in the flags (0x8000).
        if (layout.format == kCCTexture2DPixelFormat_PVRTC4 || layout.format == kCCTexture2DPixelFormat_PVRTC2) {
            layout.hasAlpha = (flags & 0x8000) != 0;
        }
    }
    if (!imageSizeAccepted("PVR", width, height)) return false;
    const bool pvrtc =
        layout.format == kCCTexture2DPixelFormat_PVRTC4 || layout.format == kCCTexture2DPixelFormat_PVRTC2;
    if (pvrtc && (width != height || (width & (width - 1)) != 0)) {
        return refuse("PVRTC textures are square with sides of a power of two");
    }
    if (levelCount == 0) return refuse("no levels");
    // Levels past 1x1 cannot exist; at most 14 for a side of 8192.
    uint64_t maxLevels = 1;
    for (uint64_t side = std::max(width, height); side > 1; side >>= 1) ++maxLevels;
    if (levelCount > maxLevels) return refuse("more levels than the sides allow");
    if (dataOffset > length) return refuse("the header runs past the file");

    std::vector<PvrLevel> levels;
    uint64_t offset = dataOffset;
    for (uint64_t level = 0; level < levelCount; ++level) {
        const uint64_t w = std::max<uint64_t>(1, width >> level);
        const uint64_t h = std::max<uint64_t>(1, height >> level);
        const uint64_t size = levelSize(layout.format, w, h);
        if (size > length - offset) return refuse("the data is shorter than its levels");
        levels.push_back(PvrLevel{static_cast<size_t>(offset), static_cast<size_t>(size), static_cast<uint32_t>(w),
                                  static_cast<uint32_t>(h)});
        offset += size;
    }
    if (layout.bgra) {
        for (const PvrLevel& level : levels) {
            for (size_t i = level.offset; i + 3 < level.offset + level.size; i += 4) std::swap(bytes[i], bytes[i + 2]);
        }
    }
    out.bytes = std::move(bytes);
    out.format = layout.format;
    out.width = static_cast<uint32_t>(width);
    out.height = static_cast<uint32_t>(height);
    out.levels = std::move(levels);
    out.hasAlpha = layout.hasAlpha;
    out.premultiplied = premultiplied;
    return true;
}

}  // namespace detail
}  // namespace cocos2d
