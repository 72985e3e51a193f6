// What a 30-frame AniMixedSprite with mixing costs to build, headless:
//   AniMixedSprite30   AniMixedSprite::create of a 30-frame animation with a
//                      mixed sprite: 30 MixedSpriteShader children, each
//                      building its own program from the bundle's
//                      ptct.vsh and mixed.fsh
//   CachedProgram30    the same 30 children as plain sprites of the same
//                      frames, all given one program built beforehand
//   OneProgram         one program of the two files built and linked
// Mesa's on-disk shader cache is switched off so every build compiles.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/CCAnimation.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/CCGLProgram.h"
#include "engine/CCImage.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "ui/AniMixedSprite.h"
#include "ui/ShaderHelpers.h"

using namespace cocos2d;

namespace {

constexpr int kFrames = 30;

struct Setup {
    CCAnimation* animation = nullptr;
    CCSprite* mixed = nullptr;
    bool ready = false;
};

Setup& setup() {
    static Setup s;
    if (s.ready) return s;
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->initHeadless(64, 64)) return s;
    view->setDesignResolutionSize(64, 64, kResolutionExactFit);
    CCDirector::sharedDirector()->setOpenGLView(view);
    CCFileUtils::sharedFileUtils()->addSearchPath(LUMIRA_SOURCE_DIR "/bundle");

    // A sheet of 30 frames of 16 x 16 in a 96 x 80 texture.
    std::vector<unsigned char> rgba(96 * 80 * 4, 255);
    CCImage* image = new CCImage();
    image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 96, 80, 8);
    CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->addUIImage(image, "bench-sheet");
    image->release();
    CCArray* frames = CCArray::create();
    for (int i = 0; i < kFrames; ++i) {
        frames->addObject(CCSpriteFrame::createWithTexture(sheet, CCRect((i % 6) * 16.0f, (i / 6) * 16.0f, 16, 16)));
    }
    s.animation = CCAnimation::createWithSpriteFrames(frames, 1.0f / 30);
    s.animation->retain();
    s.mixed = CCSprite::createWithTexture(sheet);
    s.mixed->retain();
    if (!addShader("Shaders/ptct.vsh", "Shaders/mixed.fsh", "bench-mixing")) return s;
    CCPoolManager::sharedPoolManager()->pop();
    s.ready = true;
    return s;
}

void AniMixedSprite30(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no headless GL or no bundle shaders");
        return;
    }
    for (auto _ : state) {
        AniMixedSprite* node = AniMixedSprite::create(s.animation, s.mixed);
        benchmark::DoNotOptimize(node);
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void CachedProgram30(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no headless GL or no bundle shaders");
        return;
    }
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey("bench-mixing");
    for (auto _ : state) {
        CCNode* node = CCNode::create();
        for (CCObject* object : s.animation->getFrames()->objects()) {
            CCSprite* sprite = CCSprite::create();
            sprite->initWithSpriteFrame(static_cast<CCAnimationFrame*>(object)->getSpriteFrame());
            sprite->setShaderProgram(program);
            node->setContentSize(sprite->getContentSize());
            node->addChild(sprite);
        }
        benchmark::DoNotOptimize(node);
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void OneProgram(benchmark::State& state) {
    Setup& s = setup();
    if (!s.ready) {
        state.SkipWithError("no headless GL or no bundle shaders");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(addShader("Shaders/ptct.vsh", "Shaders/mixed.fsh", "bench-one"));
        CCPoolManager::sharedPoolManager()->pop();
    }
}

BENCHMARK(AniMixedSprite30)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(CachedProgram30)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(OneProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

class TimesReporter : public benchmark::ConsoleReporter {
public:
    TimesReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double at(const char* name) const {
        const auto it = times.find(std::string(name) + "/min_time:2.000/real_time");
        return it == times.end() ? 0 : it->second;
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double mixing = reporter.at("AniMixedSprite30");
    const double cached = reporter.at("CachedProgram30");
    const double one = reporter.at("OneProgram");
    std::fflush(stdout);
    if (mixing > 0 && cached > 0) {
        std::printf(
            "30-frame AniMixedSprite with mixing: %.2f ms; with one cached program: %.3f ms (%.0fx); "
            "one program built: %.2f ms\n",
            mixing, cached, mixing / cached, one);
    }
    if (setup().animation) setup().animation->release();
    if (setup().mixed) setup().mixed->release();
    benchmark::Shutdown();
    return 0;
}
