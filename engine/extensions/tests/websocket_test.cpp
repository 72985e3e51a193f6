// WebSocket against the Node echo server of tests/peers/websocket over TLS
// with a test CA: echoes, closes from either side with their codes, refused
// certificates, hostile frames and a server that dies mid-message. Events
// are handed out by the scheduler, which the tests step once an event waits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "certs.h"
#include "closed_port.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "engine/extensions/WebSocket.h"
#include "hex.h"
#include "temp_dir.h"
#include "transport/tls_session.h"
#include "websocket_peer.h"

using cocos2d::extension::WebSocket;

namespace {

constexpr std::chrono::seconds kEventLimit(20);

// Every event as one line: "open", "text:..", "binary:<hex>", "error:N",
// "close:CODE".
class Recorder : public WebSocket::Delegate {
public:
    void onOpen(WebSocket* ws) override { add(ws, "open"); }
    void onMessage(WebSocket* ws, const WebSocket::Data& data) override {
        const std::string bytes(data.bytes, static_cast<size_t>(data.len));
        EXPECT_EQ('\0', data.bytes[data.len]);
        add(ws, data.isBinary ? "binary:" + lumira_testing::toHex(bytes) : "text:" + bytes);
    }
    void onClose(WebSocket* ws) override {
        add(ws, "close:" + std::to_string(ws->getCloseCode()));
        closed = true;
    }
    void onError(WebSocket* ws, const WebSocket::ErrorCode& error) override {
        add(ws, "error:" + std::to_string(static_cast<int>(error)));
    }

    std::vector<std::string> events;
    std::vector<WebSocket::State> states;  // the ready state at each event
    bool closed = false;
    // Deletes the socket in the event of this number (1-based), if set.
    size_t deleteAt = 0;
    WebSocket* owned = nullptr;

private:
    void add(WebSocket* ws, std::string line) {
        events.push_back(std::move(line));
        states.push_back(ws->getReadyState());
        if (deleteAt == events.size()) {
            delete owned;
            owned = nullptr;
        }
    }
};

class WebSocketTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new lumira_testing::TempDir();
        certs_ = new lumira_testing::Certs(lumira_testing::makeCerts(*dir_ / "good", "IP:127.0.0.1"));
        ASSERT_FALSE(certs_->caFile.empty()) << "openssl could not make certificates";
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
    }
    void TearDown() override { transport::setTrustedCAFile(""); }

    // Steps the scheduler each time an event waits, until `done`.
    template <class Done>
    static bool stepUntil(WebSocket& ws, Done done) {
        while (!done()) {
            if (!ws.waitForEvent(kEventLimit)) return false;
            cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
        }
        return true;
    }
    static bool stepUntilClosed(WebSocket& ws, Recorder& r) {
        return stepUntil(ws, [&] { return r.closed; });
    }
    static bool stepUntilEvents(WebSocket& ws, Recorder& r, size_t n) {
        return stepUntil(ws, [&] { return r.events.size() >= n; });
    }

    static lumira_testing::TempDir* dir_;
    static lumira_testing::Certs* certs_;
    static websocket_testing::WebSocketPeer* peer_;
};

lumira_testing::TempDir* WebSocketTest::dir_ = nullptr;
lumira_testing::Certs* WebSocketTest::certs_ = nullptr;
websocket_testing::WebSocketPeer* WebSocketTest::peer_ = nullptr;

TEST_F(WebSocketTest, EchoesTextAndBinaryThenClosesWithTheClientsCode) {
    Recorder r;
    WebSocket ws;
    EXPECT_EQ(WebSocket::kStateClosed, ws.getReadyState());
    ASSERT_TRUE(ws.init(r, peer_->url("/echo")));
    EXPECT_EQ(WebSocket::kStateConnecting, ws.getReadyState());
    ASSERT_TRUE(stepUntilEvents(ws, r, 1));
    ASSERT_EQ("open", r.events[0]);
    EXPECT_EQ(WebSocket::kStateOpen, ws.getReadyState());

    // A large text goes out in many TLS records and, past what the socket
    // takes at once, through the loop.
    std::string large(3 * 1024 * 1024, 'x');
    for (size_t i = 0; i < large.size(); i += 1000) large[i] = static_cast<char>('a' + i % 26);
    const unsigned char bytes[] = {0, 1, 0xfe, 0xff, 0};
    ws.send("hello");
    ws.send(bytes, sizeof bytes);
    ws.send(std::string());
    ws.send(large);
    ASSERT_TRUE(stepUntilEvents(ws, r, 5));
    EXPECT_EQ("text:hello", r.events[1]);
    EXPECT_EQ("binary:0001feff00", r.events[2]);
    EXPECT_EQ("text:", r.events[3]);
    EXPECT_TRUE("text:" + large == r.events[4]) << "the large text came back changed";

    ws.close();
    EXPECT_EQ(WebSocket::kStateClosing, ws.getReadyState());
    ws.send("dropped while closing");
    ASSERT_TRUE(stepUntilClosed(ws, r));
    EXPECT_EQ("close:1000", r.events.back());
    EXPECT_EQ(6u, r.events.size());
    EXPECT_EQ(WebSocket::kStateClosed, ws.getReadyState());
    ws.close();  // nothing more
    ws.send("dropped once closed");
}

