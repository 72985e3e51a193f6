// The armature runtime on the Lumi fixture, ticked by the director's
// scheduler with a fixed step of one animation interval: the bones' poses,
// the drawn displays, the movement events of single-frame, once-played and
// looping movements (script handler first, then the native listener), and
// handlers that stop or release their armature.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCInteger.h"
#include "engine/CCScene.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCString.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCDisplayManager.h"
#include "studio_test_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg = kPi / 180;
constexpr float kTolerance = 1e-3f;
const char* kLumi = "armature/Lumi.ExportJson";
// The armature's origin in the frame: the body (24 x 32) stands on y -50 + 56.
const CCPoint kOrigin(32, -50);

const char* eventName(int type) {
    switch (type) {
        case START:
            return "START";
        case COMPLETE:
            return "COMPLETE";
        case LOOP_COMPLETE:
            return "LOOP_COMPLETE";
        default:
            return "?";
    }
}

// Events as "tick type movement (source)", shared by the script engine and
// the native listener.
struct EventLog {
    int tick = 0;
    std::vector<std::string> lines;
    void add(const std::string& source, int type, const std::string& movement) {
        lines.push_back(std::to_string(tick) + " " + eventName(type) + " " + movement + " (" + source + ")");
    }
};

// Records executeEventWithArgs as the script runtime would receive it, and
// runs a native stand-in for the script function.
class FakeScriptEngine : public CCScriptEngineProtocol {
public:
    explicit FakeScriptEngine(EventLog* log) : log_(log) {}

    int executeEventWithArgs(int nHandler, CCArray* pArgs) override {
        ++calls;
        lastHandler = nHandler;
        EXPECT_EQ(3u, pArgs->count());
        auto* animation = dynamic_cast<CCArmatureAnimation*>(pArgs->objectAtIndex(0));
        auto* type = dynamic_cast<CCInteger*>(pArgs->objectAtIndex(1));
        auto* name = dynamic_cast<CCString*>(pArgs->objectAtIndex(2));
        EXPECT_NE(nullptr, animation);
        if (!type || !name) return 0;
        log_->add("script", type->getValue(), name->getCString());
        if (onEvent) onEvent(animation, type->getValue());
        return 0;
    }
    void removeScriptHandler(int nHandler) override { removed.push_back(nHandler); }

    std::function<void(CCArmatureAnimation*, int)> onEvent;
    std::vector<int> removed;
    int calls = 0;
    int lastHandler = 0;

private:
    EventLog* log_;
};

class Listener : public CCObject {
public:
    void onMovement(CCArmature* armature, MovementEventType type, const char* movementID) {
        log->add("native", type, movementID);
        if (onEvent) onEvent(armature, type);
    }
    EventLog* log = nullptr;
    std::function<void(CCArmature*, int)> onEvent;
};

class ArmatureTest : public studio_testing::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        engine = new FakeScriptEngine(&log);
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        CCDirector::sharedDirector()->setAnimationInterval(kStep);
        CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(kLumi);
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();  // the scene runs from here on
        listener = new Listener();
        listener->log = &log;
    }

    void TearDown() override {
        listener->release();
        StudioTest::TearDown();
        CCDirector::sharedDirector()->setAnimationInterval(1.0 / 60);
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }

    // A Lumi on the scene, heard by the listener.
    CCArmature* lumi() {
        CCArmature* armature = CCArmature::create("Lumi");
        EXPECT_NE(nullptr, armature);
        armature->setPosition(kOrigin);
        scene->addChild(armature);
        armature->getAnimation()->setMovementEventCallFunc(listener, movementEvent_selector(Listener::onMovement));
        return armature;
    }

    // Frames drawn, each one scheduler tick of one animation interval.
    void step(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            ++log.tick;
            drawFrame();
        }
    }

    Pixel atArmature(float x, float y) { return at(static_cast<int>(kOrigin.x + x), static_cast<int>(kOrigin.y + y)); }

    EventLog log;
    FakeScriptEngine* engine = nullptr;  // owned by the manager
    Listener* listener = nullptr;
    CCScene* scene = nullptr;
};

