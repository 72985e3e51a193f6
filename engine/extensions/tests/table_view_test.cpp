// The extensions' table view on a native data source: a table of 1,000
// cells scrolled through in every fill order and direction, asking only for
// the cells in sight and recycling them; cells of several sizes inserted,
// removed and updated; taps and drags on cells; reloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/extensions/CCTableView.h"
#include "scroll_fixture.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

class Source : public CCTableViewDataSource, public CCTableViewDelegate {
public:
    CCSize tableCellSizeForIndex(CCTableView*, unsigned int idx) override {
        return idx < lengths.size() ? CCSize(lengths[idx], lengths[idx]) : CCSizeZero;
    }
    CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) override {
        asked.push_back(idx);
        if (sameCell) return sameCell;
        CCTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = CCTableViewCell::create();
            ++created;
        }
        return cell;
    }
    unsigned int numberOfCellsInTableView(CCTableView*) override {
        return static_cast<unsigned int>(lengths.size());
    }
    void tableCellTouched(CCTableView*, CCTableViewCell* cell) override { note("touched", cell); }
    void tableCellHighlight(CCTableView*, CCTableViewCell* cell) override { note("high", cell); }
    void tableCellUnhighlight(CCTableView*, CCTableViewCell* cell) override { note("unhigh", cell); }
    void tableCellWillRecycle(CCTableView*, CCTableViewCell* cell) override { note("recycle", cell); }

    void note(const char* what, CCTableViewCell* cell) {
        events.push_back(std::string(what) + " " + std::to_string(cell->getIdx()));
    }

    std::vector<float> lengths;
    std::vector<unsigned int> asked;
    std::vector<std::string> events;
    int created = 0;
    CCTableViewCell* sameCell = nullptr;
};

using Strings = std::vector<std::string>;
using Indices = std::vector<unsigned int>;

class TableViewTest : public scroll_testing::SceneFixture {
protected:
    // A table 100 x 120 at (50, 40) of the screen.
    CCTableView* makeTable(CCScrollViewDirection direction, CCTableViewVerticalFillOrder order) {
        CCTableView* t = CCTableView::create(&source, CCSize(100, 120));
        t->setDelegate(&source);
        t->setDirection(direction);
        t->setVerticalFillOrder(order);
        t->setPosition(CCPoint(50, 40));
        scene->addChild(t);
        source.asked.clear();
        source.events.clear();
        t->reloadData();
        source.events.clear();
        return t;
    }

    // The cells in use are exactly those in sight, each at its place,
    // worked from the lengths and the offset.
    void expectCellsInSight(CCTableView* t, CCTableViewVerticalFillOrder order) {
        const bool horizontal = t->getDirection() == kCCScrollViewDirectionHorizontal;
        std::vector<float> pos(1, 0.0f);
        for (float l : source.lengths) pos.push_back(pos.back() + l);
        const float total = pos.back();
        const CCPoint offset = t->getContentOffset();
        float lo = horizontal ? -offset.x : -offset.y;
        float hi = lo + (horizontal ? 100 : 120);
        const bool topDown = !horizontal && order == kCCTableViewFillTopDown;
        if (topDown) {
            const float top = total - hi;
            hi = total - lo;
            lo = top;
        }
        // Cell i is in sight when it ends past lo and starts before hi; as
        // many cells are in use as are in sight, so no other one is.
        const long first = std::upper_bound(pos.begin(), pos.end(), lo) - pos.begin() - 1;
        const long last = std::lower_bound(pos.begin(), pos.end(), hi) - pos.begin() - 1;
        unsigned int inSight = 0;
        for (long i = std::max(first, 0L); i <= std::min(last, static_cast<long>(source.lengths.size()) - 1); ++i) {
            if (!(pos[i + 1] > lo && pos[i] < hi)) continue;
            CCTableViewCell* cell = t->cellAtIndex(static_cast<unsigned int>(i));
            ASSERT_NE(nullptr, cell) << "cell " << i << " offset " << offset.x << ", " << offset.y;
            ++inSight;
            EXPECT_EQ(static_cast<unsigned int>(i), cell->getIdx());
            EXPECT_EQ(t->getContainer(), cell->getParent());
            const CCPoint at = cell->getPosition();
            if (horizontal) {
                EXPECT_EQ(pos[i], at.x);
            } else {
                EXPECT_EQ(topDown ? total - pos[i + 1] : pos[i], at.y) << "cell " << i;
            }
        }
        EXPECT_EQ(inSight, t->countOfCellsInUse());
    }

