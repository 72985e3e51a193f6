// Particle systems stepped by a fixed dt: counts over the steps, duration,
// stop and reset, the seeded random source, both modes' motion, position
// types, drawing, and particle lists with an embedded or a separate texture,
// and every kind of bad list.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCScene.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/base64.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so are the counts

std::string base64(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], kAlphabet[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += {kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63], '='};
    }
    return out;
}

std::string gzip(const std::string& bytes) {
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&s, bytes.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(&out[0]);
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// A 2 x 2 opaque white PNG.
std::string whitePng(const TempDir& dir) {
    const std::vector<unsigned char> white(2 * 2 * 4, 255);
    engine_testing::writePng(dir / "white-source.png", 2, 2, white);
    return lumira_testing::readFile(dir / "white-source.png");
}

// A particle list: every key the designers write, in gravity mode, with
// one-second particles of size 2, opaque white, 16 of them.
std::map<std::string, std::string> gravityList() {
    return {
        {"maxParticles", "16"},
        {"angle", "90"},
        {"angleVariance", "0"},
        {"duration", "-1"},
        {"blendFuncSource", "1"},
        {"blendFuncDestination", "771"},
        {"startColorRed", "1"},
        {"startColorGreen", "1"},
        {"startColorBlue", "1"},
        {"startColorAlpha", "1"},
        {"startColorVarianceRed", "0"},
        {"startColorVarianceGreen", "0"},
        {"startColorVarianceBlue", "0"},
        {"startColorVarianceAlpha", "0"},
        {"finishColorRed", "1"},
        {"finishColorGreen", "1"},
        {"finishColorBlue", "1"},
        {"finishColorAlpha", "1"},
        {"finishColorVarianceRed", "0"},
        {"finishColorVarianceGreen", "0"},
        {"finishColorVarianceBlue", "0"},
        {"finishColorVarianceAlpha", "0"},
        {"startParticleSize", "2"},
        {"startParticleSizeVariance", "0"},
        {"finishParticleSize", "-1"},
        {"finishParticleSizeVariance", "0"},
        {"sourcePositionx", "32"},
        {"sourcePositiony", "24"},
        {"sourcePositionVariancex", "0"},
        {"sourcePositionVariancey", "0"},
        {"rotationStart", "0"},
        {"rotationStartVariance", "0"},
        {"rotationEnd", "0"},
        {"rotationEndVariance", "0"},
        {"emitterType", "0"},
        {"gravityx", "0"},
        {"gravityy", "0"},
        {"speed", "0"},
        {"speedVariance", "0"},
        {"radialAcceleration", "0"},
        {"radialAccelVariance", "0"},
        {"tangentialAcceleration", "0"},
        {"tangentialAccelVariance", "0"},
        {"particleLifespan", "1"},
        {"particleLifespanVariance", "0"},
    };
}

std::string plistText(const std::map<std::string, std::string>& keys) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : keys) {
        const bool number = key != "textureFileName" && key != "textureImageData";
        text += "<key>" + key + "</key>" + (number ? "<real>" + value + "</real>" : "<string>" + value + "</string>") +
                "\n";
    }
    return text + "</dict></plist>\n";
}

class ParticleTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        CCDirector::sharedDirector()->setFixedDeltaTime(kDt);
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();  // the scene is on the stage from here on
    }
    void TearDown() override {
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    CCTexture2D* whiteTexture() {
        const std::vector<unsigned char> white(2 * 2 * 4, 255);
        CCImage* image = new CCImage();
        image->initWithImageData(const_cast<unsigned char*>(white.data()), static_cast<int>(white.size()),
                                 CCImage::kFmtRawData, 2, 2);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "particle-white");
        image->release();
        return texture;
    }

    // A system made in code like the list above: 16 one-second particles a
    // second, standing still.
    CCParticleSystemQuad* standingSystem(float duration = kCCParticleDurationInfinity) {
        CCParticleSystemQuad* system = CCParticleSystemQuad::createWithTotalParticles(16);
        system->setTexture(whiteTexture());
        system->setDuration(duration);
        system->setLife(1);
        system->setEmissionRate(16);
        system->setStartSize(2);
        system->setEndSize(kCCParticleStartSizeEqualToEndSize);
        system->setStartColor(ccColor4F{1, 1, 1, 1});
        system->setEndColor(ccColor4F{1, 1, 1, 1});
        system->setPositionType(kCCPositionTypeGrouped);
        return system;
    }

    std::string writeList(const std::string& name, const std::map<std::string, std::string>& keys) {
        writeFile(dir / name, plistText(keys));
        return name;
    }

    TempDir dir;
    CCScene* scene = nullptr;
};

