// UI animations on plain nodes, ticked by the director's scheduler with a
// fixed step: keyframe states at chosen times (every kind and easing), runs
// played once and in a loop with one handler call per run (the native end
// callback first), handlers that stop or drop their animation, and layout
// JSON that is wrong in places.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/CCActionInstant.h"
#include "engine/CCArray.h"
#include "engine/CCScene.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCSprite.h"
#include "engine/studio/CCActionFrame.h"
#include "engine/studio/CCActionManagerEx.h"
#include "engine/studio/CCActionNode.h"
#include "engine/studio/CCActionObject.h"
#include "engine/studio/CCSGUIReader.h"
#include "engine/gui/UIHelper.h"
#include "engine/gui/UILayoutParameter.h"
#include "engine/gui/UIWidget.h"
#include "studio_test_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr float kTolerance = 1e-3f;

// Two animations: "slide" moves, scales, turns, tints and fades node 1 over
// 20 frames of 0.1 s; "blink" fades node 2 from frame 5 to 10, looping.
const char* kAnimation = R"({
  "actionlist": [
    {"name": "slide", "loop": false, "unittime": 0.1, "actionnodelist": [
      {"ActionTag": 1, "actionframelist": [
        {"frameid": 0, "positionx": 100, "positiony": 50, "scalex": 1, "scaley": 1, "rotation": 0,
         "opacity": 255, "colorr": 255, "colorg": 255, "colorb": 255},
        {"frameid": 10, "positionx": 200, "positiony": 50, "scalex": 2, "scaley": 3, "rotation": 90,
         "opacity": 55, "colorr": 0, "colorg": 128, "colorb": 255},
        {"frameid": 20, "tweenType": 4, "positionx": 200, "positiony": 150}
      ]}
    ]},
    {"name": "blink", "loop": true, "unittime": 0.1, "actionnodelist": [
      {"ActionTag": 2, "actionframelist": [
        {"frameid": 5, "opacity": 255},
        {"frameid": 10, "opacity": 0}
      ]}
    ]}
  ]
})";

// Records the handler calls as the script runtime would receive them.
class FakeScriptEngine : public CCScriptEngineProtocol {
public:
    int executeEventWithArgs(int nHandler, CCArray* pArgs) override {
        calls.push_back(nHandler);
        EXPECT_EQ(1u, pArgs->count());
        auto* action = dynamic_cast<ActionObject*>(pArgs->objectAtIndex(0));
        EXPECT_NE(nullptr, action);
        log->push_back("script");
        if (onEvent) onEvent(action);
        return 0;
    }
    void removeScriptHandler(int nHandler) override { removed.push_back(nHandler); }

    std::vector<std::string>* log = nullptr;
    std::function<void(ActionObject*)> onEvent;
    std::vector<int> calls;
    std::vector<int> removed;
};

// Counts the handler calls of any animation.
class EventLogEngine : public CCScriptEngineProtocol {
public:
    int executeEventWithArgs(int, CCArray*) override {
        ++calls;
        return 0;
    }
    int calls = 0;
};

class EndListener : public CCObject {
public:
    void onEnd() { log->push_back("native"); }
    std::vector<std::string>* log = nullptr;
};

class UIActionTest : public studio_testing::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        engine = new FakeScriptEngine();
        engine->log = &log;
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();
        for (int tag : {1, 2}) {
            nodes[tag] = CCSprite::create();
            scene->addChild(nodes[tag]);
        }
        doc.Parse(kAnimation);
        ASSERT_FALSE(doc.HasParseError());
        ActionManager::shareManager()->initWithDictionary("ui/screens/Menu.json", doc, nullptr);
        slide = ActionManager::shareManager()->getActionByName("Menu.json", "slide");
        blink = ActionManager::shareManager()->getActionByName("Menu.json", "blink");
        ASSERT_NE(nullptr, slide);
        ASSERT_NE(nullptr, blink);
        // Plain nodes take the widgets' place.
        attach(slide, nodes[1]);
        attach(blink, nodes[2]);
    }

    void TearDown() override {
        ActionManager::purgeActionManager();
        StudioTest::TearDown();
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }

    static void attach(ActionObject* action, CCNode* node) {
        for (CCObject* object : action->getActionNodeList()->objects()) {
            static_cast<ActionNode*>(object)->setObject(node);
        }
    }

    void step(int ticks) {
        for (int i = 0; i < ticks; ++i) drawFrame();
    }

    std::vector<std::string> log;
    FakeScriptEngine* engine = nullptr;  // owned by the manager
    CCScene* scene = nullptr;
    CCSprite* nodes[3] = {};
    rapidjson::Document doc;
    ActionObject* slide = nullptr;
    ActionObject* blink = nullptr;
};

