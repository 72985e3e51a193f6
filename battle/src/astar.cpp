// A* over the battle grid: unit step cost, an estimate scaled by ten so the
// search leans hard toward the goal, ties broken by the smallest key. Costs
// lowered on already expanded nodes are pushed down to their children.
//
// A search that cannot reach its goal ends as soon as its outcome can no
// longer change, rather than after expanding every reachable cell:
// - the closest node stays the closest once every cell nearer the goal is
//   rejected by the test or cut off from the start (a flood fill from such a
//   cell that meets no node of the search), since only a strictly nearer
//   node replaces it;
// - a node's g is always its parent's g plus one, so its parent chain is a
//   way of g steps; once no shorter way exists (a breadth-first check from
//   the start, pruned by the straight-line bound) no g on the chain can drop,
//   and a parent only changes when its child's g drops.
// Checks run at doubling intervals after the closest node changes, and what
// they visit is bounded by the search's own work so far; a search that has
// to run to its end anyway pays at most about one extra pass over the cells
// it reaches.
#include "battle/astar.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "battle/map_object.h"

namespace CorvaneBattle {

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
constexpr unsigned char kPassed = 5;         // accepted by the test, no node yet

// Whether a cell that passed the test is known to be reachable from the start.
constexpr unsigned char kReachUnknown = 0;
constexpr unsigned char kReachable = 1;
constexpr unsigned char kCutOff = 2;

// What a check may visit, counting a walk across all the checks that carry
// it on: a few cells plus a share of the nodes expanded so far. A flood
// pays off only around a small pocket and is wasted on a cell the search
// will reach anyway, so it gets a small share; the shortest-way walk has to
// cover every cell that could lie on a shorter way before it can answer,
// and a disc scan takes the same budget.
constexpr std::size_t kFloodBase = 8;
constexpr std::size_t kFloodPerExpansions = 8;  // one cell per this many expansions
constexpr std::size_t kWalkBase = 64;
constexpr std::size_t kWalkPerExpansion = 8;

int chebyshev(int ax, int ay, int bx, int by) {
    const long long dx = std::llabs(static_cast<long long>(ax) - bx);
    const long long dy = std::llabs(static_cast<long long>(ay) - by);
    return static_cast<int>(std::min<long long>(std::max(dx, dy), INT_MAX));
}

// Largest r with r * r <= v.
std::uint64_t isqrt(std::uint64_t v) {
    typedef unsigned __int128 wide;
    std::uint64_t r = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && static_cast<wide>(r) * r > v) --r;
    while (static_cast<wide>(r + 1) * (r + 1) <= v) ++r;
    return r;
}

int makeKey(int x, int y) { return static_cast<int>((static_cast<unsigned>(x) << 16) | static_cast<unsigned>(y)); }

}  // namespace

struct CAStar::Cell {
    std::uint32_t stamp = 0;  // state, reach and node belong to the search of this stamp
    unsigned char state = 0;
    unsigned char reach = kReachUnknown;
    std::uint32_t floodMark = 0;  // seen by the flood of this mark
    std::uint32_t wayMark = 0;    // seen by the shortest-way walk of this mark
    NodeInfo* node = nullptr;
};

CAStar::CAStar() = default;
CAStar::~CAStar() = default;

bool CAStar::callCheckMethod(void* self, const Point& cell) {
    CAStar* s = static_cast<CAStar*>(self);
    return (s->object_->*(s->method_))(cell);
}

void CAStar::SetCheckMethod(mapObject* object, CheckMethod test) {
    object_ = object;
    method_ = test;
    // Without an object or a test there is nothing to ask: every cell passes.
    function_ = object != nullptr && test != nullptr ? &CAStar::callCheckMethod : nullptr;
    context_ = this;
}

void CAStar::SetCheckFunction(CheckFunction test, void* context) {
    object_ = nullptr;
    method_ = nullptr;
    function_ = test;
    context_ = context;
}

