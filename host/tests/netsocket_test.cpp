// CNetWorkSocket natively: its queues, its pump and its callbacks, against
// the real pomelo server of tests/peers/pomelo.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/CNetWorkSocket.h"
#include "peer.h"

using namespace pomelo_testing;
using Delivery = std::pair<std::string, std::string>;

// Reaches into the one instance: resets it between tests and reads its queues.
struct CNetWorkSocketTesting {
  static void reset(CNetWorkSocket* s) {
    s->disconnect();
    s->registerScriptRequstCallbackHandler(0);
    s->setScriptHooks(nullptr, nullptr);
    std::lock_guard<std::mutex> a(CNetWorkSocket::request_queue_mutex);
    std::lock_guard<std::mutex> b(CNetWorkSocket::reponse_queue_mutex);
    s->incoming_.clear();
    s->outgoing_.clear();
  }
  static std::vector<Delivery> outgoing(CNetWorkSocket* s) {
    std::lock_guard<std::mutex> lock(CNetWorkSocket::request_queue_mutex);
    std::vector<Delivery> out;
    for (auto& d : s->outgoing_) out.emplace_back(d.route, d.msg);
    return out;
  }
  static std::vector<Delivery> incoming(CNetWorkSocket* s) {
    std::lock_guard<std::mutex> lock(CNetWorkSocket::reponse_queue_mutex);
    std::vector<Delivery> out;
    for (auto& d : s->incoming_) out.emplace_back(d.route, d.msg);
    return out;
  }
  static int handler(CNetWorkSocket* s) { return s->handler_; }
  static int eventHandlerId(CNetWorkSocket* s) { return s->eventHandlerId_; }
};

namespace {

const Delivery kConnected{"connectStatus", R"({"data":[1]})"};
const Delivery kDisconnected{"connectStatus", R"({"data":[4]})"};

class NetSocket : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir();
    certs_ = makeCerts(dir_ + "/certs", "DNS:localhost,IP:127.0.0.1");
    ASSERT_FALSE(certs_.caFile.empty());
    previousDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);  // "pomelo.dat" lands here
    net_ = CNetWorkSocket::getInstance();
    pc_lib_set_default_log_level(PC_LOG_DISABLE);
    pc_lib_set_tls_ca_file(certs_.caFile.c_str());
    pc_lib_set_tls_verify(1);
    CNetWorkSocketTesting::reset(net_);
    net_->setScriptHooks(
        [this](int handler, const char* route, const char* msg) {
          delivered_.emplace_back(route, msg);
          handlers_.push_back(handler);
        },
        [this](int handler) { released_.push_back(handler); });
    net_->registerScriptRequstCallbackHandler(1);
  }
  void TearDown() override {
    CNetWorkSocketTesting::reset(net_);
    std::filesystem::current_path(previousDir_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::unique_ptr<PomeloPeer> startPeer(const Certs& certs) {
    PomeloPeer::Options o;
    o.certFile = certs.certFile;
    o.keyFile = certs.keyFile;
    auto p = std::make_unique<PomeloPeer>(o);
    EXPECT_TRUE(p->ready()) << p->log();
    return p;
  }
  // Pumps as the scripts do, once per "frame", until pred holds.
  template <class Pred>
  bool pumpUntil(Pred pred, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      net_->processRequstCallback();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  bool delivered(const Delivery& d) {
    for (const Delivery& x : delivered_) {
      if (x == d) return true;
    }
    return false;
  }
  bool deliveredRoute(const std::string& route) {
    for (const Delivery& x : delivered_) {
      if (x.first == route) return true;
    }
    return false;
  }
  void connectTo(PomeloPeer& peer) {
    EXPECT_FALSE(net_->connect("127.0.0.1", peer.port()));  // the outcome comes as an event
    ASSERT_TRUE(pumpUntil([&] { return delivered(kConnected); })) << peer.log();
    ASSERT_EQ(net_->getStatus(), PC_ST_CONNECTED);
  }

  CNetWorkSocket* net_ = nullptr;
  std::string dir_;
  std::filesystem::path previousDir_;
  Certs certs_;
  std::vector<Delivery> delivered_;
  std::vector<int> handlers_;
  std::vector<int> released_;
};

}  // namespace

TEST_F(NetSocket, PumpWithoutClientSendsAndDeliversNothing) {
  EXPECT_EQ(net_->getStatus(), -1);
  net_->postMsg("connector.entryHandler.echo", "{}");
  net_->addData("onPush", R"({"a":1})", 0);
  net_->processRequstCallback();
  EXPECT_TRUE(delivered_.empty());
  EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_).size(), 1u);
  EXPECT_EQ(CNetWorkSocketTesting::incoming(net_).size(), 1u);
}

