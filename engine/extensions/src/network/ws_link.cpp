#include "network/ws_link.h"

#include <errno.h>
#include <openssl/rand.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <system_error>

namespace cocos2d {
namespace extension {
namespace ws {

namespace {
// The link whose loop runs on this thread, if any.
thread_local const Link* t_loopOf = nullptr;
}  // namespace

struct Link::WriteReq {
    uv_write_t req;
    Link* link;
    std::string data;
};

Link::Link(const Url& url, std::vector<std::string> protocols) : url_(url), protocols_(std::move(protocols)) {
    key_ = makeKey();
    uv_loop_init(&loop_);
    uv_async_init(&loop_, &wake_, &Link::onWake);
    wake_.data = this;
    uv_timer_init(&loop_, &timer_);
    timer_.data = this;
    gai_.data = this;
    tcp_.data = this;
    connectReq_.data = this;
    loopLive_ = true;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        post(Event{Event::Error, "no thread for the link", false, kErrorUnknown});
        post(Event{Event::Close, std::string(), false, kCloseAbnormal});
        loopLive_ = false;
        uv_close(reinterpret_cast<uv_handle_t*>(&wake_), nullptr);
        uv_close(reinterpret_cast<uv_handle_t*>(&timer_), nullptr);
        uv_run(&loop_, UV_RUN_DEFAULT);
    }
}

Link::~Link() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        if (loopLive_) {
            stopRequested_.store(true);
            uv_async_send(&wake_);
        }
    }
    if (thread_.joinable()) thread_.join();
    uv_loop_close(&loop_);
}

// ---- any thread --------------------------------------------------------------

bool Link::send(const char* data, size_t size, bool binary) {
    std::lock_guard<std::mutex> lock(wireMutex_);
    if (!sendable_) return false;
    return sendFrame(binary ? kBinary : kText, data, size);
}

void Link::close(int code) {
    int none = 0;
    if (!closeRequested_.compare_exchange_strong(none, code)) return;
    std::lock_guard<std::mutex> lock(wakeMutex_);
    if (loopLive_) uv_async_send(&wake_);
}

std::deque<Event> Link::takeEvents() {
    std::deque<Event> out;
    std::lock_guard<std::mutex> lock(eventsMutex_);
    out.swap(events_);
    eventsWaiting_.store(false, std::memory_order_release);
    return out;
}

bool Link::waitForEvent(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(eventsMutex_);
    return eventPosted_.wait_for(lock, limit, [this] { return !events_.empty(); });
}

void Link::post(Event event) {
    {
        std::lock_guard<std::mutex> lock(eventsMutex_);
        events_.push_back(std::move(event));
        eventsWaiting_.store(true, std::memory_order_release);
    }
    eventPosted_.notify_all();
}

// ---- the wire (wireMutex_ held) ------------------------------------------

bool Link::sendFrame(Opcode opcode, const char* payload, size_t size) {
    uint8_t mask[4];
    if (RAND_bytes(mask, sizeof mask) != 1) return false;
    frame_.clear();
    appendFrame(frame_, opcode, payload, size, mask);
    return transmit(frame_.data(), frame_.size());
}

bool Link::transmit(const char* data, size_t size) {
    if (fd_ < 0) return false;
    if (!tls_) {
        sendBytes(data, size);
        return true;
    }
    net_.clear();
    // A failed encryption breaks the session: the next read fails the link.
    if (tls_->send(data, size, net_) != transport::TlsSession::Status::Ok) return false;
    sendBytes(net_.data(), net_.size());
    return true;
}

