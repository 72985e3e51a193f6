// Shared by the download and extraction tests: a script engine that records
// the (type, value) calls with the frame they came in, and the frame loop.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCInteger.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"

namespace transfer_testing {

struct Call {
    int frame;
    int handler;
    int type;
    int value;
};

class RecordingEngine : public cocos2d::CCScriptEngineProtocol {
public:
    int executeEventWithArgs(int handler, cocos2d::CCArray* args) override {
        Call call{frame, handler, -1, -1};
        if (args && args->count() == 2) {
            call.type = static_cast<cocos2d::CCInteger*>(args->objectAtIndex(0))->getValue();
            call.value = static_cast<cocos2d::CCInteger*>(args->objectAtIndex(1))->getValue();
        }
        calls.push_back(call);
        return 0;
    }
    void removeScriptHandler(int handler) override { removed.push_back(handler); }

    int frame = 0;
    std::vector<Call> calls;
    std::vector<int> removed;
};

// Installs a recording engine for the life of a test.
class EngineScope {
public:
    EngineScope() : engine_(new RecordingEngine) {
        cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(engine_);
    }
    ~EngineScope() {
        frame();  // let the pool go before the engine
        cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
    }
    RecordingEngine& operator*() { return *engine_; }
    RecordingEngine* operator->() { return engine_; }

    // One frame of the main loop: the scheduler's turn, then the pool's drain.
    void frame() {
        ++engine_->frame;
        cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }

    // Runs the frames of one run: waits for the worker's next message, then
    // runs a frame, until the run's outcome (type 0 or 3) has reached the
    // handler; then a few more frames, in which nothing may arrive. The
    // deadline keeps a broken build from hanging the test.
    template <class Pump>
    bool runUntilFinished(Pump* pump) {
        const int before = finals();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (finals() == before) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // The pump lives until its run's last message has been handed out.
            if (left.count() <= 0 || !pump->waitForMessage(left)) return false;
            frame();
        }
        for (int i = 0; i < 3; ++i) frame();
        return true;
    }

    int finals() const {
        int n = 0;
        for (const Call& c : engine_->calls) n += c.type == 0 || c.type == 3;
        return n;
    }

    // The calls as "type,value" joined by " ".
    std::string trace() const {
        std::string out;
        for (const Call& c : engine_->calls) {
            if (!out.empty()) out += ' ';
            out += std::to_string(c.type) + "," + std::to_string(c.value);
        }
        return out;
    }

private:
    RecordingEngine* engine_;
};

// Runs `body` in a forked child whose files cannot grow past `limit` bytes (a
// disk that fills up, without privileges): a write past it fails with EFBIG
// instead of killing the child. Returns what body returned, or "child
// failed" when it did not finish. The child runs ordinary code: call it
// while no other thread of the test runs (one could hold a lock for ever).
inline std::string inChildWithFileLimit(rlim_t limit, const std::function<std::string()>& body) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        const std::string result = body();
        const bool sent = write(out[1], result.data(), result.size()) == static_cast<ssize_t>(result.size());
        std::fflush(nullptr);
        _exit(sent ? 0 : 1);
    }
    close(out[1]);
    std::string result;
    char buffer[4096];
    ssize_t n = 0;
    while (pid > 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return result;
}

}  // namespace transfer_testing
