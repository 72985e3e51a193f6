// Echo round trips over TLS to the local WebSocket server
// (tests/peers/websocket), one at a time: p50/p99 and round trips per second
// through our WebSocket (natively, and with a Lua handler as the scripts have
// it), against Node's own ws client on the same server. One run each, side
// by side, and the ratios to Node's. The test thread waits for the echo's
// event and then steps the scheduler, which hands it out: it does not spin,
// so that on a busy machine it leaves the socket's thread the processor, as
// a game's main thread does between its frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bindings/extensions.h"
#include "bindings/units.h"
#include "certs.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/extensions/WebSocket.h"
#include "engine/lua/CCLuaEngine.h"
#include "temp_dir.h"
#include "transport/tls_session.h"
#include "websocket_peer.h"

using cocos2d::extension::WebSocket;

namespace {

constexpr int kRoundTrips = 10000;
const char kPayload[] = "benchmark payload of a typical game message";

struct Fixture {
    Fixture() {
        certs = lumira_testing::makeCerts(tmp.path(), "IP:127.0.0.1");
        peer = std::make_unique<websocket_testing::WebSocketPeer>(certs.certFile, certs.keyFile);
        transport::setTrustedCAFile(certs.caFile);
    }
    lumira_testing::TempDir tmp;
    lumira_testing::Certs certs;
    std::unique_ptr<websocket_testing::WebSocketPeer> peer;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void report(benchmark::State& state, std::vector<double>& latUs, double seconds) {
    std::sort(latUs.begin(), latUs.end());
    const size_t n = latUs.size();
    state.counters["rt_per_s"] = seconds > 0 ? double(n) / seconds : 0;
    state.counters["p50_us"] = n ? latUs[n / 2] : 0;
    state.counters["p99_us"] = n ? latUs[std::min(n - 1, n * 99 / 100)] : 0;
}

void step() { cocos2d::CCDirector::sharedDirector()->getScheduler()->update(0); }

struct Counter : WebSocket::Delegate {
    void onOpen(WebSocket*) override { open = true; }
    void onMessage(WebSocket*, const WebSocket::Data&) override { ++messages; }
    void onClose(WebSocket*) override { closed = true; }
    void onError(WebSocket*, const WebSocket::ErrorCode&) override { failed = true; }
    bool open = false, closed = false, failed = false;
    long messages = 0;
};

// Our socket with a native delegate; the test thread sends and pumps.
void BM_WebSocket(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.peer->ready()) {
        state.SkipWithError("peer did not start");
        return;
    }
    for (auto _ : state) {
        Counter c;
        WebSocket ws;
        ws.init(c, f.peer->url());
        while (!c.open && !c.closed && ws.waitForEvent(std::chrono::seconds(20))) step();
        if (!c.open) {
            state.SkipWithError("no connection");
            return;
        }
        std::vector<double> lat;
        lat.reserve(kRoundTrips);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundTrips && !c.closed; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const long before = c.messages;
            ws.send(kPayload);
            while (c.messages == before && !c.closed && ws.waitForEvent(std::chrono::seconds(20))) step();
            lat.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (c.closed) state.SkipWithError("closed during the run");
        ws.close();
        while (!c.closed && ws.waitForEvent(std::chrono::seconds(20))) step();
        report(state, lat, secs);
    }
}
BENCHMARK(BM_WebSocket)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// From Lua: the script sends, its message handler counts.
void BM_WebSocketFromLua(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.peer->ready()) {
        state.SkipWithError("peer did not start");
        return;
    }
    cocos2d::CCLuaStack::setRegistrationUnits(bindings::registrationUnits());
    cocos2d::CCLuaEngine* engine = cocos2d::CCLuaEngine::defaultEngine();
    cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    lua_State* L = engine->getLuaStack()->getLuaState();
    tolua_web_socket_open(L);
    const std::string setup = "ws = WebSocket:create('" + f.peer->url() + R"(')
        opened, received = false, 0
        ws:registerScriptHandler(function() opened = true end, kWebSocketScriptHandlerOpen)
        ws:registerScriptHandler(function(msg) received = received + 1 end, kWebSocketScriptHandlerMessage)
        function send() ws:sendString(')" + kPayload + "') end";
    if (luaL_dostring(L, setup.c_str()) != 0) {
        state.SkipWithError("script failed");
        return;
    }
    auto global = [L](const char* name) {
        lua_getglobal(L, name);
        const long v = lua_isboolean(L, -1) ? lua_toboolean(L, -1) : static_cast<long>(lua_tointeger(L, -1));
        lua_pop(L, 1);
        return v;
    };
    lua_getglobal(L, "ws");
    auto* ws = static_cast<WebSocket*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    lua_getglobal(L, "send");
    const int send = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        while (!global("opened") && ws->waitForEvent(std::chrono::seconds(20))) step();
        if (!global("opened")) {
            state.SkipWithError("no connection");
            break;
        }
        std::vector<double> lat;
        lat.reserve(kRoundTrips);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundTrips && ws->getReadyState() == WebSocket::kStateOpen; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const long before = global("received");
            lua_rawgeti(L, LUA_REGISTRYINDEX, send);
            lua_pcall(L, 0, 0, 0);
            while (global("received") == before && ws->getReadyState() == WebSocket::kStateOpen &&
                   ws->waitForEvent(std::chrono::seconds(20))) {
                step();
            }
            lat.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report(state, lat, secs);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, send);
    cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
}
BENCHMARK(BM_WebSocketFromLua)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NodeWs(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.peer->ready()) {
        state.SkipWithError("peer did not start");
        return;
    }
    const std::string cmd = "node " LUMIRA_SOURCE_DIR "/tests/peers/websocket/client.js " + f.peer->url() + " " +
                            f.certs.caFile + " " + std::to_string(kRoundTrips);
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) {
            state.SkipWithError("node did not start");
            return;
        }
        char line[512] = {0};
        const bool got = fgets(line, sizeof line, p) != nullptr;
        const int rc = pclose(p);
        const char* r = got ? strstr(line, "\"rps\":") : nullptr;
        const char* a = got ? strstr(line, "\"p50_us\":") : nullptr;
        const char* b = got ? strstr(line, "\"p99_us\":") : nullptr;
        if (rc != 0 || !r || !a || !b) {
            state.SkipWithError("node client failed");
            return;
        }
        state.counters["rt_per_s"] = atof(r + 6);
        state.counters["p50_us"] = atof(a + 9);
        state.counters["p99_us"] = atof(b + 9);
    }
}
BENCHMARK(BM_NodeWs)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    std::map<std::string, std::map<std::string, double>> figures;
    for (const auto& run : reporter.runs) {
        std::string name = run.benchmark_name();
        name = name.substr(0, name.find("/iterations"));
        for (const char* c : {"rt_per_s", "p50_us"}) {
            const auto it = run.counters.find(c);
            if (it != run.counters.end()) figures[name][c] = it->second;
        }
    }
    const auto node = figures.find("BM_NodeWs");
    if (node != figures.end()) {
        for (const char* ours : {"BM_WebSocket", "BM_WebSocketFromLua"}) {
            const auto it = figures.find(ours);
            if (it == figures.end()) continue;
            std::printf("%-20s echo p50 %7.1f us (Node's ws client %7.1f, x%.2f)  %7.0f round trips/s (Node %7.0f)\n",
                        ours, it->second["p50_us"], node->second["p50_us"],
                        it->second["p50_us"] / node->second["p50_us"], it->second["rt_per_s"],
                        node->second["rt_per_s"]);
        }
    }
    benchmark::Shutdown();
    return 0;
}
