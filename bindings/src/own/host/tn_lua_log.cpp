// tnLuaLog in the first unit's own block: scripts log through the host's
// default logger.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "host/TNLog.h"

using bindings::Args;

namespace {

int tolua_Cocos2d_tnLuaLog00(lua_State* L) {
    Args args(L);
    if (!args.text().end()) return args.raise("tnLuaLog");
    // A nil text logs nothing.
    tnLuaLog(bindings::toText(L, 1));
    return 0;
}

}  // namespace

namespace bindings {

void openTnLuaLog(lua_State* L) { tolua_function(L, "tnLuaLog", tolua_Cocos2d_tnLuaLog00); }

}  // namespace bindings
