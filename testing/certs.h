// Test certificates made with the openssl tool: a CA and a server
// certificate it signed, for the TLS peers of every library's tests.
#pragma once

#include <string>

namespace lumira_testing {

struct Certs {
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};

// A CA and a server certificate signed by it for the given subjectAltName,
// e.g. "DNS:localhost,IP:127.0.0.1", written to dir. Empty files on failure.
Certs makeCerts(const std::string& dir, const std::string& subjectAltName);

}  // namespace lumira_testing
