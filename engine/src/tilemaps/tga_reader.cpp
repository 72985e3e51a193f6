#include "tilemaps/tga_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace cocos2d::detail {

namespace {

unsigned int le16(const unsigned char* p) {
    return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8);
}

}  // namespace

bool readTga(const unsigned char* data, size_t size, sImageTGA& out, std::string& why) {
    constexpr size_t kHeader = 18;
    if (!data || size < kHeader) {
        why = "a file shorter than the TGA header";
        return false;
    }
    const unsigned int idLength = data[0];
    const unsigned int mapType = data[1];
    const unsigned int type = data[2];
    const unsigned int mapLength = le16(data + 5);
    const unsigned int mapEntryBits = data[7];
    const unsigned int width = le16(data + 12);
    const unsigned int height = le16(data + 14);
    const unsigned int depth = data[16];
    const unsigned int descriptor = data[17];
    const bool grey = type == 3 || type == 11;
    const bool encoded = type == 10 || type == 11;
    if (type != 2 && type != 3 && type != 10 && type != 11) {
        why = "not a true-colour or grey TGA image";
        return false;
    }
    if (mapType > 1) {
        why = "an unknown colour map type";
        return false;
    }
    if ((grey && depth != 8) || (!grey && depth != 24 && depth != 32)) {
        why = "a pixel depth other than 8 (grey), 24 or 32 bits";
        return false;
    }
    if (width == 0 || height == 0 || static_cast<size_t>(width) * height > kMaxTgaPixels) {
        why = "an image size out of range (1 to 1048576 pixels)";
        return false;
    }
    // A colour map the image does not use is skipped.
    size_t offset = kHeader + idLength + (mapType == 1 ? static_cast<size_t>(mapLength) * ((mapEntryBits + 7) / 8) : 0);
    if (offset > size) {
        why = "a truncated TGA header";
        return false;
    }
    const size_t bpp = depth / 8;
    const size_t pixels = static_cast<size_t>(width) * height;
    std::vector<unsigned char> raw(pixels * bpp);
    if (!encoded) {
        if (size - offset < raw.size()) {
            why = "fewer pixels than the image's size";
            return false;
        }
        std::memcpy(raw.data(), data + offset, raw.size());
    } else {
        size_t done = 0;
        while (done < pixels) {
            if (offset >= size) {
                why = "fewer pixels than the image's size";
                return false;
            }
            const unsigned int packet = data[offset++];
            const size_t count = (packet & 0x7f) + 1u;
            if (count > pixels - done) {
                why = "a run beyond the image's end";
                return false;
            }
            if (packet & 0x80) {
                if (size - offset < bpp) {
                    why = "fewer pixels than the image's size";
                    return false;
                }
                for (size_t i = 0; i < count; ++i) std::memcpy(&raw[(done + i) * bpp], data + offset, bpp);
                offset += bpp;
            } else {
                if ((size - offset) / bpp < count) {
                    why = "fewer pixels than the image's size";
                    return false;
                }
                std::memcpy(&raw[done * bpp], data + offset, count * bpp);
                offset += count * bpp;
            }
            done += count;
        }
    }
    // Rows from the bottom, left to right, as RGB.
    const bool fromTop = (descriptor & 0x20) != 0;
    const bool fromRight = (descriptor & 0x10) != 0;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.imageData.assign(pixels * 3, 0);
    for (size_t y = 0; y < height; ++y) {
        const size_t sourceRow = fromTop ? height - 1 - y : y;
        for (size_t x = 0; x < width; ++x) {
            const size_t sourceColumn = fromRight ? width - 1 - x : x;
            const unsigned char* p = &raw[(sourceRow * width + sourceColumn) * bpp];
            unsigned char* q = &out.imageData[(y * width + x) * 3];
            if (grey) {
                q[0] = q[1] = q[2] = p[0];
            } else {
                // Stored blue, green, red.
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        }
    }
    return true;
}

}  // namespace cocos2d::detail
