// The client against the real pomelo server (tests/peers/pomelo) and
// against sockets that misbehave.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "client_support.h"
#include "closed_port.h"
#include "peer.h"
#include "pomelo/pomelo.h"
#include "protobuf.h"

using namespace client_testing;
using namespace pomelo_testing;
using lumira_testing::ClosedPort;
using namespace std::chrono_literals;

namespace {

pc_client_config_t tlsConfig() {
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    cfg.enable_reconn = 0;
    cfg.transport_name = PC_TR_NAME_UV_TLS;
    return cfg;
}

class LivePeer : public testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        certs_ = makeCerts(dir_ + "/good", "DNS:localhost,IP:127.0.0.1");
        ASSERT_FALSE(certs_.caFile.empty()) << "openssl could not make certificates";
        pc_lib_init(nullptr, nullptr, nullptr, nullptr);
        pc_lib_set_default_log_level(PC_LOG_DISABLE);
        pc_lib_set_tls_ca_file(certs_.caFile.c_str());
        pc_lib_set_tls_verify(1);
    }
    std::unique_ptr<PomeloPeer> startPeer(int heartbeat = 3, bool tls = true) {
        PomeloPeer::Options o;
        o.tls = tls;
        o.heartbeat = heartbeat;
        o.certFile = certs_.certFile;
        o.keyFile = certs_.keyFile;
        auto p = std::make_unique<PomeloPeer>(o);
        EXPECT_TRUE(p->ready()) << p->log();
        return p;
    }
    void connect(TestClient& c, PomeloPeer& peer) {
        ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", peer.port(), nullptr), PC_RC_OK);
        ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECTED)) << peer.log();
        ASSERT_EQ(c.state(), PC_ST_CONNECTED);
    }

    lumira_testing::TempDir tmp_;
    std::string dir_;
    Certs certs_;
};

}  // namespace

TEST_F(LivePeer, ConnectEchoDisconnectOverTls) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    ASSERT_EQ(c.state(), PC_ST_INITED);
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", peer->port(), nullptr), PC_RC_OK);
    EXPECT_EQ(c.state(), PC_ST_CONNECTING);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECTED)) << peer->log();
    EXPECT_EQ(c.state(), PC_ST_CONNECTED);

    ASSERT_EQ(c.request("connector.entryHandler.echo", R"({"hello":"world","n":[1,2]})"), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 1; }));
    EXPECT_EQ(c.rec.responses[0].rc, PC_RC_OK);
    EXPECT_EQ(c.rec.responses[0].route, "connector.entryHandler.echo");
    EXPECT_EQ(c.rec.responses[0].body, R"({"hello":"world","n":[1,2]})");

    ASSERT_EQ(pc_client_disconnect(c.get()), PC_RC_OK);
    // Synchronous: the event has been delivered on return.
    EXPECT_EQ(c.rec.eventNumbers(), (std::vector<int>{PC_EV_CONNECTED, PC_EV_DISCONNECT}));
    EXPECT_EQ(c.state(), PC_ST_INITED);
    EXPECT_EQ(c.request("connector.entryHandler.echo", "{}"), PC_RC_INVALID_STATE);
}

TEST_F(LivePeer, ManyRequestsInFlightAllAnswered) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    connect(c, *peer);
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        std::string msg = "{\"i\":" + std::to_string(i) + "}";
        ASSERT_EQ(c.request("connector.entryHandler.echo", msg.c_str()), PC_RC_OK);
    }
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == n; }));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(c.rec.responses[i].body, "{\"i\":" + std::to_string(i) + "}");
    }
}

TEST_F(LivePeer, PushArrivesAsRouteAndJson) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    connect(c, *peer);
    ASSERT_EQ(c.request("connector.entryHandler.push", R"({"score":7})"), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_USER_DEFINED_PUSH));
    std::lock_guard<std::mutex> lock(c.rec.m);
    const Event& e = c.rec.events.back();
    EXPECT_EQ(e.arg1, "onPush");  // sent compressed through the route dictionary
    EXPECT_EQ(e.arg2, R"({"score":7})");
    ASSERT_EQ(c.rec.responses.size(), 1u);
    EXPECT_EQ(c.rec.responses[0].body, R"({"code":200})");
}

