#include "engine/CCParticleSystem.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCParticleBatchNode.h"
#include "engine/CCScheduler.h"
#include "engine/CCString.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ZipUtils.h"
#include "engine/base64.h"
#include "engine/ccMacros.h"

namespace cocos2d {

namespace {

uint64_t splitmix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

ccColor4F clampColor(const ccColor4F& c) {
    auto unit = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return ccColor4F{unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

bool legalBlendFactor(double v) {
    static const GLenum kFactors[] = {GL_ZERO,
                                      GL_ONE,
                                      GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR,
                                      GL_DST_COLOR,
                                      GL_ONE_MINUS_DST_COLOR,
                                      GL_SRC_ALPHA,
                                      GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA,
                                      GL_ONE_MINUS_DST_ALPHA,
                                      GL_CONSTANT_COLOR,
                                      GL_ONE_MINUS_CONSTANT_COLOR,
                                      GL_CONSTANT_ALPHA,
                                      GL_ONE_MINUS_CONSTANT_ALPHA,
                                      GL_SRC_ALPHA_SATURATE};
    for (GLenum f : kFactors) {
        if (v == static_cast<double>(f)) return true;
    }
    return false;
}

// The numbers of a particle list. The first key that is missing or not a
// finite number is remembered for the console line.
class ListReader {
public:
    explicit ListReader(CCDictionary* dict) : dict_(dict) {}

    const CCString* text(const char* key) const { return dynamic_cast<CCString*>(dict_->objectForKey(key)); }
    bool has(const char* key) const { return text(key) != nullptr; }

    double number(const char* key, bool required, double fallback = 0) {
        const CCString* s = text(key);
        if (!s) {
            if (required) fail(key);
            return fallback;
        }
        const char* begin = s->getCString();
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(begin, &end);
        while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
        if (end == begin || (end && *end) || !std::isfinite(v) || errno == ERANGE) {
            fail(key);
            return fallback;
        }
        return v;
    }
    float real(const char* key, bool required = false, float fallback = 0) {
        const double v = number(key, required, fallback);
        if (std::fabs(v) > 3.0e38) {
            fail(key);
            return fallback;
        }
        return static_cast<float>(v);
    }
    ccColor4F colour(const char* prefix) {
        const std::string p(prefix);
        return ccColor4F{real((p + "Red").c_str()), real((p + "Green").c_str()), real((p + "Blue").c_str()),
                         real((p + "Alpha").c_str())};
    }

    // A copy: colour keys are made for one lookup.
    void fail(const char* key) {
        if (failed_.empty()) failed_ = key;
    }
    const char* failed() const { return failed_.empty() ? nullptr : failed_.c_str(); }

private:
    CCDictionary* dict_;
    std::string failed_;
};

// A gzip or zlib header.
bool deflated(const unsigned char* data, int length) {
    if (length < 2) return false;
    if (data[0] == 0x1f && data[1] == 0x8b) return true;
    return (data[0] & 0x0f) == 8 && ((data[0] << 8) | data[1]) % 31 == 0;
}

}  // namespace

CCParticleSystem* CCParticleSystem::create(const char* plistFile) {
    CCParticleSystem* system = new CCParticleSystem();
    return ccAutoreleased(system, system->initWithFile(plistFile));
}

CCParticleSystem* CCParticleSystem::createWithTotalParticles(unsigned int numberOfParticles) {
    CCParticleSystem* system = new CCParticleSystem();
    return ccAutoreleased(system, system->initWithTotalParticles(numberOfParticles));
}

CCParticleSystem::CCParticleSystem() : m_tBlendFunc{CC_BLEND_SRC, CC_BLEND_DST} { setRandomSeed(m_uID); }

CCParticleSystem::~CCParticleSystem() { CC_SAFE_RELEASE(m_pTexture); }

bool CCParticleSystem::init() { return initWithTotalParticles(150); }

bool CCParticleSystem::initWithFile(const char* plistFile) {
    if (!plistFile || !*plistFile) {
        CCLog("cocos2d: CCParticleSystem: no particle list given");
        return false;
    }
    m_sPlistFile = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    CCDictionary* dict = CCDictionary::createWithContentsOfFileThreadSafe(m_sPlistFile.c_str());
    if (!dict) {
        CCLog("cocos2d: CCParticleSystem: cannot read the particle list %s", plistFile);
        return false;
    }
    // The texture is looked up beside the list.
    const bool ok = readDictionary(dict, m_sPlistFile.c_str());
    dict->release();
    return ok;
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary) { return initWithDictionary(dictionary, ""); }

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname) {
    if (!dictionary) return false;
    std::string base = dirname ? dirname : "";
    // A directory: the texture's name is joined to it.
    if (!base.empty() && base.back() != '/') base += '/';
    return readDictionary(dictionary, base.c_str());
}

bool CCParticleSystem::readDictionary(CCDictionary* dictionary, const char* relativeTo) {
    ListReader list(dictionary);
    const char* what = m_sPlistFile.empty() ? "the particle dictionary" : m_sPlistFile.c_str();
    auto refuse = [&](const char* why, const char* key) {
        CCLog("cocos2d: CCParticleSystem: %s: %s '%s'", what, why, key);
        return false;
    };

    const double maxParticles = list.number("maxParticles", true);
    if (list.failed()) return refuse("bad or missing key", list.failed());
    if (maxParticles < 1 || maxParticles > kMaxParticles || maxParticles != std::floor(maxParticles)) {
        return refuse("particle count out of range (1 to 16384) in", "maxParticles");
    }
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles))) return false;

    m_fAngle = list.real("angle");
    m_fAngleVar = list.real("angleVariance");
    m_fDuration = list.real("duration", true);
    const double blendSource = list.number("blendFuncSource", false, CC_BLEND_SRC);
    const double blendDest = list.number("blendFuncDestination", false, CC_BLEND_DST);
    // After an earlier bad key the list is refused further on; the factors
    // may then be any number, which must not reach the cast.
    if (!list.failed()) {
        if (!legalBlendFactor(blendSource) || !legalBlendFactor(blendDest)) {
            return refuse("no blend factor in",
                          legalBlendFactor(blendSource) ? "blendFuncDestination" : "blendFuncSource");
        }
        m_tBlendFunc = ccBlendFunc{static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDest)};
    }
    m_tStartColor = list.colour("startColor");
    m_tStartColorVar = list.colour("startColorVariance");
    m_tEndColor = list.colour("finishColor");
    m_tEndColorVar = list.colour("finishColorVariance");
    m_fStartSize = list.real("startParticleSize");
    m_fStartSizeVar = list.real("startParticleSizeVariance");
    m_fEndSize = list.real("finishParticleSize");
    m_fEndSizeVar = list.real("finishParticleSizeVariance");
    const CCPoint position(list.real("sourcePositionx"), list.real("sourcePositiony"));
    m_tPosVar = CCPoint(list.real("sourcePositionVariancex"), list.real("sourcePositionVariancey"));
    m_fStartSpin = list.real("rotationStart");
    m_fStartSpinVar = list.real("rotationStartVariance");
    m_fEndSpin = list.real("rotationEnd");
    m_fEndSpinVar = list.real("rotationEndVariance");

    const double mode = list.number("emitterType", true);
    if (list.failed()) return refuse("bad or missing key", list.failed());
    if (mode == kCCParticleModeGravity) {
        m_nEmitterMode = kCCParticleModeGravity;
        modeA.gravity = CCPoint(list.real("gravityx", true), list.real("gravityy", true));
        modeA.speed = list.real("speed", true);
        modeA.speedVar = list.real("speedVariance");
        modeA.radialAccel = list.real("radialAcceleration");
        modeA.radialAccelVar = list.real("radialAccelVariance");
        modeA.tangentialAccel = list.real("tangentialAcceleration");
        modeA.tangentialAccelVar = list.real("tangentialAccelVariance");
        modeA.rotationIsDir = list.real("rotationIsDir") != 0;
    } else if (mode == kCCParticleModeRadius) {
        m_nEmitterMode = kCCParticleModeRadius;
        modeB.startRadius = list.real("maxRadius", true);
        modeB.startRadiusVar = list.real("maxRadiusVariance");
        modeB.endRadius = list.real("minRadius", true);
        modeB.endRadiusVar = list.real("minRadiusVariance");
        modeB.rotatePerSecond = list.real("rotatePerSecond", true);
        modeB.rotatePerSecondVar = list.real("rotatePerSecondVariance");
    } else {
        return refuse("no emitter type (0 or 1) in", "emitterType");
    }
    m_fLife = list.real("particleLifespan", true);
    m_fLifeVar = list.real("particleLifespanVariance");
    if (list.failed()) return refuse("bad or missing key", list.failed());
    // Enough particles a second to keep the system full; none without a life.
    m_fEmissionRate = m_fLife > 0 ? static_cast<float>(m_uTotalParticles) / m_fLife : 0.0f;
    setPosition(position);

    // The texture: a file beside the list, or the image embedded in it
    // (gzip or zlib, then base64), cached under the file's path.
    const CCString* nameText = list.text("textureFileName");
    const std::string name = nameText ? nameText->getCString() : "";
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string relative =
        name.empty() ? std::string() : files->fullPathFromRelativeFile(name.c_str(), relativeTo ? relativeTo : "");
    // Without a name the list's path is the key; a dictionary without
    // either caches nothing.
    const std::string key = relative.empty() ? m_sPlistFile : files->fullPathForFilename(relative);
    const char* cacheKey = key.empty() ? nullptr : key.c_str();
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    CCTexture2D* texture = textures->textureForKey(cacheKey);
    if (!texture && !relative.empty() && files->isFileExist(key)) {
        texture = textures->addImage(key.c_str());
        if (!texture) return refuse("cannot load the texture", name.c_str());
    }
    if (!texture) {
        const CCString* data = list.text("textureImageData");
        if (!data || data->length() == 0) {
            return refuse("no texture file and no textureImageData for",
                          name.empty() ? "textureFileName" : name.c_str());
        }
        unsigned char* decoded = nullptr;
        const int decodedLength =
            base64Decode(reinterpret_cast<const unsigned char*>(data->getCString()), data->length(), &decoded);
        std::unique_ptr<unsigned char[]> decodedOwner(decoded);
        if (decodedLength <= 0) return refuse("broken base64 in", "textureImageData");
        if (!deflated(decoded, decodedLength)) return refuse("broken gzip in", "textureImageData");
        unsigned char* inflated = nullptr;
        const int inflatedLength =
            ZipUtils::ccInflateMemory(decoded, static_cast<unsigned int>(decodedLength), &inflated);
        std::unique_ptr<unsigned char[]> inflatedOwner(inflated);
        if (inflatedLength <= 0) return refuse("broken gzip in", "textureImageData");
        CCImage* image = new CCImage();
        const bool decodedImage = image->initWithImageData(inflated, inflatedLength);
        if (decodedImage) texture = textures->addUIImage(image, cacheKey);
        image->release();
        if (!texture) return refuse("no image in", "textureImageData");
    }
    setTexture(texture);
    return true;
}

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    if (numberOfParticles == 0 || numberOfParticles > kMaxParticles) {
        CCLog("cocos2d: CCParticleSystem: %u particles (1 to %u)", numberOfParticles, kMaxParticles);
        return false;
    }
    if (!CCNode::init()) return false;
    m_uTotalParticles = numberOfParticles;
    m_pParticles.assign(numberOfParticles, tCCParticle{});
    m_uParticleCount = 0;
    m_uParticleIdx = 0;
    m_fEmitCounter = 0;
    m_fElapsed = 0;
    m_bIsActive = true;
    m_tBlendFunc = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    m_ePositionType = kCCPositionTypeFree;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    return true;
}

