// Starts the loopback HTTP and HTTPS test server (tests/peers/http) for the
// life of a test binary, and fetches from it with plain libcurl.
#pragma once

#include <string>

#include <sys/types.h>

#include "temp_dir.h"

namespace http_peer {

class Server {
public:
    // Starts the server with its certificates in a fresh temporary folder;
    // aborts the test binary when it does not come up.
    Server();
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::string http(const std::string& path) const;   // "http://127.0.0.1:PORT" + path
    std::string https(const std::string& path) const;  // "https://127.0.0.1:PORT" + path
    const std::string& caFile() const { return caFile_; }

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int httpPort_ = 0;
    int httpsPort_ = 0;
    lumira_testing::TempDir dir_;
    std::string caFile_;
};

// The body of a GET with libcurl's defaults ("" on failure).
std::string fetch(const std::string& url);

}  // namespace http_peer
