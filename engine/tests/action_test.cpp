// Actions stepped by the director's scheduler with a fixed time step: one
// table of (action, time) -> node state, the exact split of sequences and
// repeats, eases, the frame sequence of CCAnimate, copies and reverses, and
// the manager's bookkeeping when callbacks stop, remove and add actions
// while a frame steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/CCActionEase.h"
#include "engine/CCActionInstant.h"
#include "engine/CCActionInterval.h"
#include "engine/CCActionManager.h"
#include "engine/CCAnimation.h"
#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCNode.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;

namespace {

// A quarter second: every time of the tables is a multiple, so sums of
// steps are exact.
constexpr float kStep = 0.25f;

void tick(float dt = kStep) { CCDirector::sharedDirector()->getScheduler()->update(dt); }

// Runs the action on the node until `seconds` of it have passed: the first
// step after a start counts as 0, then one step per quarter.
void runFor(CCNode* node, CCAction* action, float seconds) {
    node->runAction(action);
    tick();
    for (float t = 0; t < seconds; t += kStep) tick();
}

// The state an action changes, as a table row sees it.
struct NodeState {
    CCPoint position;
    float scaleX, scaleY, rotation;
    int opacity;
    ccColor3B color;
    bool visible;
};

NodeState stateOf(CCNodeRGBA* node) {
    return NodeState{node->getPosition(), node->getScaleX(), node->getScaleY(), node->getRotationX(),
                     node->getOpacity(),  node->getColor(),  node->isVisible()};
}

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = CCNodeRGBA::create();
        node->retain();
        node->onEnter();  // running: its actions are not paused
    }
    void TearDown() override {
        node->onExit();
        node->cleanup();
        node->release();
        CCDirector::sharedDirector()->getActionManager()->removeAllActions();
        CCPoolManager::sharedPoolManager()->pop();
    }

    CCNodeRGBA* node = nullptr;
};

// ---- one table: (action, time) -> node state ----

struct ActionCase {
    const char* name;
    std::function<void(CCNodeRGBA*)> prepare;
    std::function<CCAction*()> make;
    float seconds;
    std::function<void(NodeState*)> expect;  // changes from the prepared state
};