TEST_F(ParticleTest, CountsFollowTheFixedStepsDurationStopAndReset) {
    CCParticleSystemQuad* forever = standingSystem();
    CCParticleSystemQuad* halfSecond = standingSystem(0.5f);
    scene->addChild(forever);
    scene->addChild(halfSecond);
    // 0.125 s a step: two particles a step (one in the first), each living
    // through 7 steps, so 14 stay alive.
    const unsigned int expected[] = {1, 3, 5, 7, 9, 11, 13, 14, 14, 14};
    for (unsigned int step = 0; step < 10; ++step) {
        drawFrame();
        EXPECT_EQ(expected[step], forever->getParticleCount()) << "step " << step + 1;
        // Stops once more than 0.5 s have passed (after step 5); the rest die.
        EXPECT_EQ(step < 4, halfSecond->isActive()) << "step " << step + 1;
    }
    EXPECT_EQ(4u, halfSecond->getParticleCount());  // 9 emitted, the 5 of the first 3 steps died
    EXPECT_FLOAT_EQ(-1, forever->getDuration());
    for (int step = 0; step < 90; ++step) drawFrame();
    EXPECT_TRUE(forever->isActive());
    EXPECT_EQ(14u, forever->getParticleCount());
    EXPECT_EQ(0u, halfSecond->getParticleCount());

    forever->stopSystem();
    EXPECT_FALSE(forever->isActive());
    drawFrame();
    EXPECT_EQ(12u, forever->getParticleCount());  // none emitted, two died
    forever->resetSystem();
    EXPECT_TRUE(forever->isActive());
    drawFrame();
    EXPECT_EQ(1u, forever->getParticleCount());  // the old ones died, the new one was born
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    auto run = [&](uint32_t seed) {
        CCParticleSystemQuad* system = standingSystem();
        system->setRandomSeed(seed);
        system->setSpeed(20);
        system->setSpeedVar(10);
        system->setAngleVar(180);
        system->setLifeVar(0.5f);
        system->setStartSizeVar(1);
        system->setStartColorVar(ccColor4F{0.5f, 0.5f, 0.5f, 0});
        for (int i = 0; i < 6; ++i) system->update(kDt);
        std::vector<float> out;
        for (unsigned int i = 0; i < system->getParticleCount(); ++i) {
            const ccV3F_C4B_T2F_Quad& q = system->getQuads()[i];
            out.insert(out.end(), {q.bl.vertices.x, q.bl.vertices.y, q.tr.vertices.x, float(q.bl.colors.r)});
        }
        return out;
    };
    const std::vector<float> first = run(7);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

TEST_F(ParticleTest, GravityAndRadiusModesMoveTheirWay) {
    CCParticleSystemQuad* falling = standingSystem();
    falling->setLife(10);
    falling->setEmissionRate(16);  // one particle in the first step
    falling->setGravity(CCPoint(0, -64));
    falling->update(kDt);
    falling->setEmissionRate(0);
    falling->update(kDt);
    falling->update(kDt);
    // Velocity -8, -16, -24 after each step; position -1, -3, -6.
    ASSERT_EQ(1u, falling->getParticleCount());
    EXPECT_FLOAT_EQ(-7, falling->getQuads()[0].bl.vertices.y);
    EXPECT_FLOAT_EQ(-5, falling->getQuads()[0].tl.vertices.y);

    // Radius mode at angle 0: the particle sits at (-radius, 0), pixels
    // 21-22 of rows 23-24 around the emitter at (32, 24); turning a quarter
    // a second, it is at (0, -radius) after 2 s.
    auto circling = [&](float degreesPerSecond) {
        CCParticleSystemQuad* system = standingSystem();
        system->setEmitterMode(kCCParticleModeRadius);
        system->setStartRadius(10);
        system->setEndRadius(kCCParticleStartRadiusEqualToEndRadius);
        system->setRotatePerSecond(degreesPerSecond);
        system->setLife(10);
        system->setEmissionRate(16);
        system->setPosition(32, 24);
        scene->addChild(system);
        return system;
    };
    CCParticleSystemQuad* still = circling(0);
    CCParticleSystemQuad* turning = circling(45);
    drawFrame();
    still->setEmissionRate(0);
    turning->setEmissionRate(0);
    ASSERT_EQ(1u, still->getParticleCount());
    EXPECT_TRUE(near({255, 255, 255, 255}, at(21, 23)));
    EXPECT_TRUE(near({255, 255, 255, 255}, at(22, 24)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(20, 24)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(32, 24)));
    for (int i = 1; i < 16; ++i) drawFrame();
    EXPECT_TRUE(near({255, 255, 255, 255}, at(32, 14)));
    EXPECT_TRUE(near({255, 255, 255, 255}, at(31, 13)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(32, 12)));
    EXPECT_TRUE(near({255, 255, 255, 255}, at(22, 24)));  // the still one
}

TEST_F(ParticleTest, PositionTypesDecideWhatMovesWithTheEmitter) {
    struct Case {
        tCCPositionType type;
        float afterEmitterMoved;  // the particle's x in the emitter's space
        float afterParentMoved;
    };
    for (const Case& c : {Case{kCCPositionTypeFree, -10, -15}, Case{kCCPositionTypeRelative, -10, -10},
                          Case{kCCPositionTypeGrouped, 0, 0}}) {
        SCOPED_TRACE(c.type);
        CCNode* parent = CCNode::create();
        CCParticleSystemQuad* system = standingSystem();
        system->setPositionType(c.type);
        system->setLife(10);
        system->setEmissionRate(16);
        system->setPosition(20, 20);
        parent->addChild(system);
        system->update(kDt);
        system->setEmissionRate(0);
        ASSERT_EQ(1u, system->getParticleCount());
        auto centreX = [&] { return (system->getQuads()[0].bl.vertices.x + system->getQuads()[0].br.vertices.x) / 2; };
        EXPECT_FLOAT_EQ(0, centreX());
        system->setPosition(30, 20);
        system->updateWithNoTime();
        EXPECT_FLOAT_EQ(c.afterEmitterMoved, centreX());
        parent->setPosition(5, 0);
        system->updateWithNoTime();
        EXPECT_FLOAT_EQ(c.afterParentMoved, centreX());
    }
}

TEST_F(ParticleTest, AutoRemoveLeavesTheParentOnceTheLastParticleDied) {
    CCParticleSystemQuad* system = standingSystem(0.25f);
    system->retain();
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    int steps = 0;
    for (; steps < 20 && system->getParent(); ++steps) drawFrame();
    // Emits for 3 steps; the last particles die 7 steps later.
    EXPECT_EQ(10, steps);
    EXPECT_EQ(0u, scene->getChildrenCount());
    system->release();
}

TEST_F(ParticleTest, ListsWithAnEmbeddedOrASeparateTexture) {
    std::map<std::string, std::string> embedded = gravityList();
    embedded["textureFileName"] = "spark.png";  // not there: the embedded image is used
    embedded["textureImageData"] = base64(gzip(whitePng(dir)));
    CCParticleSystemQuad* system = CCParticleSystemQuad::create(writeList("embedded.plist", embedded).c_str());
    ASSERT_NE(nullptr, system);
    ASSERT_NE(nullptr, system->getTexture());
    EXPECT_EQ(2u, system->getTexture()->getPixelsWide());
    EXPECT_EQ(16u, system->getTotalParticles());
    EXPECT_FLOAT_EQ(16, system->getEmissionRate());
    EXPECT_FLOAT_EQ(-1, system->getDuration());
    EXPECT_EQ(kCCParticleModeGravity, system->getEmitterMode());
    EXPECT_TRUE(system->getPosition().equals(CCPoint(32, 24)));
    scene->addChild(system);
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(5u, system->getParticleCount());
    EXPECT_TRUE(near({255, 255, 255, 255}, at(32, 24)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(34, 24)));

    // A texture file beside the list, in a folder of its own.
    writeFile(dir / "fx/spark.png", whitePng(dir));
    std::map<std::string, std::string> separate = gravityList();
    separate["textureFileName"] = "spark.png";
    separate["emitterType"] = "1";
    separate["maxRadius"] = "30";
    separate["minRadius"] = "0";
    separate["rotatePerSecond"] = "90";
    CCParticleSystemQuad* radius = CCParticleSystemQuad::create(writeList("fx/ring.plist", separate).c_str());
    ASSERT_NE(nullptr, radius);
    EXPECT_EQ(kCCParticleModeRadius, radius->getEmitterMode());
    EXPECT_FLOAT_EQ(30, radius->getStartRadius());
    EXPECT_FLOAT_EQ(90, radius->getRotatePerSecond());
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->textureForKey((dir / "fx/spark.png").c_str()),
              radius->getTexture());
}

