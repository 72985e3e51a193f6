// Scripted random numbers for the combat tests (see scripted_rand.cpp).
#pragma once

#include <initializer_list>
#include <utility>

namespace scripted_rand {

void reset();
// The next rand() returns the value itself.
void pushRaw(int value);
// The next rand() makes randGet(n) return `value`.
void push(int n, int value);
// Values not drawn yet; draws made with no value left; draws made.
int pending();
int unexpected();
int taken();

int next();

}  // namespace scripted_rand
