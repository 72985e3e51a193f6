// A WebSocket client (RFC 6455) for ws:// and wss:// URLs. A wss link checks
// the server's certificate and host name as the server link does (the
// system store and the trusted CA file, transport/tls_session.h). The
// network runs on a thread of the socket's own; its events reach the
// delegate on the main thread, handed out by the scheduler each frame, the
// last one always onClose (after onError when the link failed). The
// delegate may delete the socket in any of its calls; deleting it at any
// other time stops its thread and drops what was not handed out.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace cocos2d {
namespace extension {

namespace ws {
class Link;
}
class WebSocketPump;

class WebSocket {
public:
    // A message: text (UTF-8) or binary bytes, followed by a zero byte that
    // len does not count.
    struct Data {
        Data() : bytes(nullptr), len(0), isBinary(false) {}
        char* bytes;
        int len;
        bool isBinary;
    };

    enum ErrorCode { kErrorTimeout = 0, kErrorConnectionFailure, kErrorUnknown };
    enum State { kStateConnecting = 0, kStateOpen, kStateClosing, kStateClosed };

    class Delegate {
    public:
        virtual ~Delegate() {}
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorCode& error) = 0;
    };

    WebSocket();
    virtual ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // Starts connecting to `url`, offering the sub-protocols, if any. False
    // (with a console line) for a URL that is not ws:// or wss:// with a
    // host, a sub-protocol name that is not a token, or a second init.
    bool init(const Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols = nullptr);

    // Sends a text or binary message while open; dropped otherwise.
    void send(const std::string& message);
    void send(const unsigned char* binaryMsg, unsigned int len);
    // Starts the closing handshake (code 1000); onClose follows once the
    // server has answered, or has not within a few seconds. Before the link
    // is open, ends the attempt.
    void close();
    State getReadyState();

    // What the last onClose reported: the server's close code (1005 when its
    // close frame had none), the code the client closed with when the server
    // broke the protocol (1002, 1007, 1009), or 1006 when the link ended
    // without a close frame; 0 before onClose. And the reason that came with it.
    int getCloseCode() const { return m_closeCode; }
    const std::string& getCloseReason() const { return m_closeReason; }
    // The sub-protocol the server chose ("" for none).
    const std::string& getProtocol() const { return m_protocol; }

    // Blocks until an event waits to be handed out; false when `limit` passes
    // first. For callers that turn the frames themselves: tests and
    // benchmarks.
    bool waitForEvent(std::chrono::milliseconds limit);

private:
    friend class WebSocketPump;
    void deliver();

    Delegate* m_delegate = nullptr;
    State m_state = kStateClosed;
    std::string m_url;
    int m_closeCode = 0;
    std::string m_closeReason;
    std::string m_protocol;
    WebSocketPump* m_pump = nullptr;
    std::unique_ptr<ws::Link> m_link;
};

}  // namespace extension
}  // namespace cocos2d
