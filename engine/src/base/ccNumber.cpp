#include "engine/ccNumber.h"

#include <cmath>

namespace cocos2d {

int32_t luaNumberToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value <= -2147483648.0) return INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);  // in range: truncates toward zero
}

uint32_t luaNumberToUInt32(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    if (value >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

}  // namespace cocos2d
