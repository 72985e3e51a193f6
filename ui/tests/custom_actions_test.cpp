// The interface's interval actions: the camera turns of the card flip with
// their angle folding and eye positions (and the mirrored pixels at the end
// of a half turn), the frames and loops of CCAnimateWithMixedSprite, and the
// particle emission action, each also run by the action manager with a fixed
// time step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/CCAnimation.h"
#include "engine/CCCamera.h"
#include "engine/CCLayer.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCSpriteFrame.h"
#include "shader_test_support.h"
#include "ui/AniMixedSprite.h"
#include "ui/CustomActions.h"

using namespace cocos2d;
using engine_testing::near;
using namespace ui_testing;

namespace {

// The eye's direction: its position over the eye distance.
std::vector<float> eyeDirection(CCNode* node) {
    float x = 0, y = 0, z = 0;
    node->getCamera()->getEyeXYZ(&x, &y, &z);
    const float d = CCCamera::getZEye();
    return {x / d, y / d, z / d};
}

void expectDirection(const std::vector<float>& expected, const std::vector<float>& actual) {
    ASSERT_EQ(3u, actual.size());
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(expected[i], actual[i], 1e-5) << "component " << i;
}

using CustomActionsTest = ShaderSceneTest;

TEST_F(CustomActionsTest, CameraTurnsFoldTheirAnglesAndPlaceTheEye) {
    struct Case {
        float from, to;
        float start, delta;
    };
    for (const Case& c : {Case{0, 270, 0, -90}, Case{720, 90, 0, 90}, Case{-400, -10, -40, 30}, Case{10, 200, 10, -170},
                          Case{350, 10, 350, 20}}) {
        SCOPED_TRACE(c.from);
        CCRotateWithYAxis* turn = CCRotateWithYAxis::create(1, c.from, c.to);
        ASSERT_NE(nullptr, turn);
        CCNode* node = CCNode::create();
        turn->startWithTarget(node);
        EXPECT_FLOAT_EQ(c.start, turn->getStartAngle());
        EXPECT_FLOAT_EQ(c.delta, turn->getAngleDelta());
        turn->stop();
    }

    // Half way through a quarter turn back: 45 degrees short of the start.
    CCNode* node = CCNode::create();
    CCRotateWithYAxis* turnY = CCRotateWithYAxis::create(1, 0, 270);
    turnY->startWithTarget(node);
    turnY->update(0.5f);
    const float r = 0.70710678f;
    expectDirection({-r, 0, r}, eyeDirection(node));
    turnY->update(1);
    expectDirection({-1, 0, 0}, eyeDirection(node));
    turnY->stop();

    CCRotateWithXAxis* turnX = CCRotateWithXAxis::create(2, 0, 90);
    turnX->startWithTarget(node);
    turnX->update(0.5f);
    expectDirection({0, r, r}, eyeDirection(node));
    turnX->stop();

    // Copies turn the same way.
    auto* copy = static_cast<CCRotateWithXAxis*>(turnX->copy()->autorelease());
    EXPECT_FLOAT_EQ(2, copy->getDuration());
    copy->startWithTarget(node);
    copy->update(1);
    expectDirection({0, 1, 0}, eyeDirection(node));
    copy->stop();
}

TEST_F(CustomActionsTest, AHalfTurnRunByTheActionManagerShowsTheBack) {
    // A card: red left half, blue right half, centred at (32, 24).
    CCNode* card = CCNode::create();
    card->setContentSize(CCSize(40, 20));
    card->setAnchorPoint(CCPoint(0.5f, 0.5f));
    card->setPosition(32, 24);
    CCLayerColor* left = CCLayerColor::create(ccc4(255, 0, 0, 255), 15, 20);
    CCLayerColor* right = CCLayerColor::create(ccc4(0, 0, 255, 255), 15, 20);
    right->setPosition(25, 0);
    card->addChild(left);
    card->addChild(right);
    scene->addChild(card);
    drawFrame();  // the scene enters
    EXPECT_TRUE(near(kRed, at(14, 24)));
    card->runAction(CCRotateWithYAxis::create(0.5f, 0, 180));
    for (int i = 0; i < 20; ++i) drawFrame();
    EXPECT_EQ(0u, card->numberOfRunningActions());
    EXPECT_TRUE(near(kBlue, at(14, 24)));
    EXPECT_TRUE(near(kRed, at(48, 24)));
}

class AnimateWithMixedSpriteTest : public ShaderSceneTest {
protected:
    // Frames of 8 x 8, one colour each, with these delay units.
    CCAnimation* animation(const std::vector<float>& units, unsigned int loops, float delayPerUnit = 0.1f) {
        CCArray* frames = CCArray::create();
        for (size_t i = 0; i < units.size(); ++i) {
            const unsigned char shade = static_cast<unsigned char>(40 * (i + 1));
            CCTexture2D* t = solid("unit" + std::to_string(i), 8, 8, {shade, shade, shade, 255});
            auto* frame = new CCAnimationFrame();
            frame->initWithSpriteFrame(CCSpriteFrame::createWithTexture(t, CCRect(0, 0, 8, 8)), units[i], nullptr);
            frames->addObject(frame);
            frame->release();
        }
        return CCAnimation::create(frames, delayPerUnit, loops);
    }
};

TEST_F(AnimateWithMixedSpriteTest, SplitTimesLoopsAndTheLastFrame) {
    AniMixedSprite* sprite = AniMixedSprite::create(animation({1, 1, 2, 1}, 2), nullptr);
    CCAnimateWithMixedSprite* action = CCAnimateWithMixedSprite::create(sprite);
    EXPECT_EQ((std::vector<float>{0, 0.2f, 0.4f, 0.8f}), action->getSplitTimes());
    EXPECT_FLOAT_EQ(1.0f, action->getDuration());  // 5 units of 0.1 s, twice
    EXPECT_EQ(sprite, action->getAnimation());
    action->startWithTarget(sprite);
    struct Step {
        float t;
        int frame;
    };
    for (const Step& s : {Step{0, 0}, Step{0.1f, 1}, Step{0.25f, 2}, Step{0.45f, 3}, Step{0.55f, 0}, Step{0.65f, 1},
                          Step{0.8f, 2}, Step{1.0f, 3}}) {
        action->update(s.t);
        EXPECT_EQ(s.frame, sprite->getCurrentFrameIdx()) << "t " << s.t;
    }
    action->stop();
    EXPECT_EQ(3, sprite->getCurrentFrameIdx());

    // Frames that take no time all start at once.
    AniMixedSprite* instant = AniMixedSprite::create(animation({0, 0, 0}, 1), nullptr);
    EXPECT_EQ((std::vector<float>{0, 0, 0}), CCAnimateWithMixedSprite::create(instant)->getSplitTimes());
}

TEST_F(AnimateWithMixedSpriteTest, RunByTheActionManagerAndOnTargetsThatCannotPlay) {
    // Steps and delays exact in binary: 0.5 s in steps of 1/32 s, each frame
    // shown for 4 steps (the first step counts as none).
    CCDirector::sharedDirector()->setFixedDeltaTime(1.0f / 32);
    AniMixedSprite* sprite = AniMixedSprite::create(animation({1, 1, 1, 1}, 1, 0.125f), nullptr);
    sprite->setPosition(32, 24);
    scene->addChild(sprite);
    drawFrame();
    sprite->runAction(CCAnimateWithMixedSprite::create(sprite));
    std::vector<int> shown;
    for (int i = 0; i < 17; ++i) {
        drawFrame();
        shown.push_back(sprite->getCurrentFrameIdx());
    }
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3}), shown);
    EXPECT_EQ(0u, sprite->numberOfRunningActions());
    EXPECT_TRUE(near({160, 160, 160, 255}, at(32, 24)));

    // Not an AniMixedSprite, or one without an animation: nothing happens.
    CCNode* plain = CCNode::create();
    scene->addChild(plain);
    plain->runAction(CCAnimateWithMixedSprite::create(sprite));
    AniMixedSprite* empty = AniMixedSprite::create();
    scene->addChild(empty);
    CCAnimateWithMixedSprite* idle = CCAnimateWithMixedSprite::create(empty);
    EXPECT_FALSE(idle->initWithAnimation(empty));
    EXPECT_FALSE(idle->initWithAnimation(nullptr));
    empty->runAction(idle);
    empty->runAction(CCAnimateWithMixedSprite::create(nullptr));
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(0, empty->getCurrentFrameIdx());

    // A copy plays the same sprite.
    auto* copy =
        static_cast<CCAnimateWithMixedSprite*>(CCAnimateWithMixedSprite::create(sprite)->copy()->autorelease());
    EXPECT_EQ(sprite, copy->getAnimation());
    EXPECT_EQ(4u, copy->getSplitTimes().size());
}

