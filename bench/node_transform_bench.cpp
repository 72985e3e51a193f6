// The node-to-world transform cache against recomputing
// nodeToWorldTransform for every node, on 10,000 nodes in a tree of depth 8,
// with the tree at rest and with its root moved every frame. A frame visits
// the tree anyway (drawing needs it; here no node draws), and the visit
// keeps every node's cached world transform current. Each iteration times,
// one after the other on the same tree:
//   visit       the visit alone
//   cached      the visit, then every node's cached world transform read
//   recomputed  the visit, then nodeToWorldTransform() of every node (the
//               reference: world transforms without the cache)
// and the summary gives what the world transforms cost beyond the visit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/CCAffineTransform.h"
#include "engine/CCNode.h"

using namespace cocos2d;

namespace {

constexpr int kNodes = 10000;
constexpr int kDepth = 8;

// Level sizes 1, 4, 16, 64, 256, 1024, 3000, and the rest on the last
// level; each level's nodes are spread evenly over the level above.
struct Tree {
    Tree() {
        const int sizes[kDepth] = {1, 4, 16, 64, 256, 1024, 3000, kNodes - (1 + 4 + 16 + 64 + 256 + 1024 + 3000)};
        std::vector<CCNode*> above;
        for (int level = 0; level < kDepth; ++level) {
            std::vector<CCNode*> current;
            for (int i = 0; i < sizes[level]; ++i) {
                CCNode* node = new CCNode();
                node->setContentSize(CCSize(20, 10));
                node->setAnchorPoint(CCPoint(0.5f, 0.5f));
                node->setPosition(static_cast<float>(i % 7), static_cast<float>(level));
                node->setRotation(static_cast<float>((i * 13) % 360));
                node->setScale(1.0f + (i % 3) * 0.01f);
                if (above.empty()) {
                    root = node;
                } else {
                    above[static_cast<size_t>(i) % above.size()]->addChild(node);
                    node->release();
                }
                current.push_back(node);
                nodes.push_back(node);
            }
            above = current;
        }
        root->visit();  // every cache filled once
    }
    ~Tree() { root->release(); }

    CCNode* root = nullptr;
    std::vector<CCNode*> nodes;
};

Tree& tree() {
    static Tree t;
    return t;
}

void moveRootIf(bool moving, int frame) {
    if (moving) tree().root->setPosition(static_cast<float>(frame % 100), 0);
}

double micros(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void WorldTransforms(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    const bool moving = state.range(0) != 0;
    int frame = 0;
    float sum = 0;
    double visit = 0, cached = 0, recomputed = 0;
    for (auto _ : state) {
        clock::time_point t0 = clock::now();
        moveRootIf(moving, ++frame);
        tree().root->visit();
        visit += micros(clock::now() - t0);

        t0 = clock::now();
        moveRootIf(moving, ++frame);
        tree().root->visit();
        for (CCNode* node : tree().nodes) sum += node->getWorldTransform().tx;
        cached += micros(clock::now() - t0);

        t0 = clock::now();
        moveRootIf(moving, ++frame);
        tree().root->visit();
        for (CCNode* node : tree().nodes) sum += node->nodeToWorldTransform().tx;
        recomputed += micros(clock::now() - t0);
    }
    benchmark::DoNotOptimize(sum);
    const double n = static_cast<double>(state.iterations());
    state.counters["visit_us"] = visit / n;
    state.counters["cached_us"] = cached / n;
    state.counters["recomputed_us"] = recomputed / n;
}

BENCHMARK(WorldTransforms)->ArgName("movingRoot")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Keeps each run's counters for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred) kept.push_back(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<Run> kept;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const auto& run : reporter.kept) {
        const double visit = run.counters.at("visit_us");
        const double cached = run.counters.at("cached_us");
        const double recomputed = run.counters.at("recomputed_us");
        std::printf(
            "%s: visit %.0f us; the world transforms of %d nodes beyond it: cached %.0f us, "
            "recomputed %.0f us (frame %.0f us against %.0f us)\n",
            run.benchmark_name().c_str(), visit, kNodes, cached - visit, recomputed - visit, cached, recomputed);
    }
    benchmark::Shutdown();
    return 0;
}
