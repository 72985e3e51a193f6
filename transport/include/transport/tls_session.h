// A TLS client session on memory buffers: ciphertext in and out as bytes, so
// that a link's transport stays a plain TCP stream. The server link and
// WebSocket both make theirs here, with the program's one set of trust
// settings: the system store plus the trusted CA file, the server's
// certificate chain and its host name (or IP address) always checked unless a
// link's own development setting turns checking off.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct ssl_st;
struct ssl_ctx_st;
struct bio_st;

namespace transport {

// PEM CA certificates that TLS links made afterwards trust besides the system
// store ("" for none). Any thread.
void setTrustedCAFile(const std::string& path);
std::string trustedCAFile();

struct TlsOptions {
    bool verify = true;  // check the certificate chain and the host name
    std::string caFile;  // trusted besides the system store; may be empty
};

// The program's trust settings: checking on, the trusted CA file.
TlsOptions trustSettings();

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

    ssl_ctx_st* ctx_ = nullptr;
    ssl_st* ssl_ = nullptr;
    bio_st* in_ = nullptr;   // network -> OpenSSL (owned by ssl_)
    bio_st* out_ = nullptr;  // OpenSSL -> network (owned by ssl_)
    bool established_ = false;
    std::string error_;
};

}  // namespace transport
