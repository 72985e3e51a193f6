#include "battle/base.h"

namespace CorvaneBattle {

namespace {
int sign(long long v) { return (v > 0) - (v < 0); }
}  // namespace

// Integer line walk that steps the major axis every time.
void getLinearGrating(const Point& from, const Point& to, std::vector<Point>& out) {
    // 64-bit differences: cells far apart must not overflow.
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    const int sx = sign(dx);
    const int sy = sign(dy);
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const bool majorY = ady > adx;
    const long long n = majorY ? ady : adx;
    const long long m = majorY ? adx : ady;

    Point cell = from;
    long long e = 2 * m - n;
    for (long long i = 0; i < n; ++i) {
        if (e >= 0) {
            if (majorY)
                cell.x += sx;
            else
                cell.y += sy;
            e -= 2 * n;
        }
        if (majorY)
            cell.y += sy;
        else
            cell.x += sx;
        out.push_back(cell);
        e += 2 * m;
    }
}

}  // namespace CorvaneBattle
