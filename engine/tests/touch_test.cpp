// Touches injected through the view: frame points to GL points under each
// design policy, touch ids and slots, the dispatcher's claiming, swallowing
// and priorities, adds and removes made while a touch is dispatched, layers
// that register while they run, and the mouse as touch 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "engine/CCSet.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"
#include "platform/mouse_touch.h"

using namespace cocos2d;

namespace {

using Log = std::vector<std::string>;

std::string where(const CCPoint& p) {
    char text[48];
    std::snprintf(text, sizeof text, "(%g,%g)", p.x, p.y);
    return text;
}

// A delegate of either kind that logs what it hears: "name phase id (x,y)"
// for one touch, "name phases ids" for a set.
class Probe : public CCObject, public CCTouchDelegate {
public:
    static Probe* create(const std::string& name, Log* log, bool claims = true) {
        Probe* probe = new Probe();
        probe->name = name;
        probe->log = log;
        probe->claims = claims;
        probe->autorelease();
        return probe;
    }

    bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
        note("began", touch);
        if (onBegan) onBegan(touch);
        return claims;
    }
    void ccTouchMoved(CCTouch* touch, CCEvent*) override { note("moved", touch); }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { note("ended", touch); }
    void ccTouchCancelled(CCTouch* touch, CCEvent*) override { note("cancelled", touch); }
    void ccTouchesBegan(CCSet* touches, CCEvent*) override { noteAll("began", touches); }
    void ccTouchesMoved(CCSet* touches, CCEvent*) override { noteAll("moved", touches); }
    void ccTouchesEnded(CCSet* touches, CCEvent*) override { noteAll("ended", touches); }
    void ccTouchesCancelled(CCSet* touches, CCEvent*) override { noteAll("cancelled", touches); }

    std::string name;
    Log* log = nullptr;
    bool claims = true;
    bool withPoints = false;
    std::function<void(CCTouch*)> onBegan;

private:
    void note(const char* phase, CCTouch* touch) {
        std::string line = name + " " + phase + " " + std::to_string(touch->getID());
        if (withPoints) line += " " + where(touch->getLocation());
        log->push_back(line);
    }
    void noteAll(const char* phase, CCSet* touches) {
        std::string line = name + " " + phase + "s";
        for (CCObject* object : *touches) line += " " + std::to_string(static_cast<CCTouch*>(object)->getID());
        log->push_back(line);
    }
};

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = CCEGLView::sharedOpenGLView();
        view->setFrameSize(200, 100);
        view->setDesignResolutionSize(100, 100, kResolutionExactFit);
        director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        dispatcher = director->getTouchDispatcher();
    }
    void TearDown() override {
        // No touch stays down for the next test.
        for (int id = 0; id < 32; ++id) touch(&CCEGLViewProtocol::handleTouchesCancel, id, 0, 0);
        if (director->getRunningScene()) {
            director->end();
            director->mainLoop();
        }
        dispatcher->removeAllDelegates();
        director->setOpenGLView(nullptr);
        CCPoolManager::sharedPoolManager()->pop();
    }

    using Entry = void (CCEGLViewProtocol::*)(int, int[], float[], float[]);
    void touch(Entry entry, int id, float x, float y) { (view->*entry)(1, &id, &x, &y); }
    void begin(int id, float x, float y) { touch(&CCEGLViewProtocol::handleTouchesBegin, id, x, y); }
    void move(int id, float x, float y) { touch(&CCEGLViewProtocol::handleTouchesMove, id, x, y); }
    void end(int id, float x, float y) { touch(&CCEGLViewProtocol::handleTouchesEnd, id, x, y); }

    CCEGLView* view = nullptr;
    CCDirector* director = nullptr;
    CCTouchDispatcher* dispatcher = nullptr;
    Log log;
};

// ---- design policies ----

struct PolicyCase {
    ResolutionPolicy policy;
    const char* name;
    CCPoint inView;  // of the frame point (60, 10)
    CCPoint gl;
};