std::vector<ActionCase> actionCases() {
    auto at = [](float x, float y) { return [=](NodeState* s) { s->position = CCPoint(x, y); }; };
    auto none = [](CCNodeRGBA*) {};
    auto from = [](float x, float y) { return [=](CCNodeRGBA* n) { n->setPosition(x, y); }; };
    auto moveTo100 = [] { return CCMoveTo::create(1, ccp(100, 0)); };
    return {
        {"move to, half way", from(10, 10), [] { return CCMoveTo::create(1, ccp(100, 50)); }, 0.5f, at(55, 30)},
        {"move to, the end", from(10, 10), [] { return CCMoveTo::create(1, ccp(100, 50)); }, 1, at(100, 50)},
        {"move by", from(10, 10), [] { return CCMoveBy::create(2, ccp(40, -20)); }, 0.5f, at(20, 5)},
        {"move by, past the end", from(10, 10), [] { return CCMoveBy::create(2, ccp(40, -20)); }, 3, at(50, -10)},
        {"scale to", none, [] { return CCScaleTo::create(1, 3); }, 0.5f,
         [](NodeState* s) { s->scaleX = s->scaleY = 2; }},
        {"scale by", [](CCNodeRGBA* n) { n->setScale(1.5f); }, [] { return CCScaleBy::create(1, 2, 4); }, 1,
         [](NodeState* s) { s->scaleX = 3, s->scaleY = 6; }},
        {"rotate to the short way", none, [] { return CCRotateTo::create(1, 270); }, 0.5f,
         [](NodeState* s) { s->rotation = -45; }},
        {"rotate to from beyond a turn", [](CCNodeRGBA* n) { n->setRotation(450); },
         [] { return CCRotateTo::create(1, 180); }, 0.5f, [](NodeState* s) { s->rotation = 135; }},
        {"rotate by", [](CCNodeRGBA* n) { n->setRotation(30); }, [] { return CCRotateBy::create(1, 90); }, 0.5f,
         [](NodeState* s) { s->rotation = 75; }},
        {"fade in", none, [] { return CCFadeIn::create(1); }, 0.5f, [](NodeState* s) { s->opacity = 127; }},
        {"fade out", none, [] { return CCFadeOut::create(1); }, 0.25f, [](NodeState* s) { s->opacity = 191; }},
        {"fade to", none, [] { return CCFadeTo::create(1, 55); }, 0.5f, [](NodeState* s) { s->opacity = 155; }},
        {"tint to", none, [] { return CCTintTo::create(1, 0, 100, 200); }, 0.5f,
         [](NodeState* s) { s->color = ccc3(127, 177, 227); }},
        {"tint by", [](CCNodeRGBA* n) { n->setColor(ccc3(200, 200, 100)); },
         [] { return CCTintBy::create(1, -100, 0, 50); }, 1, [](NodeState* s) { s->color = ccc3(100, 200, 150); }},
        {"delay", none, [] { return CCDelayTime::create(1); }, 1, [](NodeState*) {}},
        {"sequence", none,
         [] {
             return CCSequence::createWithTwoActions(CCMoveBy::create(1, ccp(10, 0)), CCMoveBy::create(1, ccp(0, 10)));
         },
         1.5f, at(10, 5)},
        {"spawn", none,
         [] { return CCSpawn::createWithTwoActions(CCMoveBy::create(1, ccp(10, 0)), CCFadeOut::create(2)); }, 1,
         [](NodeState* s) { s->position = CCPoint(10, 0), s->opacity = 127; }},
        {"repeat", none, [] { return CCRepeat::create(CCMoveBy::create(0.5f, ccp(10, 0)), 3); }, 1.25f, at(25, 0)},
        {"repeat forever", none, [] { return CCRepeatForever::create(CCRotateBy::create(1, 360)); }, 2.5f,
         [](NodeState* s) { s->rotation = 900; }},
        {"hide and place", none,
         [] {
             return CCSequence::create(CCHide::create(), CCPlace::create(ccp(7, 8)), CCDelayTime::create(1), nullptr);
         },
         0.5f, [](NodeState* s) { s->visible = false, s->position = CCPoint(7, 8); }},
        {"ease in, rate 2", none, [=] { return CCEaseIn::create(moveTo100(), 2); }, 0.5f, at(25, 0)},
        {"ease out, rate 2", none, [=] { return CCEaseOut::create(moveTo100(), 2); }, 0.25f, at(50, 0)},
        {"ease in out, rate 2", none, [=] { return CCEaseInOut::create(moveTo100(), 2); }, 0.25f, at(12.5f, 0)},
        {"sine out", none, [=] { return CCEaseSineOut::create(moveTo100()); }, 0.5f, at(70.710678f, 0)},
        {"sine in out", none, [=] { return CCEaseSineInOut::create(moveTo100()); }, 0.25f, at(14.644661f, 0)},
        {"exponential in ends exactly", none, [=] { return CCEaseExponentialIn::create(moveTo100()); }, 1, at(100, 0)},
        {"exponential out", none, [=] { return CCEaseExponentialOut::create(moveTo100()); }, 0.5f, at(96.875f, 0)},
        {"back in goes below the start", none, [=] { return CCEaseBackIn::create(moveTo100()); }, 0.5f,
         at(-8.76975f, 0)},
        {"back out", none, [=] { return CCEaseBackOut::create(moveTo100()); }, 0.5f, at(108.76975f, 0)},
        {"bounce out", none, [=] { return CCEaseBounceOut::create(moveTo100()); }, 0.5f, at(76.5625f, 0)},
        {"bounce in", none, [=] { return CCEaseBounceIn::create(moveTo100()); }, 0.5f, at(23.4375f, 0)},
        {"elastic out", none, [=] { return CCEaseElasticOut::create(moveTo100()); }, 0.5f, at(101.5625f, 0)},
        {"elastic in, period 0 takes the default", none, [=] { return CCEaseElasticIn::create(moveTo100(), 0); }, 0.5f,
         at(-1.5625f, 0)},
        {"a fade that overshoots stays within the channel", none,
         [] { return CCEaseBackIn::create(CCFadeIn::create(1)); }, 0.5f, [](NodeState* s) { s->opacity = 0; }},
    };
}

