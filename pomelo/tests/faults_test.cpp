// The client against servers that fail: one that sends garbage, cuts its
// packages short, drops the link or withholds an answer (a raw socket the
// test drives), and the real pomelo server killed with requests in flight.
// In every case the client stays whole, each request ends exactly once, and
// the loss of the link is one event.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client_support.h"
#include "message.h"
#include "package.h"
#include "peer.h"

using namespace client_testing;
using namespace pomelo;
using namespace std::chrono_literals;

namespace {

std::string package(PackageType type, const std::string& body) {
    std::string out;
    encodePackage(type, body.data(), body.size(), out);
    return out;
}

std::string response(uint32_t id, const std::string& body) {
    Message msg;
    msg.type = MessageType::Response;
    msg.id = id;
    msg.body = body;
    std::string out;
    encodeMessage(msg, out);
    return package(PackageType::Data, out);
}

// A server socket on a port the kernel chose, speaking plain TCP, driven
// step by step by the test.
class RawServer {
public:
    RawServer() {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(listen_, 4) == 0 &&
            getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
            port_ = ntohs(addr.sin_port);
        }
    }
    ~RawServer() {
        if (client_ >= 0) ::close(client_);
        ::close(listen_);
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    int port() const { return port_; }

    bool accept() {
        if (!ready(listen_)) return false;
        client_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        return client_ >= 0;
    }

    // The client's next package, whole.
    bool read(PackageType* type, std::string* body) {
        while (queued_.empty()) {
            char buf[4096];
            if (!ready(client_)) return false;
            const ssize_t n = ::recv(client_, buf, sizeof buf, 0);
            if (n <= 0 || decoder_.feed(buf, size_t(n), queued_) != PackageDecoder::Result::Ok) return false;
        }
        *type = queued_.front().type;
        *body = queued_.front().body;
        queued_.erase(queued_.begin());
        return true;
    }

    // The next request's id and route.
    bool readRequest(uint32_t* id, std::string* route) {
        PackageType type;
        std::string body;
        Message msg;
        if (!read(&type, &body) || type != PackageType::Data || !decodeMessage(body.data(), body.size(), msg))
            return false;
        *id = msg.id;
        *route = msg.route;
        return true;
    }

    bool send(const std::string& bytes) {
        return ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
    }

    // Accepts the client, reads its handshake, answers with `answer` and
    // reads the acknowledgement.
    bool handshake(const std::string& answer) {
        PackageType type;
        std::string body;
        return accept() && read(&type, &body) && type == PackageType::Handshake &&
               send(package(PackageType::Handshake, answer)) && read(&type, &body) && type == PackageType::HandshakeAck;
    }

    void close() { ::shutdown(client_, SHUT_WR); }
    // The link dropped: the peer's stack answers with a reset.
    void reset() {
        const linger hard{1, 0};
        setsockopt(client_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(client_);
        client_ = -1;
    }

private:
    static bool ready(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 20000) == 1;
    }
    int listen_ = -1;
    int client_ = -1;
    int port_ = 0;
    PackageDecoder decoder_;
    std::vector<Package> queued_;
};

const char* const kAnswer = R"({"code":200,"sys":{"heartbeat":0,"useDict":true,"dict":{"onPush":1}}})";

pc_client_config_t plainConfig() {
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    cfg.enable_reconn = 0;
    return cfg;
}

class BrokenServer : public testing::Test {
protected:
    void SetUp() override { pc_lib_set_default_log_level(PC_LOG_DISABLE); }

