// One frame of 10,000 running actions of ten kinds (move, jump, bezier,
// skew, rotate, eased move, fade, tint, Catmull-Rom path, tween), each
// repeated forever, stepped by the action manager; against a plain loop
// doing the same arithmetic on the same nodes and setting the same
// properties. Printed side by side (goal: at most 2x the loop).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "engine/CCActionCatmullRom.h"
#include "engine/CCActionEase.h"
#include "engine/CCActionInterval.h"
#include "engine/CCActionTween.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCNode.h"
#include "engine/CCScheduler.h"

using namespace cocos2d;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kKinds = 10;
constexpr float kPi = 3.14159265358979323846f;

// Running nodes, released at the end of the benchmark.
class Nodes {
public:
    explicit Nodes(int count) {
        for (int i = 0; i < count; ++i) {
            CCNodeRGBA* node = new CCNodeRGBA();
            node->init();
            node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
            node->onEnter();
            nodes_.push_back(node);
        }
    }
    ~Nodes() {
        for (CCNodeRGBA* node : nodes_) {
            node->onExit();
            node->cleanup();
            node->release();
        }
        CCPoolManager::sharedPoolManager()->pop();
    }
    const std::vector<CCNodeRGBA*>& all() const { return nodes_; }

private:
    std::vector<CCNodeRGBA*> nodes_;
};

const CCPoint kControl1(0, 20), kControl2(20, 20), kEnd(20, 0);

CCPointArray* path() {
    CCPointArray* points = CCPointArray::create(4);
    points->addControlPoint(ccp(0, 0));
    points->addControlPoint(ccp(10, 0));
    points->addControlPoint(ccp(10, 10));
    points->addControlPoint(ccp(0, 10));
    return points;
}

CCActionInterval* actionOfKind(int kind) {
    switch (kind) {
        case 0:
            return CCMoveBy::create(1, ccp(10, 5));
        case 1:
            return CCJumpBy::create(1, ccp(10, 0), 8, 2);
        case 2: {
            ccBezierConfig c;
            c.controlPoint_1 = kControl1;
            c.controlPoint_2 = kControl2;
            c.endPosition = kEnd;
            return CCBezierBy::create(1, c);
        }
        case 3:
            return CCSkewBy::create(1, 10, 5);
        case 4:
            return CCRotateBy::create(1, 90);
        case 5:
            return CCEaseSineInOut::create(CCMoveBy::create(1, ccp(5, 5)));
        case 6:
            return CCFadeTo::create(1, 100);
        case 7:
            return CCTintBy::create(1, 10, -10, 5);
        case 8:
            return CCCatmullRomBy::create(1, path());
        default:
            return CCActionTween::create(1, "scale", 1, 2);
    }
}

