// The C operations over pomelo::Client. The caller owns the client's memory
// (pc_client_size bytes); init builds the client in it, cleanup takes it down.
#include <new>

#include "client.h"

struct pc_client_s {
    std::unique_ptr<pomelo::Client> impl;
};

namespace {

pomelo::Client* impl(const pc_client_t* client) { return client != nullptr ? client->impl.get() : nullptr; }

}  // namespace

extern "C" {

size_t pc_client_size(void) { return sizeof(pc_client_s); }

int pc_client_init(pc_client_t* client, void* ex_data, const pc_client_config_t* config) {
    if (client == nullptr) return PC_RC_INVALID_ARG;
    pc_client_config_t cfg = PC_CLIENT_CONFIG_DEFAULT;
    if (config != nullptr) cfg = *config;
    if (cfg.enable_polling != 0) return PC_RC_INVALID_ARG;  // events always come on the transport thread
    if (cfg.transport_name != PC_TR_NAME_UV_TCP && cfg.transport_name != PC_TR_NAME_UV_TLS) {
        return PC_RC_NO_TRANS;
    }
    auto c = new (client) pc_client_s();
    c->impl = std::make_unique<pomelo::Client>(client, ex_data, cfg);
    return PC_RC_OK;
}

int pc_client_connect(pc_client_t* client, const char* host, int port, const char* handshake_opts) {
    pomelo::Client* c = impl(client);
    return c != nullptr ? c->connect(host, port, handshake_opts) : PC_RC_INVALID_ARG;
}

int pc_client_disconnect(pc_client_t* client) {
    pomelo::Client* c = impl(client);
    return c != nullptr ? c->disconnect() : PC_RC_INVALID_ARG;
}

int pc_client_cleanup(pc_client_t* client) {
    pomelo::Client* c = impl(client);
    if (c == nullptr) return PC_RC_INVALID_ARG;
    if (c->onLoopThread()) return PC_RC_INVALID_THREAD;
    client->~pc_client_s();
    return PC_RC_OK;
}

int pc_client_state(pc_client_t* client) {
    pomelo::Client* c = impl(client);
    return c != nullptr ? c->state() : PC_ST_UNKNOWN;
}

void* pc_client_ex_data(const pc_client_t* client) {
    pomelo::Client* c = impl(client);
    return c != nullptr ? c->exData() : nullptr;
}

int pc_client_add_ev_handler(pc_client_t* client, pc_event_cb_t cb, void* ex_data,
                             pc_ev_handler_destructor_t destructor) {
    pomelo::Client* c = impl(client);
    return c != nullptr ? c->addHandler(cb, ex_data, destructor) : PC_EV_INVALID_HANDLER_ID;
}

int pc_client_rm_ev_handler(pc_client_t* client, int handler_id) {
    pomelo::Client* c = impl(client);
    return c != nullptr ? c->removeHandler(handler_id) : PC_RC_INVALID_ARG;
}

int pc_request_with_timeout(pc_client_t* client, const char* route, const char* msg, void* ex_data, int timeout,
                            pc_request_cb_t cb) {
    pomelo::Client* c = impl(client);
    return c != nullptr ? c->request(route, msg, ex_data, timeout, cb) : PC_RC_INVALID_ARG;
}

pc_client_t* pc_request_client(const pc_request_t* req) { return req ? req->client : nullptr; }
const char* pc_request_route(const pc_request_t* req) { return req ? req->route.c_str() : nullptr; }
void* pc_request_ex_data(const pc_request_t* req) { return req ? req->exData : nullptr; }

}  // extern "C"