    // Connected through a good handshake, with `count` requests that the
    // server has read and not answered.
    void connectWithPending(TestClient& c, RawServer& server, int count) {
        ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", server.port(), nullptr), PC_RC_OK);
        ASSERT_TRUE(server.handshake(kAnswer));
        ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECTED));
        for (int i = 0; i < count; ++i) {
            const std::string route = "area.handler.r" + std::to_string(i);
            ASSERT_EQ(c.request(route.c_str(), "{}"), PC_RC_OK);
            uint32_t id = 0;
            std::string got;
            ASSERT_TRUE(server.readRequest(&id, &got));
            EXPECT_EQ(got, route);
        }
    }

    // Every request ended once, all with `rc`; the link's loss was one event.
    static void expectEnded(TestClient& c, int count, int rc, int lossEvent) {
        ASSERT_TRUE(c.rec.waitFor([&] { return int(c.rec.responses.size()) >= count && c.rec.hasEvent(lossEvent); }))
            << "event " << lossEvent;
        std::lock_guard<std::mutex> lock(c.rec.m);
        std::map<std::string, int> ends;
        for (const Response& r : c.rec.responses) {
            EXPECT_EQ(r.rc, rc) << r.route;
            ++ends[r.route];
        }
        EXPECT_EQ(int(ends.size()), count);
        for (const auto& [route, n] : ends) EXPECT_EQ(n, 1) << route;
        int losses = 0;
        for (const Event& e : c.rec.events) losses += e.ev != PC_EV_CONNECTED;
        EXPECT_EQ(losses, 1);
    }
};

TEST_F(BrokenServer, BadHandshakesFailTheAttempt) {
    struct Case {
        const char* what;
        std::string bytes;
        bool closeAfter;
        std::vector<int> events;
    } cases[] = {
        {"garbage", std::string("\x09garbage", 8), false, {PC_EV_PROTO_ERROR}},
        {"not JSON", package(PackageType::Handshake, "{not json"), false, {PC_EV_PROTO_ERROR}},
        {"refused",
         package(PackageType::Handshake, R"({"code":500})"),
         false,
         {PC_EV_CONNECT_ERROR, PC_EV_CONNECT_FAILED}},
        {"data first", package(PackageType::Data, "x"), false, {PC_EV_PROTO_ERROR}},
        {"cut short",
         package(PackageType::Handshake, kAnswer).substr(0, 20),
         true,
         {PC_EV_CONNECT_ERROR, PC_EV_CONNECT_FAILED}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RawServer server;
        TestClient c(plainConfig());
        ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", server.port(), nullptr), PC_RC_OK);
        PackageType type;
        std::string body;
        ASSERT_TRUE(server.accept());
        ASSERT_TRUE(server.read(&type, &body));
        ASSERT_TRUE(server.send(k.bytes));
        if (k.closeAfter) server.close();
        ASSERT_TRUE(c.rec.waitEvent(k.events.back()));
        EXPECT_EQ(c.rec.eventNumbers(), k.events);
        EXPECT_EQ(c.state(), PC_ST_INITED);
        EXPECT_EQ(c.request("area.handler.r", "{}"), PC_RC_INVALID_STATE);
    }
}

TEST_F(BrokenServer, BadPackagesEndTheLinkAndEveryRequestOnce) {
    struct Case {
        const char* what;
        std::string bytes;
        int lossEvent;
    } cases[] = {
        {"unknown package type", std::string("\x09\x00\x00\x01x", 5), PC_EV_PROTO_ERROR},
        {"malformed message", package(PackageType::Data, std::string("\x10", 1)), PC_EV_PROTO_ERROR},
        {"empty message", package(PackageType::Data, ""), PC_EV_PROTO_ERROR},
        {"push of an unknown route code", package(PackageType::Data, std::string("\x07\x00\x09{}", 5)),
         PC_EV_PROTO_ERROR},
        {"second handshake", package(PackageType::Handshake, kAnswer), PC_EV_PROTO_ERROR},
        {"handshake ack", package(PackageType::HandshakeAck, ""), PC_EV_PROTO_ERROR},
        {"kick", package(PackageType::Kick, R"({"reason":"bye"})"), PC_EV_KICKED_BY_SERVER},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RawServer server;
        TestClient c(plainConfig());
        connectWithPending(c, server, 3);
        ASSERT_TRUE(server.send(k.bytes));
        expectEnded(c, 3, PC_RC_RESET, k.lossEvent);
        EXPECT_EQ(c.state(), PC_ST_INITED);
    }
}

TEST_F(BrokenServer, TruncatedPackageOrDroppedLinkIsAnUnexpectedDisconnect) {
    for (bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "link dropped" : "package cut short, then closed");
        RawServer server;
        TestClient c(plainConfig());
        connectWithPending(c, server, 3);
        if (dropped) {
            server.reset();
        } else {
            ASSERT_TRUE(server.send(response(1, R"({"cut":"short"})").substr(0, 9)));
            server.close();
        }
        expectEnded(c, 3, PC_RC_RESET, PC_EV_UNEXPECTED_DISCONNECT);
        EXPECT_EQ(c.state(), PC_ST_INITED);
    }
}