    Source source;
};

TEST_F(TableViewTest, AThousandCellsScrolledThroughAskOnlyForCellsInSight) {
    struct Row {
        const char* what;
        CCScrollViewDirection direction;
        CCTableViewVerticalFillOrder order;
        Indices first;  // asked for at the opening
    } rows[] = {
        {"top down: cell 0 at the top", kCCScrollViewDirectionVertical, kCCTableViewFillTopDown, {0, 1, 2, 3}},
        {"bottom up: the top shows the last", kCCScrollViewDirectionVertical, kCCTableViewFillBottomUp,
         {996, 997, 998, 999}},
        {"horizontal: cell 0 at the left", kCCScrollViewDirectionHorizontal, kCCTableViewFillTopDown,
         {0, 1, 2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        source = Source();
        source.lengths.assign(1000, row.direction == kCCScrollViewDirectionHorizontal ? 25.0f : 30.0f);
        CCTableView* t = makeTable(row.direction, row.order);
        std::vector<unsigned int> opening = source.asked;
        std::sort(opening.begin(), opening.end());
        EXPECT_EQ(row.first, opening);
        expectCellsInSight(t, row.order);

        // Through the whole table and back, 7 points at a time.
        const CCPoint lo = t->minContainerOffset();
        const bool horizontal = row.direction == kCCScrollViewDirectionHorizontal;
        const float from = horizontal ? 0 : lo.y;
        const float to = horizontal ? lo.x : 0;
        const float step = from < to ? 7 : -7;
        source.asked.clear();
        for (float at = from; (step > 0 ? at <= to : at >= to); at += step) {
            t->setContentOffset(horizontal ? CCPoint(at, 0) : CCPoint(0, at));
            expectCellsInSight(t, row.order);
            if (HasFatalFailure()) return;
        }
        // Each cell came into sight once; at most five are ever in sight.
        std::vector<unsigned int> asked = source.asked;
        std::sort(asked.begin(), asked.end());
        asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
        EXPECT_EQ(996u, asked.size());
        EXPECT_EQ(asked.size(), source.asked.size());
        EXPECT_EQ(5, source.created);
        EXPECT_EQ(source.asked.size() + 4 - t->countOfCellsInUse(), source.events.size())
            << "every cell asked for but those in sight recycled";
        t->removeFromParent();
    }
}

TEST_F(TableViewTest, CellsOfSeveralSizesInsertedRemovedAndUpdated) {
    for (int i = 0; i < 10; ++i) source.lengths.push_back(20.0f + 10.0f * (i % 3));
    CCTableView* t = makeTable(kCCScrollViewDirectionVertical, kCCTableViewFillTopDown);
    EXPECT_EQ((Indices{0, 1, 2, 3, 4}), source.asked);
    expectCellsInSight(t, kCCTableViewFillTopDown);
    EXPECT_EQ(nullptr, t->dequeueCell());

    // Asked again: the cell recycled is the one handed back.
    CCTableViewCell* two = t->cellAtIndex(2);
    source.asked.clear();
    t->updateCellAtIndex(2);
    EXPECT_EQ((Indices{2}), source.asked);
    EXPECT_EQ(two, t->cellAtIndex(2));
    EXPECT_EQ((Strings{"recycle 2"}), source.events);
    t->updateCellAtIndex(10);
    EXPECT_EQ((Indices{2}), source.asked);

    // Removing cell 1: the later ones take its index. The offset stays, so
    // a top-down table's cells move down by its height: 0 to 3 in sight.
    source.asked.clear();
    source.events.clear();
    source.lengths.erase(source.lengths.begin() + 1);
    t->removeCellAtIndex(1);
    EXPECT_EQ((Strings{"recycle 1"}), source.events);
    EXPECT_EQ(Indices{}, source.asked);
    expectCellsInSight(t, kCCTableViewFillTopDown);

    // Inserting a tall cell at 0: the others move along and up, 0 comes in.
    source.asked.clear();
    source.events.clear();
    source.lengths.insert(source.lengths.begin(), 70.0f);
    t->insertCellAtIndex(0);
    EXPECT_EQ((Indices{0}), source.asked);
    EXPECT_EQ(Strings{}, source.events) << "the recycled cell 1 was handed back";
    expectCellsInSight(t, kCCTableViewFillTopDown);
    EXPECT_EQ(nullptr, t->dequeueCell());
    source.lengths.erase(source.lengths.begin() + 4);
    t->removeCellAtIndex(4);
    expectCellsInSight(t, kCCTableViewFillTopDown);
    const unsigned int queued = t->countOfCellsFreed();
    EXPECT_GE(queued, 1u);
    for (unsigned int i = 0; i < queued; ++i) {
        CCTableViewCell* cell = t->dequeueCell();
        ASSERT_NE(nullptr, cell);
        EXPECT_EQ(CC_INVALID_INDEX, cell->getIdx());
        EXPECT_EQ(nullptr, cell->getParent());
    }
    EXPECT_EQ(nullptr, t->dequeueCell());
}

TEST_F(TableViewTest, ReloadsRecycleEveryCellAndOpenAgain) {
    source.lengths.assign(50, 30.0f);
    CCTableView* t = makeTable(kCCScrollViewDirectionVertical, kCCTableViewFillTopDown);
    t->setContentOffset(CCPoint(0, -900));
    source.events.clear();
    source.asked.clear();
    source.lengths.assign(3, 30.0f);
    t->reloadData();
    EXPECT_EQ(4u, source.events.size());
    EXPECT_EQ((Indices{0, 1, 2}), source.asked);
    EXPECT_EQ(30.0f, t->getContentOffset().y) << "three cells at the top of a taller view";
    expectCellsInSight(t, kCCTableViewFillTopDown);

    source.lengths.clear();
    t->reloadData();
    EXPECT_EQ(0u, t->countOfCellsInUse());

    // A data source that hands back the same cell for each index: one cell,
    // taken out of the queue when it is handed back from there.
    CCTableViewCell* cell = CCTableViewCell::create();
    source.sameCell = cell;
    source.lengths.assign(10, 30.0f);
    t->reloadData();
    EXPECT_EQ(1u, t->countOfCellsInUse());
    EXPECT_EQ(3u, cell->getIdx());
    const unsigned int queued = t->countOfCellsFreed();
    t->reloadData();
    EXPECT_EQ(1u, t->countOfCellsInUse());
    EXPECT_EQ(queued, t->countOfCellsFreed());
}

TEST_F(TableViewTest, TapsTouchCellsAndDragsDoNot) {
    source.lengths.assign(100, 30.0f);
    makeTable(kCCScrollViewDirectionVertical, kCCTableViewFillTopDown);
    // Cell 0 spans the screen's y 130..160, cell 3 40..70.
    begin(100, 145);
    end(100, 146);
    EXPECT_EQ((Strings{"high 0", "unhigh 0", "touched 0"}), source.events);
    source.events.clear();
    begin(100, 50);
    move(100, 60);
    move(100, 80);
    end(100, 80);
    EXPECT_EQ((Strings{"high 3", "unhigh 3"}), source.events);
    source.events.clear();
    frame(60);
    source.events.clear();
    begin(100, 50);
    cancel(100, 50);
    EXPECT_EQ(2u, source.events.size());
    EXPECT_EQ("unhigh", source.events.back().substr(0, 6));
}

}  // namespace
