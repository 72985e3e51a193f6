// A 100 MiB body over loopback: CCHTTPRequest (worker thread, polled once per
// frame) against the curl command line tool writing to /dev/null, both on the
// same libcurl and the same local server, and against bare libcurl keeping the
// body in memory as CCHTTPRequest must. One run each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <curl/curl.h>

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

// The floor for any client that keeps the body: libcurl alone on this thread,
// appending into a buffer that doubles by realloc, with nothing polled.
struct Buffer {
    char* data = nullptr;
    std::size_t capacity = 0;
    std::size_t length = 0;
    ~Buffer() { std::free(data); }
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    Buffer& b = *static_cast<Buffer*>(out);
    const std::size_t n = size * count;
    if (b.length + n > b.capacity) {
        std::size_t capacity = b.capacity ? b.capacity : 32768;
        while (capacity < b.length + n) capacity *= 2;
        char* grown = static_cast<char*>(std::realloc(b.data, capacity));
        if (!grown) return 0;
        b.data = grown;
        b.capacity = capacity;
    }
    std::memcpy(b.data + b.length, data, n);
    b.length += n;
    return n;
}

void BM_LibcurlIntoMemory(benchmark::State& state) {
    const std::string target = url();
    for (auto _ : state) {
        Buffer body;
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, target.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        if (curl_easy_perform(curl) != CURLE_OK || body.length != static_cast<std::size_t>(kBodySize))
            state.SkipWithError("transfer failed");
        curl_easy_cleanup(curl);
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}
BENCHMARK(BM_LibcurlIntoMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
