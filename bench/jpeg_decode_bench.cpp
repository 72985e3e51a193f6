// A 2048 x 1536 JPEG photograph-like picture decoded by CCImage (read
// through the decrypting reader, decoded to RGB rows) side by side with
// libjpeg-turbo's `djpeg` decoding the same file to /dev/null, in one run;
// prints the ratio of the two mean times (the goal is 1.2 at most).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/CCImage.h"
#include "temp_dir.h"

extern char** environ;

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
std::string jpegPath;

// Smooth shapes with fine noise over them, as a photograph has: neither a
// flat picture that compresses to nothing nor noise that never does.
std::vector<unsigned char> picture() {
    std::vector<unsigned char> rgb(static_cast<size_t>(kWidth) * kHeight * 3);
    unsigned seed = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) % 17) - 8;
            const double u = x / 97.0;
            const double v = y / 71.0;
            const int base[] = {static_cast<int>(128 + 90 * std::sin(u) * std::cos(v)),
                                static_cast<int>(128 + 80 * std::sin(u * 0.7 + v)),
                                static_cast<int>(128 + 70 * std::cos(u - v * 0.5))};
            for (int c = 0; c < 3; ++c) {
                const int value = base[c] + noise;
                rgb[(static_cast<size_t>(y) * kWidth + x) * 3 + c] =
                    static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
            }
        }
    }
    return rgb;
}

bool writeJpeg(const std::string& path) {
    const std::vector<unsigned char> rgb = picture();
    tjhandle handle = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    bool ok = tjCompress2(handle, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0) == 0;
    if (ok) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ok = file && std::fwrite(jpeg, 1, size, file) == size;
        if (file) std::fclose(file);
    }
    tjFree(jpeg);
    tjDestroy(handle);
    return ok;
}

void CCImageJpeg(benchmark::State& state) {
    for (auto _ : state) {
        auto* image = new cocos2d::CCImage();
        if (!image->initWithImageFile(jpegPath.c_str(), cocos2d::CCImage::kFmtJpg)) state.SkipWithError("no image");
        benchmark::DoNotOptimize(image->getData());
        image->release();
    }
}

void Djpeg(benchmark::State& state) {
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("djpeg"), const_cast<char*>("-outfile"), const_cast<char*>("/dev/null"),
                        const_cast<char*>(jpegPath.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("djpeg not found (libjpeg-turbo-progs)");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("djpeg failed");
    }
}

BENCHMARK(CCImageJpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(Djpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const lumira_testing::TempDir dir;
    jpegPath = dir / "photo.jpg";
    if (!writeJpeg(jpegPath)) {
        std::fprintf(stderr, "cannot write %s\n", jpegPath.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("CCImageJpeg/min_time:2.000/real_time");
    const auto djpeg = reporter.times.find("Djpeg/min_time:2.000/real_time");
    if (ours != reporter.times.end() && djpeg != reporter.times.end() && djpeg->second > 0) {
        std::fflush(stdout);
        std::printf("JPEG %dx%d: CCImage %.2f ms, djpeg %.2f ms: %.2f (goal 1.2 at most)\n", kWidth, kHeight,
                    ours->second, djpeg->second, ours->second / djpeg->second);
    }
    benchmark::Shutdown();
    return 0;
}
