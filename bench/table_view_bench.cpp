// A table view of 10,000 cells scrolled by one frame's distance, beside the
// reference from the same run:
//   TableScroll   setContentOffset on the table: the cells that leave sight
//                 recycled, those that come in asked of the data source
//   PlainLoop     a plain loop over the cells in sight: the container moved
//                 and each cell in sight placed and given its index, from a
//                 ring of nodes
// Both go down the table 37 points a frame and back up at its ends; the
// table's data source hands back recycled cells.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/extensions/CCTableView.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr unsigned int kCells = 10000;
constexpr float kCellHeight = 30;
constexpr float kViewWidth = 320;
constexpr float kViewHeight = 480;
constexpr float kFrameDistance = 37;

class Source : public CCTableViewDataSource {
public:
    CCSize cellSizeForTable(CCTableView*) override { return CCSize(kViewWidth, kCellHeight); }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int) override {
        CCTableViewCell* cell = table->dequeueCell();
        return cell ? cell : CCTableViewCell::create();
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override { return kCells; }
};

// The offset of the next frame, bouncing between the table's ends.
struct Walk {
    float at = 0;
    float step = kFrameDistance;
    float lo = kViewHeight - kCells * kCellHeight;
    float next() {
        if (at + step > 0 || at + step < lo) step = -step;
        at += step;
        return at;
    }
};

void TableScroll(benchmark::State& state) {
    Source source;
    CCTableView* table = CCTableView::create(&source, CCSize(kViewWidth, kViewHeight));
    table->retain();
    table->setVerticalFillOrder(kCCTableViewFillTopDown);
    table->reloadData();
    Walk walk;
    walk.at = table->getContentOffset().y;
    for (auto _ : state) {
        table->setContentOffset(CCPoint(0, walk.next()));
        CCPoolManager::sharedPoolManager()->pop();
    }
    benchmark::DoNotOptimize(table->countOfCellsInUse());
    table->release();
}

void PlainLoop(benchmark::State& state) {
    const float total = kCells * kCellHeight;
    CCNode* container = CCNode::create();
    container->retain();
    container->setContentSize(CCSize(kViewWidth, total));
    const unsigned int ring = static_cast<unsigned int>(kViewHeight / kCellHeight) + 2;
    std::vector<CCTableViewCell*> cells;
    for (unsigned int i = 0; i < ring; ++i) {
        cells.push_back(CCTableViewCell::create());
        container->addChild(cells.back());
    }
    Walk walk;
    walk.at = walk.lo;
    for (auto _ : state) {
        const float at = walk.next();
        container->setPosition(CCPoint(0, at));
        // Top down: the view shows the container from -at to -at + height.
        const float top = total - (-at + kViewHeight);
        unsigned int first = top > 0 ? static_cast<unsigned int>(top / kCellHeight) : 0;
        unsigned int last = static_cast<unsigned int>((total + at) / kCellHeight);
        if (last >= kCells) last = kCells - 1;
        for (unsigned int i = first; i <= last; ++i) {
            CCTableViewCell* cell = cells[i % ring];
            cell->setIdx(i);
            cell->setPosition(CCPoint(0, total - (i + 1) * kCellHeight));
        }
        CCPoolManager::sharedPoolManager()->pop();
    }
    container->release();
}

BENCHMARK(TableScroll);
BENCHMARK(PlainLoop);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter(bench_support::KeepingReporter::Key::Function);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double table = reporter.times["TableScroll"];
    const double plain = reporter.times["PlainLoop"];
    if (table > 0 && plain > 0) {
        std::printf("a frame's scroll of a %u-cell table: %.0f ns, the plain loop over the cells in sight %.0f ns "
                    "(%.2fx; goal 1.5x)\n",
                    kCells, table, plain, table / plain);
    }
    benchmark::Shutdown();
    return 0;
}
