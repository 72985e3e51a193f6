#include "client.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstring>
#include <future>

#include "lib.h"
#include "message.h"

namespace pomelo {

using transport::TlsSession;

namespace {
constexpr uint64_t kRequestCheckMs = 50;
constexpr size_t kMaxCacheSize = 16 * 1024 * 1024;

// Request deadlines are set on the caller's threads, so they use the
// monotonic clock rather than the loop's cached time.
uint64_t nowMs() { return uv_hrtime() / 1000000; }

// submit's answer when there is no link to send on (no pc_* result code).
constexpr int kNoLink = 1;

// Holds linkMutex_, which each side keeps for well under a microsecond while
// requests are in flight: spinning that out is far cheaper than sleeping and
// being woken again.
class BriefLock {
public:
    explicit BriefLock(std::mutex& m) : m_(m) { acquire(m_); }
    ~BriefLock() { m_.unlock(); }
    static void acquire(std::mutex& m) {
        for (int i = 0; i < 200; ++i) {
            if (m.try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        m.lock();
    }
    BriefLock(const BriefLock&) = delete;
    BriefLock& operator=(const BriefLock&) = delete;

private:
    std::mutex& m_;
};

// Appends a data package holding the message's head and the body; out is
// left as it was on failure.
int appendDataPackage(const Message& head, const char* body, size_t size, std::string& out) {
    const size_t start = out.size();
    out.append(kPackageHeaderSize, '\0');
    if (!encodeMessageHead(head, out)) {
        out.resize(start);
        return PC_RC_INVALID_ROUTE;
    }
    out.append(body, size);
    const size_t len = out.size() - start - kPackageHeaderSize;
    if (len > kMaxPackageBody) {
        out.resize(start);
        return PC_RC_INVALID_ARG;
    }
    out[start] = static_cast<char>(PackageType::Data);
    out[start + 1] = static_cast<char>((len >> 16) & 0xFF);
    out[start + 2] = static_cast<char>((len >> 8) & 0xFF);
    out[start + 3] = static_cast<char>(len & 0xFF);
    return PC_RC_OK;
}
}  // namespace

// One connection attempt: resolution, TCP, optional TLS, package stream.
// Freed once libuv has let go of every handle and request in it.
struct Conn {
    explicit Conn(Client* o) : owner(o) {
        gai.data = this;
        tcp.data = this;
        connectReq.data = this;
    }

    void close() {
        closing = true;
        if (resolving) uv_cancel(reinterpret_cast<uv_req_t*>(&gai));
        if (tcpOpen) {
            if (!uv_is_closing(reinterpret_cast<uv_handle_t*>(&tcp))) {
                uv_close(reinterpret_cast<uv_handle_t*>(&tcp), [](uv_handle_t* h) {
                    auto c = static_cast<Conn*>(h->data);
                    c->tcpOpen = false;
                    c->release();
                });
            }
        } else {
            release();
        }
    }
    void release() {
        if (closing && !resolving && !tcpOpen) std::unique_ptr<Conn> owned(this);
    }

