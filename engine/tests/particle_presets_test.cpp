// The particle presets' settings as a table, their built-in spot texture,
// and the particle batch node: one draw call for all its systems, the same
// pixels as the systems drawing themselves, and the children it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/CCImage.h"
#include "engine/CCParticleBatchNode.h"
#include "engine/CCParticleExamples.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"
#include "gl_test_support.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

bool same(const ccColor4F& a, const ccColor4F& b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
           std::abs(a.a - b.a) < 1e-6f;
}

class ParticlePresetTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    static unsigned int drawsOf(CCNode* node) {
        g_uNumberOfDraws = 0;
        kmGLPushMatrix();
        node->visit();
        kmGLPopMatrix();
        return g_uNumberOfDraws;
    }

    CCScene* scene = nullptr;
};

struct Preset {
    const char* name;
    std::function<CCParticleSystemQuad*()> make;
    std::function<CCParticleSystemQuad*(unsigned int)> makeWith;
    unsigned int total;
    float duration;
    CCPoint gravity;
    float speed, speedVar, radial, radialVar, tangential, tangentialVar, angle, angleVar;
    CCPoint position, posVar;
    float life, lifeVar, startSize, startSizeVar;
    ccColor4F start, startVar, end, endVar;
    float rate;
    bool additive;
};

#define MAKERS(Class)                                                   \
    [] { return static_cast<CCParticleSystemQuad*>(Class::create()); }, \
        [](unsigned int n) { return static_cast<CCParticleSystemQuad*>(Class::createWithTotalParticles(n)); }

