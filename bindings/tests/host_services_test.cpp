// The host services' script surface: string packing, version, directory
// clearing, URL opening, the remote log and CCHTTPRequest, from Lua.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/lua/script_error.h"
#include "host/remote_log.h"
#include "closed_port.h"
#include "http_peer.h"
#include "services.h"
#include "script_host.h"
#include "temp_dir.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
namespace fs = std::filesystem;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

class HostServices : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<http_peer::Server>(); }
    static void TearDownTestSuite() { server_.reset(); }
    void TearDown() override {
        enableRemoteLog(false);
        cocos2d::setRemoteLogFunction(nullptr);
    }

    // Runs frames (scheduler, then the pool) until the script's global
    // `done` is true; bounded so that a broken build cannot hang the run.
    bool runFramesUntilDone() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (host_.eval("done") != "true") {
            if (std::chrono::steady_clock::now() > deadline) return false;
            cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
            host_.endFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i) {  // nothing more may arrive
            cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
            host_.endFrame();
        }
        return true;
    }

    std::vector<std::string> logRecords() {
        host_testing::waitUntilRemoteLogIdle();
        std::istringstream in(http_peer::fetch(server_->http("/log/records")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static std::unique_ptr<http_peer::Server> server_;
    ScriptHost host_;
};

std::unique_ptr<http_peer::Server> HostServices::server_;

TEST_F(HostServices, StringPackingAndVersion) {
    struct Case {
        const char* expression;
        const char* value;
    } cases[] = {
        {"compressStringData('hello')", "eJzLSM3JyWcAAAhBAhU="},
        {"compressStringData('')", "eJxjAAAAAQAB"},
        {"uncompressStringData(compressStringData('hello'))", "hello"},
        {"#uncompressStringData(compressStringData(''))", "0"},
        {"uncompressStringData('garbage')", ""},
        {"uncompressStringData(compressStringData(12))", "12"},
        {"GameVersion()", "0.2.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(host_.eval(c.expression), c.value) << c.expression;
    EXPECT_EQ(host_.eval("compressStringData({})"), argError("compressStringData", 1, "table", "string"));
    EXPECT_EQ(host_.eval("GameVersion(1)"), argError("GameVersion", 1, "number", "[no object]"));
}

TEST_F(HostServices, OpenUrlReturnsTheAnswerAndTheUrl) {
    EXPECT_EQ(host_.outcome("local ok, url = openURL('not a url') return tostring(ok) .. '|' .. url"),
              "false|not a url");
    EXPECT_EQ(host_.outcome("local ok, url = openURL(nil) return tostring(ok) .. '|' .. url"), "false|");
}

TEST_F(HostServices, ClearDirEmptiesAFolder) {
    const lumira_testing::TempDir tmp;
    const fs::path dir = tmp.path();
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "file.txt") << "x";
    EXPECT_EQ(host_.run("ClearDir('" + dir.string() + "')"), "");
    EXPECT_TRUE(fs::exists(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(host_.run("ClearDir('" + (dir / "missing").string() + "')"), "");
}

TEST_F(HostServices, RemoteLogPostsScriptTextsAndScriptErrors) {
    host_testing::setRemoteLogUrl(server_->http("/log"));
    const std::size_t earlier = logRecords().size();
    EXPECT_EQ(host_.run("remoteLog('while disabled')"), "");
    EXPECT_EQ(host_.run("enableRemoteLog(true) remoteLog('50%s done %d')"), "");
    // An error in a script file reaches the log through the script host.
    host_.engine()->executeScriptFile("/nonexistent/script.lua");
    EXPECT_EQ(host_.run("enableRemoteLog(false) remoteLog('after')"), "");
    std::vector<std::string> records = logRecords();
    records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(earlier));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "clientType=3&logText=50%25s%20done%20%25d&logType=0&version=0.2.0&");
    EXPECT_EQ(records[1].rfind("clientType=3&logText=%5BLUA%20ERROR%5D%20", 0), 0u) << records[1];
    EXPECT_EQ(host_.eval("enableRemoteLog()"), argError("enableRemoteLog", 1, "[no object]", "boolean"));
}

TEST_F(HostServices, HttpRequestReportsOnceWithItsTable) {
    const std::string script = R"(
        done = false
        calls = {}
        local r = CCHTTPRequest:createWithUrlLua(function(event)
            calls[#calls + 1] = event.name
            local q = event.request
            status = q:getResponseStatusCode()
            text = q:getResponseString()
            data = q:getResponseDataLua()
            inCoroutine = coroutine.wrap(function() return q:getResponseDataLua() end)()
            state = q:getState()
            same = rawequal(q, request)
            done = true
        end, ')" + server_->http("/nul") +
                               R"(')
        request = r
        started = r:start()
    )";
    ASSERT_EQ(host_.run(script), "");
    EXPECT_EQ(host_.eval("started"), "true");
    ASSERT_TRUE(runFramesUntilDone());
    EXPECT_EQ(host_.eval("table.concat(calls, ',')"), "completed");
    EXPECT_EQ(host_.eval("status"), "200");
    EXPECT_EQ(host_.eval("text"), "abc");
    EXPECT_EQ(host_.eval("#data"), "11");
    EXPECT_EQ(host_.eval("data == 'abc\\0def\\0ghi'"), "true");
    EXPECT_EQ(host_.eval("inCoroutine == data"), "true");
    EXPECT_EQ(host_.eval("state == kCCHTTPRequestStateCompleted"), "true");
    EXPECT_EQ(host_.eval("same"), "true");
    // The request has freed itself: its handle is empty now.
    EXPECT_EQ(host_.eval("request:getState()"),
              std::string("error: ") + kWhere + "invalid 'self' in function 'getState'");
}

TEST_F(HostServices, HttpRequestFormsFailuresAndCancel) {
    lumira_testing::ClosedPort closed;
    const std::string script = R"(
        done = false
        names = {}
        local pending = 3
        local function finish(event)
            names[#names + 1] = event.name
            if event.name == 'completed' then body = event.request:getResponseString() end
            pending = pending - 1
            done = pending == 0
        end
        local post = CCHTTPRequest:createWithUrlLua(finish, ')" +
                               server_->http("/echo") + R"(', kCCHTTPRequestMethodPOST)
        post:addPOSTValue('b', '2 3')
        post:addPOSTValue('a', '1')
        post:addRequestHeader('X-Lumira: yes')
        post:setAcceptEncoding(kCCHTTPRequestAcceptEncodingGzip)
        post:start()
        local refused = CCHTTPRequest:createWithUrlLua(finish, 'http://127.0.0.1:)" +
                               std::to_string(closed.port()) + R"(/')
        refused:start()
        local slow = CCHTTPRequest:createWithUrlLua(finish, ')" +
                               server_->http("/withhold") + R"(')
        slow:setTimeout(60)
        slow:start()
        slow:cancel()
    )";
    ASSERT_EQ(host_.run(script), "");
    ASSERT_TRUE(runFramesUntilDone());
    EXPECT_EQ(host_.eval("(function() table.sort(names) return table.concat(names, ',') end)()"),
              "cancelled,completed,failed");
    EXPECT_EQ(host_.eval("body:match('\\n\\n(.*)$')"), "a=1&b=2%203&");
    EXPECT_EQ(host_.eval("body:find('X-Lumira: yes', 1, true) ~= nil"), "true");
}

TEST_F(HostServices, HttpRequestArgumentChecks) {
    EXPECT_EQ(host_.eval("CCHTTPRequest:createWithUrlLua(nil, 'x')"), argError("createWithUrlLua", 2, "nil", "value"));
    EXPECT_EQ(host_.eval("CCHTTPRequest.createWithUrlLua(function() end, 'x')"),
              argError("createWithUrlLua", 1, "function", "CCHTTPRequest"));
    EXPECT_EQ(host_.outcome("local r = CCHTTPRequest:createWithUrlLua(function() end, 'http://x/') "
                            "return r:getRequestUrl() .. '|' .. r:getState()"),
              "http://x/|0");
    EXPECT_EQ(host_.eval("CCHTTPRequest:createWithUrlLua(function() end, 'x'):setTimeout('a')"),
              argError("setTimeout", 2, "string", "number"));
}

}  // namespace