TEST_F(LivePeer, ProtobufRequestResponseAndPush) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    connect(c, *peer);
    ASSERT_EQ(
        c.request("connector.entryHandler.proto", R"({"id":41,"name":"unit","delta":-5,"nums":[3,300],"ratio":0.25,)"
                                                  R"("items":[{"key":"k","weight":2.5}]})"),
        PC_RC_OK);
    ASSERT_EQ(c.request("connector.entryHandler.push", R"({"proto":{"text":"hello","values":[-1,0,99]}})"), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 2 && c.rec.hasEvent(0); }));
    std::lock_guard<std::mutex> lock(c.rec.m);
    EXPECT_EQ(c.rec.responses[0].rc, PC_RC_OK);
    EXPECT_EQ(c.rec.responses[0].body, R"({"id":42,"name":"unit","delta":-5,"nums":[3,300],"ratio":0.25,)"
                                       R"("items":[{"key":"k","weight":2.5}]})");
    EXPECT_EQ(c.rec.events.back().arg1, "onProto");
    EXPECT_EQ(c.rec.events.back().arg2, R"({"text":"hello","values":[-1,0,99]})");
}

TEST_F(LivePeer, ProtobufRouteRefusesBodyThatDoesNotFit) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    connect(c, *peer);
    ASSERT_EQ(c.request("connector.entryHandler.proto", R"({"name":"no id"})"), PC_RC_OK);
    ASSERT_EQ(c.request("connector.entryHandler.proto", "not json"), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 2; }));
    EXPECT_EQ(c.rec.responses[0].rc, PC_RC_ERROR);
    EXPECT_EQ(c.rec.responses[1].rc, PC_RC_INVALID_JSON);
    EXPECT_EQ(c.state(), PC_ST_CONNECTED);
}

TEST_F(LivePeer, KickIsEventFive) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    connect(c, *peer);
    ASSERT_EQ(c.request("connector.entryHandler.kick", "{}"), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_KICKED_BY_SERVER));
    EXPECT_EQ(c.state(), PC_ST_INITED);
    EXPECT_FALSE(c.rec.hasEvent(PC_EV_UNEXPECTED_DISCONNECT));
}

TEST_F(LivePeer, ServerKilledIsEventSix) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    connect(c, *peer);
    ASSERT_EQ(c.request("connector.entryHandler.silent", "{}"), PC_RC_OK);
    peer->signalConnector(SIGKILL);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_UNEXPECTED_DISCONNECT));
    EXPECT_EQ(c.state(), PC_ST_INITED);
    // The request in flight ends with an error, not a response.
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 1; }));
    EXPECT_EQ(c.rec.responses[0].rc, PC_RC_RESET);
}

TEST_F(LivePeer, SilentServerFailsTheHeartbeat) {
    auto peer = startPeer(1);
    TestClient c(tlsConfig());
    connect(c, *peer);
    peer->signalConnector(SIGSTOP);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_UNEXPECTED_DISCONNECT));
    {
        std::lock_guard<std::mutex> lock(c.rec.m);
        EXPECT_EQ(c.rec.events.back().arg1, "heartbeat timeout");
    }
    peer->signalConnector(SIGCONT);
}

TEST_F(LivePeer, UnansweredRequestTimesOut) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    connect(c, *peer);
    ASSERT_EQ(c.request("connector.entryHandler.silent", "{}", 1), PC_RC_OK);
    ASSERT_EQ(c.request("connector.entryHandler.echo", R"({"after":1})", 1), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 2; }));
    std::lock_guard<std::mutex> lock(c.rec.m);
    EXPECT_EQ(c.rec.responses[0].route, "connector.entryHandler.echo");
    EXPECT_EQ(c.rec.responses[0].rc, PC_RC_OK);
    EXPECT_EQ(c.rec.responses[1].route, "connector.entryHandler.silent");
    EXPECT_EQ(c.rec.responses[1].rc, PC_RC_TIMEOUT);
    EXPECT_EQ(c.rec.responses[1].body, "");
}