TEST_F(CustomActionsTest, ParticleEmissionAsAnAction) {
    CCNode* target = CCNode::create();
    scene->addChild(target);
    drawFrame();  // the scene enters

    CCParticleSystemQuad* forever = CCParticleSystemQuad::createWithTotalParticles(4);
    forever->setDuration(kCCParticleDurationInfinity);
    CCParticleEmiiter* endless = CCParticleEmiiter::create(forever);
    ASSERT_NE(nullptr, endless);
    EXPECT_FLOAT_EQ(100000, endless->getDuration());
    EXPECT_EQ(forever, endless->getParticle());
    EXPECT_EQ(nullptr, CCParticleEmiiter::create(nullptr));

    // A copy shares the system; the same system set again stays alive.
    auto* copy = static_cast<CCParticleEmiiter*>(endless->copy()->autorelease());
    EXPECT_EQ(forever, copy->getParticle());
    EXPECT_FLOAT_EQ(100000, copy->getDuration());
    const unsigned int held = forever->retainCount();
    copy->setParticle(forever);
    EXPECT_EQ(held, forever->retainCount());

    // Starting restarts the system, whatever the target; the action lasts
    // the system's duration.
    CCParticleSystemQuad* brief = CCParticleSystemQuad::createWithTotalParticles(4);
    brief->setDuration(2);
    brief->stopSystem();
    EXPECT_FALSE(brief->isActive());
    CCParticleEmiiter* twoSeconds = CCParticleEmiiter::create(brief);
    EXPECT_FLOAT_EQ(2, twoSeconds->getDuration());
    target->runAction(twoSeconds);
    drawFrame();
    EXPECT_TRUE(brief->isActive());
    EXPECT_EQ(1u, target->numberOfRunningActions());
    for (int i = 0; i < 61; ++i) drawFrame();
    EXPECT_EQ(0u, target->numberOfRunningActions());
}

}  // namespace
