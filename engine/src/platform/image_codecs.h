// The image file formats behind CCImage, one a file. Each decoder takes a
// file's bytes and gives 8-bit RGB or RGBA rows from the top. Their input is
// hostile: sizes are checked in 64 bits against the largest side a texture
// may have before anything is allocated, and whatever is not a whole image
// gives false with one console line. The decoders keep no state: they run on
// the texture cache's loading thread as well as the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace crypto {
class KeyAndSign;
}

namespace cocos2d {
namespace detail {

// The largest side an image may have: the texture limit of the devices the
// game runs on. A larger image could never be drawn, and a header of a few
// bytes must not make us allocate gigabytes for its pixels.
constexpr uint32_t kMaxImageSide = 8192;

struct DecodedImage {
    std::unique_ptr<unsigned char[]> pixels;  // width * height * (hasAlpha ? 4 : 3) bytes
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;
    bool premultiplied = false;
};

enum class ImageKind { Unknown, Png, Jpeg, Tiff, Webp };

// The format the bytes begin like.
ImageKind sniffImage(const unsigned char* data, size_t length);
const char* imageKindName(ImageKind kind);

// False (one console line naming the format) for a side of 0 or past
// kMaxImageSide.
bool imageSizeAccepted(const char* format, uint64_t width, uint64_t height);
// width * height * channels bytes, or null with one console line.
std::unique_ptr<unsigned char[]> allocatePixels(const char* format, uint32_t width, uint32_t height, int channels);

bool decodePng(const unsigned char* data, size_t length, DecodedImage& out);
bool decodeJpeg(const unsigned char* data, size_t length, DecodedImage& out);
bool decodeTiff(const unsigned char* data, size_t length, DecodedImage& out);
bool decodeWebp(const unsigned char* data, size_t length, DecodedImage& out);
// Any of the above, by the bytes' own signature.
bool decodeImage(const unsigned char* data, size_t length, DecodedImage& out);

// A whole file read plainly, then decrypted when it carries the sign: for
// loading off the main thread, with a key copied there. False (one console
// line) when it cannot be read, is empty, is larger than 512 MiB or does not
// decrypt.
bool readFileDecrypted(const char* fullPath, const crypto::KeyAndSign& keyAndSign, std::vector<unsigned char>& out);

// Premultiplies RGBA rows in place.
void premultiplyAlpha(unsigned char* rgba, size_t count);

// Writers of rows from the top, RGB (channels 3) or RGBA (4) with straight
// alpha. A JPEG has no alpha: RGBA rows lose it.
bool writePng(const char* path, const unsigned char* pixels, uint32_t width, uint32_t height, int channels);
bool writeJpeg(const char* path, const unsigned char* pixels, uint32_t width, uint32_t height, int channels,
               int quality);

}  // namespace detail
}  // namespace cocos2d