    Client* owner;
    uv_getaddrinfo_t gai;
    uv_tcp_t tcp;
    uv_connect_t connectReq;
    bool resolving = false;
    bool tcpOpen = false;
    bool closing = false;
    PackageDecoder decoder;
    char readBuf[65536];
    // Guarded by the client's wireMutex_: the TLS session, the socket (-1 once
    // nothing may be written), bytes the socket did not take at once, and
    // whether libuv is writing some of them.
    std::unique_ptr<TlsSession> tls;
    int fd = -1;
    std::string out;
    bool writing = false;
};

namespace {

struct WriteReq {
    uv_write_t req;
    Conn* conn;
    std::string data;
};

}  // namespace

Client::Client(pc_client_t* self, void* exData, const pc_client_config_t& config)
    : self_(self), exData_(exData), config_(config) {
    uv_loop_init(&loop_);
    uv_async_init(&loop_, &wake_, &Client::onWake);
    wake_.data = this;
    for (uv_timer_t* t : {&connTimer_, &heartbeatTimer_, &requestTimer_, &reconnTimer_}) {
        uv_timer_init(&loop_, t);
        t->data = this;
    }
    thread_ = std::thread([this] { run(); });
}

Client::~Client() {
    if (thread_.joinable()) {
        post(Command{Command::Stop, nullptr, nullptr});
        thread_.join();
    }
    // Requests that never reached the loop.
    for (Command& cmd : commands_) {
        if (cmd.req) finish(std::move(cmd.req), cmd.kind == Command::Fail ? cmd.rc : PC_RC_RESET, nullptr);
    }
    commands_.clear();
    uv_loop_close(&loop_);
    std::lock_guard<std::recursive_mutex> lock(handlersMutex_);
    for (Handler& h : handlers_) {
        if (h.destructor != nullptr) h.destructor(h.exData);
    }
    handlers_.clear();
    setState(PC_ST_NOT_INITED);
}

void Client::run() {
    // A write to a link the server has dropped must fail with EPIPE, not end
    // the process: SIGPIPE stays blocked on this thread, the only one that
    // touches the socket.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    uv_run(&loop_, UV_RUN_DEFAULT);
}

void Client::post(Command cmd) {
    {
        std::lock_guard<std::mutex> lock(commandsMutex_);
        commands_.push_back(std::move(cmd));
    }
    uv_async_send(&wake_);
}

void Client::onWake(uv_async_t* h) { static_cast<Client*>(h->data)->runCommands(); }

void Client::runCommands() {
    std::deque<Command> batch;
    {
        std::lock_guard<std::mutex> lock(commandsMutex_);
        batch.swap(commands_);
    }
    for (Command& cmd : batch) {
        if (stopping_) {
            if (cmd.req) finish(std::move(cmd.req), cmd.kind == Command::Fail ? cmd.rc : PC_RC_RESET, nullptr);
            if (cmd.done) cmd.done();
            continue;
        }
        switch (cmd.kind) {
            case Command::Connect:
                retries_ = 0;
                startAttempt();
                break;
            case Command::Disconnect:
                disconnectNow();
                break;
            case Command::Request:
                sendRequest(std::move(cmd.req));
                break;
            case Command::Fail:
                finish(std::move(cmd.req), cmd.rc, nullptr);
                break;
            case Command::Flush:
                if (conn_ != nullptr) {
                    std::lock_guard<std::mutex> lock(wireMutex_);
                    flush(conn_);
                }
                break;
            case Command::Stop:
                disconnectNow();
                stopping_ = true;
                uv_close(reinterpret_cast<uv_handle_t*>(&wake_), nullptr);
                for (uv_timer_t* t : {&connTimer_, &heartbeatTimer_, &requestTimer_, &reconnTimer_}) {
                    uv_close(reinterpret_cast<uv_handle_t*>(t), nullptr);
                }
                break;
        }
        if (cmd.done) cmd.done();
    }
}

// ---- caller's side ----

int Client::connect(const char* host, int port, const char* handshakeOpts) {
    if (host == nullptr || host[0] == '\0' || port <= 0 || port > 65535) return PC_RC_INVALID_ARG;
    JsonPtr opts;
    if (handshakeOpts != nullptr) {
        opts = JsonPtr(json_loads(handshakeOpts, 0, nullptr));
        if (!json_is_object(opts.get())) return PC_RC_INVALID_JSON;
    }
    int expected = PC_ST_INITED;
    if (!state_.compare_exchange_strong(expected, PC_ST_CONNECTING)) return PC_RC_INVALID_STATE;
    // The loop reads these only after the command below is taken.
    {
        std::lock_guard<std::mutex> lock(commandsMutex_);
        host_ = host;
        port_ = port;
        userOpts_ = std::move(opts);
    }
    post(Command{Command::Connect, nullptr, nullptr});
    return PC_RC_OK;
}

int Client::disconnect() {
    int s = state();
    if (s != PC_ST_CONNECTING && s != PC_ST_CONNECTED) return PC_RC_INVALID_STATE;
    if (onLoopThread()) {
        disconnectNow();
        return PC_RC_OK;
    }
    // Wait, so that the disconnect event has reached the handlers on return.
    std::promise<void> done;
    post(Command{Command::Disconnect, nullptr, [&done] { done.set_value(); }});
    done.get_future().wait();
    return PC_RC_OK;
}

int Client::addHandler(pc_event_cb_t cb, void* exData, pc_ev_handler_destructor_t destructor) {
    if (cb == nullptr) return PC_EV_INVALID_HANDLER_ID;
    std::lock_guard<std::recursive_mutex> lock(handlersMutex_);
    int id = nextHandlerId_++;
    handlers_.push_back(Handler{id, cb, exData, destructor});
    return id;
}

int Client::removeHandler(int id) {
    // Taking the lock waits out a handler that is running right now.
    std::lock_guard<std::recursive_mutex> lock(handlersMutex_);
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->id == id) {
            Handler h = *it;
            handlers_.erase(it);
            if (h.destructor != nullptr) h.destructor(h.exData);
            return PC_RC_OK;
        }
    }
    return PC_RC_NOT_FOUND;
}

int Client::request(const char* route, const char* msg, void* exData, int timeout, pc_request_cb_t cb) {
    if (route == nullptr || msg == nullptr || cb == nullptr) return PC_RC_INVALID_ARG;
    if (timeout <= 0 && timeout != PC_WITHOUT_TIMEOUT) return PC_RC_INVALID_ARG;
    size_t len = strlen(route);
    if (len == 0) return PC_RC_INVALID_ROUTE;
    if (len > kMaxRouteLength) {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        if (!session_ || session_->routeToCode.count(route) == 0) return PC_RC_INVALID_ROUTE;
    }
    if (state() != PC_ST_CONNECTED) return PC_RC_INVALID_STATE;
    auto req = std::make_unique<pc_request_s>();
    req->client = self_;
    req->route = route;
    req->exData = exData;
    req->timeout = timeout;
    req->cb = cb;
    int rc = submit(req, msg);
    if (rc == kNoLink) {
        // No link yet (or any more): the loop sends it or fails it, in order.
        req->msg = msg;
        post(Command{Command::Request, std::move(req), nullptr});
    } else if (rc != PC_RC_OK) {
        complete(std::move(req), rc);
    }
    return PC_RC_OK;
}

// ---- loop thread ----

void Client::fire(int ev, const char* arg1, const char* arg2) {
    std::lock_guard<std::recursive_mutex> lock(handlersMutex_);
    // A handler may remove handlers: walk a copy, skipping the removed.
    std::vector<Handler> copy = handlers_;
    for (const Handler& h : copy) {
        bool still = false;
        for (const Handler& cur : handlers_) still = still || cur.id == h.id;
        if (still) h.cb(self_, ev, h.exData, arg1, arg2);
    }
}

void Client::finish(std::unique_ptr<pc_request_s> req, int rc, const char* resp) { req->cb(req.get(), rc, resp); }

// A request that ends before it is sent; its callback runs on the loop
// thread like every other.
void Client::complete(std::unique_ptr<pc_request_s> req, int rc) {
    if (onLoopThread()) {
        finish(std::move(req), rc, nullptr);
    } else {
        Command cmd{Command::Fail, std::move(req), nullptr};
        cmd.rc = rc;
        post(std::move(cmd));
    }
}

void Client::failPending(int rc) {
    std::unordered_map<uint32_t, std::unique_ptr<pc_request_s>> pending;
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        pending.swap(pending_);
    }
    for (auto& kv : pending) finish(std::move(kv.second), rc, nullptr);
}

