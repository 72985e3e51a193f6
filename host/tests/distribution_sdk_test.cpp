/*
 * Tests the distribution-SDK bridge. createdistributionSdk hands out one shared object, whose kind
 * is fixed by the first call after a reset. Each operation reports back to the scripts as a (code,
 * text) event on the registered handler. A recording script engine stands in for the scripts and
 * writes every event and every released handler into file-level vectors, which the fixture clears.
 * The dj kind drives a fake account platform, whose record shows initialisations, login windows
 * and logout requests. Its finishLogin and finishLogout calls play the platform's answers, and
 * advance runs scheduler frames so the bridge's login debounce timer can expire.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_testing.h"
#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCInteger.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCString.h"
#include "host/account_platform.h"
#include "host/distribution_sdk.h"

namespace {

struct Event {
    int handler;
    int code;
    std::string text;
    // Equality and the stream operator let EXPECT_EQ compare whole event lists and print them when
    // they differ.
    bool operator==(const Event& o) const { return handler == o.handler && code == o.code && text == o.text; }
    friend std::ostream& operator<<(std::ostream& out, const Event& e) {
        return out << "(" << e.handler << ", " << e.code << ", \"" << e.text << "\")";
    }
};

// File-level rather than engine members, so the tests can read them after the engine manager has
// taken the engine.
std::vector<Event> events;
std::vector<int> released;

// Stands in for the Lua engine: records the handler calls.
class RecordingScriptEngine : public cocos2d::CCScriptEngineProtocol {
public:
    void removeScriptHandler(int handler) override { released.push_back(handler); }
    int executeEventWithArgs(int handler, cocos2d::CCArray* args) override {
        // Every event must carry exactly two arguments: an integer code and a string text. An
        // event with the wrong types fails the test and is not recorded.
        EXPECT_EQ(args->count(), 2u);
        auto* code = dynamic_cast<cocos2d::CCInteger*>(args->objectAtIndex(0));
        auto* text = dynamic_cast<cocos2d::CCString*>(args->objectAtIndex(1));
        EXPECT_TRUE(code && text);
        if (code && text) events.push_back({handler, code->getValue(), text->getCString()});
        return 0;
    }
};

// Two frames of the main loop: the first starts the clocks of timers
// scheduled since the last frame, the second lets `seconds` pass.
void advance(float seconds) {
    cocos2d::CCScheduler* scheduler = cocos2d::CCDirector::sharedDirector()->getScheduler();
    // Timers scheduled since the last frame start counting here, so the second update advances
    // them by the whole `seconds`. Example: advance(2.9f), then advance(0.2f), gives 3.1 s.
    scheduler->update(0);
    scheduler->update(seconds);
}

class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        // Resets the shared bridge, so this test's first createdistributionSdk call fixes the kind
        // again.
        host_testing::resetBridge();
        events.clear();
        released.clear();
        cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(new RecordingScriptEngine());
    }
    void TearDown() override {
        // Cancels pending timers, such as a running login debounce, so none of them fires into the
        // next test.
        cocos2d::CCDirector::sharedDirector()->getScheduler()->unscheduleAll();
        cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    host::FakeAccountPlatform& platform = host::FakeAccountPlatform::shared();
};

}  // namespace

TEST_F(Bridge, FirstKindWins) {
    distributionSdkI* first = createdistributionSdk(dsdk_dj);
    EXPECT_NE(dynamic_cast<djSdk*>(first), nullptr);
    // After the first call the kind argument is ignored, and the same object comes back.
    EXPECT_EQ(createdistributionSdk(dsdk_none), first);
    EXPECT_EQ(createdistributionSdk(dsdk_uc), first);

    host_testing::resetBridge();
    EXPECT_NE(dynamic_cast<ucSdk*>(createdistributionSdk(dsdk_uc)), nullptr);
    host_testing::resetBridge();
    // A kind number that matches none of the named kinds gives the plain base bridge.
    distributionSdkI* plain = createdistributionSdk(5);
    EXPECT_EQ(typeid(*plain), typeid(distributionSdkI));
    EXPECT_EQ(createdistributionSdk(dsdk_dj), plain);
}

TEST_F(Bridge, NoChannelAnswersAtOnce) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_none);
    // Without a handler: true, and nothing raised.
    EXPECT_TRUE(sdk->initSdk());
    EXPECT_TRUE(sdk->showLogin());
    EXPECT_TRUE(sdk->showLogout());
    EXPECT_TRUE(sdk->showChgAccount());
    // The no-channel kind reports success at once, and raises nothing while no handler is
    // registered.
    EXPECT_TRUE(events.empty());

    sdk->registerScriptHandler(7);
    EXPECT_EQ(sdk->getScriptHandler(), 7);
    EXPECT_TRUE(sdk->initSdk());
    EXPECT_TRUE(sdk->showLogin());
    EXPECT_TRUE(sdk->showLogout());
    EXPECT_TRUE(sdk->showChgAccount());
    // With handler 7, each call raises its own event right away with empty text, in the order the
    // calls were made.
    EXPECT_EQ(events, (std::vector<Event>{{7, DSDK_EVENT_INIT, ""},
                                          {7, DSDK_EVENT_LOGIN, ""},
                                          {7, DSDK_EVENT_LOGOUT, ""},
                                          {7, DSDK_EVENT_CHGACCOUNT, ""}}));
}

TEST_F(Bridge, HandlerRegistrationReleasesTheOldOne) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_none);
    // Unregistering when nothing is registered releases nothing.
    sdk->unregisterScriptHandler();
    EXPECT_TRUE(released.empty());
    sdk->registerScriptHandler(3);
    sdk->registerScriptHandler(4);
    // Registering a second handler releases the first one.
    EXPECT_EQ(released, std::vector<int>{3});
    sdk->unregisterScriptHandler();
    EXPECT_EQ(released, (std::vector<int>{3, 4}));
    // Unregistering releases the current handler and leaves 0, so initSdk then raises no event.
    EXPECT_EQ(sdk->getScriptHandler(), 0);
    sdk->initSdk();
    EXPECT_TRUE(events.empty());
}

TEST_F(Bridge, UcDoesNothing) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_uc);
    sdk->registerScriptHandler(1);
    // The uc kind reports success for every call but raises no events, even with a handler
    // registered.
    EXPECT_TRUE(sdk->initSdk() && sdk->showLogin() && sdk->showLogout() && sdk->showChgAccount());
    EXPECT_TRUE(events.empty());
}

TEST_F(Bridge, DjInitialisesThePlatformOnce) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_dj);
    EXPECT_TRUE(sdk->initSdk());
    EXPECT_TRUE(sdk->initSdk());
    const auto& r = platform.record();
    // A second initSdk does not initialise the platform again.
    EXPECT_EQ(r.initialisations, 1);
    EXPECT_EQ(r.observerRegistrations, 3);
    // Only the sizes of the app id and app key are checked, not their values.
    EXPECT_EQ(r.appId.size(), 4u);
    EXPECT_EQ(r.appKey.size(), 8u);
    EXPECT_EQ(r.serverId, "1");
    EXPECT_EQ(r.orientations, 30);
    EXPECT_EQ(r.floatButtonPosition, 6);
    EXPECT_FALSE(r.urlScheme.empty());
    // dj initialisation raises no event of its own.
    EXPECT_TRUE(events.empty());
}

TEST_F(Bridge, DjLoginIsDebouncedForThreeSeconds) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_dj);
    sdk->initSdk();
    EXPECT_TRUE(sdk->showLogin());
    // The second call within the window still returns true, but opens no second login window.
    EXPECT_TRUE(sdk->showLogin());
    EXPECT_EQ(platform.record().loginWindowOpens, 1);
    advance(2.9f);
    // After 2.9 s, the debounce window is still open.
    sdk->showLogin();
    EXPECT_EQ(platform.record().loginWindowOpens, 1);
    // After a total of 3.1 s, the window has closed and a new login opens the window again.
    advance(0.2f);
    sdk->showLogin();
    EXPECT_EQ(platform.record().loginWindowOpens, 2);

    // A logged-in member gets no login window.
    advance(3.0f);
    platform.finishLogin("tok", "42");
    sdk->showLogin();
    EXPECT_EQ(platform.record().loginWindowOpens, 2);
}

TEST_F(Bridge, DjDebounceEndsEvenWithoutInitialisation) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_dj);
    // The debounce timer runs even though initSdk was never called.
    sdk->showLogin();
    advance(3.01f);
    sdk->showLogin();
    EXPECT_EQ(platform.record().loginWindowOpens, 2);
}

TEST_F(Bridge, DjLoginAndLogoutEvents) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_dj);
    sdk->registerScriptHandler(9);
    sdk->initSdk();
    sdk->showLogin();
    platform.finishLogin("tok", "42");
    // A finished login reports the token and the member id joined by '|'.
    EXPECT_EQ(events, (std::vector<Event>{{9, DSDK_EVENT_LOGIN, "tok|42"}}));

    events.clear();
    sdk->showLogout();
    EXPECT_EQ(platform.record().logoutRequests, 1);
    platform.finishLogout("1003", "network down");
    EXPECT_EQ(events, (std::vector<Event>{{9, DSDK_EVENT_LOGOUT, "1003|network down"}}));
    // A logout answer with a non-"0" code reports "code|message" and leaves auto-login on.
    EXPECT_TRUE(platform.record().autoLogin);

    events.clear();
    platform.finishLogout("0", "ok");
    // Code "0" reports empty text and turns auto-login off.
    EXPECT_EQ(events, (std::vector<Event>{{9, DSDK_EVENT_LOGOUT, ""}}));
    EXPECT_FALSE(platform.record().autoLogin);

    // Logged out: showLogout asks nothing of the platform.
    sdk->showLogout();
    EXPECT_EQ(platform.record().logoutRequests, 1);
    platform.closeWindow();
    // Closing the platform's window after logout raises no further event.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Bridge, DjAccountSwitch) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_dj);
    sdk->registerScriptHandler(2);
    sdk->initSdk();
    platform.finishLogin("t1", "42");
    events.clear();

    EXPECT_TRUE(sdk->showChgAccount());
    // An account switch turns auto-login off and opens the login window.
    EXPECT_FALSE(platform.record().autoLogin);
    EXPECT_EQ(platform.record().loginWindowOpens, 1);
    // The same member back: the switch's answer.
    platform.finishLogin("t2", "42");
    // A different member: a login the scripts must hear, not silence.
    platform.finishLogin("t3", "77");
    // Only the first login after the switch is reported as the switch's answer. The next login is
    // reported as a plain login.
    EXPECT_EQ(events, (std::vector<Event>{{2, DSDK_EVENT_CHGACCOUNT, "t2|42"}, {2, DSDK_EVENT_LOGIN, "t3|77"}}));
}

TEST_F(Bridge, DjAccountSwitchWithNobodyLoggedIn) {
    distributionSdkI* sdk = createdistributionSdk(dsdk_dj);
    sdk->registerScriptHandler(2);
    sdk->initSdk();
    sdk->showChgAccount();
    platform.finishLogin("t", "5");
    // With nobody logged in, the switch's login is reported as a plain login.
    EXPECT_EQ(events, (std::vector<Event>{{2, DSDK_EVENT_LOGIN, "t|5"}}));
}