TEST_F(WebSocketTest, ServerClosesWithItsCodeAndReason) {
    struct Row {
        const char* command;
        int code;
        const char* reason;
    } rows[] = {{"cmd:close:4001:bye", 4001, "bye"}, {"cmd:close:1000:", 1000, ""}, {"cmd:close:1001:away", 1001, "away"}};
    for (const Row& row : rows) {
        Recorder r;
        WebSocket ws;
        ASSERT_TRUE(ws.init(r, peer_->url()));
        ASSERT_TRUE(stepUntilEvents(ws, r, 1));
        ws.send(row.command);
        ASSERT_TRUE(stepUntilClosed(ws, r)) << row.command;
        EXPECT_EQ((std::vector<std::string>{"open", "close:" + std::to_string(row.code)}), r.events) << row.command;
        EXPECT_EQ(row.reason, ws.getCloseReason());
        EXPECT_EQ(WebSocket::kStateClosed, r.states.back());
    }
}

TEST_F(WebSocketTest, OffersSubProtocolsAndKeepsTheChosenOne) {
    Recorder r;
    WebSocket ws;
    const std::vector<std::string> offered = {"x-unknown", "superchat", "chat"};
    ASSERT_TRUE(ws.init(r, peer_->url("/?room=1"), &offered));
    ASSERT_TRUE(stepUntilEvents(ws, r, 1));
    EXPECT_EQ("open", r.events[0]);
    EXPECT_EQ("superchat", ws.getProtocol());
    ws.close();
    ASSERT_TRUE(stepUntilClosed(ws, r));
}

TEST_F(WebSocketTest, ReadsFragmentsAndAnswersPings) {
    Recorder r;
    WebSocket ws;
    ASSERT_TRUE(ws.init(r, peer_->url()));
    ASSERT_TRUE(stepUntilEvents(ws, r, 1));
    // The ping between the fragments is answered as well: the server says
    // so in a message of its own.
    ws.send("cmd:fragments");
    ASSERT_TRUE(stepUntilEvents(ws, r, 3));
    ws.send("cmd:ping:are you there");
    ASSERT_TRUE(stepUntilEvents(ws, r, 4));
    EXPECT_EQ("text:fragmented", r.events[1]);
    EXPECT_EQ("text:pong:between", r.events[2]);
    EXPECT_EQ("text:pong:are you there", r.events[3]);
    ws.close();
    ASSERT_TRUE(stepUntilClosed(ws, r));
}

// Hostile frames: the client refuses them at once, says why in its close
// and reports an error, then the close.
TEST_F(WebSocketTest, HostileFramesCloseWithTheirCode) {
    struct Row {
        const char* command;
        int code;
    } rows[] = {{"cmd:huge", 1009}, {"cmd:badutf8", 1007}, {"cmd:masked", 1002}};
    for (const Row& row : rows) {
        Recorder r;
        WebSocket ws;
        ASSERT_TRUE(ws.init(r, peer_->url()));
        ASSERT_TRUE(stepUntilEvents(ws, r, 1));
        ws.send(row.command);
        ASSERT_TRUE(stepUntilClosed(ws, r)) << row.command;
        const std::string error = "error:" + std::to_string(WebSocket::kErrorUnknown);
        EXPECT_EQ((std::vector<std::string>{"open", error, "close:" + std::to_string(row.code)}), r.events)
            << row.command;
    }
}

TEST_F(WebSocketTest, RefusesAServerWithTheWrongNameOrAnUnknownCA) {
    const lumira_testing::Certs wrongName = lumira_testing::makeCerts(*dir_ / "wrong-name", "DNS:wrong.invalid");
    const lumira_testing::Certs otherCa = lumira_testing::makeCerts(*dir_ / "other-ca", "IP:127.0.0.1");
    ASSERT_FALSE(wrongName.caFile.empty());
    ASSERT_FALSE(otherCa.caFile.empty());
    websocket_testing::WebSocketPeer wrongPeer(wrongName.certFile, wrongName.keyFile);
    ASSERT_TRUE(wrongPeer.ready());
    struct Row {
        const char* what;
        std::string url;
        std::string trusted;
    } rows[] = {{"a certificate for another name", wrongPeer.url(), wrongName.caFile},
                {"a CA the client does not trust", peer_->url(), otherCa.caFile},
                {"no CA file: the system store only", peer_->url(), ""}};
    for (const Row& row : rows) {
        transport::setTrustedCAFile(row.trusted);
        Recorder r;
        WebSocket ws;
        ASSERT_TRUE(ws.init(r, row.url));
        ASSERT_TRUE(stepUntilClosed(ws, r)) << row.what;
        const std::string error = "error:" + std::to_string(WebSocket::kErrorConnectionFailure);
        EXPECT_EQ((std::vector<std::string>{error, "close:1006"}), r.events) << row.what;
        EXPECT_NE(std::string::npos, ws.getCloseReason().find("certificate")) << row.what << ": " << ws.getCloseReason();
    }
}