TEST_F(UIActionTest, KeyframeStatesAtChosenTimes) {
    CCSprite* node = nodes[1];
    EXPECT_FLOAT_EQ(2.0f, slide->getTotalTime());
    EXPECT_FALSE(slide->getLoop());
    EXPECT_TRUE(blink->getLoop());
    EXPECT_EQ(1u, slide->getActionNodeList()->count());

    const struct {
        float time;
        float x, y, scaleX, scaleY, rotation;
        int opacity, red;
    } cases[] = {
        {0, 100, 50, 1, 1, 0, 255, 255},
        {0.5f, 150, 50, 1.5f, 2, 45, 155, 128},
        {1.0f, 200, 50, 2, 3, 90, 55, 0},
        // Quadratic easing in from frame 10 to 20: halfway is a quarter.
        {1.5f, 200, 75, 2, 3, 90, 55, 0},
        {2.0f, 200, 150, 2, 3, 90, 55, 0},
        // Past the end the last keyframes hold.
        {5.0f, 200, 150, 2, 3, 90, 55, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        slide->updateToFrameByTime(c.time);
        EXPECT_NEAR(c.x, node->getPositionX(), kTolerance);
        EXPECT_NEAR(c.y, node->getPositionY(), kTolerance);
        EXPECT_NEAR(c.scaleX, node->getScaleX(), kTolerance);
        EXPECT_NEAR(c.scaleY, node->getScaleY(), kTolerance);
        EXPECT_NEAR(c.rotation, node->getRotation(), kTolerance);
        EXPECT_NEAR(c.opacity, node->getOpacity(), 1);
        EXPECT_NEAR(c.red, node->getColor().r, 1);
        EXPECT_EQ(255, node->getColor().b);
    }
    // Before its first keyframe a kind stands at it.
    blink->updateToFrameByTime(0.2f);
    EXPECT_EQ(255, nodes[2]->getOpacity());
    blink->updateToFrameByTime(0.75f);
    EXPECT_NEAR(128, nodes[2]->getOpacity(), 1);
}

TEST_F(UIActionTest, APlayRunsTheKeyframesOnTheSchedulerAndEndsOnce) {
    CCSprite* node = nodes[1];
    node->setPosition(0, 0);
    slide->registerEventScript(4);
    EndListener* listener = new EndListener();
    listener->log = &log;
    slide->play(CCCallFunc::create(listener, callfunc_selector(EndListener::onEnd)));
    EXPECT_TRUE(slide->isPlaying());
    // Time 0 at once; the action's first step counts no time.
    EXPECT_FLOAT_EQ(100, node->getPositionX());
    step(16);
    EXPECT_NEAR(150, node->getPositionX(), 0.01f);
    step(30);
    EXPECT_NEAR(200, node->getPositionX(), 0.01f);
    EXPECT_NEAR(50 + 100 * 0.25f, node->getPositionY(), 0.5f);
    EXPECT_TRUE(log.empty());
    step(40);
    EXPECT_EQ((std::vector<std::string>{"native", "script"}), log);
    EXPECT_EQ(std::vector<int>{4}, engine->calls);
    EXPECT_FALSE(slide->isPlaying());
    EXPECT_NEAR(150, node->getPositionY(), kTolerance);
    listener->release();
}

TEST_F(UIActionTest, APausedAnimationHoldsItsNodesAndGoesOnWhereItStood) {
    // The object's own forms and the manager's by-name forms alike.
    struct Form {
        const char* name;
        std::function<void()> pause, resume, stop;
    };
    ActionManager* manager = ActionManager::shareManager();
    const Form forms[] = {
        {"object", [&] { slide->pause(); }, [&] { slide->resume(); }, [&] { slide->stop(); }},
        {"manager", [&] { EXPECT_EQ(slide, manager->pauseActionByName("Menu.json", "slide")); },
         [&] { EXPECT_EQ(slide, manager->resumeActionByName("Menu.json", "slide")); },
         [&] { EXPECT_EQ(slide, manager->stopActionByName("Menu.json", "slide")); }},
    };
    CCSprite* node = nodes[1];
    slide->registerEventScript(4);
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        log.clear();
        slide->play();
        step(16);
        EXPECT_NEAR(150, node->getPositionX(), 0.01f);
        form.pause();
        EXPECT_TRUE(slide->isPause());
        EXPECT_TRUE(slide->isPlaying());
        step(60);  // long past the animation's end
        EXPECT_NEAR(150, node->getPositionX(), 0.01f);
        EXPECT_TRUE(log.empty());
        form.resume();
        EXPECT_FALSE(slide->isPause());
        step(15);
        EXPECT_NEAR(200, node->getPositionX(), 0.01f);
        step(40);
        EXPECT_EQ(std::vector<std::string>{"script"}, log);
        EXPECT_FALSE(slide->isPlaying());
        // Stopped while paused: it ends there and raises nothing.
        slide->play();
        step(5);
        form.pause();
        form.stop();
        EXPECT_FALSE(slide->isPause());
        EXPECT_FALSE(slide->isPlaying());
        step(90);
        EXPECT_EQ(1u, log.size());
        form.resume();  // nothing to resume
        EXPECT_FALSE(slide->isPlaying());
    }
    EXPECT_EQ(nullptr, manager->pauseActionByName("Menu.json", "nope"));
}

