// Images from any bytes, through CCImage: a PNG (or a JPEG, TIFF or WebP
// image, told by its signature) decodes to exactly width x height pixels or
// not at all.
#include <climits>
#include <cstdint>

#include "engine/CCImage.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX) return 0;
    cocos2d::CCImage* image = new cocos2d::CCImage();
    if (image->initWithImageData(const_cast<uint8_t*>(data), static_cast<int>(size))) {
        const size_t pixels = static_cast<size_t>(image->getWidth()) * image->getHeight();
        if (pixels == 0) fuzz_support::broken("an empty image");
        fuzz_support::touch(image->getData(), pixels * (image->hasAlpha() ? 4 : 3));
    }
    image->release();
    return 0;
}
