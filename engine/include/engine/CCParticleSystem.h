// Particle emitters: up to a total number of particles, emitted at a rate
// (the total over the particles' life) for a duration (or for ever), each
// particle moving in one of two modes and changing colour, size and spin
// over its life.
//
// Gravity mode: a particle leaves at an angle and speed and is pulled by
// gravity, a radial and a tangential acceleration. Radius mode: it turns
// around the emitter at a number of degrees per second while its radius
// goes from a start to an end value.
//
// Position types: free particles stay where they were emitted in the world
// when the emitter moves; relative ones stay in the emitter's parent's
// space; grouped ones move with the emitter.
//
// The system steps by the scheduler's dt while it is on the stage. Its
// random draws come from a source of its own, which tests seed.
//
// Systems are made from particle property lists (the particle designers'
// format): a bad list (a missing or unreadable key, a value out of range, a
// texture that cannot be loaded, an embedded image whose base64 or gzip is
// broken) makes no system, with one console line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCDictionary;
class CCParticleBatchNode;
class CCTexture2D;

enum {
    // A duration of emitting for ever.
    kCCParticleDurationInfinity = -1,
    // An end size that keeps the start size.
    kCCParticleStartSizeEqualToEndSize = -1,
    // An end radius that keeps the start radius.
    kCCParticleStartRadiusEqualToEndRadius = -1,
};

enum {
    kCCParticleModeGravity,
    kCCParticleModeRadius,
};

typedef enum {
    kCCPositionTypeFree,
    kCCPositionTypeRelative,
    kCCPositionTypeGrouped,
} tCCPositionType;

struct tCCParticle {
    CCPoint pos;
    CCPoint startPos;
    ccColor4F color;
    ccColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    unsigned int atlasIndex;
    // Gravity mode.
    struct {
        CCPoint dir;
        float radialAccel;
        float tangentialAccel;
    } modeA;
    // Radius mode.
    struct {
        float angle;
        float degreesPerSecond;
        float radius;
        float deltaRadius;
    } modeB;
};

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    // The most particles one system holds.
    static constexpr unsigned int kMaxParticles = 16384;

    // A system of the property list (read through the decrypting reader);
    // null when it cannot be made. This class keeps particles but draws
    // nothing; CCParticleSystemQuad draws them.
    static CCParticleSystem* create(const char* plistFile);
    static CCParticleSystem* createWithTotalParticles(unsigned int numberOfParticles);

    CCParticleSystem();
    ~CCParticleSystem() override;

    // 150 particles.
    bool init() override;
    virtual bool initWithFile(const char* plistFile);
    // The texture file the dictionary names is looked up beside dirname
    // (or along the search paths without one).
    virtual bool initWithDictionary(CCDictionary* dictionary);
    virtual bool initWithDictionary(CCDictionary* dictionary, const char* dirname);
    // False for 0 or more than kMaxParticles.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);

    // Emits one particle; false when the system is full.
    bool addParticle();
    void initParticle(tCCParticle* particle);
    // Stops emitting; the particles alive live on.
    void stopSystem();
    // Emits again from the start; the particles alive die at the next step.
    void resetSystem();
    bool isFull();

    // The particle's place in the draw buffer.
    virtual void updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition);
    // After each step, with every particle placed.
    virtual void postStep();

    void onEnter() override;
    void onExit() override;
    // One step of dt seconds, then the node's own update (a script's
    // update handler, the components).
    void update(float dt) override;
    void updateWithNoTime();

    // The random source: the same seed gives the same particles.
    void setRandomSeed(uint32_t seed);

    // ---- gravity mode (ignored in radius mode) ----
    const CCPoint& getGravity();
    void setGravity(const CCPoint& g);
    float getSpeed();
    void setSpeed(float speed);
    float getSpeedVar();
    void setSpeedVar(float speed);
    float getTangentialAccel();
    void setTangentialAccel(float t);
    float getTangentialAccelVar();
    void setTangentialAccelVar(float t);
    float getRadialAccel();
    void setRadialAccel(float t);
    float getRadialAccelVar();
    void setRadialAccelVar(float t);
    // Particles turn to their direction of flight.
    bool getRotationIsDir();
    void setRotationIsDir(bool t);
    // ---- radius mode (ignored in gravity mode) ----
    float getStartRadius();
    void setStartRadius(float startRadius);
    float getStartRadiusVar();
    void setStartRadiusVar(float startRadiusVar);
    float getEndRadius();
    void setEndRadius(float endRadius);
    float getEndRadiusVar();
    void setEndRadiusVar(float endRadiusVar);
    float getRotatePerSecond();
    void setRotatePerSecond(float degrees);
    float getRotatePerSecondVar();
    void setRotatePerSecondVar(float degrees);

    // ---- the system ----
    bool isActive() const { return m_bIsActive; }
    bool isBlendAdditive();
    void setBlendAdditive(bool value);
    unsigned int getParticleCount() const { return m_uParticleCount; }
    // Seconds of emitting; kCCParticleDurationInfinity for ever.
    float getDuration() const { return m_fDuration; }
    void setDuration(float duration) { m_fDuration = duration; }
    const CCPoint& getSourcePosition() const { return m_tSourcePosition; }
    void setSourcePosition(const CCPoint& pos) { m_tSourcePosition = pos; }
    const CCPoint& getPosVar() const { return m_tPosVar; }
    void setPosVar(const CCPoint& pos) { m_tPosVar = pos; }
    float getLife() const { return m_fLife; }
    void setLife(float life) { m_fLife = life; }
    float getLifeVar() const { return m_fLifeVar; }
    void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    float getAngle() const { return m_fAngle; }
    void setAngle(float angle) { m_fAngle = angle; }
    float getAngleVar() const { return m_fAngleVar; }
    void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }
    int getEmitterMode() const { return m_nEmitterMode; }
    void setEmitterMode(int mode) { m_nEmitterMode = mode; }
    float getStartSize() const { return m_fStartSize; }
    void setStartSize(float size) { m_fStartSize = size; }
    float getStartSizeVar() const { return m_fStartSizeVar; }
    void setStartSizeVar(float size) { m_fStartSizeVar = size; }
    float getEndSize() const { return m_fEndSize; }
    void setEndSize(float size) { m_fEndSize = size; }
    float getEndSizeVar() const { return m_fEndSizeVar; }
    void setEndSizeVar(float size) { m_fEndSizeVar = size; }
    const ccColor4F& getStartColor() const { return m_tStartColor; }
    void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
    const ccColor4F& getStartColorVar() const { return m_tStartColorVar; }
    void setStartColorVar(const ccColor4F& color) { m_tStartColorVar = color; }
    const ccColor4F& getEndColor() const { return m_tEndColor; }
    void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
    const ccColor4F& getEndColorVar() const { return m_tEndColorVar; }
    void setEndColorVar(const ccColor4F& color) { m_tEndColorVar = color; }
    float getStartSpin() const { return m_fStartSpin; }
    void setStartSpin(float spin) { m_fStartSpin = spin; }
    float getStartSpinVar() const { return m_fStartSpinVar; }
    void setStartSpinVar(float spin) { m_fStartSpinVar = spin; }
    float getEndSpin() const { return m_fEndSpin; }
    void setEndSpin(float spin) { m_fEndSpin = spin; }
    float getEndSpinVar() const { return m_fEndSpinVar; }
    void setEndSpinVar(float spin) { m_fEndSpinVar = spin; }
    // Particles a second.
    float getEmissionRate() const { return m_fEmissionRate; }
    void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    unsigned int getTotalParticles() const { return m_uTotalParticles; }
    // At most the particles allocated at init (CCParticleSystemQuad grows).
    virtual void setTotalParticles(unsigned int totalParticles);
    bool getOpacityModifyRGB() const { return m_bOpacityModifyRGB; }
    void setOpacityModifyRGB(bool value) { m_bOpacityModifyRGB = value; }
    tCCPositionType getPositionType() const { return m_ePositionType; }
    void setPositionType(tCCPositionType type) { m_ePositionType = type; }
    // Removes the system from its parent once it has stopped and its last
    // particle died.
    bool isAutoRemoveOnFinish() const { return m_bIsAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool value) { m_bIsAutoRemoveOnFinish = value; }
    float getElapsed() const { return m_fElapsed; }

    // ---- texture and blending ----
    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(ccBlendFunc blendFunc) override;

    // The batch node drawing the system (its parent), or null.
    CCParticleBatchNode* getBatchNode();

    // The particle list's location, for the scripts' sake.
    const std::string& getPlistFile() const { return m_sPlistFile; }

