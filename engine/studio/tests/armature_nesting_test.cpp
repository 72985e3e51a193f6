// The armature runtime on an export the test writes: frame events at their
// frames and in their order against the movement events, the blend from one
// movement into the next, a bone's own movement scale, and an armature shown
// by a bone of another (its bones in world space, its movement started by a
// keyframe), and nodes a script adds as displays, ticked by the director's
// fixed step of one animation interval.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/CCInteger.h"
#include "engine/CCScene.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCString.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCSkin.h"
#include "studio_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTolerance = 1e-3f;

// Outer: root, and arm (at 20, 0 on root, turned 90 degrees counter-clockwise)
// showing the armature Inner: core (at 10, 0) and tip (5, 0 further on).
const char* kExport = R"({
  "content_scale": 1.0,
  "armature_data": [
    {"name": "Inner", "strVersion": "1.6.0.0", "version": 1.6, "bone_data": [
      {"name": "core", "parent": "", "dI": 0, "x": 10, "y": 0, "z": 0, "kX": 0, "kY": 0, "cX": 1, "cY": 1,
       "display_data": []},
      {"name": "tip", "parent": "core", "dI": 0, "x": 5, "y": 0, "z": 1, "kX": 0, "kY": 0, "cX": 1, "cY": 1,
       "display_data": []}]},
    {"name": "Outer", "strVersion": "1.6.0.0", "version": 1.6, "bone_data": [
      {"name": "root", "parent": "", "dI": 0, "x": 0, "y": 0, "z": 0, "kX": 0, "kY": 0, "cX": 1, "cY": 1,
       "display_data": []},
      {"name": "arm", "parent": "root", "dI": 0, "x": 20, "y": 0, "z": 1, "kX": -1.5707963, "kY": 1.5707963,
       "cX": 1, "cY": 1, "display_data": [{"name": "Inner", "displayType": 1}]}]}],
  "animation_data": [
    {"name": "Inner", "mov_data": [
      {"name": "spin", "dr": 4, "lp": true, "to": 0, "drTW": 4, "twE": 0, "sc": 1, "mov_bone_data": [
        {"name": "core", "dl": 0, "sc": 1, "frame_data": [
          {"fi": 0, "twE": 0, "tweenFrame": true, "dI": 0, "x": 0, "y": 0},
          {"fi": 4, "twE": 0, "tweenFrame": true, "dI": 0, "x": 8, "y": 0}]},
        {"name": "tip", "dl": 0, "sc": 1, "frame_data": [{"fi": 0, "dI": 0}]}]}]},
    {"name": "Outer", "mov_data": [
      {"name": "go", "dr": 10, "lp": false, "to": 0, "drTW": 10, "twE": 0, "sc": 1, "mov_bone_data": [
        {"name": "root", "dl": 0, "sc": 1, "frame_data": [
          {"fi": 0, "twE": 0, "dI": 0, "evt": "a"},
          {"fi": 4, "twE": 0, "dI": 0, "evt": "b"},
          {"fi": 10, "twE": 0, "dI": 0, "evt": "c"}]},
        {"name": "arm", "dl": 0, "sc": 1, "frame_data": [
          {"fi": 0, "twE": 0, "dI": 0, "mov": "spin"}]}]},
      {"name": "loop", "dr": 6, "lp": true, "to": 0, "drTW": 6, "twE": 0, "sc": 1, "mov_bone_data": [
        {"name": "root", "dl": 0, "sc": 1, "frame_data": [
          {"fi": 0, "twE": 0, "dI": 0, "evt": "top"},
          {"fi": 3, "twE": 0, "dI": 0, "evt": "mid"},
          {"fi": 6, "twE": 0, "dI": 0}]}]},
      {"name": "blend", "dr": 10, "lp": false, "to": 8, "drTW": 10, "twE": 0, "sc": 1, "mov_bone_data": [
        {"name": "root", "dl": 0, "sc": 1, "frame_data": [
          {"fi": 0, "twE": 0, "dI": 0, "x": 40},
          {"fi": 10, "twE": 0, "dI": 0, "x": 40}]}]},
      {"name": "scaled", "dr": 10, "lp": false, "to": 0, "drTW": 10, "twE": 0, "sc": 1, "mov_bone_data": [
        {"name": "root", "dl": 0, "sc": 2, "frame_data": [
          {"fi": 0, "twE": 0, "dI": 0, "x": 0},
          {"fi": 10, "twE": 0, "dI": 0, "x": 10}]},
        {"name": "arm", "dl": 0, "sc": 1, "frame_data": [
          {"fi": 0, "twE": 0, "dI": 0, "x": 0},
          {"fi": 10, "twE": 0, "dI": 0, "x": 10}]}]}]}],
  "texture_data": [],
  "config_file_path": [],
  "config_png_path": []
})";

