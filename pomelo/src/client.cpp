#include "client.h"

#include <pthread.h>
#include <signal.h>

#include <future>

#include "lib.h"
#include "message.h"

namespace pomelo {

namespace {
constexpr uint64_t kRequestCheckMs = 50;
constexpr size_t kMaxCacheSize = 16 * 1024 * 1024;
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
  std::unique_ptr<TlsSession> tls;
  PackageDecoder decoder;
  char readBuf[65536];
};

namespace {

struct WriteReq {
  uv_write_t req;
  std::string data;
};

void onWritten(uv_write_t* req, int) { std::unique_ptr<WriteReq> owned(static_cast<WriteReq*>(req->data)); }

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
    if (cmd.req) finish(std::move(cmd.req), PC_RC_RESET, nullptr);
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
      if (cmd.req) finish(std::move(cmd.req), PC_RC_RESET, nullptr);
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

int Client::request(const char* route, const char* msg, void* exData, int timeout,
                    pc_request_cb_t cb) {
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
  req->msg = msg;
  req->exData = exData;
  req->timeout = timeout;
  req->cb = cb;
  post(Command{Command::Request, std::move(req), nullptr});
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

void Client::finish(std::unique_ptr<pc_request_s> req, int rc, const char* resp) {
  req->cb(req.get(), rc, resp);
}

void Client::failPending(int rc) {
  auto pending = std::move(pending_);
  pending_.clear();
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
    if (config_.local_storage_cb(PC_LOCAL_STORAGE_OP_READ, nullptr, &len, config_.ls_ex_data) == 0 &&
        len > 0 && len <= kMaxCacheSize) {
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
  int r = uv_getaddrinfo(&loop_, &conn_->gai,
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
  uv_read_start(reinterpret_cast<uv_stream_t*>(&c->tcp),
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
  if (config_.transport_name == PC_TR_NAME_UV_TLS) {
    std::string err;
    c->tls = TlsSession::create(curHost_, tlsOptions(), err);
    if (!c->tls) {
      attemptFailed(err);
      return;
    }
    std::string net;
    if (c->tls->start(net) != TlsSession::Status::Ok) {
      attemptFailed(c->tls->error());
      return;
    }
    writeNet(c, std::move(net));
  } else {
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
  std::string plainBuf;
  const char* plain = data;
  size_t plainSize = size_t(nread);
  if (c->tls) {
    bool wasEstablished = c->tls->established();
    std::string net;
    TlsSession::Status st = c->tls->receive(data, size_t(nread), plainBuf, net);
    if (!net.empty()) writeNet(c, std::move(net));
    if (st == TlsSession::Status::Error) {
      if (working_) {
        connectionLost(PC_EV_UNEXPECTED_DISCONNECT, c->tls->error());
      } else {
        attemptFailed(c->tls->error());
      }
      return;
    }
    if (!wasEstablished && c->tls->established()) sendHandshake(c);
    if (st == TlsSession::Status::Closed && plainBuf.empty()) {
      if (working_) {
        connectionLost(PC_EV_UNEXPECTED_DISCONNECT, "closed by server");
      } else {
        attemptFailed("closed by server");
      }
      return;
    }
    plain = plainBuf.data();
    plainSize = plainBuf.size();
  }
  if (plainSize == 0) return;
  std::vector<Package> pkgs;
  if (c->decoder.feed(plain, plainSize, pkgs) != PackageDecoder::Result::Ok) {
    connectionLost(PC_EV_PROTO_ERROR, "bad package type");
    return;
  }
  for (Package& pkg : pkgs) {
    if (conn_ != c) return;  // closed while handling an earlier package
    handlePackage(c, pkg);
  }
}

void Client::handlePackage(Conn* c, Package& pkg) {
  switch (pkg.type) {
    case PackageType::Handshake:
      if (working_) {
        connectionLost(PC_EV_PROTO_ERROR, "handshake after handshake");
      } else {
        handleHandshake(c, pkg.body);
      }
      break;
    case PackageType::Heartbeat:
      break;  // lastReceived_ is already up to date
    case PackageType::Data:
      if (!working_) {
        connectionLost(PC_EV_PROTO_ERROR, "data before handshake");
      } else {
        handleData(c, pkg.body);
      }
      break;
    case PackageType::Kick:
      connectionLost(PC_EV_KICKED_BY_SERVER, pkg.body);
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
    if (config_.local_storage_cb(PC_LOCAL_STORAGE_OP_WRITE, &newCache[0], &len,
                                 config_.ls_ex_data) != 0) {
      logf(PC_LOG_WARN, "handshake cache not written");
    }
  }
  int heartbeat = session->heartbeat;
  {
    std::lock_guard<std::mutex> lock(sessionMutex_);
    session_ = std::move(session);
  }
  if (!write(c, PackageType::HandshakeAck, std::string())) return;
  uv_timer_stop(&connTimer_);
  working_ = true;
  retries_ = 0;
  nextId_ = 1;
  lastReceived_ = uv_now(&loop_);
  if (heartbeat > 0) {
    uint64_t ms = uint64_t(heartbeat) * 1000;
    uv_timer_start(&heartbeatTimer_, &Client::onHeartbeat, ms, ms);
  }
  uv_timer_start(&requestTimer_, &Client::onRequestCheck, kRequestCheckMs, kRequestCheckMs);
  setState(PC_ST_CONNECTED);
  fire(PC_EV_CONNECTED, "connected", nullptr);
}

void Client::handleData(Conn*, const std::string& body) {
  Message msg;
  if (!decodeMessage(body.data(), body.size(), msg)) {
    connectionLost(PC_EV_PROTO_ERROR, "malformed message");
    return;
  }
  std::shared_ptr<const Session> keep = session_;
  const Session& session = *keep;
  if (msg.type == MessageType::Response) {
    auto it = pending_.find(msg.id);
    if (it == pending_.end()) return;  // timed out already
    std::unique_ptr<pc_request_s> req = std::move(it->second);
    pending_.erase(it);
    if (session.serverProtos.has(req->route)) {
      JsonPtr obj = session.serverProtos.decode(req->route, msg.body.data(), msg.body.size());
      if (!obj) {
        finish(std::move(req), PC_RC_ERROR, nullptr);
        return;
      }
      std::string text = jsonDump(obj.get());
      finish(std::move(req), PC_RC_OK, text.c_str());
    } else {
      finish(std::move(req), PC_RC_OK, msg.body.c_str());
    }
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
      JsonPtr obj = session.serverProtos.decode(route, msg.body.data(), msg.body.size());
      if (!obj) {
        connectionLost(PC_EV_PROTO_ERROR, "push does not fit its protos");
        return;
      }
      std::string text = jsonDump(obj.get());
      fire(PC_EV_USER_DEFINED_PUSH, route.c_str(), text.c_str());
    } else {
      fire(PC_EV_USER_DEFINED_PUSH, route.c_str(), msg.body.c_str());
    }
    return;
  }
  logf(PC_LOG_WARN, "ignored a message of type %d from the server", int(msg.type));
}

void Client::sendRequest(std::unique_ptr<pc_request_s> req) {
  if (!working_ || conn_ == nullptr) {
    finish(std::move(req), PC_RC_RESET, nullptr);
    return;
  }
  std::shared_ptr<const Session> keep = session_;
  const Session& session = *keep;
  Message msg;
  msg.type = MessageType::Request;
  auto code = session.routeToCode.find(req->route);
  if (code != session.routeToCode.end()) {
    msg.compressed = true;
    msg.routeCode = code->second;
  } else {
    msg.route = req->route;
  }
  if (session.clientProtos.has(req->route)) {
    JsonPtr obj = jsonParse(req->msg);
    if (!obj) {
      finish(std::move(req), PC_RC_INVALID_JSON, nullptr);
      return;
    }
    if (!session.clientProtos.encode(req->route, obj.get(), msg.body)) {
      finish(std::move(req), PC_RC_ERROR, nullptr);
      return;
    }
  } else {
    msg.body = req->msg;
  }
  req->id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  msg.id = req->id;
  std::string encoded;
  if (!encodeMessage(msg, encoded)) {
    finish(std::move(req), PC_RC_INVALID_ROUTE, nullptr);
    return;
  }
  if (encoded.size() > kMaxPackageBody) {
    finish(std::move(req), PC_RC_INVALID_ARG, nullptr);
    return;
  }
  if (req->timeout != PC_WITHOUT_TIMEOUT) {
    req->deadline = uv_now(&loop_) + uint64_t(req->timeout) * 1000;
  }
  uint32_t id = req->id;
  pending_[id] = std::move(req);
  write(conn_, PackageType::Data, encoded);
}

bool Client::write(Conn* c, PackageType type, const std::string& body) {
  std::string pkg;
  if (!encodePackage(type, body.data(), body.size(), pkg)) return false;
  if (c->tls) {
    std::string net;
    if (c->tls->send(pkg.data(), pkg.size(), net) != TlsSession::Status::Ok) {
      if (working_) {
        connectionLost(PC_EV_UNEXPECTED_DISCONNECT, c->tls->error());
      } else {
        attemptFailed(c->tls->error());
      }
      return false;
    }
    writeNet(c, std::move(net));
  } else {
    writeNet(c, std::move(pkg));
  }
  return true;
}

void Client::writeNet(Conn* c, std::string bytes) {
  if (bytes.empty() || c->closing || !c->tcpOpen) return;
  auto w = std::make_unique<WriteReq>();
  w->data = std::move(bytes);
  w->req.data = w.get();
  uv_buf_t buf = uv_buf_init(&w->data[0], static_cast<unsigned>(w->data.size()));
  if (uv_write(&w->req, reinterpret_cast<uv_stream_t*>(&c->tcp), &buf, 1, onWritten) == 0) {
    w.release();  // freed by onWritten
  }
}

void Client::closeConn(bool graceful) {
  uv_timer_stop(&connTimer_);
  uv_timer_stop(&heartbeatTimer_);
  uv_timer_stop(&requestTimer_);
  working_ = false;
  Conn* c = conn_;
  conn_ = nullptr;
  if (c == nullptr) return;
  if (graceful && c->tls && c->tcpOpen) {
    std::string net;
    c->tls->shutdown(net);
    if (!net.empty()) {
      uv_buf_t buf = uv_buf_init(&net[0], static_cast<unsigned>(net.size()));
      uv_try_write(reinterpret_cast<uv_stream_t*>(&c->tcp), &buf, 1);
    }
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
  logf(ev == PC_EV_KICKED_BY_SERVER ? PC_LOG_INFO : PC_LOG_ERROR, "connection to %s:%d lost: %s",
       curHost_.c_str(), curPort_, reason.c_str());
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
  bool retry = config_.enable_reconn &&
               (config_.reconn_max_retry < 0 || retries_ < config_.reconn_max_retry);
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

void Client::onConnTimeout(uv_timer_t* t) {
  static_cast<Client*>(t->data)->attemptFailed("connect timeout");
}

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
  uint64_t now = uv_now(&self->loop_);
  std::vector<std::unique_ptr<pc_request_s>> expired;
  for (auto it = self->pending_.begin(); it != self->pending_.end();) {
    if (it->second->deadline != 0 && it->second->deadline <= now) {
      expired.push_back(std::move(it->second));
      it = self->pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& req : expired) self->finish(std::move(req), PC_RC_TIMEOUT, nullptr);
}

void Client::onReconnect(uv_timer_t* t) {
  auto self = static_cast<Client*>(t->data);
  if (self->state() == PC_ST_CONNECTING && self->conn_ == nullptr) self->startAttempt();
}

}  // namespace pomelo