TEST_F(BrokenServer, WithheldAnswerTimesOutAndTheLinkStays) {
    RawServer server;
    TestClient c(plainConfig());
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", server.port(), nullptr), PC_RC_OK);
    ASSERT_TRUE(server.handshake(kAnswer));
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECTED));
    ASSERT_EQ(c.request("area.handler.withheld", "{}", 1), PC_RC_OK);
    ASSERT_EQ(c.request("area.handler.answered", "{}", 10), PC_RC_OK);
    uint32_t withheld = 0, answered = 0;
    std::string route;
    ASSERT_TRUE(server.readRequest(&withheld, &route));
    ASSERT_TRUE(server.readRequest(&answered, &route));
    // An answer to no request, then the real one.
    ASSERT_TRUE(server.send(response(9999, R"({"stray":true})") + response(answered, R"({"ok":1})")));
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 2; }));
    // The withheld answer arrives after its request timed out: nobody hears it.
    ASSERT_TRUE(server.send(response(withheld, R"({"late":true})")));
    ASSERT_EQ(c.request("area.handler.after", "{}"), PC_RC_OK);
    uint32_t after = 0;
    ASSERT_TRUE(server.readRequest(&after, &route));
    ASSERT_TRUE(server.send(response(after, R"({"after":1})")));
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 3; }));
    std::lock_guard<std::mutex> lock(c.rec.m);
    EXPECT_EQ(c.rec.responses[0].route, "area.handler.answered");
    EXPECT_EQ(c.rec.responses[0].rc, PC_RC_OK);
    EXPECT_EQ(c.rec.responses[1].route, "area.handler.withheld");
    EXPECT_EQ(c.rec.responses[1].rc, PC_RC_TIMEOUT);
    EXPECT_EQ(c.rec.responses[2].body, R"({"after":1})");
    EXPECT_EQ(c.rec.events.size(), 1u);  // connected, and nothing since
    EXPECT_EQ(c.state(), PC_ST_CONNECTED);
}

// A server that drops the link while the client writes to it makes the
// write fail with EPIPE: the signal that comes with it must not end the
// process. The client's thread, where every write happens and every event
// is fired, keeps SIGPIPE blocked.
TEST_F(BrokenServer, WritesToADroppedLinkRaiseNoSigpipe) {
    RawServer server;
    TestClient c(plainConfig());
    // A second handler notes, on the client's thread, whether SIGPIPE is
    // blocked there: as event 100 (no) or 101 (yes).
    const int id = pc_client_add_ev_handler(
        c.get(),
        [](pc_client_t* client, int ev, void* ex, const char*, const char*) {
            sigset_t mask;
            if (ev != PC_EV_CONNECTED || pthread_sigmask(SIG_BLOCK, nullptr, &mask) != 0) return;
            onEvent(client, 100 + (sigismember(&mask, SIGPIPE) == 1), ex, nullptr, nullptr);
        },
        &c.rec, nullptr);
    ASSERT_GE(id, 0);
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", server.port(), nullptr), PC_RC_OK);
    ASSERT_TRUE(server.handshake(kAnswer));
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.hasEvent(100) || c.rec.hasEvent(101); }));
    EXPECT_TRUE(c.rec.hasEvent(101));
    // Requests written into a link the server has reset.
    server.reset();
    const std::string body = "{\"pad\":\"" + std::string(60000, 'x') + "\"}";
    for (int i = 0; i < 20; ++i) c.request("area.handler.r", body.c_str());
    ASSERT_TRUE(c.rec.waitEvent(PC_EV_UNEXPECTED_DISCONNECT));
    EXPECT_EQ(c.state(), PC_ST_INITED);
}