// Stepped only while on the stage: the scheduler holds what it steps, so a
// system that never enters it is not kept alive.
void CCParticleSystem::onEnter() {
    CCNode::onEnter();
    if (m_pScheduler) m_pScheduler->scheduleUpdateForTarget(this, 1, false);
}

void CCParticleSystem::onExit() {
    if (m_pScheduler) m_pScheduler->unscheduleUpdateForTarget(this);
    CCNode::onExit();
}

void CCParticleSystem::setRandomSeed(uint32_t seed) {
    m_uRandomState = splitmix64(seed);
    if (m_uRandomState == 0) m_uRandomState = 0x9E3779B97F4A7C15ull;
}

float CCParticleSystem::randomMinus1To1() {
    // xorshift64*; the top 24 bits make the float.
    uint64_t x = m_uRandomState;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    m_uRandomState = x;
    const uint32_t bits = static_cast<uint32_t>((x * 0x2545F4914F6CDD1Dull) >> 40);
    return static_cast<float>(bits) / static_cast<float>(1u << 23) - 1.0f;
}

bool CCParticleSystem::isFull() { return m_uParticleCount == m_uTotalParticles; }

bool CCParticleSystem::addParticle() {
    if (m_uParticleCount >= m_uTotalParticles || m_uParticleCount >= m_pParticles.size()) return false;
    tCCParticle* particle = &m_pParticles[m_uParticleCount];
    initParticle(particle);
    ++m_uParticleCount;
    return true;
}