void Client::startAttempt() {
    {
        std::lock_guard<std::mutex> lock(commandsMutex_);
        curHost_ = host_;
        curPort_ = port_;
        curOpts_.reset(userOpts_ ? json_deep_copy(userOpts_.get()) : nullptr);
    }
    const std::string& host = curHost_;
    setState(PC_ST_CONNECTING);
    working_ = false;

    cache_.reset();
    if (config_.local_storage_cb != nullptr) {
        size_t len = 0;
        if (config_.local_storage_cb(PC_LOCAL_STORAGE_OP_READ, nullptr, &len, config_.ls_ex_data) == 0 && len > 0 &&
            len <= kMaxCacheSize) {
            std::string buf(len, '\0');
            size_t got = len;
            if (config_.local_storage_cb(PC_LOCAL_STORAGE_OP_READ, &buf[0], &got, config_.ls_ex_data) == 0) {
                buf.resize(got < len ? got : len);
                JsonPtr cache = jsonParse(buf);
                if (json_is_object(cache.get())) cache_ = std::move(cache);
            }
        }
    }

    conn_ = new Conn(this);  // owned by libuv's callbacks from here; see Conn::release
    if (config_.conn_timeout > 0) {
        uv_timer_start(&connTimer_, &Client::onConnTimeout, uint64_t(config_.conn_timeout) * 1000, 0);
    }
    struct addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    std::string port = std::to_string(curPort_);
    conn_->resolving = true;
    int r = uv_getaddrinfo(
        &loop_, &conn_->gai,
        [](uv_getaddrinfo_t* req, int status, struct addrinfo* res) {
            auto c = static_cast<Conn*>(req->data);
            c->resolving = false;
            if (c->closing) {
                uv_freeaddrinfo(res);
                c->release();
                return;
            }
            c->owner->onResolved(c, status, res);
        },
        host.c_str(), port.c_str(), &hints);
    if (r != 0) {
        conn_->resolving = false;
        attemptFailed(std::string("resolve: ") + uv_strerror(r));
    }
}

