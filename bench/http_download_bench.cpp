// A 100 MiB body over loopback: CCHTTPRequest (worker thread, polled once per
// frame) against the curl command line tool writing to /dev/null, both on the
// same libcurl, the same local server and the same URL, and against bare
// libcurl keeping the body in memory as CCHTTPRequest must. One transfer per
// run after an untimed warm-up transfer; each is run kRuns times, the runs of
// the three interleaved at random, and the median is the figure to compare.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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
constexpr int kRuns = 9;

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

std::string url() {
    static const std::string target = [] {
        static http_peer::Server server;
        std::string u = server.http("/bytes?size=" + std::to_string(kBodySize));
        // Untimed warm-up: the server's first request and first large send.
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, u.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        return u;
    }();
    return target;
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
        // is seen at the first frame after the worker ends (at most about
        // 1 ms late, against some 50 ms for the transfer).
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
BENCHMARK(BM_CCHTTPRequest)->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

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
BENCHMARK(BM_CurlTool)->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

// A plain client that keeps the body: libcurl alone on this thread, appending
// into a buffer that doubles by realloc (4 KiB pages, no reservation), with
// nothing polled.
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
BENCHMARK(BM_LibcurlIntoMemory)->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Interleaved runs by default, so load from elsewhere on the machine falls on
// all three alike; a flag given on the command line still wins.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
