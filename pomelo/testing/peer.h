// Test peer: the pomelo server app under tests/peers/pomelo, run as a
// process group of its own (master and connector) on loopback ports the
// kernel chooses.
#pragma once

#include <sys/types.h>

#include <string>

#include "certs.h"
#include "temp_dir.h"

namespace pomelo_testing {

// The test certificates, as the pomelo tests have always named them.
using lumira_testing::Certs;
using lumira_testing::makeCerts;

class PomeloPeer {
public:
    struct Options {
        bool tls = true;
        int heartbeat = 3;
        std::string certFile;
        std::string keyFile;
    };

    explicit PomeloPeer(const Options& opts);
    ~PomeloPeer();
    PomeloPeer(const PomeloPeer&) = delete;
    PomeloPeer& operator=(const PomeloPeer&) = delete;

    // True once the connector listens (it said so within 30 seconds).
    bool ready() const { return ready_; }
    int port() const { return port_; }
    pid_t connectorPid() const { return connector_; }
    // Sends sig to the connector process only.
    void signalConnector(int sig);
    // Kills the master and the connector.
    void stop();
    std::string log() const;

private:
    lumira_testing::TempDir dir_;
    int port_ = 0;
    pid_t master_ = -1;
    pid_t connector_ = -1;
    int lifeline_ = -1;  // the master's standard input
    bool ready_ = false;
};

}  // namespace pomelo_testing
