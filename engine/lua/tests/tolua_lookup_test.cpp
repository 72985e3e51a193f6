// The indexed method lookup against tolua++'s own: the same scripts give the
// same answers, and a method a script replaces or adds on a base class is
// seen through subclass handles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/lua/tolua_fix.h"

namespace {

struct Thing {
    int id = 0;
};

Thing g_leaf{1};
Thing g_constLeaf{2};
Thing g_gone{3};
int g_settable = 0;

int pushText(lua_State* L, const char* text) {
    lua_pushstring(L, text);
    return 1;
}
int rootName(lua_State* L) { return pushText(L, "Root.name"); }
int rootWho(lua_State* L) { return pushText(L, "Root.who"); }
int midWho(lua_State* L) { return pushText(L, "Mid.who"); }
int midName(lua_State* L) { return pushText(L, "Mid.name"); }
int midIndex(lua_State* L) {
    lua_pushnumber(L, lua_tonumber(L, 2) * 2);
    return 1;
}
int getV(lua_State* L) {
    if (!tolua_tousertype(L, 1, nullptr)) tolua_error(L, "invalid 'self' in accessing variable 'v'", nullptr);
    return pushText(L, "v");
}
int getW(lua_State* L) { return pushText(L, "w"); }
int getS(lua_State* L) {
    lua_pushinteger(L, g_settable);
    return 1;
}
int setS(lua_State* L) {
    g_settable = static_cast<int>(lua_tointeger(L, 2));
    return 0;
}
int getArr(lua_State* L) {
    lua_pushnumber(L, lua_tonumber(L, 2) * 10);
    return 1;
}

enum class Lookup { Stock, Indexed };

// Root <- Mid <- Leaf, with methods, variables (one settable, one array), a
// constant and Mid's index function; handles `leaf`, `c` (const) and `gone`
// (its object destroyed).
lua_State* makeState(Lookup lookup) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    tolua_open(L);
    toluafix_open(L);
    for (const char* type : {"Root", "Mid", "Leaf"}) tolua_usertype(L, const_cast<char*>(type));
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, const_cast<char*>("Root"), const_cast<char*>("Root"), const_cast<char*>(""), nullptr);
    tolua_beginmodule(L, const_cast<char*>("Root"));
    tolua_function(L, const_cast<char*>("name"), rootName);
    tolua_function(L, const_cast<char*>("who"), rootWho);
    tolua_variable(L, const_cast<char*>("v"), getV, nullptr);
    tolua_variable(L, const_cast<char*>("s"), getS, setS);
    tolua_array(L, const_cast<char*>("arr"), getArr, nullptr);
    tolua_constant(L, const_cast<char*>("CONST"), 7);
    tolua_endmodule(L);
    tolua_cclass(L, const_cast<char*>("Mid"), const_cast<char*>("Mid"), const_cast<char*>("Root"), nullptr);
    tolua_beginmodule(L, const_cast<char*>("Mid"));
    tolua_function(L, const_cast<char*>("who"), midWho);
    tolua_function(L, const_cast<char*>(".geti"), midIndex);
    tolua_endmodule(L);
    tolua_cclass(L, const_cast<char*>("Leaf"), const_cast<char*>("Leaf"), const_cast<char*>("Mid"), nullptr);
    tolua_beginmodule(L, const_cast<char*>("Leaf"));
    tolua_variable(L, const_cast<char*>("w"), getW, nullptr);
    tolua_endmodule(L);
    tolua_endmodule(L);
    if (lookup == Lookup::Indexed) toluafix_index_classes(L);

    tolua_pushusertype(L, &g_leaf, "Leaf");
    lua_setglobal(L, "leaf");
    tolua_pushusertype(L, &g_constLeaf, "const Leaf");
    lua_setglobal(L, "c");
    tolua_pushusertype(L, &g_gone, "Leaf");
    *static_cast<void**>(lua_touserdata(L, -1)) = nullptr;
    lua_setglobal(L, "gone");
    g_settable = 0;
    return L;
}

