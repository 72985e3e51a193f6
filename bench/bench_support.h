// What the benchmarks share: a console reporter that also keeps every run, so
// that a program can print its figure beside its reference after the table.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <map>
#include <string>
#include <vector>

namespace bench_support {

// Keeps the heap between frames. The software rasterizer allocates its vertex
// buffers at each draw; with the allocator's default thresholds whether that
// memory goes back to the system every frame (page faults and all) depends on
// where earlier allocations left the heap, which swings either side of a
// comparison several times over.
inline void keepHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    // What `times` is keyed by, and which clock it reads.
    enum class Key { FullName, Function };
    enum class Clock { Real, Cpu };

    explicit KeepingReporter(Key key = Key::FullName, Clock clock = Clock::Real)
        : ConsoleReporter(OO_Tabular), key_(key), clock_(clock) {}

    void ReportRuns(const std::vector<Run>& batch) override {
        for (const Run& run : batch) {
            if (run.error_occurred) continue;
            runs.push_back(run);
            const std::string name = key_ == Key::FullName ? run.benchmark_name() : run.run_name.function_name;
            times[name] = clock_ == Clock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(batch);
    }

    std::vector<Run> runs;                // every run that did not fail, in order
    std::map<std::string, double> times;  // the last such run's time for each name

private:
    Key key_;
    Clock clock_;
};

}  // namespace bench_support
