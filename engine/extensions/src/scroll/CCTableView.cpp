#include "engine/extensions/CCTableView.h"

#include <algorithm>
#include <cmath>

#include "engine/CCArray.h"
#include "engine/CCTouch.h"

namespace cocos2d {
namespace extension {

namespace {

bool byIndex(CCTableViewCell* cell, unsigned int idx) { return cell->getIdx() < idx; }

// The first k with pos[k] past the value (strictly, or at it too), looked
// for near k = near first: a frame's scroll moves the range a cell or two.
long boundNear(const std::vector<float>& pos, float value, bool strict, long near) {
    auto past = [&](long k) { return strict ? pos[k] > value : pos[k] >= value; };
    const long size = static_cast<long>(pos.size());
    long k = std::min(std::max(near, 0L), size);
    for (int steps = 0; steps < 16; ++steps) {
        if (k > 0 && past(k - 1)) {
            --k;
        } else if (k < size && !past(k)) {
            ++k;
        } else {
            return k;
        }
    }
    const auto it = strict ? std::upper_bound(pos.begin(), pos.end(), value)
                           : std::lower_bound(pos.begin(), pos.end(), value);
    return static_cast<long>(it - pos.begin());
}

// Keeps the object alive across a call that may drop it.
class Hold {
public:
    explicit Hold(CCObject* object) : m_object(object) {
        if (m_object) m_object->retain();
    }
    ~Hold() {
        if (m_object) m_object->release();
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    CCObject* m_object;
};

}  // namespace

CCTableView::CCTableView() = default;

CCTableView::~CCTableView() {
    for (CCTableViewCell* cell : m_cellsUsed) cell->release();
    for (CCTableViewCell* cell : m_cellsFreed) cell->release();
    CC_SAFE_RELEASE(m_pTouchedCell);
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size) {
    return create(dataSource, size, nullptr);
}

CCTableView* CCTableView::create(CCTableViewDataSource* dataSource, CCSize size, CCNode* container) {
    auto* table = new CCTableView();
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

bool CCTableView::initWithViewSize(CCSize size, CCNode* container) {
    if (!CCScrollView::initWithViewSize(size, container)) return false;
    m_eOldDirection = kCCScrollViewDirectionNone;
    m_eDirection = kCCScrollViewDirectionVertical;
    CCScrollView::setDelegate(this);
    return true;
}

void CCTableView::setVerticalFillOrder(CCTableViewVerticalFillOrder order) {
    if (order != kCCTableViewFillTopDown && order != kCCTableViewFillBottomUp) return;
    if (m_eVordering == order) return;
    m_eVordering = order;
    if (!m_cellsUsed.empty()) reloadData();
}

// ---- layout ----

unsigned int CCTableView::numberOfCells() {
    if (!m_pDataSource) return 0;
    const unsigned int n = m_pDataSource->numberOfCellsInTableView(this);
    if (n > kMaxCells) {
        CCLog("CCTableView: %u cells claimed; laying out the first %u", n, kMaxCells);
        return kMaxCells;
    }
    return n;
}

CCSize CCTableView::cellSize(unsigned int idx) {
    return m_pDataSource ? m_pDataSource->tableCellSizeForIndex(this, idx) : CCSizeZero;
}

void CCTableView::updateCellPositions() {
    const unsigned int n = numberOfCells();
    m_cellsPositions.assign(n + 1, 0.0f);
    const bool horizontal = m_eDirection == kCCScrollViewDirectionHorizontal;
    float at = 0;
    for (unsigned int i = 0; i < n; ++i) {
        const CCSize size = cellSize(i);
        float length = horizontal ? size.width : size.height;
        // A size that is no length takes no room, so positions only grow.
        if (!std::isfinite(length) || length < 0) length = 0;
        at += length;
        m_cellsPositions[i + 1] = at;
    }
}

void CCTableView::updateContentSize() {
    const float total = m_cellsPositions.empty() ? 0 : m_cellsPositions.back();
    if (m_eDirection == kCCScrollViewDirectionHorizontal) {
        setContentSize(CCSize(total, m_tViewSize.height));
    } else {
        setContentSize(CCSize(m_tViewSize.width, total));
    }
    if (m_eOldDirection != m_eDirection) {
        // The table opens on its first cells.
        m_eOldDirection = m_eDirection;
        if (m_eDirection == kCCScrollViewDirectionHorizontal) {
            setContentOffset(CCPointZero);
        } else {
            setContentOffset(CCPoint(0, minContainerOffset().y));
        }
    }
}

CCPoint CCTableView::offsetFromIndex(unsigned int idx) {
    const unsigned int n = static_cast<unsigned int>(m_cellsPositions.size()) - 1;
    if (idx >= n) return CCPointZero;
    const float along = m_cellsPositions[idx];
    if (m_eDirection == kCCScrollViewDirectionHorizontal) return CCPoint(along, 0);
    if (m_eVordering == kCCTableViewFillTopDown) {
        const float height = m_pContainer->getContentSize().height;
        return CCPoint(0, height - m_cellsPositions[idx + 1]);
    }
    return CCPoint(0, along);
}

unsigned int CCTableView::indexFromOffset(CCPoint offset) {
    if (m_cellsPositions.size() < 2) return CC_INVALID_INDEX;
    float along = offset.y;
    if (m_eDirection == kCCScrollViewDirectionHorizontal) {
        along = offset.x;
    } else if (m_eVordering == kCCTableViewFillTopDown) {
        along = m_pContainer->getContentSize().height - offset.y;
    }
    if (!(along >= 0) || along >= m_cellsPositions.back()) return CC_INVALID_INDEX;
    const auto it = std::upper_bound(m_cellsPositions.begin(), m_cellsPositions.end(), along);
    return static_cast<unsigned int>(it - m_cellsPositions.begin()) - 1;
}

// ---- cells ----

void CCTableView::placeCell(unsigned int idx, CCTableViewCell* cell) {
    if (!cell->getAnchorPoint().equals(CCPointZero)) cell->setAnchorPoint(CCPointZero);
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
}

void CCTableView::addCellInUse(CCTableViewCell* cell) {
    cell->retain();
    // A data source that hands back a cell in use (a child of the
    // container) or in the queue (no parent) moves it.
    if (cell->getParent() == m_pContainer) {
        auto used = std::find(m_cellsUsed.begin(), m_cellsUsed.end(), cell);
        if (used != m_cellsUsed.end()) {
            m_cellsUsed.erase(used);
            cell->release();
        }
    } else if (!cell->getParent()) {
        auto freed = std::find(m_cellsFreed.begin(), m_cellsFreed.end(), cell);
        if (freed != m_cellsFreed.end()) {
            m_cellsFreed.erase(freed);
            cell->release();
        }
    }
    if (cell->getParent() != m_pContainer) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        m_pContainer->addChild(cell);
    }
    m_cellsUsed.insert(std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), cell->getIdx(), byIndex), cell);
}

void CCTableView::moveCellOutOfSight(CCTableViewCell* cell) {
    // The list of cells in use holds the cell through the delegate's call.
    tellDelegate(kTableCellWillRecycle, cell);
    auto used = std::find(m_cellsUsed.begin(), m_cellsUsed.end(), cell);
    if (used == m_cellsUsed.end()) return;
    // The reference the list of cells in use held goes to the queue.
    m_cellsUsed.erase(used);
    m_cellsFreed.push_back(cell);
    cell->reset();
    if (cell->getParent() == m_pContainer) m_pContainer->removeChild(cell, true);
}

CCTableViewCell* CCTableView::cellAtIndex(unsigned int idx) {
    auto it = std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), idx, byIndex);
    return it != m_cellsUsed.end() && (*it)->getIdx() == idx ? *it : nullptr;
}

