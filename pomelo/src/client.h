// One pomelo client: its transport thread runs a libuv loop that owns the
// connection and the timers and reads everything the server sends. Once the
// link is up a request goes out on the caller's own thread (encoded,
// encrypted and written to the socket), so that it costs no hop to the
// transport thread, which may well be asleep. Connecting, disconnecting and
// everything the link's state decides go through the command queue.
#pragma once

#include <uv.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "handshake.h"
#include "package.h"
#include "pomelo/pomelo.h"
#include "transport/tls_session.h"

struct pc_request_s {
    pc_client_t* client = nullptr;
    std::string route;
    std::string msg;  // kept only while the request waits in the command queue
    void* exData = nullptr;
    int timeout = PC_WITHOUT_TIMEOUT;
    pc_request_cb_t cb = nullptr;
    uint32_t id = 0;
    uint64_t deadline = 0;  // monotonic ms (nowMs); 0: none
};

namespace pomelo {

struct Conn;

class Client {
public:
    Client(pc_client_t* self, void* exData, const pc_client_config_t& config);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    int connect(const char* host, int port, const char* handshakeOpts);
    int disconnect();
    int state() const { return state_.load(); }
    void* exData() const { return exData_; }
    int addHandler(pc_event_cb_t cb, void* exData, pc_ev_handler_destructor_t destructor);
    int removeHandler(int id);
    int request(const char* route, const char* msg, void* exData, int timeout, pc_request_cb_t cb);
    bool onLoopThread() const { return std::this_thread::get_id() == thread_.get_id(); }

    // Loop-thread side, used by the connection's callbacks.
    void onResolved(Conn* c, int status, struct addrinfo* res);
    void onConnected(Conn* c, int status);
    void onRead(Conn* c, ssize_t nread, const char* data);

private:
    struct Handler {
        int id;
        pc_event_cb_t cb;
        void* exData;
        pc_ev_handler_destructor_t destructor;
    };
    struct Command {
        enum Kind { Connect, Disconnect, Request, Fail, Flush, Stop } kind;
        std::unique_ptr<pc_request_s> req;
        std::function<void()> done;
        int rc = PC_RC_OK;  // Fail: the request's result
    };

    void post(Command cmd);
    static void onWake(uv_async_t* h);
    void runCommands();
    void run();

    void startAttempt();
    void sendHandshake(Conn* c);
    void handlePackage(Conn* c, const PackageView& pkg);
    void handleHandshake(Conn* c, const std::string& body);
    void handleData(Conn* c, const char* data, size_t size);
    void sendRequest(std::unique_ptr<pc_request_s> req);
    int submit(std::unique_ptr<pc_request_s>& req, const char* msg);
    void complete(std::unique_ptr<pc_request_s> req, int rc);
    bool write(Conn* c, PackageType type, const std::string& body);
    // With wireMutex_ held: encrypts and writes one package, or a package
    // encoded already.
    bool transmit(Conn* c, PackageType type, const char* body, size_t size);
    bool transmitRaw(Conn* c, const char* data, size_t size);
    void sendBytes(Conn* c, const char* data, size_t size);
    void flush(Conn* c);
    static void onWritten(uv_write_t* req, int status);

    void attemptFailed(const std::string& reason);
    void connectionLost(int ev, const std::string& reason);
    void disconnectNow();
    void closeConn(bool graceful);
    void scheduleReconnect();
    void failPending(int rc);
    void fire(int ev, const char* arg1, const char* arg2);
    void finish(std::unique_ptr<pc_request_s> req, int rc, const char* resp);
    void setState(int s) { state_.store(s); }

    static void onConnTimeout(uv_timer_t* t);
    static void onHeartbeat(uv_timer_t* t);
    static void onRequestCheck(uv_timer_t* t);
    static void onReconnect(uv_timer_t* t);

    pc_client_t* self_;
    void* exData_;
    pc_client_config_t config_;
    std::atomic<int> state_{PC_ST_INITED};

    std::recursive_mutex handlersMutex_;
    std::vector<Handler> handlers_;
    int nextHandlerId_ = 0;

    std::mutex commandsMutex_;
    std::deque<Command> commands_;

    // Routes the current session can send, read by request() on other threads.
    std::mutex sessionMutex_;
    std::shared_ptr<const Session> session_;

    // The link as every thread sees it: the connection whose handshake is done
    // and its session, the requests in flight and their ids.
    std::mutex linkMutex_;
    Conn* link_ = nullptr;
    std::shared_ptr<const Session> linkSession_;
    uint32_t nextId_ = 1;
    std::unordered_map<uint32_t, std::unique_ptr<pc_request_s>> pending_;
    // Every use of a connection's TLS session and socket; taken after
    // linkMutex_ when both are held.
    std::mutex wireMutex_;
    std::string net_;   // ciphertext being written
    std::string text_;  // loop thread: the text a callback is handed

    // Loop thread only.
    uv_loop_t loop_;
    uv_async_t wake_;
    uv_timer_t connTimer_;
    uv_timer_t heartbeatTimer_;
    uv_timer_t requestTimer_;
    uv_timer_t reconnTimer_;
    std::string host_;  // set by connect() under commandsMutex_
    int port_ = 0;
    JsonPtr userOpts_;
    std::string curHost_;  // the attempt's copies, loop thread only
    int curPort_ = 0;
    JsonPtr curOpts_;
    JsonPtr cache_;
    Conn* conn_ = nullptr;
    bool working_ = false;  // handshake done on conn_
    uint64_t lastReceived_ = 0;
    int retries_ = 0;
    bool stopping_ = false;

    std::thread thread_;
};

}  // namespace pomelo