void Client::onResolved(Conn* c, int status, struct addrinfo* res) {
    if (status != 0 || res == nullptr) {
        if (res) uv_freeaddrinfo(res);
        attemptFailed(std::string("resolve: ") + uv_strerror(status));
        return;
    }
    uv_tcp_init(&loop_, &c->tcp);
    c->tcpOpen = true;
    uv_tcp_nodelay(&c->tcp, 1);
    int r = uv_tcp_connect(&c->connectReq, &c->tcp, res->ai_addr, [](uv_connect_t* req, int st) {
        auto c = static_cast<Conn*>(req->data);
        if (c->closing) return;
        c->owner->onConnected(c, st);
    });
    uv_freeaddrinfo(res);
    if (r != 0) attemptFailed(std::string("connect: ") + uv_strerror(r));
}

void Client::onConnected(Conn* c, int status) {
    if (status != 0) {
        attemptFailed(std::string("connect: ") + uv_strerror(status));
        return;
    }
    uv_read_start(
        reinterpret_cast<uv_stream_t*>(&c->tcp),
        [](uv_handle_t* h, size_t, uv_buf_t* buf) {
            auto c = static_cast<Conn*>(h->data);
            buf->base = c->readBuf;
            buf->len = sizeof c->readBuf;
        },
        [](uv_stream_t* s, ssize_t nread, const uv_buf_t* buf) {
            auto c = static_cast<Conn*>(s->data);
            if (c->closing || nread == 0) return;
            c->owner->onRead(c, nread, buf->base);
        });
    uv_os_fd_t fd = -1;
    uv_fileno(reinterpret_cast<uv_handle_t*>(&c->tcp), &fd);
    if (config_.transport_name == PC_TR_NAME_UV_TLS) {
        std::string err;
        std::unique_ptr<TlsSession> tls = TlsSession::create(curHost_, tlsOptions(), err);
        if (!tls) {
            attemptFailed(err);
            return;
        }
        std::string net;
        bool ok = tls->start(net) == TlsSession::Status::Ok;
        if (!ok) err = tls->error();
        {
            std::lock_guard<std::mutex> lock(wireMutex_);
            c->tls = std::move(tls);
            c->fd = fd;
            if (ok) sendBytes(c, net.data(), net.size());
        }
        if (!ok) attemptFailed(err);
    } else {
        {
            std::lock_guard<std::mutex> lock(wireMutex_);
            c->fd = fd;
        }
        sendHandshake(c);
    }
}

void Client::sendHandshake(Conn* c) {
    std::string body = buildHandshake(platformName(), cache_.get(), curOpts_.get());
    write(c, PackageType::Handshake, body);
}

