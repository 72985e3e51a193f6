/*
 * Keeps one process-wide pomelo client and carries messages between it and a script handler
 * through two mutex-guarded queues. postMsg appends requests to the outgoing queue.
 * processRequstCallback, called repeatedly from the main thread, sends them while the client is
 * connected and then drains the incoming queue into the handler. The client's event callback and
 * request callback fill the incoming queue with pushes, connection-status texts and successful
 * replies. The pomelo session cache is kept in a local file through local_storage_cb.
 */
#include "host/CNetWorkSocket.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pomelo/pomelo.h"

namespace {

constexpr int kRequestTimeoutSeconds = 10;
constexpr const char* kCacheFile = "pomelo.dat";
constexpr size_t kCacheChunk = 1024;

// The transport thread appends to the incoming queue while the main thread
// may be taking it, which holds the mutex for a swap only: spinning that out
// spares the transport thread a sleep and a wake-up per response.
void lockBriefly(std::mutex& m) {
    // Two hundred try_lock attempts, with a CPU pause on x86 between them, before falling back to
    // a blocking lock.
    for (int i = 0; i < 200; ++i) {
        if (m.try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    m.lock();
}

pc_client_config_t clientConfig() {
    pc_client_config_t c;
    c.conn_timeout = 30;
    // Reconnection is off, so a dropped connection is only reported as a connectStatus message.
    c.enable_reconn = 0;
    c.reconn_max_retry = -1;
    c.reconn_delay = 2;
    c.reconn_delay_max = 30;
    c.reconn_exp_backoff = 1;
    c.enable_polling = 0;
    c.local_storage_cb = local_storage_cb;
    c.ls_ex_data = nullptr;
    c.transport_name = PC_TR_NAME_UV_TLS;
    return c;
}

}  // namespace

CNetWorkSocket* CNetWorkSocket::m_pInstance = nullptr;
std::mutex CNetWorkSocket::request_queue_mutex;
std::mutex CNetWorkSocket::reponse_queue_mutex;

void CNetWorkSocket::FreeClient::operator()(pc_client_t* c) const { std::free(c); }

CNetWorkSocket* CNetWorkSocket::getInstance() {
    if (m_pInstance == nullptr) {
        m_pInstance = new CNetWorkSocket();  // lives for the process
    }
    return m_pInstance;
}

CNetWorkSocket::CNetWorkSocket() {
    pc_lib_init(nullptr, nullptr, nullptr, nullptr);
    pc_lib_set_default_log_level(PC_LOG_ERROR);
}

bool CNetWorkSocket::connect(const char* host, int port) {
    disconnect();
    host_ = host != nullptr ? host : "";
    port_ = port;
    client_.reset(static_cast<pc_client_t*>(std::malloc(pc_client_size())));
    // disconnect has just cleared the flag, so an allocation failure returns false.
    if (!client_) return connected_.load();
    pc_client_config_t config = clientConfig();
    pc_client_init(client_.get(), nullptr, &config);
    eventHandlerId_ = pc_client_add_ev_handler(client_.get(), onEventCallback, nullptr, nullptr);
    pc_client_connect(client_.get(), host_.c_str(), port, nullptr);
    // The result is only what onEventCallback has reported by this point; later changes show up in
    // getStatus and the connectStatus messages.
    return connected_.load();
}

void CNetWorkSocket::disconnect() {
    if (client_) {
        pc_client_disconnect(client_.get());
        if (eventHandlerId_ >= 0) {
            pc_client_rm_ev_handler(client_.get(), eventHandlerId_);
            eventHandlerId_ = -1;
        }
        pc_client_cleanup(client_.get());
        client_.reset();
    }
    connected_.store(false);
}

void CNetWorkSocket::addListener(const char*) {}

void CNetWorkSocket::postMsg(const char* route, const char* msg) {
    if (route == nullptr || msg == nullptr) {
        std::fprintf(stderr, "CNetWorkSocket::postMsg: refused a request without %s\n",
                     route == nullptr ? "route" : "message");
        return;
    }
    addData(route, msg, 1);
}

void CNetWorkSocket::setTrustedCAFile(const std::string& path) { pc_lib_set_tls_ca_file(path.c_str()); }

void CNetWorkSocket::registerScriptRequstCallbackHandler(int handler) { handler_.reset(handler); }

void CNetWorkSocket::processRequstCallback() {
    if (!client_) return;

    // Requests wait in the queue while the client is not connected; incoming messages are still
    // drained below.
    if (pc_client_state(client_.get()) == PC_ST_CONNECTED) {
        std::vector<recvDataInfo> batch;
        {
            std::lock_guard<std::mutex> lock(request_queue_mutex);
            batch.swap(outgoing_);
        }
        size_t sent = 0;
        for (; sent < batch.size(); ++sent) {
            if (pc_request_with_timeout(client_.get(), batch[sent].route.c_str(), batch[sent].msg.c_str(), nullptr,
                                        kRequestTimeoutSeconds, ::requstCallback) != 0) {
                break;
            }
        }
        if (sent < batch.size()) {
            std::lock_guard<std::mutex> lock(request_queue_mutex);
            // The unsent tail goes after anything queued while the batch was being sent, so those
            // newer requests are tried before the retried ones.
            outgoing_.insert(outgoing_.end(), std::make_move_iterator(batch.begin() + long(sent)),
                             std::make_move_iterator(batch.end()));
        }
    }

    // The atomic flag lets a frame with nothing received skip the mutex.
    if (!incomingWaiting_.load(std::memory_order_acquire)) return;
    std::vector<recvDataInfo> arrived;
    {
        std::lock_guard<std::mutex> lock(reponse_queue_mutex);
        arrived.swap(incoming_);
        // The flag is cleared under the same lock as the swap, so a push that sets it afterwards
        // is never missed.
        incomingWaiting_.store(false, std::memory_order_relaxed);
    }
    for (const recvDataInfo& d : arrived) {
        requstCallback(d.route.c_str(), d.msg.c_str());
    }
}

void CNetWorkSocket::requstCallback(const char* route, const char* msg) { handler_.call({route, msg}); }

const char* CNetWorkSocket::getIp() const { return host_.c_str(); }

int CNetWorkSocket::getPort() const { return port_; }

int CNetWorkSocket::getStatus() const { return client_ ? pc_client_state(client_.get()) : -1; }

void CNetWorkSocket::addData(const char* route, const char* msg, int queue) {
    recvDataInfo d{route != nullptr ? route : "", msg != nullptr ? msg : ""};
    // A non-zero queue selects the outgoing requests, and zero selects the incoming messages for
    // the handler.
    if (queue != 0) {
        std::lock_guard<std::mutex> lock(request_queue_mutex);
        outgoing_.push_back(std::move(d));
    } else {
        lockBriefly(reponse_queue_mutex);
        // adopt_lock takes over the mutex lockBriefly already holds, so the guard unlocks it on
        // scope exit.
        std::lock_guard<std::mutex> lock(reponse_queue_mutex, std::adopt_lock);
        incoming_.push_back(std::move(d));
        incomingWaiting_.store(true, std::memory_order_release);
    }
}

void onEventCallback(pc_client_t*, int event, void*, const char* text1, const char* text2) {
    CNetWorkSocket* net = CNetWorkSocket::getInstance();
    if (event == PC_EV_USER_DEFINED_PUSH) {
        net->addData(text1, text2, 0);
        return;
    }
    // Any event other than PC_EV_CONNECTED clears the connected flag, e.g. a disconnect or a
    // failed connect.
    net->setConnected(event == PC_EV_CONNECTED);
    char text[128] = {0};
    // The handler sees the raw event code, e.g. event 5 becomes {"data":[5]} on route
    // "connectStatus".
    std::snprintf(text, sizeof text, "{\"data\":[%d]}", event);
    net->addData("connectStatus", text, 0);
}

void requstCallback(const pc_request_t* request, int resultCode, const char* response) {
    if (resultCode != PC_RC_OK) return;  // failures and timeouts reach no one
    const char* route = pc_request_route(request);
    // Replies to the szRouteLog route are dropped, as are replies whose route is unknown.
    if (route == nullptr || std::strcmp(route, CNetWorkSocket::szRouteLog) == 0) return;
    CNetWorkSocket::getInstance()->addData(route, response, 0);
}

int local_storage_cb(int operation, char* data, size_t* length, void*) {
    if (length == nullptr) return -1;
    if (operation == PC_LOCAL_STORAGE_OP_WRITE) {
        if (data == nullptr && *length > 0) return -1;
        FILE* f = std::fopen(kCacheFile, "w");
        if (f == nullptr) return -1;
        bool ok = std::fwrite(data, 1, *length, f) == *length;
        ok = std::fclose(f) == 0 && ok;
        return ok ? 0 : -1;
    }
    // With a buffer, *length on entry is its size: never copy past it.
    size_t capacity = data != nullptr ? *length : 0;
    FILE* f = std::fopen(kCacheFile, "r");
    *length = 0;
    if (f == nullptr) return -1;
    char chunk[kCacheChunk];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (data != nullptr) {
            // For example, a 3000-byte file read into a 2048-byte buffer copies two 1024-byte
            // chunks, then stops with *length = 2048.
            if (*length >= capacity) break;
            size_t take = n < capacity - *length ? n : capacity - *length;
            std::memcpy(data + *length, chunk, take);
            *length += take;
        } else {
            *length += n;
        }
    }
    std::fclose(f);
    // An empty or missing file reports -1 in both modes.
    return *length > 0 ? 0 : -1;
}
