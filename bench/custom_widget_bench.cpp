// The rich-text label widget against the engine's label widget: 100 of each
// with the same plain texts, in the same font, made, put in a scene and drawn
// in one headless frame, then let go; the two take turns in one loop and
// each figure is a median. Then the renders one copySpecialProperties of a
// CustomLabelRich causes (counted on its renderer's texture changes, each
// render sets one texture) and the time of a clone against one render of the
// same text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCLayer.h"
#include "engine/CCScene.h"
#include "engine/gui/UILabel.h"
#include "ui/CCRichLabelTTF.h"
#include "ui/CustomLabelRich.h"

using namespace cocos2d;
using namespace cocos2d::ui;

namespace {

constexpr int kLabels = 100;
constexpr const char* kFont = "Helvetica";
constexpr int kFontSize = 20;

std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (int i = 0; i < kLabels; ++i) {
        out.push_back("Unit " + std::to_string(i + 1) + ": " + std::to_string(100 + i * 37 % 900) + " HP, level " +
                      std::to_string(1 + i % 30));
    }
    return out;
}

CCScene* ensureScene() {
    static CCScene* scene = []() -> CCScene* {
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        if (!view->initHeadless(640, 1136)) return nullptr;
        view->setDesignResolutionSize(640, 1136, kResolutionExactFit);
        CCDirector* director = CCDirector::sharedDirector();
        director->setOpenGLView(view);
        director->setFixedDeltaTime(1.0f / 30);
        director->setProjection(kCCDirectorProjection2D);
        CCScene* made = CCScene::create();
        made->retain();
        director->runWithScene(made);
        director->drawScene();
        return made;
    }();
    return scene;
}

// 100 labels of the class made, placed, drawn once and released.
template <class T>
void makeAndDraw(CCScene* scene, const std::vector<std::string>& lines) {
    CCLayer* layer = CCLayer::create();
    for (int i = 0; i < kLabels; ++i) {
        T* label = T::create();
        label->setFontName(kFont);
        label->setFontSize(kFontSize);
        label->setText(lines[static_cast<size_t>(i)]);
        label->setPosition(CCPoint(160 + (i % 2) * 320, 20 + (i / 2) * 22));
        layer->addChild(label);
    }
    scene->addChild(layer);
    CCDirector::sharedDirector()->drawScene();
    layer->removeFromParent();
    CCPoolManager::sharedPoolManager()->pop();
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;
double micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void Paired(benchmark::State& state) {
    CCScene* scene = ensureScene();
    if (!scene) {
        state.SkipWithError("no headless GL");
        return;
    }
    const std::vector<std::string> lines = texts();
    std::vector<double> rich, plain;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        makeAndDraw<CustomLabelRich>(scene, lines);
        const auto t1 = Clock::now();
        makeAndDraw<Label>(scene, lines);
        const auto t2 = Clock::now();
        rich.push_back(micros(t0, t1));
        plain.push_back(micros(t1, t2));
    }
    state.counters["rich_us"] = median(rich);
    state.counters["label_us"] = median(plain);
}

// ---- renders per copy ----

// A rich label that counts its renders: each render sets one texture.
class CountingRenderer : public CCRichLabelTTF {
public:
    static CountingRenderer* create() {
        auto* made = new CountingRenderer();
        made->init();
        made->autorelease();
        made->renders = 0;
        return made;
    }
    void setTexture(CCTexture2D* texture) override {
        ++renders;
        CCRichLabelTTF::setTexture(texture);
    }
    int renders = 0;
};

class CountingLabel : public CustomLabelRich {
public:
    static CountingLabel* create() {
        auto* made = new CountingLabel();
        made->init();
        made->autorelease();
        return made;
    }
    CountingRenderer* renderer() { return static_cast<CountingRenderer*>(m_pRichLabelRenderer); }
    int copyRenders = -1;

protected:
    void initRenderer() override {
        m_pRichLabelRenderer = CountingRenderer::create();
        addRenderer(m_pRichLabelRenderer, -1);
    }
    Widget* createCloneInstance() override { return create(); }
    void copySpecialProperties(Widget* model) override {
        const int before = renderer()->renders;
        CustomLabelRich::copySpecialProperties(model);
        copyRenders = renderer()->renders - before;
    }
};