// Every value the chunk returns, tostring'd and joined, or "error: <text>".
std::string run(lua_State* L, const std::string& code) {
    const int top = lua_gettop(L);
    std::string out;
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
        out = std::string("error: ") + lua_tostring(L, -1);
    } else {
        for (int i = top + 1; i <= lua_gettop(L); ++i) {
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            out += (i > top + 1 ? " " : "") + std::string(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    return out;
}

std::string runOn(Lookup lookup, const char* code) {
    lua_State* L = makeState(lookup);
    std::string out = run(L, code);
    lua_close(L);
    return out;
}

class SameAnswers : public ::testing::TestWithParam<const char*> {};

TEST_P(SameAnswers, AsToluasOwnLookup) {
    const std::string stock = runOn(Lookup::Stock, GetParam());
    EXPECT_EQ(stock, runOn(Lookup::Indexed, GetParam()));
    EXPECT_EQ(std::string::npos, stock.find("tolua_lookup")) << stock;
}

// Each case asks twice or more, so that answers from the caches count too.
const char* const kScripts[] = {
    // methods, own and inherited, and a replaced or removed base method
    "return leaf:who(), leaf:name(), leaf:who(), leaf:name()",
    "leaf:name() Root.name = function() return 'replaced' end return leaf:name(), c:name()",
    "leaf:name() Root.name = nil return leaf.name, leaf.name",
    "leaf:who() Mid.who = nil return leaf:who(), leaf:who()",
    "leaf:name() Root.added = function() return 'added' end return leaf:added(), leaf:added()",
    // variables, numeric keys, constants, odd keys, missing names
    "return leaf.v, leaf.w, leaf.v, leaf.w, leaf.s",
    "leaf.s = 4 return leaf.s, Root.s, leaf.s",
    "leaf.w = 5 return leaf.w, leaf.v, leaf.w",
    "return leaf[3], leaf['4'], leaf[3], leaf[1.5]",
    "return leaf.CONST, leaf.CONST, Leaf.CONST, Root.CONST",
    "local k = {} return leaf[k], leaf[true], leaf.nothing, leaf.nothing",
    "local a = leaf.arr return a[2], rawequal(a, leaf.arr), tolua.getpeer(leaf) ~= nil, leaf:who()",
    // peers: fields stored on a handle, tolua.setpeer, debug.setfenv
    "leaf:who() leaf.who = function() return 'peer' end leaf.x = 1 return leaf:who(), leaf.x, leaf:name()",
    "leaf:who() tolua.setpeer(leaf, {who = function() return 'set' end}) return leaf:who(), leaf:name(), leaf.v",
    "leaf:who() debug.setfenv(leaf, {who = 'fenv'}) return leaf.who, leaf:name(), leaf.who",
    "leaf:who() tolua.setpeer(leaf, setmetatable({}, {__index = function(t, k) return 'meta.' .. k end}))"
    " return leaf.who, leaf.v, leaf[3]",
    "leaf.x = 1 tolua.setpeer(leaf, debug.getregistry()) return leaf.x, leaf:who()",
    "leaf.x = 1 tolua.setpeer(leaf, nil) return leaf.x, leaf:who(), tolua.getpeer(leaf) == nil",
    // const handles, types, casts, class tables
    "return c:who(), c.v, c[3], tolua.type(c), c:who()",
    "return tolua.type(leaf), tolua.type(tolua.cast(leaf, 'Root')), tolua.cast(leaf, 'Root'):who(), leaf:who()",
    "return Leaf.who, Mid.who ~= nil, Root.name ~= nil, Leaf.nothing, Leaf.v",
    // a destroyed object's variable: tolua++'s text, without a position
    "return select(2, pcall(function() return gone.v end)), select(2, pcall(function() return gone.v end))",
    "return gone:who(), gone.w",
};

INSTANTIATE_TEST_SUITE_P(Scripts, SameAnswers, ::testing::ValuesIn(kScripts));

TEST(IndexedLookup, MethodsAddedOrReplacedOnAnyClassReachSubclassHandles) {
    lua_State* L = makeState(Lookup::Indexed);
    // tolua++'s own __newindex recurses until the stack overflows when a
    // class below the root gains a field; indexed classes store it.
    EXPECT_EQ("Root.name Mid.own Mid.own", run(L,
                                               "local a = leaf:name() Mid.name = function() return 'Mid.own' end"
                                               " return a, leaf:name(), c:name()"));
    EXPECT_EQ("leaf", run(L, "Leaf.extra = function() return 'leaf' end return leaf:extra()"));
    EXPECT_EQ("again", run(L, "Mid.name = function() return 'again' end return leaf:name()"));
    EXPECT_EQ("Root.name", run(L, "Mid.name = nil return leaf:name()"));
    EXPECT_EQ("Mid.who 6", run(L, "Root.who = function() return 'Root.new' end return leaf:who(), leaf[3]"));
    lua_close(L);
}

TEST(IndexedLookup, RegistrationAfterTheStepIsSeenOnceItRunsAgain) {
    lua_State* L = makeState(Lookup::Indexed);
    EXPECT_EQ("Root.name", run(L, "return leaf:name()"));
    // A function registered from C into a class between leaf's and the
    // one that answered, and a class registered later.
    luaL_getmetatable(L, "Mid");
    tolua_function(L, const_cast<char*>("name"), midName);
    lua_pop(L, 1);
    tolua_usertype(L, const_cast<char*>("Late"));
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, const_cast<char*>("Late"), const_cast<char*>("Late"), const_cast<char*>("Leaf"), nullptr);
    tolua_endmodule(L);
    static Thing late{4};
    tolua_pushusertype(L, &late, "Late");
    lua_setglobal(L, "late");
    EXPECT_EQ("Mid.name Mid.who v", run(L, "return late:name(), late:who(), late.v"));
    toluafix_index_classes(L);
    EXPECT_EQ("Mid.name Mid.name Mid.who v", run(L, "return leaf:name(), late:name(), late:who(), late.v"));
    EXPECT_EQ(0, lua_gettop(L));
    lua_close(L);
}

TEST(IndexedLookup, PeersThatReferToTheirHandleAreCollected) {
    lua_State* L = makeState(Lookup::Indexed);
    static Thing loose{5};
    tolua_pushusertype(L, &loose, "Leaf");
    lua_setglobal(L, "loose");
    ASSERT_EQ("Mid.who loose", run(L, "loose.me = loose loose.tag = 'loose' return loose:who(), loose.tag"));
    ASSERT_EQ("", run(L, "loose = nil collectgarbage() collectgarbage()"));
    lua_getfield(L, LUA_REGISTRYINDEX, "tolua_ubox");
    lua_pushlightuserdata(L, &loose);
    lua_rawget(L, -2);
    EXPECT_TRUE(lua_isnil(L, -1));  // the handle is gone
    lua_close(L);
}

TEST(IndexedLookup, ReceiverChecksCompareTheName) {
    lua_State* L = makeState(Lookup::Indexed);
    lua_getglobal(L, "leaf");
    tolua_Error err{};
    char type[16] = "Mid";
    EXPECT_EQ(1, toluafix_isusertype(L, 1, type, 0, &err));
    EXPECT_EQ(1, toluafix_isusertype(L, 1, type, 0, &err));
    std::strcpy(type, "Other");  // the same address, another name
    EXPECT_EQ(0, toluafix_isusertype(L, 1, type, 0, &err));
    EXPECT_STREQ(type, err.type);
    EXPECT_EQ(1, lua_gettop(L));
    lua_getglobal(L, "c");
    EXPECT_EQ(0, toluafix_isusertype(L, 2, "Leaf", 0, &err));
    EXPECT_EQ(1, toluafix_isusertype(L, 2, "const Root", 0, &err));
    EXPECT_EQ(1, toluafix_isusertype(L, 1, "const Root", 0, &err));
    lua_getglobal(L, "Leaf");
    EXPECT_EQ(0, toluafix_isusertype(L, 3, "Leaf", 0, &err));
    lua_pushnil(L);
    EXPECT_EQ(1, toluafix_isusertype(L, 4, "Leaf", 0, &err));
    EXPECT_EQ(1, toluafix_isusertype(L, 5, "Leaf", 1, &err));
    EXPECT_EQ(4, lua_gettop(L));
    lua_close(L);
}

}  // namespace