TEST_F(UIActionTest, ALoopRaisesItsEventAfterEveryRun) {
    blink->registerEventScript(9);
    blink->play();
    // A run lasts a second (30 ticks) and a tick to start: three runs end
    // within 100 ticks, a fourth does not.
    step(100);
    EXPECT_EQ((std::vector<int>{9, 9, 9}), engine->calls);
    EXPECT_TRUE(blink->isPlaying());
    blink->stop();
    step(40);
    EXPECT_EQ(3u, engine->calls.size());
    EXPECT_FALSE(blink->isPlaying());
}

TEST_F(UIActionTest, HandlersThatStopOrDropTheirAnimation) {
    // A handler that unregisters itself hears one run.
    blink->registerEventScript(5);
    engine->onEvent = [](ActionObject* action) { action->unregisterEventScript(); };
    blink->play();
    step(100);
    EXPECT_EQ(std::vector<int>{5}, engine->calls);
    EXPECT_EQ(std::vector<int>{5}, engine->removed);
    EXPECT_TRUE(blink->isPlaying());

    // A handler that releases every animation: nothing more, nothing left.
    blink->registerEventScript(6);
    engine->onEvent = [](ActionObject*) { ActionManager::shareManager()->releaseActions(); };
    step(40);
    EXPECT_EQ((std::vector<int>{5, 6}), engine->calls);
    EXPECT_EQ(nullptr, ActionManager::shareManager()->getActionByName("Menu.json", "blink"));
    step(100);
    EXPECT_EQ(2u, engine->calls.size());
    EXPECT_EQ(6, engine->removed.back());  // released with the animation
}

TEST_F(UIActionTest, ReplacingTheHandlerReleasesTheOldOne) {
    slide->registerEventScript(1);
    slide->registerEventScript(2);
    EXPECT_EQ(std::vector<int>{1}, engine->removed);
    EXPECT_EQ(2, slide->getScriptHandler());
    slide->unregisterEventScript();
    EXPECT_EQ(0, slide->getScriptHandler());
    EXPECT_EQ((std::vector<int>{1, 2}), engine->removed);
    // Without a handler a run still ends.
    slide->play();
    step(70);
    EXPECT_FALSE(slide->isPlaying());
    EXPECT_TRUE(engine->calls.empty());
}

