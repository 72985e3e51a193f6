// The game-server link against the real pomelo server of tests/peers/pomelo,
// driven both natively and from Lua through the script surface; the script
// handler is a Lua function either way, called through the Lua engine.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <ostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/lua/tolua_fix.h"
#include "host/CNetWorkSocket.h"
#include "netsocket_testing.h"
#include "peer.h"
#include "pomelo/pomelo.h"
#include "script_host.h"

using bindings_testing::ScriptHost;
using namespace pomelo_testing;
using Delivery = std::pair<std::string, std::string>;

namespace {

using Deliveries = std::vector<Delivery>;
const Delivery kConnected{"connectStatus", R"({"data":[1]})"};
const Delivery kDisconnected{"connectStatus", R"({"data":[4]})"};
const char* kEcho = "connector.entryHandler.echo";

// A Lua string literal for a text; nil for null.
std::string literal(const char* text) { return text ? "[==[" + std::string(text) + "]==]" : "nil"; }

// Connects complete, nothing answers: the client stays connecting.
struct DeafListener {
    DeafListener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd, 4);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~DeafListener() { close(fd); }
    int fd;
    int port;
};

enum class Surface { Native, Script };
void PrintTo(Surface s, std::ostream* os) { *os << (s == Surface::Native ? "native" : "script"); }

class ServerLink : public testing::TestWithParam<Surface> {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        certs_ = makeCerts(dir_ + "/certs", "DNS:localhost,IP:127.0.0.1");
        ASSERT_FALSE(certs_.caFile.empty());
        previousDir_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);  // "pomelo.dat" lands here
        host_ = std::make_unique<ScriptHost>();
        net_ = CNetWorkSocket::getInstance();
        pc_lib_set_default_log_level(PC_LOG_DISABLE);
        pc_lib_set_tls_ca_file(certs_.caFile.c_str());
        pc_lib_set_tls_verify(1);
        CNetWorkSocketTesting::reset(net_);
        ASSERT_EQ("", host_->run(R"(
            sock = CNetWorkSocket:getInstance()
            got, got2 = {}, {}
            function record(route, msg) got[#got + 1] = {route, msg} end
            function record2(route, msg) got2[#got2 + 1] = {route, msg} end)"));
        registerHandler("record");
    }
    void TearDown() override {
        CNetWorkSocketTesting::reset(net_);  // releases the handler while its state lives
        host_.reset();
        std::filesystem::current_path(previousDir_);
    }

    bool script() const { return GetParam() == Surface::Script; }
    void run(const std::string& code) { ASSERT_EQ("", host_->run(code)) << code; }

    // Each operation natively or through the script surface.
    void registerHandler(const char* global) {
        if (script()) return run(std::string("sock:registerScriptRequstCallbackHandler(") + global + ")");
        lua_State* L = host_->L();
        lua_getglobal(L, global);
        const int ref = toluafix_ref_function(L, -1, 0);
        lua_pop(L, 1);
        net_->registerScriptRequstCallbackHandler(ref);
    }
    bool connect(int port) {
        if (!script()) return net_->connect("127.0.0.1", port);
        const std::string r = host_->eval("sock:connect('127.0.0.1', " + std::to_string(port) + ")");
        EXPECT_TRUE(r == "true" || r == "false") << r;
        return r == "true";
    }
    void disconnect() { script() ? run("sock:disconnect()") : net_->disconnect(); }
    void post(const char* route, const char* msg) {
        script() ? run("sock:postMsg(" + literal(route) + ", " + literal(msg) + ")") : net_->postMsg(route, msg);
    }
    void pump() { script() ? run("sock:processRequstCallback()") : net_->processRequstCallback(); }
    int status() { return script() ? std::stoi(host_->eval("sock:getStatus()")) : net_->getStatus(); }
    std::string ip() { return script() ? host_->eval("sock:getIp()") : net_->getIp(); }
    int port() { return script() ? std::stoi(host_->eval("sock:getPort()")) : net_->getPort(); }

    // What a handler's table holds, in call order.
    Deliveries delivered(const char* table = "got") {
        lua_State* L = host_->L();
        Deliveries out;
        lua_getglobal(L, table);
        for (int i = 1; i <= static_cast<int>(lua_objlen(L, -1)); ++i) {
            lua_rawgeti(L, -1, i);
            lua_rawgeti(L, -1, 1);
            lua_rawgeti(L, -2, 2);
            out.emplace_back(lua_tostring(L, -2), lua_tostring(L, -1));
            lua_pop(L, 3);
        }
        lua_pop(L, 1);
        return out;
    }
    bool deliveredRoute(const std::string& route) {
        for (const Delivery& d : delivered()) {
            if (d.first == route) return true;
        }
        return false;
    }
    bool delivered(const Delivery& wanted, const char* table = "got") {
        for (const Delivery& d : delivered(table)) {
            if (d == wanted) return true;
        }
        return false;
    }

    // Pumps as the scripts do, once per "frame", until pred holds.
    template <class Pred>
    bool pumpUntil(Pred pred, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            pump();
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::unique_ptr<PomeloPeer> startPeer(const Certs& certs) {
        PomeloPeer::Options o;
        o.certFile = certs.certFile;
        o.keyFile = certs.keyFile;
        auto p = std::make_unique<PomeloPeer>(o);
        EXPECT_TRUE(p->ready()) << p->log();
        return p;
    }
    void connectTo(PomeloPeer& peer) {
        EXPECT_FALSE(connect(peer.port()));  // the outcome comes as an event
        ASSERT_TRUE(pumpUntil([&] { return delivered(kConnected); })) << peer.log();
        ASSERT_EQ(status(), PC_ST_CONNECTED);
    }

    std::unique_ptr<ScriptHost> host_;
    CNetWorkSocket* net_ = nullptr;
    lumira_testing::TempDir tmp_;
    std::string dir_;
    std::filesystem::path previousDir_;
    Certs certs_;
};

TEST_P(ServerLink, PumpWithoutClientSendsAndDeliversNothing) {
    EXPECT_EQ(status(), -1);
    post(kEcho, "{}");
    net_->addData("onPush", R"({"a":1})", 0);
    pump();
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_).size(), 1u);
    EXPECT_EQ(CNetWorkSocketTesting::incoming(net_).size(), 1u);
}

TEST_P(ServerLink, PostMsgRefusesMissingRouteOrMessage) {
    post(nullptr, "{}");
    post(kEcho, nullptr);
    EXPECT_TRUE(CNetWorkSocketTesting::outgoing(net_).empty());
    post(kEcho, "{}");
    EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_), (Deliveries{{kEcho, "{}"}}));
}

