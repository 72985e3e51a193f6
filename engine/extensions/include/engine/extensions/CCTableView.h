// The extensions' table view: a scroll view whose container holds a column
// (or row) of cells that a data source gives by index, only for the indices
// in sight. A cell scrolled out of sight is recycled: taken from the
// container into a queue that dequeueCell() hands back to the data source for
// the next index that comes into sight.
//
// Cell i spans the sizes of the cells before it along the direction
// (heights for a vertical table, widths for a horizontal one). A vertical
// table fills bottom up by default (cell 0 at the container's bottom) or top
// down; it opens on the container's top (a horizontal one on its left), and
// opens there again on reloadData.
//
// Script handlers by kind: the delegate's kinds (kTableCellTouched,
// kTableCellHighLight, kTableCellUnhighLight, kTableCellWillRecycle, called
// with the table and the cell) and the scroll view's scroll and zoom (with
// the table) are called by the table itself; the data source's kinds
// (kTableCellSizeForIndex, kTableCellSizeAtIndex, kNumberOfCellsInTableView)
// need answers, which a script data source gives (the bindings make one).
#pragma once

#include <deque>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCNode.h"
#include "engine/extensions/CCScrollView.h"

namespace cocos2d {
namespace extension {

class CCTableView;

class CCTableViewCell : public CCNode {
public:
    CREATE_FUNC(CCTableViewCell)
    unsigned int getIdx() { return m_uIdx; }
    void setIdx(unsigned int uIdx) { m_uIdx = uIdx; }
    // Forgets the index (CC_INVALID_INDEX, no cell's).
    void reset() { m_uIdx = CC_INVALID_INDEX; }
    void setObjectID(unsigned int uIdx) { m_uIdx = uIdx; }
    unsigned int getObjectID() { return m_uIdx; }

private:
    unsigned int m_uIdx = CC_INVALID_INDEX;
};

enum CCTableViewVerticalFillOrder { kCCTableViewFillTopDown, kCCTableViewFillBottomUp };

class CCTableViewDataSource {
public:
    virtual ~CCTableViewDataSource() = default;
    virtual CCSize tableCellSizeForIndex(CCTableView* table, unsigned int idx) {
        CC_UNUSED_PARAM(idx);
        return cellSizeForTable(table);
    }
    virtual CCSize cellSizeForTable(CCTableView* table) {
        CC_UNUSED_PARAM(table);
        return CCSizeZero;
    }
    // A cell for the index, from dequeueCell() or new; null gives no cell.
    virtual CCTableViewCell* tableCellAtIndex(CCTableView* table, unsigned int idx) = 0;
    virtual unsigned int numberOfCellsInTableView(CCTableView* table) = 0;
};

class CCTableViewDelegate : public CCScrollViewDelegate {
public:
    virtual void tableCellTouched(CCTableView* table, CCTableViewCell* cell) = 0;
    virtual void tableCellHighlight(CCTableView* table, CCTableViewCell* cell) {
        CC_UNUSED_PARAM(table);
        CC_UNUSED_PARAM(cell);
    }
    virtual void tableCellUnhighlight(CCTableView* table, CCTableViewCell* cell) {
        CC_UNUSED_PARAM(table);
        CC_UNUSED_PARAM(cell);
    }
    // Before the cell leaves the container for the recycling queue.
    virtual void tableCellWillRecycle(CCTableView* table, CCTableViewCell* cell) {
        CC_UNUSED_PARAM(table);
        CC_UNUSED_PARAM(cell);
    }
    void scrollViewDidScroll(CCScrollView* view) override { CC_UNUSED_PARAM(view); }
    void scrollViewDidZoom(CCScrollView* view) override { CC_UNUSED_PARAM(view); }
};

class CCTableView : public CCScrollView, public CCScrollViewDelegate {
public:
    enum TableViewScriptEventType {
        kTableViewScroll = 0,
        kTableViewZoom,
        kTableCellTouched,
        kTableCellHighLight,
        kTableCellUnhighLight,
        kTableCellWillRecycle,
        kTableCellSizeForIndex,
        kTableCellSizeAtIndex,
        kNumberOfCellsInTableView,
    };
    // The most cells a table lays out; a data source that claims more is
    // held to it.
    static constexpr unsigned int kMaxCells = 1u << 20;