TEST_F(UIActionTest, NodesKeepTheirObjectAndRefuseOthers) {
    ActionNode* actionNode = static_cast<ActionNode*>(slide->getActionNodeList()->objectAtIndex(0));
    EXPECT_EQ(1, actionNode->getActionTag());
    EXPECT_EQ(nodes[1], actionNode->getObject());
    // Not a node: ignored.
    CCArray* notANode = CCArray::create();
    actionNode->setObject(notANode);
    EXPECT_EQ(nodes[1], actionNode->getObject());
    // The node outlives its removal from the scene while animated.
    nodes[1]->removeFromParentAndCleanup(true);
    slide->updateToFrameByTime(1.0f);
    EXPECT_NEAR(200, nodes[1]->getPositionX(), kTolerance);
    // Plain nodes keep their keyframes when the layout shift runs.
    actionNode->updateLayoutPos();
    auto* moves = static_cast<CCArray*>(actionNode->getFrameArray()->objectAtIndex(kKeyframeMove));
    ASSERT_EQ(3u, moves->count());
    EXPECT_FLOAT_EQ(100, static_cast<ActionMoveFrame*>(moves->objectAtIndex(0))->getPosition().x);
    EXPECT_EQ(5u, actionNode->getFrameArray()->count());
    EXPECT_EQ(0, actionNode->getFirstFrameIndex());
    EXPECT_EQ(20, actionNode->getLastFrameIndex());

    // A unit time halved halves the timeline.
    slide->setUnitTime(0.05f);
    EXPECT_FLOAT_EQ(0.05f, actionNode->getUnitTime());
    slide->updateToFrameByTime(0.25f);
    EXPECT_NEAR(150, nodes[1]->getPositionX(), kTolerance);
}

TEST_F(UIActionTest, BadPiecesAreSkippedWithOneLineEach) {
    rapidjson::Document bad;
    bad.Parse(R"({"actionlist": [
        3,
        {"name": "odd", "unittime": -1, "actionnodelist": [
          "x",
          {"ActionTag": 1, "actionframelist": [
            {"frameid": -4, "positionx": 0, "positiony": 0},
            7,
            {"frameid": 2, "positionx": 10, "positiony": "wrong", "opacity": 900}
          ]}
        ]}
    ]})");
    ASSERT_FALSE(bad.HasParseError());
    ::testing::internal::CaptureStdout();
    ActionManager::shareManager()->initWithDictionary("Bad.json", bad, nullptr);
    EXPECT_EQ(
        "UI actions of Bad.json: action 0 is not an object, skipped\n"
        "UI action \"odd\": unit time -1 read as 0.1\n"
        "UI action \"odd\": node 0 is not an object, skipped\n"
        "UI action node 1: keyframe 0 at frame -4, skipped\n"
        "UI action node 1: keyframe 1 is not an object, skipped\n",
        ::testing::internal::GetCapturedStdout());
    ActionObject* odd = ActionManager::shareManager()->getActionByName("Bad.json", "odd");
    ASSERT_NE(nullptr, odd);
    EXPECT_FLOAT_EQ(0.1f, odd->getUnitTime());
    attach(odd, nodes[2]);
    odd->updateToFrameByTime(0);
    EXPECT_FLOAT_EQ(10, nodes[2]->getPositionX());
    EXPECT_FLOAT_EQ(0, nodes[2]->getPositionY());
    EXPECT_EQ(255, nodes[2]->getOpacity());

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, ActionManager::shareManager()->getActionByName("Bad.json", "even"));
    EXPECT_EQ(nullptr, ActionManager::shareManager()->playActionByName("Nope.json", "odd"));
    EXPECT_EQ("UI actions of Bad.json: no action \"even\"\nUI actions of Nope.json: no action \"odd\"\n",
              ::testing::internal::GetCapturedStdout());
    // An animation without a node to animate ends at its first check.
    ActionObject* empty = ActionManager::shareManager()->playActionByName("Bad.json", "odd");
    ASSERT_EQ(odd, empty);
    odd->registerEventScript(3);
    attach(odd, nullptr);
    odd->play();
    step(2);
    EXPECT_EQ(std::vector<int>{3}, engine->calls);
}

}  // namespace

// ---- on a layout's widgets ----