void CCParticleSystem::initParticle(tCCParticle* particle) {
    particle->timeToLive = std::max(0.0f, m_fLife + m_fLifeVar * randomMinus1To1());
    const float life = particle->timeToLive;
    // Changes spread over the life; a particle without one changes nothing.
    auto perSecond = [life](float delta) { return life > 0 ? delta / life : 0.0f; };

    particle->pos.x = m_tSourcePosition.x + m_tPosVar.x * randomMinus1To1();
    particle->pos.y = m_tSourcePosition.y + m_tPosVar.y * randomMinus1To1();

    const ccColor4F start = clampColor(ccColor4F{m_tStartColor.r + m_tStartColorVar.r * randomMinus1To1(),
                                                 m_tStartColor.g + m_tStartColorVar.g * randomMinus1To1(),
                                                 m_tStartColor.b + m_tStartColorVar.b * randomMinus1To1(),
                                                 m_tStartColor.a + m_tStartColorVar.a * randomMinus1To1()});
    const ccColor4F end = clampColor(ccColor4F{
        m_tEndColor.r + m_tEndColorVar.r * randomMinus1To1(), m_tEndColor.g + m_tEndColorVar.g * randomMinus1To1(),
        m_tEndColor.b + m_tEndColorVar.b * randomMinus1To1(), m_tEndColor.a + m_tEndColorVar.a * randomMinus1To1()});
    particle->color = start;
    particle->deltaColor = ccColor4F{perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                                     perSecond(end.a - start.a)};

    const float startSize = std::max(0.0f, m_fStartSize + m_fStartSizeVar * randomMinus1To1());
    particle->size = startSize;
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, m_fEndSize + m_fEndSizeVar * randomMinus1To1());
        particle->deltaSize = perSecond(endSize - startSize);
    }

    const float startSpin = m_fStartSpin + m_fStartSpinVar * randomMinus1To1();
    const float endSpin = m_fEndSpin + m_fEndSpinVar * randomMinus1To1();
    particle->rotation = startSpin;
    particle->deltaRotation = perSecond(endSpin - startSpin);

    if (m_ePositionType == kCCPositionTypeFree) {
        particle->startPos = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        particle->startPos = m_obPosition;
    }

    const float angle = CC_DEGREES_TO_RADIANS(m_fAngle + m_fAngleVar * randomMinus1To1());
    if (m_nEmitterMode == kCCParticleModeGravity) {
        const CCPoint direction(std::cos(angle), std::sin(angle));
        const float speed = modeA.speed + modeA.speedVar * randomMinus1To1();
        particle->modeA.dir = direction * speed;
        particle->modeA.radialAccel = modeA.radialAccel + modeA.radialAccelVar * randomMinus1To1();
        particle->modeA.tangentialAccel = modeA.tangentialAccel + modeA.tangentialAccelVar * randomMinus1To1();
        if (modeA.rotationIsDir) {
            particle->rotation = -CC_RADIANS_TO_DEGREES(particle->modeA.dir.getAngle());
        }
    } else {
        const float startRadius = modeB.startRadius + modeB.startRadiusVar * randomMinus1To1();
        const float endRadius = modeB.endRadius == kCCParticleStartRadiusEqualToEndRadius
                                    ? startRadius
                                    : modeB.endRadius + modeB.endRadiusVar * randomMinus1To1();
        particle->modeB.radius = startRadius;
        particle->modeB.deltaRadius = perSecond(endRadius - startRadius);
        particle->modeB.angle = angle;
        particle->modeB.degreesPerSecond =
            CC_DEGREES_TO_RADIANS(modeB.rotatePerSecond + modeB.rotatePerSecondVar * randomMinus1To1());
    }
}