CCTableViewCell* CCTableView::dequeueCell() {
    if (m_cellsFreed.empty()) return nullptr;
    CCTableViewCell* cell = m_cellsFreed.front();
    m_cellsFreed.pop_front();
    cell->autorelease();
    return cell;
}

void CCTableView::updateCellAtIndex(unsigned int idx) {
    if (m_bUpdating) {
        CCLog("CCTableView: updateCellAtIndex while the table asks for its cells is ignored");
        return;
    }
    Hold hold(this);
    m_bUpdating = true;
    fillCell(idx);
    m_bUpdating = false;
}

// Called with the table held.
void CCTableView::fillCell(unsigned int idx) {
    const unsigned int n = static_cast<unsigned int>(m_cellsPositions.size()) - 1;
    if (idx >= n || !m_pDataSource) return;
    if (CCTableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    CCTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    placeCell(idx, cell);
    addCellInUse(cell);
}

void CCTableView::scrollViewDidScroll(CCScrollView* view) {
    CC_UNUSED_PARAM(view);
    const unsigned int n = static_cast<unsigned int>(m_cellsPositions.size()) - 1;
    // A data source that scrolls the table while it is being filled waits
    // for the fill to finish.
    if (m_bUpdating || !m_pContainer) return;
    Hold hold(this);
    m_bUpdating = true;
    if (n > 0) {
        // The container's stretch under the view, along the direction.
        const CCPoint at = getContentOffset();
        const bool horizontal = m_eDirection == kCCScrollViewDirectionHorizontal;
        const float scale = horizontal ? m_pContainer->getScaleX() : m_pContainer->getScaleY();
        const float extent = horizontal ? m_tViewSize.width : m_tViewSize.height;
        const float start = scale != 0 ? -(horizontal ? at.x : at.y) / scale : 0;
        float lo = start;
        float hi = scale != 0 ? start + extent / scale : 0;
        if (!horizontal && m_eVordering == kCCTableViewFillTopDown) {
            const float height = m_pContainer->getContentSize().height;
            lo = height - hi;
            hi = height - start;
        }
        // First: the first cell ending past lo; last: the last starting before hi.
        const auto& pos = m_cellsPositions;
        const long first = std::max(boundNear(pos, lo, true, m_lFirstHint + 1) - 1, 0L);
        const long last = std::min(boundNear(pos, hi, false, m_lLastHint + 1) - 1, static_cast<long>(n) - 1);
        m_lFirstHint = first;
        m_lLastHint = last;

        while (!m_cellsUsed.empty() && static_cast<long>(m_cellsUsed.front()->getIdx()) < first) {
            moveCellOutOfSight(m_cellsUsed.front());
        }
        while (!m_cellsUsed.empty() && static_cast<long>(m_cellsUsed.back()->getIdx()) > last) {
            moveCellOutOfSight(m_cellsUsed.back());
        }
        m_missing.clear();
        if (m_cellsUsed.empty()) {
            for (long i = first; i <= last; ++i) m_missing.push_back(static_cast<unsigned int>(i));
        } else {
            // The cells in use usually run unbroken: what is missing lies at
            // the two ends, and the middle needs a walk only when it has gaps.
            const long front = m_cellsUsed.front()->getIdx();
            const long back = m_cellsUsed.back()->getIdx();
            for (long i = first; i <= last && i < front; ++i) m_missing.push_back(static_cast<unsigned int>(i));
            if (back - front + 1 != static_cast<long>(m_cellsUsed.size())) {
                size_t j = 0;
                for (long i = std::max(first, front); i <= std::min(last, back); ++i) {
                    while (j < m_cellsUsed.size() && static_cast<long>(m_cellsUsed[j]->getIdx()) < i) ++j;
                    if (j == m_cellsUsed.size() || static_cast<long>(m_cellsUsed[j]->getIdx()) != i) {
                        m_missing.push_back(static_cast<unsigned int>(i));
                    }
                }
            }
            for (long i = std::max(first, back + 1); i <= last; ++i) m_missing.push_back(static_cast<unsigned int>(i));
        }
        // The data source cannot come back in here while the flag is up, so
        // the list holds still.
        for (size_t k = 0; k < m_missing.size(); ++k) fillCell(m_missing[k]);
    }
    m_bUpdating = false;
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidScroll(this);
}

void CCTableView::scrollViewDidZoom(CCScrollView* view) {
    CC_UNUSED_PARAM(view);
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidZoom(this);
}

void CCTableView::reloadData() {
    if (m_bUpdating) {
        CCLog("CCTableView: reloadData while the table asks for its cells is ignored");
        return;
    }
    Hold hold(this);
    m_bUpdating = true;
    m_eOldDirection = kCCScrollViewDirectionNone;
    while (!m_cellsUsed.empty()) moveCellOutOfSight(m_cellsUsed.back());
    updateCellPositions();
    updateContentSize();
    m_bUpdating = false;
    scrollViewDidScroll(this);
}

void CCTableView::insertCellAtIndex(unsigned int idx) {
    if (idx == CC_INVALID_INDEX) return;
    if (m_bUpdating) {
        CCLog("CCTableView: insertCellAtIndex while the table asks for its cells is ignored");
        return;
    }
    Hold hold(this);
    m_bUpdating = true;
    for (CCTableViewCell* cell : m_cellsUsed) {
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    }
    relayOut();
    m_bUpdating = false;
    scrollViewDidScroll(this);
}

void CCTableView::removeCellAtIndex(unsigned int idx) {
    if (idx == CC_INVALID_INDEX) return;
    if (m_bUpdating) {
        CCLog("CCTableView: removeCellAtIndex while the table asks for its cells is ignored");
        return;
    }
    Hold hold(this);
    m_bUpdating = true;
    if (CCTableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
    for (CCTableViewCell* cell : m_cellsUsed) {
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    }
    relayOut();
    m_bUpdating = false;
    scrollViewDidScroll(this);
}

void CCTableView::relayOut() {
    updateCellPositions();
    updateContentSize();
    for (CCTableViewCell* cell : m_cellsUsed) placeCell(cell->getIdx(), cell);
}

// ---- the delegate ----

void CCTableView::tellDelegate(int kind, CCTableViewCell* cell) {
    const CCScriptHandlerRef* handler = scriptHandlerRef(kind);
    if (!m_pTableViewDelegate && !handler) return;
    Hold holdTable(this);
    Hold holdCell(cell);
    if (m_pTableViewDelegate) {
        switch (kind) {
            case kTableCellTouched:
                m_pTableViewDelegate->tableCellTouched(this, cell);
                break;
            case kTableCellHighLight:
                m_pTableViewDelegate->tableCellHighlight(this, cell);
                break;
            case kTableCellUnhighLight:
                m_pTableViewDelegate->tableCellUnhighlight(this, cell);
                break;
            case kTableCellWillRecycle:
                m_pTableViewDelegate->tableCellWillRecycle(this, cell);
                break;
            default:
                break;
        }
    }
    // Looked up again: the delegate may have changed the handlers.
    handler = scriptHandlerRef(kind);
    if (handler) {
        CCArray* args = CCArray::createWithCapacity(2);
        args->addObject(this);
        args->addObject(cell);
        handler->executeEventWithArgs(args);
    }
}

void CCTableView::setTouchedCell(CCTableViewCell* cell) {
    if (cell) cell->retain();
    CC_SAFE_RELEASE(m_pTouchedCell);
    m_pTouchedCell = cell;
}

// ---- touch ----

bool CCTableView::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) {
    if (!isVisible()) return false;
    Hold hold(this);
    const bool claimed = CCScrollView::ccTouchBegan(pTouch, pEvent);
    if (claimed && m_touches.size() == 1) {
        const unsigned int idx = indexFromOffset(m_pContainer->convertTouchToNodeSpace(pTouch));
        CCTableViewCell* cell = idx == CC_INVALID_INDEX ? nullptr : cellAtIndex(idx);
        setTouchedCell(cell);
        if (cell) tellDelegate(kTableCellHighLight, cell);
    } else if (m_pTouchedCell) {
        CCTableViewCell* cell = m_pTouchedCell;
        Hold holdCell(cell);
        setTouchedCell(nullptr);
        tellDelegate(kTableCellUnhighLight, cell);
    }
    return claimed;
}

void CCTableView::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) {
    Hold hold(this);
    CCScrollView::ccTouchMoved(pTouch, pEvent);
    if (m_pTouchedCell && isTouchMoved()) {
        CCTableViewCell* cell = m_pTouchedCell;
        Hold holdCell(cell);
        setTouchedCell(nullptr);
        tellDelegate(kTableCellUnhighLight, cell);
    }
}

void CCTableView::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) {
    Hold hold(this);
    const bool ours = std::find(m_touches.begin(), m_touches.end(), pTouch) != m_touches.end();
    if (m_pTouchedCell && ours) {
        CCTableViewCell* cell = m_pTouchedCell;
        Hold holdCell(cell);
        setTouchedCell(nullptr);
        if (isVisible() && getViewRect().containsPoint(pTouch->getLocation())) {
            tellDelegate(kTableCellUnhighLight, cell);
            tellDelegate(kTableCellTouched, cell);
        }
    }
    CCScrollView::ccTouchEnded(pTouch, pEvent);
}

void CCTableView::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) {
    Hold hold(this);
    CCScrollView::ccTouchCancelled(pTouch, pEvent);
    if (m_pTouchedCell) {
        CCTableViewCell* cell = m_pTouchedCell;
        Hold holdCell(cell);
        setTouchedCell(nullptr);
        tellDelegate(kTableCellUnhighLight, cell);
    }
}

}  // namespace extension
}  // namespace cocos2d