TEST_F(NetSocket, PostMsgRefusesMissingRouteOrMessage) {
  net_->postMsg(nullptr, "{}");
  net_->postMsg("connector.entryHandler.echo", nullptr);
  EXPECT_TRUE(CNetWorkSocketTesting::outgoing(net_).empty());
  net_->postMsg("connector.entryHandler.echo", "{}");
  EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_),
            (std::vector<Delivery>{{"connector.entryHandler.echo", "{}"}}));
}

TEST_F(NetSocket, ConnectEchoPushAndLogDrop) {
  auto peer = startPeer(certs_);
  connectTo(*peer);
  EXPECT_STREQ(net_->getIp(), "127.0.0.1");
  EXPECT_EQ(net_->getPort(), peer->port());
  EXPECT_EQ(delivered_.front(), kConnected);

  net_->postMsg("connector.entryHandler.log", R"({"text":"dropped"})");
  net_->postMsg("connector.entryHandler.echo", R"({"hello":"world"})");
  net_->postMsg("connector.entryHandler.push", R"({"score":3})");
  ASSERT_TRUE(pumpUntil([&] { return deliveredRoute("onPush"); }));
  EXPECT_EQ(delivered_, (std::vector<Delivery>{
                            kConnected,
                            {"connector.entryHandler.echo", R"({"hello":"world"})"},
                            {"connector.entryHandler.push", R"({"code":200})"},
                            {"onPush", R"({"score":3})"}}));
  EXPECT_EQ(handlers_, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir_) / "pomelo.dat"));
}

TEST_F(NetSocket, KickArrivesAsConnectStatusFive) {
  auto peer = startPeer(certs_);
  connectTo(*peer);
  net_->postMsg("connector.entryHandler.kick", "{}");
  ASSERT_TRUE(pumpUntil([&] { return delivered({"connectStatus", R"({"data":[5]})"}); }));
  EXPECT_EQ(net_->getStatus(), PC_ST_INITED);
}

TEST_F(NetSocket, KilledServerArrivesAsConnectStatusSix) {
  auto peer = startPeer(certs_);
  connectTo(*peer);
  peer->signalConnector(SIGKILL);
  ASSERT_TRUE(pumpUntil([&] { return delivered({"connectStatus", R"({"data":[6]})"}); }));
}

TEST_F(NetSocket, UntrustedCertificateArrivesAsConnectError) {
  Certs other = makeCerts(dir_ + "/other", "DNS:localhost,IP:127.0.0.1");
  auto peer = startPeer(other);
  EXPECT_FALSE(net_->connect("127.0.0.1", peer->port()));
  ASSERT_TRUE(pumpUntil([&] { return delivered({"connectStatus", R"({"data":[3]})"}); }));
  EXPECT_EQ(delivered_, (std::vector<Delivery>{{"connectStatus", R"({"data":[2]})"},
                                               {"connectStatus", R"({"data":[3]})"}}));
}

TEST_F(NetSocket, UnansweredRequestTimesOutUnseen) {
  auto peer = startPeer(certs_);
  connectTo(*peer);
  net_->postMsg("connector.entryHandler.silent", "{}");
  net_->processRequstCallback();
  // The request times out after 10 s; keep pumping past that.
  pumpUntil([] { return false; }, std::chrono::seconds(11));
  net_->postMsg("connector.entryHandler.echo", R"({"still":"alive"})");
  ASSERT_TRUE(pumpUntil([&] { return deliveredRoute("connector.entryHandler.echo"); }));
  EXPECT_FALSE(deliveredRoute("connector.entryHandler.silent"));
  EXPECT_EQ(delivered_.size(), 2u);
}

TEST_F(NetSocket, EventsQueuedBeforeDisconnectComeFirstAfterReconnect) {
  auto peer = startPeer(certs_);
  connectTo(*peer);
  delivered_.clear();
  net_->disconnect();
  EXPECT_EQ(net_->getStatus(), -1);
  EXPECT_EQ(CNetWorkSocketTesting::eventHandlerId(net_), -1);
  net_->postMsg("connector.entryHandler.echo", R"({"n":1})");
  net_->processRequstCallback();  // no client: nothing moves
  EXPECT_TRUE(delivered_.empty());
  EXPECT_EQ(CNetWorkSocketTesting::incoming(net_), (std::vector<Delivery>{kDisconnected}));
  EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_).size(), 1u);

  net_->connect("127.0.0.1", peer->port());
  ASSERT_TRUE(pumpUntil([&] { return deliveredRoute("connector.entryHandler.echo"); }));
  EXPECT_EQ(delivered_, (std::vector<Delivery>{kDisconnected, kConnected,
                                               {"connector.entryHandler.echo", R"({"n":1})"}}));
}

TEST_F(NetSocket, ConnectWhileConnectedReplacesTheClient) {
  auto peer = startPeer(certs_);
  connectTo(*peer);
  net_->connect("127.0.0.1", peer->port());
  ASSERT_TRUE(pumpUntil([&] { return delivered_.size() == 3; }));
  EXPECT_EQ(delivered_, (std::vector<Delivery>{kConnected, kDisconnected, kConnected}));
}

