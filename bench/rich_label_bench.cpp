// A rich label with 50 links built (render, texture, the link menu of one
// colour block per segment) and released, side by side with the same label
// whose text has no link tags and with the texture of the linked text alone
// (no label, no menu), in one run. The three take turns in one loop and each
// figure is a median, so a busy machine weighs on all alike. Prints the
// figures, the ratio to the label without links, and per link the whole
// difference and the part the label and its menu add to the texture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/CCEGLView.h"
#include "engine/CCTexture2D.h"
#include "ui/CCRichLabelTTF.h"
#include "ui/CCTexture2D_richlabel.h"

using namespace cocos2d;

namespace {

constexpr int kLinks = 50;

// "item 1, item 2, ..." with each item a link, or the same words plain.
std::string text(bool links) {
    std::string out;
    for (int i = 1; i <= kLinks; ++i) {
        const std::string word = "item " + std::to_string(i);
        out += links ? "[link bg=40204080 bg_click=80408080]" + word + "[/link]" : word;
        out += i < kLinks ? ", " : ".";
    }
    return out;
}

bool ensureGL() {
    static const bool ready = CCEGLView::sharedOpenGLView()->initHeadless(64, 64);
    return ready;
}

// Builds the label, wrapped at 300 points, and lets it go; the number of
// link items it made.
int buildAndRelease(const std::string& s) {
    auto* label = new CCRichLabelTTF();
    label->initWithString(s.c_str(), "Helvetica", 20, CCSize(300, 0), kCCTextAlignmentLeft);
    CCNode* menu = label->getChildByTag(kCCRichLabelLinkMenuTag);
    const int items = menu ? static_cast<int>(menu->getChildrenCount()) : 0;
    label->release();
    CCPoolManager::sharedPoolManager()->pop();
    return items;
}

// The texture the label makes of the text, without the label.
bool textureOnly(const std::string& s) {
    ccRichFontDefinition definition;
    definition.m_fontName = "Helvetica";
    definition.m_fontSize = 20;
    definition.m_alignment = kCCTextAlignmentLeft;
    definition.m_dimensions = CCSize(300, 0);
    auto* texture = new CCTexture2D_richlabel();
    const bool ok = texture->initWithRichString(s.c_str(), &definition);
    texture->release();
    return ok;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void Paired(benchmark::State& state) {
    if (!ensureGL()) {
        state.SkipWithError("no headless GL");
        return;
    }
    const std::string withLinks = text(true);
    const std::string plain = text(false);
    std::vector<double> linked, unlinked, bare;
    int items = 0;
    using Clock = std::chrono::steady_clock;
    const auto micros = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::micro>(b - a).count();
    };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        items = buildAndRelease(withLinks);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(buildAndRelease(plain));
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(textureOnly(withLinks));
        const auto t3 = Clock::now();
        linked.push_back(micros(t0, t1));
        unlinked.push_back(micros(t1, t2));
        bare.push_back(micros(t2, t3));
    }
    state.counters["links_us"] = median(linked);
    state.counters["plain_us"] = median(unlinked);
    state.counters["texture_us"] = median(bare);
    state.counters["items"] = items;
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
    benchmark::RegisterBenchmark("Paired/fifty_links", Paired)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    std::printf("\nMedians, taking turns (built and released, wrapped at 300 points)\n");
    std::printf("%-12s %6s %13s %13s %7s %13s %11s %11s\n", "case", "items", "with links", "without", "ratio",
                "texture only", "per link", "menu/link");
    for (const auto& run : reporter.results) {
        const double links = run.counters.at("links_us");
        const double plain = run.counters.at("plain_us");
        const double texture = run.counters.at("texture_us");
        std::printf("%-12s %6.0f %10.1f us %10.1f us %7.2f %10.1f us %8.2f us %8.2f us\n", "fifty_links",
                    run.counters.at("items").value, links, plain, links / plain, texture, (links - plain) / kLinks,
                    (links - texture) / kLinks);
    }
    benchmark::Shutdown();
    return 0;
}
