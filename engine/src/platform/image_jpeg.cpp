// JPEG through libjpeg-turbo's TurboJPEG interface, which keeps libjpeg's
// setjmp error handling on its side of the call.
#include <turbojpeg.h>

#include <cstdio>
#include <memory>

#include "engine/CCPlatformMacros.h"
#include "platform/image_codecs.h"

namespace cocos2d {
namespace detail {

namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct JpegFreer {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

bool decodeJpeg(const unsigned char* data, size_t length, DecodedImage& out) {
    if (length > 0x7FFFFFFF) {
        CCLog("cocos2d: CCImage: JPEG of %zu bytes refused", length);
        return false;
    }
    const Handle handle(tjInitDecompress());
    if (!handle) {
        CCLog("cocos2d: CCImage: JPEG: %s", tjGetErrorStr2(nullptr));
        return false;
    }
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data, static_cast<unsigned long>(length), &width, &height, &subsampling,
                            &colorspace) != 0) {
        CCLog("cocos2d: CCImage: JPEG: %s", tjGetErrorStr2(handle.get()));
        return false;
    }
    if (!imageSizeAccepted("JPEG", static_cast<uint64_t>(width < 0 ? 0 : width),
                           static_cast<uint64_t>(height < 0 ? 0 : height))) {
        return false;
    }
    std::unique_ptr<unsigned char[]> pixels =
        allocatePixels("JPEG", static_cast<uint32_t>(width), static_cast<uint32_t>(height), 3);
    if (!pixels) return false;
    // A progressive file of thousands of scans takes minutes to decode for a
    // few bytes of input: more than 500 is refused. A warning (corrupt data
    // that libjpeg decodes past, as the engine's loader did) is not a failure.
    if (tjDecompress2(handle.get(), data, static_cast<unsigned long>(length), pixels.get(), width, 0, height, TJPF_RGB,
                      TJFLAG_LIMITSCANS) != 0 &&
        tjGetErrorCode(handle.get()) != TJERR_WARNING) {
        CCLog("cocos2d: CCImage: JPEG: %s", tjGetErrorStr2(handle.get()));
        return false;
    }
    out.pixels = std::move(pixels);
    out.width = static_cast<uint32_t>(width);
    out.height = static_cast<uint32_t>(height);
    out.hasAlpha = false;
    out.premultiplied = false;
    return true;
}

bool writeJpeg(const char* path, const unsigned char* pixels, uint32_t width, uint32_t height, int channels,
               int quality) {
    const Handle handle(tjInitCompress());
    if (!handle) {
        CCLog("cocos2d: CCImage: JPEG: %s", tjGetErrorStr2(nullptr));
        return false;
    }
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    if (tjCompress2(handle.get(), pixels, static_cast<int>(width), 0, static_cast<int>(height),
                    channels == 4 ? TJPF_RGBA : TJPF_RGB, &jpeg, &jpegSize, TJSAMP_420, quality, 0) != 0) {
        tjFree(jpeg);
        CCLog("cocos2d: CCImage: JPEG: %s", tjGetErrorStr2(handle.get()));
        return false;
    }
    const std::unique_ptr<unsigned char, JpegFreer> owner(jpeg);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "wb"), &std::fclose);
    if (!file || std::fwrite(jpeg, 1, jpegSize, file.get()) != jpegSize || std::fclose(file.release()) != 0) {
        CCLog("cocos2d: CCImage: cannot write %s", path);
        return false;
    }
    return true;
}

}  // namespace detail
}  // namespace cocos2d