void CCParticleSystem::stopSystem() {
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void CCParticleSystem::resetSystem() {
    m_bIsActive = true;
    m_fElapsed = 0;
    for (unsigned int i = 0; i < m_uParticleCount; ++i) m_pParticles[i].timeToLive = 0;
}

void CCParticleSystem::update(float dt) {
    if (m_bIsActive && m_fEmissionRate > 0) {
        const float rate = 1.0f / m_fEmissionRate;
        if (m_uParticleCount < m_uTotalParticles) m_fEmitCounter += dt;
        while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
            addParticle();
            m_fEmitCounter -= rate;
        }
        m_fElapsed += dt;
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) stopSystem();
    }

    m_uParticleIdx = 0;
    CCPoint currentPosition = CCPointZero;
    if (m_ePositionType == kCCPositionTypeFree) {
        currentPosition = convertToWorldSpace(CCPointZero);
    } else if (m_ePositionType == kCCPositionTypeRelative) {
        currentPosition = m_obPosition;
    }

    while (m_uParticleIdx < m_uParticleCount) {
        tCCParticle* p = &m_pParticles[m_uParticleIdx];
        p->timeToLive -= dt;
        if (p->timeToLive > 0) {
            if (m_nEmitterMode == kCCParticleModeGravity) {
                // Radial: away from the emitter; tangential: across that.
                CCPoint radial = CCPointZero;
                if (p->pos.x != 0 || p->pos.y != 0) radial = p->pos.normalize();
                const CCPoint tangential = CCPoint(-radial.y, radial.x) * p->modeA.tangentialAccel;
                const CCPoint accel = radial * p->modeA.radialAccel + tangential + modeA.gravity;
                p->modeA.dir = p->modeA.dir + accel * dt;
                p->pos = p->pos + p->modeA.dir * dt;
            } else {
                p->modeB.angle += p->modeB.degreesPerSecond * dt;
                p->modeB.radius += p->modeB.deltaRadius * dt;
                p->pos.x = -std::cos(p->modeB.angle) * p->modeB.radius;
                p->pos.y = -std::sin(p->modeB.angle) * p->modeB.radius;
            }
            p->color.r += p->deltaColor.r * dt;
            p->color.g += p->deltaColor.g * dt;
            p->color.b += p->deltaColor.b * dt;
            p->color.a += p->deltaColor.a * dt;
            p->size = std::max(0.0f, p->size + p->deltaSize * dt);
            p->rotation += p->deltaRotation * dt;

            CCPoint newPos = p->pos;
            if (m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative) {
                // Where the particle was emitted, seen from where the
                // emitter is now.
                newPos = p->pos - (currentPosition - p->startPos);
            }
            updateQuadWithParticle(p, newPos);
            ++m_uParticleIdx;
        } else {
            // The last particle takes the dead one's place.
            if (m_uParticleIdx != m_uParticleCount - 1) *p = m_pParticles[m_uParticleCount - 1];
            --m_uParticleCount;
            if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish && !m_bIsActive) {
                if (m_pParent) m_pParent->removeChild(this, true);
                return;
            }
        }
    }
    postStep();
    // A script's update handler and the components.
    CCNode::update(dt);
}

