#include <gtest/gtest.h>

#include <string>

#include "crypto/xxtea.h"
#include "engine/CCArray.h"
#include "engine/CCBool.h"
#include "engine/CCDouble.h"
#include "engine/CCFileUtils.h"
#include "engine/CCString.h"
#include "engine/lua/tolua_fix.h"
#include "lua_test_support.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
using lua_testing::BareStack;
using lua_testing::remoteLines;

namespace {

// Leaves a function on the stack: load `code` as a chunk returning it.
void pushFunction(lua_State* L, const char* code) {
    ASSERT_EQ(0, luaL_loadstring(L, code));
    ASSERT_EQ(0, lua_pcall(L, 0, 1, 0));
}

int refFunction(lua_State* L, const char* code) {
    pushFunction(L, code);
    const int ref = toluafix_ref_function(L, -1, 0);
    lua_pop(L, 1);
    return ref;
}

// ---- init order ----

std::string g_order;

int stepFirstUnit(lua_State* L) {
    lua_getglobal(L, "tolua");
    g_order += lua_isnil(L, -1) ? "cocos2d(no tolua)," : "cocos2d(tolua),";
    return 0;
}
int stepSecondUnit(lua_State* L) {
    lua_pushstring(L, TOLUA_REFID_FUNCTION_MAPPING);
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_getglobal(L, "print");
    g_order += std::string("cocoStudio(") + (lua_istable(L, -2) ? "refs" : "-") + "," +
               (lua_tocfunction(L, -1) == lua_print ? "print" : "-") + "),";
    return 0;
}
int stepManual(lua_State* L) {
    lua_getglobal(L, "luaoc");
    g_order += lua_istable(L, -1) ? "manual(luaoc)," : "manual(-),";
    return 0;
}
int stepExtension(lua_State*) {
    g_order += "extension,";
    return 0;
}
int stepStudio(lua_State*) {
    g_order += "studio,";
    return 0;
}
int stepComplete(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    lua_rawgeti(L, -1, 2);
    lua_getfield(L, -3, "loaded");
    lua_getfield(L, -1, "socket.core");
    g_order += lua_istable(L, -1) ? "complete(socket," : "complete(-,";
    g_order += lua_tocfunction(L, -3) == cocos2dx_lua_loader ? "loader," : "-,";
    // Registration runs with the collector stopped.
    g_order += lua_gc(L, LUA_GCISRUNNING, 0) ? "collecting)" : "not collecting)";
    return 0;
}

TEST(LuaStackInit, RunsItsStepsInOrder) {
    LuaRegistrationUnits units;
    units.cocos2d = stepFirstUnit;
    units.cocoStudio = stepSecondUnit;
    units.manual = stepManual;
    units.extensionManual = stepExtension;
    units.studioManual = stepStudio;
    units.classesComplete = stepComplete;
    CCLuaStack::setRegistrationUnits(units);
    g_order.clear();
    {
        BareStack stack;
        EXPECT_EQ(0, lua_gettop(stack.L()));
        EXPECT_EQ(stack.get(), CCLuaStack::stackOf(stack.L()));
        EXPECT_EQ(1, lua_gc(stack.L(), LUA_GCISRUNNING, 0));
    }
    CCLuaStack::setRegistrationUnits(LuaRegistrationUnits{});
    EXPECT_EQ(
        "cocos2d(no tolua),cocoStudio(refs,print),manual(luaoc),extension,studio,"
        "complete(socket,loader,not collecting)",
        g_order);
}

// ---- executeFunction and its result conversions ----

struct ResultCase {
    const char* function;
    int expected;
};

class ExecuteFunctionResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(ExecuteFunctionResult, ConvertsTheResult) {
    BareStack stack;
    pushFunction(stack.L(), GetParam().function);
    EXPECT_EQ(GetParam().expected, stack->executeFunction(0));
    EXPECT_EQ(0, lua_gettop(stack.L()));
    EXPECT_TRUE(remoteLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Results, ExecuteFunctionResult,
                         ::testing::Values(ResultCase{"return function() return true end", 1},
                                           ResultCase{"return function() return false end", 0},
                                           ResultCase{"return function() return '12' end", 12},
                                           ResultCase{"return function() return 3.9 end", 3},
                                           ResultCase{"return function() return -1e10 end", -2147483647 - 1},
                                           ResultCase{"return function() return {} end", 0},
                                           ResultCase{"return function() return 'abc' end", 0},
                                           ResultCase{"return function() end", 0}));

TEST(LuaStack, ExecuteFunctionWithNoFunctionPopsQuietly) {
    BareStack stack;
    lua_State* L = stack.L();
    lua_pushinteger(L, 5);  // not a function
    lua_pushstring(L, "a");
    lua_pushstring(L, "b");
    EXPECT_EQ(0, stack->executeFunction(2));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_TRUE(remoteLines().empty());
}

TEST(LuaStack, ExecuteFunctionPassesArgumentsAndReportsErrors) {
    BareStack stack;
    lua_State* L = stack.L();
    pushFunction(L, "return function(a, b) return a * b end");
    lua_pushinteger(L, 6);
    lua_pushinteger(L, 7);
    EXPECT_EQ(42, stack->executeFunction(2));

    pushFunction(L, "return function() error('boom', 0) end");
    EXPECT_EQ(0, stack->executeFunction(0));
    EXPECT_EQ(0, lua_gettop(L));
    ASSERT_EQ(1u, remoteLines().size());
    // The error, then the stack it came from.
    EXPECT_EQ(0u, remoteLines()[0].rfind("[LUA ERROR] boom\nstack traceback:\n", 0)) << remoteLines()[0];
    EXPECT_EQ(0, stack->callDepth());
}

TEST(LuaStack, TracebackTakesOverErrorHandling) {
    BareStack stack;
    lua_State* L = stack.L();
    ASSERT_EQ("", stack.run("function __G__TRACKBACK__(msg) seen = msg; return 'handled' end"));
    const int handler = refFunction(L, "return function() error('bad', 0) end");
    EXPECT_EQ(0, stack->executeFunctionByHandler(handler, 0));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ("bad", stack.global("seen"));
    EXPECT_TRUE(remoteLines().empty());

    // Success with a message handler in place pops both.
    const int ok = refFunction(L, "return function(a) return a + 1 end");
    lua_pushinteger(L, 1);
    EXPECT_EQ(2, stack->executeFunctionByHandler(ok, 1));
    EXPECT_EQ(0, lua_gettop(L));
}

TEST(LuaStack, HandlersByReference) {
    BareStack stack;
    lua_State* L = stack.L();
    const int handler = refFunction(L, "return function(name, n) got = name .. n; return 3 end");
    EXPECT_GT(handler, 0);
    lua_pushstring(L, "ev");
    lua_pushinteger(L, 9);
    EXPECT_EQ(3, stack->executeFunctionByHandler(handler, 2));
    EXPECT_EQ("ev9", stack.global("got"));

    const int copy = stack->reallocateScriptHandler(handler);
    EXPECT_NE(copy, handler);
    stack->removeScriptHandler(handler);
    EXPECT_FALSE(stack->pushFunctionByHandler(handler));
    ASSERT_EQ(1u, remoteLines().size());
    EXPECT_EQ("[LUA ERROR] function refid '" + std::to_string(handler) + "' does not reference a Lua function",
              remoteLines()[0]);
    EXPECT_TRUE(stack->pushFunctionByHandler(copy));
    lua_pop(L, 1);

    // Arguments of a call whose handler is gone are dropped.
    lua_pushinteger(L, 1);
    EXPECT_EQ(0, stack->executeFunctionByHandler(handler, 1));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ(0, toluafix_ref_function(L, 1, 0));  // nothing there: no reference
}

TEST(LuaStack, ReturnArrayWithMissingHandlerClearsAndSucceeds) {
    BareStack stack;
    lua_State* L = stack.L();
    CCArray* results = CCArray::create();
    lua_pushinteger(L, 1);
    EXPECT_TRUE(stack->executeFunctionReturnArray(12345, 1, 1, results));
    EXPECT_EQ(0, lua_gettop(L));
    EXPECT_EQ(0u, results->count());
    ASSERT_EQ(1u, remoteLines().size());
    EXPECT_EQ("[LUA ERROR] function refid '12345' does not reference a Lua function", remoteLines()[0]);
    EXPECT_FALSE(stack->executeFunctionReturnArray(12345, 0, 1, nullptr));
}

TEST(LuaStack, ReturnArrayTakesResultsLastFirst) {
    BareStack stack;
    lua_State* L = stack.L();
    const int handler = refFunction(L, "return function(a) return a, 2.5, 'text', io.stdout end");
    CCArray* results = CCArray::create();
    lua_pushboolean(L, 1);
    EXPECT_TRUE(stack->executeFunctionReturnArray(handler, 1, 4, results));
    EXPECT_EQ(0, lua_gettop(L));
    ASSERT_TRUE(remoteLines().empty()) << remoteLines()[0];
    // A file handle is not an engine object and is left out.
    ASSERT_EQ(3u, results->count());
    EXPECT_STREQ("text", dynamic_cast<CCString*>(results->objectAtIndex(0))->getCString());
    EXPECT_DOUBLE_EQ(2.5, dynamic_cast<CCDouble*>(results->objectAtIndex(1))->getValue());
    EXPECT_TRUE(dynamic_cast<CCBool*>(results->objectAtIndex(2))->getValue());

    EXPECT_FALSE(stack->executeFunctionReturnArray(handler, 0, 0, results));
    const int failing = refFunction(L, "return function() error('x', 0) end");
    EXPECT_FALSE(stack->executeFunctionReturnArray(failing, 0, 1, results));
    EXPECT_EQ(0u, remoteLines().back().rfind("[LUA ERROR] x\nstack traceback:\n", 0)) << remoteLines().back();
}

TEST(LuaStack, GlobalFunctionsAndStrings) {
    BareStack stack;
    ASSERT_EQ("", stack.run("function answer() return 42 end; notfn = 5"));
    EXPECT_EQ(42, stack->executeGlobalFunction("answer"));
    EXPECT_EQ(0, stack->executeGlobalFunction("notfn"));
    EXPECT_EQ("[LUA ERROR] name 'notfn' does not represent a Lua function", remoteLines().back());
    EXPECT_EQ(0, stack->executeString("y = 7"));
    EXPECT_EQ("7", stack.global("y"));
    EXPECT_EQ(1, stack->executeString("this is not lua"));
    EXPECT_NE(std::string::npos, remoteLines().back().find("[LUA ERROR] "));
    EXPECT_EQ(0, lua_gettop(stack.L()));
}

// ---- files: executeScriptFile and the loader ----

class LuaFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
        CCFileUtils::sharedFileUtils()->setWritablePath(writable.path());
        CCFileUtils::sharedFileUtils()->setSearchPaths({CCFileUtils::sharedFileUtils()->getWritablePath()});
    }
    lumira_testing::TempDir bundle;
    lumira_testing::TempDir writable;
};