TEST_F(TouchTest, FramePointsBecomeGLPointsUnderEachPolicy) {
    // A 200 x 100 frame showing a 100 x 100 design.
    const PolicyCase cases[] = {
        {kResolutionExactFit, "exact fit: x halved", CCPoint(30, 10), CCPoint(30, 90)},
        {kResolutionNoBorder, "no border: scale 2, 50 cut above and below", CCPoint(30, 30), CCPoint(30, 70)},
        {kResolutionShowAll, "show all: scale 1, 50 of border left and right", CCPoint(10, 10), CCPoint(10, 90)},
        {kResolutionFixedHeight, "fixed height: scale 1, 200 wide", CCPoint(60, 10), CCPoint(60, 90)},
        {kResolutionFixedWidth, "fixed width: scale 2, 50 high", CCPoint(30, 5), CCPoint(30, 45)},
    };
    Probe* probe = Probe::create("p", &log);
    probe->withPoints = true;
    dispatcher->addTargetedDelegate(probe, 0, true);
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        view->setDesignResolutionSize(100, 100, c.policy);
        CCPoint location;
        CCPoint inView;
        probe->onBegan = [&](CCTouch* t) {
            location = t->getLocation();
            inView = t->getLocationInView();
        };
        begin(1, 60, 10);
        EXPECT_EQ(where(c.inView), where(inView));
        EXPECT_EQ(where(c.gl), where(location));
        end(1, 60, 10);
    }
    // A move: the previous location and the delta in GL points (y up).
    view->setDesignResolutionSize(100, 100, kResolutionExactFit);
    log.clear();
    CCTouch* held = nullptr;
    probe->onBegan = [&](CCTouch* t) { held = t; };
    begin(1, 60, 10);
    ASSERT_NE(nullptr, held);
    held->retain();
    EXPECT_EQ("(0,0)", where(held->getDelta()));
    move(1, 80, 30);
    EXPECT_EQ("(30,90)", where(held->getPreviousLocation()));
    EXPECT_EQ("(40,70)", where(held->getLocation()));
    EXPECT_EQ("(10,-20)", where(held->getDelta()));
    EXPECT_EQ("(30,90)", where(held->getStartLocation()));
    end(1, 100, 50);
    EXPECT_EQ((Log{"p began 0 (30,90)", "p moved 0 (40,70)", "p ended 0 (50,50)"}), log);
    held->release();
}

// ---- ids and slots ----

TEST_F(TouchTest, TouchIdsAreSlotsAndUnknownIdsAreIgnored) {
    dispatcher->addStandardDelegate(Probe::create("s", &log), 0);
    int ids[] = {7, 9};
    float xs[] = {1, 2};
    float ys[] = {1, 2};
    view->handleTouchesBegin(2, ids, xs, ys);
    move(8, 5, 5);   // never began
    begin(9, 5, 5);  // already down
    end(3, 0, 0);    // never began
    end(7, 1, 1);
    begin(11, 3, 3);  // takes the slot 7 left
    EXPECT_EQ((Log{"s begans 0 1", "s endeds 0", "s begans 0"}), log);

    // Five slots: the sixth touch is ignored while five are down.
    log.clear();
    int more[] = {20, 21, 22, 23};
    float mx[] = {1, 1, 1, 1};
    float my[] = {1, 1, 1, 1};
    view->handleTouchesBegin(4, more, mx, my);
    EXPECT_EQ((Log{"s begans 2 3 4"}), log);
    move(23, 2, 2);
    EXPECT_EQ(1u, log.size());
    view->handleTouchesBegin(0, nullptr, nullptr, nullptr);
    EXPECT_EQ(1u, log.size());
}

// ---- claiming, swallowing, priority ----

