// tolua's ownership and cast functions under the engine's guards.
#include <gtest/gtest.h>

#include "engine/CCArray.h"
#include "sample_bindings.h"
#include "script_host.h"

using bindings_testing::ScriptHost;

namespace {

struct Case {
    const char* body;  // runs after "local s = Sample:create()"
    const char* expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class Guards : public ::testing::TestWithParam<Case> {};

TEST_P(Guards, Hold) {
    ScriptHost host;
    sample::openSampleClasses(host.L());
    // An object the scripts first see under its base class.
    cocos2d::CCArray* array = cocos2d::CCArray::create();
    array->addObject(sample::Sample::create());
    host.stack()->pushCCObject(array, "CCArray");
    lua_setglobal(host.L(), "array");
    EXPECT_EQ(GetParam().expected, host.outcome(std::string("local s = Sample:create() ") + GetParam().body));
    EXPECT_EQ("", host.run("collectgarbage('collect')"));
    host.endFrame();
    EXPECT_EQ(0, sample::liveSamples());
}

const Case kCases[] = {
    {"return tolua.takeownership(s)", "false"},
    {"return tolua.releaseownership(s)", "false"},
    {"return tolua.takeownership(s:getSizeRef())", "false"},
    {"return tolua.takeownership(CCSizeMake(1, 2))", "false"},
    {"local z = CCSizeMake(1, 2) return tolua.releaseownership(z) and tolua.takeownership(z)", "true"},
    {"return tolua.cast(s, 'Other')", "nil"},
    {"return tolua.cast(s, 'CCArray')", "nil"},
    {"return tolua.cast(s, 'CCSize')", "nil"},
    {"return tolua.cast(s, 'NoSuchClass')", "nil"},
    {"return rawequal(tolua.cast(s, 'CCObject'), s) and tolua.type(s)", "Sample"},
    {"return tolua.type(array:objectAtIndex(0))", "CCObject"},
    {"return tolua.cast(array:objectAtIndex(0), 'Other')", "nil"},
    {"return tolua.cast(array:objectAtIndex(0), 'CCArray')", "nil"},
    {"return tolua.type(tolua.cast(array, 'CCObject'))", "CCArray"},
    {"local o = array:objectAtIndex(0) return rawequal(tolua.cast(o, 'Sample'), o) and o:getInt()", "0"},
    {"for i = 1, 100 do local z = CCSizeMake(i, i) end collectgarbage('collect') return 'ok'", "ok"},
};

INSTANTIATE_TEST_SUITE_P(Tolua, Guards, ::testing::ValuesIn(kCases));

}  // namespace
