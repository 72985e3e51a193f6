// TIFF through libtiff's RGBA interface, read from memory. libtiff hands
// back associated (premultiplied) alpha whatever the file stores.
#include <tiffio.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/CCPlatformMacros.h"
#include "platform/image_codecs.h"

namespace cocos2d {
namespace detail {

namespace {

// The file in memory, as libtiff's client procedures see it.
struct MemoryFile {
    const unsigned char* data;
    uint64_t size;
    uint64_t position;
    std::string error;  // libtiff's first error message
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    auto* file = static_cast<MemoryFile*>(handle);
    if (size <= 0 || file->position >= file->size) return 0;
    const uint64_t count = std::min<uint64_t>(static_cast<uint64_t>(size), file->size - file->position);
    std::memcpy(buffer, file->data + file->position, count);
    file->position += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    uint64_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = file->size;
    } else if (whence != SEEK_SET) {
        return static_cast<toff_t>(-1);
    }
    // Offsets come from the file: a seek past the end is allowed (reads there
    // give nothing), one that wraps around is not.
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    file->position = base + offset;
    return file->position;
}

int closeProc(thandle_t) { return 0; }

toff_t sizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size; }

int mapProc(thandle_t, void**, toff_t*) { return 0; }

void unmapProc(thandle_t, void*, toff_t) {}

// Keeps the first error for our one console line; warnings are dropped.
int errorHandler(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* file = static_cast<MemoryFile*>(user);
    if (file->error.empty()) {
        char text[256];
        std::vsnprintf(text, sizeof text, format, args);
        file->error = std::string(module ? module : "") + ": " + text;
    }
    return 1;
}

int warningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

struct OptionsFreer {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

struct RGBAImageEnder {
    void operator()(TIFFRGBAImage* image) const { TIFFRGBAImageEnd(image); }
};

}  // namespace

bool decodeTiff(const unsigned char* data, size_t length, DecodedImage& out) {
    MemoryFile file{data, length, 0, std::string()};
    const std::unique_ptr<TIFFOpenOptions, OptionsFreer> options(TIFFOpenOptionsAlloc());
    if (!options) return false;
    // No single buffer of libtiff's beyond what the largest image needs.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(),
                                        static_cast<tmsize_t>(kMaxImageSide) * kMaxImageSide * 4 + 65536);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), errorHandler, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), warningHandler, &file);
    // "m": never map the file; the procedures read from memory.
    const std::unique_ptr<TIFF, TiffCloser> tiff(TIFFClientOpenExt("image", "rm", &file, readProc, writeProc, seekProc,
                                                                   closeProc, sizeProc, mapProc, unmapProc,
                                                                   options.get()));
    if (!tiff) {
        CCLog("cocos2d: CCImage: TIFF: %s", file.error.empty() ? "not a TIFF image" : file.error.c_str());
        return false;
    }
    char message[1024] = {0};
    TIFFRGBAImage image;
    std::memset(&image, 0, sizeof image);
    if (!TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&image, tiff.get(), 1, message)) {
        CCLog("cocos2d: CCImage: TIFF: %s", message);
        return false;
    }
    const std::unique_ptr<TIFFRGBAImage, RGBAImageEnder> ender(&image);
    if (!imageSizeAccepted("TIFF", image.width, image.height)) return false;
    const uint32_t width = image.width;
    const uint32_t height = image.height;
    // One 32-bit word a pixel, turned into our bytes where it lies.
    std::unique_ptr<unsigned char[]> pixels = allocatePixels("TIFF", width, height, 4);
    if (!pixels) return false;
    auto* raster = reinterpret_cast<uint32_t*>(pixels.get());
    image.req_orientation = ORIENTATION_TOPLEFT;
    if (!TIFFRGBAImageGet(&image, raster, width, height)) {
        CCLog("cocos2d: CCImage: TIFF: %s", file.error.empty() ? "the image data does not decode" : file.error.c_str());
        return false;
    }
    const bool alpha = image.alpha != 0;
    const size_t count = static_cast<size_t>(width) * height;
    unsigned char* p = pixels.get();
    // Front to back: each pixel's bytes land at or before where its word was.
    for (size_t i = 0; i < count; ++i) {
        uint32_t word;
        std::memcpy(&word, p + i * 4, 4);
        unsigned char* q = p + i * (alpha ? 4 : 3);
        q[0] = static_cast<unsigned char>(TIFFGetR(word));
        q[1] = static_cast<unsigned char>(TIFFGetG(word));
        q[2] = static_cast<unsigned char>(TIFFGetB(word));
        if (alpha) q[3] = static_cast<unsigned char>(TIFFGetA(word));
    }
    out.pixels = std::move(pixels);
    out.width = width;
    out.height = height;
    out.hasAlpha = alpha;
    out.premultiplied = alpha;
    return true;
}

}  // namespace detail
}  // namespace cocos2d
