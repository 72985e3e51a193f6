#include "peer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace pomelo_testing {
namespace {

const char* kPeerDir = LUMIRA_SOURCE_DIR "/tests/peers/pomelo";

int run(const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool canConnect(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

}  // namespace

std::string makeTempDir() {
  std::string tmpl = (fs::temp_directory_path() / "lumira-pomelo-XXXXXX").string();
  char* d = mkdtemp(&tmpl[0]);
  return d != nullptr ? std::string(d) : std::string();
}

int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

Certs makeCerts(const std::string& dir, const std::string& san) {
  fs::create_directories(dir);
  Certs c{dir + "/ca.pem", dir + "/server.pem", dir + "/server.key"};
  std::string caKey = dir + "/ca.key", csr = dir + "/server.csr", ext = dir + "/ext.cnf";
  std::ofstream(ext) << "subjectAltName=" << san << "\n";
  bool ok =
      run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
           "-nodes", "-keyout", caKey, "-out", c.caFile, "-days", "2", "-subj",
           "/CN=Lumira Test CA"}) == 0 &&
      run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
           "-nodes", "-keyout", c.keyFile, "-out", csr, "-subj", "/CN=lumira-test-server"}) == 0 &&
      run({"openssl", "x509", "-req", "-in", csr, "-CA", c.caFile, "-CAkey", caKey,
           "-CAcreateserial", "-out", c.certFile, "-days", "2", "-extfile", ext}) == 0;
  if (!ok) return Certs{};
  return c;
}

PomeloPeer::PomeloPeer(const Options& opts) {
  dir_ = makeTempDir();
  // A free port is only free until someone binds it: peers started side by
  // side may pick the same one. A peer whose port was taken says so and is
  // started again on other ports.
  for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
    if (attempt > 0) stop();
    start(opts, dir_ + "/work" + std::to_string(attempt));
  }
}

void PomeloPeer::start(const Options& opts, const std::string& work) {
  connector_ = -1;
  port_ = freePort();
  int masterPort = freePort();
  while (masterPort == port_) masterPort = freePort();
  std::string logFile = dir_ + "/peer.log";

  master_ = fork();
  if (master_ == 0) {
    setpgid(0, 0);  // the master and its connector form one group
    int out = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(out, 1);
    dup2(out, 2);
    setenv("POMELO_PEER_DIR", work.c_str(), 1);
    setenv("POMELO_PEER_PORT", std::to_string(port_).c_str(), 1);
    setenv("POMELO_PEER_MASTER_PORT", std::to_string(masterPort).c_str(), 1);
    setenv("POMELO_PEER_HEARTBEAT", std::to_string(opts.heartbeat).c_str(), 1);
    if (opts.tls) {
      setenv("POMELO_PEER_CERT", opts.certFile.c_str(), 1);
      setenv("POMELO_PEER_KEY", opts.keyFile.c_str(), 1);
    }
    std::string app = std::string(kPeerDir) + "/app.js";
    execlp("node", "node", app.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (master_ < 0) return;
  setpgid(master_, master_);

  std::string pidFile = work + "/connector.pid";
  std::string takenFile = work + "/port-taken";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    int status;
    if (waitpid(master_, &status, WNOHANG) == master_) {
      master_ = -1;
      return;
    }
    if (fs::exists(takenFile)) return;
    if (connector_ < 0) {
      std::ifstream in(pidFile);
      pid_t pid = 0;
      if (in >> pid && pid > 0) connector_ = pid;
    }
    if (connector_ > 0 && canConnect(port_)) {
      ready_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

PomeloPeer::~PomeloPeer() {
  stop();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void PomeloPeer::signalConnector(int sig) {
  if (connector_ > 0) kill(connector_, sig);
  if (sig == SIGKILL) connector_ = -1;  // gone: never signal that pid again
}

void PomeloPeer::stop() {
  if (master_ <= 0) return;
  if (connector_ > 0) kill(connector_, SIGCONT);
  kill(-master_, SIGTERM);
  // Wait for the master without reaping it, so that its group id stays ours
  // until the whole group has been killed.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  siginfo_t info{};
  while (std::chrono::steady_clock::now() < deadline) {
    info.si_pid = 0;
    if (waitid(P_PID, id_t(master_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(-master_, SIGKILL);
  int status;
  waitpid(master_, &status, 0);
  master_ = -1;
}

std::string PomeloPeer::log() const {
  std::ifstream in(dir_ + "/peer.log");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace pomelo_testing