class LayoutActionTest : public studio_testing::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
        drawFrame();
        root = GUIReader::shareReader()->widgetFromJsonFile("layouts/animated.json");
        ASSERT_NE(nullptr, root);
        scene->addChild(root);
        enter = ActionManager::shareManager()->getActionByName("animated.json", "enter");
        ASSERT_NE(nullptr, enter);
    }

    void TearDown() override {
        ActionManager::purgeActionManager();
        GUIReader::purge();
        StudioTest::TearDown();
    }

    ActionNode* node(int tag) {
        for (CCObject* object : enter->getActionNodeList()->objects()) {
            auto* n = static_cast<ActionNode*>(object);
            if (n->getActionTag() == tag) return n;
        }
        return nullptr;
    }

    static std::vector<CCPoint> moves(ActionNode* n) {
        std::vector<CCPoint> points;
        for (CCObject* frame : static_cast<CCArray*>(n->getFrameArray()->objectAtIndex(kKeyframeMove))->objects()) {
            points.push_back(static_cast<ActionMoveFrame*>(frame)->getPosition());
        }
        return points;
    }

    void step(int ticks) {
        for (int i = 0; i < ticks; ++i) drawFrame();
    }

    CCScene* scene = nullptr;
    ui::Widget* root = nullptr;
    ActionObject* enter = nullptr;
};

TEST_F(LayoutActionTest, MoveKeyframesShiftToTheLayoutPositionOnceAtTheFirstPlay) {
    ui::Widget* card = ui::UIHelper::seekWidgetByName(root, "card");
    ui::Widget* free = ui::UIHelper::seekWidgetByName(root, "free");
    ASSERT_NE(nullptr, node(7));
    EXPECT_EQ(card, node(7)->getObject());
    EXPECT_EQ(free, node(8)->getObject());
    EXPECT_EQ(nullptr, node(99)->getObject());  // no widget of that tag
    // The editor's absolute positions until the first play.
    EXPECT_TRUE(moves(node(7))[0].equals(CCPoint(100, 50)));

    // Align 7 (parent left bottom) with margins 120 and 30 puts the 20 x 20
    // card's centre at (130, 40): the path moves by (30, -10).
    enter->play();
    const std::vector<CCPoint> shifted = moves(node(7));
    ASSERT_EQ(2u, shifted.size());
    EXPECT_TRUE(shifted[0].equals(CCPoint(130, 40)));
    EXPECT_TRUE(shifted[1].equals(CCPoint(230, 40)));
    EXPECT_TRUE(card->getPosition().equals(CCPoint(130, 40)));
    // A widget without a relative layout keeps its keyframes.
    EXPECT_TRUE(moves(node(8))[1].equals(CCPoint(20, 10)));
    step(16);
    EXPECT_NEAR(180, card->getPositionX(), 0.01f);
    EXPECT_NEAR(40, card->getPositionY(), 0.01f);

    // A second play starts over without shifting again, even after the
    // layout changed.
    auto* parameter =
        static_cast<ui::RelativeLayoutParameter*>(card->getLayoutParameter(ui::LAYOUT_PARAMETER_RELATIVE));
    ASSERT_NE(nullptr, parameter);
    parameter->setMargin(ui::Margin(150, 0, 0, 30));
    enter->stop();
    enter->play();
    EXPECT_TRUE(moves(node(7))[0].equals(CCPoint(130, 40)));
    EXPECT_TRUE(moves(node(7))[1].equals(CCPoint(230, 40)));
    EXPECT_TRUE(card->getPosition().equals(CCPoint(130, 40)));
}

TEST_F(LayoutActionTest, ALoopOfTheLayoutRaisesItsHandlerEveryRun) {
    EventLogEngine* engine = new EventLogEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    ActionObject* fresh = ActionManager::shareManager()->getActionByName("animated.json", "enter");
    fresh->registerEventScript(2);
    ActionManager::shareManager()->playActionByName("animated.json", "enter");
    // A run lasts a second (30 ticks) and a tick to start.
    step(100);
    EXPECT_EQ(3, engine->calls);
    ActionManager::shareManager()->releaseActions();
    step(40);
    EXPECT_EQ(3, engine->calls);
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}
