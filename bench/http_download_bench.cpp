// A 100 MiB body over loopback: CCHTTPRequest (worker thread, polled once per
// frame) against the curl command line tool writing to /dev/null, both on the
// same libcurl and the same local server. One run each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "host/CCHTTPRequest.h"
#include "http_peer.h"

extern char** environ;

namespace {

constexpr std::int64_t kBodySize = 100ll * 1024 * 1024;

http_peer::Server& server() {
    static http_peer::Server instance;
    return instance;
}

std::string url() {
    return server().http("/bytes?size=" + std::to_string(kBodySize));
}

void BM_CCHTTPRequest(benchmark::State& state) {
    using namespace cocos2d;
    const std::string target = url();
    for (auto _ : state) {
        extra::CCHTTPRequest* request = extra::CCHTTPRequest::createWithUrl(nullptr, target.c_str());
        request->retain();
        request->setTimeout(120);
        request->start();
        // Frames as fast as the loop allows, with a 1 ms pause: the result
        // is seen at the first frame after the worker ends.
        while (request->retainCount() > 1) {
            CCDirector::sharedDirector()->getScheduler()->update(0.001f);
            CCPoolManager::sharedPoolManager()->pop();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (request->getState() != extra::kCCHTTPRequestStateCompleted || request->getResponseStatusCode() != 200)
            state.SkipWithError("transfer failed");
        request->release();
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}
BENCHMARK(BM_CCHTTPRequest)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlTool(benchmark::State& state) {
    std::string target = url();
    char curl[] = "curl", silent[] = "-s", out[] = "-o", devnull[] = "/dev/null";
    char* argv[] = {curl, silent, out, devnull, target.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, curl, nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}
BENCHMARK(BM_CurlTool)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
