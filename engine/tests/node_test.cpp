// The scene graph without drawing: transforms and conversions, child order,
// node events, walks that change the tree, the world-transform cache,
// scheduling, components, colour cascading and the director's scene stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCComponent.h"
#include "engine/CCDirector.h"
#include "engine/CCLayer.h"
#include "engine/CCNode.h"
#include "engine/CCScene.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"

using namespace cocos2d;

namespace {

const char* eventName(int action) {
    switch (action) {
        case kCCNodeOnEnter:
            return "enter";
        case kCCNodeOnExit:
            return "exit";
        case kCCNodeOnEnterTransitionDidFinish:
            return "enterTransitionFinish";
        case kCCNodeOnExitTransitionDidStart:
            return "exitTransitionStart";
        case kCCNodeOnCleanup:
            return "cleanup";
    }
    return "?";
}

// A script engine that records what nodes send it and can act on an event.
class RecordingEngine : public CCScriptEngineProtocol {
public:
    int executeNodeEvent(CCNode* pNode, int nAction) override {
        log.push_back(names[pNode] + ":" + eventName(nAction));
        if (onEvent) onEvent(pNode, nAction);
        return 0;
    }
    int executeSchedule(int nHandler, float dt, CCNode* pNode) override {
        log.push_back(names[pNode] + ":update " + std::to_string(nHandler) + " " + std::to_string(dt));
        return 0;
    }
    void removeScriptHandler(int nHandler) override { released.push_back(nHandler); }

    std::map<CCNode*, std::string> names;
    std::vector<std::string> log;
    std::vector<int> released;
    std::function<void(CCNode*, int)> onEvent;
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = new RecordingEngine();
        CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    }
    void TearDown() override {
        CCDirector* director = CCDirector::sharedDirector();
        if (director->getRunningScene()) {
            director->end();
            director->mainLoop();
        }
        CCPoolManager::sharedPoolManager()->pop();
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }

    // A node with a name for the log and a script handler.
    template <class T = CCNode>
    T* named(const std::string& name) {
        T* node = T::create();
        engine->names[node] = name;
        node->registerScriptHandler(1000 + static_cast<int>(engine->names.size()));
        return node;
    }

    // The next frame of the director, without GL.
    static void frame() {
        CCDirector* director = CCDirector::sharedDirector();
        director->setFixedDeltaTime(1.0f / 30);
        director->drawScene();
        CCPoolManager::sharedPoolManager()->pop();
    }

    RecordingEngine* engine = nullptr;
};

// ---- transforms ----

struct Placement {
    CCPoint position;
    CCPoint anchor;
    CCSize size;
    float scaleX, scaleY, rotation, skewX, skewY;
    bool ignoreAnchor;
};

// Where a point of the node's space lands in its parent's, computed from
// the geometry: about the anchor, skew, then scale, then a clockwise turn,
// then the position.
CCPoint expectedInParent(const Placement& p, const CCPoint& q) {
    const double rad = p.rotation * M_PI / 180;
    const CCPoint a(p.size.width * p.anchor.x, p.size.height * p.anchor.y);
    double x = q.x - a.x;
    double y = q.y - a.y;
    const double kx = x + std::tan(p.skewX * M_PI / 180) * y;
    const double ky = std::tan(p.skewY * M_PI / 180) * x + y;
    x = kx * p.scaleX;
    y = ky * p.scaleY;
    const double rx = x * std::cos(rad) + y * std::sin(rad);
    const double ry = -x * std::sin(rad) + y * std::cos(rad);
    CCPoint origin = p.position;
    if (p.ignoreAnchor) origin = origin + a;
    return CCPoint(static_cast<float>(rx + origin.x), static_cast<float>(ry + origin.y));
}

