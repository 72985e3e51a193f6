// A plain A* for side-by-side timing: dense per-cell arrays, a binary heap
// with lazy deletion, and a closed cell reopened when a shorter way to it
// turns up. Same cost model and tie rule as the battle library's search.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <queue>
#include <vector>

namespace bench {

class ReferenceAStar {
public:
    typedef bool (*Check)(void* context, int x, int y);

    // Cells 0..maxX, 0..maxY. Returns the path length (start excluded) when
    // the goal is reached, -1 otherwise.
    int find(int maxX, int maxY, int sx, int sy, int gx, int gy, Check check, void* context) {
        static const int dx[8] = {0, -1, -1, -1, 0, 1, 1, 1};
        static const int dy[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        if (sx == gx && sy == gy) return 0;
        const int w = maxX + 1, h = maxY + 1;
        const std::size_t cells = static_cast<std::size_t>(w) * h;
        g_.assign(cells, -1);
        closed_.assign(cells, 0);
        auto est = [&](int x, int y) {
            int ax = std::abs(gx - x), ay = std::abs(gy - y);
            return 10 * std::max(ax, ay) + 6 * std::min(ax, ay);
        };
        Heap open;
        int s = sy * w + sx;
        g_[static_cast<std::size_t>(s)] = 0;
        open.push({est(sx, sy), (sx << 16) | sy, s});
        while (!open.empty()) {
            Entry e = open.top();
            open.pop();
            int x = e.cell % w, y = e.cell / w;
            int g = g_[static_cast<std::size_t>(e.cell)];
            if (e.f != g + est(x, y) || closed_[static_cast<std::size_t>(e.cell)]) continue;
            if (x == gx && y == gy) return g;
            closed_[static_cast<std::size_t>(e.cell)] = 1;
            for (int i = 0; i < 8; ++i) {
                int nx = x + dx[i], ny = y + dy[i];
                if (nx < 0 || ny < 0 || nx > maxX || ny > maxY || !check(context, nx, ny)) continue;
                std::size_t n = static_cast<std::size_t>(ny) * w + nx;
                int& ng = g_[n];
                if (ng >= 0 && ng <= g + 1) continue;
                ng = g + 1;
                closed_[n] = 0;
                open.push({ng + est(nx, ny), (nx << 16) | ny, static_cast<int>(n)});
            }
        }
        return -1;
    }

private:
    struct Entry {
        int f, key, cell;
        bool operator<(const Entry& o) const { return f > o.f || (f == o.f && key > o.key); }
    };
    typedef std::priority_queue<Entry> Heap;
    std::vector<int> g_;
    std::vector<unsigned char> closed_;
};

}  // namespace bench
