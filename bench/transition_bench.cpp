// A frame with a scene transition running against drawing its two scenes
// alone (headless, 640 x 1136). Each scene is a coloured layer under 300
// sprites. Per frame:
//   TwoScenes    the frame cleared, the outgoing and the incoming scene visited
//   <kind>       the frame cleared, the scheduler stepped, the transition (the
//                director's running scene) visited: it draws both scenes and
//                whatever it adds (a moving pair, a colour layer, a render
//                target, a grid)
// Every frame is finished (glFinish) before the next. The transitions last
// far longer than the run, so every frame shows about the same moment: the
// start, or for the kinds named Half, half-way (the grid kinds' meshes
// moved in part, a progress shape half gone).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCCamera.h"
#include "engine/CCGrid.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCImage.h"
#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "engine/CCScheduler.h"
#include "engine/CCSprite.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTransition.h"
#include "engine/CCTransitionProgress.h"
#include "engine/ccGLStateCache.h"
#include "engine/kazmath_GL.h"
#include "bench_support.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr int kSprites = 300;
constexpr float kLong = 1e6f;
constexpr float kStep = 1.0f / 60;

struct Scenes {
    CCScene* a = nullptr;
    CCScene* b = nullptr;
    bool ready = false;
};

CCScene* makeScene(CCTexture2D* texture, const ccColor4B& colour, unsigned seed) {
    CCScene* scene = CCScene::create();
    scene->retain();
    scene->addChild(CCLayerColor::create(colour));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> px(16, kWidth - 16);
    std::uniform_real_distribution<float> py(16, kHeight - 16);
    for (int i = 0; i < kSprites; ++i) {
        CCSprite* sprite = CCSprite::createWithTexture(texture);
        sprite->setPosition(px(rng), py(rng));
        scene->addChild(sprite);
    }
    return scene;
}

Scenes& scenes() {
    static Scenes s;
    if (s.ready) return s;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->initHeadless(kWidth, kHeight)) return s;
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    director->setFixedDeltaTime(kStep);
    std::vector<unsigned char> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            unsigned char* p = &rgba[static_cast<size_t>(y * 32 + x) * 4];
            const int dx = x - 16, dy = y - 16;
            p[0] = static_cast<unsigned char>(x * 8);
            p[1] = static_cast<unsigned char>(y * 8);
            p[2] = 200;
            p[3] = dx * dx + dy * dy < 225 ? 255 : 64;
        }
    }
    CCImage* image = new CCImage();
    image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 32, 32, 8);
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench-transition");
    image->release();
    s.a = makeScene(texture, ccc4(40, 60, 90, 255), 7);
    s.b = makeScene(texture, ccc4(90, 40, 30, 255), 11);
    director->runWithScene(s.a);
    director->drawScene();
    CCPoolManager::sharedPoolManager()->pop();
    s.ready = true;
    return s;
}

void TwoScenes(benchmark::State& state) {
    Scenes& s = scenes();
    if (!s.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    // Both entered, as they are during a transition.
    s.b->onEnter();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        s.a->visit();
        s.b->visit();
        kmGLPopMatrix();
        glFinish();
    }
    s.b->onExit();
}

// Runs the transition from the running scene to the other and measures its frames.
void Transition(benchmark::State& state, const std::function<CCScene*(CCScene*)>& make, float from = 0) {
    Scenes& s = scenes();
    if (!s.ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    CCDirector* director = CCDirector::sharedDirector();
    CCScene* to = director->getRunningScene() == s.a ? s.b : s.a;
    CCScene* transition = make(to);
    director->replaceScene(transition);
    director->drawScene();  // the transition starts
    CCScheduler* scheduler = director->getScheduler();
    if (from > 0) scheduler->update(kLong * from);
    for (auto _ : state) {
        scheduler->update(kStep);
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        transition->visit();
        kmGLPopMatrix();
        glFinish();
    }
    // Straight to the incoming scene, for the next kind, both scenes put
    // back as a finished transition leaves them.
    director->replaceScene(to);
    director->drawScene();
    CCPoolManager::sharedPoolManager()->pop();
    for (CCScene* scene : {s.a, s.b}) {
        scene->stopAllActions();
        scene->setVisible(true);
        scene->setPosition(CCPointZero);
        scene->setScale(1);
        scene->setRotation(0);
        scene->getCamera()->restore();
        if (scene->getGrid()) scene->getGrid()->setActive(false);
    }
}

#define KIND_AT(Name, expression, from)                                                  \
    void Name(benchmark::State& state) {                                                 \
        Transition(state, [](CCScene* to) -> CCScene* { return expression; }, from);     \
    }
#define KIND(Name, expression) KIND_AT(Name, expression, 0)
KIND(SlideInL, CCTransitionSlideInL::create(kLong, to))
KIND(Fade, CCTransitionFade::create(kLong, to))
KIND(FlipX, CCTransitionFlipX::create(kLong, to))
KIND(CrossFade, CCTransitionCrossFade::create(kLong, to))
KIND(TurnOffTiles, CCTransitionTurnOffTiles::create(kLong, to))
KIND(PageTurn, CCTransitionPageTurn::create(kLong, to, false))
KIND(ProgressRadialCW, CCTransitionProgressRadialCW::create(kLong, to))
KIND_AT(TurnOffTilesHalf, CCTransitionTurnOffTiles::create(kLong, to), 0.5f)
KIND_AT(PageTurnHalf, CCTransitionPageTurn::create(kLong, to, false), 0.5f)
KIND_AT(FadeTRHalf, CCTransitionFadeTR::create(kLong, to), 0.5f)
KIND_AT(SplitColsHalf, CCTransitionSplitCols::create(kLong, to), 0.25f)
KIND_AT(ProgressRadialCWHalf, CCTransitionProgressRadialCW::create(kLong, to), 0.5f)
KIND_AT(ProgressInOutHalf, CCTransitionProgressInOut::create(kLong, to), 0.5f)
#undef KIND
#undef KIND_AT

const char* const kKinds[] = {"SlideInL",     "Fade",       "FlipX",         "CrossFade",
                              "TurnOffTiles", "PageTurn",   "ProgressRadialCW",
                              "TurnOffTilesHalf", "PageTurnHalf", "FadeTRHalf", "SplitColsHalf",
                              "ProgressRadialCWHalf", "ProgressInOutHalf"};

BENCHMARK(TwoScenes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(SlideInL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(Fade)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(FlipX)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(CrossFade)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TurnOffTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(PageTurn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(ProgressRadialCW)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TurnOffTilesHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(PageTurnHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(FadeTRHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(SplitColsHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(ProgressRadialCWHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(ProgressInOutHalf)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter(bench_support::KeepingReporter::Key::Function);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const auto two = reporter.times.find("TwoScenes");
    if (two != reporter.times.end() && two->second > 0) {
        for (const char* kind : kKinds) {
            const auto t = reporter.times.find(kind);
            if (t == reporter.times.end()) continue;
            std::printf("%-20s %.2f ms per frame, the two scenes alone %.2f ms: %.2fx (goal <= 1.2x)\n", kind,
                        t->second, two->second, t->second / two->second);
        }
    }
    if (scenes().ready) {
        scenes().a->release();
        scenes().b->release();
    }
    benchmark::Shutdown();
    return 0;
}