TEST_F(LivePeer, UntrustedCertificateFailsToConnect) {
    Certs other = makeCerts(dir_ + "/other", "DNS:localhost,IP:127.0.0.1");
    PomeloPeer::Options o;
    o.certFile = other.certFile;  // signed by a CA the client does not know
    o.keyFile = other.keyFile;
    PomeloPeer peer(o);
    ASSERT_TRUE(peer.ready()) << peer.log();
    TestClient c(tlsConfig());
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", peer.port(), nullptr), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECT_FAILED));
    EXPECT_EQ(c.rec.eventNumbers(), (std::vector<int>{PC_EV_CONNECT_ERROR, PC_EV_CONNECT_FAILED}));
    {
        std::lock_guard<std::mutex> lock(c.rec.m);
        EXPECT_NE(c.rec.events[0].arg1.find("certificate"), std::string::npos) << c.rec.events[0].arg1;
    }
    EXPECT_EQ(c.state(), PC_ST_INITED);

    // Only an explicit setting turns the check off.
    pc_lib_set_tls_verify(0);
    TestClient unchecked(tlsConfig());
    connect(unchecked, peer);
    pc_lib_set_tls_verify(1);
}

TEST_F(LivePeer, CertificateForAnotherHostFailsToConnect) {
    Certs wrong = makeCerts(dir_ + "/wrong", "DNS:elsewhere.example");
    pc_lib_set_tls_ca_file(wrong.caFile.c_str());
    PomeloPeer::Options o;
    o.certFile = wrong.certFile;
    o.keyFile = wrong.keyFile;
    PomeloPeer peer(o);
    ASSERT_TRUE(peer.ready()) << peer.log();
    TestClient c(tlsConfig());
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", peer.port(), nullptr), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECT_FAILED));
    EXPECT_EQ(c.rec.eventNumbers(), (std::vector<int>{PC_EV_CONNECT_ERROR, PC_EV_CONNECT_FAILED}));
}

TEST_F(LivePeer, PlainTcpTransport) {
    auto peer = startPeer(3, false);
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    cfg.enable_reconn = 0;
    TestClient c(cfg);
    connect(c, *peer);
    ASSERT_EQ(c.request("connector.entryHandler.echo", R"({"plain":true})"), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 1; }));
    EXPECT_EQ(c.rec.responses[0].body, R"({"plain":true})");
}

namespace {

// The peer's "nest" route: a body of Nest messages `levels` deep.
std::string nestRequest(int levels, bool push) {
    return "{\"levels\":" + std::to_string(levels) + (push ? ",\"push\":true}" : "}");
}

// That body as the client hands it on.
std::string nestedJson(int levels) {
    std::string text;
    for (int i = 1; i < levels; ++i) text += R"({"next":)";
    return text + "{}" + std::string(size_t(levels - 1), '}');
}

// Without the depth limit, far past the end of the transport thread's stack.
constexpr int kFarTooDeep = 100000;

}  // namespace

TEST_F(LivePeer, ResponseNestedTooDeepFailsItsRequestOnly) {
    auto peer = startPeer();
    TestClient c(tlsConfig());
    connect(c, *peer);
    const int levels[] = {kFarTooDeep, pomelo::kMaxMessageDepth + 1, pomelo::kMaxMessageDepth};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(c.request("connector.entryHandler.nest", nestRequest(levels[i], false).c_str()), PC_RC_OK);
        ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == i + 1; })) << peer->log();
    }
    std::lock_guard<std::mutex> lock(c.rec.m);
    EXPECT_EQ(c.rec.responses[0].rc, PC_RC_ERROR);
    EXPECT_EQ(c.rec.responses[1].rc, PC_RC_ERROR);
    EXPECT_EQ(c.rec.responses[2].rc, PC_RC_OK);
    EXPECT_EQ(c.rec.responses[2].body, nestedJson(pomelo::kMaxMessageDepth));
    EXPECT_EQ(c.state(), PC_ST_CONNECTED);
}

