// Today's search kept whole, renamed (see literal_astar.h).
#include "literal_astar.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>

#include "battle/map_object.h"

namespace CorvaneBattle {
namespace literal_search {

namespace {

constexpr std::size_t kBlockSize = 1000;
// Pages of 16 x 16 cells keep a fresh search's zeroing small; ranges that
// would need more than 65,536 of them use pages of 64 x 64 so the page table
// stays small too.
constexpr int kSmallPageShift = 4;
constexpr int kLargePageShift = 6;
constexpr std::size_t kMaxSmallPages = 65536;
// Ranges up to 128 x 128 cells (battle maps) fit one page, 256 KB at most,
// so that a cell is found without a page lookup.
constexpr int kMaxSinglePageShift = 7;

// A cell's state in the current search.
constexpr unsigned char kOpen = 1;
constexpr unsigned char kClosed = 2;
constexpr unsigned char kRejected = 3;       // the walkability test said no
constexpr unsigned char kStartUntested = 4;  // the start, closed, never tested

int makeKey(int x, int y) { return static_cast<int>((static_cast<unsigned>(x) << 16) | static_cast<unsigned>(y)); }

}  // namespace

struct LiteralAStar::Cell {
    std::uint32_t stamp = 0;
    unsigned char state = 0;
    NodeInfo* node = nullptr;
};

LiteralAStar::LiteralAStar() = default;
LiteralAStar::~LiteralAStar() = default;

bool LiteralAStar::callCheckMethod(void* self, const Point& cell) {
    LiteralAStar* s = static_cast<LiteralAStar*>(self);
    return (s->object_->*(s->method_))(cell);
}

void LiteralAStar::SetCheckMethod(mapObject* object, CheckMethod test) {
    object_ = object;
    method_ = test;
    // Without an object or a test there is nothing to ask: every cell passes.
    function_ = object != nullptr && test != nullptr ? &LiteralAStar::callCheckMethod : nullptr;
    context_ = this;
}

void LiteralAStar::SetCheckFunction(CheckFunction test, void* context) {
    object_ = nullptr;
    method_ = nullptr;
    function_ = test;
    context_ = context;
}

void LiteralAStar::SetAStarRange(int maxX, int maxY) {
    if (maxX == maxX_ && maxY == maxY_ && !pages_.empty()) return;
    maxX_ = maxX;
    maxY_ = maxY;
    pages_.clear();
    pagesAcross_ = 0;
    pagesDown_ = 0;
    single_ = nullptr;
    if (maxX >= 0 && maxY >= 0 && maxX <= kMaxRangeX && maxY <= kMaxRangeY) {
        pageShift_ = kSmallPageShift;
        while (pageShift_ < kMaxSinglePageShift && (std::max(maxX, maxY) >> pageShift_) != 0) ++pageShift_;
        if ((std::max(maxX, maxY) >> pageShift_) != 0) pageShift_ = kSmallPageShift;
        if ((static_cast<std::size_t>(maxX >> kSmallPageShift) + 1) * ((maxY >> kSmallPageShift) + 1) >
            kMaxSmallPages) {
            pageShift_ = kLargePageShift;
        }
        pageMask_ = (1 << pageShift_) - 1;
        pagesAcross_ = (maxX >> pageShift_) + 1;
        pagesDown_ = (maxY >> pageShift_) + 1;
        pages_.resize(static_cast<std::size_t>(pagesAcross_) * pagesDown_);
    }
}

NodeInfo* LiteralAStar::GetNodeByIndex(int i) const {
    if (i < 0 || i >= GetPathAmount()) return nullptr;
    return path_[static_cast<std::size_t>(i)];
}

bool LiteralAStar::walkable(const Point& cell) const { return function_ == nullptr || function_(context_, cell); }

inline int LiteralAStar::estimate(int x, int y) const {
    if (goalNear_) {
        // Cells within the range and a goal within +-2^26: no overflow in int.
        int dx = goal_.x - x, dy = goal_.y - y;
        dx = dx < 0 ? -dx : dx;
        dy = dy < 0 ? -dy : dy;
        return dx > dy ? 10 * dx + 6 * dy : 10 * dy + 6 * dx;
    }
    long long dx = std::llabs(static_cast<long long>(goal_.x) - x);
    long long dy = std::llabs(static_cast<long long>(goal_.y) - y);
    long long h = 10 * std::max(dx, dy) + 6 * std::min(dx, dy);
    // Far-off goals saturate instead of overflowing f = g + h.
    return static_cast<int>(std::min<long long>(h, INT_MAX / 2));
}

// Squared distance to the goal. Differences of 32-bit values need 64 bits
// squared and 65 summed; near goals (the usual case) fit in 64.
std::uint64_t LiteralAStar::nearDistance2(int x, int y) const {
    const std::int64_t dx = static_cast<std::int64_t>(goal_.x) - x;
    const std::int64_t dy = static_cast<std::int64_t>(goal_.y) - y;
    return static_cast<std::uint64_t>(dx * dx + dy * dy);
}

unsigned __int128 LiteralAStar::farDistance2(int x, int y) const {
    const unsigned long long dx = static_cast<unsigned long long>(std::llabs(static_cast<long long>(goal_.x) - x));
    const unsigned long long dy = static_cast<unsigned long long>(std::llabs(static_cast<long long>(goal_.y) - y));
    return static_cast<unsigned __int128>(dx) * dx + static_cast<unsigned __int128>(dy) * dy;
}

// Whether the cell is closer to the goal than the closest so far; if so it
// becomes the closest distance.
inline bool LiteralAStar::closerToGoal(int x, int y) {
    if (goalNear_) {
        const std::uint64_t d = nearDistance2(x, y);
        if (d >= closestNear_) return false;
        closestNear_ = d;
        return true;
    }
    const unsigned __int128 d = farDistance2(x, y);
    if (d >= closestFar_) return false;
    closestFar_ = d;
    return true;
}

inline NodeInfo* LiteralAStar::newNode(int x, int y, int g, NodeInfo* parent, int direction) {
    if (slot_ == kBlockSize) {
        ++block_;
        slot_ = 0;
    }
    if (block_ == blocks_.size()) blocks_.emplace_back(new NodeInfo[kBlockSize]);  // left unwritten
    NodeInfo* n = &blocks_[block_][slot_++];
    ++nodesInUse_;
    n->x = x;
    n->y = y;
    n->g = g;
    n->h = estimate(x, y);
    n->f = n->h + g;
    n->direction = direction;
    n->childCount = 0;
    n->key = makeKey(x, y);
    n->parent = parent;
    return n;
}

// Only cells within the range have a slot; the caller has checked that.
inline LiteralAStar::Cell* LiteralAStar::cellAt(int x, int y) {
    if (single_ != nullptr) return &single_[static_cast<std::size_t>((y << pageShift_) | x)];
    std::size_t page = static_cast<std::size_t>(y >> pageShift_) * pagesAcross_ + (x >> pageShift_);
    std::unique_ptr<Cell[]>& p = pages_[page];
    if (!p) p.reset(new Cell[std::size_t{1} << (2 * pageShift_)]());
    return &p[static_cast<std::size_t>(((y & pageMask_) << pageShift_) | (x & pageMask_))];
}

// The open heap orders entries by one 64-bit value: f in the high half, the
// key (its sign flipped so that signed order holds) in the low half.
static inline std::uint64_t openOrder(int f, int key) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(f)) << 32) |
           (static_cast<std::uint32_t>(key) ^ 0x80000000u);
}

