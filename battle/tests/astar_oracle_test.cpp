// The library's search against the search as it ran before a search could
// end early (literal_astar.h) on random boards: sizes, scattered rocks,
// walls, walled-in pockets, formations, mirrored boards whose ways tie,
// starts on blocked cells (where the mover stands), goals on and off the
// board, both searchers reused from board to board as the movement phase
// reuses its own.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "battle/astar.h"
#include "literal_astar.h"

namespace CorvaneBattle {
namespace {

using literal_search::LiteralAStar;

struct Board {
    int width = 1;
    int height = 1;
    bool beyondPasses = false;  // cells right of or below the board pass the test
    std::vector<unsigned char> blocked;

    void resize(int w, int h) {
        width = w;
        height = h;
        blocked.assign(static_cast<std::size_t>(w) * h, 0);
    }
    bool onBoard(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    void set(int x, int y, bool block) {
        if (onBoard(x, y)) blocked[static_cast<std::size_t>(y) * width + x] = block;
    }
    bool open(int x, int y) const {
        if (x < 0 || y < 0) return false;
        if (x >= width || y >= height) return beyondPasses;
        return !blocked[static_cast<std::size_t>(y) * width + x];
    }
    static bool check(void* self, const Point& p) { return static_cast<Board*>(self)->open(p.x, p.y); }
};

// Where to stand next to a target, as the movement phase tries them.
const int kNearX[12] = {0, -1, 1, 0, -1, 1, -1, 1, -2, 2, -2, 2};
const int kNearY[12] = {1, 1, 1, -1, -1, -1, 0, 0, -2, 2, 2, -2};

struct Trial {
    Board board;
    int rangeX = 0;
    int rangeY = 0;
    Point start;
    Point goal;    // next to the target
    Point target;  // usually blocked: something stands there
};

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    void next(Trial& t) {
        const int kind = pick(7);
        const bool big = pick(50) == 0;
        const int w = 1 + pick(big ? 40 : 12), h = 1 + pick(big ? 40 : 12);
        Board& b = t.board;
        b.resize(w, h);
        b.beyondPasses = pick(8) == 0;
        switch (kind) {
            case 0:  // scattered rocks
                scatter(b, pick(70));
                break;
            case 1: {  // walls across with a gap or two
                const int walls = 1 + pick(3);
                for (int i = 0; i < walls; ++i) {
                    const bool across = pick(2) == 0;
                    const int at = pick(across ? h : w);
                    const int length = across ? w : h;
                    for (int j = 0; j < length; ++j) across ? b.set(j, at, true) : b.set(at, j, true);
                    const int gaps = pick(3);
                    for (int g = 0; g < gaps; ++g) {
                        const int j = pick(length);
                        across ? b.set(j, at, false) : b.set(at, j, false);
                    }
                }
                scatter(b, pick(15));
                break;
            }
            case 2: {  // boxes, some closed, some with a door
                const int boxes = 1 + pick(3);
                for (int i = 0; i < boxes; ++i) {
                    const int x0 = pick(w), y0 = pick(h), x1 = x0 + 2 + pick(5), y1 = y0 + 2 + pick(5);
                    for (int x = x0; x <= x1; ++x) b.set(x, y0, true), b.set(x, y1, true);
                    for (int y = y0; y <= y1; ++y) b.set(x0, y, true), b.set(x1, y, true);
                    if (pick(2) == 0) b.set(x0 + 1 + pick(x1 - x0 - 1), pick(2) ? y0 : y1, false);
                }
                scatter(b, pick(10));
                break;
            }
            case 3:  // two formations facing each other, with holes
                for (int y = 0; y < h; ++y) {
                    for (int x = w / 5; x < w - w / 5; ++x) {
                        if ((y >= h / 3 - 1 && y <= h / 3) || (y >= 2 * h / 3 && y <= 2 * h / 3 + 1)) {
                            b.set(x, y, pick(10) != 0);
                        }
                    }
                }
                break;
            case 4:  // mirrored left to right: equal ways on both sides
                scatter(b, pick(40));
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w / 2; ++x) b.set(w - 1 - x, y, !b.open(x, y));
                }
                break;
            case 5:  // mirrored both ways
                scatter(b, pick(40));
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const int mx = x < w / 2 ? x : w - 1 - x, my = y < h / 2 ? y : h - 1 - y;
                        b.set(x, y, !b.open(mx, my));
                    }
                }
                break;
            default:  // nothing in the way: ties everywhere
                break;
        }
        const bool mirrored = kind == 4 || kind == 5;
        t.start = Point(mirrored && pick(2) ? (w - 1) / 2 : pick(w), pick(h));
        if (pick(40) == 0) t.start = Point(pick(w + 6) - 3, pick(2) ? -1 - pick(3) : h + 1 + pick(3));
        t.target = Point(mirrored && pick(2) ? (w - 1) / 2 : pick(w + 4) - 2, pick(h + 4) - 2);
        if (pick(3) != 0) b.set(t.start.x, t.start.y, true);
        if (pick(3) != 0) b.set(t.target.x, t.target.y, true);
        const int near = pick(12), dx = pick(2) ? 1 : -1, dy = pick(2) ? 1 : -1;
        t.goal = Point(t.target.x + kNearX[near] * dx, t.target.y + kNearY[near] * dy);
        t.rangeX = w;
        t.rangeY = h;
        if (pick(10) == 0) t.rangeX = w - 1, t.rangeY = h - 1;
        if (pick(20) == 0) t.rangeX = w + 2, t.rangeY = h + 2;
    }

