// A TLS client session on memory buffers: ciphertext in and out as bytes, so
// the transport stays a plain TCP stream.
#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace pomelo {

struct TlsOptions {
    bool verify = true;  // check the certificate chain and the host name
    std::string caFile;  // trusted besides the system store; may be empty
};

class TlsSession {
public:
    enum class Status { Ok, Error, Closed };

    // Null with err set when OpenSSL cannot be set up.
    static std::unique_ptr<TlsSession> create(const std::string& host, const TlsOptions& opts, std::string& err);
    ~TlsSession();
    TlsSession(const TlsSession&) = delete;
    TlsSession& operator=(const TlsSession&) = delete;

    // Starts the handshake; bytes to send are appended to net.
    Status start(std::string& net);
    // Takes bytes from the network; plaintext is appended to plain, bytes to
    // send to net. Closed when the peer ended the session.
    Status receive(const char* data, size_t size, std::string& plain, std::string& net);
    // Encrypts plaintext into net. Only once established.
    Status send(const char* data, size_t size, std::string& net);
    void shutdown(std::string& net);

    bool established() const { return established_; }
    const std::string& error() const { return error_; }

private:
    TlsSession() = default;
    Status drive(std::string& plain, std::string& net);
    void drain(std::string& net);
    Status fail(const char* what);

    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    BIO* in_ = nullptr;   // network -> OpenSSL (owned by ssl_)
    BIO* out_ = nullptr;  // OpenSSL -> network (owned by ssl_)
    bool established_ = false;
    std::string error_;
};

}  // namespace pomelo
