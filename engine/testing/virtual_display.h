// An X server of its own for a test: Xvfb picks a free display number itself
// and tells it through a pipe (-displayfd), so none is ever guessed. DISPLAY
// names it while this lives; the server ends with this object, or with the
// test process if that dies first.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace engine_testing {

class VirtualDisplay {
public:
    VirtualDisplay() {
        if (const char* old = std::getenv("DISPLAY")) previous_ = old;
        const std::string xvfb = findProgram("Xvfb");
        int number[2];
        if (xvfb.empty() || pipe2(number, O_CLOEXEC) != 0) return;
        const char* const argv[] = {"Xvfb",       "-displayfd", "3",   "-screen", "0",
                                    "640x480x24", "-nolisten",  "tcp", nullptr};
        // Between fork and exec only calls that take no lock: the test
        // process has other threads.
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(number[1], 3);  // dup2 clears close-on-exec
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execv(xvfb.c_str(), const_cast<char* const*>(argv));
            _exit(127);
        }
        close(number[1]);
        // The display number and a newline once the server accepts clients.
        std::string line;
        pollfd p{number[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && line.find('\n') == std::string::npos && poll(&p, 1, 30000) == 1 &&
               read(number[0], &c, 1) == 1)
            line += c;
        close(number[0]);
        if (line.find('\n') == std::string::npos) return;
        name_ = ":" + line.substr(0, line.find('\n'));
        setenv("DISPLAY", name_.c_str(), 1);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        if (previous_.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", previous_.c_str(), 1);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ready() const { return !name_.empty(); }
    const std::string& name() const { return name_; }

private:
    // The program's path along PATH; "" when it is nowhere.
    static std::string findProgram(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        size_t start = 0;
        for (;;) {
            const size_t end = dirs.find(':', start);
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            if (end == std::string::npos) return std::string();
            start = end + 1;
        }
    }

    pid_t pid_ = -1;
    std::string name_;
    std::string previous_;
};

}  // namespace engine_testing