TEST_F(ActionTest, TableOfActionsAndTimes) {
    for (const ActionCase& c : actionCases()) {
        SCOPED_TRACE(c.name);
        CCNodeRGBA* n = CCNodeRGBA::create();
        n->onEnter();
        c.prepare(n);
        NodeState expected = stateOf(n);
        c.expect(&expected);
        runFor(n, c.make(), c.seconds);
        const NodeState actual = stateOf(n);
        EXPECT_NEAR(expected.position.x, actual.position.x, 1e-3);
        EXPECT_NEAR(expected.position.y, actual.position.y, 1e-3);
        EXPECT_NEAR(expected.scaleX, actual.scaleX, 1e-5);
        EXPECT_NEAR(expected.scaleY, actual.scaleY, 1e-5);
        EXPECT_NEAR(expected.rotation, actual.rotation, 1e-3);
        EXPECT_EQ(expected.opacity, actual.opacity);
        EXPECT_TRUE(ccc3BEqual(expected.color, actual.color))
            << int(actual.color.r) << "," << int(actual.color.g) << "," << int(actual.color.b);
        EXPECT_EQ(expected.visible, actual.visible);
        n->onExit();
        n->cleanup();
    }
}

// ---- exact splits ----

// A custom interval action built as scripts' own actions are: it logs its
// starts, updates and stops.
class Recorder : public CCActionInterval {
public:
    static Recorder* create(const char* name, float d, std::vector<std::string>* log) {
        Recorder* r = new Recorder();
        r->initWithDuration(d);
        r->name_ = name;
        r->log_ = log;
        r->autorelease();
        return r;
    }
    void startWithTarget(CCNode* target) override {
        CCActionInterval::startWithTarget(target);
        log_->push_back(name_ + " start");
    }
    void update(float t) override {
        char text[32];
        std::snprintf(text, sizeof text, " %g", t);
        log_->push_back(name_ + text);
    }
    void stop() override {
        log_->push_back(name_ + " stop");
        CCActionInterval::stop();
    }
    CCObject* copyWithZone(CCZone* pZone) override {
        Recorder* copy = action_copy::target<Recorder>(pZone);
        CCZone zone(copy);
        CCActionInterval::copyWithZone(&zone);
        copy->name_ = name_ + "'";
        copy->log_ = log_;
        return copy;
    }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

using Log = std::vector<std::string>;

// A selector target that logs its calls.
struct LogTarget : CCObject {
    static LogTarget* create(Log* log) {
        auto* target = new LogTarget();
        target->log = log;
        target->autorelease();
        return target;
    }
    void call(CCNode*) { log->push_back("call"); }
    Log* log = nullptr;
};

Log stepAll(CCNode* node, CCAction* action, float dt, Log* log) {
    node->runAction(action);
    for (int i = 0; i < 100 && node->numberOfRunningActions() > 0; ++i) tick(dt);
    return *log;
}

TEST_F(ActionTest, SequencesGiveTheFirstActionItsEndBeforeTheSecondStarts) {
    Log log;
    // Steps that land on the split.
    EXPECT_EQ(
        (Log{"a start", "a 0", "a 0.5", "a 1", "a stop", "b start", "b 0", "b 0.5", "b 1", "b stop"}),
        stepAll(node, CCSequence::createWithTwoActions(Recorder::create("a", 1, &log), Recorder::create("b", 1, &log)),
                0.5f, &log));
    // Steps that jump over it.
    log.clear();
    EXPECT_EQ(
        (Log{"a start", "a 0", "a 0.75", "a 1", "a stop", "b start", "b 0.5", "b 1", "b stop"}),
        stepAll(node, CCSequence::createWithTwoActions(Recorder::create("a", 1, &log), Recorder::create("b", 1, &log)),
                0.75f, &log));
    // A list of three: nested pairs, each split on its own boundary.
    log.clear();
    CCArray* three = CCArray::create(Recorder::create("a", 1, &log), Recorder::create("b", 1, &log),
                                     Recorder::create("c", 2, &log), nullptr);
    EXPECT_EQ((Log{"a start", "a 0", "a 1", "a stop", "b start", "b 0", "b 1", "b stop", "c start", "c 0", "c 0.5",
                   "c 1", "c stop"}),
              stepAll(node, CCSequence::create(three), 1, &log));
    // One action alone still makes a sequence.
    log.clear();
    EXPECT_EQ((Log{"a start", "a 0", "a 1", "a stop"}),
              stepAll(node, CCSequence::create(Recorder::create("a", 1, &log), nullptr), 1, &log));
    // An instant action in a sequence runs once, at its place.
    log.clear();
    CCAction* withCall =
        CCSequence::create(Recorder::create("a", 1, &log),
                           CCCallFuncN::create(LogTarget::create(&log), callfuncN_selector(LogTarget::call)),
                           Recorder::create("b", 1, &log), nullptr);
    EXPECT_EQ((Log{"a start", "a 0", "a 0.5", "a 1", "a stop", "call", "b start", "b 0", "b 0.5", "b 1", "b stop"}),
              stepAll(node, withCall, 0.5f, &log));

    EXPECT_EQ(nullptr, CCSequence::createWithTwoActions(nullptr, CCDelayTime::create(1)));
    EXPECT_EQ(nullptr, CCSequence::create(CCArray::create()));
}

TEST_F(ActionTest, RepeatsEndEachRunBeforeTheNext) {
    Log log;
    EXPECT_EQ((Log{"a start", "a 0", "a 0.5", "a 1", "a stop", "a start", "a 0", "a 0.5", "a 1", "a stop"}),
              stepAll(node, CCRepeat::create(Recorder::create("a", 1, &log), 2), 0.5f, &log));
    // A step that passes a whole run: that run still gets its end.
    log.clear();
    EXPECT_EQ((Log{"a start", "a 0", "a 1", "a stop", "a start", "a 0.5", "a 1", "a stop", "a start", "a 1", "a stop"}),
              stepAll(node, CCRepeat::create(Recorder::create("a", 1, &log), 3), 1.5f, &log));
    // Thirds do not add up to exactly 1 in floats; the last run still ends.
    log.clear();
    stepAll(node, CCRepeat::create(Recorder::create("a", 1, &log), 3), 1.0f / 3, &log);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_EQ("a stop", log.back());

    // An instant action repeats all its times at once.
    log.clear();
    struct Counter : LogTarget {
        void call() { log->push_back("call"); }
    };
    auto* counter = new Counter();
    counter->log = &log;
    counter->autorelease();
    node->runAction(CCRepeat::create(CCCallFunc::create(counter, callfunc_selector(Counter::call)), 3));
    tick();
    EXPECT_EQ((Log{"call", "call", "call"}), log);
    EXPECT_EQ(0u, node->numberOfRunningActions());

    // Forever: the time past each run's end carries into the next.
    log.clear();
    node->runAction(CCRepeatForever::create(Recorder::create("f", 1, &log)));
    tick();
    tick(0.75f);
    tick(0.5f);
    EXPECT_EQ((Log{"f start", "f 0", "f 0.75", "f 1", "f start", "f 0", "f 0.25"}), log);
    node->stopAllActions();
}

// A game's own subclasses that override step or isDone: the manager and a
// repeat-forever step the engine's classes directly, but these through
// their own functions.
class LoggedStep : public CCMoveBy {
public:
    static LoggedStep* create(float d, Log* log) {
        auto* action = new LoggedStep();
        action->initWithDuration(d, CCPoint(4, 0));
        action->log_ = log;
        action->autorelease();
        return action;
    }
    void step(float dt) override {
        log_->push_back("step");
        CCMoveBy::step(dt);
    }

private:
    Log* log_ = nullptr;
};

// Done half way through its duration.
class EndsHalfWay : public CCMoveBy {
public:
    static EndsHalfWay* create() {
        auto* action = new EndsHalfWay();
        action->initWithDuration(1, CCPoint(4, 0));
        action->autorelease();
        return action;
    }
    bool isDone() override { return m_elapsed * 2 >= m_fDuration; }
};

class LoggedForever : public CCRepeatForever {
public:
    static LoggedForever* create(CCActionInterval* inner, Log* log) {
        auto* action = new LoggedForever();
        action->initWithAction(inner);
        action->log_ = log;
        action->autorelease();
        return action;
    }
    void step(float dt) override {
        log_->push_back("forever");
        CCRepeatForever::step(dt);
    }
    bool isDone() override { return finished; }

