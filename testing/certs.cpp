#include "certs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace lumira_testing {
namespace {

// The tool by posix_spawn, its output dropped: the test process has threads,
// and a forked child that allocates before its exec can block forever on a
// lock another thread held.
int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Certs makeCerts(const std::string& dir, const std::string& san) {
    std::filesystem::create_directories(dir);
    Certs c{dir + "/ca.pem", dir + "/server.pem", dir + "/server.key"};
    std::string caKey = dir + "/ca.key", csr = dir + "/server.csr", ext = dir + "/ext.cnf";
    std::ofstream(ext) << "subjectAltName=" << san << "\n";
    bool ok = run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", caKey, "-out", c.caFile, "-days", "2", "-subj", "/CN=Lumira Test CA"}) == 0 &&
              run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   c.keyFile, "-out", csr, "-subj", "/CN=lumira-test-server"}) == 0 &&
              run({"openssl", "x509", "-req", "-in", csr, "-CA", c.caFile, "-CAkey", caKey, "-CAcreateserial", "-out",
                   c.certFile, "-days", "2", "-extfile", ext}) == 0;
    if (!ok) return Certs{};
    return c;
}

}  // namespace lumira_testing
