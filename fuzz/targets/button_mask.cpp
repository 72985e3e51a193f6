// Button hit masks of any bytes, plain or encrypted (decryption on, with the
// key and sign of the file_crypto target), then hit-tested: every cell near
// the corners and the middle of the mask, the edges of the button and points
// just outside it, on a button the mask's size and on one of another size.
//
// Input: the mask file, or the file after a first byte of 0xFF that makes
// the button 3 x 2 points whatever the mask says.
#include <cstdint>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/gui/UIButton.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;

namespace {

// Mask header: width and height, unsigned 16-bit little-endian.
unsigned side(const uint8_t* data, size_t size, size_t at) {
    return at + 1 < size ? data[at] | (static_cast<unsigned>(data[at + 1]) << 8) : 0;
}

std::vector<float> probes(float length) {
    std::vector<float> at{-1,         -0.25f,        0,          0.5f,           1,      1.5f,
                          length / 2, length - 1.5f, length - 1, length - 0.25f, length, length + 0.5f};
    return at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({});
    static ui::Button* button = [] {
        fuzz_engine::startHeadlessView();
        CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign("fuzkey", 6, "FZ01", 4);
        ui::Button* b = ui::Button::create();
        b->retain();
        b->ignoreContentAdaptWithSize(false);
        b->setAnchorPoint(CCPointZero);
        b->setPosition(CCPoint(10, 10));
        return b;
    }();

    const bool fixedSize = size > 0 && data[0] == 0xFF;
    if (fixedSize) {
        ++data;
        --size;
    }
    const std::string file = folder.write("button.mask", data, size);
    button->loadTextureMask(file.c_str());
    // The plain header's size (an encrypted file's sign reads as some size).
    const float width = fixedSize ? 3.0f : static_cast<float>(side(data, size, 0));
    const float height = fixedSize ? 2.0f : static_cast<float>(side(data, size, 2));
    button->setSize(CCSize(width, height));
    for (float x : probes(width)) {
        for (float y : probes(height)) {
            const bool hit = button->hitTest(CCPoint(10 + x, 10 + y));
            const bool inside = x >= 0 && y >= 0 && x < width && y < height;
            if (hit && !inside && !(x == width || y == height)) fuzz_support::broken("a hit outside the button");
        }
    }
    button->loadTextureMask(nullptr);
    if (button->hasTextureMask()) fuzz_support::broken("a mask kept after none was loaded");
    fuzz_engine::forgetCaches();
    return 0;
}