namespace {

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

}  // namespace

TEST_F(NetSocket, PumpWhileConnectingKeepsRequestsAndDeliversEvents) {
  DeafListener deaf;
  net_->connect("127.0.0.1", deaf.port);
  EXPECT_EQ(net_->getStatus(), PC_ST_CONNECTING);
  net_->postMsg("connector.entryHandler.echo", "{}");
  net_->addData("onPush", R"({"early":true})", 0);
  net_->processRequstCallback();
  EXPECT_EQ(delivered_, (std::vector<Delivery>{{"onPush", R"({"early":true})"}}));
  EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_),
            (std::vector<Delivery>{{"connector.entryHandler.echo", "{}"}}));
}

TEST_F(NetSocket, RefusedRequestStaysQueuedWithThoseBehindIt) {
  auto peer = startPeer(certs_);
  connectTo(*peer);
  // The client refuses a request with an empty route.
  net_->postMsg("connector.entryHandler.echo", R"({"n":1})");
  net_->postMsg("", R"({"n":2})");
  net_->postMsg("connector.entryHandler.echo", R"({"n":3})");
  net_->processRequstCallback();
  EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_),
            (std::vector<Delivery>{{"", R"({"n":2})"},
                                   {"connector.entryHandler.echo", R"({"n":3})"}}));
  ASSERT_TRUE(pumpUntil([&] { return deliveredRoute("connector.entryHandler.echo"); }));
  EXPECT_EQ(delivered_.back(), Delivery("connector.entryHandler.echo", R"({"n":1})"));
  EXPECT_EQ(CNetWorkSocketTesting::outgoing(net_).size(), 2u);
}

TEST_F(NetSocket, SecondHandlerReplacesAndReleasesTheFirst) {
  net_->registerScriptRequstCallbackHandler(7);
  EXPECT_EQ(released_, (std::vector<int>{1}));
  net_->requstCallback("r", "{}");
  EXPECT_EQ(handlers_, (std::vector<int>{7}));
  net_->registerScriptRequstCallbackHandler(0);
  EXPECT_EQ(released_, (std::vector<int>{1, 7}));
  net_->requstCallback("r", "{}");
  EXPECT_EQ(handlers_.size(), 1u);  // no handler: dropped
}

TEST_F(NetSocket, EventCallbackFormatsConnectStatus) {
  for (int ev = 1; ev <= 7; ++ev) onEventCallback(nullptr, ev, nullptr, "reason", nullptr);
  onEventCallback(nullptr, PC_EV_USER_DEFINED_PUSH, nullptr, "onChat", R"({"t":"hi"})");
  auto in = CNetWorkSocketTesting::incoming(net_);
  ASSERT_EQ(in.size(), 8u);
  for (int ev = 1; ev <= 7; ++ev) {
    EXPECT_EQ(in[size_t(ev - 1)],
              Delivery("connectStatus", "{\"data\":[" + std::to_string(ev) + "]}"));
  }
  EXPECT_EQ(in[7], Delivery("onChat", R"({"t":"hi"})"));
}

TEST_F(NetSocket, CacheFileReadsWithinItsBuffer) {
  size_t len = 99;
  EXPECT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, nullptr, &len, nullptr), -1);  // no file
  EXPECT_EQ(len, 0u);

  std::string text(3000, 'x');
  text[2999] = 'z';
  len = text.size();
  ASSERT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_WRITE, &text[0], &len, nullptr), 0);

  len = 0;
  ASSERT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, nullptr, &len, nullptr), 0);
  EXPECT_EQ(len, 3000u);
  std::vector<char> buf(3000 + 16, '\0');
  ASSERT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, buf.data(), &len, nullptr), 0);
  EXPECT_EQ(std::string(buf.data(), len), text);

  // A buffer smaller than the file (it grew meanwhile) is not overrun.
  std::vector<char> small(1100 + 8, '#');
  len = 1100;
  ASSERT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, small.data(), &len, nullptr), 0);
  EXPECT_EQ(len, 1100u);
  EXPECT_EQ(std::string(small.data() + 1100, 8), std::string(8, '#'));

  std::ofstream("pomelo.dat", std::ios::trunc).close();
  len = 0;
  EXPECT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_READ, nullptr, &len, nullptr), -1);  // empty
  EXPECT_EQ(len, 0u);
}

TEST_F(NetSocket, CacheWriteFailureIsReported) {
  std::filesystem::create_directory("pomelo.dat");  // cannot be opened for writing
  char text[] = "{}";
  size_t len = 2;
  EXPECT_EQ(local_storage_cb(PC_LOCAL_STORAGE_OP_WRITE, text, &len, nullptr), -1);
}