const Pixel kBody{40, 90, 200, 255};
const Pixel kHead{240, 200, 40, 255};
const Pixel kArm{60, 180, 80, 255};
const Pixel kHand{220, 50, 50, 255};
const Pixel kHandOpen{200, 60, 200, 255};
const Pixel kBlack{0, 0, 0, 255};

float skewY(CCBone* bone) { return bone->getWorldInfo()->skewY; }

TEST_F(ArmatureTest, BindPoseBonesAndTheirDrawnDisplays) {
    CCArmature* armature = lumi();
    ASSERT_NE(nullptr, armature);
    EXPECT_EQ("Lumi", armature->getName());
    CCBone* hand = armature->getBone("hand");
    ASSERT_NE(nullptr, hand);
    EXPECT_EQ(armature->getBone("arm"), hand->getParentBone());
    EXPECT_EQ(armature->getBone("body"), armature->getBone("arm")->getParentBone());
    EXPECT_EQ(nullptr, armature->getBone("tail"));
    EXPECT_EQ(4u, armature->getBoneDic()->count());

    // The arm is turned 30 degrees on the body; the hand sits 16 along it.
    EXPECT_NEAR(12 + 16 * std::cos(30 * kDeg), hand->getWorldInfo()->x, kTolerance);
    EXPECT_NEAR(60 + 16 * std::sin(30 * kDeg), hand->getWorldInfo()->y, kTolerance);
    EXPECT_NEAR(30 * kDeg, skewY(hand), kTolerance);
    const CCAffineTransform world = hand->nodeToWorldTransform();
    EXPECT_NEAR(kOrigin.x + 12 + 16 * std::cos(30 * kDeg), world.tx, kTolerance);

    drawFrame();
    EXPECT_TRUE(near(kBody, atArmature(0, 60)));
    EXPECT_TRUE(near(kHead, atArmature(0, 80)));  // head (z 1) over the body
    EXPECT_TRUE(near(kArm, atArmature(12 + 8 * std::cos(30 * kDeg), 64)));
    EXPECT_TRUE(near(kHand, atArmature(12 + 16 * std::cos(30 * kDeg), 68)));
    EXPECT_TRUE(near(kBlack, at(2, 40)));
    // The world transform cache follows the armature's visit.
    const CCAffineTransform cached = armature->getWorldTransform();
    EXPECT_FLOAT_EQ(kOrigin.x, cached.tx);
    EXPECT_FLOAT_EQ(kOrigin.y, cached.ty);

    const CCRect box = armature->getBoundingBox();
    EXPECT_NEAR(kOrigin.y + 56, box.getMinY(), kTolerance);  // the body's feet
    EXPECT_NEAR(kOrigin.x - 12, box.getMinX(), kTolerance);

    armature->setVisible(false);
    drawFrame();
    EXPECT_TRUE(near(kBlack, atArmature(0, 60)));
}

TEST_F(ArmatureTest, UnknownArmaturesAndMovementsSayOneLine) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCArmature::create("Nobody"));
    EXPECT_EQ("armature \"Nobody\": no such armature among the exports read\n",
              ::testing::internal::GetCapturedStdout());

    CCArmature* armature = lumi();
    ::testing::internal::CaptureStdout();
    armature->getAnimation()->play("dance");
    armature->getAnimation()->playWithIndex(3);
    EXPECT_EQ("armature Lumi: no movement \"dance\"\narmature Lumi: no movement 3\n",
              ::testing::internal::GetCapturedStdout());
    EXPECT_EQ(3, armature->getAnimation()->getMovementCount());
    EXPECT_EQ("", armature->getAnimation()->getCurrentMovementID());

    // An armature without a name has no bones and draws nothing.
    CCArmature* empty = CCArmature::create();
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->getBoneDic()->count());
    scene->addChild(empty);
    drawFrame();
}

