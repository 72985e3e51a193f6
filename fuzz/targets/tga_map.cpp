// TGA tile maps of any bytes: an image decodes to exactly width x height
// RGB pixels, from the bottom row, or not at all.
#include <cstdint>

#include "fuzz_support.h"
#include "tilemaps/tga_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cocos2d::sImageTGA image;
    std::string why;
    if (cocos2d::detail::readTga(data, size, image, why)) {
        const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        if (pixels == 0 || pixels > cocos2d::detail::kMaxTgaPixels || image.imageData.size() != pixels * 3) {
            fuzz_support::broken("an image of the wrong size");
        }
        fuzz_support::touch(image.imageData.data(), image.imageData.size());
    } else if (why.empty()) {
        fuzz_support::broken("a refusal without a reason");
    }
    return 0;
}
