// WebSocket from Lua against the Node echo server of tests/peers/websocket
// over TLS: the handlers of each kind, the ready states, the argument
// errors, and the socket's life (kept while open, collected once closed and
// forgotten, deleted with its state).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bindings/extensions.h"
#include "certs.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/extensions/WebSocket.h"
#include "script_host.h"
#include "temp_dir.h"
#include "transport/tls_session.h"
#include "websocket_peer.h"

using bindings_testing::ScriptHost;

namespace {

class WebSocketBindings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new lumira_testing::TempDir();
        certs_ = new lumira_testing::Certs(lumira_testing::makeCerts(dir_->path(), "IP:127.0.0.1"));
        peer_ = new websocket_testing::WebSocketPeer(certs_->certFile, certs_->keyFile);
    }
    static void TearDownTestSuite() {
        delete peer_;
        delete certs_;
        delete dir_;
    }
    void SetUp() override {
        ASSERT_TRUE(peer_->ready()) << "the WebSocket peer did not start (scripts/setup.sh installs ws)";
        transport::setTrustedCAFile(certs_->caFile);
        host_ = std::make_unique<ScriptHost>();
        tolua_web_socket_open(host_->L());
        ASSERT_EQ("", host_->run("URL = '" + peer_->url() + R"('
            log = {}
            function record(ws)
              ws:registerScriptHandler(function(...)
                log[#log + 1] = 'open ' .. select('#', ...) .. ' ' .. ws:getReadyState() end, kWebSocketScriptHandlerOpen)
              ws:registerScriptHandler(function(msg)
                log[#log + 1] = 'message ' .. #msg .. ' ' .. msg:gsub('%z', '0') end, kWebSocketScriptHandlerMessage)
              ws:registerScriptHandler(function(...)
                log[#log + 1] = 'close ' .. select('#', ...) .. ' ' .. ws:getReadyState() end, kWebSocketScriptHandlerClose)
              ws:registerScriptHandler(function(...)
                log[#log + 1] = 'error ' .. select('#', ...) end, kWebSocketScriptHandlerError)
              return ws
            end)"));
    }
    void TearDown() override {
        host_.reset();
        transport::setTrustedCAFile("");
    }

    // The native socket behind the global `name`.
    cocos2d::extension::WebSocket* socket(const char* name = "ws") {
        lua_State* L = host_->L();
        lua_getglobal(L, name);
        auto* ws = static_cast<cocos2d::extension::WebSocket*>(tolua_tousertype(L, -1, nullptr));
        lua_pop(L, 1);
        return ws;
    }
    // Steps the scheduler whenever the socket has an event, until the log
    // holds n lines; the log as one text.
    std::string stepUntil(size_t n, const char* name = "ws") {
        cocos2d::extension::WebSocket* ws = socket(name);
        while (std::stoul(host_->eval("#log")) < n) {
            if (!ws || !ws->waitForEvent(std::chrono::seconds(20))) break;
            cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
        }
        return host_->eval("table.concat(log, '; ')");
    }

    std::unique_ptr<ScriptHost> host_;
    static lumira_testing::TempDir* dir_;
    static lumira_testing::Certs* certs_;
    static websocket_testing::WebSocketPeer* peer_;
};

lumira_testing::TempDir* WebSocketBindings::dir_ = nullptr;
lumira_testing::Certs* WebSocketBindings::certs_ = nullptr;
websocket_testing::WebSocketPeer* WebSocketBindings::peer_ = nullptr;

TEST_F(WebSocketBindings, ConstantsHaveTheEnginesValues) {
    EXPECT_EQ("0 1 2 3", host_->eval("kWebSocketScriptHandlerOpen .. ' ' .. kWebSocketScriptHandlerMessage .. ' ' .. "
                                     "kWebSocketScriptHandlerClose .. ' ' .. kWebSocketScriptHandlerError"));
    EXPECT_EQ("0 1 2 3", host_->eval("kStateConnecting .. ' ' .. kStateOpen .. ' ' .. kStateClosing .. ' ' .. kStateClosed"));
    EXPECT_EQ("1 3", host_->eval("WebSocket.kStateOpen .. ' ' .. WebSocket.kStateClosed"));
}

// Each kind of handler with what it is given, row by row of what the script
// asks the server for.
TEST_F(WebSocketBindings, HandlersGetTheirEventsOnTheMainThread) {
    struct Row {
        const char* send;  // after the open
        size_t lines;
        const char* log;
    } rows[] = {
        {"ws:sendString('hello') ws:sendString('a\\0b') ws:close()", 4,
         "open 0 1; message 5 hello; message 3 a0b; close 0 3"},
        {"ws:sendString('cmd:binary') ws:close()", 3, "open 0 1; message 4 \x30\x01\x02\xff; close 0 3"},
        {"ws:sendString('cmd:close:4001:bye')", 2, "open 0 1; close 0 3"},
        {"ws:sendString('cmd:huge')", 3, "open 0 1; error 0; close 0 3"},
    };
    for (const Row& row : rows) {
        ASSERT_EQ("", host_->run("log = {} ws = record(WebSocket:create(URL, {'chat'}))"));
        EXPECT_EQ(std::to_string(cocos2d::extension::WebSocket::kStateConnecting), host_->eval("ws:getReadyState()"));
        ASSERT_EQ("open 0 1", stepUntil(1));
        ASSERT_EQ("", host_->run(row.send));
        EXPECT_EQ(row.log, stepUntil(row.lines)) << row.send;
        EXPECT_EQ("3", host_->eval("ws:getReadyState()")) << row.send;
    }
}

TEST_F(WebSocketBindings, AServerThatDiesMidMessageGivesAnErrorThenTheClose) {
    websocket_testing::WebSocketPeer doomed(certs_->certFile, certs_->keyFile);
    ASSERT_TRUE(doomed.ready());
    ASSERT_EQ("", host_->run("ws = record(WebSocket:create('" + doomed.url() + "'))"));
    ASSERT_EQ("open 0 1", stepUntil(1));
    ASSERT_EQ("", host_->run("ws:sendString('cmd:kill')"));
    EXPECT_EQ("open 0 1; error 0; close 0 3", stepUntil(3));
    EXPECT_EQ("", host_->run("ws:sendString('after the end') ws:close()"));
}

TEST_F(WebSocketBindings, HandlersAreReplacedAndUnregisteredByKind) {
    ASSERT_EQ("", host_->run("ws = record(WebSocket:create(URL))"));
    ASSERT_EQ("open 0 1", stepUntil(1));
    ASSERT_EQ("", host_->run(R"(
        ws:registerScriptHandler(function(msg) log[#log + 1] = 'second ' .. msg end, kWebSocketScriptHandlerMessage)
        ws:sendString('one'))"));
    EXPECT_EQ("open 0 1; second one", stepUntil(2));
    ASSERT_EQ("", host_->run("ws:unregisterScriptHandler(kWebSocketScriptHandlerMessage) ws:sendString('two') "
                             "ws:sendString('cmd:close:1000:')"));
    EXPECT_EQ("open 0 1; second one; close 0 3", stepUntil(3));
}

TEST_F(WebSocketBindings, WrongArgumentsRaiseAndRefusedUrlsGiveNil) {
    EXPECT_EQ("nil", host_->eval("WebSocket:create('http://127.0.0.1/')"));
    EXPECT_EQ("nil", host_->eval("WebSocket:create(URL, {'bad name'})"));
    struct Row {
        const char* code;
        const char* error;
    } rows[] = {
        {"WebSocket:create()", "'create'"},
        {"WebSocket:create(URL, 'chat')", "'create'"},
        {"WebSocket:create(URL, {1})", "sub-protocol 1 is not a string"},
        {"WebSocket:create(URL, {}, 3)", "'create'"},
        {"WebSocket.sendString(nil, 'x')", "'sendString'"},
        {"WebSocket:create(URL):registerScriptHandler(print, 4)", "no handler kind 4"},
        {"WebSocket:create(URL):registerScriptHandler(nil, 0)", "'registerScriptHandler'"},
        {"WebSocket:create(URL):unregisterScriptHandler(-1)", "no handler kind -1"},
        {"WebSocket:create(URL):getReadyState(1)", "'getReadyState'"},
    };
    for (const Row& row : rows) {
        const std::string error = host_->run(row.code);
        EXPECT_NE(std::string::npos, error.find(row.error)) << row.code << ": " << error;
    }
}

// A socket the script forgot reports until its close, and goes once
// collected after it; an open one goes with its state.
TEST_F(WebSocketBindings, ASocketLivesWhileOpenOrHeld) {
    ASSERT_EQ("", host_->run(R"(
        weak = setmetatable({}, {__mode = 'v'})
        ws = record(WebSocket:create(URL))
        weak[1] = ws)"));
    ASSERT_EQ("open 0 1", stepUntil(1));
    cocos2d::extension::WebSocket* native = socket();
    ASSERT_EQ("", host_->run("ws = nil collectgarbage() collectgarbage()"));
    EXPECT_EQ("true", host_->eval("weak[1] ~= nil"));
    ASSERT_EQ("", host_->run("weak[1]:sendString('still here') weak[1]:sendString('cmd:close:1000:')"));
    while (std::stoul(host_->eval("#log")) < 3 && native->waitForEvent(std::chrono::seconds(20))) {
        cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
    }
    EXPECT_EQ("open 0 1; message 10 still here; close 0 3", host_->eval("table.concat(log, '; ')"));
    ASSERT_EQ("", host_->run("collectgarbage() collectgarbage()"));
    EXPECT_EQ("true", host_->eval("weak[1] == nil"));

    // Open when the state closes: deleted with it, no handler called.
    ASSERT_EQ("", host_->run("log = {} ws = record(WebSocket:create(URL))"));
    ASSERT_EQ("open 0 1", stepUntil(1));
    ASSERT_EQ("", host_->run("ws:sendString('pending')"));
    ASSERT_TRUE(socket()->waitForEvent(std::chrono::seconds(20)));
    host_.reset();
    cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
}

}  // namespace
