// The shape the asynchronous services share: a run's messages reach the main
// thread in posting order, a frame at a time; the object lives until its
// run's last message has been handled; the script handler is held, called
// and released through the script engine.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCInteger.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"
#include "engine/CCString.h"
#include "host/script_handler.h"
#include "host/worker_run.h"

namespace {

// Records each call as "handler:arg,arg" and each release.
class RecordingEngine : public cocos2d::CCScriptEngineProtocol {
public:
    int executeEventWithArgs(int handler, cocos2d::CCArray* args) override {
        std::string call = std::to_string(handler) + ":";
        for (unsigned int i = 0; args && i < args->count(); ++i) {
            if (i) call += ',';
            cocos2d::CCObject* arg = args->objectAtIndex(i);
            if (auto* n = dynamic_cast<cocos2d::CCInteger*>(arg)) call += std::to_string(n->getValue());
            if (auto* s = dynamic_cast<cocos2d::CCString*>(arg)) call += "'" + std::string(s->getCString()) + "'";
        }
        calls.push_back(call);
        return 0;
    }
    void removeScriptHandler(int handler) override { removed.push_back(handler); }

    std::vector<std::string> calls;
    std::vector<int> removed;
};

// A run that posts what it is told to, from a worker or from the caller.
class Probe : public host::WorkerRun {
public:
    static Probe* create(std::vector<std::string>* log, const char* name) {
        Probe* probe = new Probe(log, name);
        probe->openPump();
        probe->autorelease();
        return probe;
    }
    ~Probe() override { log_->push_back(name_ + " freed"); }

    void start(int count) {
        startRun([this, count] {
            for (int i = 1; i <= count; ++i) post(1, i, i == count);
        });
    }
    void startWithoutWorker() {
        startRunWithoutWorker();
        post(2, 0, true);
    }
    // Starts a run of one message from the handler of this run's last one.
    bool restartAtTheEnd = false;

protected:
    void onMessage(int type, int value) override {
        log_->push_back(name_ + " " + std::to_string(type) + "," + std::to_string(value) +
                        (isRunning() ? "" : " ended"));
        if (!isRunning() && restartAtTheEnd) {
            restartAtTheEnd = false;
            start(1);
        }
    }

private:
    Probe(std::vector<std::string>* log, const char* name) : log_(log), name_(name) {}

    std::vector<std::string>* log_;
    std::string name_;
};

class WorkerRunTest : public ::testing::Test {
protected:
    void SetUp() override { cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(engine_); }
    void TearDown() override {
        frame();
        cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }

    void frame() {
        cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    // Waits for the run's last message, then hands out one frame.
    void frameAfterTheRun(Probe* probe) {
        ASSERT_TRUE(probe->getHelper()->waitForLastMessage(std::chrono::seconds(60)));
        frame();
    }

    RecordingEngine* engine_ = new RecordingEngine;  // owned by the manager
    std::vector<std::string> log_;
};

TEST_F(WorkerRunTest, ARunReachesTheMainThreadInOrderAndHoldsItsObjectUntilItsEnd) {
    Probe* probe = Probe::create(&log_, "a");
    probe->start(3);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();  // only the run holds it now
    EXPECT_TRUE(probe->isRunning());
    frameAfterTheRun(probe);
    EXPECT_EQ(log_, (std::vector<std::string>{"a 1,1", "a 1,2", "a 1,3 ended", "a freed"}));
}

TEST_F(WorkerRunTest, AHandlerAtTheEndStartsTheNextRunWhoseMessagesWaitForTheNextFrame) {
    Probe* probe = Probe::create(&log_, "a");
    probe->restartAtTheEnd = true;
    probe->startWithoutWorker();
    frame();
    EXPECT_EQ(log_, (std::vector<std::string>{"a 2,0 ended"}));
    frameAfterTheRun(probe);
    EXPECT_EQ(log_, (std::vector<std::string>{"a 2,0 ended", "a 1,1 ended", "a freed"}));
}

TEST_F(WorkerRunTest, RunsOfOneFrameAreHandedOutInTheOrderTheirPumpsWereOpened) {
    Probe* first = Probe::create(&log_, "a");
    Probe* second = Probe::create(&log_, "b");
    second->startWithoutWorker();
    first->startWithoutWorker();
    frame();
    ASSERT_EQ(log_.size(), 4u);  // both handled, then both freed
    EXPECT_EQ(log_[0], "a 2,0 ended");
    EXPECT_EQ(log_[1], "b 2,0 ended");
}

TEST_F(WorkerRunTest, AScriptHandlerIsCalledWithItsArgumentsAndReleasedOnce) {
    host::ScriptHandler handler;
    handler.call({1, "x"});  // nothing held: no call
    EXPECT_FALSE(handler);
    handler.reset(7);
    handler.call({3, "text", std::string("s"), nullptr});
    handler.reset(8);  // releases 7
    handler.call({});
    // A table event without a caller installed reaches no one.
    handler.call(host::ScriptHandler::TableEvent{"completed", "request", nullptr, "CCObject"});
    { host::ScriptHandler other(9); }  // released when it goes
    EXPECT_EQ(engine_->calls, (std::vector<std::string>{"7:3,'text','s',''", "8:"}));
    EXPECT_EQ(engine_->removed, (std::vector<int>{7, 9}));

    cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
    handler.call({4});  // no script engine: no call
    handler.reset();
    EXPECT_EQ(handler.get(), 0);
    cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(engine_ = new RecordingEngine);
}

TEST_F(WorkerRunTest, TableEventsGoThroughTheInstalledCaller) {
    static std::vector<std::string> seen;
    static cocos2d::CCScriptEngineProtocol* issuer = nullptr;
    seen.clear();
    issuer = engine_;
    host::ScriptHandler::installTableEventCaller([](cocos2d::CCScriptEngineProtocol* engine, int handler,
                                                    const host::ScriptHandler::TableEvent& event) {
        EXPECT_EQ(engine, issuer);  // the caller is handed the engine that issued the handler
        seen.push_back(std::to_string(handler) + ":" + event.name + "," + event.sourceKey + "," + event.sourceClass);
    });
    host::ScriptHandler handler(5);
    handler.call(host::ScriptHandler::TableEvent{"failed", "request", nullptr, "CCHTTPRequest"});
    host::ScriptHandler::installTableEventCaller(nullptr);
    handler.call(host::ScriptHandler::TableEvent{"cancelled", "request", nullptr, "CCHTTPRequest"});
    EXPECT_EQ(seen, (std::vector<std::string>{"5:failed,request,CCHTTPRequest"}));
}

}  // namespace
