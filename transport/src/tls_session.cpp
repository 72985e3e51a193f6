#include "transport/tls_session.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <mutex>

namespace transport {
namespace {

std::mutex& trustMutex() {
    static std::mutex m;
    return m;
}

std::string& trustedFile() {
    static std::string path;
    return path;
}

bool isIpLiteral(const std::string& host) {
    unsigned char buf[16];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

std::string lastError(const char* what) {
    std::string msg = what;
    unsigned long e = ERR_get_error();
    if (e != 0) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        msg += ": ";
        msg += buf;
    }
    ERR_clear_error();
    return msg;
}

}  // namespace

void setTrustedCAFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(trustMutex());
    trustedFile() = path;
}

std::string trustedCAFile() {
    std::lock_guard<std::mutex> lock(trustMutex());
    return trustedFile();
}

TlsOptions trustSettings() {
    TlsOptions opts;
    opts.caFile = trustedCAFile();
    return opts;
}

std::unique_ptr<TlsSession> TlsSession::create(const std::string& host, const TlsOptions& opts, std::string& err) {
    std::unique_ptr<TlsSession> s(new TlsSession());
    ERR_clear_error();
    s->ctx_ = SSL_CTX_new(TLS_client_method());
    if (s->ctx_ == nullptr) {
        err = lastError("SSL_CTX_new");
        return nullptr;
    }
    SSL_CTX_set_min_proto_version(s->ctx_, TLS1_2_VERSION);
    if (opts.verify) {
        SSL_CTX_set_verify(s->ctx_, SSL_VERIFY_PEER, nullptr);
        if (SSL_CTX_set_default_verify_paths(s->ctx_) != 1) {
            err = lastError("system certificate store");
            return nullptr;
        }
        if (!opts.caFile.empty() && SSL_CTX_load_verify_locations(s->ctx_, opts.caFile.c_str(), nullptr) != 1) {
            err = lastError("CA file");
            return nullptr;
        }
    } else {
        SSL_CTX_set_verify(s->ctx_, SSL_VERIFY_NONE, nullptr);
    }
    s->ssl_ = SSL_new(s->ctx_);
    s->in_ = BIO_new(BIO_s_mem());
    s->out_ = BIO_new(BIO_s_mem());
    if (s->ssl_ == nullptr || s->in_ == nullptr || s->out_ == nullptr) {
        BIO_free(s->in_);
        BIO_free(s->out_);
        s->in_ = s->out_ = nullptr;
        err = lastError("SSL_new");
        return nullptr;
    }
    SSL_set_bio(s->ssl_, s->in_, s->out_);
    SSL_set_connect_state(s->ssl_);
    bool ip = isIpLiteral(host);
    if (!ip && !host.empty()) {
        SSL_set_tlsext_host_name(s->ssl_, host.c_str());
    }
    if (opts.verify) {
        X509_VERIFY_PARAM* param = SSL_get0_param(s->ssl_);
        int ok = ip ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                    : X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size());
        if (ok != 1) {
            err = lastError("host name check");
            return nullptr;
        }
    }
    return s;
}

TlsSession::~TlsSession() {
    if (ssl_ != nullptr) SSL_free(ssl_);  // frees both BIOs
    if (ctx_ != nullptr) SSL_CTX_free(ctx_);
}

void TlsSession::drain(std::string& net) {
    char buf[16384];
    int n;
    while ((n = BIO_read(out_, buf, sizeof buf)) > 0) {
        net.append(buf, size_t(n));
    }
}

TlsSession::Status TlsSession::fail(const char* what) {
    if (error_.empty()) {
        long v = SSL_get_verify_result(ssl_);
        if (v != X509_V_OK) {
            error_ = std::string(what) + ": certificate: " + X509_verify_cert_error_string(v);
            ERR_clear_error();
        } else {
            error_ = lastError(what);
        }
    }
    return Status::Error;
}

TlsSession::Status TlsSession::start(std::string& net) {
    std::string plain;
    return drive(plain, net);
}

TlsSession::Status TlsSession::drive(std::string& plain, std::string& net) {
    if (!established_) {
        ERR_clear_error();
        int r = SSL_do_handshake(ssl_);
        drain(net);
        if (r != 1) {
            int e = SSL_get_error(ssl_, r);
            if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return Status::Ok;
            return fail("TLS handshake");
        }
        established_ = true;
    }
    char buf[16384];
    for (;;) {
        ERR_clear_error();
        int n = SSL_read(ssl_, buf, sizeof buf);
        if (n > 0) {
            plain.append(buf, size_t(n));
            continue;
        }
        int e = SSL_get_error(ssl_, n);
        drain(net);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return Status::Ok;
        if (e == SSL_ERROR_ZERO_RETURN) return Status::Closed;
        return fail("TLS read");
    }
}

TlsSession::Status TlsSession::receive(const char* data, size_t size, std::string& plain, std::string& net) {
    if (size > 0 && BIO_write(in_, data, int(size)) != int(size)) return fail("TLS input");
    return drive(plain, net);
}

TlsSession::Status TlsSession::send(const char* data, size_t size, std::string& net) {
    if (!established_) return fail("TLS write before handshake");
    ERR_clear_error();
    // Memory BIOs grow as needed, so one write takes everything.
    if (size > 0 && SSL_write(ssl_, data, int(size)) <= 0) return fail("TLS write");
    drain(net);
    return Status::Ok;
}

void TlsSession::shutdown(std::string& net) {
    if (established_) {
        ERR_clear_error();
        SSL_shutdown(ssl_);
        ERR_clear_error();
        drain(net);
    }
}

}  // namespace transport
