// The scripts' one link to the game server: a pomelo client over TLS whose
// requests, responses, pushes and connection events pass through two queues
// and are handed to one script handler when the scripts pump.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/script_handler.h"

// The pomelo client's types, as its header names them.
typedef struct pc_client_s pc_client_t;
typedef struct pc_request_s pc_request_t;

class CNetWorkSocket {
public:
    struct recvDataInfo {
        std::string route;  // pomelo route, or "connectStatus"
        std::string msg;    // JSON text
    };

    // The route whose responses are dropped.
    static constexpr const char* szRouteLog = "connector.entryHandler.log";

    static CNetWorkSocket* getInstance();

    // PEM CA certificates that links made afterwards trust besides the system
    // store; "" for none. The server's certificate and host name are always
    // checked.
    static void setTrustedCAFile(const std::string& path);

    bool connect(const char* host, int port);
    void disconnect();
    void addListener(const char* route);
    // Queues a request; a null route or message is refused (it could never be
    // sent and would hold up the queue behind it).
    void postMsg(const char* route, const char* msg);
    // Keeps a script handler reference; the one it replaces is released
    // through the script engine.
    void registerScriptRequstCallbackHandler(int handler);
    void processRequstCallback();
    // Calls the handler with (route, msg); nothing without a handler or a
    // script engine.
    void requstCallback(const char* route, const char* msg);
    const char* getIp() const;
    int getPort() const;
    int getStatus() const;

    // Internal: appends to the outgoing queue when queue is non-zero, else to
    // the incoming queue.
    void addData(const char* route, const char* msg, int queue);
    void setConnected(bool connected) { connected_.store(connected); }

private:
    friend struct CNetWorkSocketTesting;
    struct FreeClient {
        void operator()(pc_client_t* c) const;
    };

    CNetWorkSocket();

    static CNetWorkSocket* m_pInstance;
    static std::mutex request_queue_mutex;  // guards outgoing_
    static std::mutex reponse_queue_mutex;  // guards incoming_

    std::string host_;
    int port_ = 0;
    std::unique_ptr<pc_client_t, FreeClient> client_;
    std::vector<recvDataInfo> incoming_;
    std::vector<recvDataInfo> outgoing_;
    host::ScriptHandler handler_;
    std::atomic<bool> connected_{false};
    int eventHandlerId_ = -1;
    // Set with incoming_ non-empty, both under reponse_queue_mutex: a pump
    // that finds nothing arrived takes no lock, so it never holds up the
    // transport thread.
    std::atomic<bool> incomingWaiting_{false};
};

// Callbacks given to the pomelo client; they run on its transport thread.
void onEventCallback(pc_client_t* client, int event, void* exData, const char* text1, const char* text2);
void requstCallback(const pc_request_t* request, int resultCode, const char* response);
// The handshake cache "pomelo.dat" in the current directory. A read with a
// buffer copies at most *length bytes; an empty file reads as no cache.
int local_storage_cb(int operation, char* data, size_t* length, void* exData);