// Writes straight to the socket while nothing waits before these bytes;
// what it does not take waits in out_ for the loop.
void Link::sendBytes(const char* data, size_t size) {
    if (size == 0 || fd_ < 0) return;
    if (out_.empty() && !writing_) {
        ssize_t n;
        do {
            n = ::send(fd_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            // A broken connection shows on the read side.
            if (errno != EAGAIN && errno != EWOULDBLOCK) return;
            n = 0;
        }
        data += n;
        size -= static_cast<size_t>(n);
        if (size == 0) return;
    }
    out_.append(data, size);
    if (t_loopOf == this) {
        flush();
    } else {
        flushRequested_.store(true);
        std::lock_guard<std::mutex> lock(wakeMutex_);
        if (loopLive_) uv_async_send(&wake_);
    }
}

// Loop thread: hands out_ to libuv.
void Link::flush() {
    if (writing_ || out_.empty() || fd_ < 0 || !tcpOpen_) return;
    auto w = std::make_unique<WriteReq>();
    w->link = this;
    w->data.swap(out_);
    w->req.data = w.get();
    uv_buf_t buf = uv_buf_init(&w->data[0], static_cast<unsigned>(w->data.size()));
    if (uv_write(&w->req, reinterpret_cast<uv_stream_t*>(&tcp_), &buf, 1, &Link::onWritten) == 0) {
        writing_ = true;
        w.release();  // freed by onWritten
    }
}

void Link::onWritten(uv_write_t* req, int) {
    std::unique_ptr<WriteReq> w(static_cast<WriteReq*>(req->data));
    Link* self = w->link;
    bool drained;
    {
        std::lock_guard<std::mutex> lock(self->wireMutex_);
        self->writing_ = false;
        self->flush();
        drained = !self->writing_ && self->out_.empty();
    }
    if (drained && self->closeWhenFlushed_) {
        self->closeSocket();
        self->shutDownLoop();
    }
}

// ---- loop thread ------------------------------------------------------------

void Link::run() {
    t_loopOf = this;
    // A write to a link the server has dropped must fail with EPIPE, not end
    // the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    uv_timer_start(&timer_, &Link::onTimer, kConnectTimeoutMs, 0);
    if (key_.empty()) {
        fail(kErrorUnknown, kCloseAbnormal, "no random bytes for the handshake", false);
    } else {
        struct addrinfo hints = {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        const std::string port = std::to_string(url_.port);
        resolving_ = true;
        const int r = uv_getaddrinfo(
            &loop_, &gai_,
            [](uv_getaddrinfo_t* req, int status, struct addrinfo* res) {
                static_cast<Link*>(req->data)->onResolved(status, res);
            },
            url_.host.c_str(), port.c_str(), &hints);
        if (r != 0) {
            resolving_ = false;
            fail(kErrorConnectionFailure, kCloseAbnormal, std::string("resolve: ") + uv_strerror(r), false);
        }
    }
    uv_run(&loop_, UV_RUN_DEFAULT);
}

// The one timer bounds whatever phase the link is in.
void Link::onTimer(uv_timer_t* timer) {
    Link* self = static_cast<Link*>(timer->data);
    if (self->phase_ == Phase::Closing) {
        self->closed(kCloseAbnormal, "no close from the server");
    } else if (self->phase_ == Phase::Closed) {
        self->closeSocket();  // what was left to write stays unwritten
        self->shutDownLoop();
    } else {
        self->fail(kErrorTimeout, kCloseAbnormal, "timed out", false);
    }
}

void Link::onWake(uv_async_t* handle) { static_cast<Link*>(handle->data)->onCommands(); }

void Link::onCommands() {
    if (stopRequested_.load()) {
        phase_ = Phase::Closed;
        closeSocket();
        shutDownLoop();
        return;
    }
    if (flushRequested_.exchange(false)) {
        std::lock_guard<std::mutex> lock(wireMutex_);
        flush();
    }
    const int code = closeRequested_.load();
    if (code == 0) return;
    if (phase_ == Phase::Open) {
        {
            std::lock_guard<std::mutex> lock(wireMutex_);
            const std::string payload = closePayload(code, std::string());
            sendFrame(kClose, payload.data(), payload.size());
            sendable_ = false;
        }
        phase_ = Phase::Closing;
        uv_timer_start(&timer_, &Link::onTimer, kCloseTimeoutMs, 0);
    } else if (phase_ != Phase::Closing && phase_ != Phase::Closed) {
        closed(kCloseAbnormal, "closed before it opened");
    }
}

void Link::onResolved(int status, struct addrinfo* res) {
    resolving_ = false;
    if (phase_ == Phase::Closed) {
        if (res) uv_freeaddrinfo(res);
        return;
    }
    if (status != 0 || res == nullptr) {
        if (res) uv_freeaddrinfo(res);
        fail(kErrorConnectionFailure, kCloseAbnormal, std::string("resolve: ") + uv_strerror(status), false);
        return;
    }
    phase_ = Phase::Connecting;
    uv_tcp_init(&loop_, &tcp_);
    tcpOpen_ = true;
    uv_tcp_nodelay(&tcp_, 1);
    const int r = uv_tcp_connect(&connectReq_, &tcp_, res->ai_addr, [](uv_connect_t* req, int st) {
        static_cast<Link*>(req->data)->onConnected(st);
    });
    uv_freeaddrinfo(res);
    if (r != 0) fail(kErrorConnectionFailure, kCloseAbnormal, std::string("connect: ") + uv_strerror(r), false);
}

void Link::onConnected(int status) {
    if (phase_ == Phase::Closed) return;
    if (status != 0) {
        fail(kErrorConnectionFailure, kCloseAbnormal, std::string("connect: ") + uv_strerror(status), false);
        return;
    }
    uv_read_start(
        reinterpret_cast<uv_stream_t*>(&tcp_),
        [](uv_handle_t* h, size_t, uv_buf_t* buf) {
            Link* self = static_cast<Link*>(h->data);
            buf->base = self->readBuf_;
            buf->len = sizeof self->readBuf_;
        },
        [](uv_stream_t* s, ssize_t nread, const uv_buf_t* buf) {
            if (nread != 0) static_cast<Link*>(s->data)->onRead(nread, buf->base);
        });
    uv_os_fd_t fd = -1;
    uv_fileno(reinterpret_cast<uv_handle_t*>(&tcp_), &fd);
    if (!url_.tls) {
        {
            std::lock_guard<std::mutex> lock(wireMutex_);
            fd_ = fd;
        }
        sendUpgrade();
        return;
    }
    std::string err;
    std::unique_ptr<transport::TlsSession> tls = transport::TlsSession::create(url_.host, transport::trustSettings(), err);
    if (!tls) {
        fail(kErrorConnectionFailure, kCloseAbnormal, err, false);
        return;
    }
    std::string net;
    const bool ok = tls->start(net) == transport::TlsSession::Status::Ok;
    if (!ok) err = tls->error();
    {
        std::lock_guard<std::mutex> lock(wireMutex_);
        tls_ = std::move(tls);
        fd_ = fd;
        if (ok) sendBytes(net.data(), net.size());
    }
    phase_ = Phase::Securing;
    if (!ok) fail(kErrorConnectionFailure, kCloseAbnormal, err, false);
}

void Link::sendUpgrade() {
    phase_ = Phase::Upgrading;
    const std::string request = handshakeRequest(url_, key_, protocols_);
    std::lock_guard<std::mutex> lock(wireMutex_);
    transmit(request.data(), request.size());
}

void Link::onRead(ssize_t nread, const char* data) {
    if (phase_ == Phase::Closed) return;
    std::string reason;
    bool ended = nread < 0;
    if (ended) {
        reason = nread == UV_EOF ? "closed by the server" : uv_strerror(static_cast<int>(nread));
    } else if (tls_) {
        const size_t before = in_.size();
        transport::TlsSession::Status st;
        bool wasEstablished, established;
        {
            std::lock_guard<std::mutex> lock(wireMutex_);
            wasEstablished = tls_->established();
            std::string net;
            st = tls_->receive(data, static_cast<size_t>(nread), in_, net);
            sendBytes(net.data(), net.size());
            established = tls_->established();
            if (st == transport::TlsSession::Status::Error) reason = tls_->error();
        }
        if (st == transport::TlsSession::Status::Error) {
            fail(kErrorConnectionFailure, kCloseAbnormal, reason, false);
            return;
        }
        if (!wasEstablished && established) sendUpgrade();
        if (st == transport::TlsSession::Status::Closed && in_.size() == before) {
            ended = true;
            reason = "closed by the server";
        }
    } else {
        in_.append(data, static_cast<size_t>(nread));
    }
    if (ended) {
        // A server that drops the link after our close has closed it.
        if (phase_ == Phase::Closing) {
            closed(kCloseAbnormal, reason);
        } else {
            fail(kErrorConnectionFailure, kCloseAbnormal, reason, false);
        }
        return;
    }
    onPlaintext();
}

void Link::onPlaintext() {
    if (phase_ == Phase::Upgrading) {
        HandshakeAnswer answer = readHandshakeAnswer(in_, key_, protocols_);
        if (answer.result == HandshakeAnswer::Incomplete) return;
        if (answer.result == HandshakeAnswer::Refused) {
            fail(kErrorConnectionFailure, kCloseAbnormal, "handshake: " + answer.reason, false);
            return;
        }
        in_.erase(0, answer.size);
        uv_timer_stop(&timer_);
        {
            std::lock_guard<std::mutex> lock(wireMutex_);
            sendable_ = true;
        }
        phase_ = Phase::Open;
        post(Event{Event::Open, answer.protocol, false, 0});
    }
    if (phase_ != Phase::Open && phase_ != Phase::Closing) return;
    std::vector<Incoming> got;
    const FrameReader::Result result = reader_.read(in_, got);
    for (Incoming& in : got) {
        handle(in);
        if (phase_ == Phase::Closed) return;
    }
    if (result == FrameReader::Result::Failed) {
        fail(kErrorUnknown, reader_.failCode(), reader_.failReason(), true);
    }
}

void Link::handle(Incoming& in) {
    switch (in.opcode) {
        case kText:
        case kBinary:
            post(Event{Event::Message, std::move(in.data), in.opcode == kBinary, 0});
            break;
        case kPing: {
            std::lock_guard<std::mutex> lock(wireMutex_);
            sendFrame(kPong, in.data.data(), in.data.size());
            break;
        }
        case kClose: {
            int code = kCloseNoStatus;
            std::string reason;
            readClosePayload(in.data, code, reason);  // the reader checked it
            if (phase_ == Phase::Open) {
                // Answered with the same code (none for none).
                std::lock_guard<std::mutex> lock(wireMutex_);
                const std::string payload =
                    code == kCloseNoStatus ? std::string() : closePayload(code, std::string());
                sendFrame(kClose, payload.data(), payload.size());
                sendable_ = false;
            }
            closed(code, reason);
            break;
        }
        default:
            break;  // pongs answer nothing of ours
    }
}

void Link::fail(int error, int closeCode, const std::string& reason, bool sendClose) {
    if (phase_ == Phase::Closed) return;
    if (sendClose) {
        std::lock_guard<std::mutex> lock(wireMutex_);
        if (sendable_) {
            const std::string payload = closePayload(closeCode, reason);
            sendFrame(kClose, payload.data(), payload.size());
        }
    }
    post(Event{Event::Error, reason, false, error});
    closed(closeCode, reason);
}

void Link::closed(int code, const std::string& reason) {
    if (phase_ == Phase::Closed) return;
    phase_ = Phase::Closed;
    post(Event{Event::Close, reason, false, code});
    bool pending;
    {
        std::lock_guard<std::mutex> lock(wireMutex_);
        sendable_ = false;
        pending = fd_ >= 0 && (writing_ || !out_.empty());
    }
    if (pending) {
        // The last frames (a close among them) go out first, for a while.
        closeWhenFlushed_ = true;
        uv_timer_start(&timer_, &Link::onTimer, kCloseTimeoutMs, 0);
        return;
    }
    closeSocket();
    shutDownLoop();
}

void Link::closeSocket() {
    closeWhenFlushed_ = false;
    {
        std::lock_guard<std::mutex> lock(wireMutex_);
        sendable_ = false;
        if (tls_ && fd_ >= 0 && !writing_ && out_.empty()) {
            std::string net;
            tls_->shutdown(net);
            if (!net.empty()) {
                const ssize_t n = ::send(fd_, net.data(), net.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                (void)n;  // best effort, as the socket closes next
            }
        }
        fd_ = -1;
    }
    if (resolving_) uv_cancel(reinterpret_cast<uv_req_t*>(&gai_));
    if (tcpOpen_ && !uv_is_closing(reinterpret_cast<uv_handle_t*>(&tcp_))) {
        uv_close(reinterpret_cast<uv_handle_t*>(&tcp_), nullptr);
    }
}

void Link::shutDownLoop() {
    {
        std::lock_guard<std::mutex> lock(wakeMutex_);
        if (!loopLive_) return;
        loopLive_ = false;
    }
    uv_close(reinterpret_cast<uv_handle_t*>(&wake_), nullptr);
    uv_close(reinterpret_cast<uv_handle_t*>(&timer_), nullptr);
}

}  // namespace ws
}  // namespace extension
}  // namespace cocos2d