TEST_F(WebSocketTest, AServerThatDiesMidMessageGivesAnErrorThenTheClose) {
    websocket_testing::WebSocketPeer doomed(certs_->certFile, certs_->keyFile);
    ASSERT_TRUE(doomed.ready());
    Recorder r;
    WebSocket ws;
    ASSERT_TRUE(ws.init(r, doomed.url()));
    ASSERT_TRUE(stepUntilEvents(ws, r, 1));
    ws.send("before");
    ws.send("cmd:kill");
    ASSERT_TRUE(stepUntilClosed(ws, r));
    const std::string error = "error:" + std::to_string(WebSocket::kErrorConnectionFailure);
    EXPECT_EQ((std::vector<std::string>{"open", "text:before", error, "close:1006"}), r.events);
    ws.send("after the end");
}

TEST_F(WebSocketTest, ConnectionFailuresAndAnEarlyClose) {
    lumira_testing::ClosedPort closedPort;
    {
        Recorder r;
        WebSocket ws;
        ASSERT_TRUE(ws.init(r, "ws://127.0.0.1:" + std::to_string(closedPort.port()) + "/"));
        ASSERT_TRUE(stepUntilClosed(ws, r));
        const std::string error = "error:" + std::to_string(WebSocket::kErrorConnectionFailure);
        EXPECT_EQ((std::vector<std::string>{error, "close:1006"}), r.events);
    }
    {
        // Closed before it opened: the attempt ends, with no error.
        Recorder r;
        WebSocket ws;
        ASSERT_TRUE(ws.init(r, peer_->url()));
        ws.close();
        EXPECT_EQ(WebSocket::kStateClosing, ws.getReadyState());
        ASSERT_TRUE(stepUntilClosed(ws, r));
        EXPECT_EQ("close:1006", r.events.back());
        EXPECT_EQ(WebSocket::kStateClosed, ws.getReadyState());
    }
}

TEST_F(WebSocketTest, RefusesBadUrlsAndProtocolNames) {
    Recorder r;
    for (const char* url : {"http://127.0.0.1/", "ws://", "wss://127.0.0.1:0/", "ws://a b/"}) {
        WebSocket ws;
        EXPECT_FALSE(ws.init(r, url)) << url;
        EXPECT_EQ(WebSocket::kStateClosed, ws.getReadyState());
        ws.send("nothing to send on");
        ws.close();
    }
    const std::vector<std::string> injected = {"chat\r\nX-Injected: 1"};
    WebSocket ws;
    EXPECT_FALSE(ws.init(r, peer_->url(), &injected));
    EXPECT_TRUE(r.events.empty());
}

// The socket goes while its thread runs and events wait, or from inside its
// own events: no event after that, nothing left running.
TEST_F(WebSocketTest, DeletedWhileRunningOrFromItsOwnEvents) {
    {
        Recorder r;
        auto ws = std::make_unique<WebSocket>();
        ASSERT_TRUE(ws->init(r, peer_->url()));
        ASSERT_TRUE(stepUntilEvents(*ws, r, 1));
        for (int i = 0; i < 50; ++i) ws->send("pending " + std::to_string(i));
        ASSERT_TRUE(ws->waitForEvent(kEventLimit));
        ws.reset();
        cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
        EXPECT_EQ(1u, r.events.size());
    }
    {
        Recorder r;
        auto* ws = new WebSocket();
        r.owned = ws;
        r.deleteAt = 2;  // in the first message
        ASSERT_TRUE(ws->init(r, peer_->url()));
        ASSERT_TRUE(stepUntilEvents(*ws, r, 1));
        ws->send("one");
        ws->send("two");
        ASSERT_TRUE(stepUntil(*ws, [&] { return r.events.size() >= 2; }));
        EXPECT_EQ(nullptr, r.owned);
        for (int i = 0; i < 3; ++i) cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60);
        EXPECT_EQ((std::vector<std::string>{"open", "text:one"}), r.events);
    }
    {
        Recorder r;
        auto* ws = new WebSocket();
        r.owned = ws;
        r.deleteAt = 2;  // in its close, as 2.x programs do
        ASSERT_TRUE(ws->init(r, peer_->url()));
        ASSERT_TRUE(stepUntilEvents(*ws, r, 1));
        ws->send("cmd:close:4002:done");
        ASSERT_TRUE(stepUntil(*ws, [&] { return r.closed; }));
        EXPECT_EQ(nullptr, r.owned);
        EXPECT_EQ((std::vector<std::string>{"open", "close:4002"}), r.events);
    }
}

}  // namespace
