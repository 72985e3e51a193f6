// Echo requests over TLS to the local pomelo server (tests/peers/pomelo), one
// and then 64 in flight: requests per second and p50/p99 round trip of our
// client, of CNetWorkSocket pumped as fast as possible (natively, and from Lua
// as the scripts do) with a Lua handler, and of a Node client built on npm's
// pomelo-protocol. One run each, side by side, and the ratios to Node's.
// server_us_per_req is the CPU time the server's connector spent per request
// during the run, client_us_per_req the client's own (our process, or the
// Node process) where the client waits rather than polls.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bindings/units.h"
#include "engine/lua/CCLuaEngine.h"
#include "engine/lua/tolua_fix.h"
#include "host/CNetWorkSocket.h"
#include "peer.h"
#include "pomelo/pomelo.h"
#include "bench_support.h"

namespace {

// Requests per run for every client, also the divisor of both per-request CPU counters and the
// size of BM_PomeloClient's slot table.
constexpr int kRequests = 20000;
const char* kRoute = "connector.entryHandler.echo";
// The same body goes to all four clients, so their payload sizes match.
const char* kBody = R"({"seq":1,"text":"benchmark payload"})";

// One server and certificate set shared by every benchmark; the certificates must exist before the
// peer is made, since it is given their files.
struct Fixture {
    Fixture() {
        dir = tmp.path();
        certs = pomelo_testing::makeCerts(dir, "DNS:localhost,IP:127.0.0.1");
        // The test server logs two debug lines per request to its console,
        // which would make most of its work. Its log keeps only errors here,
        // for both clients alike, so that the figures are the protocol's.
        const std::string logConfig = dir + "/log4js.json";
        std::ofstream(logConfig) << R"({"appenders":[{"type":"console"}],"levels":{"[all]":"ERROR"}})";
        // Set before the peer is constructed, so a process it starts inherits LOG4JS_CONFIG.
        setenv("LOG4JS_CONFIG", logConfig.c_str(), 1);
        pomelo_testing::PomeloPeer::Options o;
        o.certFile = certs.certFile;
        o.keyFile = certs.keyFile;
        peer = std::make_unique<pomelo_testing::PomeloPeer>(o);
        // Our client's library is set up once here; the CA file is the one makeCerts produced, so
        // the client can verify the server's certificate.
        pc_lib_init(nullptr, nullptr, nullptr, nullptr);
        pc_lib_set_default_log_level(PC_LOG_ERROR);
        pc_lib_set_tls_ca_file(certs.caFile.c_str());
    }
    // The server stops before the temporary directory holding its certificates and log config is
    // removed.
    ~Fixture() { peer.reset(); }
    lumira_testing::TempDir tmp;
    std::string dir;
    pomelo_testing::Certs certs;
    std::unique_ptr<pomelo_testing::PomeloPeer> peer;
};

// A function-local static: built on the first benchmark that asks for it and shared by all later
// ones.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Sorts in place and reads ranks straight from the sorted vector: with n = 20000, p50 is
// latUs[10000] and p99 is latUs[19800]; with n = 1 both are latUs[0]; an empty vector gives 0 for
// both while req_per_s becomes 0.
void report(benchmark::State& state, std::vector<double>& latUs, double seconds) {
    std::sort(latUs.begin(), latUs.end());
    size_t n = latUs.size();
    state.counters["req_per_s"] = double(n) / seconds;
    state.counters["p50_us"] = n ? latUs[n / 2] : 0;
    state.counters["p99_us"] = n ? latUs[std::min(n - 1, n * 99 / 100)] : 0;
}

// CPU seconds a process has used, from /proc; 0 when it cannot be read.
double cpuSeconds(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    // An exited or unknown process gives 0, and so does a server_us_per_req taken from two failed
    // reads.
    if (f == nullptr) return 0;
    char buf[1024] = {0};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');  // the name may hold spaces
    unsigned long utime = 0, stime = 0;
    // After ") " come the state char, five %d fields and five %u fields, then utime and stime
    // (fields 14 and 15 of stat), both in clock ticks.
    if (p == nullptr ||
        std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) {
        return 0;
    }
    // Ticks become seconds through the clock rate: 250 ticks at 100 per second give 2.5 s.
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Counts only children that have ended and been waited for, so a popen child shows up here once
// pclose has returned.
double childrenCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Covers every thread of this process, so work the client library does on threads of its own
// counts too.
double selfCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The connector's CPU time over a run, per request.
class ServerCpu {
public:
    // The baseline is read at construction, so each benchmark constructs this right before its
    // timed part, after connecting.
    explicit ServerCpu(pid_t connector) : pid_(connector), start_(cpuSeconds(connector)) {}
    void report(benchmark::State& state) const {
        // Always divides by kRequests, even if the run stopped early: for example, 1.2 s of
        // connector CPU gives 60 us per request.
        state.counters["server_us_per_req"] = (cpuSeconds(pid_) - start_) * 1e6 / kRequests;
    }

private:
    pid_t pid_;
    double start_;
};

// Shared by the test thread and the client's callbacks; every field is read and written under m,
// and each change is followed by notify_all.
struct Waiter {
    std::mutex m;
    std::condition_variable cv;
    int responses = 0;
    bool connected = false;
    bool failed = false;
};

// One request's slot: its waiter and when it was sent.
struct Slot {
    // Whose counters and condition variable the response updates.
    Waiter* w;
    std::chrono::steady_clock::time_point t0;
    // The vector the round trip is appended to, under w->m.
    std::vector<double>* lat;
};

// ex is the Waiter given to pc_client_add_ev_handler. Any event other than connected or a user
// push counts as failure, which wakes both the connect wait and the send loop.
void onEvent(pc_client_t*, int ev, void* ex, const char*, const char*) {
    auto w = static_cast<Waiter*>(ex);
    std::lock_guard<std::mutex> lock(w->m);
    if (ev == PC_EV_CONNECTED)
        w->connected = true;
    else if (ev != PC_EV_USER_DEFINED_PUSH)
        w->failed = true;
    w->cv.notify_all();
}

void onResponse(const pc_request_t* req, int rc, const char*) {
    // The ex data is &slots[i] passed with the request, so the slot must stay in place until its
    // response arrives.
    auto slot = static_cast<Slot*>(pc_request_ex_data(req));
    // Timed before taking the lock, so waiting for the mutex is not added to the round trip.
    const auto now = std::chrono::steady_clock::now();
    Waiter* w = slot->w;
    std::lock_guard<std::mutex> lock(w->m);
    // Failed responses get a latency too, and count toward the percentiles.
    slot->lat->push_back(std::chrono::duration<double, std::micro>(now - slot->t0).count());
    if (rc == PC_RC_OK)
        ++w->responses;
    else
        w->failed = true;
    w->cv.notify_all();
}

// Our client with `depth` requests in flight; the test thread sends and
// waits on a condition variable.
void BM_PomeloClient(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.peer->ready()) {
        state.SkipWithError("peer did not start");
        return;
    }
    // The window size from Arg: 1 or 64.
    const int depth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The client's size is only known at run time. Rounding up by one max_align_t keeps the
        // buffer aligned and large enough: with 16-byte alignment, a size of 100 gives 7 elements,
        // or 112 bytes.
        std::vector<std::max_align_t> mem(pc_client_size() / sizeof(std::max_align_t) + 1);
        auto client = reinterpret_cast<pc_client_t*>(mem.data());
        pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
        // With reconnection off, a dropped connection arrives as a failure event and ends the run.
        cfg.enable_reconn = 0;
        cfg.transport_name = PC_TR_NAME_UV_TLS;
        Waiter w;
        pc_client_init(client, nullptr, &cfg);
        // The handler is added before connect, so the connected event cannot be missed.
        pc_client_add_ev_handler(client, onEvent, &w, nullptr);
        pc_client_connect(client, "127.0.0.1", f.peer->port(), nullptr);
        {
            std::unique_lock<std::mutex> lock(w.m);
            // Waits with no time limit for connected or failed.
            w.cv.wait(lock, [&] { return w.connected || w.failed; });
        }
        std::vector<double> lat;
        lat.reserve(kRequests);
        // Sized once and never resized, so the slot pointers handed out as ex data stay valid for
        // the whole run.
        std::vector<Slot> slots(kRequests);
        // Both CPU baselines and the clock start after the TLS handshake, so connecting is not
        // counted.
        ServerCpu server(f.peer->connectorPid());
        const double cpu0 = selfCpuSeconds();
        auto start = std::chrono::steady_clock::now();
        int sent = 0;
        while (!w.failed) {
            {
                std::unique_lock<std::mutex> lock(w.m);
                // Sleeps until the window has room (sent - responses < depth), a failure arrives,
                // or all responses are in. With depth 64, it sleeps after 64 sends and each
                // response frees one place.
                w.cv.wait(lock, [&] { return w.failed || sent - w.responses < depth || w.responses == kRequests; });
                if (w.responses == kRequests) break;
            }
            // Refills the window. The lock is held only to read responses; the send happens
            // without it, so a response callback can take it in the meantime.
            while (sent < kRequests) {
                {
                    std::lock_guard<std::mutex> lock(w.m);
                    if (sent - w.responses >= depth) break;
                }
                slots[sent] = Slot{&w, std::chrono::steady_clock::now(), &lat};
                // Failures and timeouts reach onResponse with rc other than PC_RC_OK, which sets
                // failed and ends the outer loop.
                pc_request_with_timeout(client, kRoute, kBody, &slots[sent], 10, onResponse);
                ++sent;
            }
        }
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        server.report(state);
        state.counters["client_us_per_req"] = (selfCpuSeconds() - cpu0) * 1e6 / kRequests;
        // A failed run keeps its counters but is marked with the error.
        if (w.failed) state.SkipWithError("request failed");
        pc_client_disconnect(client);
        // Disconnect and cleanup come before mem, which holds the client, goes out of scope at the
        // end of the iteration.
        pc_client_cleanup(client);
        report(state, lat, secs);
    }
}
// One iteration per depth; real time is what counts, since the server runs in other processes.
BENCHMARK(BM_PomeloClient)->Arg(1)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Lua engine with the script surface; its handler counts what arrives.
lua_State* scriptState() {
    // Made once per process and shared by both Lua benchmarks; the registration units are set
    // before defaultEngine is first called.
    static cocos2d::CCLuaEngine* engine = [] {
        cocos2d::CCLuaStack::setRegistrationUnits(bindings::registrationUnits());
        cocos2d::CCLuaEngine* e = cocos2d::CCLuaEngine::defaultEngine();
        cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(e);
        return e;
    }();
    lua_State* L = engine->getLuaStack()->getLuaState();
    // Runs on every call and so redefines the globals and resets lat. count treats only the exact
    // connectStatus message as connected and counts everything else as delivered. echoSome numbers
    // requests from the current delivered, so t0[i] pairs with the i-th delivery: from 0 with
    // depth 64 it posts 64, and if one pump brings delivered to 3, lat gets t - t0[1] through t -
    // t0[3].
    luaL_dostring(L, R"(
    sock = CNetWorkSocket:getInstance()
    connected, delivered = false, 0
    function count(route, msg)
      if route == "connectStatus" then
        connected = connected or msg == '{"data":[1]}'
      else
        delivered = delivered + 1
      end
    end
    function connectTo(port)
      sock:connect("127.0.0.1", port)
      local now = require('socket.core').gettime
      local deadline = now() + 20
      while not connected and now() < deadline do sock:processRequstCallback() end
      return connected
    end
    -- n echoes, up to depth in flight; each round trip into lat (us),
    -- echoes coming back in order.
    local now = require('socket.core').gettime
    lat = {}
    function echoSome(route, body, n, depth)
      local first, want = delivered, delivered + n
      local sent, t0 = delivered, {}
      while delivered ~= want do
        while sent < want and sent - delivered < depth do
          sock:postMsg(route, body)
          sent = sent + 1
          t0[sent] = now()
        end
        local before = delivered
        sock:processRequstCallback()
        if delivered ~= before then
          local t = now()
          for i = before + 1, delivered do lat[#lat + 1] = (t - t0[i]) * 1e6 end
        end
      end
    end)");
    return L;
}

// Booleans come back as 0 or 1, numbers as integers, and nil or other values as 0, as
// lua_tointeger gives for non-numbers.
long global(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    const long v = lua_isboolean(L, -1) ? lua_toboolean(L, -1) : static_cast<long>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return v;
}

// The code's returned value decides the result, and the stack is emptied afterwards so calls do
// not pile values up.
bool luaTrue(lua_State* L, const std::string& code) {
    luaL_dostring(L, code.c_str());
    bool ok = lua_toboolean(L, -1) != 0;
    lua_settop(L, 0);
    return ok;
}

// The native pump with `depth` requests in flight; the handler is the Lua
// function `count`. Echoes come back in order, so each is matched with the
// oldest request in flight.
void BM_CNetWorkSocket(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.peer->ready()) {
        state.SkipWithError("peer did not start");
        return;
    }
    const int depth = static_cast<int>(state.range(0));
    std::filesystem::path previous = std::filesystem::current_path();
    // Relative paths such as pomelo.dat resolve inside the fixture's temporary directory; the
    // previous directory is restored after the loop.
    std::filesystem::current_path(f.dir);  // "pomelo.dat"
    lua_State* L = scriptState();
    CNetWorkSocket* net = CNetWorkSocket::getInstance();
    pc_lib_set_default_log_level(PC_LOG_ERROR);
    lua_getglobal(L, "count");
    // The Lua function count, pinned by reference, becomes the socket's handler; the stack is
    // cleared after it.
    net->registerScriptRequstCallbackHandler(toluafix_ref_function(L, -1, 0));
    lua_settop(L, 0);
    for (auto _ : state) {
        // The counters are reset before connecting, so count's connected flag refers to this
        // connection only.
        luaL_dostring(L, "connected, delivered = false, 0");
        net->connect("127.0.0.1", f.peer->port());
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Pumps until count has seen the connected status, for at most 20 s.
        while (global(L, "connected") == 0 && std::chrono::steady_clock::now() < until) {
            net->processRequstCallback();
        }
        std::vector<double> lat;
        lat.reserve(kRequests);
        // Send times in order; since echoes return in order, the front is always the oldest
        // unanswered request.
        std::deque<std::chrono::steady_clock::time_point> inFlight;
        ServerCpu server(f.peer->connectorPid());
        auto start = std::chrono::steady_clock::now();
        long sent = 0, done = 0;
        // Each pass fills the window, pumps once and matches whatever arrived.
        while (done < kRequests) {
            while (sent < kRequests && sent - done < depth) {
                inFlight.push_back(std::chrono::steady_clock::now());
                net->postMsg(kRoute, kBody);
                ++sent;
            }
            net->processRequstCallback();  // as fast as possible
            const long delivered = global(L, "delivered");
            const auto now = std::chrono::steady_clock::now();
            // All echoes from one pump share the same arrival time: if 5 arrive at once, each is
            // measured against one of the 5 oldest send times, and those entries are popped.
            for (; done < delivered; ++done) {
                lat.push_back(std::chrono::duration<double, std::micro>(now - inFlight.front()).count());
                inFlight.pop_front();
            }
        }
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        server.report(state);
        net->disconnect();
        report(state, lat, secs);
    }
    // Clears the handler, so it does not keep the reference to count after the run.
    net->registerScriptRequstCallbackHandler(0);
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_CNetWorkSocket)->Arg(1)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the scripts do it: post and pump from Lua through the script surface.
void BM_CNetWorkSocketFromLua(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.peer->ready()) {
        state.SkipWithError("peer did not start");
        return;
    }
    const int depth = static_cast<int>(state.range(0));
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(f.dir);
    lua_State* L = scriptState();
    pc_lib_set_default_log_level(PC_LOG_ERROR);
    // count is registered from Lua, as the scripts do it, rather than through
    // toluafix_ref_function.
    luaL_dostring(L, "sock:registerScriptRequstCallbackHandler(count)");
    for (auto _ : state) {
        // connectTo pumps for up to 20 s and returns whether count saw the connection.
        if (!luaTrue(L, "connected, delivered = false, 0 return connectTo(" + std::to_string(f.peer->port()) + ")")) {
            state.SkipWithError("no connection");
            break;
        }
        lua_getglobal(L, "echoSome");
        // Held in the registry for this run and released after the latencies are read.
        const int echoSome = luaL_ref(L, LUA_REGISTRYINDEX);
        luaL_dostring(L, "lat = {}");
        ServerCpu server(f.peer->connectorPid());
        auto start = std::chrono::steady_clock::now();
        lua_rawgeti(L, LUA_REGISTRYINDEX, echoSome);
        lua_pushstring(L, kRoute);
        lua_pushstring(L, kBody);
        lua_pushinteger(L, kRequests);
        lua_pushinteger(L, depth);
        // Four arguments and no results; on error, the message on the stack top becomes the skip
        // reason.
        if (lua_pcall(L, 4, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            lua_settop(L, 0);
        }
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        server.report(state);
        std::vector<double> lat;
        lua_getglobal(L, "lat");
        // Copies the 1-based lat table into a vector for report(); lua_objlen gives the table's
        // length.
        for (int i = 1, n = static_cast<int>(lua_objlen(L, -1)); i <= n; ++i) {
            lua_rawgeti(L, -1, i);
            lat.push_back(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        luaL_unref(L, LUA_REGISTRYINDEX, echoSome);
        luaL_dostring(L, "sock:disconnect()");
        report(state, lat, secs);
    }
    CNetWorkSocket::getInstance()->registerScriptRequstCallbackHandler(0);
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_CNetWorkSocketFromLua)->Arg(1)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NodePomeloProtocol(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.peer->ready()) {
        state.SkipWithError("peer did not start");
        return;
    }
    // Arguments in order: port, CA file, the mode bench, request count and depth.
    std::string cmd = "node " LUMIRA_SOURCE_DIR "/tests/peers/pomelo/client.js " + std::to_string(f.peer->port()) +
                      " " + f.certs.caFile + " bench " + std::to_string(kRequests) + " " +
                      std::to_string(state.range(0));
    for (auto _ : state) {
        ServerCpu server(f.peer->connectorPid());
        // Waited-for children's CPU before the run; Node's share shows up only after pclose has
        // waited for it.
        const double cpu0 = childrenCpuSeconds();
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) {
            state.SkipWithError("node did not start");
            return;
        }
        char line[512] = {0};
        // Only the first line of output, at most 511 characters, is read for the figures.
        bool got = fgets(line, sizeof line, p) != nullptr;
        int rc = pclose(p);
        server.report(state);
        // Node's start-up counts too: a few ms over the run's seconds.
        state.counters["client_us_per_req"] = (childrenCpuSeconds() - cpu0) * 1e6 / kRequests;
        double rps = 0, p50 = 0, p99 = 0;
        const char* r = got ? strstr(line, "\"rps\":") : nullptr;
        const char* a = got ? strstr(line, "\"p50_us\":") : nullptr;
        const char* b = got ? strstr(line, "\"p99_us\":") : nullptr;
        // Both a non-zero exit status and any missing key count as failure.
        if (rc != 0 || !r || !a || !b) {
            state.SkipWithError("node client failed");
            return;
        }
        // Offsets skip the keys themselves: "rps": is 6 characters and "p50_us": is 9, so atof
        // starts at the number.
        rps = atof(r + 6);
        p50 = atof(a + 9);
        p99 = atof(b + 9);
        state.counters["req_per_s"] = rps;
        state.counters["p50_us"] = p50;
        state.counters["p99_us"] = p99;
    }
}
BENCHMARK(BM_NodePomeloProtocol)->Arg(1)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Keeps every run, so the comparison below can be printed after the console output.
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    // Each run's counters by its name without the iteration count.
    std::map<std::string, std::map<std::string, double>> figures;
    for (const auto& run : reporter.runs) {
        std::string name = run.benchmark_name();
        // Cuts the name at "/iterations", along with everything after it:
        // "BM_PomeloClient/64/iterations:1/real_time" becomes "BM_PomeloClient/64". A name without
        // that part stays whole.
        name = name.substr(0, name.find("/iterations"));
        for (const char* c : {"req_per_s", "p50_us"}) {
            const auto it = run.counters.find(c);
            if (it != run.counters.end()) figures[name][c] = it->second;
        }
    }
    // Each of our runs is paired with Node's at the same depth, and pairs missing either side are
    // skipped. A ratio is ours over Node's: a p50 of 300 against 200 prints x1.50, slower, while a
    // req/s ratio above 1 means faster.
    for (const char* depth : {"1", "64"}) {
        const auto node = figures.find(std::string("BM_NodePomeloProtocol/") + depth);
        if (node == figures.end()) continue;
        for (const char* ours : {"BM_PomeloClient", "BM_CNetWorkSocket", "BM_CNetWorkSocketFromLua"}) {
            const auto it = figures.find(std::string(ours) + "/" + depth);
            if (it == figures.end()) continue;
            std::printf("%-26s depth %-2s p50 %8.1f us (Node %8.1f, x%.2f)  %9.0f req/s (Node %9.0f, x%.2f)\n", ours,
                        depth, it->second["p50_us"], node->second["p50_us"],
                        it->second["p50_us"] / node->second["p50_us"], it->second["req_per_s"],
                        node->second["req_per_s"], it->second["req_per_s"] / node->second["req_per_s"]);
        }
    }
    benchmark::Shutdown();
    return 0;
}
