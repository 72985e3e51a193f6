// Describe mode: a binding describes its checks and runs nothing; once the
// mode ends, calls check and run as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/describe.h"
#include "sample_bindings.h"
#include "script_host.h"

using bindings_testing::ScriptHost;

namespace {

using bindings::Args;

int g_ran = 0;

// Bindings of shapes the sample classes lack.
int noArguments(lua_State* L) {
    Args args(L);
    if (!args.end()) return args.raise("noArguments");
    ++g_ran;
    return 0;
}
int variadic(lua_State* L) {
    Args args(L);
    if (!args.text().more()) return args.raise("variadic");
    ++g_ran;
    return 0;
}
int optionalFirst(lua_State* L) {
    Args args(L);
    if (!args.optNumber().optBoolean().end()) return args.raise("optionalFirst");
    ++g_ran;
    return 0;
}
// Raises before reaching end(): what it checked is kept as unfinished.
int unfinished(lua_State* L) {
    Args args(L);
    args.numbers(3).table();
    if (lua_gettop(L) != 2) return args.raise("unfinished");
    ++g_ran;
    return 0;
}
// Checks nothing through the kit.
int unchecked(lua_State* L) { return luaL_error(L, "not through the kit"); }

std::string kindText(bindings::ArgKind kind) {
    static const char* const names[] = {"self", "class",  "object",    "optObject", "value",
                                        "copy", "number", "optNumber", "boolean",   "optBoolean",
                                        "text", "table",  "numbers",   "function"};
    return names[static_cast<int>(kind)];
}

// "self Sample, number" for each overload, "..." for a variable list, "?"
// for unfinished checks.
std::vector<std::string> overloads(const bindings::Description& d) {
    std::vector<std::string> out;
    for (const bindings::Overload& o : d.overloads) {
        std::string text;
        for (const bindings::ArgNote& a : o.args) {
            if (!text.empty()) text += ", ";
            text += kindText(a.kind);
            if (!a.type.empty()) text += " " + a.type;
            if (a.dim) text += " " + std::to_string(a.dim);
        }
        if (o.variadic) text += ", ...";
        if (o.unfinished) text += ", ?";
        out.push_back(text);
    }
    return out;
}

struct Case {
    const char* function;  // an expression giving the function
    std::vector<std::string> overloads;
    const char* raisedAs;
};

TEST(Describe, RecordsEveryOverloadAndRunsNothing) {
    g_ran = 0;
    ScriptHost host;
    sample::openSampleClasses(host.L());
    for (auto [name, fn] : {std::pair{"noArguments", noArguments},
                            {"variadic", variadic},
                            {"optionalFirst", optionalFirst},
                            {"unfinished", unfinished},
                            {"unchecked", unchecked}}) {
        lua_register(host.L(), name, fn);
    }
    const Case cases[] = {
        {"Sample.create", {"class Sample"}, "create"},
        {"Sample.setInt", {"self Sample, number"}, "setInt"},
        {"SampleBase.base", {"self SampleBase"}, "base"},
        {"Sample.setOpt", {"self Sample, optNumber"}, "setOpt"},
        {"Sample.setSize", {"self Sample, value CCSize"}, "setSize"},
        {"Sample.isNull", {"self Sample, object SampleBase"}, "isNull"},
        {"Sample.registerHandler", {"self Sample, function"}, "registerHandler"},
        // the fallback chain of an overloaded function, in the order tried
        {"Sample.make", {"class Sample, number, number", "class Sample, text", "class Sample"}, "make"},
        {"noArguments", {""}, "noArguments"},
        {"variadic", {"text, ..."}, "variadic"},
        {"optionalFirst", {"optNumber, optBoolean"}, "optionalFirst"},
        {"unfinished", {"numbers 3, table, ?"}, "unfinished"},
        {"unchecked", {}, ""},
    };
    const int samples = sample::liveSamples();
    lua_State* L = host.L();
    const int top = lua_gettop(L);
    {
        bindings::Describer describer(L);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.function);
            ASSERT_EQ(0, luaL_dostring(L, (std::string("return ") + c.function).c_str()));
            const bindings::Description d = describer.describe();
            EXPECT_EQ(c.overloads, overloads(d));
            EXPECT_EQ(c.raisedAs, d.raisedAs);
            EXPECT_EQ(c.raisedAs[0] == '\0', !d.error.empty()) << d.error;
            EXPECT_EQ(top, lua_gettop(L));
        }
    }
    EXPECT_EQ(0, g_ran);
    EXPECT_EQ(samples, sample::liveSamples());

    // Afterwards the same calls check and run.
    EXPECT_EQ("00", host.eval("Sample:make()"));
    EXPECT_EQ("02", host.eval("Sample:make(1, 2)"));
    EXPECT_NE(std::string::npos, host.eval("Sample.make()").find("error in function 'make'"));
    EXPECT_EQ("", host.run("noArguments() variadic('a', 2) optionalFirst() unfinished({1, 2, 3}, {})"));
    EXPECT_EQ(4, g_ran);
}

}  // namespace
