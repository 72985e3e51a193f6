// A bitmap-font label against a system-font label of the same text
// (headless, 640 x 480):
//   BMFontLabel / TTFLabel  CCLabelBMFont::create from a description of the
//                95 printable ASCII characters (read once, then cached)
//                against CCLabelTTF::create in the default face at 24 pixels
//   BMFontSetString / TTFSetString  an existing label's text changed between
//                two texts of the same length
//   BMFontDrawn / TTFDrawn  made as above, then visited and the frame
//                finished (glFinish): the software rasterizer's own latency
//                weighs alike on both
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCLabelTTF.h"
#include "engine/kazmath_GL.h"
#include "bench_support.h"
#include "temp_dir.h"

using namespace cocos2d;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr char kText[] = "Score 128450  Gold 9035  Stage 7-3";
constexpr char kOtherText[] = "Score 128460  Gold 9040  Stage 7-4";

struct Setup {
    lumira_testing::TempDir dir;
    bool ready = false;
};

Setup& setup() {
    static Setup s;
    if (s.ready) return s;
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->initHeadless(kWidth, kHeight)) return s;
    view->setDesignResolutionSize(kWidth, kHeight, kResolutionExactFit);
    CCDirector::sharedDirector()->setOpenGLView(view);
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(s.dir.path());
    // A 256 x 128 page of 16 x 21 cells, 16 a row; each glyph a solid block.
    std::vector<unsigned char> rgba(256 * 128 * 4, 255);
    CCImage* image = new CCImage();
    image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 256, 128, 8);
    image->saveToFile((s.dir / "page.png").c_str(), false);
    image->release();
    std::string fnt =
        "info face=\"Bench\" size=24\ncommon lineHeight=24 base=19 scaleW=256 scaleH=128 pages=1\n"
        "page id=0 file=\"page.png\"\nchars count=95\n";
    for (int c = 32; c < 127; ++c) {
        const int cell = c - 32;
        fnt += "char id=" + std::to_string(c) + " x=" + std::to_string(cell % 16 * 16) +
               " y=" + std::to_string(cell / 16 * 21) + " width=14 height=20 xoffset=1 yoffset=2 xadvance=14 page=0\n";
    }
    fnt += "kernings count=2\nkerning first=83 second=99 amount=-1\nkerning first=71 second=111 amount=-1\n";
    lumira_testing::writeFile(s.dir / "bench.fnt", fnt);
    s.ready = true;
    return s;
}

void finish(CCNode* node) {
    kmGLPushMatrix();
    node->visit();
    kmGLPopMatrix();
    glFinish();
}

void BMFontLabel(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CCLabelBMFont::create(kText, "bench.fnt"));
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void BMFontDrawn(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    for (auto _ : state) {
        finish(CCLabelBMFont::create(kText, "bench.fnt"));
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void TTFLabel(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CCLabelTTF::create(kText, "", 24));
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void TTFDrawn(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    for (auto _ : state) {
        finish(CCLabelTTF::create(kText, "", 24));
        CCPoolManager::sharedPoolManager()->pop();
    }
}

void BMFontSetString(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    CCLabelBMFont* label = CCLabelBMFont::create(kText, "bench.fnt");
    label->retain();
    bool other = false;
    for (auto _ : state) {
        label->setString((other = !other) ? kOtherText : kText);
    }
    label->release();
}

void TTFSetString(benchmark::State& state) {
    if (!setup().ready) {
        state.SkipWithError("no headless GL");
        return;
    }
    CCLabelTTF* label = CCLabelTTF::create(kText, "", 24);
    label->retain();
    bool other = false;
    for (auto _ : state) {
        label->setString((other = !other) ? kOtherText : kText);
    }
    label->release();
}

BENCHMARK(BMFontLabel)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TTFLabel)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BMFontSetString)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TTFSetString)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BMFontDrawn)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(TTFDrawn)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter(bench_support::KeepingReporter::Key::Function);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const auto& t = reporter.times;
    const auto report = [&t](const char* what, const char* ours, const char* theirs, const char* goal) {
        const auto a = t.find(ours);
        const auto b = t.find(theirs);
        if (a == t.end() || b == t.end() || b->second <= 0) return;
        std::printf("%s: bitmap font %.1f us, system font %.1f us: %.2fx%s\n", what, a->second, b->second,
                    a->second / b->second, goal);
    };
    report("made", "BMFontLabel", "TTFLabel", " (goal <= 0.5x)");
    report("text changed", "BMFontSetString", "TTFSetString", " (goal <= 0.5x)");
    report("made and drawn", "BMFontDrawn", "TTFDrawn", " (for scale: the frame's finish weighs alike on both)");
    CCLabelBMFont::purgeCachedData();
    benchmark::Shutdown();
    return 0;
}
