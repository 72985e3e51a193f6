// FindPath against a plain binary-heap A* on the same grids; and, toward a
// goal that cannot be reached, against the search as it ran before it could
// end early (kept as the tests' oracle).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "astar_reference.h"
#include "battle/astar.h"
#include "literal_astar.h"

namespace {

using CorvaneBattle::CAStar;
using CorvaneBattle::Point;
using CorvaneBattle::literal_search::LiteralAStar;

struct Grid {
    int width = 0, height = 0;
    std::vector<unsigned char> blocked;

    bool open(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && !blocked[static_cast<std::size_t>(y) * width + x];
    }
    static bool check(void* self, const Point& p) { return static_cast<Grid*>(self)->open(p.x, p.y); }
    static bool checkXY(void* self, int x, int y) { return static_cast<Grid*>(self)->open(x, y); }
};

// Open: nothing in the way. Obstructed: walls across the map every few rows,
// each with one gap at alternating ends, and scattered rocks; the corners
// stay free. Start top-left, goal bottom-right.
Grid makeGrid(int w, int h, bool obstructed) {
    Grid g;
    g.width = w, g.height = h;
    g.blocked.assign(static_cast<std::size_t>(w) * h, 0);
    if (!obstructed) return g;
    std::mt19937 rng(static_cast<unsigned>(w * 1000 + h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (rng() % 100 < 12) g.blocked[static_cast<std::size_t>(y) * w + x] = 1;
        }
    }
    int wall = 0;
    for (int y = h / 5; y < h - 2; y += h / 5, ++wall) {
        for (int x = 0; x < w; ++x) g.blocked[static_cast<std::size_t>(y) * w + x] = 1;
        int gap = wall % 2 == 0 ? w - 2 : 1;
        g.blocked[static_cast<std::size_t>(y) * w + gap] = 0;
        g.blocked[static_cast<std::size_t>(y - 1) * w + gap] = 0;
        g.blocked[static_cast<std::size_t>(y + 1) * w + gap] = 0;
    }
    g.blocked[0] = 0;
    g.blocked[static_cast<std::size_t>(h) * w - 1] = 0;
    return g;
}

struct Case {
    int w, h;
    bool obstructed;
};

const Case kCases[] = {{20, 40, false}, {20, 40, true},    {50, 50, false},
                       {50, 50, true},  {100, 100, false}, {100, 100, true}};

void checkSameLength(Grid& g) {
    CAStar s;
    s.SetCheckFunction(&Grid::check, &g);
    s.SetAStarRange(g.width, g.height);
    bool found = s.FindPath(Point(0, 0), Point(g.width - 1, g.height - 1), 1);
    bench::ReferenceAStar r;
    int length = r.find(g.width, g.height, 0, 0, g.width - 1, g.height - 1, &Grid::checkXY, &g);
    if (!found || length != s.GetPathAmount()) {
        std::fprintf(stderr, "path lengths differ on %dx%d: library %d (%s), reference %d\n", g.width, g.height,
                     s.GetPathAmount(), found ? "found" : "partial", length);
        std::abort();
    }
}

void BM_FindPath(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    Grid g = makeGrid(c.w, c.h, c.obstructed);
    checkSameLength(g);
    CAStar s;  // reused, as a caller searching many times would
    s.SetCheckFunction(&Grid::check, &g);
    s.SetAStarRange(g.width, g.height);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.FindPath(Point(0, 0), Point(c.w - 1, c.h - 1), 1));
    }
    state.counters["length"] = s.GetPathAmount();
    state.SetLabel(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.obstructed ? " obstructed" : " open"));
}

void BM_FindPathFreshSearcher(benchmark::State& state) {
    // A searcher made for each search, its memory new each time.
    const Case& c = kCases[state.range(0)];
    Grid g = makeGrid(c.w, c.h, c.obstructed);
    for (auto _ : state) {
        CAStar s;
        s.SetCheckFunction(&Grid::check, &g);
        s.SetAStarRange(g.width, g.height);
        benchmark::DoNotOptimize(s.FindPath(Point(0, 0), Point(c.w - 1, c.h - 1), 1));
    }
    state.SetLabel(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.obstructed ? " obstructed" : " open"));
}