TEST_F(LuaFilesTest, ExecuteScriptFile) {
    lumira_testing::writeFile(bundle / "boot.lua", "booted = 'yes'");
    lumira_testing::writeFile(bundle / "broken.lua", "error('broken', 0)");
    BareStack stack;
    EXPECT_EQ(0, stack->executeScriptFile("boot.lua"));
    EXPECT_EQ("yes", stack.global("booted"));
    EXPECT_EQ(1, stack->executeScriptFile("broken.lua"));
    // Named as the bundle knows the file, with the stack it came from.
    EXPECT_EQ(0u, remoteLines().back().rfind("[LUA ERROR] broken\nstack traceback:\n", 0)) << remoteLines().back();
    EXPECT_NE(std::string::npos, remoteLines().back().find("\tbroken.lua:1: in main chunk")) << remoteLines().back();
    EXPECT_EQ(1, stack->executeScriptFile("missing.lua"));
    EXPECT_EQ(0, stack->callDepth());
}

TEST_F(LuaFilesTest, RequireFindsCompiledBeforeSourceThroughSearchPaths) {
    lumira_testing::writeFile(bundle / "luaScript/a.lua", "return 'bundle source'");
    lumira_testing::writeFile(writable / "luaScript/a.lua", "return 'downloaded source'");
    lumira_testing::writeFile(bundle / "luaScript/b.lua", "return 'source'");
    lumira_testing::writeFile(bundle / "luaScript/b.luac", "return 'compiled'");
    lumira_testing::writeFile(bundle / "luaScript/sub/c.lua", "return 'dotted'");
    BareStack stack;
    stack->addSearchPath("luaScript");
    ASSERT_EQ("", stack.run("a = require 'a'; b = require 'b'; c = require 'sub.c'; d = require 'luaScript/sub/c'"));
    EXPECT_EQ("downloaded source", stack.global("a"));
    EXPECT_EQ("compiled", stack.global("b"));
    EXPECT_EQ("dotted", stack.global("c"));
    EXPECT_EQ("dotted", stack.global("d"));
    const std::string missing = stack.run("require 'nothing.here'");
    EXPECT_NE(std::string::npos, missing.find("no file 'luaScript/nothing/here.luac'")) << missing;
}