TEST_P(ServerLink, ConnectEchoPushAndLogDrop) {
    auto peer = startPeer(certs_);
    connectTo(*peer);
    EXPECT_EQ(ip(), "127.0.0.1");
    EXPECT_EQ(port(), peer->port());

    post("connector.entryHandler.log", R"({"text":"dropped"})");
    post(kEcho, R"({"hello":"world"})");
    post("connector.entryHandler.push", R"({"score":3})");
    ASSERT_TRUE(pumpUntil([&] { return deliveredRoute("onPush"); }));
    EXPECT_EQ(delivered(), (Deliveries{kConnected,
                                       {kEcho, R"({"hello":"world"})"},
                                       {"connector.entryHandler.push", R"({"code":200})"},
                                       {"onPush", R"({"score":3})"}}));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir_) / "pomelo.dat"));
}

TEST_P(ServerLink, KickArrivesAsConnectStatusFive) {
    auto peer = startPeer(certs_);
    connectTo(*peer);
    post("connector.entryHandler.kick", "{}");
    ASSERT_TRUE(pumpUntil([&] { return delivered({"connectStatus", R"({"data":[5]})"}); }));
    EXPECT_EQ(status(), PC_ST_INITED);
}

TEST_P(ServerLink, KilledServerArrivesAsConnectStatusSix) {
    auto peer = startPeer(certs_);
    connectTo(*peer);
    // Requests in flight when the server dies reach no one.
    for (int i = 0; i < 10; ++i) post("connector.entryHandler.silent", "{}");
    pump();
    peer->signalConnector(SIGKILL);
    ASSERT_TRUE(pumpUntil([&] { return delivered({"connectStatus", R"({"data":[6]})"}); }));
    EXPECT_EQ(delivered(), (Deliveries{kConnected, {"connectStatus", R"({"data":[6]})"}}));
    EXPECT_EQ(status(), PC_ST_INITED);

    // A new server: the link connects again and works.
    auto again = startPeer(certs_);
    run("got = {}");
    connectTo(*again);
    post(kEcho, R"({"again":true})");
    ASSERT_TRUE(pumpUntil([&] { return deliveredRoute(kEcho); }));
    EXPECT_EQ(delivered().back(), Delivery(kEcho, R"({"again":true})"));
}

