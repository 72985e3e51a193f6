// The links' libraries, opened by their first use: OpenSSL by the first link
// (the server link or a WebSocket) or the host's first MD5, libuv by the
// first link. A launch that never connects loads neither. Every function of
// theirs that the program calls is defined here, and only here: a second
// list of the same library would define its functions twice.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <uv.h>

#include "lazy/library.h"

namespace {
lazy::Library libssl("libssl.so.3");
lazy::Library libcrypto("libcrypto.so.3");
lazy::Library libuv("libuv.so.1");
}  // namespace

// libssl.so.3
LUMIRA_LAZY_FUNCTION(libssl, long, SSL_CTX_ctrl, (SSL_CTX * ctx, int cmd, long larg, void* parg),
                     (ctx, cmd, larg, parg))
LUMIRA_LAZY_FUNCTION(libssl, void, SSL_CTX_free, (SSL_CTX * ctx), (ctx))
LUMIRA_LAZY_FUNCTION(libssl, int, SSL_CTX_load_verify_locations,
                     (SSL_CTX * ctx, const char* CAfile, const char* CApath), (ctx, CAfile, CApath))
LUMIRA_LAZY_FUNCTION(libssl, SSL_CTX*, SSL_CTX_new, (const SSL_METHOD* meth), (meth))
LUMIRA_LAZY_FUNCTION(libssl, int, SSL_CTX_set_default_verify_paths, (SSL_CTX * ctx), (ctx))
LUMIRA_LAZY_FUNCTION(libssl, void, SSL_CTX_set_verify, (SSL_CTX * ctx, int mode, SSL_verify_cb callback),
                     (ctx, mode, callback))
LUMIRA_LAZY_FUNCTION(libssl, long, SSL_ctrl, (SSL * ssl, int cmd, long larg, void* parg), (ssl, cmd, larg, parg))
LUMIRA_LAZY_FUNCTION(libssl, int, SSL_do_handshake, (SSL * s), (s))
LUMIRA_LAZY_FUNCTION(libssl, void, SSL_free, (SSL * ssl), (ssl))
LUMIRA_LAZY_FUNCTION(libssl, X509_VERIFY_PARAM*, SSL_get0_param, (SSL * ssl), (ssl))
LUMIRA_LAZY_FUNCTION(libssl, int, SSL_get_error, (const SSL* s, int ret_code), (s, ret_code))
LUMIRA_LAZY_FUNCTION(libssl, long, SSL_get_verify_result, (const SSL* ssl), (ssl))
LUMIRA_LAZY_FUNCTION(libssl, SSL*, SSL_new, (SSL_CTX * ctx), (ctx))
LUMIRA_LAZY_FUNCTION(libssl, int, SSL_read, (SSL * ssl, void* buf, int num), (ssl, buf, num))
LUMIRA_LAZY_FUNCTION(libssl, void, SSL_set_bio, (SSL * s, BIO* rbio, BIO* wbio), (s, rbio, wbio))
LUMIRA_LAZY_FUNCTION(libssl, void, SSL_set_connect_state, (SSL * s), (s))
LUMIRA_LAZY_FUNCTION(libssl, int, SSL_shutdown, (SSL * s), (s))
LUMIRA_LAZY_FUNCTION(libssl, int, SSL_write, (SSL * ssl, const void* buf, int num), (ssl, buf, num))
LUMIRA_LAZY_FUNCTION(libssl, const SSL_METHOD*, TLS_client_method, (void), ())

// libcrypto.so.3
LUMIRA_LAZY_FUNCTION(libcrypto, int, EVP_Digest,
                     (const void* data, size_t count, unsigned char* md, unsigned int* size, const EVP_MD* type,
                      ENGINE* impl),
                     (data, count, md, size, type, impl))
