#include "websocket_peer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace websocket_testing {

WebSocketPeer::WebSocketPeer(const std::string& certFile, const std::string& keyFile) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string script = LUMIRA_SOURCE_DIR "/tests/peers/websocket/server.js";
    char node[] = "node";
    std::string cert = certFile, key = keyFile;
    char* argv[] = {node, script.data(), cert.data(), key.data(), nullptr};
    // posix_spawn, not fork: the test process has threads.
    if (posix_spawnp(&pid_, node, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    lifeline_ = in[1];
    // The "ready PORT" line, unless the server ends first.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && line.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fd = {out[0], POLLIN, 0};
        const int n = poll(&fd, 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        char buf[64];
        const ssize_t got = read(out[0], buf, sizeof buf);
        if (got <= 0) break;
        line.append(buf, static_cast<size_t>(got));
    }
    close(out[0]);
    int port = 0;
    if (std::sscanf(line.c_str(), "ready %d", &port) == 1 && port > 0) port_ = port;
}

WebSocketPeer::~WebSocketPeer() {
    if (lifeline_ >= 0) close(lifeline_);  // the server exits when its input ends
    if (pid_ > 0) {
        int status = 0;
        kill(pid_, SIGKILL);  // a server that hangs must not hold up the test
        waitpid(pid_, &status, 0);
    }
}

std::string WebSocketPeer::url(const std::string& path) const {
    return "wss://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace websocket_testing