TEST_P(ServerLink, UntrustedCertificateArrivesAsConnectError) {
    Certs other = makeCerts(dir_ + "/other", "DNS:localhost,IP:127.0.0.1");
    auto peer = startPeer(other);
    EXPECT_FALSE(connect(peer->port()));
    ASSERT_TRUE(pumpUntil([&] { return delivered({"connectStatus", R"({"data":[3]})"}); }));
    EXPECT_EQ(delivered(), (Deliveries{{"connectStatus", R"({"data":[2]})"}, {"connectStatus", R"({"data":[3]})"}}));
}

namespace {

// A request of the test's own on the link's client, and its outcome.
struct Probe {
    std::mutex m;
    std::condition_variable cv;
    int rc = 1;  // none yet
    static void done(const pc_request_t* request, int rc, const char*) {
        auto* probe = static_cast<Probe*>(pc_request_ex_data(request));
        std::lock_guard<std::mutex> lock(probe->m);
        probe->rc = rc;
        probe->cv.notify_all();
    }
    int wait(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> lock(m);
        cv.wait_for(lock, limit, [&] { return rc != 1; });
        return rc;
    }
};

}  // namespace

TEST_P(ServerLink, UnansweredRequestTimesOutUnseen) {
    auto peer = startPeer(certs_);
    connectTo(*peer);
    post("connector.entryHandler.silent", "{}");
    pump();  // sends it; it times out after 10 s
    // A request sent after it that times out a second later: once it has,
    // the link's own request has timed out too.
    Probe probe;
    ASSERT_EQ(pc_request_with_timeout(CNetWorkSocketTesting::client(net_), "connector.entryHandler.silent", "{}",
                                      &probe, 11, &Probe::done),
              PC_RC_OK);
    ASSERT_EQ(probe.wait(std::chrono::seconds(60)), PC_RC_TIMEOUT);
    post(kEcho, R"({"still":"alive"})");
    ASSERT_TRUE(pumpUntil([&] { return deliveredRoute(kEcho); }));
    EXPECT_EQ(delivered(), (Deliveries{kConnected, {kEcho, R"({"still":"alive"})"}}));
}

TEST_P(ServerLink, EventsQueuedBeforeDisconnectComeFirstAfterReconnect) {
    auto peer = startPeer(certs_);
    connectTo(*peer);
    run("got = {}");
    disconnect();
    EXPECT_EQ(status(), -1);
    post(kEcho, R"({"n":1})");
    pump();  // no client: nothing moves
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(CNetWorkSocketTesting::incoming(net_), (Deliveries{kDisconnected}));
    EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_).size(), 1u);

    connect(peer->port());
    ASSERT_TRUE(pumpUntil([&] { return deliveredRoute(kEcho); }));
    EXPECT_EQ(delivered(), (Deliveries{kDisconnected, kConnected, {kEcho, R"({"n":1})"}}));
}

TEST_P(ServerLink, ConnectWhileConnectedReplacesTheClient) {
    auto peer = startPeer(certs_);
    connectTo(*peer);
    connect(peer->port());
    ASSERT_TRUE(pumpUntil([&] { return delivered().size() == 3; }));
    EXPECT_EQ(delivered(), (Deliveries{kConnected, kDisconnected, kConnected}));
}

TEST_P(ServerLink, PumpWhileConnectingKeepsRequestsAndDeliversEvents) {
    DeafListener deaf;
    connect(deaf.port);
    EXPECT_EQ(status(), PC_ST_CONNECTING);
    post(kEcho, "{}");
    net_->addData("onPush", R"({"early":true})", 0);
    pump();
    EXPECT_EQ(delivered(), (Deliveries{{"onPush", R"({"early":true})"}}));
    EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_), (Deliveries{{kEcho, "{}"}}));
}

TEST_P(ServerLink, RefusedRequestStaysQueuedWithThoseBehindIt) {
    auto peer = startPeer(certs_);
    connectTo(*peer);
    // The client refuses a request with an empty route.
    post(kEcho, R"({"n":1})");
    post("", R"({"n":2})");
    post(kEcho, R"({"n":3})");
    pump();
    EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_), (Deliveries{{"", R"({"n":2})"}, {kEcho, R"({"n":3})"}}));
    ASSERT_TRUE(pumpUntil([&] { return deliveredRoute(kEcho); }));
    EXPECT_EQ(delivered().back(), Delivery(kEcho, R"({"n":1})"));
    EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_).size(), 2u);
}

