// A 100 MiB file over loopback from the local test server: Download (worker
// thread, temporary file renamed at the end, frames run back to back with a
// 1 ms pause as the http benchmark does) against the curl tool writing to a
// file, one run each, both into the same folder. The counter gives the time
// from the complete file on disk to the success reaching the script.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/Download.h"
#include "http_peer.h"
#include "temp_dir.h"
#include "transfer_support.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kBodySize = 100ll * 1024 * 1024;

http_peer::Server& server() {
    static http_peer::Server instance;
    return instance;
}

fs::path folder() {
    static const lumira_testing::TempDir dir;
    return dir.path();
}

std::string url() { return server().http("/bytes?size=" + std::to_string(kBodySize)); }

void BM_Download(benchmark::State& state) {
    transfer_testing::EngineScope engine;
    const std::string target = url();
    const fs::path save = folder() / "ours.bin";
    double lastByteToScriptMs = 0;
    for (auto _ : state) {
        fs::remove(save);
        engine->calls.clear();
        Download* download = Download::create();
        download->registerEventScript(1);
        download->start(target, save.string());
        Clock::time_point complete{};
        while (engine.finals() == 0) {
            engine.frame();
            if (complete == Clock::time_point{} && fs::exists(save)) complete = Clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (complete == Clock::time_point{}) complete = Clock::now();
        lastByteToScriptMs = std::chrono::duration<double, std::milli>(Clock::now() - complete).count();
        if (engine->calls.back().type != DOWNLOAD_MESSAGE_SUCCEED || fs::file_size(save) != kBodySize)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
    state.counters["file_to_script_ms"] = lastByteToScriptMs;
}
BENCHMARK(BM_Download)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlTool(benchmark::State& state) {
    std::string target = url();
    std::string out = (folder() / "curl.bin").string();
    char curl[] = "curl", silent[] = "-s", dashO[] = "-o";
    char* argv[] = {curl, silent, dashO, out.data(), target.data(), nullptr};
    for (auto _ : state) {
        fs::remove(out);
        pid_t pid = 0;
        int status = 0;
        if (posix_spawnp(&pid, curl, nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * kBodySize);
}
BENCHMARK(BM_CurlTool)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