void Client::onRead(Conn* c, ssize_t nread, const char* data) {
    if (nread < 0) {
        std::string reason = nread == UV_EOF ? "closed by server" : uv_strerror(int(nread));
        if (working_) {
            connectionLost(PC_EV_UNEXPECTED_DISCONNECT, reason);
        } else {
            attemptFailed(reason);
        }
        return;
    }
    lastReceived_ = uv_now(&loop_);
    // Plaintext goes straight into the decoder's buffer, and packages are read
    // where they lie.
    std::string& in = c->decoder.input();
    const size_t before = in.size();
    if (c->tls) {
        bool wasEstablished, established;
        TlsSession::Status st;
        std::string error;
        {
            std::lock_guard<std::mutex> lock(wireMutex_);
            wasEstablished = c->tls->established();
            std::string net;
            st = c->tls->receive(data, size_t(nread), in, net);
            if (!net.empty()) sendBytes(c, net.data(), net.size());
            established = c->tls->established();
            if (st == TlsSession::Status::Error) error = c->tls->error();
        }
        if (st == TlsSession::Status::Error) {
            if (working_) {
                connectionLost(PC_EV_UNEXPECTED_DISCONNECT, error);
            } else {
                attemptFailed(error);
            }
            return;
        }
        if (!wasEstablished && established) sendHandshake(c);
        if (st == TlsSession::Status::Closed && in.size() == before) {
            if (working_) {
                connectionLost(PC_EV_UNEXPECTED_DISCONNECT, "closed by server");
            } else {
                attemptFailed("closed by server");
            }
            return;
        }
    } else {
        in.append(data, size_t(nread));
    }
    if (in.size() == before) return;
    std::vector<PackageView> pkgs;
    if (c->decoder.parse(pkgs) != PackageDecoder::Result::Ok) {
        connectionLost(PC_EV_PROTO_ERROR, "bad package type");
        return;
    }
    for (const PackageView& pkg : pkgs) {
        if (conn_ != c) return;  // closed while handling an earlier package
        handlePackage(c, pkg);
    }
}

void Client::handlePackage(Conn* c, const PackageView& pkg) {
    switch (pkg.type) {
        case PackageType::Handshake:
            if (working_) {
                connectionLost(PC_EV_PROTO_ERROR, "handshake after handshake");
            } else {
                handleHandshake(c, std::string(pkg.body, pkg.size));
            }
            break;
        case PackageType::Heartbeat:
            break;  // lastReceived_ is already up to date
        case PackageType::Data:
            if (!working_) {
                connectionLost(PC_EV_PROTO_ERROR, "data before handshake");
            } else {
                handleData(c, pkg.body, pkg.size);
            }
            break;
        case PackageType::Kick:
            connectionLost(PC_EV_KICKED_BY_SERVER, std::string(pkg.body, pkg.size));
            break;
        case PackageType::HandshakeAck:
            connectionLost(PC_EV_PROTO_ERROR, "unexpected handshake ack");
            break;
    }
}

void Client::handleHandshake(Conn* c, const std::string& body) {
    auto session = std::make_shared<Session>();
    std::string newCache;
    switch (parseHandshake(body, cache_.get(), *session, newCache)) {
        case HandshakeResult::Malformed:
            connectionLost(PC_EV_PROTO_ERROR, "malformed handshake");
            return;
        case HandshakeResult::Refused:
            attemptFailed("handshake refused: " + body);
            return;
        case HandshakeResult::Ok:
            break;
    }
    if (!newCache.empty() && config_.local_storage_cb != nullptr) {
        size_t len = newCache.size();
        if (config_.local_storage_cb(PC_LOCAL_STORAGE_OP_WRITE, &newCache[0], &len, config_.ls_ex_data) != 0) {
            logf(PC_LOG_WARN, "handshake cache not written");
        }
    }
    int heartbeat = session->heartbeat;
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        session_ = session;
    }
    if (!write(c, PackageType::HandshakeAck, std::string())) return;
    uv_timer_stop(&connTimer_);
    working_ = true;
    retries_ = 0;
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        link_ = c;
        linkSession_ = std::move(session);
        nextId_ = 1;
    }
    lastReceived_ = uv_now(&loop_);
    if (heartbeat > 0) {
        uint64_t ms = uint64_t(heartbeat) * 1000;
        uv_timer_start(&heartbeatTimer_, &Client::onHeartbeat, ms, ms);
    }
    uv_timer_start(&requestTimer_, &Client::onRequestCheck, kRequestCheckMs, kRequestCheckMs);
    setState(PC_ST_CONNECTED);
    fire(PC_EV_CONNECTED, "connected", nullptr);
}

