// Particle lists of any bytes: the numbers, modes and blend factors read,
// the texture from a file beside the list or from the image embedded in it
// (gzip or zlib, then base64), then the system stepped by a fixed time as
// the scheduler would step it, every live particle's quad computed. Nothing
// is drawn.
//
// The list lies in a folder with an image, spark.png, for textureFileName.
#include <cstdint>

#include "engine/CCParticleSystemQuad.h"
#include "engine/CCTexture2D.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;

namespace {

constexpr float kStep = 1.0f / 30;
constexpr int kSteps = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({"ui/tests/fixtures/layouts/effects"});
    fuzz_engine::startHeadlessView();

    const std::string file = folder.write("effects/particle.plist", data, size);
    if (CCParticleSystemQuad* system = CCParticleSystemQuad::create(file.c_str())) {
        if (!system->getTexture()) fuzz_support::broken("a system without its texture");
        const unsigned int total = system->getTotalParticles();
        // A whole second at the frame rate, then one long frame.
        for (int i = 0; i < kSteps; ++i) {
            system->update(i + 1 < kSteps ? kStep : 1.0f);
            if (system->getParticleCount() > total) fuzz_support::broken("more particles than the system holds");
        }
        system->stopSystem();
        system->update(kStep);
        system->resetSystem();
        system->update(kStep);
    }
    fuzz_engine::forgetCaches();
    return 0;
}