// Events as "tick kind name [origin current]", from the native listeners and
// the script handler alike.
struct Log {
    int tick = 0;
    std::vector<std::string> lines;
};

const char* movementName(int type) {
    return type == START ? "START" : type == COMPLETE ? "COMPLETE" : type == LOOP_COMPLETE ? "LOOP" : "?";
}

class Listener : public CCObject {
public:
    explicit Listener(Log* log) : log_(log) {}
    void onMovement(CCArmature*, MovementEventType type, const char* id) {
        log_->lines.push_back(std::to_string(log_->tick) + " " + movementName(type) + " " + id);
    }
    void onFrame(CCBone* bone, const char* name, int origin, int current) {
        log_->lines.push_back(std::to_string(log_->tick) + " frame " + name + " " + std::to_string(origin) + " " +
                              std::to_string(current) + " (" + bone->getName() + ")");
    }

private:
    Log* log_;
};

// The script handler's events, marked as such.
class ScriptEngine : public CCScriptEngineProtocol {
public:
    explicit ScriptEngine(Log* log) : log_(log) {}
    int executeEventWithArgs(int, CCArray* args) override {
        auto* type = dynamic_cast<CCInteger*>(args->objectAtIndex(1));
        auto* id = dynamic_cast<CCString*>(args->objectAtIndex(2));
        if (type && id) {
            log_->lines.push_back(std::to_string(log_->tick) + " script " + movementName(type->getValue()) + " " +
                                  id->getCString());
        }
        return 0;
    }
    void removeScriptHandler(int) override {}

private:
    Log* log_;
};

class ArmatureNestingTest : public studio_testing::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        CCScriptEngineManager::sharedManager()->setScriptEngine(new ScriptEngine(&log));
        CCDirector::sharedDirector()->setAnimationInterval(kStep);
        CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
            dir.write("Nest.ExportJson", kExport).c_str());
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();
        listener = new Listener(&log);
    }
    void TearDown() override {
        listener->release();
        StudioTest::TearDown();
        CCDirector::sharedDirector()->setAnimationInterval(1.0 / 60);
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }

    CCArmature* outer() {
        CCArmature* armature = CCArmature::create("Outer");
        EXPECT_NE(nullptr, armature);
        armature->setPosition(CCPoint(30, 10));
        scene->addChild(armature);
        CCArmatureAnimation* animation = armature->getAnimation();
        animation->setMovementEventCallFunc(listener, movementEvent_selector(Listener::onMovement));
        animation->setFrameEventCallFunc(listener, frameEvent_selector(Listener::onFrame));
        return armature;
    }

    void step(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            ++log.tick;
            drawFrame();
        }
    }

    lumira_testing::TempDir dir;
    Log log;
    Listener* listener = nullptr;
    CCScene* scene = nullptr;
};