    bool finished = false;

private:
    Log* log_ = nullptr;
};

TEST_F(ActionTest, OverriddenStepsAndEndsAreCalledUnderTheManagerAndRepeats) {
    using S = CCAction::Stepping;
    Log log;
    struct Case {
        const char* name;
        CCAction* action;
        S stepping;
    };
    const std::vector<Case> kinds{
        {"move by", CCMoveBy::create(1, ccp(1, 0)), S::ByElapsed},
        {"eased", CCEaseSineInOut::create(CCMoveBy::create(1, ccp(1, 0))), S::ByElapsed},
        {"sequence", CCSequence::createWithTwoActions(CCDelayTime::create(1), CCDelayTime::create(1)), S::ByElapsed},
        {"repeat (its own isDone)", CCRepeat::create(CCDelayTime::create(1), 2), S::General},
        {"repeat forever", CCRepeatForever::create(CCDelayTime::create(1)), S::Forever},
        {"instant", CCShow::create(), S::General},
        {"own step", LoggedStep::create(1, &log), S::General},
        {"own isDone", EndsHalfWay::create(), S::General},
        {"own forever", LoggedForever::create(CCDelayTime::create(1), &log), S::General},
    };
    for (const Case& c : kinds) EXPECT_EQ(c.stepping, c.action->stepping()) << c.name;

    // Directly under the manager.
    node->setPosition(0, 0);
    node->runAction(LoggedStep::create(1, &log));
    for (int i = 0; i < 3; ++i) tick(0.5f);
    EXPECT_EQ((Log{"step", "step", "step"}), log);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_FLOAT_EQ(4, node->getPositionX());
    node->setPosition(0, 0);
    node->runAction(EndsHalfWay::create());
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_FLOAT_EQ(2, node->getPositionX());

    // Inside a repeat-forever: the own step each frame, and a run ended by
    // its own isDone starts again (the time past its end, here -0.5 s,
    // carried into the next run).
    log.clear();
    node->setPosition(0, 0);
    node->runAction(CCRepeatForever::create(LoggedStep::create(1, &log)));
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_EQ(3u, log.size());
    EXPECT_FLOAT_EQ(2, node->getPositionX());
    node->stopAllActions();
    node->setPosition(0, 0);
    node->runAction(CCRepeatForever::create(EndsHalfWay::create()));
    for (int i = 0; i < 7; ++i) tick();
    EXPECT_FLOAT_EQ(4, node->getPositionX());  // 6 had it run whole
    node->stopAllActions();

    // A repeat-forever subclass: its step each frame, and its isDone ends it.
    log.clear();
    LoggedForever* forever = LoggedForever::create(CCDelayTime::create(1), &log);
    node->runAction(forever);
    tick();
    tick();
    forever->finished = true;
    tick();
    EXPECT_EQ((Log{"forever", "forever", "forever"}), log);
    EXPECT_EQ(0u, node->numberOfRunningActions());
}

// ---- CCAnimate ----

// ---- callbacks ----

// A script engine that records the CCCallFunc events it is asked to run and
// can act on them.
class CallFuncEngine : public CCScriptEngineProtocol {
public:
    int executeCallFuncActionEvent(CCCallFunc* pAction, CCObject* pTarget) override {
        calls.push_back(std::to_string(pAction->getScriptHandler()) + (pTarget ? " with node" : ""));
        if (onCall) onCall(pTarget);
        return 0;
    }
    void removeScriptHandler(int nHandler) override { released.push_back(nHandler); }
    int reallocateScriptHandler(int nHandler) override { return nHandler + 100; }