TEST_F(ParticlePresetTest, PresetsHaveTheirDocumentedSettings) {
    // The window is 64 x 48: its middle (32, 24).
    const ccColor4F none{0, 0, 0, 0};
    const ccColor4F black{0, 0, 0, 1};
    const ccColor4F grey{0.5f, 0.5f, 0.5f, 1};
    const Preset presets[] = {
        {"fire",   MAKERS(CCParticleFire),
         250,      -1,
         {0, 0},   60,
         20,       0,
         0,        0,
         0,        90,
         10,       {32, 60},
         {40, 20}, 3,
         0.25f,    54,
         10,       {0.76f, 0.25f, 0.12f, 1},
         none,     black,
         none,     250 / 3.0f,
         true},
        {"fireworks",
         MAKERS(CCParticleFireworks),
         1500,
         -1,
         {0, -90},
         180,
         50,
         0,
         0,
         0,
         0,
         90,
         20,
         {32, 24},
         {0, 0},
         3.5f,
         1,
         8,
         2,
         grey,
         {0.5f, 0.5f, 0.5f, 0.1f},
         {0.1f, 0.1f, 0.1f, 0.2f},
         {0.1f, 0.1f, 0.1f, 0.2f},
         1500 / 3.5f,
         false},
        {"sun",  MAKERS(CCParticleSun),
         350,    -1,
         {0, 0}, 20,
         5,      0,
         0,      0,
         0,      90,
         360,    {32, 24},
         {0, 0}, 1,
         0.5f,   30,
         10,     {0.76f, 0.25f, 0.12f, 1},
         none,   black,
         none,   350,
         true},
        {"galaxy", MAKERS(CCParticleGalaxy),
         200,      -1,
         {0, 0},   60,
         10,       -80,
         0,        80,
         0,        90,
         360,      {32, 24},
         {0, 0},   4,
         1,        37,
         10,       {0.12f, 0.25f, 0.76f, 1},
         none,     black,
         none,     50,
         true},
        {"flower",
         MAKERS(CCParticleFlower),
         250,
         -1,
         {0, 0},
         80,
         10,
         -60,
         0,
         15,
         0,
         90,
         360,
         {32, 24},
         {0, 0},
         4,
         1,
         30,
         10,
         grey,
         {0.5f, 0.5f, 0.5f, 0.5f},
         black,
         none,
         62.5f,
         true},
        {"meteor",
         MAKERS(CCParticleMeteor),
         150,
         -1,
         {-200, 200},
         15,
         5,
         0,
         0,
         0,
         0,
         90,
         360,
         {32, 24},
         {0, 0},
         2,
         1,
         60,
         10,
         {0.2f, 0.4f, 0.7f, 1},
         {0, 0, 0.2f, 0.1f},
         black,
         none,
         75,
         true},
        {"spiral",
         MAKERS(CCParticleSpiral),
         500,
         -1,
         {0, 0},
         150,
         0,
         -380,
         0,
         45,
         0,
         90,
         0,
         {32, 24},
         {0, 0},
         12,
         0,
         20,
         0,
         grey,
         {0.5f, 0.5f, 0.5f, 0},
         grey,
         {0.5f, 0.5f, 0.5f, 0},
         500 / 12.0f,
         false},
        {"explosion",
         MAKERS(CCParticleExplosion),
         700,
         0.1f,
         {0, 0},
         70,
         40,
         0,
         0,
         0,
         0,
         90,
         360,
         {32, 24},
         {0, 0},
         5,
         2,
         15,
         10,
         {0.7f, 0.1f, 0.2f, 1},
         {0.5f, 0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0.5f, 0},
         {0.5f, 0.5f, 0.5f, 0},
         700 / 0.1f,
         false},
        {"smoke",
         MAKERS(CCParticleSmoke),
         200,
         -1,
         {0, 0},
         25,
         10,
         0,
         0,
         0,
         0,
         90,
         5,
         {32, 0},
         {20, 0},
         4,
         1,
         60,
         10,
         {0.8f, 0.8f, 0.8f, 1},
         {0.02f, 0.02f, 0.02f, 0},
         black,
         none,
         50,
         false},
        {"snow",  MAKERS(CCParticleSnow),
         700,     -1,
         {0, -1}, 5,
         1,       0,
         1,       0,
         1,       -90,
         5,       {32, 58},
         {32, 0}, 45,
         15,      10,
         5,       {1, 1, 1, 1},
         none,    {1, 1, 1, 0},
         none,    10,
         false},
        {"rain",    MAKERS(CCParticleRain),
         1000,      -1,
         {10, -10}, 130,
         30,        0,
         1,         0,
         1,         -90,
         5,         {32, 48},
         {32, 0},   4.5f,
         0,         4,
         2,         {0.7f, 0.8f, 1, 1},
         none,      {0.7f, 0.8f, 1, 0.5f},
         none,      20,
         false},
    };
    CCTexture2D* spot = ccParticleDefaultTexture();
    ASSERT_NE(nullptr, spot);
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.name);
        CCParticleSystemQuad* s = p.make();
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(p.total, s->getTotalParticles());
        EXPECT_EQ(kCCParticleModeGravity, s->getEmitterMode());
        EXPECT_FLOAT_EQ(p.duration, s->getDuration());
        EXPECT_EQ(p.gravity, s->getGravity());
        EXPECT_FLOAT_EQ(p.speed, s->getSpeed());
        EXPECT_FLOAT_EQ(p.speedVar, s->getSpeedVar());
        EXPECT_FLOAT_EQ(p.radial, s->getRadialAccel());
        EXPECT_FLOAT_EQ(p.radialVar, s->getRadialAccelVar());
        EXPECT_FLOAT_EQ(p.tangential, s->getTangentialAccel());
        EXPECT_FLOAT_EQ(p.tangentialVar, s->getTangentialAccelVar());
        EXPECT_FLOAT_EQ(p.angle, s->getAngle());
        EXPECT_FLOAT_EQ(p.angleVar, s->getAngleVar());
        EXPECT_EQ(p.position, s->getPosition());
        EXPECT_EQ(p.posVar, s->getPosVar());
        EXPECT_FLOAT_EQ(p.life, s->getLife());
        EXPECT_FLOAT_EQ(p.lifeVar, s->getLifeVar());
        EXPECT_FLOAT_EQ(p.startSize, s->getStartSize());
        EXPECT_FLOAT_EQ(p.startSizeVar, s->getStartSizeVar());
        EXPECT_FLOAT_EQ(kCCParticleStartSizeEqualToEndSize, s->getEndSize());
        EXPECT_TRUE(same(p.start, s->getStartColor()));
        EXPECT_TRUE(same(p.startVar, s->getStartColorVar()));
        EXPECT_TRUE(same(p.end, s->getEndColor()));
        EXPECT_TRUE(same(p.endVar, s->getEndColorVar()));
        EXPECT_FLOAT_EQ(p.rate, s->getEmissionRate());
        EXPECT_EQ(p.additive, s->isBlendAdditive());
        EXPECT_EQ(spot, s->getTexture());
        // Another count keeps the settings; the rate follows the count.
        CCParticleSystemQuad* forty = p.makeWith(40);
        ASSERT_NE(nullptr, forty);
        EXPECT_EQ(40u, forty->getTotalParticles());
        EXPECT_FLOAT_EQ(p.speed, forty->getSpeed());
        if (p.rate != 10 && p.rate != 20) {
            EXPECT_FLOAT_EQ(p.rate * 40 / static_cast<float>(p.total), forty->getEmissionRate());
        }
        EXPECT_EQ(nullptr, p.makeWith(0));
    }
}

TEST_F(ParticlePresetTest, TheSpotTextureIsASoftRoundSpot) {
    CCTexture2D* spot = ccParticleDefaultTexture();
    ASSERT_NE(nullptr, spot);
    EXPECT_EQ(spot, ccParticleDefaultTexture());
    EXPECT_EQ(32u, spot->getPixelsWide());
    EXPECT_EQ(32u, spot->getPixelsHigh());
    CCSprite* sprite = CCSprite::createWithTexture(spot);
    sprite->setPosition(CCPoint(32, 24));
    scene->addChild(sprite);
    drawFrame();
    // White in the middle over black, fading outward, nothing at the corners.
    EXPECT_GE(at(31, 23).r, 250);
    const int quarter = at(31 + 8, 23).r;
    EXPECT_GT(quarter, 60);
    EXPECT_LT(quarter, 200);
    EXPECT_TRUE(near(Pixel{0, 0, 0, 255}, at(16, 8)));
    EXPECT_EQ(at(31 - 8, 23).r, at(32 + 8, 23).r);  // round: the same both sides
}

