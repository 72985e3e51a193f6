// The script handler reference: released once, through the engine that
// issued it, and neither called nor released once that engine is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/CCScriptHandlerRef.h"
#include "engine/CCScriptSupport.h"

using namespace cocos2d;

namespace {

using Log = std::vector<std::string>;

// Notes every call and release as "<engine> <what> <handler>"; the log
// outlives the engine, which the manager deletes.
class NamedEngine : public CCScriptEngineProtocol {
public:
    NamedEngine(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    void removeScriptHandler(int nHandler) override { note("release", nHandler); }
    int reallocateScriptHandler(int nHandler) override { return nHandler + 100; }
    int executeSchedule(int nHandler, float, CCNode*) override { return note("schedule", nHandler); }
    int executeEvent(int nHandler, const char*, CCObject*, const char*) override { return note("event", nHandler); }
    int executeEventWithArgs(int nHandler, CCArray*) override { return note("args", nHandler); }

private:
    int note(const char* what, int nHandler) {
        log_->push_back(name_ + " " + what + " " + std::to_string(nHandler));
        return 1;
    }
    std::string name_;
    Log* log_;
};

struct Steps {
    Log log;
    void install(const char* name) {
        CCScriptEngineManager::sharedManager()->setScriptEngine(new NamedEngine(name, &log));
    }
    void remove() { CCScriptEngineManager::sharedManager()->removeScriptEngine(); }
    // Every call helper once.
    void callAll(const CCScriptHandlerRef& ref) {
        ref.executeSchedule(0.5f);
        ref.executeEvent("e");
        ref.executeEventWithArgs(nullptr);
    }
};

struct Case {
    const char* name;
    std::function<void(Steps&)> run;
    Log expected;
};

const Case kCases[] = {
    {"released once, however often it is reset",
     [](Steps& s) {
         s.install("A");
         CCScriptHandlerRef ref(7);
         ref.reset();
         ref.reset();
         EXPECT_FALSE(ref);
         EXPECT_EQ(0, ref.get());
     },
     {"A release 7"}},
    {"released when it goes",
     [](Steps& s) {
         s.install("A");
         { CCScriptHandlerRef ref(7); }
     },
     {"A release 7"}},
    {"replacing releases the old one",
     [](Steps& s) {
         s.install("A");
         CCScriptHandlerRef ref(7);
         ref.reset(8);
         EXPECT_EQ(8, ref.get());
         s.log.push_back("-");
     },
     {"A release 7", "-", "A release 8"}},
    {"calls go through the issuing engine",
     [](Steps& s) {
         s.install("A");
         CCScriptHandlerRef ref(7);
         EXPECT_NE(nullptr, ref.engine());
         s.callAll(ref);
         CCScriptHandlerRef none;
         s.callAll(none);
         EXPECT_EQ(nullptr, none.engine());
     },
     {"A schedule 7", "A event 7", "A args 7", "A release 7"}},
    {"a moved-from reference holds nothing",
     [](Steps& s) {
         s.install("A");
         CCScriptHandlerRef from(7);
         CCScriptHandlerRef to(std::move(from));
         EXPECT_FALSE(from);
         EXPECT_EQ(7, to.get());
         s.callAll(from);
         from.reset();
         s.log.push_back("-");
         CCScriptHandlerRef other(9);
         other = std::move(to);  // releases 9 first
         EXPECT_EQ(7, other.get());
         s.log.push_back("-");
     },
     {"-", "A release 9", "-", "A release 7"}},
    {"once its engine is replaced, neither called nor released",
     [](Steps& s) {
         s.install("A");
         CCScriptHandlerRef ref(7);
         s.install("B");
         EXPECT_EQ(nullptr, ref.engine());
         s.callAll(ref);
         ref.reset(8);  // 7 is released nowhere; 8 is B's
         s.callAll(ref);
         ref.reset();
     },
     {"B schedule 8", "B event 8", "B args 8", "B release 8"}},
    {"once its engine is removed, neither called nor released",
     [](Steps& s) {
         s.install("A");
         CCScriptHandlerRef ref(7);
         s.remove();
         s.callAll(ref);
         EXPECT_EQ(0, ref.executeEvent("e"));
         s.install("A");  // another engine of the same name
         s.callAll(ref);
         ref.reset();
     },
     {}},
    {"one held while no engine was installed is nobody's",
     [](Steps& s) {
         CCScriptHandlerRef ref(7);
         s.callAll(ref);
         s.install("A");
         s.callAll(ref);
         EXPECT_EQ(7, ref.get());  // scripts still see the number
     },
     {}},
    {"after the manager was purged and made again, nothing",
     [](Steps& s) {
         s.install("A");
         CCScriptHandlerRef ref(7);
         CCScriptEngineManager::purgeSharedManager();
         s.install("B");
         s.callAll(ref);
         ref.reset();
     },
     {}},
    {"a reallocated reference is the same engine's own",
     [](Steps& s) {
         s.install("A");
         CCScriptHandlerRef ref(7);
         CCScriptHandlerRef copy = ref.reallocated();
         EXPECT_EQ(107, copy.get());
         s.callAll(copy);
         EXPECT_FALSE(CCScriptHandlerRef().reallocated());
         s.install("B");
         EXPECT_FALSE(ref.reallocated());
     },
     {"A schedule 107", "A event 107", "A args 107"}},
};

TEST(ScriptHandlerRefTest, Cases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Steps steps;
        steps.remove();  // each case starts without an engine
        c.run(steps);
        steps.remove();
        EXPECT_EQ(c.expected, steps.log);
    }
}

}  // namespace
