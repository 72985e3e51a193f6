// WebP through libwebp's simple decoding interface, into our own buffer.
#include <webp/decode.h>

#include "engine/CCPlatformMacros.h"
#include "platform/image_codecs.h"

namespace cocos2d {
namespace detail {

bool decodeWebp(const unsigned char* data, size_t length, DecodedImage& out) {
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(data, length, &features);
    if (status != VP8_STATUS_OK) {
        CCLog("cocos2d: CCImage: WebP: not a WebP image (status %d)", static_cast<int>(status));
        return false;
    }
    if (features.has_animation) {
        CCLog("cocos2d: CCImage: WebP: animations are not images");
        return false;
    }
    if (!imageSizeAccepted("WebP", static_cast<uint64_t>(features.width < 0 ? 0 : features.width),
                           static_cast<uint64_t>(features.height < 0 ? 0 : features.height))) {
        return false;
    }
    const auto width = static_cast<uint32_t>(features.width);
    const auto height = static_cast<uint32_t>(features.height);
    const bool alpha = features.has_alpha != 0;
    const int channels = alpha ? 4 : 3;
    std::unique_ptr<unsigned char[]> pixels = allocatePixels("WebP", width, height, channels);
    if (!pixels) return false;
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    const size_t size = stride * height;
    const int strideArg = static_cast<int>(stride);
    const uint8_t* decoded = alpha ? WebPDecodeRGBAInto(data, length, pixels.get(), size, strideArg)
                                   : WebPDecodeRGBInto(data, length, pixels.get(), size, strideArg);
    if (!decoded) {
        CCLog("cocos2d: CCImage: WebP: the image data does not decode");
        return false;
    }
    out.pixels = std::move(pixels);
    out.width = width;
    out.height = height;
    out.hasAlpha = alpha;
    out.premultiplied = false;
    return true;
}

}  // namespace detail
}  // namespace cocos2d