void CAStar::SetAStarRange(int maxX, int maxY) {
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

NodeInfo* CAStar::GetNodeByIndex(int i) const {
    if (i < 0 || i >= GetPathAmount()) return nullptr;
    return path_[static_cast<std::size_t>(i)];
}

bool CAStar::walkable(const Point& cell) const { return function_ == nullptr || function_(context_, cell); }

inline int CAStar::estimate(int x, int y) const {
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
std::uint64_t CAStar::nearDistance2(int x, int y) const {
    const std::int64_t dx = static_cast<std::int64_t>(goal_.x) - x;
    const std::int64_t dy = static_cast<std::int64_t>(goal_.y) - y;
    return static_cast<std::uint64_t>(dx * dx + dy * dy);
}

unsigned __int128 CAStar::farDistance2(int x, int y) const {
    const unsigned long long dx = static_cast<unsigned long long>(std::llabs(static_cast<long long>(goal_.x) - x));
    const unsigned long long dy = static_cast<unsigned long long>(std::llabs(static_cast<long long>(goal_.y) - y));
    return static_cast<unsigned __int128>(dx) * dx + static_cast<unsigned __int128>(dy) * dy;
}

// Whether the cell is closer to the goal than the closest so far; if so it
// becomes the closest distance.
inline bool CAStar::closerToGoal(int x, int y) {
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

inline NodeInfo* CAStar::newNode(int x, int y, int g, NodeInfo* parent, int direction) {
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
inline CAStar::Cell* CAStar::cellAt(int x, int y) {
    if (single_ != nullptr) return &single_[static_cast<std::size_t>((y << pageShift_) | x)];
    std::size_t page = static_cast<std::size_t>(y >> pageShift_) * pagesAcross_ + (x >> pageShift_);
    std::unique_ptr<Cell[]>& p = pages_[page];
    if (!p) p.reset(new Cell[std::size_t{1} << (2 * pageShift_)]());
    return &p[static_cast<std::size_t>(((y & pageMask_) << pageShift_) | (x & pageMask_))];
}

inline unsigned char CAStar::stateOf(const Cell* cell) const { return cell->stamp == stamp_ ? cell->state : 0; }

inline void CAStar::setState(Cell* cell, unsigned char state) {
    if (cell->stamp != stamp_) {
        cell->stamp = stamp_;
        cell->reach = kReachUnknown;
    }
    cell->state = state;
}

// Whether a cell other than the start passes the test; asked once a search.
bool CAStar::passes(Cell* cell, int x, int y) {
    switch (stateOf(cell)) {
        case kRejected:
            return false;
        case 0:
        case kStartUntested: {
            const bool ok = walkable(Point(x, y));
            if (!ok) {
                setState(cell, kRejected);
            } else {
                setState(cell, stateOf(cell) == 0 ? kPassed : kClosed);
            }
            return ok;
        }
        default:
            return true;
    }
}

// The open heap orders entries by one 64-bit value: f in the high half, the
// key (its sign flipped so that signed order holds) in the low half.
static inline std::uint64_t openOrder(int f, int key) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(f)) << 32) |
           (static_cast<std::uint32_t>(key) ^ 0x80000000u);
}

inline void CAStar::pushOpen(NodeInfo* node) {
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

NodeInfo* CAStar::popOpen() {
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

void CAStar::propagate(NodeInfo* from) {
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

void CAStar::expand(NodeInfo* n) {
    for (int i = 0; i < 8; ++i) {
        long long nx = static_cast<long long>(n->x) + _DELTA_X[i];
        long long ny = static_cast<long long>(n->y) + _DELTA_Y[i];
        if (nx < 0 || ny < 0 || nx > maxX_ || ny > maxY_) continue;
        Point p{static_cast<int>(nx), static_cast<int>(ny)};
        Cell* cell = cellAt(p.x, p.y);
        const unsigned char state = stateOf(cell);
        if (state == kRejected) continue;
        // The test is a pure question about the cell during a search, so each
        // cell is asked once: a node or a passed cell passed it, a rejected
        // cell remembers the answer. Only the start was never asked.
        if (state == 0 || state == kStartUntested) {
            if (!walkable(p)) {
                setState(cell, kRejected);
                continue;
            }
        }
        int g = n->g + 1;
        if (state == kOpen || state == kClosed || state == kStartUntested) {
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
        setState(cell, kOpen);
        cell->node = m;
        pushOpen(m);
        if (closerToGoal(p.x, p.y)) {
            closest_ = m;
            // A new closest node, which the partial path leads to: check again
            // soon, once the goal is known to be out of reach.
            if (partial_ && goalOutOfReach_) {
                checkGap_ = 1;
                nextCheck_ = expanded_ + 1;
            }
        }
    }
}

void CAStar::buildPath(NodeInfo* last) {
    path_.clear();
    std::size_t guard = nodesInUse_;
    for (NodeInfo* n = last; n != nullptr && n->parent != nullptr && guard > 0; n = n->parent, --guard) {
        path_.push_back(n);
    }
    std::reverse(path_.begin(), path_.end());
}

bool CAStar::FindPath(const Point& start, const Point& goal, unsigned int seconds) {
    return search(start, goal, seconds, true);
}

bool CAStar::FindCompletePath(const Point& start, const Point& goal, unsigned int seconds) {
    return search(start, goal, seconds, false);
}

bool CAStar::search(const Point& start, const Point& goal, unsigned int seconds, bool partial) {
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
        flood_.mark = 0;
        way_.mark = 0;
    }
    if (pages_.size() == 1 && single_ == nullptr) single_ = cellAt(0, 0);
    partial_ = partial;
    expanded_ = 0;
    nextCheck_ = 1;
    checkGap_ = 1;
    goalOutOfReach_ = false;
    clearWithin_ = 0;
    blockedWithin_ = 0;
    discWithin_ = 0;
    flood_.active = false;
    way_.active = false;
    wayTo_ = nullptr;
    // The goal is only ever reached through a node, which needs the test.
    if (!partial && (!inRange(goal.x, goal.y) || !passes(cellAt(goal.x, goal.y), goal.x, goal.y))) return false;

    // The start may lie anywhere, so its estimate and distance take the
    // wide path; every later node is within the range.
    startNode_ = newNode(start.x, start.y, 0, nullptr, 0);
    closestFar_ = farDistance2(start.x, start.y);
    const unsigned __int128 wide = closestFar_;
    closestNear_ = wide > UINT64_MAX ? UINT64_MAX : static_cast<std::uint64_t>(wide);
    const int kNear = 1 << 26;
    goalNear_ = goal.x > -kNear && goal.x < kNear && goal.y > -kNear && goal.y < kNear;
    startInRange_ = inRange(start.x, start.y);
    if (startInRange_) {
        Cell* c = cellAt(start.x, start.y);
        setState(c, kOpen);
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
        if (++expanded_ >= nextCheck_ && settled()) break;
    }
    if (!path_.empty()) return true;
    if (partial && closest_ != nullptr) buildPath(closest_);
    return false;
}

// Whether the rest of the search could change nothing but the time it takes.
bool CAStar::settled() {
    floodBudget_ = kFloodBase + expanded_ / kFloodPerExpansions;
    walkBudget_ = kWalkBase + kWalkPerExpansion * expanded_;
    nextCheck_ = expanded_ + checkGap_;
    checkGap_ *= 2;
    if (!goalNear_) return false;
    // A goal that passes the test is reached unless it is cut off, and
    // nothing else matters until that is known.
    if (!goalOutOfReach_) {
        const Answer goal =
            inRange(goal_.x, goal_.y) ? outOfReach(cellAt(goal_.x, goal_.y), goal_.x, goal_.y) : Answer::kYes;
        if (goal == Answer::kNo) nextCheck_ = SIZE_MAX;  // it will be reached: nothing left to check
        if (goal != Answer::kYes) return false;
        goalOutOfReach_ = true;
    }
    if (!partial_) return true;
    if (closerCellsOutOfReach(closestNear_) != Answer::kYes) return false;
    return closest_ == nullptr || shortest(closest_) == Answer::kYes;
}

// Whether every cell in range nearer the goal than the squared distance
// `within` is out of reach of the start: rejected by the test, or cut off.
CAStar::Answer CAStar::closerCellsOutOfReach(std::uint64_t within) {
    if (within <= clearWithin_) return Answer::kYes;  // a smaller disc than one already clear
    if (within == blockedWithin_) return Answer::kNo;
    // A nearer cell next to the closest node is reached once that node is
    // expanded, if it passes the test: the usual answer while the search is
    // still closing in.
    if (closest_ != nullptr && within == closestNear_) {
        for (int i = 0; i < 8; ++i) {
            const long long x = static_cast<long long>(closest_->x) + _DELTA_X[i];
            const long long y = static_cast<long long>(closest_->y) + _DELTA_Y[i];
            if (!inRange(x, y) || nearDistance2(static_cast<int>(x), static_cast<int>(y)) >= within) continue;
            if (passes(cellAt(static_cast<int>(x), static_cast<int>(y)), static_cast<int>(x), static_cast<int>(y))) {
                blockedWithin_ = within;
                return Answer::kNo;
            }
        }
    }
    // The disc row by row: dx * dx + dy * dy <= within - 1. The cells
    // already passed are out of reach for good, so a scan cut short by the
    // budget goes on from where it stopped.
    const std::uint64_t r2 = within - 1;
    const std::uint64_t r = isqrt(r2);
    const long long y0 = std::max<long long>(0, static_cast<long long>(goal_.y) - static_cast<long long>(r));
    const long long y1 = std::min<long long>(maxY_, static_cast<long long>(goal_.y) + static_cast<long long>(r));
    if (discWithin_ != within) {
        discWithin_ = within;
        discY_ = y0;
        discX_ = LLONG_MIN;
    }
    std::size_t visited = 0;
    for (; discY_ <= y1; ++discY_, discX_ = LLONG_MIN) {
        if (++visited > walkBudget_) return Answer::kUnknown;  // rows off the range count too
        const long long y = discY_;
        const long long dy = y - goal_.y;
        const long long rx = static_cast<long long>(isqrt(r2 - static_cast<std::uint64_t>(dy * dy)));
        const long long x1 = std::min<long long>(maxX_, goal_.x + rx);
        for (discX_ = std::max({0LL, goal_.x - rx, discX_}); discX_ <= x1; ++discX_) {
            if (++visited > walkBudget_) return Answer::kUnknown;
            const int x = static_cast<int>(discX_);
            const Answer out = outOfReach(cellAt(x, static_cast<int>(y)), x, static_cast<int>(y));
            if (out == Answer::kNo) blockedWithin_ = within;
            if (out != Answer::kYes) return out;
        }
    }
    clearWithin_ = within;
    return Answer::kYes;
}

// Whether the search can never make a node on this cell: the test rejects
// it, or a flood fill from it over cells that pass the test ends without
// meeting a node (every way from the start leaves through a node, the start
// having been expanded, and nodes stay nodes). The flood's answer holds for
// every cell it visited. A flood cut short by the budget goes on from where
// it stopped when the next check asks about the same cell.
CAStar::Answer CAStar::outOfReach(Cell* cell, int x, int y) {
    switch (stateOf(cell)) {
        case kRejected:
            return Answer::kYes;
        case kOpen:
        case kClosed:
        case kStartUntested:
            return Answer::kNo;
        default:
            break;
    }
    if (!passes(cell, x, y)) return Answer::kYes;
    if (cell->reach != kReachUnknown) return cell->reach == kCutOff ? Answer::kYes : Answer::kNo;

    if (!flood_.active || floodFrom_.x != x || floodFrom_.y != y) {
        beginWalk(flood_, &Cell::floodMark);
        floodFrom_ = Point(x, y);
        flood_.visits.push_back({x, y, 0});
        cell->floodMark = flood_.mark;
    }
    std::vector<Visit>& visits = flood_.visits;
    Answer answer = Answer::kYes;
    for (; flood_.next < visits.size() && answer == Answer::kYes; ++flood_.next) {
        const Visit v = visits[flood_.next];
        for (int d = 0; d < 8; ++d) {
            const long long nx = static_cast<long long>(v.x) + _DELTA_X[d];
            const long long ny = static_cast<long long>(v.y) + _DELTA_Y[d];
            if (!inRange(nx, ny)) continue;
            Cell* next = cellAt(static_cast<int>(nx), static_cast<int>(ny));
            if (next->floodMark == flood_.mark) continue;
            const unsigned char state = stateOf(next);
            if (state == kOpen || state == kClosed || state == kStartUntested ||
                (state == kPassed && next->reach == kReachable)) {
                answer = Answer::kNo;
                break;
            }
            if (!passes(next, static_cast<int>(nx), static_cast<int>(ny))) continue;
            // Out of budget: this cell's remaining neighbours come first next time.
            if (visits.size() >= floodBudget_) return Answer::kUnknown;
            next->floodMark = flood_.mark;
            visits.push_back({static_cast<int>(nx), static_cast<int>(ny), 0});
        }
    }
    for (const Visit& v : visits) cellAt(v.x, v.y)->reach = answer == Answer::kYes ? kCutOff : kReachable;
    flood_.active = false;
    return answer;
}

// Whether no way from the start to the node is shorter than its g: a
// breadth-first walk from the start over cells that pass the test, keeping
// only cells from which the node could still be reached in fewer steps. A
// cell is first seen at its fewest steps, so the walk meets the node at
// its true distance, which then answers every later check about it; and
// as the node's g only drops, a walk cut short by the budget goes on under
// the tighter bound at the next check.
CAStar::Answer CAStar::shortest(const NodeInfo* node) {
    const int bound = node->g;
    if (chebyshev(start_.x, start_.y, node->x, node->y) >= bound) return Answer::kYes;
    if (wayTo_ == node && wayLength_ >= 0) return wayLength_ >= bound ? Answer::kYes : Answer::kNo;
    if (!way_.active || wayTo_ != node) {
        beginWalk(way_, &Cell::wayMark);
        wayTo_ = node;
        wayLength_ = -1;
        way_.visits.push_back({start_.x, start_.y, 0});
        if (startInRange_) cellAt(start_.x, start_.y)->wayMark = way_.mark;
    }
    std::vector<Visit>& visits = way_.visits;
    for (; way_.next < visits.size(); ++way_.next) {
        const Visit v = visits[way_.next];
        for (int d = 0; d < 8; ++d) {
            const long long nx = static_cast<long long>(v.x) + _DELTA_X[d];
            const long long ny = static_cast<long long>(v.y) + _DELTA_Y[d];
            if (!inRange(nx, ny)) continue;
            const int x = static_cast<int>(nx), y = static_cast<int>(ny);
            Cell* next = cellAt(x, y);
            if (next->wayMark == way_.mark) continue;
            // Out of budget before anything is decided about this cell.
            if (visits.size() >= walkBudget_) return Answer::kUnknown;
            next->wayMark = way_.mark;
            const int steps = v.steps + 1;
            if (steps + chebyshev(x, y, node->x, node->y) >= bound) continue;
            if (stateOf(next) == kStartUntested || !passes(next, x, y)) continue;
            if (x == node->x && y == node->y) {
                wayLength_ = steps;
                way_.active = false;
                return Answer::kNo;
            }
            visits.push_back({x, y, steps});
        }
    }
    way_.active = false;
    return Answer::kYes;
}

void CAStar::beginWalk(Walk& walk, std::uint32_t Cell::*mark) {
    if (++walk.mark == 0) {
        // Wrapped: clear the old marks so none can match again.
        for (auto& p : pages_) {
            if (!p) continue;
            const std::size_t cells = std::size_t{1} << (2 * pageShift_);
            for (std::size_t i = 0; i < cells; ++i) p[i].*mark = 0;
        }
        walk.mark = 1;
    }
    walk.active = true;
    walk.next = 0;
    walk.visits.clear();
}

}  // namespace CorvaneBattle
