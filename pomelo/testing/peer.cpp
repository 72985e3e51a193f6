#include "peer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace pomelo_testing {
namespace {

const char* kPeerDir = LUMIRA_SOURCE_DIR "/tests/peers/pomelo";

// Starts a program with posix_spawn: the test process has threads (clients,
// transports), and a forked child that allocates before its exec can block
// forever on a lock another thread held.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            posix_spawn_file_actions_t* actions, posix_spawnattr_t* attr) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, attr, argv.data(), env.empty() ? environ : envp.data()) != 0) return -1;
    return pid;
}

}  // namespace

PomeloPeer::PomeloPeer(const Options& opts) {
    const std::string fifo = dir_ / "ready";
    const std::string logFile = dir_ / "peer.log";
    if (mkfifo(fifo.c_str(), 0600) != 0) return;
    // Open before the peer starts: its announcement never waits for a reader.
    const int ready = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (ready < 0) return;
    // The peer lives while this pipe's writing end is open, even if this
    // process dies without stopping it.
    int life[2];
    if (pipe2(life, O_CLOEXEC) != 0) {
        close(ready);
        return;
    }

    // The environment with the peer's settings.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "POMELO_PEER_", 12) != 0) env.emplace_back(*e);
    }
    env.push_back("POMELO_PEER_DIR=" + dir_ / "work");
    env.push_back("POMELO_PEER_READY=" + fifo);
    env.push_back("POMELO_PEER_HEARTBEAT=" + std::to_string(opts.heartbeat));
    if (opts.tls) {
        env.push_back("POMELO_PEER_CERT=" + opts.certFile);
        env.push_back("POMELO_PEER_KEY=" + opts.keyFile);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, life[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);  // the master and its connector form one group
    master_ = spawn({"node", std::string(kPeerDir) + "/app.js"}, env, &actions, &attr);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    close(life[0]);
    lifeline_ = life[1];
    if (master_ < 0) {
        close(ready);
        return;
    }

    // The connector's "PID PORT" line, unless the master ends first.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, master_, 0));
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd fds[2] = {{ready, POLLIN, 0}, {ended, POLLIN, 0}};
        const int n = poll(fds, ended >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (fds[0].revents != 0) {
            char buf[64];
            const ssize_t got = read(ready, buf, sizeof buf);
            if (got > 0) {
                line.append(buf, static_cast<size_t>(got));
                continue;
            }
            if (got == 0) break;  // written and closed without a whole line
        }
        if (ended >= 0 && fds[1].revents != 0) break;
    }
    if (ended >= 0) close(ended);
    close(ready);
    int pid = 0;
    int port = 0;
    if (std::sscanf(line.c_str(), "%d %d", &pid, &port) == 2 && pid > 0 && port > 0) {
        connector_ = pid;
        port_ = port;
        ready_ = true;
    }
}

PomeloPeer::~PomeloPeer() { stop(); }

void PomeloPeer::signalConnector(int sig) {
    if (connector_ > 0) kill(connector_, sig);
    if (sig == SIGKILL) connector_ = -1;  // gone: never signal that pid again
}

void PomeloPeer::stop() {
    if (lifeline_ >= 0) close(lifeline_);
    lifeline_ = -1;
    if (master_ <= 0) return;
    // The master is not reaped before the kill: its group id stays ours until
    // the whole group is gone. A stopped connector dies as well.
    kill(-master_, SIGKILL);
    int status;
    waitpid(master_, &status, 0);
    master_ = -1;
    connector_ = -1;
}

std::string PomeloPeer::log() const {
    std::ifstream in(dir_ / "peer.log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace pomelo_testing
