// The path, skew, blink, spline, tween, camera and one-action composite
// actions and every ease curve: one table of (action, t) -> node state at
// t = 0, 1/2 and 1 (and a time inside where the ends say little), values
// worked from each action's definition; reverses that bring a node back,
// copies that run as their originals; speed and follow stepped by the
// scheduler; the flips drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/CCActionCamera.h"
#include "engine/CCActionCatmullRom.h"
#include "engine/CCActionEase.h"
#include "engine/CCActionInstant.h"
#include "engine/CCActionInterval.h"
#include "engine/CCActionManager.h"
#include "engine/CCActionTween.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCCamera.h"
#include "engine/CCDirector.h"
#include "engine/CCLayer.h"
#include "engine/CCNode.h"
#include "engine/CCScene.h"
#include "engine/CCScheduler.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;

namespace {

constexpr float kStep = 0.25f;

void tick(float dt = kStep) { CCDirector::sharedDirector()->getScheduler()->update(dt); }

struct NodeState {
    CCPoint position;
    float skewX, skewY, rotation, scale;
    int opacity;
    bool visible;
};

NodeState stateOf(CCNodeRGBA* n) {
    return NodeState{n->getPosition(), n->getSkewX(),   n->getSkewY(), n->getRotation(),
                     n->getScaleX(),   n->getOpacity(), n->isVisible()};
}

void expectState(const NodeState& expected, const NodeState& actual) {
    EXPECT_NEAR(expected.position.x, actual.position.x, 1e-3);
    EXPECT_NEAR(expected.position.y, actual.position.y, 1e-3);
    EXPECT_NEAR(expected.skewX, actual.skewX, 1e-3);
    EXPECT_NEAR(expected.skewY, actual.skewY, 1e-3);
    EXPECT_NEAR(expected.rotation, actual.rotation, 1e-3);
    EXPECT_NEAR(expected.scale, actual.scale, 1e-5);
    EXPECT_EQ(expected.opacity, actual.opacity);
    EXPECT_EQ(expected.visible, actual.visible);
}

using Change = std::function<void(NodeState*)>;

Change at(float x, float y) {
    return [=](NodeState* s) { s->position = CCPoint(x, y); };
}
Change skew(float x, float y) {
    return [=](NodeState* s) { s->skewX = x, s->skewY = y; };
}
Change visible(bool v) {
    return [=](NodeState* s) { s->visible = v; };
}

struct Moment {
    float t;
    Change expect;  // from the prepared state
};

struct MotionCase {
    const char* name;
    std::function<void(CCNodeRGBA*)> prepare;
    std::function<CCActionInterval*()> make;
    std::vector<Moment> moments;
    Change afterStop;  // null: as after the last moment
};

CCPointArray* threePoints() {
    CCPointArray* points = CCPointArray::create(3);
    points->addControlPoint(ccp(0, 0));
    points->addControlPoint(ccp(100, 0));
    points->addControlPoint(ccp(100, 100));
    return points;
}

ccBezierConfig arch(const CCPoint& origin) {
    ccBezierConfig c;
    c.controlPoint_1 = origin + ccp(0, 100);
    c.controlPoint_2 = origin + ccp(100, 100);
    c.endPosition = origin + ccp(100, 0);
    return c;
}

std::vector<MotionCase> motionCases() {
    auto none = [](CCNodeRGBA*) {};
    auto from = [](float x, float y) { return [=](CCNodeRGBA* n) { n->setPosition(x, y); }; };
    auto same = [](NodeState*) {};
    return {
        {"skew to",
         none,
         [] { return CCSkewTo::create(1, 40, -20); },
         {{0, skew(0, 0)}, {0.5f, skew(20, -10)}, {1, skew(40, -20)}},
         nullptr},
        {"skew to the short way",
         [](CCNodeRGBA* n) { n->setSkewX(170); },
         [] { return CCSkewTo::create(1, -170, 0); },
         {{0, skew(170, 0)}, {0.5f, skew(180, 0)}, {1, skew(190, 0)}},
         nullptr},
        {"skew by",
         [](CCNodeRGBA* n) { n->setSkewX(10); },
         [] { return CCSkewBy::create(1, 30, 10); },
         {{0, skew(10, 0)}, {0.5f, skew(25, 5)}, {1, skew(40, 10)}},
         nullptr},
        // One hop of 50: its top (4h f(1 - f) at f = 1/2) halfway.
        {"jump by",
         none,
         [] { return CCJumpBy::create(1, ccp(100, 20), 50, 1); },
         {{0, at(0, 0)}, {0.5f, at(50, 60)}, {1, at(100, 20)}},
         nullptr},
        // Three hops: halfway is the top of the second.
        {"jump to",
         from(10, 10),
         [] { return CCJumpTo::create(1, ccp(110, 30), 40, 3); },
         {{0, at(10, 10)}, {0.5f, at(60, 60)}, {1, at(110, 30)}},
         nullptr},
        // At 1/2 the weights are 1/8, 3/8, 3/8, 1/8.
        {"bezier by",
         from(10, 10),
         [] { return CCBezierBy::create(1, arch(CCPointZero)); },
         {{0, at(10, 10)}, {0.5f, at(60, 85)}, {1, at(110, 10)}},
         nullptr},
        {"bezier to",
         from(10, 10),
         [] { return CCBezierTo::create(1, arch(ccp(10, 10))); },
         {{0, at(10, 10)}, {0.5f, at(60, 85)}, {1, at(110, 10)}},
         nullptr},
        // Two blinks: hidden for the first half of each half, shown for the
        // second; shown again once stopped.
        {"blink",
         none,
         [] { return CCBlink::create(1, 2); },
         {{0, visible(false)},
          {0.375f, visible(true)},
          {0.5f, visible(false)},
          {0.875f, visible(true)},
          {1, visible(false)}},
         visible(true)},
        {"blink that starts hidden ends hidden",
         [](CCNodeRGBA* n) { n->setVisible(false); },
         [] { return CCBlink::create(1, 2); },
         {{0.375f, visible(true)}},
         visible(false)},
        {"no blinks leave the node alone",
         none,
         [] { return CCBlink::create(1, 0); },
         {{0, same}, {0.5f, same}, {1, same}},
         nullptr},
        {"reverse time",
         none,
         [] { return CCReverseTime::create(CCMoveBy::create(1, ccp(100, 0))); },
         {{0, at(100, 0)}, {0.5f, at(50, 0)}, {1, at(0, 0)}},
         nullptr},
        // Tension 0: the tangents at each point are half the chord around
        // it; at a quarter (the middle of the first segment) the weights are
        // -1/16, 9/16, 9/16, -1/16.
        {"cardinal spline to",
         none,
         [] { return CCCardinalSplineTo::create(1, threePoints(), 0); },
         {{0, at(0, 0)}, {0.25f, at(50, -6.25f)}, {0.5f, at(100, 0)}, {1, at(100, 100)}},
         nullptr},
        {"cardinal spline to, tension 1: no tangents",
         none,
         [] { return CCCardinalSplineTo::create(1, threePoints(), 1); },
         {{0.25f, at(50, 0)}, {0.5f, at(100, 0)}, {0.75f, at(100, 50)}},
         nullptr},
        {"catmull-rom to: tension 1/2",
         none,
         [] { return CCCatmullRomTo::create(1, threePoints()); },
         {{0, at(0, 0)}, {0.25f, at(50, -3.125f)}, {0.5f, at(100, 0)}, {1, at(100, 100)}},
         nullptr},
        {"cardinal spline by",
         from(10, 10),
         [] { return CCCardinalSplineBy::create(1, threePoints(), 0); },
         {{0, at(10, 10)}, {0.25f, at(60, 3.75f)}, {0.5f, at(110, 10)}, {1, at(110, 110)}},
         nullptr},
        {"catmull-rom by",
         from(10, 10),
         [] { return CCCatmullRomBy::create(1, threePoints()); },
         {{0.25f, at(60, 6.875f)}, {1, at(110, 110)}},
         nullptr},
        {"tween of x",
         none,
         [] { return CCActionTween::create(1, "x", 10, 30); },
         {{0, at(10, 0)}, {0.5f, at(20, 0)}, {1, at(30, 0)}},
         nullptr},
        {"tween of opacity",
         none,
         [] { return CCActionTween::create(1, "opacity", 255, 0); },
         {{0, same}, {0.5f, [](NodeState* s) { s->opacity = 127; }}, {1, [](NodeState* s) { s->opacity = 0; }}},
         nullptr},
        {"tween of scale and an unknown key",
         none,
         [] {
             return CCSpawn::createWithTwoActions(CCActionTween::create(1, "scale", 1, 3),
                                                  CCActionTween::create(1, "colour", 0, 1));
         },
         {{0.5f, [](NodeState* s) { s->scale = 2; }}, {1, [](NodeState* s) { s->scale = 3; }}},
         nullptr},
    };
}

class MotionTest : public ::testing::Test {
protected:
    void TearDown() override {
        CCDirector::sharedDirector()->getActionManager()->removeAllActions();
        CCPoolManager::sharedPoolManager()->pop();
    }
};

TEST_F(MotionTest, TableOfActionsAtTheirTimes) {
    for (const MotionCase& c : motionCases()) {
        SCOPED_TRACE(c.name);
        CCNodeRGBA* node = CCNodeRGBA::create();
        c.prepare(node);
        const NodeState prepared = stateOf(node);
        CCActionInterval* action = c.make();
        ASSERT_NE(nullptr, action);
        action->startWithTarget(node);
        NodeState expected = prepared;
        for (const Moment& m : c.moments) {
            SCOPED_TRACE(m.t);
            action->update(m.t);
            expected = prepared;
            m.expect(&expected);
            expectState(expected, stateOf(node));
        }
        action->stop();
        if (c.afterStop) {
            expected = prepared;
            c.afterStop(&expected);
        }
        expectState(expected, stateOf(node));
    }
}

// An inner action that keeps the last time it was given.
class Probe : public CCActionInterval {
public:
    static Probe* create() {
        Probe* p = new Probe();
        p->initWithDuration(1);
        p->autorelease();
        return p;
    }
    void update(float t) override { last = t; }
    float last = -1;
};

struct EaseCase {
    const char* name;
    std::function<CCActionInterval*(CCActionInterval*)> make;
    float atHalf;  // the curve at 1/2; every curve is 0 at 0 and 1 at 1
};

const float kSqrtHalf = std::sqrt(0.5f);

std::vector<EaseCase> easeCases() {
    return {
        {"ease", [](CCActionInterval* a) { return CCActionEase::create(a); }, 0.5f},
        {"rate action", [](CCActionInterval* a) { return CCEaseRateAction::create(a, 3); }, 0.5f},
        {"in, rate 2: t^2", [](CCActionInterval* a) { return CCEaseIn::create(a, 2); }, 0.25f},
        {"out, rate 2: t^(1/2)", [](CCActionInterval* a) { return CCEaseOut::create(a, 2); }, kSqrtHalf},
        {"in out, rate 3", [](CCActionInterval* a) { return CCEaseInOut::create(a, 3); }, 0.5f},
        {"exponential in: 2^(10(t - 1)) - 0.001", [](CCActionInterval* a) { return CCEaseExponentialIn::create(a); },
         0.03025f},
        {"exponential out: 1 - 2^(-10t)", [](CCActionInterval* a) { return CCEaseExponentialOut::create(a); },
         0.96875f},
        {"exponential in out", [](CCActionInterval* a) { return CCEaseExponentialInOut::create(a); }, 0.5f},
        {"sine in: 1 - cos(t pi/2)", [](CCActionInterval* a) { return CCEaseSineIn::create(a); }, 1 - kSqrtHalf},
        {"sine out: sin(t pi/2)", [](CCActionInterval* a) { return CCEaseSineOut::create(a); }, kSqrtHalf},
        {"sine in out", [](CCActionInterval* a) { return CCEaseSineInOut::create(a); }, 0.5f},
        {"elastic in, period 0.3", [](CCActionInterval* a) { return CCEaseElasticIn::create(a); }, -0.015625f},
        {"elastic out, period 0.3", [](CCActionInterval* a) { return CCEaseElasticOut::create(a, 0.3f); }, 1.015625f},
        {"elastic in out", [](CCActionInterval* a) { return CCEaseElasticInOut::create(a); }, 0.5f},
        {"bounce, the base: no curve", [](CCActionInterval* a) { return CCEaseBounce::create(a); }, 0.5f},
        // 1/2 falls on the second bounce: 7.5625 (t - 1.5/2.75)^2 + 0.75.
        {"bounce in", [](CCActionInterval* a) { return CCEaseBounceIn::create(a); }, 0.234375f},
        {"bounce out", [](CCActionInterval* a) { return CCEaseBounceOut::create(a); }, 0.765625f},
        {"bounce in out", [](CCActionInterval* a) { return CCEaseBounceInOut::create(a); }, 0.5f},
        // t^2 ((s + 1) t - s) with s = 1.70158.
        {"back in", [](CCActionInterval* a) { return CCEaseBackIn::create(a); }, -0.0876975f},
        {"back out", [](CCActionInterval* a) { return CCEaseBackOut::create(a); }, 1.0876975f},
        {"back in out", [](CCActionInterval* a) { return CCEaseBackInOut::create(a); }, 0.5f},
    };
}

TEST_F(MotionTest, EveryEaseAtZeroHalfAndOne) {
    CCNode* node = CCNode::create();
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        Probe* probe = Probe::create();
        CCActionInterval* ease = c.make(probe);
        ASSERT_NE(nullptr, ease);
        ease->startWithTarget(node);
        ease->update(0);
        EXPECT_NEAR(0, probe->last, 1e-5);
        ease->update(0.5f);
        EXPECT_NEAR(c.atHalf, probe->last, 1e-5);
        ease->update(1);
        EXPECT_NEAR(1, probe->last, 1e-5);
        ease->stop();
    }
    CCEaseBounce* bounce = CCEaseBounce::create(Probe::create());
    EXPECT_FLOAT_EQ(0.765625f, bounce->bounceTime(0.5f));
    EXPECT_FLOAT_EQ(1, bounce->bounceTime(1));
}