TEST_F(TouchTest, ClaimingSwallowingAndPriority) {
    // Lower priorities first; among equals, the latest added first;
    // targeted delegates before standard ones.
    dispatcher->addTargetedDelegate(Probe::create("A", &log), 0, true);           // claims, swallows
    dispatcher->addTargetedDelegate(Probe::create("B", &log), -10, false);        // claims, passes on
    dispatcher->addTargetedDelegate(Probe::create("C", &log, false), -10, true);  // claims nothing
    dispatcher->addStandardDelegate(Probe::create("S", &log), 0);
    begin(1, 10, 10);
    move(1, 12, 12);
    end(1, 12, 12);
    EXPECT_EQ((Log{"C began 0", "B began 0", "A began 0", "B moved 0", "A moved 0", "B ended 0", "A ended 0"}), log);

    // A touch the swallowing delegate does not claim reaches the standard one.
    log.clear();
    dispatcher->removeAllDelegates();
    Probe* a = Probe::create("A", &log, false);
    dispatcher->addTargetedDelegate(a, 0, true);
    dispatcher->addStandardDelegate(Probe::create("S", &log), 0);
    begin(2, 10, 10);
    end(2, 10, 10);
    EXPECT_EQ((Log{"A began 0", "S begans 0", "S endeds 0"}), log);

    // A new priority re-orders; events off, nothing is heard.
    log.clear();
    Probe* b = Probe::create("B", &log, false);
    dispatcher->addTargetedDelegate(b, 5, true);
    dispatcher->setPriority(-5, b);
    begin(3, 10, 10);
    end(3, 10, 10);
    EXPECT_EQ((Log{"B began 0", "A began 0", "S begans 0", "S endeds 0"}), log);
    log.clear();
    dispatcher->setDispatchEvents(false);
    begin(4, 10, 10);
    end(4, 10, 10);
    dispatcher->setDispatchEvents(true);
    EXPECT_TRUE(log.empty());

    // A delegate is registered once.
    dispatcher->addTargetedDelegate(b, 0, true);
    dispatcher->addStandardDelegate(b, 0);
    EXPECT_EQ(2u, dispatcher->targetedCount());
    EXPECT_EQ(1u, dispatcher->standardCount());
}

// ---- adds and removes during a dispatch ----

TEST_F(TouchTest, AddsAndRemovesDuringADispatchWaitForItsEnd) {
    Probe* first = Probe::create("first", &log, false);
    Probe* later = Probe::create("later", &log);
    Probe* removed = Probe::create("removed", &log);
    Probe* standard = Probe::create("S", &log);
    Probe* added = Probe::create("added", &log);
    dispatcher->addTargetedDelegate(first, -1, false);
    dispatcher->addTargetedDelegate(later, 1, false);
    dispatcher->addTargetedDelegate(removed, 0, false);
    dispatcher->addStandardDelegate(standard, 0);
    // While the first hears the touch begin: one delegate leaves, the
    // standard one leaves, another joins.
    bool once = true;
    first->onBegan = [&](CCTouch*) {
        if (!once) return;
        once = false;
        dispatcher->removeDelegate(removed);
        dispatcher->removeDelegate(standard);
        dispatcher->addTargetedDelegate(added, -2, true);
        // Still registered until the dispatch ends, but silent.
        EXPECT_EQ(3u, dispatcher->targetedCount());
    };
    begin(1, 10, 10);
    EXPECT_EQ((Log{"first began 0", "later began 0"}), log);
    EXPECT_EQ(3u, dispatcher->targetedCount());  // first, later, added
    EXPECT_EQ(0u, dispatcher->standardCount());
    log.clear();
    move(1, 11, 11);
    begin(2, 10, 10);  // the one that joined hears the next touch, first
    EXPECT_EQ((Log{"later moved 0", "added began 1"}), log);

    // A delegate that removes itself while claiming gets nothing more of the
    // touch; one added and removed within a dispatch never joins.
    log.clear();
    dispatcher->removeAllDelegates();
    Probe* quitter = Probe::create("quitter", &log);
    quitter->onBegan = [&](CCTouch*) {
        dispatcher->removeDelegate(quitter);
        dispatcher->addStandardDelegate(added, 0);
        dispatcher->removeDelegate(added);
    };
    dispatcher->addTargetedDelegate(quitter, 0, true);
    begin(3, 10, 10);
    move(3, 12, 12);
    end(3, 12, 12);
    EXPECT_EQ((Log{"quitter began 2"}), log);
    EXPECT_EQ(0u, dispatcher->targetedCount());
    EXPECT_EQ(0u, dispatcher->standardCount());

    // Removing every delegate from a callback: nobody hears the rest, and a
    // delegate that releases its last owner's reference meanwhile lives
    // until the dispatch ends.
    log.clear();
    Probe* x = Probe::create("x", &log, false);
    Probe* y = Probe::create("y", &log, false);
    x->onBegan = [&](CCTouch*) { dispatcher->removeAllDelegates(); };
    dispatcher->addTargetedDelegate(x, 0, false);
    dispatcher->addTargetedDelegate(y, 1, false);
    begin(4, 10, 10);
    EXPECT_EQ((Log{"x began 2"}), log);  // slot 2, freed by the last touch
    EXPECT_EQ(0u, dispatcher->targetedCount());
}

