// Path search on the battle grid over the eight neighbour directions.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/base.h"

namespace CorvaneBattle {

class mapObject;

// One search node. Nodes live in the searcher's pool; their addresses stay
// valid until the searcher is destroyed (the pool grows in fixed blocks).
// The searcher fills every field when it hands a node out.
struct NodeInfo {
    int x;
    int y;
    int g;          // steps from the start along the parent chain
    int h;          // 10 * max(|dx|, |dy|) + 6 * min(|dx|, |dy|) to the goal
    int f;          // g + h
    int direction;  // step from the parent, 0-7
    int childCount;
    int key;  // (x << 16) | y
    NodeInfo* parent;
    NodeInfo* children[8];  // the first childCount are set
};

class CAStar {
public:
    typedef bool (mapObject::*CheckMethod)(const Point&);
    // The same test for callers that are not map objects.
    typedef bool (*CheckFunction)(void* context, const Point& cell);

    // Largest coordinates a key can hold without two cells sharing one.
    static constexpr int kMaxRangeX = 0x7fff;
    static constexpr int kMaxRangeY = 0xffff;

    CAStar();
    ~CAStar();
    CAStar(const CAStar&) = delete;
    CAStar& operator=(const CAStar&) = delete;

    // Without a test every cell within the range passes. The test is a
    // question about the cell that must keep its answer for a whole search;
    // it is asked about a cell at most once a search, and may be asked about
    // cells in range that no path reaches.
    void SetCheckMethod(mapObject* object, CheckMethod test);
    void SetCheckFunction(CheckFunction test, void* context);
    // Neighbours with x > maxX or y > maxY are never considered. A range the
    // key cannot hold makes every search fail with an empty path.
    void SetAStarRange(int maxX, int maxY);

    // True when the goal was reached (or equals the start). Otherwise the path
    // leads to the reached cell closest to the goal, if one is closer than the
    // start. The search runs while the whole seconds elapsed on a monotonic
    // clock do not exceed `seconds`.
    //
    // A search that cannot reach its goal would go on until every reachable
    // cell is expanded; it stops as soon as its outcome is settled instead:
    // no cell closer than the closest one can still be reached, and that
    // cell's parent chain is a shortest way to it, so no later step of the
    // search could change the path.
    bool FindPath(const Point& start, const Point& goal, unsigned int seconds);
    // The same search for a caller that wants the goal or nothing: when the
    // goal cannot be reached the result is false and the path empty, known
    // at once for a goal out of range or rejected by the test.
    bool FindCompletePath(const Point& start, const Point& goal, unsigned int seconds);

    int GetPathAmount() const { return static_cast<int>(path_.size()); }
    // Node 0 is the first step away from the start; null outside the path.
    NodeInfo* GetNodeByIndex(int i) const;

private:
    struct Cell;
    struct Visit {
        int x;
        int y;
        int steps;
    };
    // A breadth-first walk over cells that pass the test, carried on from
    // one check to the next: the mark it leaves on the cells it has seen
    // (one mark field of the cell per kind of walk), its visits in order and
    // the next one to expand.
    struct Walk {
        std::uint32_t mark = 0;
        bool active = false;
        std::size_t next = 0;
        std::vector<Visit> visits;
    };
    struct OpenEntry {
        std::uint64_t order;  // f, then key
        NodeInfo* node;
    };

    enum class Answer { kYes, kNo, kUnknown };

    static bool callCheckMethod(void* self, const Point& cell);
    bool search(const Point& start, const Point& goal, unsigned int seconds, bool partial);
    NodeInfo* newNode(int x, int y, int g, NodeInfo* parent, int direction);
    Cell* cellAt(int x, int y);
    unsigned char stateOf(const Cell* cell) const;
    void setState(Cell* cell, unsigned char state);
    bool passes(Cell* cell, int x, int y);
    bool inRange(long long x, long long y) const { return x >= 0 && y >= 0 && x <= maxX_ && y <= maxY_; }
    void pushOpen(NodeInfo* node);
    NodeInfo* popOpen();
    void expand(NodeInfo* node);
    void propagate(NodeInfo* from);
    void buildPath(NodeInfo* last);
    bool walkable(const Point& cell) const;
    int estimate(int x, int y) const;
    std::uint64_t nearDistance2(int x, int y) const;
    unsigned __int128 farDistance2(int x, int y) const;
    bool closerToGoal(int x, int y);

    // The early end of a search that cannot reach its goal (see FindPath).
    bool settled();
    Answer closerCellsOutOfReach(std::uint64_t distance2);
    Answer outOfReach(Cell* cell, int x, int y);
    Answer shortest(const NodeInfo* node);
    void beginWalk(Walk& walk, std::uint32_t Cell::*mark);

    // Node pool: blocks of 1,000, reused from one search to the next.
    std::vector<std::unique_ptr<NodeInfo[]>> blocks_;
    std::size_t nodesInUse_ = 0;
    std::size_t block_ = 0;  // where the next node comes from
    std::size_t slot_ = 0;

    // Open and closed sets: a cell's state (open, closed, or rejected by the
    // walkability test) is kept on a lazily paged grid, a single page for
    // battle-sized ranges, stamped per search so that nothing is cleared
    // between searches; the open nodes are also ordered in a binary heap by
    // (f, key), where stale entries (a node whose f has since dropped, or
    // that was closed) are skipped when they surface.
    std::vector<std::unique_ptr<Cell[]>> pages_;
    int pageShift_ = 0;
    int pageMask_ = 0;
    int pagesAcross_ = 0;
    int pagesDown_ = 0;
    Cell* single_ = nullptr;  // the only page, when one covers the range
    std::uint32_t stamp_ = 0;
    std::vector<OpenEntry> open_;
    std::vector<NodeInfo*> work_;

    // The early end: when the next check is due, how far apart checks are,
    // how much a check may visit, and what is already known about the cells
    // closer to the goal than the closest one.
    bool partial_ = true;
    std::size_t expanded_ = 0;
    std::size_t nextCheck_ = 0;
    std::size_t checkGap_ = 1;
    std::size_t floodBudget_ = 0;
    std::size_t walkBudget_ = 0;
    bool goalOutOfReach_ = false;
    std::uint64_t clearWithin_ = 0;    // closer cells out of reach below this distance
    std::uint64_t blockedWithin_ = 0;  // a closer cell is reachable at this distance
    std::uint64_t discWithin_ = 0;     // the disc being scanned, and where the scan is
    long long discY_ = 0;
    long long discX_ = 0;
    Walk flood_;  // from a cell near the goal toward the nodes
    Point floodFrom_{0, 0};
    Walk way_;  // from the start toward the closest node
    const NodeInfo* wayTo_ = nullptr;
    int wayLength_ = -1;  // the shortest way to wayTo_, once the walk met it

    std::vector<NodeInfo*> path_;
    Point start_{0, 0};
    Point goal_{0, 0};
    bool goalNear_ = false;  // estimates of cells in range fit in int
    NodeInfo* startNode_ = nullptr;
    bool startInRange_ = false;
    // Squared distance of the closest cell to the goal: 64 bits while the
    // goal is near, else 128.
    std::uint64_t closestNear_ = 0;
    unsigned __int128 closestFar_ = 0;
    NodeInfo* closest_ = nullptr;

    mapObject* object_ = nullptr;
    CheckMethod method_ = nullptr;
    CheckFunction function_ = nullptr;
    void* context_ = nullptr;
    int maxX_ = 0;
    int maxY_ = 0;
};

}  // namespace CorvaneBattle