void CCParticleSystem::updateWithNoTime() { update(0.0f); }

CCParticleBatchNode* CCParticleSystem::getBatchNode() { return dynamic_cast<CCParticleBatchNode*>(m_pParent); }

void CCParticleSystem::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) {
    CC_UNUSED_PARAM(particle);
    CC_UNUSED_PARAM(newPosition);
}

void CCParticleSystem::postStep() {}

void CCParticleSystem::setTotalParticles(unsigned int totalParticles) {
    if (totalParticles > m_pParticles.size()) {
        CCLog("cocos2d: CCParticleSystem: %u particles is more than the %zu allocated", totalParticles,
              m_pParticles.size());
        return;
    }
    m_uTotalParticles = totalParticles;
}

// ---- texture and blending ----

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    if (m_pTexture != texture) {
        ccSetRetained(m_pTexture, texture);
        updateBlendFunc();
    }
}

void CCParticleSystem::setBlendFunc(ccBlendFunc blendFunc) {
    if (m_tBlendFunc.src != blendFunc.src || m_tBlendFunc.dst != blendFunc.dst) {
        m_tBlendFunc = blendFunc;
        updateBlendFunc();
    }
}

void CCParticleSystem::updateBlendFunc() {
    if (!m_pTexture) return;
    const bool premultiplied = m_pTexture->hasPremultipliedAlpha();
    m_bOpacityModifyRGB = false;
    // The default blending suits premultiplied textures; a straight one
    // blends by its alpha instead.
    if (m_tBlendFunc.src == CC_BLEND_SRC && m_tBlendFunc.dst == CC_BLEND_DST) {
        if (premultiplied) {
            m_bOpacityModifyRGB = true;
        } else {
            m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        }
    }
}

