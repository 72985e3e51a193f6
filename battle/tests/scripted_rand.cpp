// The test binary's own rand(): every draw of the battle library comes from
// a script the test writes, so each draw is checked in value and in number.
#include <cstdlib>
#include <deque>

#include "scripted_rand.h"

namespace scripted_rand {

namespace {
std::deque<int> g_values;
int g_unexpected = 0;
int g_taken = 0;
}  // namespace

void reset() {
    g_values.clear();
    g_unexpected = 0;
    g_taken = 0;
}

void pushRaw(int value) { g_values.push_back(value); }

void push(int n, int value) {
    // randGet(n) divides by 2147483647 / n + 1.
    const long long divisor = 2147483647LL / n + 1;
    g_values.push_back(static_cast<int>(value * divisor));
}

int pending() { return static_cast<int>(g_values.size()); }
int unexpected() { return g_unexpected; }
int taken() { return g_taken; }

int next() {
    ++g_taken;
    if (g_values.empty()) {
        ++g_unexpected;
        return 0;
    }
    const int value = g_values.front();
    g_values.pop_front();
    return value;
}

}  // namespace scripted_rand

extern "C" int rand(void) noexcept { return scripted_rand::next(); }