void place(CCNode* node, const Placement& p) {
    node->setContentSize(p.size);
    node->setAnchorPoint(p.anchor);
    node->setPosition(p.position);
    node->setScaleX(p.scaleX);
    node->setScaleY(p.scaleY);
    node->setRotation(p.rotation);
    node->setSkewX(p.skewX);
    node->setSkewY(p.skewY);
    node->ignoreAnchorPointForPosition(p.ignoreAnchor);
}

TEST_F(NodeTest, ConversionTable) {
    const Placement cases[] = {
        {{10, 20}, {0, 0}, {40, 30}, 1, 1, 0, 0, 0, false},
        {{10, 20}, {0.5f, 0.5f}, {40, 30}, 1, 1, 0, 0, 0, false},
        {{10, 20}, {0.5f, 0.5f}, {40, 30}, 1, 1, 0, 0, 0, true},
        {{-5, 7}, {1, 0}, {40, 30}, 2, 0.5f, 0, 0, 0, false},
        {{100, 50}, {0.5f, 0.5f}, {40, 30}, 1, 1, 90, 0, 0, false},
        {{100, 50}, {0.25f, 0.75f}, {40, 30}, 1.5f, 3, -30, 0, 0, false},
        {{0, 0}, {0, 0}, {40, 30}, 1, 1, 0, 30, 0, false},
        {{20, 10}, {0.5f, 0.5f}, {40, 30}, 1, 1, 0, 0, -20, false},
        {{20, 10}, {0.5f, 0.5f}, {40, 30}, 2, 1, 45, 10, 15, false},
        {{20, 10}, {0.5f, 0.5f}, {40, 30}, 2, 1, 45, 10, 15, true},
        {{3, 4}, {0.5f, 0.5f}, {40, 30}, -1, 1, 180, 0, 0, false},
    };
    const Placement parentPlacement{{50, 60}, {0.5f, 0.5f}, {100, 80}, 2, 2, 30, 0, 0, false};
    const CCPoint probes[] = {{0, 0}, {40, 30}, {13, -7}};
    for (const Placement& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "pos " << c.position.x << "," << c.position.y << " anchor " << c.anchor.x << "," << c.anchor.y
                     << " scale " << c.scaleX << "x" << c.scaleY << " rot " << c.rotation << " skew " << c.skewX << ","
                     << c.skewY << " ignore " << c.ignoreAnchor);
        CCNode* parent = CCNode::create();
        CCNode* node = CCNode::create();
        place(parent, parentPlacement);
        place(node, c);
        parent->addChild(node);
        for (const CCPoint& q : probes) {
            const CCPoint inParent = expectedInParent(c, q);
            const CCPoint world = expectedInParent(parentPlacement, inParent);
            const CCPoint got = node->convertToWorldSpace(q);
            EXPECT_NEAR(world.x, got.x, 1e-3);
            EXPECT_NEAR(world.y, got.y, 1e-3);
            const CCPoint back = node->convertToNodeSpace(world);
            EXPECT_NEAR(q.x, back.x, 2e-3);
            EXPECT_NEAR(q.y, back.y, 2e-3);
            const CCPoint viaParent = CCPointApplyAffineTransform(q, node->nodeToParentTransform());
            EXPECT_NEAR(inParent.x, viaParent.x, 1e-3);
            EXPECT_NEAR(inParent.y, viaParent.y, 1e-3);
        }
        // AR: relative to the anchor point.
        const CCPoint a = node->getAnchorPointInPoints();
        const CCPoint ar = node->convertToWorldSpaceAR(CCPoint(1, 2));
        const CCPoint plain = node->convertToWorldSpace(CCPoint(1 + a.x, 2 + a.y));
        EXPECT_NEAR(plain.x, ar.x, 1e-4);
        EXPECT_NEAR(plain.y, ar.y, 1e-4);
        const CCPoint arBack = node->convertToNodeSpaceAR(plain);
        EXPECT_NEAR(1, arBack.x, 2e-3);
        EXPECT_NEAR(2, arBack.y, 2e-3);
        // The bounding box holds the four corners in the parent's space.
        const CCRect box = node->boundingBox();
        for (const CCPoint& corner : {CCPoint(0, 0), CCPoint(40, 0), CCPoint(0, 30), CCPoint(40, 30)}) {
            const CCPoint p = expectedInParent(c, corner);
            EXPECT_GE(p.x, box.getMinX() - 1e-3);
            EXPECT_LE(p.x, box.getMaxX() + 1e-3);
            EXPECT_GE(p.y, box.getMinY() - 1e-3);
            EXPECT_LE(p.y, box.getMaxY() + 1e-3);
        }
    }
}