bool CCParticleSystem::isBlendAdditive() { return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE; }

void CCParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE};
    } else if (m_pTexture && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    } else {
        m_tBlendFunc = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
    }
}

// ---- modes ----

const CCPoint& CCParticleSystem::getGravity() { return modeA.gravity; }
void CCParticleSystem::setGravity(const CCPoint& g) { modeA.gravity = g; }
float CCParticleSystem::getSpeed() { return modeA.speed; }
void CCParticleSystem::setSpeed(float speed) { modeA.speed = speed; }
float CCParticleSystem::getSpeedVar() { return modeA.speedVar; }
void CCParticleSystem::setSpeedVar(float speed) { modeA.speedVar = speed; }
float CCParticleSystem::getTangentialAccel() { return modeA.tangentialAccel; }
void CCParticleSystem::setTangentialAccel(float t) { modeA.tangentialAccel = t; }
float CCParticleSystem::getTangentialAccelVar() { return modeA.tangentialAccelVar; }
void CCParticleSystem::setTangentialAccelVar(float t) { modeA.tangentialAccelVar = t; }
float CCParticleSystem::getRadialAccel() { return modeA.radialAccel; }
void CCParticleSystem::setRadialAccel(float t) { modeA.radialAccel = t; }
float CCParticleSystem::getRadialAccelVar() { return modeA.radialAccelVar; }
void CCParticleSystem::setRadialAccelVar(float t) { modeA.radialAccelVar = t; }
bool CCParticleSystem::getRotationIsDir() { return modeA.rotationIsDir; }
void CCParticleSystem::setRotationIsDir(bool t) { modeA.rotationIsDir = t; }
float CCParticleSystem::getStartRadius() { return modeB.startRadius; }
void CCParticleSystem::setStartRadius(float startRadius) { modeB.startRadius = startRadius; }
float CCParticleSystem::getStartRadiusVar() { return modeB.startRadiusVar; }
void CCParticleSystem::setStartRadiusVar(float startRadiusVar) { modeB.startRadiusVar = startRadiusVar; }
float CCParticleSystem::getEndRadius() { return modeB.endRadius; }
void CCParticleSystem::setEndRadius(float endRadius) { modeB.endRadius = endRadius; }
float CCParticleSystem::getEndRadiusVar() { return modeB.endRadiusVar; }
void CCParticleSystem::setEndRadiusVar(float endRadiusVar) { modeB.endRadiusVar = endRadiusVar; }
float CCParticleSystem::getRotatePerSecond() { return modeB.rotatePerSecond; }
void CCParticleSystem::setRotatePerSecond(float degrees) { modeB.rotatePerSecond = degrees; }
float CCParticleSystem::getRotatePerSecondVar() { return modeB.rotatePerSecondVar; }
void CCParticleSystem::setRotatePerSecondVar(float degrees) { modeB.rotatePerSecondVar = degrees; }

}  // namespace cocos2d
