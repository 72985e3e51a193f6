/*
 * Checks the library's grid search, CAStar, against small maps whose paths are known and against a
 * plain reference search built in this file, on both hand-made and random maps. Grid supplies the
 * walkability callback through a self pointer. run points a searcher at a grid and its size, then
 * collects found and the path cells. literal works out the expected result on its own. Several
 * tests reuse one searcher across searches of different sizes, so any path or node left over from
 * an earlier call would show up as a mismatch. Other tests pin the edges: start equal to goal,
 * zero seconds, node indices outside the path, the range bound, oversized ranges and starts
 * outside the range.
 */
#include "battle/astar.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace CorvaneBattle {
namespace {

// A grid whose cells are walkable unless marked '#'; outside it nothing is.
struct Grid {
    int width;
    int height;
    std::vector<std::string> rows;  // rows[y][x]

    Grid(int w, int h)
        : width(w), height(h), rows(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.')) {}
    // Width comes from the first row, so r must not be empty and every row must be at least that
    // long.
    explicit Grid(std::vector<std::string> r)
        : width(static_cast<int>(r[0].size())), height(static_cast<int>(r.size())), rows(std::move(r)) {}

    // Every cell outside 0..width-1 by 0..height-1 is closed, so the grid's edge stops both
    // searches.
    bool open(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#';
    }
    // There is no bounds check, so callers pass only cells inside the grid.
    void block(int x, int y) { rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#'; }

    // Matches the searcher's callback shape; the searcher hands back the self pointer given to
    // SetCheckFunction, which here is the Grid.
    static bool check(void* self, const Point& p) { return static_cast<Grid*>(self)->open(p.x, p.y); }
};

using Cells = std::vector<std::pair<int, int>>;

// Copies the searcher's current path from first step to last as (x, y) pairs; the start cell is
// not included, so a straight run from 0,0 to 3,0 gives three cells beginning at 1,0.
Cells pathOf(const CAStar& s) {
    Cells out;
    for (int i = 0; i < s.GetPathAmount(); ++i) {
        NodeInfo* n = s.GetNodeByIndex(i);
        out.emplace_back(n->x, n->y);
    }
    return out;
}

// found says whether the goal itself was reached; path is filled either way and holds the partial
// path to the closest cell when the goal was not reached.
struct Search {
    bool found;
    Cells path;
};

// The check function and the range are set again before every FindPath because tests move one
// searcher between grids of different sizes.
Search run(CAStar& s, Grid& g, Point from, Point to) {
    s.SetCheckFunction(&Grid::check, &g);
    s.SetAStarRange(g.width, g.height);
    bool found = s.FindPath(from, to, 1);
    return {found, pathOf(s)};
}

// The search written the plain way: ordered maps for the open and closed
// sets and a full scan of the open set at every step. Used as the oracle.
Search literal(const Grid& grid, Point start, Point goal) {
    // This direction order matches the library's table: index 0 is (0,+1) and index 6 is (+1,0);
    // neighbours are generated in this order, which decides which of several equally close cells
    // is found first.
    static const int dx[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    static const int dy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    // key packs x above the low 16 bits and y below them; kids records every neighbour seen from a
    // node so that a later, cheaper g can be pushed down to them.
    struct N {
        int x, y, g, h, f, key;
        std::vector<N*> kids;
        N* parent;
    };
    if (start.x == goal.x && start.y == goal.y) return {true, {}};
    // A deque keeps node pointers valid while more nodes are pushed.
    std::deque<N> pool;
    // The estimate weighs 10 per step of the larger axis gap plus 6 per step of the smaller one,
    // while each real step adds only 1 to g. For example, a goal 3 right and 1 down gives 30+6=36.
    auto est = [&](int x, int y) {
        int ax = std::abs(goal.x - x), ay = std::abs(goal.y - y);
        return 10 * std::max(ax, ay) + 6 * std::min(ax, ay);
    };
    auto make = [&](int x, int y, int g, N* parent) {
        pool.push_back(N{x, y, g, est(x, y), 0, (x << 16) | y, {}, parent});
        pool.back().f = pool.back().g + pool.back().h;
        return &pool.back();
    };
    std::map<int, N*> open, closed;
    N* s = make(start.x, start.y, 0, nullptr);
    open[s->key] = s;
    // best starts as the start's squared distance to the goal, so a cell becomes closest only if
    // it is strictly nearer; when no generated cell beats the start, closest stays null and the
    // path is empty.
    long long best = 1LL * (goal.x - start.x) * (goal.x - start.x) + 1LL * (goal.y - start.y) * (goal.y - start.y);
    N* closest = nullptr;
    N* end = nullptr;
    while (!open.empty()) {
        N* n = nullptr;
        // Every open node is scanned; the strict less-than keeps the first in key order when f
        // values are equal.
        for (auto& kv : open) {
            if (n == nullptr || kv.second->f < n->f) n = kv.second;  // map order gives the smallest key on ties
        }
        open.erase(n->key);
        // The goal is recognised when it is taken from the open set, not when it is generated.
        if (n->x == goal.x && n->y == goal.y) {
            end = n;
            break;
        }
        closed[n->key] = n;
        for (int i = 0; i < 8; ++i) {
            int x = n->x + dx[i], y = n->y + dy[i];
            // The check is x > width rather than >=, which admits one cell beyond the range,
            // matching the library; grid.open still rejects any cell outside the Grid.
            if (x < 0 || y < 0 || x > grid.width || y > grid.height || !grid.open(x, y)) continue;
            // Straight and diagonal steps both cost 1.
            int g = n->g + 1, key = (x << 16) | y;
            if (open.count(key)) {
                N* m = open[key];
                n->kids.push_back(m);
                if (g < m->g) {
                    m->parent = n, m->g = g, m->f = m->h + g;
                }
            } else if (closed.count(key)) {
                N* m = closed[key];
                n->kids.push_back(m);
                if (g < m->g) {
                    m->parent = n, m->g = g, m->f = m->h + g;
                    std::vector<N*> stack{m};
                    while (!stack.empty()) {
                        N* p = stack.back();
                        stack.pop_back();
                        for (N* c : p->kids) {
                            if (c->g > p->g + 1) {
                                c->g = p->g + 1, c->f = c->h + c->g, c->parent = p;
                                stack.push_back(c);
                            }
                        }
                    }
                }
            } else {
                N* m = make(x, y, g, n);
                n->kids.push_back(m);
                open[key] = m;
                // Only newly created cells compete for closest, and the test is strict, so the
                // earliest generated of equally near cells wins.
                long long d = 1LL * (goal.x - x) * (goal.x - x) + 1LL * (goal.y - y) * (goal.y - y);
                if (d < best) best = d, closest = m;
            }
        }
    }
    N* last = end != nullptr ? end : closest;
    Cells path;
    // The walk stops at the node with no parent, so the start never appears in the path.
    for (N* n = last; n != nullptr && n->parent != nullptr; n = n->parent) path.emplace_back(n->x, n->y);
    std::reverse(path.begin(), path.end());
    return {end != nullptr, path};
}

struct PathCase {
    const char* name;
    std::vector<std::string> map;
    Point from, to;
    bool found;
    Cells path;
};

// Each case is run through both the library and literal, so the oracle itself is pinned to paths
// known by hand.
TEST(AStar, SmallMapsGiveTheirExactPaths) {
    const std::vector<std::string> open10(10, std::string(10, '.'));
    // In the knight step case, from 0,0 the neighbour 1,1 has f=1+10=11 and 1,0 has f=1+16=17, so
    // 1,1 is taken first. In the boxed-in case, 0,0 has no open neighbour, nothing is generated
    // and the path is empty.
    const PathCase cases[] = {
        {"straight line", open10, {0, 0}, {3, 0}, true, {{1, 0}, {2, 0}, {3, 0}}},
        {"diagonal", open10, {0, 0}, {3, 3}, true, {{1, 1}, {2, 2}, {3, 3}}},
        {"knight step", open10, {0, 0}, {2, 1}, true, {{1, 1}, {2, 1}}},
        {"backwards", open10, {4, 4}, {1, 4}, true, {{3, 4}, {2, 4}, {1, 4}}},
        {"around a post", {"....", ".#..", "....", "...."}, {0, 0}, {2, 2}, true, {{0, 1}, {1, 2}, {2, 2}}},
        {"enclosed goal: partial path to the closest cell",
         {"..........", "..........", "..........", "..........", "....###...", "....#.#...", "....###...",
          "..........", "..........", ".........."},
         {0, 0},
         {5, 5},
         false,
         {{1, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {"start boxed in: nothing closer, empty path", {".#..", "##..", "....", "...."}, {0, 0}, {3, 3}, false, {}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g(c.map);
        // Each case gets a fresh searcher; reuse is covered by the tests below.
        CAStar s;
        Search r = run(s, g, c.from, c.to);
        EXPECT_EQ(r.found, c.found);
        EXPECT_EQ(r.path, c.path);
        Search o = literal(g, c.from, c.to);
        EXPECT_EQ(o.found, c.found);
        EXPECT_EQ(o.path, c.path);
    }
}

// The first search leaves five diagonal nodes. The start-equals-goal call must clear them, so
// index 0 then gives null.
TEST(AStar, StartEqualToGoalLeavesAnEmptyPathOnAReusedSearcher) {
    Grid g(10, 10);
    CAStar s;
    ASSERT_TRUE(run(s, g, {0, 0}, {5, 5}).found);
    ASSERT_EQ(s.GetPathAmount(), 5);
    EXPECT_TRUE(s.FindPath({2, 2}, {2, 2}, 1));
    EXPECT_EQ(s.GetPathAmount(), 0);
    EXPECT_EQ(s.GetNodeByIndex(0), nullptr);
}

TEST(AStar, ZeroSecondsStillSearchesWithinTheFirstSecond) {
    Grid g(10, 10);
    CAStar s;
    s.SetCheckFunction(&Grid::check, &g);
    s.SetAStarRange(10, 10);
    // Five diagonal steps are not enough here: 0,0 to 9,9 takes nine.
    EXPECT_TRUE(s.FindPath({0, 0}, {9, 9}, 0));
    EXPECT_EQ(s.GetPathAmount(), 9);
}

TEST(AStar, NodeIndexOutsideThePathIsNull) {
    Grid g(10, 10);
    CAStar s;
    run(s, g, {0, 0}, {3, 0});
    // Index -1 and index GetPathAmount both lie outside the path.
    EXPECT_EQ(s.GetNodeByIndex(-1), nullptr);
    EXPECT_EQ(s.GetNodeByIndex(s.GetPathAmount()), nullptr);
    ASSERT_NE(s.GetNodeByIndex(s.GetPathAmount() - 1), nullptr);
    // Node 2 is the last of three straight steps to 3,0. Its key packs x=3 above y, g counts three
    // unit steps, and h is 0 at the goal.
    NodeInfo* last = s.GetNodeByIndex(2);
    EXPECT_EQ(last->key, (3 << 16) | 0);
    EXPECT_EQ(last->g, 3);
    EXPECT_EQ(last->h, 0);
    EXPECT_EQ(last->direction, 6);  // the step (+1, 0)
}

TEST(AStar, ManyNodesAndAReusedSearcherMatchTheOracle) {
    // A 60 x 60 map whose goal is walled in: the whole map is expanded, far
    // more than one block of nodes, and the searcher is then reused for
    // smaller and larger searches.
    Grid big(60, 60);
    // Rows and columns 40 and 44, spanning 40..44, enclose a 3x3 pocket that holds the goal 42,42.
    for (int i = 40; i <= 44; ++i) {
        big.block(i, 40), big.block(i, 44), big.block(40, i), big.block(44, i);
    }
    Grid small(8, 8);
    CAStar s;
    struct Step {
        Grid* grid;
        Point from, to;
    } steps[] = {
        {&big, {0, 0}, {42, 42}},
        {&small, {0, 7}, {7, 0}},
        {&big, {59, 0}, {0, 59}},
        {&big, {5, 50}, {42, 42}},
    };
    for (const Step& st : steps) {
        Search r = run(s, *st.grid, st.from, st.to);
        Search o = literal(*st.grid, st.from, st.to);
        EXPECT_EQ(r.found, o.found);
        EXPECT_EQ(r.path, o.path);
        // After each reuse, every index below GetPathAmount must give a node.
        for (int i = 0; i < s.GetPathAmount(); ++i) {
            ASSERT_NE(s.GetNodeByIndex(i), nullptr);
        }
    }
    // The walled-in searches reached the wall's outside, not the goal.
    Search r = run(s, big, {0, 0}, {42, 42});
    EXPECT_FALSE(r.found);
    ASSERT_FALSE(r.path.empty());
    // 39,42 is the cell just left of the wall, 3 from the goal. Other outside cells at the same
    // distance lose on generation order.
    EXPECT_EQ(r.path.back(), std::make_pair(39, 42));
}

TEST(AStar, RandomObstructedMapsMatchTheOracle) {
    std::mt19937 rng(1234);
    CAStar s;
    for (int round = 0; round < 300; ++round) {
        int w = 3 + static_cast<int>(rng() % 30), h = 3 + static_cast<int>(rng() % 30);
        Grid g(w, h);
        int density = static_cast<int>(rng() % 45);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (static_cast<int>(rng() % 100) < density) g.block(x, y);
            }
        }
        // The start may be a blocked cell; the reference never tests the start cell.
        Point from{static_cast<int>(rng() % static_cast<unsigned>(w)),
                   static_cast<int>(rng() % static_cast<unsigned>(h))};
        // Goals off the map too: the search must still end at the closest cell.
        Point to{static_cast<int>(rng() % static_cast<unsigned>(w + 4)) - 2,
                 static_cast<int>(rng() % static_cast<unsigned>(h + 4)) - 2};
        SCOPED_TRACE(testing::Message() << "round " << round);
        Search r = run(s, g, from, to);
        Search o = literal(g, from, to);
        ASSERT_EQ(r.found, o.found);
        ASSERT_EQ(r.path, o.path);
    }
}

TEST(AStar, RangeAdmitsOneBeyondItsBoundAndNoMore) {
    // Every cell accepted: only the range keeps the search in.
    CAStar s;
    // With no check function, the test expects every cell to be accepted, so only the range limits
    // the search.
    s.SetCheckFunction(nullptr, nullptr);
    s.SetAStarRange(3, 3);
    // A range of 3 admits coordinates up to 3, so 3,3 is reachable. 4,4 is not reachable, and the
    // partial path ends at 3,3, the nearest admitted cell.
    EXPECT_TRUE(s.FindPath({0, 0}, {3, 3}, 1));
    EXPECT_EQ(s.GetPathAmount(), 3);
    EXPECT_FALSE(s.FindPath({0, 0}, {4, 4}, 1));
    EXPECT_EQ(pathOf(s), (Cells{{1, 1}, {2, 2}, {3, 3}}));
}

TEST(AStar, RangesTheKeyCannotHoldAreRefused) {
    CAStar s;
    s.SetCheckFunction(nullptr, nullptr);
    // Each refused range must make FindPath fail with an empty path.
    const std::pair<int, int> refused[] = {{CAStar::kMaxRangeX + 1, 10}, {10, CAStar::kMaxRangeY + 1}, {-1, 10}};
    for (auto r : refused) {
        s.SetAStarRange(r.first, r.second);
        EXPECT_FALSE(s.FindPath({0, 0}, {1, 1}, 1));
        EXPECT_EQ(s.GetPathAmount(), 0);
    }
    s.SetAStarRange(CAStar::kMaxRangeX, CAStar::kMaxRangeY);
    // The start sits on the one-beyond cell of the largest accepted range, and the path walks two
    // steps left within it.
    EXPECT_TRUE(s.FindPath({CAStar::kMaxRangeX, CAStar::kMaxRangeY}, {CAStar::kMaxRangeX - 2, CAStar::kMaxRangeY}, 1));
    EXPECT_EQ(pathOf(s),
              (Cells{{CAStar::kMaxRangeX - 1, CAStar::kMaxRangeY}, {CAStar::kMaxRangeX - 2, CAStar::kMaxRangeY}}));
}

TEST(AStar, StartOutsideTheRangeStillSearches) {
    Grid g(5, 5);
    CAStar s;
    s.SetCheckFunction(&Grid::check, &g);
    s.SetAStarRange(5, 5);
    // The start -1,-1 lies outside both the grid and the range, yet the search still expands from
    // it, and the first path cell is 0,0.
    EXPECT_TRUE(s.FindPath({-1, -1}, {2, 2}, 1));
    EXPECT_EQ(pathOf(s), (Cells{{0, 0}, {1, 1}, {2, 2}}));
    // With coordinates near the int limits, the test requires a plain not-found and an empty path.
    EXPECT_FALSE(s.FindPath({-1000000000, 2000000000}, {2000000000, -2000000000}, 0));
    EXPECT_EQ(s.GetPathAmount(), 0);
}

}  // namespace
}  // namespace CorvaneBattle
