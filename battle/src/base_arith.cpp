#include <cstdint>
#include <cstdlib>

#include "battle/base.h"

namespace CorvaneBattle {

int randGet(int n) {
    const int value = std::rand();
    if (n <= 0) return value;
    // 2147483647 / 1 + 1 does not fit an int: divide in 64 bits.
    const long long divisor = 2147483647LL / n + 1;
    return static_cast<int>(value / divisor);
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // INT64_MIN / -1 cannot occur: |a * b| <= 2^62.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(product / c)));
}

int clamp(int v, int lo, int hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

}  // namespace CorvaneBattle
