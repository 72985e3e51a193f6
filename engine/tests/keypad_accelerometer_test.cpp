// The keypad fed by the window's keys (back and menu), its dispatcher's
// adds and removes while a key is dispatched, the accelerometer fed through
// its entry point to the layer that runs with it enabled, and the layer
// multiplex switching between its layers.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/CCAccelerometer.h"
#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCKeypadDispatcher.h"
#include "engine/CCLayer.h"
#include "engine/CCString.h"
#include "platform/keyboard_keypad.h"

using namespace cocos2d;

namespace {

using Log = std::vector<std::string>;

// A layer that logs the keys and accelerations it hears.
class ProbeLayer : public CCLayer {
public:
    static ProbeLayer* create(const std::string& name, Log* log) {
        auto* layer = new ProbeLayer();
        layer->name = name;
        layer->log = log;
        return ccAutoreleased(layer, layer->init());
    }
    void keyBackClicked() override {
        log->push_back(name + " back");
        if (onKey) onKey();
    }
    void keyMenuClicked() override { log->push_back(name + " menu"); }
    void didAccelerate(CCAcceleration* a) override {
        log->push_back(name + " " + std::to_string(a->x) + " " + std::to_string(a->y) + " " + std::to_string(a->z) +
                       " " + std::to_string(a->timestamp));
    }