TEST_F(ArmatureNestingTest, FrameEventsAtTheirFramesBeforeTheMovementEventsOfTheirUpdate) {
    struct Case {
        const char* movement;
        float speed;
        int ticks;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // The script hears a movement event at once; the native listeners
        // hear the update's frame events, then its movement events.
        {"go", 1, 12, {"1 script START go", "1 frame a 0 0 (root)", "1 START go", "5 frame b 4 4 (root)",
                       "11 script COMPLETE go", "11 frame c 10 10 (root)", "11 COMPLETE go"}},
        // Three frames an update: a keyframe passed between two updates still
        // raises its event, with the frame played when it was passed.
        {"go", 3, 5, {"1 script START go", "1 frame a 0 0 (root)", "1 START go", "3 frame b 4 6 (root)",
                      "5 script COMPLETE go", "5 frame c 10 10 (root)", "5 COMPLETE go"}},
        // A loop raises its events again on every cycle.
        {"loop", 1, 13, {"1 script START loop", "1 frame top 0 0 (root)", "1 START loop", "4 frame mid 3 3 (root)",
                         "7 script LOOP loop", "7 frame top 0 0 (root)", "7 LOOP loop", "10 frame mid 3 3 (root)",
                         "13 script LOOP loop", "13 frame top 0 0 (root)", "13 LOOP loop"}},
        {"loop", 4, 3, {"1 script START loop", "1 frame top 0 0 (root)", "1 START loop", "2 frame mid 3 4 (root)",
                        "3 script LOOP loop", "3 frame top 0 2 (root)", "3 LOOP loop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " at speed " + std::to_string(c.speed));
        log.lines.clear();
        log.tick = 0;
        CCArmature* armature = outer();
        armature->getAnimation()->registerEventScript(7);
        armature->getAnimation()->setSpeedScale(c.speed);
        armature->getAnimation()->play(c.movement);
        step(c.ticks);
        EXPECT_EQ(c.expected, log.lines);
        armature->removeFromParent();
    }
}

TEST_F(ArmatureNestingTest, ARemovedListenerOrAStoppedAnimationRaisesNoFrameEvents) {
    CCArmature* armature = outer();
    CCArmatureAnimation* animation = armature->getAnimation();
    animation->play("loop");
    step(4);
    animation->setFrameEventCallFunc(nullptr, nullptr);
    step(6);
    EXPECT_EQ((std::vector<std::string>{"1 frame top 0 0 (root)", "1 START loop", "4 frame mid 3 3 (root)",
                                        "7 LOOP loop"}),
              log.lines);
    animation->setFrameEventCallFunc(listener, frameEvent_selector(Listener::onFrame));
    animation->stop();
    step(8);
    EXPECT_EQ(4u, log.lines.size());
}

TEST_F(ArmatureNestingTest, TheBlendEasesOutOfTheOldPoseOverTheMovementsBlendTime) {
    CCArmature* armature = outer();
    CCBone* root = armature->getBone("root");
    armature->getAnimation()->play("blend");  // 8 frames from rest (x 0) to x 40
    const struct {
        int ticks;
        float x;
    } table[] = {
        {2, 40 * std::sin(0.25f * kPi / 2)},
        {2, 40 * std::sin(0.5f * kPi / 2)},  // half the blend time
        {3, 40 * std::sin(0.875f * kPi / 2)},
        {1, 40},
        {3, 40},
    };
    for (const auto& row : table) {
        step(row.ticks);
        EXPECT_NEAR(row.x, root->getWorldInfo()->x, kTolerance) << "tick " << log.tick;
    }
}

TEST_F(ArmatureNestingTest, ABonePlaysItsPartAtItsOwnMovementScale) {
    CCArmature* armature = outer();
    CCArmatureAnimation* animation = armature->getAnimation();
    animation->play("scaled");
    step(3);  // START, then frames 1 and 2; root at twice the pace
    EXPECT_EQ(2, animation->getCurrentFrameIndex());
    EXPECT_NEAR(4, armature->getBone("root")->getTweenData()->x, kTolerance);
    EXPECT_NEAR(2, armature->getBone("arm")->getTweenData()->x, kTolerance);
    animation->setSpeedScale(0.5f);
    step(2);
    EXPECT_NEAR(6, armature->getBone("root")->getTweenData()->x, kTolerance);
    EXPECT_NEAR(3, armature->getBone("arm")->getTweenData()->x, kTolerance);
}

TEST_F(ArmatureNestingTest, ANestedArmatureMovesWithItsBoneAndPlaysTheKeyframesMovement) {
    CCArmature* armature = outer();
    CCBone* arm = armature->getBone("arm");
    CCArmature* inner = arm->getChildArmature();
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ("Inner", inner->getName());
    EXPECT_EQ(arm, inner->getParentBone());
    EXPECT_EQ(CS_DISPLAY_ARMATURE, arm->getDisplayRenderNodeType());
    // Making the bone's displays again lets the nested armature go.
    inner->retain();
    arm->setBoneData(arm->getBoneData());
    EXPECT_EQ(nullptr, inner->getParentBone());
    inner->release();
    inner = arm->getChildArmature();
    ASSERT_NE(nullptr, inner);

    armature->getAnimation()->play("go");
    // The arm's first keyframe starts the inner armature's spin.
    EXPECT_EQ("spin", inner->getAnimation()->getCurrentMovementID());
    CCBone* tip = inner->getBone("tip");
    // tip at (15 + core's offset, 0) in Inner, turned by the arm onto the
    // outer armature's y axis at (20, 0), which stands at (30, 10).
    const struct {
        int ticks;
        float coreOffset;
    } table[] = {{1, 0}, {1, 2}, {2, 6}, {1, 0}};
    for (const auto& row : table) {
        step(row.ticks);
        const CCAffineTransform world = tip->nodeToWorldTransform();
        EXPECT_NEAR(30 + 20, world.tx, kTolerance) << "tick " << log.tick;
        EXPECT_NEAR(10 + 15 + row.coreOffset, world.ty, kTolerance) << "tick " << log.tick;
        // The tip's x axis points up the world's y axis.
        EXPECT_NEAR(0, world.a, kTolerance);
        EXPECT_NEAR(1, world.b, kTolerance);
    }
    // Moving the outer armature moves the nested one's bones.
    armature->setPosition(CCPoint(0, 0));
    EXPECT_NEAR(20, tip->nodeToWorldTransform().tx, kTolerance);
}

TEST_F(ArmatureNestingTest, AnArmatureShowingItselfIsBoundedAndSaysSo) {
    const std::string selfNamed = R"({"armature_data": [{"name": "Loop", "version": 1.6, "bone_data": [
        {"name": "b", "parent": "", "x": 0, "y": 0, "display_data": [{"name": "Loop", "displayType": 1}]},
        {"name": "c", "parent": "", "x": 0, "y": 0, "display_data": [{"name": "Loop", "displayType": 1}]}]}],
      "animation_data": [{"name": "Loop", "mov_data": []}]})";
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        dir.write("Loop.ExportJson", selfNamed).c_str());
    ::testing::internal::CaptureStdout();
    CCArmature* armature = CCArmature::create("Loop");
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, armature);
    // Nested as deep as allowed, then left empty with a console line.
    int depth = 0;
    for (CCArmature* a = armature; a; a = a->getBone("b")->getChildArmature()) ++depth;
    EXPECT_LE(depth, 9);
    EXPECT_NE(std::string::npos, out.find("nested deeper than 8 levels or more than 256 armatures"));
    step(2);
}

