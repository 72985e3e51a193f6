// One WebSocket connection: a libuv loop on a thread of its own resolves,
// connects, runs TLS and the opening handshake, reads every frame the server
// sends and answers its pings and its close. Messages go out on the
// caller's own thread (framed, masked, encrypted and written to the socket),
// so a send costs no hop to the loop, which may well be asleep; the loop
// only writes what the socket did not take at once. What happens is queued
// as events for the main thread, the last one always a close; the loop
// thread ends after it. Destroying the link stops and joins the thread, and
// no event is queued after that.
#pragma once

#include <uv.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/ws_protocol.h"
#include "transport/tls_session.h"

namespace cocos2d {
namespace extension {
namespace ws {

struct Event {
    enum Kind { Open, Message, Error, Close } kind;
    std::string data;   // Message: the bytes; Open: the chosen sub-protocol; Close: the reason
    bool binary = false;
    int code = 0;       // Close: the close code; Error: the WebSocket::ErrorCode
};

// Error codes as WebSocket names them.
enum ErrorKind { kErrorTimeout = 0, kErrorConnectionFailure = 1, kErrorUnknown = 2 };

class Link {
public:
    // How long the link may take from its start to the server's handshake
    // answer, and a closing handshake to the server's close.
    static constexpr uint64_t kConnectTimeoutMs = 30000;
    static constexpr uint64_t kCloseTimeoutMs = 5000;

    Link(const Url& url, std::vector<std::string> protocols);
    ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Any thread. False when the link is not open for messages (not yet, or
    // no more); the message is then dropped.
    bool send(const char* data, size_t size, bool binary);
    // Any thread: starts the closing handshake with `code`, or ends an
    // attempt that is not open yet. Idempotent.
    void close(int code);

    // Main thread: every event queued so far, oldest first.
    std::deque<Event> takeEvents();
    bool hasEvents() const { return eventsWaiting_.load(std::memory_order_acquire); }
    // Blocks until an event is queued; false when `limit` passes first.
    bool waitForEvent(std::chrono::milliseconds limit);

private:
    enum class Phase { Resolving, Connecting, Securing, Upgrading, Open, Closing, Closed };
    struct WriteReq;

    void run();
    void post(Event event);
    static void onWake(uv_async_t* handle);
    static void onTimer(uv_timer_t* timer);
    void onCommands();
    void onResolved(int status, struct addrinfo* res);
    void onConnected(int status);
    void onRead(ssize_t nread, const char* data);
    void onPlaintext();
    void handle(Incoming& in);
    void sendUpgrade();

    // With wireMutex_ held.
    bool transmit(const char* data, size_t size);
    bool sendFrame(Opcode opcode, const char* payload, size_t size);
    void sendBytes(const char* data, size_t size);
    void flush();
    static void onWritten(uv_write_t* req, int status);

    // Loop thread: the link's end. Each queues its events and closes the
    // socket; the first one wins.
    void fail(int error, int closeCode, const std::string& reason, bool sendClose);
    void closed(int code, const std::string& reason);
    void closeSocket();
    void shutDownLoop();

    Url url_;
    std::vector<std::string> protocols_;
    std::string key_;

    std::mutex eventsMutex_;
    std::condition_variable eventPosted_;
    std::deque<Event> events_;
    std::atomic<bool> eventsWaiting_{false};

    // Requests to the loop, and whether it still takes them (wake_ is open).
    std::mutex wakeMutex_;
    bool loopLive_ = false;
    std::atomic<bool> stopRequested_{false};
    std::atomic<int> closeRequested_{0};  // the close code asked for; 0: none
    std::atomic<bool> flushRequested_{false};

    // Every use of the TLS session and the socket, from both threads.
    std::mutex wireMutex_;
    std::unique_ptr<transport::TlsSession> tls_;
    int fd_ = -1;             // -1 once nothing may be written
    bool sendable_ = false;   // messages may go out (open, no close sent)
    std::string out_;         // bytes the socket did not take at once
    bool writing_ = false;    // libuv is writing some of them
    std::string frame_;       // a frame being built
    std::string net_;         // ciphertext being written

    // Loop thread only.
    uv_loop_t loop_;
    uv_async_t wake_;
    uv_timer_t timer_;
    uv_getaddrinfo_t gai_;
    uv_tcp_t tcp_;
    uv_connect_t connectReq_;
    bool resolving_ = false;
    bool tcpOpen_ = false;
    bool closeWhenFlushed_ = false;
    Phase phase_ = Phase::Resolving;
    std::string in_;     // plaintext not yet read
    FrameReader reader_;
    char readBuf_[65536];

    std::thread thread_;
};

}  // namespace ws
}  // namespace extension
}  // namespace cocos2d