    std::string name;
    Log* log = nullptr;
    std::function<void()> onKey;
};

class KeypadTest : public ::testing::Test {
protected:
    void TearDown() override {
        CCDirector* director = CCDirector::sharedDirector();
        director->getKeypadDispatcher()->removeAllDelegates();
        director->getAccelerometer()->setDelegate(nullptr);
        CCPoolManager::sharedPoolManager()->pop();
    }
    Log log;
};

TEST_F(KeypadTest, WindowKeysAreTheBackAndMenuKeys) {
    const struct {
        int key;
        int message;
    } cases[] = {
        {GLFW_KEY_ESCAPE, kTypeBackClicked},
        {GLFW_KEY_F1, kTypeMenuClicked},
        {GLFW_KEY_MENU, kTypeMenuClicked},
        {GLFW_KEY_A, 0},
        {GLFW_KEY_BACKSPACE, 0},
        {GLFW_KEY_ENTER, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.message, keyboard_keypad::messageForKey(c.key)) << c.key;

    ProbeLayer* layer = ProbeLayer::create("a", &log);
    layer->setKeypadEnabled(true);
    keyboard_keypad::pressKey(GLFW_KEY_ESCAPE);  // not running: not registered
    EXPECT_TRUE(log.empty());
    layer->onEnter();
    for (int key : {GLFW_KEY_ESCAPE, GLFW_KEY_A, GLFW_KEY_F1, GLFW_KEY_MENU}) keyboard_keypad::pressKey(key);
    layer->setKeypadEnabled(false);
    keyboard_keypad::pressKey(GLFW_KEY_ESCAPE);
    layer->setKeypadEnabled(true);
    keyboard_keypad::pressKey(GLFW_KEY_ESCAPE);
    layer->onExit();
    keyboard_keypad::pressKey(GLFW_KEY_ESCAPE);
    EXPECT_EQ((Log{"a back", "a menu", "a menu", "a back"}), log);
    EXPECT_EQ(0u, CCDirector::sharedDirector()->getKeypadDispatcher()->delegateCount());
}

// Every delegate hears the key in the order added; adds and removes made by
// a delegate take effect after the dispatch; a delegate is held while it is
// registered and added once.
TEST_F(KeypadTest, DispatchOrderAndChangesMadeWhileDispatching) {
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    ProbeLayer* a = ProbeLayer::create("a", &log);
    ProbeLayer* b = ProbeLayer::create("b", &log);
    ProbeLayer* c = ProbeLayer::create("c", &log);
    const unsigned int before = a->retainCount();
    dispatcher->addDelegate(a);
    dispatcher->addDelegate(b);
    dispatcher->addDelegate(a);
    EXPECT_EQ(before + 1, a->retainCount());
    EXPECT_EQ(2u, dispatcher->delegateCount());
    a->onKey = [&] {
        dispatcher->removeDelegate(b);
        dispatcher->addDelegate(c);
    };
    EXPECT_TRUE(dispatcher->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ((Log{"a back"}), log);
    log.clear();
    a->onKey = nullptr;
    EXPECT_TRUE(dispatcher->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ((Log{"a back", "c back"}), log);
    EXPECT_FALSE(dispatcher->dispatchKeypadMSG(static_cast<ccKeypadMSGType>(7)));
    dispatcher->removeAllDelegates();
    EXPECT_EQ(before, a->retainCount());
    EXPECT_FALSE(dispatcher->dispatchKeypadMSG(kTypeMenuClicked));
}

TEST_F(KeypadTest, AccelerometerFeedsTheLayerThatRunsWithIt) {
    CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer();
    ProbeLayer* a = ProbeLayer::create("a", &log);
    ProbeLayer* b = ProbeLayer::create("b", &log);
    accelerometer->update(0.5, 0, 0, 1);  // nobody listens
    a->setAccelerometerEnabled(true);
    a->onEnter();
    accelerometer->update(0.25, -0.5, 1, 2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    accelerometer->update(nan, 0, 0, 3);  // dropped
    a->setAccelerometerInterval(0.1);
    EXPECT_FLOAT_EQ(0.1f, accelerometer->getAccelerometerInterval());
    a->setAccelerometerInterval(-1);  // refused
    EXPECT_FLOAT_EQ(0.1f, accelerometer->getAccelerometerInterval());
    // b takes over; a leaving does not silence b.
    b->setAccelerometerEnabled(true);
    b->onEnter();
    a->setAccelerometerInterval(0.5);  // a is no longer the delegate
    EXPECT_FLOAT_EQ(0.1f, accelerometer->getAccelerometerInterval());
    a->onExit();
    accelerometer->update(0, 0, -1, 4);
    b->setAccelerometerEnabled(false);
    accelerometer->update(0, 0, -1, 5);
    b->onExit();
    EXPECT_EQ((Log{"a 0.250000 -0.500000 1.000000 2.000000", "b 0.000000 0.000000 -1.000000 4.000000"}), log);
    EXPECT_EQ(nullptr, accelerometer->getDelegate());

    // A layer entered by hand and freed without leaving is not kept.
    auto* lost = new ProbeLayer();
    lost->log = &log;
    ASSERT_TRUE(lost->init());
    lost->setAccelerometerEnabled(true);
    lost->onEnter();
    EXPECT_EQ(lost, accelerometer->getDelegate());
    lost->release();
    EXPECT_EQ(nullptr, accelerometer->getDelegate());
    accelerometer->update(1, 1, 1, 6);
}

TEST_F(KeypadTest, MultiplexShowsOneLayerAtATime) {
    ProbeLayer* layers[3] = {ProbeLayer::create("0", &log), ProbeLayer::create("1", &log),
                             ProbeLayer::create("2", &log)};
    CCArray* array = CCArray::create();
    array->addObject(layers[0]);
    array->addObject(CCString::create("not a layer"));
    array->addObject(layers[1]);
    CCLayerMultiplex* multiplex = CCLayerMultiplex::createWithArray(array);
    ASSERT_NE(nullptr, multiplex);
    multiplex->addLayer(layers[2]);
    EXPECT_EQ(3u, multiplex->getLayerCount());
    auto shown = [&]() -> CCNode* {
        return multiplex->getChildrenCount() == 1 ? static_cast<CCNode*>(multiplex->getChildren()->objectAtIndex(0))
                                                  : nullptr;
    };
    EXPECT_EQ(layers[0], shown());
    const struct {
        bool release;
        unsigned int n;
        unsigned int shown;  // index shown afterwards
    } steps[] = {
        {false, 2, 2}, {false, 9, 2}, {false, 2, 2}, {false, 1, 1}, {true, 0, 0}, {false, 1, 0}, {false, 2, 2},
    };
    const unsigned int held = layers[1]->retainCount();
    for (const auto& s : steps) {
        if (s.release) {
            multiplex->switchToAndReleaseMe(s.n);
        } else {
            multiplex->switchTo(s.n);
        }
        EXPECT_EQ(s.shown, multiplex->getEnabledLayer()) << s.n;
        EXPECT_EQ(layers[s.shown], shown()) << s.n;
    }
    // Layer 1 was released by the multiplex: its index stays empty.
    EXPECT_EQ(held - 1, layers[1]->retainCount());

    CCLayerMultiplex* single = CCLayerMultiplex::createWithLayer(layers[1]);
    EXPECT_EQ(layers[1], single->getChildren()->objectAtIndex(0));
    CCLayerMultiplex* empty = CCLayerMultiplex::create();
    empty->switchTo(0);
    EXPECT_EQ(0u, empty->getChildrenCount());
}

}  // namespace
