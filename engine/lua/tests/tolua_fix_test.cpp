#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ccNumber.h"
#include "engine/lua/tolua_fix.h"
#include "lua_test_support.h"

using lua_testing::BareStack;

namespace {

TEST(LuaNumber, SaturatingConversions) {
    struct Case {
        double in;
        int32_t asInt;
        uint32_t asUInt;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {3.9, 3, 3},
        {-3.9, -3, 0},
        {1e10, 2147483647, 4294967295u},
        {-1e10, -2147483647 - 1, 0},
        {nan, 0, 0},
        {inf, 2147483647, 4294967295u},
        {-inf, -2147483647 - 1, 0},
        {2147483647.5, 2147483647, 2147483647u},
        {4294967295.9, 2147483647, 4294967295u},
        {0.0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.asInt, cocos2d::luaNumberToInt(c.in)) << c.in;
        EXPECT_EQ(c.asUInt, cocos2d::luaNumberToUInt32(c.in)) << c.in;
    }
}

TEST(ToluaFix, FunctionReferencesAreDistinctAndPositive) {
    BareStack stack;
    lua_State* L = stack.L();
    luaL_dostring(L, "return function() end");
    const int a = toluafix_ref_function(L, -1, 0);
    const int b = toluafix_ref_function(L, -1, 0);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, a);
    toluafix_get_function_by_refid(L, a);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_pop(L, 1);
    toluafix_remove_function_by_refid(L, a);
    toluafix_get_function_by_refid(L, a);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);

    tolua_Error err;
    lua_pushinteger(L, 1);
    EXPECT_EQ(0, toluafix_isfunction(L, 1, "LUA_FUNCTION", 0, &err));
    EXPECT_STREQ("LUA_FUNCTION", err.type);
    EXPECT_EQ(1, toluafix_isfunction(L, 2, "LUA_FUNCTION", 1, &err));
    lua_settop(L, 0);
}

}  // namespace
