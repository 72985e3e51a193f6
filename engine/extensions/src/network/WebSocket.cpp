#include "engine/extensions/WebSocket.h"

#include "engine/CCDirector.h"
#include "engine/CCPlatformMacros.h"
#include "engine/CCScheduler.h"
#include "network/ws_link.h"

namespace cocos2d {
namespace extension {

namespace {

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

}  // namespace

// Scheduled every frame while its socket lives: hands the socket's events to
// its delegate.
class WebSocketPump : public CCObject {
public:
    explicit WebSocketPump(WebSocket* socket) : m_socket(socket) { scheduler()->scheduleUpdateForTarget(this, 0, false); }
    void update(float) override {
        if (m_socket && m_socket->m_link->hasEvents()) {
            retain();  // the delegate may delete the socket, which lets go of this
            m_socket->deliver();
            release();
        }
    }

    WebSocket* m_socket;  // null once the socket has gone
};

WebSocket::WebSocket() = default;

WebSocket::~WebSocket() {
    if (m_pump) {
        m_pump->m_socket = nullptr;
        // The scheduler holds the pump while its update is scheduled.
        scheduler()->unscheduleUpdateForTarget(m_pump);
        m_pump->release();
    }
    m_link.reset();  // stops and joins the thread
}

bool WebSocket::init(const Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols) {
    if (m_link) {
        CCLog("WebSocket: init called twice");
        return false;
    }
    ws::Url target;
    if (!ws::parseUrl(url, target)) {
        CCLog("WebSocket: not a ws:// or wss:// URL: '%.256s'", url.c_str());
        return false;
    }
    std::vector<std::string> offered;
    if (protocols) {
        for (const std::string& p : *protocols) {
            if (!ws::isProtocolToken(p)) {
                CCLog("WebSocket: not a sub-protocol name: '%.64s'", p.c_str());
                return false;
            }
            offered.push_back(p);
        }
    }
    m_delegate = const_cast<Delegate*>(&delegate);
    m_url = url;
    m_state = kStateConnecting;
    m_pump = new WebSocketPump(this);
    m_link = std::make_unique<ws::Link>(target, std::move(offered));
    return true;
}

void WebSocket::send(const std::string& message) {
    if (m_state != kStateOpen || !m_link->send(message.data(), message.size(), false)) {
        CCLog("WebSocket: a message sent while not open was dropped");
    }
}

void WebSocket::send(const unsigned char* binaryMsg, unsigned int len) {
    if (m_state != kStateOpen || (!binaryMsg && len > 0) ||
        !m_link->send(reinterpret_cast<const char*>(binaryMsg), len, true)) {
        CCLog("WebSocket: a message sent while not open was dropped");
    }
}

void WebSocket::close() {
    if (m_state != kStateConnecting && m_state != kStateOpen) return;
    m_state = kStateClosing;
    m_link->close(ws::kCloseNormal);
}

WebSocket::State WebSocket::getReadyState() { return m_state; }

bool WebSocket::waitForEvent(std::chrono::milliseconds limit) {
    return m_link && (m_link->hasEvents() || m_link->waitForEvent(limit));
}

// Every event queued before this frame, in order, until the delegate
// deletes the socket.
void WebSocket::deliver() {
    WebSocketPump* pump = m_pump;
    std::deque<ws::Event> events = m_link->takeEvents();
    for (ws::Event& e : events) {
        if (!pump->m_socket) return;  // deleted by the delegate
        switch (e.kind) {
            case ws::Event::Open:
                m_state = m_state == kStateClosing ? kStateClosing : kStateOpen;
                m_protocol = e.data;
                m_delegate->onOpen(this);
                break;
            case ws::Event::Message: {
                Data data;
                data.bytes = &e.data[0];
                data.len = static_cast<int>(e.data.size());
                data.isBinary = e.binary;
                m_delegate->onMessage(this, data);
                break;
            }
            case ws::Event::Error: {
                CCLog("WebSocket: %.256s: %.256s", m_url.c_str(), e.data.c_str());
                const ErrorCode error = static_cast<ErrorCode>(e.code);
                m_delegate->onError(this, error);
                break;
            }
            case ws::Event::Close:
                m_state = kStateClosed;
                m_closeCode = e.code;
                m_closeReason = e.data;
                m_delegate->onClose(this);
                break;
        }
    }
}

}  // namespace extension
}  // namespace cocos2d