private:
    int pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    void scatter(Board& b, int percent) {
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                if (pick(100) < percent) b.set(x, y, true);
            }
        }
    }
    std::mt19937 rng_;
};

struct Outcome {
    bool found = false;
    std::vector<Point> path;
    bool operator==(const Outcome& o) const {
        if (found != o.found || path.size() != o.path.size()) return false;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (path[i].x != o.path[i].x || path[i].y != o.path[i].y) return false;
        }
        return true;
    }
};

template <class Searcher>
Outcome outcome(const Searcher& s, bool found) {
    Outcome o;
    o.found = found;
    for (int i = 0; i < s.GetPathAmount(); ++i) {
        const NodeInfo* n = s.GetNodeByIndex(i);
        o.path.push_back(Point(n->x, n->y));
    }
    return o;
}

std::string describe(const Trial& t) {
    std::ostringstream out;
    out << t.board.width << "x" << t.board.height << " range " << t.rangeX << "," << t.rangeY
        << (t.board.beyondPasses ? " (beyond passes)" : "") << " start " << t.start.x << "," << t.start.y << " goal "
        << t.goal.x << "," << t.goal.y << " target " << t.target.x << "," << t.target.y << "\n";
    for (int y = 0; y < t.board.height; ++y) {
        for (int x = 0; x < t.board.width; ++x) out << (t.board.open(x, y) ? '.' : '#');
        out << "\n";
    }
    return out.str();
}

std::string describe(const Outcome& o) {
    std::ostringstream out;
    out << (o.found ? "found" : "not found");
    for (const Point& p : o.path) out << " " << p.x << "," << p.y;
    return out.str();
}

TEST(AStarOracle, RandomBoardsGiveTheLiteralSearchesPaths) {
    Generator gen(20240607);
    CAStar fast;
    LiteralAStar literal;
    Trial t;
    for (int i = 0; i < 100000; ++i) {
        gen.next(t);
        fast.SetCheckFunction(&Board::check, &t.board);
        fast.SetAStarRange(t.rangeX, t.rangeY);
        literal.SetCheckFunction(&Board::check, &t.board);
        literal.SetAStarRange(t.rangeX, t.rangeY);

        // The partial path toward the target and toward the cell next to it;
        // toward that cell also the goal or nothing, the path only when the
        // goal was reached.
        const Outcome wantTarget = outcome(literal, literal.FindPath(t.start, t.target, 1));
        const Outcome wantGoal = outcome(literal, literal.FindPath(t.start, t.goal, 1));
        Outcome wantComplete = wantGoal;
        if (!wantComplete.found) wantComplete.path.clear();
        const struct {
            const char* name;
            const Outcome& want;
            Outcome got;
        } checks[] = {
            {"target", wantTarget, outcome(fast, fast.FindPath(t.start, t.target, 1))},
            {"goal", wantGoal, outcome(fast, fast.FindPath(t.start, t.goal, 1))},
            {"complete", wantComplete, outcome(fast, fast.FindCompletePath(t.start, t.goal, 1))},
        };
        for (const auto& check : checks) {
            if (!(check.got == check.want)) {
                FAIL() << "board " << i << ", " << check.name << "\n"
                       << describe(t) << "literal: " << describe(check.want) << "\nfast:    " << describe(check.got);
            }
        }
    }
}

}  // namespace
}  // namespace CorvaneBattle