TEST_F(ArmatureNestingTest, NodesBecomeDisplaysUnlessTheyLoopAreDrawnElsewhereOrNestTooDeep) {
    CCArmature* armature = outer();
    CCBone* root = armature->getBone("root");
    CCBone* arm = armature->getBone("arm");
    CCSkin* skin = CCSkin::create();
    skin->retain();
    CCNode* plain = CCNode::create();
    ASSERT_TRUE(root->addDisplay(skin, 0));
    EXPECT_EQ(root, skin->getBone());
    ASSERT_TRUE(root->addDisplay(plain, 5));  // past the end: added last
    root->changeDisplayWithIndex(1, true);
    EXPECT_EQ(plain, root->getDisplayRenderNode());
    EXPECT_EQ(CS_DISPLAY_MAX, root->getDisplayRenderNodeType());
    root->changeDisplayWithIndex(0, true);
    EXPECT_EQ(CS_DISPLAY_SPRITE, root->getDisplayRenderNodeType());
    step(1);

    ::testing::internal::CaptureStdout();
    CCNode* placed = CCNode::create();
    scene->addChild(placed);
    EXPECT_FALSE(root->addDisplay(placed, 0)) << "drawn elsewhere";
    EXPECT_FALSE(root->addDisplay(armature, 0)) << "its own armature";
    EXPECT_FALSE(root->addDisplay(scene, 0)) << "the scene holding it";
    EXPECT_FALSE(arm->getChildArmature()->getBone("core")->addDisplay(armature, 0)) << "the armature showing it";
    CCArmature* shown = CCArmature::create("Inner");
    ASSERT_TRUE(root->addDisplay(shown, 2));
    EXPECT_EQ(root, shown->getParentBone());
    EXPECT_FALSE(arm->addDisplay(shown, 1)) << "another bone shows it";

    // Nested one below the other: as deep as an export may, then refused;
    // the whole chain does not fit under a bone either.
    CCArmature* top = CCArmature::create("Inner");
    int accepted = 0;
    for (CCArmature* at = top; accepted < 12; ++accepted) {
        CCArmature* next = CCArmature::create("Inner");
        if (!at->getBone("core")->addDisplay(next, 0)) break;
        at = next;
    }
    EXPECT_EQ(8, accepted);
    EXPECT_FALSE(root->addDisplay(top, 3));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("nested deeper than 8 levels are not added"));

    // A skin taken out of the list no longer points at the bone.
    root->removeDisplay(0);
    EXPECT_EQ(nullptr, skin->getBone());
    skin->release();
    root->changeDisplayWithIndex(1, true);
    EXPECT_EQ(shown, root->getDisplayRenderNode());
    step(1);
}

}  // namespace