void Client::handleData(Conn*, const char* data, size_t size) {
    Message msg;
    size_t bodyPos = 0;
    if (!decodeMessageHead(data, size, msg, bodyPos)) {
        connectionLost(PC_EV_PROTO_ERROR, "malformed message");
        return;
    }
    const char* body = data + bodyPos;
    const size_t bodySize = size - bodyPos;
    std::shared_ptr<const Session> keep = session_;
    const Session& session = *keep;
    if (msg.type == MessageType::Response) {
        std::unique_ptr<pc_request_s> req;
        {
            BriefLock lock(linkMutex_);
            auto it = pending_.find(msg.id);
            if (it == pending_.end()) return;  // timed out already
            req = std::move(it->second);
            pending_.erase(it);
        }
        if (session.serverProtos.has(req->route)) {
            JsonPtr obj = session.serverProtos.decode(req->route, body, bodySize);
            if (!obj) {
                finish(std::move(req), PC_RC_ERROR, nullptr);
                return;
            }
            text_ = jsonDump(obj.get());
        } else {
            text_.assign(body, bodySize);
        }
        finish(std::move(req), PC_RC_OK, text_.c_str());
        return;
    }
    if (msg.type == MessageType::Push) {
        std::string route = msg.route;
        if (msg.compressed) {
            auto it = session.codeToRoute.find(msg.routeCode);
            if (it == session.codeToRoute.end()) {
                connectionLost(PC_EV_PROTO_ERROR, "unknown route code");
                return;
            }
            route = it->second;
        }
        if (session.serverProtos.has(route)) {
            JsonPtr obj = session.serverProtos.decode(route, body, bodySize);
            if (!obj) {
                connectionLost(PC_EV_PROTO_ERROR, "push does not fit its protos");
                return;
            }
            text_ = jsonDump(obj.get());
        } else {
            text_.assign(body, bodySize);
        }
        fire(PC_EV_USER_DEFINED_PUSH, route.c_str(), text_.c_str());
        return;
    }
    logf(PC_LOG_WARN, "ignored a message of type %d from the server", int(msg.type));
}

// A request that waited in the command queue.
void Client::sendRequest(std::unique_ptr<pc_request_s> req) {
    std::string msg = std::move(req->msg);
    int rc = submit(req, msg.c_str());
    if (rc != PC_RC_OK) finish(std::move(req), rc == kNoLink ? PC_RC_RESET : rc, nullptr);
}

// Encodes the request and writes it to the link, on the calling thread; it
// then waits in pending_ for its response. kNoLink (req untouched) when
// there is no link; any other error is the request's result.
int Client::submit(std::unique_ptr<pc_request_s>& req, const char* text) {
    BriefLock::acquire(linkMutex_);
    std::unique_lock<std::mutex> lock(linkMutex_, std::adopt_lock);
    if (link_ == nullptr || !linkSession_) return kNoLink;
    const Session& session = *linkSession_;
    Message msg;
    msg.type = MessageType::Request;
    auto code = session.routeToCode.find(req->route);
    if (code != session.routeToCode.end()) {
        msg.compressed = true;
        msg.routeCode = code->second;
    } else {
        msg.route = req->route;
    }
    const char* body = text;
    size_t bodySize = strlen(text);
    if (session.clientProtos.has(req->route)) {
        JsonPtr obj = jsonParse(text);
        if (!obj) return PC_RC_INVALID_JSON;
        if (!session.clientProtos.encode(req->route, obj.get(), msg.body)) return PC_RC_ERROR;
        body = msg.body.data();
        bodySize = msg.body.size();
    }
    msg.id = nextId_;
    std::string pkg;
    int rc = appendDataPackage(msg, body, bodySize, pkg);
    if (rc != PC_RC_OK) return rc;
    req->id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    if (req->timeout != PC_WITHOUT_TIMEOUT) req->deadline = nowMs() + uint64_t(req->timeout) * 1000;
    pending_[req->id] = std::move(req);
    // The wire is taken before the link is let go: requests reach it in the
    // order of their ids, and the connection cannot close in between, while
    // responses are matched meanwhile. A failed encryption breaks the
    // session: the next read fails the link, with this request and the others
    // in flight.
    Conn* c = link_;
    std::lock_guard<std::mutex> wire(wireMutex_);
    lock.unlock();
    transmitRaw(c, pkg.data(), pkg.size());
    return PC_RC_OK;
}

