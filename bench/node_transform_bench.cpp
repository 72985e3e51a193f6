// The node-to-world transform cache against recomputing
// nodeToWorldTransform for every node, on 10,000 nodes in a tree of depth 8,
// with the tree at rest and with its root moved every frame. A frame visits
// the tree anyway (drawing needs it; here no node draws), and the visit
// keeps every node's cached world transform current:
//   Visit            the visit alone
//   VisitReadCache   the visit, then every node's cached world transform read
//   VisitRecompute   the visit, then nodeToWorldTransform() of every node (the
//                    reference: world transforms without the cache)
// The summary gives what the world transforms cost beyond the visit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

void Visit(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        moveRootIf(moving, ++frame);
        tree().root->visit();
    }
}

void VisitReadCache(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    int frame = 0;
    float sum = 0;
    for (auto _ : state) {
        moveRootIf(moving, ++frame);
        tree().root->visit();
        for (CCNode* node : tree().nodes) sum += node->getWorldTransform().tx;
    }
    benchmark::DoNotOptimize(sum);
}

void VisitRecompute(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    int frame = 0;
    float sum = 0;
    for (auto _ : state) {
        moveRootIf(moving, ++frame);
        tree().root->visit();
        for (CCNode* node : tree().nodes) sum += node->nodeToWorldTransform().tx;
    }
    benchmark::DoNotOptimize(sum);
}

BENCHMARK(Visit)->ArgName("movingRoot")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(VisitReadCache)->ArgName("movingRoot")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(VisitRecompute)->ArgName("movingRoot")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    for (const char* arg : {"movingRoot:0", "movingRoot:1"}) {
        auto time = [&](const char* name) {
            const auto it = reporter.times.find(std::string(name) + "/" + arg + "/min_time:2.000");
            return it == reporter.times.end() ? -1.0 : it->second;
        };
        const double visit = time("Visit");
        const double cached = time("VisitReadCache");
        const double recomputed = time("VisitRecompute");
        if (visit > 0 && cached > 0 && recomputed > 0) {
            std::printf("%s: visit %.0f us; the world transforms of %d nodes beyond it: cached %.0f us, "
                        "recomputed %.0f us (frame %.0f us against %.0f us)\n",
                        arg, visit, kNodes, cached - visit, recomputed - visit, cached, recomputed);
        }
    }
    benchmark::Shutdown();
    return 0;
}
