// Floating-point numbers (from scripts, files or arithmetic) to integers:
// the one saturating conversion, so NaN or a huge value never reaches a cast.
#pragma once

#include <cstdint>

namespace cocos2d {

// Truncates toward zero and clamps to the signed 32-bit range; NaN gives 0.
int32_t luaNumberToInt(double value);
// Truncates toward zero and clamps to [0, 4294967295]; NaN gives 0.
uint32_t luaNumberToUInt32(double value);

}  // namespace cocos2d
