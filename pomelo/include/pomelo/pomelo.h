/* Lumira's pomelo client: the pomelo wire protocol over plain TCP or TLS,
 * one transport thread per client (libuv). C linkage so that any caller can
 * hold a client in memory of its own, sized by pc_client_size(). */
#ifndef LUMIRA_POMELO_H
#define LUMIRA_POMELO_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Client states (pc_client_state). */
#define PC_ST_NOT_INITED 0
#define PC_ST_INITED 1
#define PC_ST_CONNECTING 2
#define PC_ST_CONNECTED 3
#define PC_ST_DISCONNECTING 4
#define PC_ST_UNKNOWN 5
#define PC_ST_COUNT 6

/* Events given to event handlers. For a push, arg1 is the route and arg2 the
 * message (JSON); for the others arg1 is a short reason text and arg2 null. */
#define PC_EV_USER_DEFINED_PUSH 0
#define PC_EV_CONNECTED 1
#define PC_EV_CONNECT_ERROR 2
#define PC_EV_CONNECT_FAILED 3
#define PC_EV_DISCONNECT 4
#define PC_EV_KICKED_BY_SERVER 5
#define PC_EV_UNEXPECTED_DISCONNECT 6
#define PC_EV_PROTO_ERROR 7
#define PC_EV_COUNT 8

/* Result codes. */
#define PC_RC_OK 0
#define PC_RC_ERROR (-1)
#define PC_RC_TIMEOUT (-2)
#define PC_RC_INVALID_JSON (-3)
#define PC_RC_INVALID_ARG (-4)
#define PC_RC_NO_TRANS (-5)
#define PC_RC_INVALID_THREAD (-6)
#define PC_RC_TRANS_ERROR (-7)
#define PC_RC_INVALID_ROUTE (-8)
#define PC_RC_INVALID_STATE (-9)
#define PC_RC_NOT_FOUND (-10)
#define PC_RC_RESET (-11)

/* Log levels. */
#define PC_LOG_DEBUG 0
#define PC_LOG_INFO 1
#define PC_LOG_WARN 2
#define PC_LOG_ERROR 3
#define PC_LOG_DISABLE 4

/* Transports (transport_name). */
#define PC_TR_NAME_UV_TCP 0
#define PC_TR_NAME_UV_TLS 1

/* Local-storage operations. */
#define PC_LOCAL_STORAGE_OP_READ 0
#define PC_LOCAL_STORAGE_OP_WRITE 1

/* Timeout value meaning "never". */
#define PC_WITHOUT_TIMEOUT (-1)

/* Event handler id meaning "none". */
#define PC_EV_INVALID_HANDLER_ID (-1)

typedef struct pc_client_s pc_client_t;
typedef struct pc_request_s pc_request_t;

/* The handshake cache. Write: store *len bytes of data. Read with data null:
 * set *len to the stored size. Read with data: copy at most *len bytes into
 * data and set *len to the count copied. Returns 0, or -1 for no cache or a
 * failure. Called on the transport thread. */
typedef int (*pc_local_storage_cb_t)(int op, char* data, size_t* len, void* ex_data);

typedef void (*pc_event_cb_t)(pc_client_t* client, int ev_type, void* ex_data, const char* arg1, const char* arg2);
typedef void (*pc_ev_handler_destructor_t)(void* ex_data);

/* rc is PC_RC_OK with the response's JSON text, or an error code with null. */
typedef void (*pc_request_cb_t)(const pc_request_t* req, int rc, const char* resp);

typedef struct {
    int conn_timeout;       /* seconds until the handshake must be done */
    int enable_reconn;      /* reconnect after a failed or lost connection */
    int reconn_max_retry;   /* -1: no limit */
    int reconn_delay;       /* seconds before the first retry */
    int reconn_delay_max;   /* upper bound of the delay, seconds */
    int reconn_exp_backoff; /* double the delay after each retry */
    int enable_polling;     /* not supported: must be 0 */
    pc_local_storage_cb_t local_storage_cb;
    void* ls_ex_data;
    int transport_name; /* PC_TR_NAME_UV_TCP or PC_TR_NAME_UV_TLS */
} pc_client_config_t;

#define PC_CLIENT_CONFIG_DEFAULT \
    { 30, 1, -1, 2, 30, 1, 0, NULL, NULL, PC_TR_NAME_UV_TCP }

typedef void (*pc_log_fn_t)(int level, const char* fmt, ...);

/* Library set-up. A null log function logs to stderr; alloc and free are
 * accepted for compatibility and not used; platform names the client in the
 * handshake (null: "lumira"). */
void pc_lib_init(pc_log_fn_t log, void* (*alloc)(size_t), void (*free_fn)(void*), const char* platform);
void pc_lib_set_default_log_level(int level);

/* TLS settings for clients that connect afterwards. The server certificate and
 * host name are checked against the system store plus the CA file, if any.
 * The CA file is the program's one trust setting, which every TLS link
 * (WebSocket too) reads; checking is turned off, for this library's clients
 * only, by pc_lib_set_tls_verify(0). */
void pc_lib_set_tls_ca_file(const char* path);
void pc_lib_set_tls_verify(int enabled);

size_t pc_client_size(void);
int pc_client_init(pc_client_t* client, void* ex_data, const pc_client_config_t* config);
int pc_client_connect(pc_client_t* client, const char* host, int port, const char* handshake_opts);
int pc_client_disconnect(pc_client_t* client);
int pc_client_cleanup(pc_client_t* client);
int pc_client_state(pc_client_t* client);
void* pc_client_ex_data(const pc_client_t* client);

/* Returns a handler id (>= 0) or PC_EV_INVALID_HANDLER_ID. */
int pc_client_add_ev_handler(pc_client_t* client, pc_event_cb_t cb, void* ex_data,
                             pc_ev_handler_destructor_t destructor);
int pc_client_rm_ev_handler(pc_client_t* client, int handler_id);

/* Queues a request; 0 when accepted (route and msg are copied; the callback
 * is then called exactly once on the transport thread), else an error code
 * and the callback is never called. timeout in seconds or PC_WITHOUT_TIMEOUT. */
int pc_request_with_timeout(pc_client_t* client, const char* route, const char* msg, void* ex_data, int timeout,
                            pc_request_cb_t cb);

pc_client_t* pc_request_client(const pc_request_t* req);
const char* pc_request_route(const pc_request_t* req);
void* pc_request_ex_data(const pc_request_t* req);

#ifdef __cplusplus
}
#endif

#endif
