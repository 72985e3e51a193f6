// One frame of 10,000 running actions stepped by the action manager, against
// the same nodes moved by a plain loop; a touch (began and ended) through
// the view to 500 targeted delegates, against a plain loop calling the same
// 500 delegates.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/CCActionEase.h"
#include "engine/CCActionInterval.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCNode.h"
#include "engine/CCScheduler.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"

using namespace cocos2d;

namespace {

constexpr float kFrame = 1.0f / 60;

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

// Each node moves back and forth forever: one running action a node.
void BM_ActionsStepped(benchmark::State& state) {
    Nodes nodes(static_cast<int>(state.range(0)));
    for (CCNodeRGBA* node : nodes.all()) {
        node->runAction(CCRepeatForever::create(CCMoveBy::create(1, ccp(10, 5))));
    }
    CCPoolManager::sharedPoolManager()->pop();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (auto _ : state) scheduler->update(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActionsStepped)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The reference: the same moves computed and set by a plain loop.
void BM_PlainLoopMove(benchmark::State& state) {
    Nodes nodes(static_cast<int>(state.range(0)));
    std::vector<CCPoint> starts;
    for (CCNodeRGBA* node : nodes.all()) starts.push_back(node->getPosition());
    const CCPoint delta(10, 5);
    float elapsed = 0;
    for (auto _ : state) {
        elapsed += kFrame;
        const float t = std::fmod(elapsed, 1.0f);
        const std::vector<CCNodeRGBA*>& all = nodes.all();
        for (size_t i = 0; i < all.size(); ++i) {
            starts[i] = starts[i] + (t < kFrame ? delta : CCPoint());
            all[i]->setPosition(starts[i] + delta * t);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoopMove)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What screens run: a sequence of an eased move and a fade, a tint and a
// scale beside it, repeated forever.
void BM_ComposedActionsStepped(benchmark::State& state) {
    Nodes nodes(static_cast<int>(state.range(0)));
    for (CCNodeRGBA* node : nodes.all()) {
        CCActionInterval* go = CCSequence::create(CCEaseSineInOut::create(CCMoveBy::create(0.5f, ccp(10, 0))),
                                                  CCFadeTo::create(0.25f, 100), CCFadeTo::create(0.25f, 255), nullptr);
        node->runAction(CCRepeatForever::create(CCSpawn::create(go, CCScaleBy::create(1, 1.0f), nullptr)));
    }
    CCPoolManager::sharedPoolManager()->pop();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (auto _ : state) scheduler->update(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ComposedActionsStepped)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A delegate that hit-tests a rectangle and claims nothing, so every touch
// passes all of them.
class Button : public CCObject, public CCTargetedTouchDelegate {
public:
    explicit Button(int i) : rect_(static_cast<float>(i % 20) * 10, static_cast<float>(i / 20) * 10, 8, 8) {}
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
        hits_ += rect_.containsPoint(touch->getLocation()) ? 1 : 0;
        return false;
    }
    int hits() const { return hits_; }

private:
    CCRect rect_;
    int hits_ = 0;
};

struct Buttons {
    explicit Buttons(int count) {
        for (int i = 0; i < count; ++i) all.push_back(new Button(i));
    }
    ~Buttons() {
        for (Button* b : all) b->release();
    }
    std::vector<Button*> all;
};

void setUpView() {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(640, 960);
    view->setDesignResolutionSize(640, 960, kResolutionShowAll);
    CCDirector::sharedDirector()->setOpenGLView(view);
}

void BM_TouchDispatch(benchmark::State& state) {
    setUpView();
    Buttons buttons(static_cast<int>(state.range(0)));
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    for (size_t i = 0; i < buttons.all.size(); ++i) dispatcher->addTargetedDelegate(buttons.all[i], 0, true);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    int id = 1;
    float x = 105;
    float y = 900;
    for (auto _ : state) {
        view->handleTouchesBegin(1, &id, &x, &y);
        view->handleTouchesEnd(1, &id, &x, &y);
    }
    dispatcher->removeAllDelegates();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TouchDispatch)->Arg(500)->Unit(benchmark::kMicrosecond);

// The reference: the same touch handed to the same delegates by a plain
// loop (no view, no dispatcher).
void BM_PlainLoopDelegates(benchmark::State& state) {
    setUpView();
    Buttons buttons(static_cast<int>(state.range(0)));
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, 105, 900);
    for (auto _ : state) {
        for (Button* b : buttons.all) benchmark::DoNotOptimize(b->ccTouchBegan(touch, nullptr));
    }
    touch->release();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoopDelegates)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