TEST_F(ParticlePresetTest, ABatchNodeDrawsItsSystemsInOneCallWithTheSamePixels) {
    std::vector<CCParticleSystemQuad*> systems;
    const CCPoint places[] = {{16, 24}, {32, 30}, {48, 20}};
    for (const CCPoint& place : places) {
        // Still, opaque particles that outlive the test.
        CCParticleSystemQuad* s = CCParticleSystemQuad::createWithTotalParticles(20);
        s->setTexture(ccParticleDefaultTexture());
        s->setRandomSeed(static_cast<uint32_t>(place.x));
        s->setLife(100);
        s->setEmissionRate(2000);
        s->setStartSize(6);
        s->setEndSize(kCCParticleStartSizeEqualToEndSize);
        s->setStartColor(ccColor4F{1, 0.5f, 0.25f, 1});
        s->setEndColor(ccColor4F{1, 0.5f, 0.25f, 1});
        s->setPosVar(CCPoint(10, 10));
        s->setPositionType(kCCPositionTypeGrouped);
        s->setPosition(place);
        s->setRotation(place.x);  // the batch places particles by each system's transform
        scene->addChild(s);
        systems.push_back(s);
    }
    for (int i = 0; i < 3; ++i) drawFrame();
    for (CCParticleSystemQuad* s : systems) ASSERT_EQ(20u, s->getParticleCount());
    EXPECT_EQ(3u, drawsOf(scene));
    const std::vector<unsigned char> alone = pixels_;
    size_t lit = 0;
    for (size_t i = 0; i < alone.size(); i += 4) lit += alone[i] > 0;
    EXPECT_GT(lit, 300u);

    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(ccParticleDefaultTexture());
    ASSERT_NE(nullptr, batch);
    scene->addChild(batch);
    for (CCParticleSystemQuad* s : systems) {
        s->retain();
        s->removeFromParent();
        batch->addChild(s);
        s->release();
        EXPECT_EQ(batch, s->getBatchNode());
    }
    drawFrame();
    EXPECT_EQ(1u, drawsOf(scene));
    ASSERT_EQ(alone.size(), pixels_.size());
    size_t differing = 0;
    for (size_t i = 0; i < alone.size(); ++i) differing += std::abs(alone[i] - pixels_[i]) > 1;
    EXPECT_EQ(0u, differing);

    // Out of the batch a system draws itself again.
    CCParticleSystemQuad* first = systems[0];
    first->retain();
    batch->removeChildAtIndex(0, false);
    scene->addChild(first);
    first->release();
    EXPECT_EQ(nullptr, first->getBatchNode());
    EXPECT_EQ(2u, drawsOf(scene));
    EXPECT_EQ(2u, batch->getChildrenCount());
}

TEST_F(ParticlePresetTest, ABatchNodeRefusesOtherTexturesAndNodesAndTakesTheFirstBlending) {
    CCParticleBatchNode* batch = CCParticleBatchNode::createWithTexture(ccParticleDefaultTexture());
    ASSERT_NE(nullptr, batch);
    CCParticleFire* fire = CCParticleFire::create();
    batch->addChild(fire);
    EXPECT_TRUE(batch->getBlendFunc().src == GL_SRC_ALPHA && batch->getBlendFunc().dst == GL_ONE);
    std::vector<unsigned char> white(2 * 2 * 4, 255);
    CCImage* image = new CCImage();
    image->initWithImageData(white.data(), static_cast<int>(white.size()), CCImage::kFmtRawData, 2, 2);
    CCTexture2D* other = CCTextureCache::sharedTextureCache()->addUIImage(image, "batch-other");
    image->release();
    CCParticleSystemQuad* stranger = CCParticleSmoke::create();
    stranger->setTexture(other);
    ::testing::internal::CaptureStdout();
    batch->addChild(stranger);
    batch->addChild(CCSprite::createWithTexture(ccParticleDefaultTexture()));
    batch->removeChildAtIndex(5, true);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(3, std::count(out.begin(), out.end(), '\n')) << out;
    EXPECT_EQ(nullptr, stranger->getParent());
    EXPECT_EQ(1u, batch->getChildrenCount());
    batch->insertChild(CCParticleSun::create(), 0);
    EXPECT_EQ(2u, batch->getChildrenCount());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCParticleBatchNode::create("absent.png"));
    EXPECT_EQ(nullptr, CCParticleBatchNode::createWithTexture(nullptr));
    ::testing::internal::GetCapturedStdout();
}

}  // namespace
