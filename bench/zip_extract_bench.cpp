// Extraction of a ~100 MB archive of 4,000 files (made once with Info-ZIP
// zip): ZipUtilsHelper against `unzip -o`, one run each, into fresh folders
// on the same disk. For ZipUtilsHelper the time runs from uncompress to the
// run's last message in the pump (the last byte written, the archive closed)
// with no frame run meanwhile, so every message waits in the pump. The
// counters then give the frames the pump needs to hand them all to the
// script and what that comes to at the game's 30 frames per second, beside
// what handing out one message per frame would take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/ZipUtils.h"
#include "host/ZipUtilsHelper.h"
#include "temp_dir.h"
#include "transfer_support.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFolders = 40;
constexpr int kFilesPerFolder = 100;

struct Fixture {
    lumira_testing::TempDir tmp;
    fs::path root;
    std::string archive;
    std::string lastFile;  // the last entry of the archive
    std::uintmax_t bytes = 0;

    Fixture() {
        root = tmp.path();
        const fs::path src = root / "src";
        // Text-like and random-like files of 4 KiB to 44 KiB: about 100 MB.
        std::uint64_t seed = 12345;
        auto next = [&] {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<unsigned>(seed >> 33);
        };
        for (int d = 0; d < kFolders; ++d) {
            fs::create_directories(src / ("dir" + std::to_string(d)));
            for (int f = 0; f < kFilesPerFolder; ++f) {
                const std::size_t size = 4096 + next() % 40960;
                std::string content(size, '\0');
                const bool text = f % 2 == 0;
                for (std::size_t i = 0; i < size; ++i)
                    content[i] = text ? static_cast<char>('a' + (next() % 7 == 0 ? next() % 26 : i % 13))
                                      : static_cast<char>(next());
                std::ofstream(src / ("dir" + std::to_string(d)) / ("file" + std::to_string(f) + ".dat"),
                              std::ios::binary)
                    << content;
                bytes += size;
            }
        }
        archive = (root / "bench.zip").string();
        const std::string command = "cd '" + src.string() + "' && zip -q -r '" + archive + "' .";
        if (std::system(command.c_str()) != 0) std::abort();
        // zip stores the files in the order the folder walk met them.
        cocos2d::ZipFile zip(archive);
        unsigned long size = 0;
        zip.getFileInfo(zip.getFileCounts() - 1, lastFile, size);
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

fs::path freshFolder(const char* name) {
    const fs::path out = fixture().root / name;
    std::error_code ec;
    fs::remove_all(out, ec);
    return out;
}

void BM_ZipUtilsHelper(benchmark::State& state) {
    Fixture& fx = fixture();
    transfer_testing::EngineScope engine;
    // The console line per file goes nowhere, as on a device.
    std::fflush(stdout);
    const int savedStdout = dup(1);
    std::freopen("/dev/null", "w", stdout);
    double drainMs = 0;
    int frames = 0;
    std::size_t messages = 0;
    for (auto _ : state) {
        const fs::path out = freshFolder("ours");
        const auto start = Clock::now();
        ZipUtilsHelper* helper = ZipUtilsHelper::create();
        helper->registerEventScript(1);
        helper->uncompress(fx.archive, out.string() + "/", "");
        // `unzip` has no frames to wait for: time the extraction alone.
        if (!helper->getHelper()->waitForLastMessage(std::chrono::minutes(10))) state.SkipWithError("no last message");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        engine->calls.clear();
        const auto drainStart = Clock::now();
        frames = 0;
        while (engine->calls.empty() || engine->calls.back().type != ZIPUTILSHELPER_MESSAGE_SUCCEED) {
            if (++frames > 100000) {
                state.SkipWithError("no outcome");
                break;
            }
            engine.frame();
        }
        drainMs = std::chrono::duration<double, std::milli>(Clock::now() - drainStart).count();
        messages = engine->calls.size();
        state.ResumeTiming();
    }
    std::fflush(stdout);
    dup2(savedStdout, 1);
    close(savedStdout);
    state.counters["MB"] = static_cast<double>(fx.bytes) / 1e6;
    state.counters["messages"] = static_cast<double>(messages);
    state.counters["frames_last_byte_to_success"] = frames;
    state.counters["drain_ms_backtoback"] = drainMs;
    state.counters["success_after_last_byte_ms_at_30fps"] = frames * 1000.0 / 30.0;
    // The reference: one message per frame.
    state.counters["ref_one_per_frame_s_at_30fps"] = static_cast<double>(messages) / 30.0;
}
BENCHMARK(BM_ZipUtilsHelper)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_UnzipTool(benchmark::State& state) {
    Fixture& fx = fixture();
    for (auto _ : state) {
        const fs::path out = freshFolder("unzip");
        const std::string command = "unzip -o -qq '" + fx.archive + "' -d '" + out.string() + "'";
        const auto start = Clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["MB"] = static_cast<double>(fx.bytes) / 1e6;
}
BENCHMARK(BM_UnzipTool)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
