#include "bindings/kit.h"

#include <cstdio>

namespace bindings {

bool describeRaise(lua_State* L, const char* name);  // describe.cpp

int Args::raise(const char* name) {
    if (L_ == describedState && describeRaise(L_, name)) return 0;
    char text[192];
    std::snprintf(text, sizeof text, "#ferror in function '%s'.", name);
    tolua_error(L_, text, &err_);
    __builtin_unreachable();
}

int invalidSelf(lua_State* L, const char* name) {
    char text[192];
    std::snprintf(text, sizeof text, "invalid 'self' in function '%s'", name);
    tolua_error(L, text, nullptr);
    __builtin_unreachable();
}

int invalidSelfVariable(lua_State* L, const char* name) {
    char text[192];
    std::snprintf(text, sizeof text, "invalid 'self' in accessing variable '%s'", name);
    tolua_error(L, text, nullptr);
    __builtin_unreachable();
}

}  // namespace bindings

namespace bindings {

void invalidAssignment(lua_State* L, tolua_Error* err) {
    tolua_error(L, "#vinvalid type in variable assignment.", err);
    __builtin_unreachable();
}

}  // namespace bindings