LUMIRA_LAZY_FUNCTION(libcrypto, int, EVP_EncodeBlock, (unsigned char* t, const unsigned char* f, int n), (t, f, n))
LUMIRA_LAZY_FUNCTION(libcrypto, const EVP_MD*, EVP_md5, (void), ())
LUMIRA_LAZY_FUNCTION(libcrypto, const EVP_MD*, EVP_sha1, (void), ())
LUMIRA_LAZY_FUNCTION(libcrypto, int, RAND_bytes, (unsigned char* buf, int num), (buf, num))
LUMIRA_LAZY_FUNCTION(libcrypto, int, BIO_free, (BIO * a), (a))
LUMIRA_LAZY_FUNCTION(libcrypto, BIO*, BIO_new, (const BIO_METHOD* type), (type))
LUMIRA_LAZY_FUNCTION(libcrypto, int, BIO_read, (BIO * b, void* data, int dlen), (b, data, dlen))
LUMIRA_LAZY_FUNCTION(libcrypto, const BIO_METHOD*, BIO_s_mem, (void), ())
LUMIRA_LAZY_FUNCTION(libcrypto, int, BIO_write, (BIO * b, const void* data, int dlen), (b, data, dlen))
LUMIRA_LAZY_FUNCTION(libcrypto, void, ERR_clear_error, (void), ())
LUMIRA_LAZY_FUNCTION(libcrypto, void, ERR_error_string_n, (unsigned long e, char* buf, size_t len), (e, buf, len))
LUMIRA_LAZY_FUNCTION(libcrypto, unsigned long, ERR_get_error, (void), ())
LUMIRA_LAZY_FUNCTION(libcrypto, int, X509_VERIFY_PARAM_set1_host,
                     (X509_VERIFY_PARAM * param, const char* name, size_t namelen), (param, name, namelen))
LUMIRA_LAZY_FUNCTION(libcrypto, int, X509_VERIFY_PARAM_set1_ip_asc, (X509_VERIFY_PARAM * param, const char* ipasc),
                     (param, ipasc))
LUMIRA_LAZY_FUNCTION(libcrypto, const char*, X509_verify_cert_error_string, (long n), (n))

// libuv.so.1: uv.h declares its functions visible, so these stay visible
// (no library the program links calls into libuv).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
LUMIRA_LAZY_FUNCTION(libuv, int, uv_async_init, (uv_loop_t * loop, uv_async_t* async, uv_async_cb async_cb),
                     (loop, async, async_cb))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_async_send, (uv_async_t * async), (async))
LUMIRA_LAZY_FUNCTION(libuv, uv_buf_t, uv_buf_init, (char* base, unsigned int len), (base, len))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_cancel, (uv_req_t * req), (req))
LUMIRA_LAZY_FUNCTION(libuv, void, uv_close, (uv_handle_t * handle, uv_close_cb close_cb), (handle, close_cb))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_fileno, (const uv_handle_t* handle, uv_os_fd_t* fd), (handle, fd))
LUMIRA_LAZY_FUNCTION(libuv, void, uv_freeaddrinfo, (struct addrinfo * ai), (ai))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_getaddrinfo,
                     (uv_loop_t * loop, uv_getaddrinfo_t* req, uv_getaddrinfo_cb getaddrinfo_cb, const char* node,
                      const char* service, const struct addrinfo* hints),
                     (loop, req, getaddrinfo_cb, node, service, hints))
LUMIRA_LAZY_FUNCTION(libuv, uint64_t, uv_hrtime, (void), ())
LUMIRA_LAZY_FUNCTION(libuv, int, uv_is_closing, (const uv_handle_t* handle), (handle))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_loop_close, (uv_loop_t * loop), (loop))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_loop_init, (uv_loop_t * loop), (loop))
LUMIRA_LAZY_FUNCTION(libuv, uint64_t, uv_now, (const uv_loop_t* loop), (loop))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_read_start, (uv_stream_t * stream, uv_alloc_cb alloc_cb, uv_read_cb read_cb),
                     (stream, alloc_cb, read_cb))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_run, (uv_loop_t * loop, uv_run_mode mode), (loop, mode))
LUMIRA_LAZY_FUNCTION(libuv, const char*, uv_strerror, (int err), (err))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_tcp_connect,
                     (uv_connect_t * req, uv_tcp_t* handle, const struct sockaddr* addr, uv_connect_cb cb),
                     (req, handle, addr, cb))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_tcp_init, (uv_loop_t * loop, uv_tcp_t* handle), (loop, handle))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_tcp_nodelay, (uv_tcp_t * handle, int enable), (handle, enable))
LUMIRA_LAZY_FUNCTION(libuv, uint64_t, uv_timer_get_repeat, (const uv_timer_t* handle), (handle))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_timer_init, (uv_loop_t * loop, uv_timer_t* handle), (loop, handle))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_timer_start,
                     (uv_timer_t * handle, uv_timer_cb cb, uint64_t timeout, uint64_t repeat),
                     (handle, cb, timeout, repeat))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_timer_stop, (uv_timer_t * handle), (handle))
LUMIRA_LAZY_FUNCTION(libuv, int, uv_write,
                     (uv_write_t * req, uv_stream_t* handle, const uv_buf_t* bufs, unsigned int nbufs, uv_write_cb cb),
                     (req, handle, bufs, nbufs, cb))
#pragma GCC diagnostic pop
