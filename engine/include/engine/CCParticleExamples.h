// The engine's particle presets: systems of CCParticleSystemQuad set up for
// one look each, emitting from the middle of the window (fire and smoke from
// its bottom, snow and rain from its top) until stopped (the explosion
// bursts for a tenth of a second). Each is made with its default count of
// particles or with createWithTotalParticles, and draws with the built-in
// spot texture (a soft round spot) until another is set.
//
//   class                 particles  mode     look
//   CCParticleFire        250        gravity  orange flames rising, additive
//   CCParticleFireworks   1500       gravity  grey sparks thrown up, falling
//   CCParticleSun         350        gravity  an orange glow, additive
//   CCParticleGalaxy      200        gravity  blue arms spiralling in, additive
//   CCParticleFlower      250        gravity  coloured petals turning, additive
//   CCParticleMeteor      150        gravity  a blue trail blown up left, additive
//   CCParticleSpiral      500        gravity  grey dots spiralling in
//   CCParticleExplosion   700        gravity  a red burst in every direction
//   CCParticleSmoke       200        gravity  grey puffs rising
//   CCParticleSnow        700        gravity  white flakes drifting down
//   CCParticleRain        1000       gravity  blue drops slanting down
#pragma once

#include "engine/CCParticleSystemQuad.h"

namespace cocos2d {

class CCTexture2D;

// The built-in spot texture (made once, kept in the texture cache); null
// without a GL context.
CCTexture2D* ccParticleDefaultTexture();

#define CC_PARTICLE_PRESET(Name, Count)                                        \
    class Name : public CCParticleSystemQuad {                                 \
    public:                                                                    \
        static Name* create();                                                 \
        static Name* createWithTotalParticles(unsigned int numberOfParticles); \
        bool init() override { return initWithTotalParticles(Count); }         \
        bool initWithTotalParticles(unsigned int numberOfParticles) override;  \
    };

CC_PARTICLE_PRESET(CCParticleFire, 250)
CC_PARTICLE_PRESET(CCParticleFireworks, 1500)
CC_PARTICLE_PRESET(CCParticleSun, 350)
CC_PARTICLE_PRESET(CCParticleGalaxy, 200)
CC_PARTICLE_PRESET(CCParticleFlower, 250)
CC_PARTICLE_PRESET(CCParticleMeteor, 150)
CC_PARTICLE_PRESET(CCParticleSpiral, 500)
CC_PARTICLE_PRESET(CCParticleExplosion, 700)
CC_PARTICLE_PRESET(CCParticleSmoke, 200)
CC_PARTICLE_PRESET(CCParticleSnow, 700)
CC_PARTICLE_PRESET(CCParticleRain, 1000)

#undef CC_PARTICLE_PRESET

}  // namespace cocos2d
