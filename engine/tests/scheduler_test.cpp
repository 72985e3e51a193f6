#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"

using namespace cocos2d;

namespace {

std::string g_log;

class Target : public CCObject {
public:
    Target(const char* name, CCScheduler* scheduler, int* destroyed = nullptr)
        : name_(name), scheduler_(scheduler), destroyed_(destroyed) {}
    ~Target() override {
        if (destroyed_) ++*destroyed_;
    }
    void update(float) override {
        g_log += name_;
        if (unscheduleSelfOnUpdate) {
            scheduler_->unscheduleUpdateForTarget(this);
            release();  // drop the creator's reference from inside the callback
        }
        if (scheduleOther) {
            scheduler_->scheduleUpdateForTarget(scheduleOther, 0, false);
            scheduleOther = nullptr;
        }
    }
    void tick(float) {
        g_log += std::string(name_) + "t";
        ++ticks;
        if (rescheduleOnTick) {
            // Already scheduled: only its interval changes.
            scheduler_->scheduleSelector(schedule_selector(Target::tick), this, 0.5f, false);
        }
        if (unscheduleOnTick) {
            scheduler_->unscheduleAllForTarget(this);
        }
    }

    const char* name_;
    CCScheduler* scheduler_;
    int* destroyed_;
    int ticks = 0;
    bool unscheduleSelfOnUpdate = false;
    bool rescheduleOnTick = false;
    bool unscheduleOnTick = false;
    Target* scheduleOther = nullptr;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        scheduler = new CCScheduler();
    }
    void TearDown() override {
        scheduler->release();
        CCPoolManager::sharedPoolManager()->pop();
    }
    CCScheduler* scheduler = nullptr;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInsertionOrder) {
    Target a("a", scheduler), b("b", scheduler), c("c", scheduler), d("d", scheduler);
    scheduler->scheduleUpdateForTarget(&a, 5, false);
    scheduler->scheduleUpdateForTarget(&b, -1, false);
    scheduler->scheduleUpdateForTarget(&c, 0, false);
    scheduler->scheduleUpdateForTarget(&d, 0, false);
    scheduler->scheduleUpdateForTarget(&d, -9, false);  // already scheduled: unchanged
    EXPECT_EQ(2u, a.retainCount());                     // the scheduler holds its targets
    scheduler->update(0.1f);
    EXPECT_EQ("bcda", g_log);
    scheduler->pauseTarget(&c);
    scheduler->update(0.1f);
    EXPECT_EQ("bcdabda", g_log);
    scheduler->unscheduleAll();
    EXPECT_EQ(1u, a.retainCount());
}

TEST_F(SchedulerTest, TargetUnschedulingItselfDiesAfterItsCallback) {
    int destroyed = 0;
    auto* t = new Target("t", scheduler, &destroyed);
    t->unscheduleSelfOnUpdate = true;
    scheduler->scheduleUpdateForTarget(t, 0, false);
    scheduler->update(0.1f);
    EXPECT_EQ(1, destroyed);
    EXPECT_FALSE(scheduler->isScheduledForUpdate(t));
    scheduler->update(0.1f);
    EXPECT_EQ("t", g_log);
}

TEST_F(SchedulerTest, SchedulingFromInsideACallbackStartsNextFrame) {
    Target a("a", scheduler), b("b", scheduler);
    a.scheduleOther = &b;
    scheduler->scheduleUpdateForTarget(&a, 0, false);
    scheduler->update(0.1f);
    EXPECT_EQ("a", g_log);
    scheduler->update(0.1f);
    EXPECT_EQ("aab", g_log);
    scheduler->unscheduleAll();
}

TEST_F(SchedulerTest, SelectorIntervalsAndRepeats) {
    Target t("x", scheduler);
    Target r("r", scheduler);
    scheduler->scheduleSelector(schedule_selector(Target::tick), &t, 0.25f, false);
    scheduler->scheduleSelector(schedule_selector(Target::tick), &r, 0.0f, 1, 0.0f, false);  // twice
    for (int i = 0; i < 7; ++i) {
        scheduler->update(0.1f);  // first tick starts the clocks
    }
    EXPECT_EQ(2, t.ticks);
    EXPECT_EQ(2, r.ticks);
    EXPECT_FALSE(scheduler->isScheduled(schedule_selector(Target::tick), &r));
    EXPECT_EQ(1u, r.retainCount());
    scheduler->unscheduleAllForTarget(&t);
    EXPECT_EQ(1u, t.retainCount());
}

TEST_F(SchedulerTest, ReschedulingAndUnschedulingInsideTheSelector) {
    Target t("x", scheduler);
    t.rescheduleOnTick = true;
    scheduler->scheduleSelector(schedule_selector(Target::tick), &t, 0.0f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);  // fires, interval becomes 0.5
    scheduler->update(0.1f);
    EXPECT_EQ(1, t.ticks);
    EXPECT_TRUE(scheduler->isScheduled(schedule_selector(Target::tick), &t));
    t.unscheduleOnTick = true;
    for (int i = 0; i < 6; ++i) {
        scheduler->update(0.1f);
    }
    EXPECT_EQ(2, t.ticks);
    EXPECT_FALSE(scheduler->isScheduled(schedule_selector(Target::tick), &t));
    EXPECT_EQ(1u, t.retainCount());
}

class ScriptEngine : public CCScriptEngineProtocol {
public:
    int executeSchedule(int nHandler, float, CCNode*) override {
        calls.push_back(nHandler);
        if (onCall) onCall(nHandler);
        return 0;
    }
    void removeScriptHandler(int nHandler) override { removed.push_back(nHandler); }
    std::vector<int> calls;
    std::vector<int> removed;
    std::function<void(int)> onCall;
};

TEST_F(SchedulerTest, ScriptFunctions) {
    auto* engine = new ScriptEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    const unsigned int first = scheduler->scheduleScriptFunc(11, 0.0f, false);
    const unsigned int second = scheduler->scheduleScriptFunc(12, 0.0f, true);
    EXPECT_NE(first, second);
    // The first unschedules itself from inside its call.
    engine->onCall = [&](int handler) {
        if (handler == 11) scheduler->unscheduleScriptEntry(first);
    };
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    scheduler->update(0.1f);
    CCPoolManager::sharedPoolManager()->pop();  // entries are created autoreleased
    EXPECT_EQ(std::vector<int>{11}, engine->calls);
    EXPECT_EQ(std::vector<int>{11}, engine->removed);  // its handler is released
    EXPECT_EQ(1u, scheduler->scriptEntryCount());
    scheduler->unscheduleScriptEntry(second);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ((std::vector<int>{11, 12}), engine->removed);
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

TEST_F(SchedulerTest, TimeScale) {
    Target t("x", scheduler);
    scheduler->setTimeScale(2.0f);
    scheduler->scheduleSelector(schedule_selector(Target::tick), &t, 0.35f, false);
    scheduler->update(0.1f);
    scheduler->update(0.1f);  // 0.2 scaled
    EXPECT_EQ(0, t.ticks);
    scheduler->update(0.1f);  // 0.4 scaled
    EXPECT_EQ(1, t.ticks);
    scheduler->unscheduleAll();
}

}  // namespace
