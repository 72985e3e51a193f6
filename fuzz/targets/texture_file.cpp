// Texture files from any bytes, told apart as the texture cache tells them:
// a PVR texture (plain, or in CCZ or gzip data) whose levels all lie inside
// its bytes, or a PNG, JPEG, TIFF or WebP image of exactly width x height
// pixels; or neither.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "gl/texture_loader.h"

using namespace cocos2d::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    DecodedImage image;
    PvrTexture pvr;
    bool isPvr = false;
    if (!decodeTextureBytes(std::move(bytes), image, pvr, isPvr)) return 0;
    if (isPvr) {
        if (pvr.levels.empty() || pvr.width == 0 || pvr.height == 0) fuzz_support::broken("a PVR without levels");
        for (const PvrLevel& level : pvr.levels) {
            if (level.offset > pvr.bytes.size() || level.size > pvr.bytes.size() - level.offset) {
                fuzz_support::broken("a PVR level past its bytes");
            }
            fuzz_support::touch(pvr.bytes.data() + level.offset, level.size);
        }
    } else {
        const size_t pixels = static_cast<size_t>(image.width) * image.height;
        if (pixels == 0 || pixels > size_t{8192} * 8192) fuzz_support::broken("an image of no or too many pixels");
        fuzz_support::touch(image.pixels.get(), pixels * (image.hasAlpha ? 4 : 3));
    }
    return 0;
}