bool Client::write(Conn* c, PackageType type, const std::string& body) {
    std::string error;
    {
        std::lock_guard<std::mutex> lock(wireMutex_);
        if (transmit(c, type, body.data(), body.size())) return true;
        if (c->tls) error = c->tls->error();
    }
    if (working_) {
        connectionLost(PC_EV_UNEXPECTED_DISCONNECT, error);
    } else {
        attemptFailed(error);
    }
    return false;
}

bool Client::transmit(Conn* c, PackageType type, const char* body, size_t size) {
    std::string pkg;
    if (!encodePackage(type, body, size, pkg)) return false;
    return transmitRaw(c, pkg.data(), pkg.size());
}

bool Client::transmitRaw(Conn* c, const char* data, size_t size) {
    if (!c->tls) {
        sendBytes(c, data, size);
        return true;
    }
    net_.clear();
    if (c->tls->send(data, size, net_) != TlsSession::Status::Ok) return false;
    sendBytes(c, net_.data(), net_.size());
    return true;
}

// With wireMutex_ held. Writes straight to the socket while nothing waits
// before these bytes; what it does not take waits in c->out for libuv.
void Client::sendBytes(Conn* c, const char* data, size_t size) {
    if (size == 0 || c->closing || c->fd < 0) return;
    if (c->out.empty() && !c->writing) {
        ssize_t n;
        do {
            n = ::send(c->fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            // A broken connection shows on the read side.
            if (errno != EAGAIN && errno != EWOULDBLOCK) return;
            n = 0;
        }
        data += n;
        size -= size_t(n);
        if (size == 0) return;
    }
    c->out.append(data, size);
    if (onLoopThread()) {
        flush(c);
    } else {
        post(Command{Command::Flush, nullptr, nullptr});
    }
}

// Loop thread, wireMutex_ held: hands c->out to libuv.
void Client::flush(Conn* c) {
    if (c->writing || c->out.empty() || c->closing || c->fd < 0) return;
    auto w = std::make_unique<WriteReq>();
    w->conn = c;
    w->data.swap(c->out);
    w->req.data = w.get();
    uv_buf_t buf = uv_buf_init(&w->data[0], static_cast<unsigned>(w->data.size()));
    if (uv_write(&w->req, reinterpret_cast<uv_stream_t*>(&c->tcp), &buf, 1, &Client::onWritten) == 0) {
        c->writing = true;
        w.release();  // freed by onWritten
    }
}

void Client::onWritten(uv_write_t* req, int) {
    std::unique_ptr<WriteReq> w(static_cast<WriteReq*>(req->data));
    Conn* c = w->conn;
    Client* self = c->owner;
    std::lock_guard<std::mutex> lock(self->wireMutex_);
    c->writing = false;
    self->flush(c);
}

void Client::closeConn(bool graceful) {
    uv_timer_stop(&connTimer_);
    uv_timer_stop(&heartbeatTimer_);
    uv_timer_stop(&requestTimer_);
    working_ = false;
    Conn* c = conn_;
    conn_ = nullptr;
    if (c == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(linkMutex_);
        if (link_ == c) {
            link_ = nullptr;
            linkSession_.reset();
        }
    }
    {
        std::lock_guard<std::mutex> lock(wireMutex_);
        if (graceful && c->tls && c->fd >= 0 && !c->writing && c->out.empty()) {
            std::string net;
            c->tls->shutdown(net);
            if (!net.empty()) {
                ssize_t n = ::send(c->fd, net.data(), net.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                (void)n;  // best effort, as the socket closes next
            }
        }
        c->fd = -1;
    }
    c->close();
}

void Client::attemptFailed(const std::string& reason) {
    logf(PC_LOG_ERROR, "connection to %s:%d failed: %s", curHost_.c_str(), curPort_, reason.c_str());
    closeConn(false);
    failPending(PC_RC_RESET);
    fire(PC_EV_CONNECT_ERROR, reason.c_str(), nullptr);
    scheduleReconnect();
}

void Client::connectionLost(int ev, const std::string& reason) {
    logf(ev == PC_EV_KICKED_BY_SERVER ? PC_LOG_INFO : PC_LOG_ERROR, "connection to %s:%d lost: %s", curHost_.c_str(),
         curPort_, reason.c_str());
    closeConn(false);
    failPending(PC_RC_RESET);
    setState(PC_ST_INITED);
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        session_.reset();
    }
    fire(ev, reason.c_str(), nullptr);
    if (ev == PC_EV_UNEXPECTED_DISCONNECT && config_.enable_reconn && state() == PC_ST_INITED) {
        setState(PC_ST_CONNECTING);
        retries_ = 0;
        scheduleReconnect();
    }
}

void Client::scheduleReconnect() {
    bool retry = config_.enable_reconn && (config_.reconn_max_retry < 0 || retries_ < config_.reconn_max_retry);
    if (!retry) {
        setState(PC_ST_INITED);
        fire(PC_EV_CONNECT_FAILED, "gave up connecting", nullptr);
        return;
    }
    uint64_t delay = uint64_t(config_.reconn_delay > 0 ? config_.reconn_delay : 0);
    if (config_.reconn_exp_backoff) {
        for (int i = 0; i < retries_ && delay < uint64_t(config_.reconn_delay_max); ++i) delay *= 2;
    }
    if (config_.reconn_delay_max > 0 && delay > uint64_t(config_.reconn_delay_max)) {
        delay = uint64_t(config_.reconn_delay_max);
    }
    ++retries_;
    setState(PC_ST_CONNECTING);
    uv_timer_start(&reconnTimer_, &Client::onReconnect, delay * 1000, 0);
}

void Client::disconnectNow() {
    int s = state();
    if (s != PC_ST_CONNECTING && s != PC_ST_CONNECTED) return;
    setState(PC_ST_DISCONNECTING);
    uv_timer_stop(&reconnTimer_);
    closeConn(true);
    failPending(PC_RC_RESET);
    {
        std::lock_guard<std::mutex> lock(sessionMutex_);
        session_.reset();
    }
    setState(PC_ST_INITED);
    fire(PC_EV_DISCONNECT, "disconnected", nullptr);
}

void Client::onConnTimeout(uv_timer_t* t) { static_cast<Client*>(t->data)->attemptFailed("connect timeout"); }

void Client::onHeartbeat(uv_timer_t* t) {
    auto self = static_cast<Client*>(t->data);
    if (self->conn_ == nullptr || !self->working_) return;
    uint64_t interval = uv_timer_get_repeat(t);
    if (uv_now(&self->loop_) - self->lastReceived_ > 2 * interval) {
        self->connectionLost(PC_EV_UNEXPECTED_DISCONNECT, "heartbeat timeout");
        return;
    }
    self->write(self->conn_, PackageType::Heartbeat, std::string());
}

void Client::onRequestCheck(uv_timer_t* t) {
    auto self = static_cast<Client*>(t->data);
    uint64_t now = nowMs();
    std::vector<std::unique_ptr<pc_request_s>> expired;
    {
        std::lock_guard<std::mutex> lock(self->linkMutex_);
        for (auto it = self->pending_.begin(); it != self->pending_.end();) {
            if (it->second->deadline != 0 && it->second->deadline <= now) {
                expired.push_back(std::move(it->second));
                it = self->pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& req : expired) self->finish(std::move(req), PC_RC_TIMEOUT, nullptr);
}

void Client::onReconnect(uv_timer_t* t) {
    auto self = static_cast<Client*>(t->data);
    if (self->state() == PC_ST_CONNECTING && self->conn_ == nullptr) self->startAttempt();
}

}  // namespace pomelo