struct CopyCount {
    int copy;   // in copySpecialProperties
    int clone;  // in the whole clone
};

CopyCount rendersOfAClone(CountingLabel* model) {
    auto* copy = static_cast<CountingLabel*>(model->clone());
    return CopyCount{copy->copyRenders, copy->renderer()->renders};
}

const char* const kMarkup = "[color=FFFFD24A]Gold[/color] 1234, [b]level 17[/b] and [link]a link[/link]";

// A label as a layout makes one: its own size, a font, centred text.
CountingLabel* configured() {
    CountingLabel* label = CountingLabel::create();
    label->ignoreContentAdaptWithSize(false);
    label->setSize(CCSize(240, 60));
    label->setFontName("Arial");
    label->setFontSize(kFontSize);
    label->setTextHorizontalAlignment(kCCTextAlignmentCenter);
    label->setTextVerticalAlignment(kCCVerticalTextAlignmentCenter);
    label->setText(kMarkup);
    return label;
}

void CloneAgainstRender(benchmark::State& state) {
    if (!ensureScene()) {
        state.SkipWithError("no headless GL");
        return;
    }
    CountingLabel* model = configured();
    model->retain();
    std::vector<double> clones, renders;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(model->clone());
        CCPoolManager::sharedPoolManager()->pop();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(CCRichLabelTTF::create(kMarkup, "Arial", kFontSize, CCSize(240, 60),
                                                        kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter));
        CCPoolManager::sharedPoolManager()->pop();
        const auto t2 = Clock::now();
        clones.push_back(micros(t0, t1));
        renders.push_back(micros(t1, t2));
    }
    model->release();
    state.counters["clone_us"] = median(clones);
    state.counters["render_us"] = median(renders);
}

class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred) results.push_back(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<Run> results;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Paired/hundred_labels", Paired)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("CloneAgainstRender", CloneAgainstRender)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);

    std::printf("\nMedians, taking turns (100 labels made, drawn in one frame and released)\n");
    for (const auto& run : reporter.results) {
        if (run.counters.count("rich_us")) {
            const double rich = run.counters.at("rich_us");
            const double label = run.counters.at("label_us");
            std::printf(
                "CustomLabelRich %8.2f ms   engine Label %8.2f ms   ratio %5.2f   per label %6.1f us against %6.1f "
                "us\n",
                rich / 1000, label / 1000, rich / label, rich / kLabels, label / kLabels);
        }
        if (run.counters.count("clone_us")) {
            const double clone = run.counters.at("clone_us");
            const double render = run.counters.at("render_us");
            std::printf(
                "clone of a 240 x 60 centred rich label %7.1f us   one render of its text %7.1f us   ratio %5.2f\n",
                clone, render, clone / render);
        }
    }

    if (ensureScene()) {
        std::printf("\nRenders per copySpecialProperties (and per whole clone)\n");
        const CopyCount sized = rendersOfAClone(configured());
        std::printf("  its own size, Arial 20, centred both ways: %d (clone %d)\n", sized.copy, sized.clone);
        CountingLabel* natural = CountingLabel::create();
        natural->setText(kMarkup);
        const CopyCount free = rendersOfAClone(natural);
        std::printf("  ignoring its size, the first font, left and top: %d (clone %d)\n", free.copy, free.clone);
        const CopyCount fresh = rendersOfAClone(CountingLabel::create());
        std::printf("  new, without text: %d (clone %d)\n", fresh.copy, fresh.clone);
        CCPoolManager::sharedPoolManager()->pop();
    }
    benchmark::Shutdown();
    return 0;
}
