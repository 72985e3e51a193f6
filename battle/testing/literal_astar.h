// The path search as the movement phase ran it before searches could stop
// early: every search runs until the goal is popped or the open set is
// empty. Kept as the oracle the library's search is checked against.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/astar.h"

namespace CorvaneBattle {
namespace literal_search {

class LiteralAStar {
public:
    typedef bool (mapObject::*CheckMethod)(const Point&);
    // The same test for callers that are not map objects.
    typedef bool (*CheckFunction)(void* context, const Point& cell);

    // Largest coordinates a key can hold without two cells sharing one.
    static constexpr int kMaxRangeX = 0x7fff;
    static constexpr int kMaxRangeY = 0xffff;

    LiteralAStar();
    ~LiteralAStar();
    LiteralAStar(const LiteralAStar&) = delete;
    LiteralAStar& operator=(const LiteralAStar&) = delete;

    // Without a test every cell within the range passes.
    void SetCheckMethod(mapObject* object, CheckMethod test);
    void SetCheckFunction(CheckFunction test, void* context);
    // Neighbours with x > maxX or y > maxY are never considered. A range the
    // key cannot hold makes every search fail with an empty path.
    void SetAStarRange(int maxX, int maxY);

    // True when the goal was reached (or equals the start). Otherwise the path
    // leads to the reached cell closest to the goal, if one is closer than the
    // start. The search runs while the whole seconds elapsed on a monotonic
    // clock do not exceed `seconds`.
    bool FindPath(const Point& start, const Point& goal, unsigned int seconds);

    int GetPathAmount() const { return static_cast<int>(path_.size()); }
    // Node 0 is the first step away from the start; null outside the path.
    NodeInfo* GetNodeByIndex(int i) const;

private:
    struct Cell;
    struct OpenEntry {
        std::uint64_t order;  // f, then key
        NodeInfo* node;
    };

    static bool callCheckMethod(void* self, const Point& cell);
    NodeInfo* newNode(int x, int y, int g, NodeInfo* parent, int direction);
    Cell* cellAt(int x, int y);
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

}  // namespace literal_search
}  // namespace CorvaneBattle