    std::vector<std::string> calls;
    std::vector<int> released;
    std::function<void(CCObject*)> onCall;
};

TEST_F(ActionTest, CallFuncRunsSelectorsAndScriptHandlers) {
    auto* engine = new CallFuncEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    Log log;
    node->runAction(
        CCSequence::create(CCCallFunc::create(7), CCCallFuncN::create(8),
                           CCCallFuncN::create(LogTarget::create(&log), callfuncN_selector(LogTarget::call)), nullptr));
    // Instant actions in nested pairs: the first pair has the smallest
    // duration, so the last call comes one frame later.
    tick();
    EXPECT_EQ((Log{"7", "8 with node"}), engine->calls);
    EXPECT_EQ(Log{}, log);
    tick();
    EXPECT_EQ((Log{"call"}), log);
    // A copy holds a handler of its own; each action releases its handler.
    CCCallFunc* original = CCCallFunc::create(9);
    auto* copy = static_cast<CCCallFunc*>(original->copy());
    EXPECT_EQ(109, copy->getScriptHandler());
    copy->release();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_NE(engine->released.end(), std::find(engine->released.begin(), engine->released.end(), 109));
    EXPECT_NE(engine->released.end(), std::find(engine->released.begin(), engine->released.end(), 9));
    EXPECT_NE(engine->released.end(), std::find(engine->released.begin(), engine->released.end(), 7));
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

TEST_F(ActionTest, AnActionWhoseTargetIsReleasedMidStepStops) {
    auto* engine = new CallFuncEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    // The parent holds the only reference of the child; the callback removes
    // the child with cleanup in the middle of its sequence.
    CCNode* parent = CCNode::create();
    parent->onEnter();
    CCNodeRGBA* child = CCNodeRGBA::create();
    parent->addChild(child);
    Log log;
    child->runAction(CCSequence::create(CCCallFuncN::create(1), Recorder::create("after", 1, &log), nullptr));
    child->runAction(Recorder::create("beside", 1, &log));
    engine->onCall = [](CCObject* target) { static_cast<CCNode*>(target)->removeFromParentAndCleanup(true); };
    CCNode* watched = child;
    tick();
    tick();
    // The sequence stopped inside its step: what followed never started, and
    // the other action of the node was never stepped.
    EXPECT_EQ((Log{"beside start"}), log);
    EXPECT_EQ(0, parent->getChildrenCount());
    EXPECT_EQ(0u, CCDirector::sharedDirector()->getActionManager()->numberOfRunningActionsInTarget(watched));
    parent->onExit();
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

TEST_F(ActionTest, CallbacksChangeTheManagerWhileAFrameSteps) {
    Log log;
    CCNodeRGBA* other = CCNodeRGBA::create();
    other->onEnter();
    CCNodeRGBA* late = CCNodeRGBA::create();
    late->onEnter();
    struct Changer : CCObject {
        CCNode* other;
        CCNode* late;
        Log* log;
        void change(CCNode* self) {
            self->stopAllActions();  // itself included
            other->stopAllActions();
            late->runAction(Recorder::create("late", 1, log));
        }
    };
    auto* changer = new Changer();
    changer->other = other;
    changer->late = late;
    changer->log = &log;
    changer->autorelease();
    node->runAction(CCSequence::create(Recorder::create("a", 0.25f, &log),
                                       CCCallFuncN::create(changer, callfuncN_selector(Changer::change)),
                                       Recorder::create("b", 1, &log), nullptr));
    node->runAction(Recorder::create("a2", 1, &log));
    other->runAction(Recorder::create("o", 1, &log));
    tick();
    log.clear();
    tick();  // a ends, the callback runs
    EXPECT_EQ((Log{"a 1", "a stop", "late start", "late 0"}), log);
    EXPECT_EQ(0u, node->numberOfRunningActions());
    EXPECT_EQ(0u, other->numberOfRunningActions());
    EXPECT_EQ(1u, late->numberOfRunningActions());
    log.clear();
    tick();
    EXPECT_EQ((Log{"late 0.25"}), log);
    other->onExit();
    other->cleanup();
    late->onExit();
    late->cleanup();
}

TEST_F(ActionTest, NodesRunPauseAndStopTheirActions) {
    Log log;
    CCNode* idle = CCNode::create();  // not running: its actions wait
    CCAction* wait = idle->runAction(Recorder::create("w", 1, &log));
    wait->setTag(5);
    tick();
    tick();
    EXPECT_EQ((Log{"w start"}), log);
    EXPECT_EQ(wait, idle->getActionByTag(5));
    EXPECT_EQ(nullptr, idle->getActionByTag(6));
    EXPECT_EQ(1u, idle->numberOfRunningActions());
    idle->onEnter();
    tick();
    EXPECT_EQ((Log{"w start", "w 0"}), log);
    idle->onExit();  // paused again
    tick();
    EXPECT_EQ(2u, log.size());
    idle->stopActionByTag(5);
    EXPECT_EQ(0u, idle->numberOfRunningActions());

    // The same action twice on one node is refused.
    CCAction* move = CCMoveBy::create(1, ccp(1, 0));
    node->runAction(move);
    ::testing::internal::CaptureStdout();
    node->runAction(move);
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find("already runs"));
    EXPECT_EQ(1u, node->numberOfRunningActions());
    node->stopAction(move);
    EXPECT_EQ(0u, node->numberOfRunningActions());

    // Paused all at once and resumed.
    CCActionManager* manager = CCDirector::sharedDirector()->getActionManager();
    node->runAction(CCMoveBy::create(1, ccp(4, 0)));
    tick();
    CCSet* paused = manager->pauseAllRunningActions();
    tick();
    EXPECT_FLOAT_EQ(0, node->getPositionX());
    manager->resumeTargets(paused);
    tick();
    EXPECT_FLOAT_EQ(1, node->getPositionX());
}

TEST_F(ActionTest, CopiesAndReverses) {
    Log log;
    // A copy is a fresh action of the same kind and values.
    CCMoveBy* move = CCMoveBy::create(1, ccp(10, 20));
    move->setTag(3);
    auto* copy = static_cast<CCMoveBy*>(move->copy()->autorelease());
    EXPECT_EQ(3, copy->getTag());
    EXPECT_FLOAT_EQ(1, copy->getDuration());
    runFor(node, CCSequence::createWithTwoActions(copy, copy->reverse()), 2);
    EXPECT_FLOAT_EQ(0, node->getPositionX());
    EXPECT_FLOAT_EQ(0, node->getPositionY());

    // Composites copy their parts; a custom action's copy is its own.
    CCAction* seq = CCSequence::createWithTwoActions(Recorder::create("a", 0.25f, &log), CCDelayTime::create(0.25f));
    node->runAction(static_cast<CCAction*>(seq->copy()->autorelease()));
    tick();
    EXPECT_EQ((Log{"a' start", "a' 0"}), log);
    node->stopAllActions();

    // Reverses: scale by 1/factor, ease in by the inverse rate, tint back.
    node->setScale(1);
    runFor(node, CCSequence::createWithTwoActions(CCScaleBy::create(1, 4), CCScaleBy::create(1, 4)->reverse()), 2);
    EXPECT_FLOAT_EQ(1, node->getScale());
    CCActionInterval* easeBack = CCEaseIn::create(CCMoveBy::create(1, ccp(8, 0)), 2)->reverse();
    ASSERT_NE(nullptr, dynamic_cast<CCEaseIn*>(easeBack));
    EXPECT_FLOAT_EQ(0.5f, static_cast<CCEaseIn*>(easeBack)->getRate());
    EXPECT_NE(nullptr, dynamic_cast<CCEaseSineOut*>(CCEaseSineIn::create(CCDelayTime::create(1))->reverse()));
    EXPECT_NE(nullptr, dynamic_cast<CCEaseElasticOut*>(CCEaseElasticIn::create(CCDelayTime::create(1))->reverse()));
    // Actions without a reverse give null, and so do composites of them.
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCMoveTo::create(1, ccp(0, 0))->reverse());
    EXPECT_EQ(nullptr,
              CCSequence::createWithTwoActions(CCMoveTo::create(1, ccp(0, 0)), CCDelayTime::create(1))->reverse());
    ::testing::internal::GetCapturedStdout();
}

TEST(ActionDurations, ZeroNegativeAndNaNDurationsEnd) {
    for (float d : {0.0f, -1.0f, std::nanf("")}) {
        CCActionInterval* action = CCDelayTime::create(d);
        EXPECT_GT(action->getDuration(), 0);
        action->startWithTarget(nullptr);
        action->step(0);
        action->step(0.1f);
        EXPECT_TRUE(action->isDone()) << d;
    }
    CCPoolManager::sharedPoolManager()->pop();
}

// ---- CCAnimate ----

class AnimateTest : public engine_testing::HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // An 8 x 1 strip: frame i is the texel at x = i.
        std::vector<unsigned char> strip(8 * 4, 255);
        ASSERT_TRUE(engine_testing::writePng(dir / "strip.png", 8, 1, strip));
        texture = CCTextureCache::sharedTextureCache()->addImage((dir / "strip.png").c_str());
        ASSERT_NE(nullptr, texture);
    }

    CCAnimation* animation(const std::vector<float>& units, float delayPerUnit, unsigned int loops) {
        CCArray* frames = CCArray::create();
        for (size_t i = 0; i < units.size(); ++i) {
            CCAnimationFrame* f = new CCAnimationFrame();
            f->initWithSpriteFrame(
                CCSpriteFrame::createWithTexture(texture, CCRect(static_cast<float>(i) + 1, 0, 1, 1)), units[i],
                nullptr);
            frames->addObject(f);
            f->release();
        }
        return CCAnimation::create(frames, delayPerUnit, loops);
    }
    // The frame a sprite shows: its rectangle's x minus 1 (-1: the original).
    static int shown(CCSprite* sprite) { return static_cast<int>(sprite->getTextureRect().origin.x) - 1; }

    lumira_testing::TempDir dir;
    CCTexture2D* texture = nullptr;
};

