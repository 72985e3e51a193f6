#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCNotificationCenter.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCString.h"

using namespace cocos2d;

namespace {

class Listener : public CCObject {
public:
    void onEvent(CCObject* obj) {
        auto* s = dynamic_cast<CCString*>(obj);
        got.push_back(s ? s->getCString() : "-");
        if (removeOnEvent) {
            CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "e");
            CCNotificationCenter::sharedNotificationCenter()->removeObserver(other, "e");
        }
    }
    std::vector<std::string> got;
    bool removeOnEvent = false;
    Listener* other = nullptr;
};

class ScriptEngine : public CCScriptEngineProtocol {
public:
    int executeNotificationEvent(CCNotificationCenter* center, const char* name) override {
        handlers.push_back(center->getObserverHandlerByName(name));
        return 0;
    }
    void removeScriptHandler(int nHandler) override { removed.push_back(nHandler); }
    std::vector<int> handlers;
    std::vector<int> removed;
};

TEST(NotificationTest, PostsReachObserversOfTheName) {
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    Listener a, b;
    CCString filter("f");
    center->addObserver(&a, callfuncO_selector(Listener::onEvent), "e", nullptr);
    center->addObserver(&a, callfuncO_selector(Listener::onEvent), "e", nullptr);  // not twice
    center->addObserver(&b, callfuncO_selector(Listener::onEvent), "e", &filter);
    CCString x("x");
    center->postNotification("e", &x);       // b filters on another object
    center->postNotification("e", &filter);  // both
    center->postNotification("other");
    EXPECT_EQ((std::vector<std::string>{"x", "f"}), a.got);
    EXPECT_EQ((std::vector<std::string>{"f"}), b.got);
    EXPECT_EQ(2, center->removeAllObservers(&a) + center->removeAllObservers(&b));
}

TEST(NotificationTest, ObserverRemovingOthersDuringAPost) {
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    Listener a, b;
    a.removeOnEvent = true;
    a.other = &b;
    center->addObserver(&a, callfuncO_selector(Listener::onEvent), "e", nullptr);
    center->addObserver(&b, callfuncO_selector(Listener::onEvent), "e", nullptr);
    center->postNotification("e");
    EXPECT_EQ(1u, a.got.size());
    EXPECT_TRUE(b.got.empty());
    center->postNotification("e");
    EXPECT_EQ(1u, a.got.size());
}

TEST(NotificationTest, ScriptObservers) {
    auto* engine = new ScriptEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    CCObject target;
    center->registerScriptObserver(&target, 7, "s");
    center->postNotification("s");
    EXPECT_EQ(std::vector<int>{7}, engine->handlers);
    center->unregisterScriptObserver(&target, "s");
    center->postNotification("s");
    EXPECT_EQ(1u, engine->handlers.size());
    EXPECT_EQ(0, center->getObserverHandlerByName("s"));
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

TEST(NotificationTest, ScriptObserversReleaseTheirHandlers) {
    auto* engine = new ScriptEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    CCObject target;
    center->registerScriptObserver(&target, 7, "s");
    center->unregisterScriptObserver(&target, "s");
    EXPECT_EQ(std::vector<int>{7}, engine->removed);
    // A second observer of the same target and name is refused; its handler
    // was handed over all the same.
    center->registerScriptObserver(&target, 8, "s");
    center->registerScriptObserver(&target, 9, "s");
    EXPECT_EQ((std::vector<int>{7, 9}), engine->removed);
    center->postNotification("s");
    EXPECT_EQ(std::vector<int>{8}, engine->handlers);
    EXPECT_EQ(1, center->removeAllObservers(&target));
    EXPECT_EQ((std::vector<int>{7, 9, 8}), engine->removed);
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

TEST(NotificationTest, EachScriptObserverOfANameIsCalledWithItsOwnHandler) {
    auto* engine = new ScriptEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    CCNotificationCenter* center = CCNotificationCenter::sharedNotificationCenter();
    CCObject first, second;
    center->registerScriptObserver(&first, 11, "shared");
    center->registerScriptObserver(&second, 12, "shared");
    CCString payload("p");
    center->postNotification("shared", &payload);
    EXPECT_EQ((std::vector<int>{11, 12}), engine->handlers);
    // Outside a post the first observer's handler answers.
    EXPECT_EQ(11, center->getObserverHandlerByName("shared"));
    EXPECT_EQ(nullptr, center->getPostingObject());
    EXPECT_EQ(2, center->removeAllObservers(&first) + center->removeAllObservers(&second));
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

}  // namespace
