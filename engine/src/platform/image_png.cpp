// PNG through libpng's simplified interface: no setjmp in our code.
#include <png.h>

#include <cstring>

#include "engine/CCPlatformMacros.h"
#include "platform/image_codecs.h"

namespace cocos2d {
namespace detail {

bool decodePng(const unsigned char* data, size_t length, DecodedImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, length)) {
        CCLog("cocos2d: CCImage: PNG: %s", image.message);
        return false;
    }
    if (!imageSizeAccepted("PNG", image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Decoded in place and not cleared first: a file that ends early fails.
    std::unique_ptr<unsigned char[]> pixels = allocatePixels("PNG", image.width, image.height, alpha ? 4 : 3);
    if (!pixels) {
        png_image_free(&image);
        return false;
    }
    if (!png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) {
        CCLog("cocos2d: CCImage: PNG: %s", image.message);
        png_image_free(&image);
        return false;
    }
    out.pixels = std::move(pixels);
    out.width = image.width;
    out.height = image.height;
    out.hasAlpha = alpha;
    out.premultiplied = false;
    return true;
}

bool writePng(const char* path, const unsigned char* pixels, uint32_t width, uint32_t height, int channels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&image, path, 0, pixels, 0, nullptr);
    if (!ok) CCLog("cocos2d: CCImage: cannot write %s: %s", path, image.message);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace detail
}  // namespace cocos2d