// Runs `seconds` of an action on a fresh node through the scheduler.
NodeState ranFor(CCAction* action, float seconds, const CCPoint& start = CCPointZero) {
    CCNodeRGBA* node = CCNodeRGBA::create();
    node->setPosition(start);
    node->onEnter();
    node->runAction(action);
    tick();
    for (float t = 0; t < seconds; t += kStep) tick();
    const NodeState state = stateOf(node);
    node->onExit();
    node->cleanup();
    return state;
}

TEST_F(MotionTest, ReversesBringTheNodeBack) {
    struct Row {
        const char* name;
        std::function<CCActionInterval*()> make;
        float endX;  // from 7
    };
    const Row rows[] = {
        {"skew by", [] { return CCSkewBy::create(1, 30, -10); }, 7},
        {"jump by", [] { return CCJumpBy::create(1, ccp(40, 10), 30, 2); }, 7},
        {"bezier by", [] { return CCBezierBy::create(1, arch(ccp(5, 5))); }, 7},
        {"cardinal spline by", [] { return CCCardinalSplineBy::create(1, threePoints(), 0.2f); }, 7},
        {"catmull-rom by", [] { return CCCatmullRomBy::create(1, threePoints()); }, 7},
        // A tween goes back to its own start.
        {"tween", [] { return CCActionTween::create(1, "x", 0, 50); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCActionInterval* forward = row.make();
        CCActionInterval* back = forward->reverse();
        ASSERT_NE(nullptr, back);
        const NodeState end = ranFor(CCSequence::createWithTwoActions(forward, back), 2, ccp(7, 9));
        EXPECT_NEAR(row.endX, end.position.x, 1e-3);
        EXPECT_NEAR(9, end.position.y, 1e-3);
        EXPECT_NEAR(0, end.skewX, 1e-3);
        EXPECT_NEAR(0, end.skewY, 1e-3);
    }
    // The reverse of a bezier walks the same curve: halfway back is the
    // curve's middle.
    CCBezierBy* curve = CCBezierBy::create(1, arch(CCPointZero));
    const NodeState middle = ranFor(CCSequence::createWithTwoActions(curve, curve->reverse()), 1.5f);
    EXPECT_NEAR(50, middle.position.x, 1e-3);
    EXPECT_NEAR(75, middle.position.y, 1e-3);
    // A spline to runs its points backwards.
    const NodeState backwards = ranFor(CCCardinalSplineTo::create(1, threePoints(), 0)->reverse(), 0.5f);
    EXPECT_NEAR(100, backwards.position.x, 1e-3);
    EXPECT_NEAR(0, backwards.position.y, 1e-3);

    // Actions to a place have no reverse.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCSkewTo::create(1, 1, 1)->reverse());
    EXPECT_EQ(nullptr, CCJumpTo::create(1, ccp(1, 1), 1, 1)->reverse());
    EXPECT_EQ(nullptr, CCBezierTo::create(1, arch(CCPointZero))->reverse());
    ::testing::internal::GetCapturedStdout();
    // Flips flip back; a blink blinks again.
    auto* flip = dynamic_cast<CCFlipX*>(CCFlipX::create(true)->reverse());
    ASSERT_NE(nullptr, flip);
    EXPECT_NE(nullptr, dynamic_cast<CCBlink*>(CCBlink::create(1, 3)->reverse()));
}

TEST_F(MotionTest, CopiesRunAsTheirOriginals) {
    const std::vector<std::function<CCActionInterval*()>> makers = {
        [] { return CCSkewTo::create(1, 40, -20); },
        [] { return CCSkewBy::create(1, 4, 2); },
        [] { return CCJumpTo::create(1, ccp(110, 30), 40, 3); },
        [] { return CCBezierTo::create(1, arch(ccp(3, 4))); },
        [] { return CCBlink::create(1, 3); },
        [] { return CCReverseTime::create(CCJumpBy::create(1, ccp(9, 9), 5, 1)); },
        [] { return CCCatmullRomBy::create(1, threePoints()); },
        [] { return CCCardinalSplineTo::create(1, threePoints(), 0.3f); },
        [] { return CCActionTween::create(1, "y", 3, -7); },
        [] { return CCEaseBounceOut::create(CCMoveBy::create(1, ccp(10, 0))); },
    };
    for (size_t i = 0; i < makers.size(); ++i) {
        SCOPED_TRACE(i);
        CCActionInterval* original = makers[i]();
        auto* copy = static_cast<CCActionInterval*>(original->copy()->autorelease());
        EXPECT_EQ(typeid(*original), typeid(*copy));
        EXPECT_FLOAT_EQ(original->getDuration(), copy->getDuration());
        const NodeState a = ranFor(original, 0.75f, ccp(1, 2));
        const NodeState b = ranFor(copy, 0.75f, ccp(1, 2));
        expectState(a, b);
    }
    // A spline's copy walks a list of its own.
    CCPointArray* points = threePoints();
    CCCardinalSplineTo* spline = CCCardinalSplineTo::create(1, points, 0);
    auto* copy = static_cast<CCCardinalSplineTo*>(spline->copy()->autorelease());
    points->removeControlPointAtIndex(2);
    EXPECT_EQ(3u, copy->getPoints()->count());
}

TEST_F(MotionTest, PointArrays) {
    CCPointArray* points = threePoints();
    CCPoint p(5, 5);
    points->insertControlPoint(p, 1);
    CCPoint q(7, 7);
    points->replaceControlPoint(q, 0);
    points->replaceControlPoint(q, 99);  // past the end: nothing
    points->removeControlPointAtIndex(99);
    ASSERT_EQ(4u, points->count());
    EXPECT_TRUE(points->getControlPointAtIndex(0).equals(ccp(7, 7)));
    EXPECT_TRUE(points->getControlPointAtIndex(1).equals(ccp(5, 5)));
    // An index past the end gives the last point.
    EXPECT_TRUE(points->getControlPointAtIndex(1000).equals(ccp(100, 100)));
    CCPointArray* reversed = points->reverse();
    EXPECT_TRUE(reversed->getControlPointAtIndex(0).equals(ccp(100, 100)));
    points->reverseInline();
    EXPECT_TRUE(points->getControlPointAtIndex(3).equals(ccp(7, 7)));
    EXPECT_TRUE(CCPointArray::create(0)->getControlPointAtIndex(0).equals(CCPointZero));

    // A spline needs a point; one point holds the node there.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCCardinalSplineTo::create(1, CCPointArray::create(4), 0));
    EXPECT_EQ(nullptr, CCCatmullRomBy::create(1, nullptr));
    ::testing::internal::GetCapturedStdout();
    CCPointArray* one = CCPointArray::create(1);
    one->addControlPoint(ccp(3, 4));
    const NodeState held = ranFor(CCCatmullRomTo::create(1, one), 0.5f);
    EXPECT_NEAR(3, held.position.x, 1e-5);
    EXPECT_NEAR(4, held.position.y, 1e-5);
    // Points emptied by the script while the action runs: no point is read
    // outside the list, and its reverse is null.
    CCPointArray* shrinking = threePoints();
    CCCardinalSplineBy* by = CCCardinalSplineBy::create(1, shrinking, 0);
    CCNode* node = CCNode::create();
    by->startWithTarget(node);
    for (int i = 0; i < 3; ++i) shrinking->removeControlPointAtIndex(0);
    by->update(0.5f);
    by->stop();
    EXPECT_EQ(nullptr, by->reverse());
}

TEST_F(MotionTest, CompositesOfOneAction) {
    // A targeted action moves its own target, not the one it runs on.
    CCNodeRGBA* runner = CCNodeRGBA::create();
    runner->onEnter();
    CCNode* other = CCNode::create();
    CCTargetedAction* targeted = CCTargetedAction::create(other, CCMoveBy::create(1, ccp(10, 0)));
    ASSERT_NE(nullptr, targeted);
    EXPECT_EQ(other, targeted->getForcedTarget());
    runner->runAction(targeted);
    tick();
    tick();
    tick();
    EXPECT_FLOAT_EQ(5, other->getPositionX());
    EXPECT_FLOAT_EQ(0, runner->getPositionX());
    runner->onExit();
    runner->cleanup();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCTargetedAction::create(nullptr, CCDelayTime::create(1)));
    EXPECT_EQ(nullptr, CCTargetedAction::create(other, nullptr));
    EXPECT_EQ(nullptr, CCReverseTime::create(nullptr));
    EXPECT_EQ(nullptr, CCSpeed::create(nullptr, 2));
    EXPECT_EQ(nullptr, CCFollow::create(nullptr));
    ::testing::internal::GetCapturedStdout();

    // Speed: the inner action steps by dt times the speed.
    CCSpeed* speed = CCSpeed::create(CCMoveBy::create(2, ccp(100, 0)), 2);
    EXPECT_FLOAT_EQ(25, ranFor(speed, 0.25f).position.x);
    CCSpeed* slower = static_cast<CCSpeed*>(speed->copy()->autorelease());
    slower->setSpeed(0.5f);
    EXPECT_FLOAT_EQ(6.25f, ranFor(slower, 0.25f).position.x);
    CCSpeed* back = speed->reverse();
    ASSERT_NE(nullptr, back);
    EXPECT_FLOAT_EQ(2, back->getSpeed());
    EXPECT_FLOAT_EQ(-50, ranFor(back, 0.5f).position.x);
}

TEST_F(MotionTest, ColourActionsFollowTheirTargetWhenItChanges) {
    // The colour side of the target is found once per target: a target
    // changed by hand (as a script may) is looked up again.
    CCNodeRGBA* a = CCNodeRGBA::create();
    CCNodeRGBA* b = CCNodeRGBA::create();
    CCNode* plain = CCNode::create();
    CCFadeTo* fade = CCFadeTo::create(1, 0);
    fade->startWithTarget(a);
    fade->update(1);
    EXPECT_EQ(0, a->getOpacity());
    fade->setTarget(b);
    fade->update(0.5f);
    EXPECT_EQ(127, b->getOpacity());
    EXPECT_EQ(0, a->getOpacity());
    fade->setTarget(plain);
    fade->update(1);
    EXPECT_EQ(127, b->getOpacity());
    fade->stop();
    fade->update(1);  // no target: nothing
    EXPECT_EQ(127, b->getOpacity());
}

TEST_F(MotionTest, OrbitCameraMovesTheEyeOnASphere) {
    CCNode* node = CCNode::create();
    const float z = CCCamera::getZEye();
    // Radius 2 to 4, zenith 0 to 90, azimuth 0 to 90 (degrees).
    CCOrbitCamera* orbit = CCOrbitCamera::create(1, 2, 2, 0, 90, 0, 90);
    orbit->startWithTarget(node);
    float r = 0, zenith = 0, azimuth = 0;
    orbit->sphericalRadius(&r, &zenith, &azimuth);
    EXPECT_NEAR(1, r, 1e-4);  // the default eye, one eye distance away on the axis
    EXPECT_NEAR(0, zenith, 1e-4);
    struct Row {
        float t, x, y, z;
    };
    const float h = std::sqrt(0.5f);
    const Row rows[] = {
        {0, 0, 0, 2},
        {0.5f, 3 * h * h, 3 * h * h, 3 * h},  // zenith and azimuth at 45
        {1, 0, 4, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        orbit->update(row.t);
        float ex = 0, ey = 0, ez = 0;
        node->getCamera()->getEyeXYZ(&ex, &ey, &ez);
        EXPECT_NEAR(row.x, ex / z, 1e-4);
        EXPECT_NEAR(row.y, ey / z, 1e-4);
        EXPECT_NEAR(row.z, ez / z, 1e-4);
    }
    orbit->stop();
    // Its reverse runs it backwards: the eye ends where this one started.
    CCActionInterval* back = CCOrbitCamera::create(1, 2, 2, 0, 90, 0, 90)->reverse();
    ASSERT_NE(nullptr, dynamic_cast<CCReverseTime*>(back));
    back->startWithTarget(node);
    back->update(1);
    float ex = 0, ey = 0, ez = 0;
    node->getCamera()->getEyeXYZ(&ex, &ey, &ez);
    EXPECT_NEAR(2, ez / z, 1e-4);
    back->stop();
}

// ---- drawn: follow and flips ----

class MotionDrawTest : public engine_testing::HeadlessGLTest {
protected:
    lumira_testing::TempDir dir;
};

TEST_F(MotionDrawTest, FollowKeepsTheFollowedNodeInTheMiddleWithinItsBounds) {
    const CCSize win = CCDirector::sharedDirector()->getWinSize();
    CCScene* scene = CCScene::create();
    CCLayer* world = CCLayer::create();
    CCNode* hero = CCNode::create();
    world->addChild(hero);
    scene->addChild(world);
    CCDirector::sharedDirector()->runWithScene(scene);
    drawFrame();
    hero->setPosition(100, 90);
    world->runAction(CCFollow::create(hero));
    drawFrame();
    EXPECT_FLOAT_EQ(win.width / 2 - 100, world->getPositionX());
    EXPECT_FLOAT_EQ(win.height / 2 - 90, world->getPositionY());

    // Bounded by a world twice the screen: the world never shows past it.
    world->stopAllActions();
    CCFollow* bounded = CCFollow::create(hero, CCRect(0, 0, win.width * 2, win.height * 2));
    EXPECT_TRUE(bounded->isBoundarySet());
    world->runAction(bounded);
    hero->setPosition(5, 5);  // near the corner: the world stays at its origin
    drawFrame();
    EXPECT_FLOAT_EQ(0, world->getPositionX());
    EXPECT_FLOAT_EQ(0, world->getPositionY());
    hero->setPosition(win.width * 2, win.height);  // far right: the right edge shows
    drawFrame();
    EXPECT_FLOAT_EQ(-win.width, world->getPositionX());
    EXPECT_FLOAT_EQ(-win.height / 2, world->getPositionY());

    // Once the followed node leaves the running scene, the follow is done.
    hero->removeFromParentAndCleanup(false);
    drawFrame();
    EXPECT_EQ(0u, world->numberOfRunningActions());
}

TEST_F(MotionDrawTest, FlipsAndVisibilityInstants) {
    // A 2 x 1 texture: red on the left, blue on the right, drawn 32 x 16.
    ASSERT_TRUE(engine_testing::writePng(dir / "rb.png", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}));
    CCSprite* sprite = CCSprite::create((dir / "rb.png").c_str());
    ASSERT_NE(nullptr, sprite);
    sprite->getTexture()->setAliasTexParameters();
    sprite->setScaleX(16);
    sprite->setScaleY(16);
    sprite->setPosition(ccp(32, 24));
    CCScene* scene = CCScene::create();
    scene->addChild(sprite);
    CCDirector::sharedDirector()->runWithScene(scene);
    drawFrame();
    EXPECT_TRUE(engine_testing::near({255, 0, 0, 255}, at(24, 24)));
    EXPECT_TRUE(engine_testing::near({0, 0, 255, 255}, at(40, 24)));
    sprite->runAction(CCSequence::create(CCFlipX::create(true), CCFlipY::create(true), nullptr));
    drawFrame();
    drawFrame();
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_TRUE(engine_testing::near({0, 0, 255, 255}, at(24, 24)));
    EXPECT_TRUE(engine_testing::near({255, 0, 0, 255}, at(40, 24)));
    sprite->runAction(CCFlipX::create(true)->reverse());
    drawFrame();
    EXPECT_FALSE(sprite->isFlipX());

    // Toggle twice: hidden, then shown; a flip on a node that is no sprite
    // changes nothing.
    sprite->runAction(CCToggleVisibility::create());
    drawFrame();
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_TRUE(engine_testing::near({0, 0, 0, 255}, at(24, 24)));
    sprite->runAction(static_cast<CCAction*>(CCToggleVisibility::create()->copy()->autorelease()));
    drawFrame();
    EXPECT_TRUE(sprite->isVisible());
    CCNode* plain = CCNode::create();
    CCFlipX* flip = CCFlipX::create(true);
    flip->startWithTarget(plain);
    flip->step(0);
    flip->stop();
}

}  // namespace