TEST_F(AnimateTest, SplitTimesAreTheUnitsBeforeEachFrame) {
    CCAnimate* animate = CCAnimate::create(animation({1, 1, 2, 1}, 0.1f, 2));
    ASSERT_NE(nullptr, animate);
    const std::vector<float> expected{0, 0.2f, 0.4f, 0.8f};
    ASSERT_EQ(expected.size(), animate->getSplitTimes().size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(expected[i], animate->getSplitTimes()[i]);
    EXPECT_FLOAT_EQ(1.0f, animate->getDuration());  // twice the animation's 0.5 s
    EXPECT_EQ(nullptr, CCAnimate::create(nullptr));
}

TEST_F(AnimateTest, FrameSequenceOverTwoLoopsThenTheOriginalBack) {
    CCAnimation* anim = animation({1, 1, 2, 4}, 0.125f, 2);  // 1 s a loop, splits 0, 1/8, 1/4, 1/2
    anim->setRestoreOriginalFrame(true);
    CCSprite* sprite = CCSprite::createWithTexture(texture, CCRect(0, 0, 1, 1));
    ASSERT_NE(nullptr, sprite);
    sprite->onEnter();
    sprite->runAction(CCAnimate::create(anim));
    std::vector<int> frames;
    for (int i = 0; i <= 16; ++i) {
        tick(0.125f);
        frames.push_back(shown(sprite));
    }
    // The last step (t = 1) keeps the last frame; then the action stops and
    // the original frame is back.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 2, 3, 3, 3, 3, 0, 1, 2, 2, 3, 3, 3, 3, -1}), frames);
    EXPECT_EQ(0u, sprite->numberOfRunningActions());

    // Without restoring, the last frame stays; steps that pass several
    // frames show the last of them.
    anim->setRestoreOriginalFrame(false);
    sprite->runAction(CCAnimate::create(anim));
    frames.clear();
    for (int i = 0; i < 7; ++i) {
        tick(0.375f);
        frames.push_back(shown(sprite));
    }
    EXPECT_EQ((std::vector<int>{0, 2, 3, 1, 3, 3, 3}), frames);
    sprite->onExit();
    sprite->cleanup();
}

}  // namespace