protected:
    void updateBlendFunc();
    // A number in [-1, 1] from the system's random source.
    float randomMinus1To1();
    // Reads the dictionary's settings into the system; false (with one
    // console line) for a bad list.
    bool readDictionary(CCDictionary* dictionary, const char* dirname);

    std::string m_sPlistFile;
    float m_fElapsed = 0;

    struct {
        CCPoint gravity;
        float speed = 0;
        float speedVar = 0;
        float tangentialAccel = 0;
        float tangentialAccelVar = 0;
        float radialAccel = 0;
        float radialAccelVar = 0;
        bool rotationIsDir = false;
    } modeA;
    struct {
        float startRadius = 0;
        float startRadiusVar = 0;
        float endRadius = 0;
        float endRadiusVar = 0;
        float rotatePerSecond = 0;
        float rotatePerSecondVar = 0;
    } modeB;

    std::vector<tCCParticle> m_pParticles;
    float m_fEmitCounter = 0;
    unsigned int m_uParticleIdx = 0;
    bool m_bIsActive = true;
    unsigned int m_uParticleCount = 0;
    float m_fDuration = 0;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife = 0;
    float m_fLifeVar = 0;
    float m_fAngle = 0;
    float m_fAngleVar = 0;
    int m_nEmitterMode = kCCParticleModeGravity;
    float m_fStartSize = 0;
    float m_fStartSizeVar = 0;
    float m_fEndSize = 0;
    float m_fEndSizeVar = 0;
    ccColor4F m_tStartColor{0, 0, 0, 0};
    ccColor4F m_tStartColorVar{0, 0, 0, 0};
    ccColor4F m_tEndColor{0, 0, 0, 0};
    ccColor4F m_tEndColorVar{0, 0, 0, 0};
    float m_fStartSpin = 0;
    float m_fStartSpinVar = 0;
    float m_fEndSpin = 0;
    float m_fEndSpinVar = 0;
    float m_fEmissionRate = 0;
    unsigned int m_uTotalParticles = 0;
    CCTexture2D* m_pTexture = nullptr;
    ccBlendFunc m_tBlendFunc;
    bool m_bOpacityModifyRGB = false;
    tCCPositionType m_ePositionType = kCCPositionTypeFree;
    bool m_bIsAutoRemoveOnFinish = false;
    uint64_t m_uRandomState = 0;
};

}  // namespace cocos2d