TEST_F(LivePeer, PushNestedTooDeepEndsTheLinkWithProtocolError) {
    auto peer = startPeer();
    {
        TestClient c(tlsConfig());
        connect(c, *peer);
        ASSERT_EQ(c.request("connector.entryHandler.nest", nestRequest(pomelo::kMaxMessageDepth, true).c_str()),
                  PC_RC_OK);
        ASSERT_TRUE(c.rec.waitEvent(PC_EV_USER_DEFINED_PUSH)) << peer->log();
        std::lock_guard<std::mutex> lock(c.rec.m);
        EXPECT_EQ(c.rec.events.back().arg1, "onNest");
        EXPECT_EQ(c.rec.events.back().arg2, nestedJson(pomelo::kMaxMessageDepth));
    }
    for (int levels : {pomelo::kMaxMessageDepth + 1, kFarTooDeep}) {
        TestClient c(tlsConfig());
        connect(c, *peer);
        ASSERT_EQ(c.request("connector.entryHandler.nest", nestRequest(levels, true).c_str()), PC_RC_OK);
        ASSERT_TRUE(c.rec.waitEvent(PC_EV_PROTO_ERROR)) << levels << "\n" << peer->log();
        EXPECT_EQ(c.rec.eventNumbers(), (std::vector<int>{PC_EV_CONNECTED, PC_EV_PROTO_ERROR}));
        EXPECT_EQ(c.state(), PC_ST_INITED);
    }
}

namespace {

struct Storage {
    std::mutex m;
    std::string data;
    bool present = false;
    int reads = 0;
    int writes = 0;
};

int storageCb(int op, char* data, size_t* len, void* ex) {
    auto s = static_cast<Storage*>(ex);
    std::lock_guard<std::mutex> lock(s->m);
    if (op == PC_LOCAL_STORAGE_OP_WRITE) {
        s->data.assign(data, *len);
        s->present = true;
        ++s->writes;
        return 0;
    }
    ++s->reads;
    if (!s->present) return -1;
    if (data == nullptr) {
        *len = s->data.size();
    } else {
        size_t n = std::min(*len, s->data.size());
        std::memcpy(data, s->data.data(), n);
        *len = n;
    }
    return 0;
}

}  // namespace

TEST_F(LivePeer, HandshakeCacheIsWrittenThenUsed) {
    auto peer = startPeer();
    Storage storage;
    pc_client_config_t cfg = tlsConfig();
    cfg.local_storage_cb = storageCb;
    cfg.ls_ex_data = &storage;
    {
        TestClient first(cfg);
        connect(first, *peer);
        ASSERT_EQ(storage.writes, 1);
        EXPECT_NE(storage.data.find("\"dict\""), std::string::npos);
        EXPECT_NE(storage.data.find("onProto"), std::string::npos);
    }
    // The server sees matching versions and leaves dictionary and protos out;
    // the cached ones still decode the compressed protobuf push.
    TestClient second(cfg);
    connect(second, *peer);
    EXPECT_EQ(storage.writes, 1);
    EXPECT_EQ(storage.reads, 3);  // none at first; then length, then content
    ASSERT_EQ(second.request("connector.entryHandler.push", R"({"proto":{"text":"c","values":[5]}})"), PC_RC_OK);
    ASSERT_TRUE(second.rec.waitEvent(PC_EV_USER_DEFINED_PUSH));
    std::lock_guard<std::mutex> lock(second.rec.m);
    EXPECT_EQ(second.rec.events.back().arg1, "onProto");
    EXPECT_EQ(second.rec.events.back().arg2, R"({"text":"c","values":[5]})");
}

TEST_F(LivePeer, BrokenCacheReadsAsNoCache) {
    auto peer = startPeer();
    Storage storage;
    storage.present = true;
    storage.data = "{not json";
    pc_client_config_t cfg = tlsConfig();
    cfg.local_storage_cb = storageCb;
    cfg.ls_ex_data = &storage;
    TestClient c(cfg);
    connect(c, *peer);
    EXPECT_EQ(storage.writes, 1);
}

// ---- without the peer ----

namespace {

// A listening socket that never accepts: connects complete, nothing answers.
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

}  // namespace

TEST(ClientAlone, ConnectTimeoutFailsTheAttempt) {
    pc_lib_set_default_log_level(PC_LOG_DISABLE);
    DeafListener deaf;
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    cfg.enable_reconn = 0;
    cfg.conn_timeout = 1;
    TestClient c(cfg);
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", deaf.port, nullptr), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECT_FAILED));
    EXPECT_EQ(c.rec.eventNumbers(), (std::vector<int>{PC_EV_CONNECT_ERROR, PC_EV_CONNECT_FAILED}));
    EXPECT_EQ(c.rec.events[0].arg1, "connect timeout");
    EXPECT_EQ(c.state(), PC_ST_INITED);
}