void BM_Reference(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    Grid g = makeGrid(c.w, c.h, c.obstructed);
    checkSameLength(g);
    bench::ReferenceAStar r;
    int length = 0;
    for (auto _ : state) {
        length = r.find(c.w, c.h, 0, 0, c.w - 1, c.h - 1, &Grid::checkXY, &g);
        benchmark::DoNotOptimize(length);
    }
    state.counters["length"] = length;
    state.SetLabel(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.obstructed ? " obstructed" : " open"));
}

// The goal cannot be reached, as when a unit stands on it: a rock on the
// goal, or a ring of rocks round it with the goal inside. The path leads to
// the closest cell; the old search expands every reachable cell first.
struct Unreachable {
    Grid grid;
    Point start, goal;
};

Unreachable makeUnreachable(int index) {
    const Case& c = kCases[index / 2];
    Unreachable u{makeGrid(c.w, c.h, c.obstructed), Point(0, 0), Point(c.w * 3 / 4, c.h * 3 / 4)};
    Grid& g = u.grid;
    auto block = [&](int x, int y) { g.blocked[static_cast<std::size_t>(y) * g.width + x] = 1; };
    auto clear = [&](int x, int y) { g.blocked[static_cast<std::size_t>(y) * g.width + x] = 0; };
    for (int y = u.goal.y - 2; y <= u.goal.y + 2; ++y) {
        for (int x = u.goal.x - 2; x <= u.goal.x + 2; ++x) clear(x, y);
    }
    if (index % 2 == 0) {
        block(u.goal.x, u.goal.y);
    } else {
        for (int i = -1; i <= 1; ++i) {
            block(u.goal.x + i, u.goal.y - 1), block(u.goal.x + i, u.goal.y + 1);
            block(u.goal.x - 1, u.goal.y + i), block(u.goal.x + 1, u.goal.y + i);
        }
    }
    return u;
}

std::string unreachableLabel(int index) {
    const Case& c = kCases[index / 2];
    return std::to_string(c.w) + "x" + std::to_string(c.h) + (c.obstructed ? " obstructed" : " open") +
           (index % 2 == 0 ? ", goal blocked" : ", goal walled in");
}

template <class Searcher>
std::vector<Point> partialPath(Searcher& s, Unreachable& u) {
    s.SetCheckFunction(&Grid::check, &u.grid);
    s.SetAStarRange(u.grid.width, u.grid.height);
    if (s.FindPath(u.start, u.goal, 1)) std::abort();
    std::vector<Point> path;
    for (int i = 0; i < s.GetPathAmount(); ++i) path.push_back(Point(s.GetNodeByIndex(i)->x, s.GetNodeByIndex(i)->y));
    return path;
}

void checkSamePath(Unreachable& u) {
    CAStar s;
    LiteralAStar l;
    const std::vector<Point> a = partialPath(s, u), b = partialPath(l, u);
    bool same = a.size() == b.size();
    for (std::size_t i = 0; same && i < a.size(); ++i) same = a[i].x == b[i].x && a[i].y == b[i].y;
    if (!same) {
        std::fprintf(stderr, "partial paths differ\n");
        std::abort();
    }
}

template <class Searcher>
void unreachable(benchmark::State& state) {
    Unreachable u = makeUnreachable(static_cast<int>(state.range(0)));
    checkSamePath(u);
    Searcher s;
    s.SetCheckFunction(&Grid::check, &u.grid);
    s.SetAStarRange(u.grid.width, u.grid.height);
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.FindPath(u.start, u.goal, 1));
    }
    state.counters["length"] = s.GetPathAmount();
    state.SetLabel(unreachableLabel(static_cast<int>(state.range(0))));
}

void BM_FindPathUnreachable(benchmark::State& state) { unreachable<CAStar>(state); }
void BM_LiteralUnreachable(benchmark::State& state) { unreachable<LiteralAStar>(state); }

BENCHMARK(BM_FindPath)->DenseRange(0, 5);
BENCHMARK(BM_Reference)->DenseRange(0, 5);
BENCHMARK(BM_FindPathFreshSearcher)->DenseRange(0, 5);
BENCHMARK(BM_FindPathUnreachable)->DenseRange(0, 11);
BENCHMARK(BM_LiteralUnreachable)->DenseRange(0, 11);

}  // namespace

BENCHMARK_MAIN();
