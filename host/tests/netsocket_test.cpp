// CNetWorkSocket natively, without a server: its callbacks, its handshake
// cache and its calls into the Lua engine. The server cases, natively and from
// Lua, are in bindings/tests/net_work_socket_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/lua/CCLuaEngine.h"
#include "engine/lua/tolua_fix.h"
#include "host/CNetWorkSocket.h"
#include "netsocket_testing.h"
#include "peer.h"
#include "pomelo/pomelo.h"

using Delivery = std::pair<std::string, std::string>;

namespace {

// The fixture moves the working directory into a temporary one for each test, because the
// handshake cache file is created relative to it. It also resets the singleton socket before and
// after each test, so no callback or queue carries over.
class NetSocket : public testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);  // "pomelo.dat" lands here
        net_ = CNetWorkSocket::getInstance();
        CNetWorkSocketTesting::reset(net_);
    }
    void TearDown() override {
        CNetWorkSocketTesting::reset(net_);
        // Removing the script engine lets the next test start without one.
        cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
        std::filesystem::current_path(previousDir_);
    }
    // A bare Lua engine as the script engine, with a handler that appends its
    // arguments to the global table `got`.
    lua_State* startLua() {
        cocos2d::CCLuaEngine* engine = cocos2d::CCLuaEngine::defaultEngine();
        cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
        lua_State* L = engine->getLuaStack()->getLuaState();
        // record stores each call's arguments as one table appended to got.
        luaL_dostring(L, "got = {} function record(...) got[#got + 1] = {...} end");
        return L;
    }
    int handlerOf(lua_State* L, const char* global) {
        lua_getglobal(L, global);
        // The returned ref id is what the socket takes as a handler.
        const int ref = toluafix_ref_function(L, -1, 0);
        lua_pop(L, 1);
        return ref;
    }
    static std::string eval(lua_State* L, const char* expression) {
        luaL_dostring(L, (std::string("return ") + expression).c_str());
        // A nil or non-string result shows as "(nil)".
        std::string out = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(nil)";
        lua_pop(L, 1);
        return out;
    }

    CNetWorkSocket* net_ = nullptr;
    lumira_testing::TempDir tmp_;
    std::string dir_;
    std::filesystem::path previousDir_;
};

}  // namespace

TEST_F(NetSocket, HandlerIsCalledThroughTheLuaEngineWithRouteAndMessage) {
    net_->registerScriptRequstCallbackHandler(5);
    net_->requstCallback("r", "{}");  // no script engine: nothing to call
    net_->registerScriptRequstCallbackHandler(0);

    lua_State* L = startLua();
    const int top = lua_gettop(L);
    net_->requstCallback("r", "{}");  // no handler: dropped
    const int first = handlerOf(L, "record");
    net_->registerScriptRequstCallbackHandler(first);
    net_->requstCallback("onChat", R"({"t":"hi"})");
    // One call with two arguments: the route and the message.
    EXPECT_EQ(eval(L, "#got .. ' ' .. #got[1] .. ' ' .. got[1][1] .. ' ' .. got[1][2]"), R"(1 2 onChat {"t":"hi"})");
    // Calling the handler leaves the Lua stack as it was.
    EXPECT_EQ(lua_gettop(L), top);

    // A second handler releases the first through the engine.
    luaL_dostring(L, "function other(route) got[#got + 1] = {'other', route} end");
    net_->registerScriptRequstCallbackHandler(handlerOf(L, "other"));
    // Once the second handler is registered, the first ref no longer resolves to a function.
    toluafix_get_function_by_refid(L, first);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
    net_->requstCallback("r2", "{}");
    EXPECT_EQ(eval(L, "#got .. ' ' .. got[2][1] .. ' ' .. got[2][2]"), "2 other r2");
}

TEST_F(NetSocket, EventCallbackFormatsConnectStatus) {
    // Events 1 to 7 are queued as connectStatus with the event number in a data array; for
    // example, event 3 gives {"data":[3]}, and the reason text is dropped.
    for (int ev = 1; ev <= 7; ++ev) onEventCallback(nullptr, ev, nullptr, "reason", nullptr);
    // A user push keeps its own route and message.
    onEventCallback(nullptr, PC_EV_USER_DEFINED_PUSH, nullptr, "onChat", R"({"t":"hi"})");
    auto in = CNetWorkSocketTesting::incoming(net_);
    ASSERT_EQ(in.size(), 8u);
    for (int ev = 1; ev <= 7; ++ev) {
        EXPECT_EQ(in[size_t(ev - 1)], Delivery("connectStatus", "{\"data\":[" + std::to_string(ev) + "]}"));
    }
    EXPECT_EQ(in[7], Delivery("onChat", R"({"t":"hi"})"));
}

TEST_F(NetSocket, CacheFileReadsWithinItsBuffer) {
    size_t len = 99;
    // A null buffer asks for the size; with no file the call returns -1 and sets the length to 0.
    EXPECT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, nullptr, &len, nullptr), -1);  // no file
    EXPECT_EQ(len, 0u);

    std::string text(3000, 'x');
    text[2999] = 'z';
    len = text.size();
    ASSERT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_WRITE, &text[0], &len, nullptr), 0);

    len = 0;
    ASSERT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, nullptr, &len, nullptr), 0);
    // The size query reports the 3000 bytes written.
    EXPECT_EQ(len, 3000u);
    std::vector<char> buf(3000 + 16, '\0');
    ASSERT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, buf.data(), &len, nullptr), 0);
    EXPECT_EQ(std::string(buf.data(), len), text);

    // A buffer smaller than the file (it grew meanwhile) is not overrun.
    std::vector<char> small(1100 + 8, '#');
    len = 1100;
    // Only the 1100 bytes asked for are copied, and the guard bytes after them stay '#'.
    ASSERT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, small.data(), &len, nullptr), 0);
    EXPECT_EQ(len, 1100u);
    EXPECT_EQ(std::string(small.data() + 1100, 8), std::string(8, '#'));

    std::ofstream("pomelo.dat", std::ios::trunc).close();
    len = 0;
    // An empty file counts as absent and reads like a missing one.
    EXPECT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, nullptr, &len, nullptr), -1);  // empty
    EXPECT_EQ(len, 0u);
}

TEST_F(NetSocket, CacheWriteFailureIsReported) {
    std::filesystem::create_directory("pomelo.dat");  // cannot be opened for writing
    char text[] = "{}";
    size_t len = 2;
    EXPECT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_WRITE, text, &len, nullptr), -1);
}