TEST_P(ServerLink, SecondHandlerReplacesAndReleasesTheFirst) {
    const int first = CNetWorkSocketTesting::handler(net_);
    ASSERT_GT(first, 0);
    registerHandler("record2");
    lua_State* L = host_->L();
    toluafix_get_function_by_refid(L, first);
    EXPECT_TRUE(lua_isnil(L, -1));  // released
    lua_pop(L, 1);

    auto peer = startPeer(certs_);
    EXPECT_FALSE(connect(peer->port()));
    ASSERT_TRUE(pumpUntil([&] { return delivered(kConnected, "got2"); }));
    EXPECT_TRUE(delivered().empty());
}

INSTANTIATE_TEST_SUITE_P(Both, ServerLink, testing::Values(Surface::Native, Surface::Script),
                         [](const testing::TestParamInfo<Surface>& info) {
                             return info.param == Surface::Native ? "Native" : "Script";
                         });

// What only the script surface adds: class-table and argument checks, the
// one handle, and handler errors staying inside the handler call.
class ServerLinkScript : public testing::Test {
protected:
    void SetUp() override { CNetWorkSocketTesting::reset(CNetWorkSocket::getInstance()); }
    void TearDown() override { CNetWorkSocketTesting::reset(CNetWorkSocket::getInstance()); }
    ScriptHost host_;
};

TEST_F(ServerLinkScript, ArgumentErrorsNameTheFunctionAndArgument) {
    const std::pair<const char*, const char*> cases[] = {
        {"CNetWorkSocket.getInstance()",
         "error in function 'getInstance'.\n     argument #1 is '[no object]'; 'CNetWorkSocket' expected."},
        {"CNetWorkSocket:getInstance():connect('127.0.0.1')",
         "error in function 'connect'.\n     argument #3 is '[no object]'; 'number' expected."},
        {"CNetWorkSocket:getInstance():postMsg('r', {})",
         "error in function 'postMsg'.\n     argument #3 is 'table'; 'string' expected."},
        {"CNetWorkSocket:getInstance():registerScriptRequstCallbackHandler(nil)",
         "error in function 'registerScriptRequstCallbackHandler'.\n     argument #2 is 'nil'; 'value' expected."},
        {"CNetWorkSocket:getInstance():getStatus(1)",
         "error in function 'getStatus'.\n     argument #2 is 'number'; '[no object]' expected."},
        {"CNetWorkSocket.getIp(CCFloat:create(1))",
         "error in function 'getIp'.\n     argument #1 is 'CCFloat'; 'const CNetWorkSocket' expected."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host_.run(c.first), std::string("[string \"test\"]:1: ") + c.second + "\n") << c.first;
    }
    EXPECT_TRUE(CNetWorkSocketTesting::outgoing(CNetWorkSocket::getInstance()).empty());
}

TEST_F(ServerLinkScript, OneHandleNoResultsWhereNoneAreDue) {
    EXPECT_EQ("true", host_.eval("CNetWorkSocket:getInstance() == CNetWorkSocket:getInstance()"));
    EXPECT_EQ("0", host_.outcome("local s = CNetWorkSocket:getInstance() "
                                 "return select('#', s:addListener('onChat')) + select('#', s:disconnect()) "
                                 "+ select('#', s:postMsg('r', '{}')) + select('#', s:processRequstCallback())"));
    EXPECT_EQ("-1", host_.eval("CNetWorkSocket:getInstance():getStatus()"));
}

TEST_F(ServerLinkScript, AFailingHandlerDoesNotStopThePump) {
    CNetWorkSocket* net = CNetWorkSocket::getInstance();
    DeafListener deaf;  // a client that stays connecting lets the pump deliver
    net->connect("127.0.0.1", deaf.port);
    net->addData("first", "{}", 0);
    net->addData("second", "{}", 0);
    EXPECT_EQ("second", host_.outcome(R"(
        local last
        local s = CNetWorkSocket:getInstance()
        s:registerScriptRequstCallbackHandler(function(route)
            last = route
            if route == "first" then error("handler fails") end
        end)
        s:processRequstCallback()
        return last)"));
}

}  // namespace
