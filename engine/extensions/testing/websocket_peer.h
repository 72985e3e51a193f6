// Test peer: the WebSocket echo server of tests/peers/websocket (Node, npm's
// ws) over TLS, on a loopback port the kernel chooses, for the tests and
// benchmarks of WebSocket and its bindings. Never linked into the program.
#pragma once

#include <sys/types.h>

#include <string>

namespace websocket_testing {

class WebSocketPeer {
public:
    // Serves TLS with the certificate and key (PEM files).
    WebSocketPeer(const std::string& certFile, const std::string& keyFile);
    ~WebSocketPeer();
    WebSocketPeer(const WebSocketPeer&) = delete;
    WebSocketPeer& operator=(const WebSocketPeer&) = delete;

    // True once the server listens (it said so within 30 seconds).
    bool ready() const { return port_ > 0; }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // "wss://127.0.0.1:PORT" + path
    std::string url(const std::string& path = "/") const;

private:
    pid_t pid_ = -1;
    int lifeline_ = -1;  // the server's standard input
    int port_ = 0;
};

}  // namespace websocket_testing