// Random bytes after the handshake, then the end of the link: whatever they
// are, the requests end once and the link's end is one event.
TEST_F(BrokenServer, RandomGarbageNeverBreaksTheClient) {
    std::mt19937 random(20261212);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::string garbage(1 + random() % 300, '\0');
        for (char& b : garbage) b = static_cast<char>(random());
        // Half the rounds start with a plausible header, so the bytes get past
        // the package layer.
        if (round % 2 == 0) garbage[0] = static_cast<char>(1 + random() % 5);
        RawServer server;
        TestClient c(plainConfig());
        connectWithPending(c, server, 2);
        ASSERT_TRUE(server.send(garbage));
        server.close();
        auto losses = [&] {
            int n = 0;
            for (const Event& e : c.rec.events) n += e.ev != PC_EV_CONNECTED && e.ev != PC_EV_USER_DEFINED_PUSH;
            return n;
        };
        ASSERT_TRUE(c.rec.waitFor([&] { return losses() > 0 && c.rec.responses.size() >= 2; }));
        EXPECT_EQ(c.state(), PC_ST_INITED);
        std::lock_guard<std::mutex> lock(c.rec.m);
        std::map<std::string, int> ends;
        for (const Response& r : c.rec.responses) ++ends[r.route];
        EXPECT_EQ(ends.size(), 2u);
        for (const auto& [r, n] : ends) EXPECT_EQ(n, 1) << r;
        EXPECT_EQ(losses(), 1);
    }
}

// The real server killed with many requests in flight.
TEST(KilledServer, EveryRequestInFlightEndsOnceAndTheClientConnectsAgain) {
    pc_lib_set_default_log_level(PC_LOG_DISABLE);
    const lumira_testing::TempDir tmp;
    const std::string dir = tmp.path();
    const pomelo_testing::Certs certs = pomelo_testing::makeCerts(dir + "/certs", "DNS:localhost,IP:127.0.0.1");
    ASSERT_FALSE(certs.caFile.empty());
    pc_lib_set_tls_ca_file(certs.caFile.c_str());
    pc_lib_set_tls_verify(1);
    pomelo_testing::PomeloPeer::Options o;
    o.certFile = certs.certFile;
    o.keyFile = certs.keyFile;
    pc_client_config_t cfg = plainConfig();
    cfg.transport_name = PC_TR_NAME_UV_TLS;
    TestClient c(cfg);
    {
        pomelo_testing::PomeloPeer peer(o);
        ASSERT_TRUE(peer.ready()) << peer.log();
        ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", peer.port(), nullptr), PC_RC_OK);
        ASSERT_TRUE(c.rec.waitEvent(PC_EV_CONNECTED));
        const int n = 100;
        const std::string pad(20000, 'p');  // writes still in flight when it dies
        for (int i = 0; i < n; ++i) {
            const std::string msg = "{\"i\":" + std::to_string(i) + ",\"pad\":\"" + pad + "\"}";
            ASSERT_EQ(c.request(i % 2 ? "connector.entryHandler.silent" : "connector.entryHandler.echo", msg.c_str()),
                      PC_RC_OK);
        }
        peer.signalConnector(SIGKILL);
        ASSERT_TRUE(c.rec.waitFor([&] { return int(c.rec.responses.size()) == n; }));
        ASSERT_TRUE(c.rec.waitEvent(PC_EV_UNEXPECTED_DISCONNECT));
        EXPECT_EQ(c.rec.eventNumbers(), (std::vector<int>{PC_EV_CONNECTED, PC_EV_UNEXPECTED_DISCONNECT}));
        std::lock_guard<std::mutex> lock(c.rec.m);
        for (const Response& r : c.rec.responses) {
            if (r.route == "connector.entryHandler.silent") {
                EXPECT_EQ(r.rc, PC_RC_RESET);
            } else {
                EXPECT_TRUE(r.rc == PC_RC_OK || r.rc == PC_RC_RESET) << r.rc;
            }
        }
        EXPECT_EQ(c.state(), PC_ST_INITED);
    }
    // A new server: the same client connects and works again.
    pomelo_testing::PomeloPeer again(o);
    ASSERT_TRUE(again.ready()) << again.log();
    ASSERT_EQ(pc_client_connect(c.get(), "127.0.0.1", again.port(), nullptr), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.events.size() == 3; }));
    ASSERT_EQ(c.request("connector.entryHandler.echo", R"({"again":true})"), PC_RC_OK);
    ASSERT_TRUE(c.rec.waitFor([&] { return c.rec.responses.size() == 101; }));
    std::lock_guard<std::mutex> lock(c.rec.m);
    EXPECT_EQ(c.rec.responses.back().body, R"({"again":true})");
}

}  // namespace
