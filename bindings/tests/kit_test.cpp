// The binding conventions, over the sample bindings.
#include <gtest/gtest.h>

#include "sample_bindings.h"
#include "engine/CCArray.h"
#include "engine/CCBool.h"
#include "engine/CCInteger.h"
#include "engine/CCNotificationCenter.h"
#include "engine/CCString.h"
#include "engine/lua/tolua_fix.h"
#include "script_host.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;

namespace {

// luaL_error puts the calling script's position in front of tolua's texts.
using bindings_testing::argError;
using bindings_testing::invalidSelf;
using bindings_testing::kWhere;

struct Case {
    const char* body;  // runs after "local s = Sample:create()"
    std::string expected;
};

class KitConventions : public ::testing::TestWithParam<Case> {};

TEST_P(KitConventions, Holds) {
    ScriptHost host;
    sample::openSampleClasses(host.L());
    const int top = lua_gettop(host.L());
    EXPECT_EQ(GetParam().expected, host.outcome(std::string("local s = Sample:create() ") + GetParam().body));
    EXPECT_EQ(top, lua_gettop(host.L()));
}

const Case kCases[] = {
    // receivers and class tables
    {"return Sample.create()", argError("create", 1, "[no object]", "Sample")},
    {"return Sample.setInt(Sample, 1)", argError("setInt", 1, "class Sample", "Sample")},
    {"return Sample.setInt(nil, 1)", invalidSelf("setInt")},
    {"return s.setInt(s:getSizeRef(), 1)", argError("setInt", 1, "const CCSize", "Sample")},
    {"return s:base()", "1"},
    // argument kinds, surplus and missing arguments
    {"return Sample:create(1)", argError("create", 2, "number", "[no object]")},
    {"return s:setInt(1, 2)", argError("setInt", 3, "number", "[no object]")},
    {"return s:setInt()", argError("setInt", 2, "[no object]", "number")},
    {"return s:setInt('x')", argError("setInt", 2, "string", "number")},
    {"return s:setInt({})", argError("setInt", 2, "table", "number")},
    {"return s:setSize(nil)", argError("setSize", 2, "nil", "value")},
    {"return s:setSize(5)", argError("setSize", 2, "number", "const CCSize")},
    {"return s:setSize(s)", argError("setSize", 2, "Sample", "const CCSize")},
    {"s:setSize(CCSizeMake(3, 4)) return s:getSize().height", "4"},
    {"s:setSize(s:getSizeRef()) return s:getSize().width", "1"},
    // integers saturate, floats round to single precision
    {"s:setInt(3.9) return s:getInt()", "3"},
    {"s:setInt(-3.9) return s:getInt()", "-3"},
    {"s:setInt(1e10) return s:getInt()", "2147483647"},
    {"s:setInt(-1e10) return s:getInt()", "-2147483648"},
    {"s:setInt(0/0) return s:getInt()", "0"},
    {"s:setInt(math.huge) return s:getInt()", "2147483647"},
    {"s:setInt('12') return s:getInt()", "12"},
    {"s:setColour(-1) return s:getColour()", "0"},
    {"s:setColour(5e9) return s:getColour()", "4294967295"},
    {"s:setColour(255.9) return s:getColour()", "255"},
    {"s:setScale(0.1) return s:getScale() == 0.1", "false"},
    {"s:setScale(0.5) return s:getScale()", "0.5"},
    // booleans and optional arguments
    {"s:setFlag() return s:getFlag()", "true"},
    {"s:setFlag(true) s:setFlag(nil) return s:getFlag()", "false"},
    {"s:setFlag(1)", argError("setFlag", 2, "number", "boolean")},
    {"s:setOpt() return s:getOpt()", "7"},
    {"s:setOpt(2.5) return s:getOpt()", "2.5"},
    {"return s:setOpt(nil)", argError("setOpt", 2, "nil", "number")},
    // texts and string objects
    {"return s:setName('abc')", "abc"},
    {"return select('#', s:setName('abc'))", "1"},
    {"return s:setName(nil)", ""},
    {"return s:setName(12)", "12"},
    {"s:setText(nil) return s:textWasNull()", "true"},
    {"s:setText('t') return s:textWasNull()", "false"},
    {"s:setName('lbl') return s.__label__", "lbl"},
    // object arguments
    {"return s:isNull(nil)", "true"},
    {"return s:isNull(s)", "false"},
    {"return s:isNull(Other:create())", argError("isNull", 2, "Other", "SampleBase")},
    // overloads: the last variant first, only 00 raises
    {"return Sample:make()", "00"},
    {"return Sample:make('a')", "01"},
    {"return Sample:make(1)", "01"},
    {"return Sample:make(1, 2)", "02"},
    {"return Sample:make('1', 2)", "02"},
    {"return Sample:make({})", argError("make", 2, "table", "[no object]")},
    {"return Sample:make(1, 2, 3)", argError("make", 2, "number", "[no object]")},
    // handlers
    {"return s:registerHandler(nil)", argError("registerHandler", 2, "nil", "value")},
    {"return s:registerHandler(5)", argError("registerHandler", 2, "number", "LUA_FUNCTION")},
    {"s:registerHandler(function() end) return s:getHandler() > 0", "true"},
    {"s:registerHandler(function(e, o) ev = e; same = rawequal(o, s) return 4 end)"
     " return s:fire('hello') .. ev .. tostring(same)",
     "4hellotrue"},
    // handles and values
    {"return rawequal(s, s:self())", "true"},
    {"return tolua.type(s:self())", "Sample"},
    {"local z = s:getSize() z.width = 99 return s:getSize().width", "1"},
    {"return rawequal(s:getSize(), s:getSize())", "false"},
    {"return tolua.type(s:getSizeRef())", "const CCSize"},
    {"return tolua.type(s:getSize())", "CCSize"},
    // methods scripts replace or add on a base class after registration
    {"s:base() SampleBase.base = function() return 'replaced' end return s:base()", "replaced"},
    {"SampleBase.kind = function(self) return tolua.type(self) end return s:kind()", "Sample"},
    {"local n = s:retainCount() CCObject.retainCount = function() return 'mine' end return n .. s:retainCount()",
     "1mine"},
    {"s.base = function() return 'own' end return s:base() .. Sample:create():base()", "own1"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

INSTANTIATE_TEST_SUITE_P(Sample, KitConventions, ::testing::ValuesIn(kCases));

TEST(Kit, DestroyedObjectsEmptyTheirHandle) {
    ScriptHost host;
    sample::openSampleClasses(host.L());
    ASSERT_EQ("", host.run("kept = Sample:create() kept:retain() gone = Sample:create() gone:setName('g')"));
    host.endFrame();  // gone is destroyed, kept lives on
    EXPECT_EQ(1, sample::liveSamples());
    EXPECT_EQ(invalidSelf("getInt"), host.outcome("return gone:getInt()"));
    EXPECT_EQ("error: invalid 'self' in accessing variable '__label__'", host.outcome("return gone.__label__"));
    EXPECT_EQ("Sample", host.outcome("return tolua.type(gone)"));
    EXPECT_EQ("0", host.outcome("return kept:getInt()"));
    // A new object at a reused address gets a new handle.
    EXPECT_EQ("false", host.outcome("return rawequal(Sample:create(), gone)"));
    EXPECT_EQ("", host.run("kept:release()"));
    EXPECT_EQ(invalidSelf("release"), host.outcome("return kept:release()"));
}

TEST(Kit, HandlerReferenceOnlyAfterTheReceiverCheck) {
    ScriptHost host;
    sample::openSampleClasses(host.L());
    ASSERT_EQ("", host.run("s = Sample:create() s:registerHandler(function() end) first = s:getHandler()"));
    EXPECT_EQ(invalidSelf("registerHandler"), host.outcome("return Sample.registerHandler(nil, function() end)"));
    // The next reference follows the first: the failed call made none.
    EXPECT_EQ("true", host.outcome("s:registerHandler(function() end) return s:getHandler() == first + 1"));
    // Registering again released the first.
    EXPECT_FALSE(host.stack()->pushFunctionByHandler(1));
}

TEST(Kit, EventsWithArguments) {
    ScriptHost host;
    sample::openSampleClasses(host.L());
    ASSERT_EQ("",
              host.run("function onArgs(...) got = table.concat({tostring(select(1, ...)), tostring(select(2, ...)),"
                       " tostring(select(3, ...)), tolua.type(select(4, ...))}, ',') return 1 end"));
    lua_getglobal(host.L(), "onArgs");
    const int handler = toluafix_ref_function(host.L(), -1, 0);
    lua_pop(host.L(), 1);
    cocos2d::CCArray* args = cocos2d::CCArray::create();
    args->addObject(cocos2d::CCBool::create(true));
    args->addObject(cocos2d::CCInteger::create(7));
    args->addObject(cocos2d::CCString::create(std::string("txt")));
    args->addObject(sample::Sample::create());
    EXPECT_EQ(1, host.engine()->executeEventWithArgs(handler, args));
    EXPECT_EQ("true,7,txt,CCObject", host.eval("got"));
    EXPECT_EQ(0, lua_gettop(host.L()));
}

}  // namespace

namespace {

TEST(Kit, NotificationsReachScriptObservers) {
    ScriptHost host;
    ASSERT_EQ("", host.run("function onNote(name) noted = name end"));
    lua_getglobal(host.L(), "onNote");
    const int handler = toluafix_ref_function(host.L(), -1, 0);
    lua_pop(host.L(), 1);
    cocos2d::CCNotificationCenter* center = cocos2d::CCNotificationCenter::sharedNotificationCenter();
    center->registerScriptObserver(nullptr, handler, "APP_EVENT");
    center->postNotification("APP_EVENT");
    center->unregisterScriptObserver(nullptr, "APP_EVENT");
    EXPECT_EQ("APP_EVENT", host.eval("noted"));
    EXPECT_EQ(0, lua_gettop(host.L()));
}

}  // namespace

namespace {

TEST(Kit, HandlesEmptyInALaterStateToo) {
    sample::Sample* s = sample::Sample::create();
    s->retain();
    {
        ScriptHost first;
        sample::openSampleClasses(first.L());
        first.stack()->pushCCObject(s, "Sample");
        lua_setglobal(first.L(), "x");
    }
    ScriptHost second;
    sample::openSampleClasses(second.L());
    second.stack()->pushCCObject(s, "Sample");
    lua_setglobal(second.L(), "x");
    EXPECT_EQ("0", second.outcome("return x:getInt()"));
    s->release();
    EXPECT_EQ(invalidSelf("getInt"), second.outcome("return x:getInt()"));
}

}  // namespace