TEST_F(LuaFilesTest, RequireDecryptsAndRefusesUndecodableChunks) {
    const std::string sign(crypto::configuredSign(), crypto::configuredSignLength());
    lumira_testing::writeFile(bundle / "luaScript/secret.lua", crypto_testing::encryptConfigured("return 'opened'"));
    lumira_testing::writeFile(bundle / "luaScript/bad.lua", sign + "garbage!");
    BareStack stack;
    stack->addSearchPath("luaScript");
    stack->setXXTEAKeyAndSign(crypto::configuredKey(), crypto::configuredKeyLength(), sign.data(),
                              static_cast<int>(sign.size()));
    ASSERT_EQ("", stack.run("s = require 'secret'"));
    EXPECT_EQ("opened", stack.global("s"));
    const std::string error = stack.run("require 'bad'");
    EXPECT_NE(std::string::npos, error.find("no xxtea decode from")) << error;
    // Files run directly are never decrypted.
    EXPECT_EQ(1, stack->executeScriptFile("luaScript/secret.lua"));
}

TEST(LuaStack, PrintJoinsItsArgumentsWithTabs) {
    BareStack stack;
    testing::internal::CaptureStdout();
    ASSERT_EQ("", stack.run("print('a', 1, nil, true)"));
    EXPECT_EQ("a\t1\tnil\ttrue\n", testing::internal::GetCapturedStdout());
}

}  // namespace
