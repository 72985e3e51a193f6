// Script numbers to native integers.
#pragma once

#include <cstdint>

namespace cocos2d {

// Truncates toward zero and clamps to the signed 32-bit range; NaN gives 0.
int32_t luaNumberToInt(double value);
// Truncates toward zero and clamps to [0, 4294967295]; NaN gives 0.
uint32_t luaNumberToUInt32(double value);

}  // namespace cocos2d
