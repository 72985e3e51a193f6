#include "http_peer.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <curl/curl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace http_peer {

namespace {

std::size_t collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "http test server: %s\n", what);
    std::abort();
}

}  // namespace

Server::Server() {
    caFile_ = dir_ / "ca.pem";

    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string script = LUMIRA_SOURCE_DIR "/tests/peers/http/server.py";
    char python[] = "python3";
    std::string folder = dir_.path();
    char* argv[] = {python, script.data(), folder.data(), nullptr};
    if (posix_spawnp(&pid_, python, &actions, nullptr, argv, environ) != 0) fail("python3 did not start");
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    stdinFd_ = in[1];

    // The server closes its standard output only by exiting: read its one line.
    std::string line;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (std::sscanf(line.c_str(), "ready %d %d", &httpPort_, &httpsPort_) != 2) fail("no ready line");
}

Server::~Server() {
    close(stdinFd_);  // the server exits when its standard input closes
    int status = 0;
    if (waitpid(pid_, &status, 0) < 0) kill(pid_, SIGKILL);
}

std::string Server::http(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(httpPort_) + path;
}

std::string Server::https(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(httpsPort_) + path;
}

std::string fetch(const std::string& url) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    if (curl_easy_perform(curl) != CURLE_OK) body.clear();
    curl_easy_cleanup(curl);
    return body;
}

}  // namespace http_peer