TEST_F(ArmatureTest, EventSequencesOfTheThreeKindsOfMovement) {
    const struct {
        const char* movement;
        int ticks;
        std::vector<std::string> events;
    } cases[] = {
        // One frame, no transition: complete at the first tick.
        {"idle", 6, {"1 COMPLETE idle (script)", "1 COMPLETE idle (native)"}},
        // A 4-frame transition, then 10 frames once.
        {"wave",
         20,
         {"4 START wave (script)", "4 START wave (native)", "14 COMPLETE wave (script)", "14 COMPLETE wave (native)"}},
        // A 6-frame transition, then 20-frame cycles at 1.5 frames a tick:
        // the cycles end at frames 21, 40.5 and 60 after the start.
        {"walk",
         44,
         {"4 START walk (script)", "4 START walk (native)", "18 LOOP_COMPLETE walk (script)",
          "18 LOOP_COMPLETE walk (native)", "31 LOOP_COMPLETE walk (script)", "31 LOOP_COMPLETE walk (native)",
          "44 LOOP_COMPLETE walk (script)", "44 LOOP_COMPLETE walk (native)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movement);
        log = EventLog();
        CCArmature* armature = lumi();
        armature->getAnimation()->registerEventScript(7);
        armature->getAnimation()->play(c.movement);
        step(c.ticks);
        EXPECT_EQ(c.events, log.lines);
        EXPECT_EQ(7, engine->lastHandler);
        armature->removeFromParentAndCleanup(true);
    }
}

TEST_F(ArmatureTest, BonesFollowTheKeyframesAndTheTransition) {
    CCArmature* armature = lumi();
    CCBone* arm = armature->getBone("arm");
    CCBone* hand = armature->getBone("hand");
    armature->getAnimation()->play("wave");
    // Bones the movement does not name are hidden.
    EXPECT_EQ(-1, armature->getBone("body")->getDisplayManager()->getCurrentDisplayIndex());
    EXPECT_EQ(-1, armature->getBone("head")->getDisplayManager()->getCurrentDisplayIndex());
    EXPECT_NEAR(30 * kDeg, skewY(arm), kTolerance);  // still the bind pose

    // Halfway through the transition to the first keyframe (30 degrees more),
    // eased out of the old pose: sin(π/4) of the way.
    step(2);
    EXPECT_NEAR((30 + 30 * std::sin(kPi / 4)) * kDeg, skewY(arm), kTolerance);
    step(2);
    EXPECT_NEAR(60 * kDeg, skewY(arm), kTolerance);
    // Frame 2 of 10: linear towards the 90 of frame 5.
    step(2);
    EXPECT_NEAR((30 + 30 + 60 * 2 / 5.0f) * kDeg, skewY(arm), kTolerance);
    EXPECT_EQ(0, hand->getDisplayManager()->getCurrentDisplayIndex());
    // Frame 5: the open hand holds (no tween) until frame 10.
    step(3);
    EXPECT_NEAR(120 * kDeg, skewY(arm), kTolerance);
    EXPECT_EQ(1, hand->getDisplayManager()->getCurrentDisplayIndex());
    // Frame 7: sine in and out from 90 back to 30.
    step(2);
    const float eased = 0.5f * (1 - std::cos(kPi * 0.4f));
    EXPECT_NEAR((30 + 90 - 60 * eased) * kDeg, skewY(arm), kTolerance);
    const float turn = skewY(arm);
    EXPECT_NEAR(12 + 16 * std::cos(turn), hand->getWorldInfo()->x, kTolerance);
    EXPECT_NEAR(60 + 16 * std::sin(turn), hand->getWorldInfo()->y, kTolerance);
    EXPECT_NEAR(turn, skewY(hand), kTolerance);  // the hand turns with the arm
    // Frame 10: the hand again, at half opacity.
    step(3);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    EXPECT_NEAR(60 * kDeg, skewY(arm), kTolerance);
    EXPECT_EQ(0, hand->getDisplayManager()->getCurrentDisplayIndex());
    EXPECT_EQ(128, hand->getTweenData()->a);
    // A point of the hand off the arm: the red at half opacity over black.
    const float c = std::cos(60 * kDeg);
    const float s = std::sin(60 * kDeg);
    const float hx = 12 + 16 * c;
    const float hy = 60 + 16 * s;
    EXPECT_TRUE(near(Pixel{110, 25, 25, 255}, atArmature(hx + 2 * c - 3 * s, hy + 2 * s + 3 * c)));
}

TEST_F(ArmatureTest, LoopingBodyEasesAndSpeedScales) {
    CCArmature* armature = lumi();
    CCBone* body = armature->getBone("body");
    CCArmatureAnimation* animation = armature->getAnimation();
    animation->play("walk");
    EXPECT_EQ(-1, armature->getBone("head")->getDisplayManager()->getCurrentDisplayIndex());
    step(6);  // the transition (4 ticks), then frames 1.5 and 3
    const auto quadInOut = [](float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); };
    EXPECT_NEAR(40 + 4 * quadInOut(0.3f), body->getWorldInfo()->y, kTolerance);
    EXPECT_EQ(3, animation->getCurrentFrameIndex());

    // Twice the speed: 3 frames a tick.
    animation->setSpeedScale(2);
    step(1);
    EXPECT_EQ(6, animation->getCurrentFrameIndex());
    EXPECT_NEAR(40 + 4 * quadInOut(0.6f), body->getWorldInfo()->y, kTolerance);

    animation->pause();
    step(3);
    EXPECT_EQ(6, animation->getCurrentFrameIndex());
    EXPECT_TRUE(animation->isPause());
    animation->resume();
    step(1);
    EXPECT_EQ(9, animation->getCurrentFrameIndex());

    animation->gotoAndPause(12);
    EXPECT_EQ(12, animation->getCurrentFrameIndex());
    EXPECT_NEAR(40 + 4 * (1 - quadInOut(0.2f)), body->getWorldInfo()->y, kTolerance);
    step(2);
    EXPECT_EQ(12, animation->getCurrentFrameIndex());

    animation->stop();
    EXPECT_TRUE(animation->isComplete());
    EXPECT_FALSE(animation->isPlaying());
    const size_t events = log.lines.size();
    step(40);
    EXPECT_EQ(events, log.lines.size());
}

TEST_F(ArmatureTest, AMovementListPlaysEachOnce) {
    CCArmature* armature = lumi();
    armature->getAnimation()->registerEventScript(3);
    ::testing::internal::CaptureStdout();
    armature->getAnimation()->playWithNames({"wave", "nothing", "idle"}, 0, false);
    EXPECT_EQ("armature Lumi: no movement \"nothing\", left out of the list\n",
              ::testing::internal::GetCapturedStdout());
    EXPECT_EQ("wave", armature->getAnimation()->getCurrentMovementID());
    step(16);
    // The list moves on at wave's COMPLETE; the script still hears "wave".
    EXPECT_EQ((std::vector<std::string>{"1 START wave (script)", "1 START wave (native)", "11 COMPLETE wave (script)",
                                        "11 COMPLETE wave (native)", "12 COMPLETE idle (script)",
                                        "12 COMPLETE idle (native)"}),
              log.lines);
    EXPECT_EQ("idle", armature->getAnimation()->getCurrentMovementID());
}

TEST_F(ArmatureTest, ScriptHandlersAreReplacedAndReleased) {
    CCArmature* armature = lumi();
    CCArmatureAnimation* animation = armature->getAnimation();
    animation->registerEventScript(5);
    animation->registerEventScript(6);
    EXPECT_EQ(std::vector<int>{5}, engine->removed);
    EXPECT_EQ(6, animation->getScriptHandler());
    animation->unregisterEventScript();
    EXPECT_EQ((std::vector<int>{5, 6}), engine->removed);
    EXPECT_EQ(0, animation->getScriptHandler());

    // Without a handler only the native listener hears the movement.
    animation->play("idle");
    step(1);
    EXPECT_EQ(std::vector<std::string>{"1 COMPLETE idle (native)"}, log.lines);
    EXPECT_EQ(0, engine->calls);

    // A handler that unregisters itself hears its event and no more.
    animation->registerEventScript(8);
    engine->onEvent = [](CCArmatureAnimation* a, int) { a->unregisterEventScript(); };
    animation->play("walk");
    step(20);
    EXPECT_EQ(1, engine->calls);
    EXPECT_EQ(8, engine->removed.back());

    // The handler is released with the animation.
    animation->registerEventScript(9);
    armature->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(9, engine->removed.back());
}

TEST_F(ArmatureTest, AHandlerBelongsToTheEngineThatIssuedIt) {
    // Made under one engine, given handlers under it and under the next: each
    // handler is called and released through its own engine only.
    CCArmatureAnimation* animation = lumi()->getAnimation();
    animation->registerEventScript(4);
    engine = new FakeScriptEngine(&log);  // the manager deletes the first one
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    animation->play("idle");
    step(1);
    EXPECT_EQ(0, engine->calls);
    animation->registerEventScript(5);
    EXPECT_EQ(std::vector<int>{}, engine->removed);  // 4 was not this engine's
    animation->play("idle");
    step(1);
    EXPECT_EQ(1, engine->calls);
    EXPECT_EQ(5, engine->lastHandler);
    animation->unregisterEventScript();
    EXPECT_EQ(std::vector<int>{5}, engine->removed);
}

TEST_F(ArmatureTest, AHandlerThatRemovesItsArmatureEndsTheEvents) {
    // The script handler removes the armature at START: the native START,
    // already queued, is dropped, and the armature is gone after the tick.
    CCArmature* armature = lumi();
    armature->getAnimation()->registerEventScript(1);
    engine->onEvent = [armature](CCArmatureAnimation*, int) { armature->removeFromParentAndCleanup(true); };
    armature->getAnimation()->play("wave");
    step(20);
    EXPECT_EQ(std::vector<std::string>{"4 START wave (script)"}, log.lines);
    EXPECT_EQ(0u, scene->getChildrenCount());

    // The native listener drops the last reference: nothing more is raised
    // and nothing is touched after the armature is gone.
    log = EventLog();
    engine->onEvent = nullptr;
    CCArmature* held = CCArmature::create("Lumi");
    held->retain();
    held->getAnimation()->setMovementEventCallFunc(listener, movementEvent_selector(Listener::onMovement));
    listener->onEvent = [](CCArmature* a, int) { a->release(); };
    CCPoolManager::sharedPoolManager()->pop();
    held->getAnimation()->play("idle");
    held->update(kStep);
    EXPECT_EQ(std::vector<std::string>{"0 COMPLETE idle (native)"}, log.lines);
}

TEST_F(ArmatureTest, SpriteSheetsComeAndGoWithTheExport) {
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_NE(nullptr, frames->spriteFrameByName("hand_open.png"));
    CCArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(kLumi);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, frames->spriteFrameByName("hand_open.png"));
    ::testing::internal::GetCapturedStdout();
}

TEST_F(ArmatureTest, AdditiveBlendAndTheDrawGuard) {
    CCArmature* armature = lumi();
    armature->getBone("head")->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
    drawFrame();
    // The head adds onto the body.
    EXPECT_TRUE(near(Pixel{255, 255, 240, 255}, atArmature(0, 80)));
    EXPECT_TRUE(armature->checkInBounds());
    // Colour cascades from the armature to the displays.
    armature->setColor(ccc3(255, 0, 0));
    drawFrame();
    EXPECT_TRUE(near(Pixel{40, 0, 0, 255}, atArmature(0, 60)));
}

}  // namespace