inline void LiteralAStar::pushOpen(NodeInfo* node) {
    // Fields are moved one by one: copying a freshly built 16-byte entry as a
    // whole stalls on store forwarding.
    const std::uint64_t order = openOrder(node->f, node->key);
    std::size_t i = open_.size();
    open_.emplace_back();
    OpenEntry* heap = open_.data();
    while (i > 0) {
        std::size_t up = (i - 1) / 2;
        if (heap[up].order <= order) break;
        heap[i].order = heap[up].order;
        heap[i].node = heap[up].node;
        i = up;
    }
    heap[i].order = order;
    heap[i].node = node;
}

NodeInfo* LiteralAStar::popOpen() {
    while (!open_.empty()) {
        OpenEntry* heap = open_.data();
        const std::uint64_t topOrder = heap[0].order;
        NodeInfo* const node = heap[0].node;
        const std::size_t n = open_.size() - 1;
        const std::uint64_t lastOrder = heap[n].order;
        NodeInfo* const lastNode = heap[n].node;
        if (n > 0) {
            // The slot being freed reads as the largest order, so that a lone
            // left child is always taken without a bounds branch.
            heap[n].order = UINT64_MAX;
            std::size_t i = 0;
            for (std::size_t c = 1; c < n; c = 2 * i + 1) {
                c += heap[c + 1].order < heap[c].order;
                if (lastOrder <= heap[c].order) break;
                heap[i].order = heap[c].order;
                heap[i].node = heap[c].node;
                i = c;
            }
            heap[i].order = lastOrder;
            heap[i].node = lastNode;
        }
        open_.pop_back();
        // Stale: its f has dropped since (a newer entry holds it) or it was closed.
        if (static_cast<int>(topOrder >> 32) != node->f) continue;
        // The start is pushed once and may lie outside the range, without a cell.
        if (node == startNode_) return node;
        if (cellAt(node->x, node->y)->state != kOpen) continue;
        return node;
    }
    return nullptr;
}

