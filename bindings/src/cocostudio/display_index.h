// The index a script gives for a bone's display: −1 (at the end) up to a
// bound far past any display list, else a Lua error naming the call.
#pragma once

#include "bindings/kit.h"

namespace bindings {

inline int displayIndex(lua_State* L, int n, const char* method) {
    const double index = toNumber(L, n);
    if (!(index >= -1 && index <= 1 << 20)) luaL_error(L, "%s: index %f is out of range", method, index);
    return static_cast<int>(index);
}

}  // namespace bindings