TEST_F(NodeTest, AdditionalTransformStaysAcrossRecomputation) {
    CCNode* node = CCNode::create();
    node->setPosition(10, 0);
    node->setAdditionalTransform(CCAffineTransformMake(1, 0, 0, 1, 0, 5));
    EXPECT_FLOAT_EQ(5, node->convertToWorldSpace(CCPointZero).y);
    node->setPosition(20, 0);
    EXPECT_FLOAT_EQ(20, node->convertToWorldSpace(CCPointZero).x);
    EXPECT_FLOAT_EQ(5, node->convertToWorldSpace(CCPointZero).y);
    // A zero scale gives zeros back, never infinities.
    node->setScale(0);
    const CCPoint p = node->convertToNodeSpace(CCPoint(3, 3));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// ---- children ----

class DrawLog : public CCNode {
public:
    static DrawLog* create(std::vector<std::string>* log, const std::string& name) {
        DrawLog* node = new DrawLog();
        node->log_ = log;
        node->name_ = name;
        node->autorelease();
        return node;
    }
    void draw() override {
        log_->push_back(name_);
        if (onDraw) onDraw();
    }
    std::function<void()> onDraw;

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

TEST_F(NodeTest, VisitOrderByZAndArrival) {
    std::vector<std::string> drawn;
    CCNode* root = DrawLog::create(&drawn, "root");
    CCNode* a0 = DrawLog::create(&drawn, "a0");
    root->addChild(a0, 0);
    root->addChild(DrawLog::create(&drawn, "b-1"), -1);
    root->addChild(DrawLog::create(&drawn, "c1"), 1);
    root->addChild(DrawLog::create(&drawn, "d0"), 0);
    root->addChild(DrawLog::create(&drawn, "e-1"), -1);
    CCNode* f = DrawLog::create(&drawn, "f-5");
    root->addChild(f, -5, 7);
    root->visit();
    EXPECT_EQ((std::vector<std::string>{"f-5", "b-1", "e-1", "root", "a0", "d0", "c1"}), drawn);
    EXPECT_EQ(f, root->getChildByTag(7));
    EXPECT_EQ(nullptr, root->getChildByTag(8));

    // A new z: after the siblings of that z. The same z again: last of them.
    drawn.clear();
    f->setZOrder(0);
    a0->setZOrder(0);
    root->visit();
    EXPECT_EQ((std::vector<std::string>{"b-1", "e-1", "root", "d0", "f-5", "a0", "c1"}), drawn);

    // Hidden children and their subtrees are skipped.
    drawn.clear();
    f->addChild(DrawLog::create(&drawn, "f.child"));
    f->setVisible(false);
    root->visit();
    EXPECT_EQ((std::vector<std::string>{"b-1", "e-1", "root", "d0", "a0", "c1"}), drawn);
}

TEST_F(NodeTest, AddingIsRefusedForCyclesAndSecondParents) {
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    CCNode* c = CCNode::create();
    a->addChild(b);
    b->addChild(c);
    ::testing::internal::CaptureStdout();
    c->addChild(a);  // a cycle
    a->addChild(a);
    a->addChild(c);  // c has a parent
    a->addChild(nullptr);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, a->getParent());
    EXPECT_EQ(1u, a->getChildrenCount());
    EXPECT_EQ(b, c->getParent());
    EXPECT_NE(std::string::npos, log.find("own descendant")) << log;
    c->removeFromParent();
    EXPECT_EQ(nullptr, c->getParent());
    EXPECT_EQ(0u, b->getChildrenCount());
    a->addChild(c, 3, 9);
    EXPECT_EQ(c, a->getChildByTag(9));
    a->removeChildByTag(9);
    EXPECT_EQ(1u, a->getChildrenCount());
    a->removeAllChildren();
    EXPECT_EQ(0u, a->getChildrenCount());
}

TEST_F(NodeTest, WalksSurviveChangesMadeDuringThem) {
    std::vector<std::string> drawn;
    CCNode* root = DrawLog::create(&drawn, "root");
    DrawLog* first = DrawLog::create(&drawn, "first");
    DrawLog* second = DrawLog::create(&drawn, "second");
    DrawLog* third = DrawLog::create(&drawn, "third");
    root->addChild(first);
    root->addChild(second);
    root->addChild(third);
    // Drawing the first child removes the second (its last reference) and
    // adds a new child: the walk goes on, skips the removed one and leaves
    // the new one for the next visit.
    first->onDraw = [&] {
        if (second) {
            root->removeChild(second, true);
            second = nullptr;
            root->addChild(DrawLog::create(&drawn, "late"));
            third->setZOrder(-1);
        }
    };
    root->visit();
    EXPECT_EQ((std::vector<std::string>{"root", "first", "third"}), drawn);
    drawn.clear();
    root->visit();
    EXPECT_EQ((std::vector<std::string>{"third", "root", "first", "late"}), drawn);
}

// ---- events ----

TEST_F(NodeTest, NodeEventOrderOnEnterAndExit) {
    CCScene* scene = named<CCScene>("scene");
    CCNode* a = named("a");
    CCNode* a1 = named("a1");
    CCNode* b = named("b");
    a->addChild(a1);
    scene->addChild(a);
    scene->addChild(b);
    CCDirector* director = CCDirector::sharedDirector();
    director->runWithScene(scene);
    EXPECT_TRUE(engine->log.empty());  // the scene starts with the next frame
    frame();
    EXPECT_EQ(scene, director->getRunningScene());
    EXPECT_EQ(
        (std::vector<std::string>{"scene:enter", "a:enter", "a1:enter", "b:enter", "a1:enterTransitionFinish",
                                  "a:enterTransitionFinish", "b:enterTransitionFinish", "scene:enterTransitionFinish"}),
        engine->log);

    // A child added to a running node enters at once.
    engine->log.clear();
    CCNode* c = named("c");
    b->addChild(c);
    EXPECT_EQ((std::vector<std::string>{"c:enter", "c:enterTransitionFinish"}), engine->log);

    engine->log.clear();
    a->removeFromParentAndCleanup(true);
    EXPECT_EQ((std::vector<std::string>{"a1:exitTransitionStart", "a:exitTransitionStart", "a:exit", "a1:exit",
                                        "a:cleanup", "a1:cleanup"}),
              engine->log);

    engine->log.clear();
    CCScene* next = named<CCScene>("next");
    director->replaceScene(next);
    frame();
    EXPECT_EQ((std::vector<std::string>{"c:exitTransitionStart", "b:exitTransitionStart", "scene:exitTransitionStart",
                                        "scene:exit", "b:exit", "c:exit", "scene:cleanup", "b:cleanup", "c:cleanup",
                                        "next:enter", "next:enterTransitionFinish"}),
              engine->log);
    EXPECT_EQ(next, director->getRunningScene());
}

TEST_F(NodeTest, EventHandlersMayChangeTheTree) {
    CCScene* scene = named<CCScene>("scene");
    CCNode* a = named("a");
    CCNode* b = named("b");
    scene->addChild(a);
    scene->addChild(b);
    CCNode* added = nullptr;
    // a's "enter" removes its sibling b and adds a new child; a's "exit"
    // removes a itself.
    engine->onEvent = [&](CCNode* node, int action) {
        if (node == a && action == kCCNodeOnEnter && !added) {
            scene->removeChild(b, true);
            added = named("added");
            scene->addChild(added);
        }
        if (node == a && action == kCCNodeOnExit) a->removeFromParent();
    };
    CCDirector::sharedDirector()->runWithScene(scene);
    frame();
    // b, removed before it entered, gets only its cleanup; a child added
    // while its parent enters hears that the transition finished twice, once
    // when added and once with its siblings.
    EXPECT_EQ((std::vector<std::string>{"scene:enter", "a:enter", "b:cleanup", "added:enter",
                                        "added:enterTransitionFinish", "a:enterTransitionFinish",
                                        "added:enterTransitionFinish", "scene:enterTransitionFinish"}),
              engine->log);
    engine->log.clear();
    CCDirector::sharedDirector()->replaceScene(CCScene::create());
    frame();
    // a leaves during its own exit: it gets its events once.
    EXPECT_EQ(1, std::count(engine->log.begin(), engine->log.end(), "a:exit"));
    EXPECT_EQ(1, std::count(engine->log.begin(), engine->log.end(), "added:cleanup"));
}

TEST_F(NodeTest, ScriptHandlersAreReleased) {
    CCNode* node = CCNode::create();
    node->retain();
    node->registerScriptHandler(5);
    node->registerScriptHandler(6);
    EXPECT_EQ((std::vector<int>{5}), engine->released);
    node->scheduleUpdateWithPriorityLua(7, 0);
    node->scheduleUpdateWithPriorityLua(8, 0);
    EXPECT_EQ((std::vector<int>{5, 7}), engine->released);
    node->unscheduleUpdate();
    EXPECT_EQ((std::vector<int>{5, 7, 8}), engine->released);
    node->release();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ((std::vector<int>{5, 7, 8, 6}), engine->released);
}

TEST_F(NodeTest, HandlersOfAReplacedEngineReachNeitherEngine) {
    CCScene* scene = CCScene::create();
    CCNode* node = named("node");
    scene->addChild(node);
    node->scheduleUpdateWithPriorityLua(42, 0);
    engine = new RecordingEngine();  // the manager deletes the first one
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    engine->names[node] = "node";
    CCDirector::sharedDirector()->runWithScene(scene);
    frame();
    frame();
    // The handlers are the first engine's numbers: the new one hears no event
    // and no update of them, and releases none of them.
    EXPECT_EQ(std::vector<std::string>{}, engine->log);
    node->unscheduleUpdate();
    node->registerScriptHandler(9);  // the new engine's own
    EXPECT_EQ(std::vector<int>{}, engine->released);
    node->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ((std::vector<std::string>{"node:exitTransitionStart", "node:exit", "node:cleanup"}), engine->log);
    EXPECT_EQ(std::vector<int>{9}, engine->released);
}

// ---- scheduling and components ----

class Ticker : public CCComponent {
public:
    static Ticker* create(const char* name) {
        Ticker* t = new Ticker();
        t->setName(name);
        t->autorelease();
        return t;
    }
    void onEnter() override { ++entered; }
    void onExit() override { ++exited; }
    void update(float dt) override { total += dt; }
    int entered = 0;
    int exited = 0;
    float total = 0;
};

TEST_F(NodeTest, UpdatesRunWhileTheNodeRunsAndStopAtCleanup) {
    CCScene* scene = CCScene::create();
    CCNode* node = named("node");
    scene->addChild(node);
    node->scheduleUpdateWithPriorityLua(42, 0);
    Ticker* ticker = Ticker::create("ticker");
    EXPECT_TRUE(node->addComponent(ticker));
    EXPECT_FALSE(node->addComponent(Ticker::create("ticker")));  // the name is taken
    EXPECT_FALSE(node->addComponent(ticker));
    EXPECT_EQ(ticker, node->getComponent("ticker"));
    EXPECT_EQ(nullptr, node->getComponent(nullptr));
    EXPECT_EQ(node, ticker->getOwner());
    EXPECT_EQ(1, ticker->entered);

    // Not running yet: the update is scheduled paused.
    CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
    EXPECT_FLOAT_EQ(0, ticker->total);
    CCDirector::sharedDirector()->runWithScene(scene);
    frame();  // the scheduler ticks before the scene enters
    frame();
    EXPECT_NEAR(1.0f / 30, ticker->total, 1e-6);
    EXPECT_NE(engine->log.end(), std::find(engine->log.begin(), engine->log.end(), "node:update 42 0.033333"));

    ticker->retain();
    EXPECT_TRUE(node->removeComponent("ticker"));
    EXPECT_EQ(1, ticker->exited);
    EXPECT_EQ(nullptr, ticker->getOwner());
    EXPECT_FALSE(node->removeComponent("ticker"));
    ticker->release();

    engine->log.clear();
    node->removeFromParentAndCleanup(true);
    frame();
    EXPECT_EQ(engine->log.end(), std::find(engine->log.begin(), engine->log.end(), "node:update 42 0.033333"));
}

// ---- colour ----

TEST_F(NodeTest, ColourAndOpacityCascade) {
    CCLayerRGBA* parent = CCLayerRGBA::create();
    CCNodeRGBA* child = CCNodeRGBA::create();
    CCNodeRGBA* grandchild = CCNodeRGBA::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor(ccc3(255, 128, 0));
    EXPECT_EQ(128, child->getDisplayedOpacity());
    EXPECT_EQ(255, child->getOpacity());
    EXPECT_EQ(128, child->getDisplayedColor().g);
    // The child does not cascade: the grandchild keeps its own values.
    EXPECT_EQ(255, grandchild->getDisplayedOpacity());
    child->setCascadeOpacityEnabled(true);
    child->setOpacity(128);
    EXPECT_EQ(64, child->getDisplayedOpacity());
    EXPECT_EQ(64, grandchild->getDisplayedOpacity());
}

// ---- the world-transform cache ----

bool near(const CCAffineTransform& a, const CCAffineTransform& b) {
    const float tolerance = 1e-3f * (1 + std::fabs(b.tx) + std::fabs(b.ty));
    return std::fabs(a.a - b.a) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f && std::fabs(a.c - b.c) < 1e-4f &&
           std::fabs(a.d - b.d) < 1e-4f && std::fabs(a.tx - b.tx) < tolerance && std::fabs(a.ty - b.ty) < tolerance;
}

bool shown(CCNode* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

TEST_F(NodeTest, CacheEdgeCases) {
    CCNode* root = CCNode::create();
    CCNode* child = CCNode::create();
    root->addChild(child);
    EXPECT_TRUE(child->isWorldTransformDirty());  // never visited: no valid cache
    root->setPosition(10, 20);
    child->setPosition(1, 2);
    root->visit();
    EXPECT_FALSE(child->isWorldTransformDirty());
    EXPECT_TRUE(near(child->getWorldTransform(), child->nodeToWorldTransform()));
    EXPECT_TRUE(child->checkInBounds());

    // A child added under a clean parent computes its cache at its first visit.
    CCNode* late = CCNode::create();
    late->setPosition(5, 5);
    child->addChild(late);
    root->visit();
    EXPECT_TRUE(near(late->getWorldTransform(), late->nodeToWorldTransform()));

    // Moving the root refreshes every visible descendant in the same frame.
    root->setRotation(30);
    root->visit();
    EXPECT_TRUE(near(late->getWorldTransform(), late->nodeToWorldTransform()));

    // A transform read between a move and the visit clears the local flag;
    // the move still reaches the cache.
    child->setPosition(7, 7);
    child->convertToWorldSpace(CCPointZero);
    root->visit();
    EXPECT_TRUE(near(late->getWorldTransform(), late->nodeToWorldTransform()));
}

TEST_F(NodeTest, CacheMatchesTheWorldTransformAfterRandomChanges) {
    std::mt19937 rng(20240611);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };

    CCNode* root = CCNode::create();
    std::vector<CCNode*> nodes{root};
    for (int i = 0; i < 60; ++i) {
        CCNode* node = CCNode::create();
        node->setContentSize(CCSize(uniform(0, 50), uniform(0, 50)));
        nodes[pick(nodes.size())]->addChild(node);
        nodes.push_back(node);
    }
    auto isAncestor = [](CCNode* a, CCNode* b) {
        for (CCNode* n = b; n; n = n->getParent()) {
            if (n == a) return true;
        }
        return false;
    };
    for (int frame = 0; frame < 300; ++frame) {
        const int changes = 1 + static_cast<int>(pick(6));
        for (int k = 0; k < changes; ++k) {
            CCNode* node = nodes[pick(nodes.size())];
            switch (pick(9)) {
                case 0:
                    node->setPosition(uniform(-100, 100), uniform(-100, 100));
                    break;
                case 1:
                    node->setRotation(uniform(-180, 180));
                    break;
                case 2:
                    node->setScale(uniform(0.2f, 3));
                    break;
                case 3:
                    node->setSkewX(uniform(-40, 40));
                    break;
                case 4:
                    node->setAnchorPoint(CCPoint(uniform(0, 1), uniform(0, 1)));
                    break;
                case 5:
                    node->ignoreAnchorPointForPosition(pick(2) == 0);
                    break;
                case 6:
                    if (node != root) node->setVisible(!node->isVisible());
                    break;
                case 7: {
                    CCNode* parent = nodes[pick(nodes.size())];
                    if (node != root && !isAncestor(node, parent)) {
                        node->retain();
                        node->removeFromParentAndCleanup(false);
                        parent->addChild(node);
                        node->release();
                    }
                    break;
                }
                case 8:
                    node->nodeToWorldTransform();
                    break;  // reads clear local flags
            }
        }
        root->visit();
        for (CCNode* node : nodes) {
            if (shown(node)) {
                ASSERT_TRUE(near(node->getWorldTransform(), node->nodeToWorldTransform())) << "frame " << frame;
                ASSERT_FALSE(node->isWorldTransformDirty());
            }
        }
    }
}

// ---- the director's scene stack ----

TEST_F(NodeTest, SceneStack) {
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* first = named<CCScene>("first");
    director->runWithScene(first);
    ::testing::internal::CaptureStdout();
    director->runWithScene(CCScene::create());  // refused: one runs
    ::testing::internal::GetCapturedStdout();
    frame();
    CCScene* second = named<CCScene>("second");
    director->pushScene(second);
    frame();
    EXPECT_EQ(second, director->getRunningScene());
    EXPECT_FALSE(first->isRunning());
    CCScene* third = named<CCScene>("third");
    director->replaceScene(third);
    frame();
    EXPECT_EQ(third, director->getRunningScene());
    engine->log.clear();
    director->popScene();
    frame();
    EXPECT_EQ(first, director->getRunningScene());
    EXPECT_EQ((std::vector<std::string>{"third:exitTransitionStart", "third:exit", "third:cleanup", "first:enter",
                                        "first:enterTransitionFinish"}),
              engine->log);
    EXPECT_EQ(CCDirector::sharedDirector()->getWinSize().width, first->getContentSize().width);
    // Popping the last scene ends the director.
    engine->log.clear();
    director->popScene();
    director->mainLoop();
    EXPECT_TRUE(director->isPurged());
    EXPECT_EQ(nullptr, director->getRunningScene());
    EXPECT_EQ((std::vector<std::string>{"first:exitTransitionStart", "first:exit", "first:cleanup"}), engine->log);
}

}  // namespace