TEST(ClientAlone, RefusedConnectionRetriesThenGivesUp) {
    pc_lib_set_default_log_level(PC_LOG_DISABLE);
    ClosedPort closed;
    const int port = closed.port();
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    cfg.enable_reconn = 1;
    cfg.reconn_max_retry = 2;
    cfg.reconn_delay = 1;
    cfg.reconn_exp_backoff = 0;
    TestClient c(cfg);
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", port, nullptr), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECT_FAILED));
    EXPECT_EQ(c.rec.eventNumbers(),
              (std::vector<int>{PC_EV_CONNECT_ERROR, PC_EV_CONNECT_ERROR, PC_EV_CONNECT_ERROR, PC_EV_CONNECT_FAILED}));
    EXPECT_EQ(c.state(), PC_ST_INITED);
}

TEST(ClientAlone, DisconnectWhileConnectingStopsTheAttempt) {
    pc_lib_set_default_log_level(PC_LOG_DISABLE);
    DeafListener deaf;
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    cfg.enable_reconn = 0;
    TestClient c(cfg);
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", deaf.port, nullptr), PC_RC_OK);
    EXPECT_EQ(pc_client_connect(c.get(), "127.0.0.1", deaf.port, nullptr), PC_RC_INVALID_STATE);
    ASSERT_EQ(pc_client_disconnect(c.get()), PC_RC_OK);
    EXPECT_EQ(c.rec.eventNumbers(), (std::vector<int>{PC_EV_DISCONNECT}));
    EXPECT_EQ(c.state(), PC_ST_INITED);
    EXPECT_EQ(pc_client_disconnect(c.get()), PC_RC_INVALID_STATE);
}

TEST(ClientAlone, ArgumentsAndStatesAreChecked) {
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    TestClient c(cfg);
    ASSERT_EQ(c.initResult(), PC_RC_OK);
    EXPECT_EQ(c.request("r", "{}"), PC_RC_INVALID_STATE);  // not connected
    EXPECT_EQ(c.request(nullptr, "{}"), PC_RC_INVALID_ARG);
    EXPECT_EQ(c.request("r", nullptr), PC_RC_INVALID_ARG);
    EXPECT_EQ(c.request("", "{}"), PC_RC_INVALID_ROUTE);
    EXPECT_EQ(c.request(std::string(300, 'r').c_str(), "{}"), PC_RC_INVALID_ROUTE);
    EXPECT_EQ(c.request("r", "{}", 0), PC_RC_INVALID_ARG);
    EXPECT_EQ(pc_client_connect(c.get(), nullptr, 1, nullptr), PC_RC_INVALID_ARG);
    EXPECT_EQ(pc_client_connect(c.get(), "127.0.0.1", 0, nullptr), PC_RC_INVALID_ARG);
    EXPECT_EQ(pc_client_connect(c.get(), "127.0.0.1", 1, "not json"), PC_RC_INVALID_JSON);
    EXPECT_EQ(pc_client_rm_ev_handler(c.get(), 12345), PC_RC_NOT_FOUND);
    EXPECT_EQ(pc_client_state(nullptr), PC_ST_UNKNOWN);

    std::vector<std::max_align_t> mem(pc_client_size() / sizeof(std::max_align_t) + 1);
    auto raw = reinterpret_cast<pc_client_t*>(mem.data());
    cfg.transport_name = 7;
    EXPECT_EQ(pc_client_init(raw, nullptr, &cfg), PC_RC_NO_TRANS);
    cfg.transport_name = PC_TR_NAME_UV_TCP;
    cfg.enable_polling = 1;
    EXPECT_EQ(pc_client_init(raw, nullptr, &cfg), PC_RC_INVALID_ARG);
}

TEST(ClientAlone, RemovedHandlerHearsNothingAndIsDestroyed) {
    pc_lib_set_default_log_level(PC_LOG_DISABLE);
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    cfg.enable_reconn = 0;
    TestClient c(cfg);
    static int destroyed;
    destroyed = 0;
    Recorder other;
    int id = pc_client_add_ev_handler(c.get(), onEvent, &other, [](void*) { ++destroyed; });
    ASSERT_GE(id, 0);
    ASSERT_EQ(pc_client_rm_ev_handler(c.get(), id), PC_RC_OK);
    EXPECT_EQ(destroyed, 1);
    ClosedPort closed;
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", closed.port(), nullptr), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECT_FAILED));
    EXPECT_TRUE(other.events.empty());
}