void BM_MixedActionsStepped(benchmark::State& state) {
    Nodes nodes(static_cast<int>(state.range(0)));
    int i = 0;
    for (CCNodeRGBA* node : nodes.all()) node->runAction(CCRepeatForever::create(actionOfKind(i++ % kKinds)));
    CCPoolManager::sharedPoolManager()->pop();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (auto _ : state) scheduler->update(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MixedActionsStepped)->Arg(10000)->Unit(benchmark::kMicrosecond);

float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

GLubyte channel(float v) { return v <= 0 ? 0 : (v >= 255 ? 255 : static_cast<GLubyte>(v)); }

// What a plain loop keeps per node: where the current run started, and for
// the paths where it last put the node (a path follows the node moved by
// others meanwhile, as the actions' paths do).
struct Run {
    CCPoint start;
    CCPoint previous;
    float from = 0;
    float from2 = 0;
    ccColor3B color{255, 255, 255};
};

// A path's next position: its start moved by whatever moved the node since
// the last frame, plus the path's offset.
void follow(CCNode* node, Run& run, bool restart, const CCPoint& offset) {
    if (restart) run.start = run.previous = node->getPosition();
    run.start = run.start + (node->getPosition() - run.previous);
    run.previous = run.start + offset;
    node->setPosition(run.previous);
}

// The reference: the same curves computed and the same properties set by a
// plain loop, each node's run restarting at the whole second.
void BM_PlainLoopMixed(benchmark::State& state) {
    Nodes nodes(static_cast<int>(state.range(0)));
    const std::vector<CCNodeRGBA*>& all = nodes.all();
    std::vector<Run> runs(all.size());
    for (size_t i = 0; i < all.size(); ++i) runs[i].start = all[i]->getPosition();
    CCPointArray* points = path();
    points->retain();
    float elapsed = 0;
    for (auto _ : state) {
        elapsed += kFrame;
        const float t = std::fmod(elapsed, 1.0f);
        const bool restart = t < kFrame;
        for (size_t i = 0; i < all.size(); ++i) {
            CCNodeRGBA* node = all[i];
            Run& run = runs[i];
            switch (static_cast<int>(i % kKinds)) {
                case 0:
                    follow(node, run, restart, CCPoint(10, 5) * t);
                    break;
                case 1: {
                    const float hops = t * 2;
                    const float f = hops - std::floor(hops);
                    follow(node, run, restart, CCPoint(10 * t, 8 * 4 * f * (1 - f)));
                    break;
                }
                case 2:
                    follow(node, run, restart,
                           CCPoint(bezierAt(0, kControl1.x, kControl2.x, kEnd.x, t),
                                   bezierAt(0, kControl1.y, kControl2.y, kEnd.y, t)));
                    break;
                case 3:
                    if (restart) run.from = node->getSkewX(), run.from2 = node->getSkewY();
                    node->setSkewX(run.from + 10 * t);
                    node->setSkewY(run.from2 + 5 * t);
                    break;
                case 4:
                    if (restart) run.from = node->getRotationX(), run.from2 = node->getRotationY();
                    node->setRotationX(run.from + 90 * t);
                    node->setRotationY(run.from2 + 90 * t);
                    break;
                case 5:
                    follow(node, run, restart, CCPoint(5, 5) * (-0.5f * (std::cos(kPi * t) - 1)));
                    break;
                case 6:
                    if (restart) run.from = node->getOpacity();
                    node->setOpacity(channel(run.from + (100 - run.from) * t));
                    break;
                case 7:
                    if (restart) run.color = node->getColor();
                    node->setColor(ccc3(channel(run.color.r + 10 * t), channel(run.color.g - 10 * t),
                                        channel(run.color.b + 5 * t)));
                    break;
                case 8: {
                    const float at = t * 3;
                    const unsigned int p = static_cast<unsigned int>(at);
                    CCPoint p0 = points->getControlPointAtIndex(p == 0 ? 0 : p - 1);
                    CCPoint p1 = points->getControlPointAtIndex(p);
                    CCPoint p2 = points->getControlPointAtIndex(p + 1);
                    CCPoint p3 = points->getControlPointAtIndex(p + 2);
                    follow(node, run, restart, ccCardinalSplineAt(p0, p1, p2, p3, 0.5f, at - p));
                    break;
                }
                default:
                    node->setScale(2 - (1 - t));
                    break;
            }
        }
        benchmark::ClobberMemory();
    }
    points->release();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoopMixed)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter(bench_support::KeepingReporter::Key::Function,
                                            bench_support::KeepingReporter::Clock::Cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const auto actions = reporter.times.find("BM_MixedActionsStepped");
    const auto loop = reporter.times.find("BM_PlainLoopMixed");
    if (actions != reporter.times.end() && loop != reporter.times.end() && loop->second > 0) {
        std::printf(
            "10,000 mixed running actions: %.1f us per frame; the same arithmetic in a plain loop %.1f us: "
            "%.2fx (goal at most 2x)\n",
            actions->second, loop->second, actions->second / loop->second);
    }
    benchmark::Shutdown();
    return 0;
}