TEST_F(ParticleTest, BadListsMakeNoSystemAndSayWhy) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> changes;  // "" removes the key
        const char* said;
    };
    const std::string png = whitePng(dir);
    const Case cases[] = {
        {"no maxParticles", {{"maxParticles", ""}}, "maxParticles"},
        {"no emitterType", {{"emitterType", ""}}, "emitterType"},
        {"no lifespan", {{"particleLifespan", ""}}, "particleLifespan"},
        {"no speed in gravity mode", {{"speed", ""}}, "speed"},
        {"no radius in radius mode", {{"emitterType", "1"}, {"minRadius", "0"}, {"rotatePerSecond", "0"}}, "maxRadius"},
        {"no particles", {{"maxParticles", "0"}}, "maxParticles"},
        {"too many particles", {{"maxParticles", "20000"}}, "maxParticles"},
        {"a fraction of a particle", {{"maxParticles", "2.5"}}, "maxParticles"},
        {"an unknown mode", {{"emitterType", "2"}}, "emitterType"},
        {"a word for a number", {{"duration", "soon"}}, "duration"},
        {"a word for a colour", {{"finishColorVarianceAlpha", "red"}}, "finishColorVarianceAlpha"},
        {"no blend factor", {{"blendFuncSource", "5"}}, "blendFuncSource"},
        {"a huge blend factor after a bad key", {{"duration", "soon"}, {"blendFuncSource", "1e104"}}, "duration"},
        {"no texture", {{"textureImageData", ""}}, "textureFileName"},
        {"broken base64", {{"textureImageData", "H4sI@@@@"}}, "base64"},
        {"broken gzip", {{"textureImageData", base64("not gzip at all")}}, "gzip"},
        {"no image in the gzip", {{"textureImageData", base64(gzip("not an image"))}}, "no image"},
        {"a truncated gzip", {{"textureImageData", base64(gzip(png).substr(0, 20))}}, "gzip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> keys = gravityList();
        keys["textureImageData"] = base64(gzip(png));
        for (const auto& [key, value] : c.changes) {
            if (value.empty()) {
                keys.erase(key);
            } else {
                keys[key] = value;
            }
        }
        const std::string name = writeList("bad.plist", keys);
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, CCParticleSystemQuad::create(name.c_str()));
        const std::string log = ::testing::internal::GetCapturedStdout();
        // One line of the system's own, naming the cause.
        size_t lines = 0;
        for (size_t at = log.find("CCParticleSystem"); at != std::string::npos;
             at = log.find("CCParticleSystem", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(1u, lines) << log;
        EXPECT_NE(std::string::npos, log.find(c.said, log.find("CCParticleSystem"))) << log;
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCParticleSystemQuad::create("missing.plist"));
    EXPECT_EQ(nullptr, CCParticleSystemQuad::create(nullptr));
    EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(0));
    EXPECT_EQ(nullptr, CCParticleSystemQuad::createWithTotalParticles(CCParticleSystem::kMaxParticles + 1));
    ::testing::internal::GetCapturedStdout();
}

TEST(Base64Test, DecodesTextAndRefusesWhatIsNot) {
    struct Case {
        const char* in;
        int length;  // -1: refused
        const char* out;
    };
    const Case cases[] = {
        {"", 0, ""},      {"TWFu", 3, "Man"}, {"TWE=", 2, "Ma"},        {"TWE", 2, "Ma"},
        {"TQ==", 1, "M"}, {"TQ", 1, "M"},     {"TW\nFu\r\n", 3, "Man"}, {"T", -1, ""},
        {"TQ=a", -1, ""}, {"TQ===", -1, ""},  {"T@Fu", -1, ""},         {"TWFu=", -1, ""},
    };
    for (const Case& c : cases) {
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        const int n = base64Decode(reinterpret_cast<const unsigned char*>(c.in),
                                   static_cast<unsigned int>(std::strlen(c.in)), &out);
        EXPECT_EQ(c.length, n) << c.in;
        if (n >= 0) {
            EXPECT_EQ(std::string(c.out), std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n))) << c.in;
        } else {
            EXPECT_EQ(nullptr, out) << c.in;
        }
        delete[] out;
    }
}

}  // namespace