// ---- layers ----

// A layer that claims touches one by one and may act on them.
class TouchLayer : public CCLayer {
public:
    static TouchLayer* create(const std::string& name, Log* log) {
        TouchLayer* layer = new TouchLayer();
        layer->init();
        layer->name = name;
        layer->log = log;
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
        log->push_back(name + " began " + where(convertTouchToNodeSpace(touch)));
        if (onBegan) onBegan();
        return true;
    }
    void ccTouchEnded(CCTouch*, CCEvent*) override { log->push_back(name + " ended"); }
    void ccTouchesBegan(CCSet*, CCEvent*) override { log->push_back(name + " touches began"); }

    std::string name;
    Log* log = nullptr;
    std::function<void()> onBegan;
};

TEST_F(TouchTest, LayersRegisterWhileTheyRunAndLeaveSafely) {
    CCScene* scene = CCScene::create();
    TouchLayer* back = TouchLayer::create("back", &log);
    back->setTouchMode(kCCTouchesOneByOne);
    back->setTouchEnabled(true);
    TouchLayer* front = TouchLayer::create("front", &log);
    front->setTouchMode(kCCTouchesOneByOne);
    front->setTouchEnabled(true);
    front->setPosition(10, 20);
    scene->addChild(back);
    back->addChild(front);
    EXPECT_EQ(0u, dispatcher->targetedCount());  // not running yet
    director->runWithScene(scene);
    director->drawScene();
    EXPECT_EQ(2u, dispatcher->targetedCount());

    // Equal priorities: the child, registered later, hears first and
    // swallows. Its point is in its own space.
    begin(1, 100, 50);  // GL (50, 50)
    end(1, 100, 50);
    EXPECT_EQ((Log{"front began (40,30)", "front ended"}), log);

    // Disabled, it leaves the dispatcher; a new priority puts it behind.
    log.clear();
    front->setTouchEnabled(false);
    EXPECT_EQ(1u, dispatcher->targetedCount());
    front->setTouchEnabled(true);
    front->setTouchPriority(1);
    begin(1, 100, 50);
    end(1, 100, 50);
    EXPECT_EQ((Log{"back began (50,50)", "back ended"}), log);

    // All at once: a standard delegate.
    back->setTouchMode(kCCTouchesAllAtOnce);
    EXPECT_EQ(1u, dispatcher->standardCount());
    EXPECT_EQ(1u, dispatcher->targetedCount());

    // The front layer removes itself while it claims a touch: it hears
    // nothing more and lives until the dispatch is over.
    log.clear();
    front->setTouchPriority(-1);
    front->onBegan = [&] { front->removeFromParentAndCleanup(true); };
    begin(2, 100, 50);
    end(2, 100, 50);
    EXPECT_EQ((Log{"front began (40,30)"}), log);
    EXPECT_EQ(0u, dispatcher->targetedCount());
    EXPECT_EQ(1u, dispatcher->standardCount());

    // Leaving the scene unregisters.
    back->removeFromParentAndCleanup(true);
    EXPECT_EQ(0u, dispatcher->standardCount());
}

// ---- the mouse ----

TEST_F(TouchTest, TheMouseIsTouchZero) {
    Probe* probe = Probe::create("m", &log);
    probe->withPoints = true;
    dispatcher->addTargetedDelegate(probe, 0, true);
    MouseTouch mouse(view);
    mouse.move(10, 10);  // not pressed: nothing
    mouse.press(60, 10);
    mouse.press(70, 10);  // already down
    mouse.move(80, 30);
    mouse.release(100, 50);
    mouse.release(100, 50);
    EXPECT_EQ((Log{"m began 0 (30,90)", "m moved 0 (40,70)", "m ended 0 (50,50)"}), log);
    EXPECT_FALSE(mouse.isDown());
}

}  // namespace