void LiteralAStar::propagate(NodeInfo* from) {
    // Last in, first out, until no child improves.
    work_.clear();
    work_.push_back(from);
    while (!work_.empty()) {
        NodeInfo* m = work_.back();
        work_.pop_back();
        for (int i = 0; i < m->childCount; ++i) {
            NodeInfo* c = m->children[i];
            if (c->g > m->g + 1) {
                c->g = m->g + 1;
                c->f = c->h + c->g;
                c->parent = m;
                Cell* cell = cellAt(c->x, c->y);
                if (cell->state == kOpen) pushOpen(c);
                work_.push_back(c);
            }
        }
    }
}

void LiteralAStar::expand(NodeInfo* n) {
    for (int i = 0; i < 8; ++i) {
        long long nx = static_cast<long long>(n->x) + _DELTA_X[i];
        long long ny = static_cast<long long>(n->y) + _DELTA_Y[i];
        if (nx < 0 || ny < 0 || nx > maxX_ || ny > maxY_) continue;
        Point p{static_cast<int>(nx), static_cast<int>(ny)};
        Cell* cell = cellAt(p.x, p.y);
        const unsigned char state = cell->stamp == stamp_ ? cell->state : 0;
        if (state == kRejected) continue;
        // The test is a pure question about the cell during a search, so each
        // cell is asked once: a node passed it when it was made, a rejected
        // cell remembers the answer. Only the start was never asked.
        if (state == 0 || state == kStartUntested) {
            if (!walkable(p)) {
                cell->stamp = stamp_;
                cell->state = kRejected;
                continue;
            }
        }
        int g = n->g + 1;
        if (state != 0) {
            if (state == kStartUntested) cell->state = kClosed;
            NodeInfo* m = cell->node;
            n->children[n->childCount++] = m;
            if (g < m->g) {
                m->parent = n;
                m->g = g;
                m->f = m->h + g;
                m->direction = i;
                if (state == kOpen) {
                    pushOpen(m);
                } else {
                    propagate(m);
                }
            }
            continue;
        }
        NodeInfo* m = newNode(p.x, p.y, g, n, i);
        n->children[n->childCount++] = m;
        cell->stamp = stamp_;
        cell->state = kOpen;
        cell->node = m;
        pushOpen(m);
        if (closerToGoal(p.x, p.y)) closest_ = m;
    }
}

void LiteralAStar::buildPath(NodeInfo* last) {
    path_.clear();
    std::size_t guard = nodesInUse_;
    for (NodeInfo* n = last; n != nullptr && n->parent != nullptr && guard > 0; n = n->parent, --guard) {
        path_.push_back(n);
    }
    std::reverse(path_.begin(), path_.end());
}

bool LiteralAStar::FindPath(const Point& start, const Point& goal, unsigned int seconds) {
    path_.clear();
    if (start.x == goal.x && start.y == goal.y) return true;
    start_ = start;
    goal_ = goal;
    goalNear_ = false;
    open_.clear();
    nodesInUse_ = 0;
    block_ = 0;
    slot_ = 0;
    closest_ = nullptr;
    if (pages_.empty()) return false;  // no range set, or one the keys cannot hold

    if (++stamp_ == 0) {
        // The stamp wrapped: old marks could match again, so drop them.
        for (auto& p : pages_) p.reset();
        single_ = nullptr;
        stamp_ = 1;
    }
    if (pages_.size() == 1 && single_ == nullptr) single_ = cellAt(0, 0);
    // The start may lie anywhere, so its estimate and distance take the
    // wide path; every later node is within the range.
    startNode_ = newNode(start.x, start.y, 0, nullptr, 0);
    closestFar_ = farDistance2(start.x, start.y);
    const unsigned __int128 wide = closestFar_;
    closestNear_ = wide > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(wide);
    const int kNear = 1 << 26;
    goalNear_ = goal.x > -kNear && goal.x < kNear && goal.y > -kNear && goal.y < kNear;
    startInRange_ = start.x >= 0 && start.y >= 0 && start.x <= maxX_ && start.y <= maxY_;
    if (startInRange_) {
        Cell* c = cellAt(start.x, start.y);
        c->stamp = stamp_;
        c->state = kOpen;
        c->node = startNode_;
    }
    pushOpen(startNode_);

    using clock = std::chrono::steady_clock;
    const clock::time_point begin = clock::now();
    // Whole seconds elapsed <= seconds, i.e. elapsed < seconds + 1.
    const auto limit = std::chrono::seconds(static_cast<long long>(seconds) + 1);
    for (unsigned iteration = 0;; ++iteration) {
        if ((iteration & 63) == 63 && clock::now() - begin >= limit) break;
        NodeInfo* n = popOpen();
        if (n == nullptr) break;
        if (n->x == goal.x && n->y == goal.y) {
            buildPath(n);
            break;
        }
        if (n != startNode_) {
            cellAt(n->x, n->y)->state = kClosed;
        } else if (startInRange_) {
            cellAt(n->x, n->y)->state = kStartUntested;
        }
        expand(n);
    }
    if (!path_.empty()) return true;
    if (closest_ != nullptr) buildPath(closest_);
    return false;
}

}  // namespace literal_search
}  // namespace CorvaneBattle