    CCTableView();
    ~CCTableView() override;

    // Autoreleased, with its cells loaded (when it has a data source).
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size);
    static CCTableView* create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container);

    // Neither is retained.
    CCTableViewDataSource* getDataSource() { return m_pDataSource; }
    void setDataSource(CCTableViewDataSource* source) { m_pDataSource = source; }
    CCTableViewDelegate* getDelegate() { return m_pTableViewDelegate; }
    void setDelegate(CCTableViewDelegate* pDelegate) { m_pTableViewDelegate = pDelegate; }

    // Lays the cells out again in the order given.
    void setVerticalFillOrder(CCTableViewVerticalFillOrder order);
    CCTableViewVerticalFillOrder getVerticalFillOrder() { return m_eVordering; }

    bool initWithViewSize(CCSize size, CCNode* container = nullptr) override;
    // Asks the data source for the cell at the index again (when in range).
    void updateCellAtIndex(unsigned int idx);
    // After the data source has grown (shrunk) by the cell at idx: the cells
    // after it move along and the cells in sight are filled.
    void insertCellAtIndex(unsigned int idx);
    void removeCellAtIndex(unsigned int idx);
    // Recycles every cell and asks the data source again.
    void reloadData();
    // A recycled cell (autoreleased), or null.
    CCTableViewCell* dequeueCell();
    // The cell in use at the index, or null.
    CCTableViewCell* cellAtIndex(unsigned int idx);
    // Releases the script handlers of every kind.
    void unregisterAllScriptHandler() { m_scriptHandlers.clear(); }
    // How many cells are in use (in sight) and waiting in the queue.
    unsigned int countOfCellsInUse() const { return static_cast<unsigned int>(m_cellsUsed.size()); }
    unsigned int countOfCellsFreed() const { return static_cast<unsigned int>(m_cellsFreed.size()); }

    void scrollViewDidScroll(CCScrollView* view) override;
    void scrollViewDidZoom(CCScrollView* view) override;

    bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

protected:
    unsigned int numberOfCells();
    CCSize cellSize(unsigned int idx);
    // The index whose cell holds the container point, or CC_INVALID_INDEX.
    unsigned int indexFromOffset(CCPoint offset);
    // The bottom left corner of the cell's place in the container.
    CCPoint offsetFromIndex(unsigned int idx);
    void updateCellPositions();
    void updateContentSize();
    // Asks the data source for the cell at the index and puts it in place.
    void fillCell(unsigned int idx);
    // Positions and content size from the data source; the cells in use moved.
    void relayOut();
    void placeCell(unsigned int idx, CCTableViewCell* cell);
    void addCellInUse(CCTableViewCell* cell);
    void moveCellOutOfSight(CCTableViewCell* cell);
    // The delegate kinds: the delegate, then the script handler.
    void tellDelegate(int kind, CCTableViewCell* cell);
    void setTouchedCell(CCTableViewCell* cell);

    CCTableViewDataSource* m_pDataSource = nullptr;
    CCTableViewDelegate* m_pTableViewDelegate = nullptr;
    CCTableViewVerticalFillOrder m_eVordering = kCCTableViewFillBottomUp;
    CCScrollViewDirection m_eOldDirection = kCCScrollViewDirectionNone;
    // Where each cell starts along the direction; one more entry than cells.
    std::vector<float> m_cellsPositions;
    // The cells in sight by index, and the queue; each retained.
    std::vector<CCTableViewCell*> m_cellsUsed;
    std::deque<CCTableViewCell*> m_cellsFreed;
    CCTableViewCell* m_pTouchedCell = nullptr;  // retained
    // The range in sight at the last scroll, where the next one looks first,
    // and the indices that scroll found missing.
    long m_lFirstHint = 0;
    long m_lLastHint = 0;
    std::vector<unsigned int> m_missing;
    // While the table asks the data source, changes from it are refused.
    bool m_bUpdating = false;
};

}  // namespace extension
}  // namespace cocos2d
