#include "engine/CCParticleExamples.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCImage.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"

namespace cocos2d {

namespace {

// The texture cache's key of the built-in spot.
constexpr const char* kSpotKey = "cc_particle_spot";
constexpr int kSpotSide = 32;

// How many particles a second a preset emits.
enum class Rate { PerLife, PerDuration, Fixed };

// A setting and its variance.
struct Ranged {
    float value, var;
};

// Where a preset emits: a fraction of the window plus points, spread over
// a fraction of the window's width plus points.
struct Place {
    CCPoint windowFraction, offset;
    float spreadWindowFraction;
    CCPoint spread;
};

struct Colours {
    ccColor4F start, startVar, end, endVar;
};

// Unset, a preset emits for ever from the window's middle with no gravity,
// no acceleration and transparent colours, its rate filling the system over
// one life.
struct Preset {
    float duration = kCCParticleDurationInfinity;
    CCPoint gravity;
    Ranged speed{0, 0}, radialAccel{0, 0}, tangentialAccel{0, 0}, angle{0, 0}, life{1, 0}, startSize{0, 0};
    Place place{{0.5f, 0.5f}, {0, 0}, 0, {0, 0}};
    Colours colours{};
    Rate rate = Rate::PerLife;
    float fixedRate = 0;
    bool additive = false;
};

constexpr ccColor4F kNone{0, 0, 0, 0};
constexpr ccColor4F kBlack{0, 0, 0, 1};
constexpr ccColor4F kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr ccColor4F kGreyVar{0.5f, 0.5f, 0.5f, 0};

Preset fire() {
    Preset p;
    p.speed = {60, 20};
    p.angle = {90, 10};
    p.place = {{0.5f, 0}, {0, 60}, 0, {40, 20}};
    p.life = {3, 0.25f};
    p.startSize = {54, 10};
    p.colours = {{0.76f, 0.25f, 0.12f, 1}, kNone, kBlack, kNone};
    p.additive = true;
    return p;
}

Preset fireworks() {
    Preset p;
    p.gravity = CCPoint(0, -90);
    p.speed = {180, 50};
    p.angle = {90, 20};
    p.life = {3.5f, 1};
    p.startSize = {8, 2};
    p.colours = {kGrey, {0.5f, 0.5f, 0.5f, 0.1f}, {0.1f, 0.1f, 0.1f, 0.2f}, {0.1f, 0.1f, 0.1f, 0.2f}};
    return p;
}

Preset sun() {
    Preset p;
    p.speed = {20, 5};
    p.angle = {90, 360};
    p.life = {1, 0.5f};
    p.startSize = {30, 10};
    p.colours = {{0.76f, 0.25f, 0.12f, 1}, kNone, kBlack, kNone};
    p.additive = true;
    return p;
}

Preset galaxy() {
    Preset p;
    p.speed = {60, 10};
    p.radialAccel = {-80, 0};
    p.tangentialAccel = {80, 0};
    p.angle = {90, 360};
    p.life = {4, 1};
    p.startSize = {37, 10};
    p.colours = {{0.12f, 0.25f, 0.76f, 1}, kNone, kBlack, kNone};
    p.additive = true;
    return p;
}

Preset flower() {
    Preset p;
    p.speed = {80, 10};
    p.radialAccel = {-60, 0};
    p.tangentialAccel = {15, 0};
    p.angle = {90, 360};
    p.life = {4, 1};
    p.startSize = {30, 10};
    p.colours = {kGrey, {0.5f, 0.5f, 0.5f, 0.5f}, kBlack, kNone};
    p.additive = true;
    return p;
}

Preset meteor() {
    Preset p;
    p.gravity = CCPoint(-200, 200);
    p.speed = {15, 5};
    p.angle = {90, 360};
    p.life = {2, 1};
    p.startSize = {60, 10};
    p.colours = {{0.2f, 0.4f, 0.7f, 1}, {0, 0, 0.2f, 0.1f}, kBlack, kNone};
    p.additive = true;
    return p;
}

Preset spiral() {
    Preset p;
    p.speed = {150, 0};
    p.radialAccel = {-380, 0};
    p.tangentialAccel = {45, 0};
    p.angle = {90, 0};
    p.life = {12, 0};
    p.startSize = {20, 0};
    p.colours = {kGrey, kGreyVar, kGrey, kGreyVar};
    return p;
}

Preset explosion() {
    Preset p;
    p.duration = 0.1f;
    p.speed = {70, 40};
    p.angle = {90, 360};
    p.life = {5, 2};
    p.startSize = {15, 10};
    p.colours = {{0.7f, 0.1f, 0.2f, 1}, kGreyVar, kGreyVar, kGreyVar};
    // Every particle within the burst.
    p.rate = Rate::PerDuration;
    return p;
}

Preset smoke() {
    Preset p;
    p.speed = {25, 10};
    p.angle = {90, 5};
    p.place = {{0.5f, 0}, {0, 0}, 0, {20, 0}};
    p.life = {4, 1};
    p.startSize = {60, 10};
    p.colours = {{0.8f, 0.8f, 0.8f, 1}, {0.02f, 0.02f, 0.02f, 0}, kBlack, kNone};
    return p;
}

Preset snow() {
    Preset p;
    p.gravity = CCPoint(0, -1);
    p.speed = {5, 1};
    p.radialAccel = {0, 1};
    p.tangentialAccel = {0, 1};
    p.angle = {-90, 5};
    // Across the whole width, just above the top.
    p.place = {{0.5f, 1}, {0, 10}, 0.5f, {0, 0}};
    p.life = {45, 15};
    p.startSize = {10, 5};
    p.colours = {{1, 1, 1, 1}, kNone, {1, 1, 1, 0}, kNone};
    p.rate = Rate::Fixed;
    p.fixedRate = 10;
    return p;
}

Preset rain() {
    Preset p;
    p.gravity = CCPoint(10, -10);
    p.speed = {130, 30};
    p.radialAccel = {0, 1};
    p.tangentialAccel = {0, 1};
    p.angle = {-90, 5};
    p.place = {{0.5f, 1}, {0, 0}, 0.5f, {0, 0}};
    p.life = {4.5f, 0};
    p.startSize = {4, 2};
    p.colours = {{0.7f, 0.8f, 1, 1}, kNone, {0.7f, 0.8f, 1, 0.5f}, kNone};
    p.rate = Rate::Fixed;
    p.fixedRate = 20;
    return p;
}

bool applyPreset(CCParticleSystemQuad* system, const Preset& p) {
    system->setDuration(p.duration);
    system->setEmitterMode(kCCParticleModeGravity);
    system->setGravity(p.gravity);
    system->setSpeed(p.speed.value);
    system->setSpeedVar(p.speed.var);
    system->setRadialAccel(p.radialAccel.value);
    system->setRadialAccelVar(p.radialAccel.var);
    system->setTangentialAccel(p.tangentialAccel.value);
    system->setTangentialAccelVar(p.tangentialAccel.var);
    system->setAngle(p.angle.value);
    system->setAngleVar(p.angle.var);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    const Place& place = p.place;
    system->setPosition(CCPoint(window.width * place.windowFraction.x + place.offset.x,
                                window.height * place.windowFraction.y + place.offset.y));
    system->setPosVar(CCPoint(window.width * place.spreadWindowFraction + place.spread.x, place.spread.y));
    system->setLife(p.life.value);
    system->setLifeVar(p.life.var);
    system->setStartSize(p.startSize.value);
    system->setStartSizeVar(p.startSize.var);
    system->setEndSize(kCCParticleStartSizeEqualToEndSize);
    system->setStartColor(p.colours.start);
    system->setStartColorVar(p.colours.startVar);
    system->setEndColor(p.colours.end);
    system->setEndColorVar(p.colours.endVar);
    const float total = static_cast<float>(system->getTotalParticles());
    switch (p.rate) {
        case Rate::PerLife:
            system->setEmissionRate(total / p.life.value);
            break;
        case Rate::PerDuration:
            system->setEmissionRate(total / p.duration);
            break;
        case Rate::Fixed:
            system->setEmissionRate(p.fixedRate);
            break;
    }
    if (CCTexture2D* texture = ccParticleDefaultTexture()) system->setTexture(texture);
    system->setBlendAdditive(p.additive);
    return true;
}

template <class T>
T* autoreleased(T* system, bool ok) {
    if (ok) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

}  // namespace

CCTexture2D* ccParticleDefaultTexture() {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    if (CCTexture2D* texture = cache->textureForKey(kSpotKey)) return texture;
    // White, opaque in the middle and fading smoothly to nothing at the edge.
    std::vector<unsigned char> pixels(kSpotSide * kSpotSide * 4);
    const float centre = kSpotSide / 2.0f;
    for (int y = 0; y < kSpotSide; ++y) {
        for (int x = 0; x < kSpotSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centre) / centre;
            const float dy = (static_cast<float>(y) + 0.5f - centre) / centre;
            const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            unsigned char* p = &pixels[static_cast<size_t>(y * kSpotSide + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(255.0f * t * t * (3 - 2 * t)));
        }
    }
    CCImage* image = new CCImage();
    CCTexture2D* texture = nullptr;
    if (image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::kFmtRawData, kSpotSide,
                                 kSpotSide, 8)) {
        texture = cache->addUIImage(image, kSpotKey);
    }
    image->release();
    return texture;
}

#define CC_PARTICLE_PRESET_BODY(Name, values)                                                                \
    Name* Name::create() {                                                                                   \
        auto* system = new Name();                                                                           \
        return autoreleased(system, system->init());                                                         \
    }                                                                                                        \
    Name* Name::createWithTotalParticles(unsigned int numberOfParticles) {                                   \
        auto* system = new Name();                                                                           \
        return autoreleased(system, system->initWithTotalParticles(numberOfParticles));                      \
    }                                                                                                        \
    bool Name::initWithTotalParticles(unsigned int numberOfParticles) {                                      \
        return CCParticleSystemQuad::initWithTotalParticles(numberOfParticles) && applyPreset(this, values); \
    }

CC_PARTICLE_PRESET_BODY(CCParticleFire, fire())
CC_PARTICLE_PRESET_BODY(CCParticleFireworks, fireworks())
CC_PARTICLE_PRESET_BODY(CCParticleSun, sun())
CC_PARTICLE_PRESET_BODY(CCParticleGalaxy, galaxy())
CC_PARTICLE_PRESET_BODY(CCParticleFlower, flower())
CC_PARTICLE_PRESET_BODY(CCParticleMeteor, meteor())
CC_PARTICLE_PRESET_BODY(CCParticleSpiral, spiral())
CC_PARTICLE_PRESET_BODY(CCParticleExplosion, explosion())
CC_PARTICLE_PRESET_BODY(CCParticleSmoke, smoke())
CC_PARTICLE_PRESET_BODY(CCParticleSnow, snow())
CC_PARTICLE_PRESET_BODY(CCParticleRain, rain())

#undef CC_PARTICLE_PRESET_BODY

}  // namespace cocos2d
