// CCFloat in the first unit's own block: the boxed float scripts get back
// from the engine's containers.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCFloat.h"

using namespace cocos2d;
using bindings::Args;

namespace {

BIND_GET(CCFloat, "const CCFloat", getValue)

int tolua_Cocos2d_CCFloat_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCFloat").number().end()) return args.raise("create");
    return bindings::pushObject(L, CCFloat::create(bindings::toFloat(L, 2)), "CCFloat");
}

}  // namespace

namespace bindings {

void openCCFloat(lua_State* L) {
    bindings::engineClass<CCFloat>(L, "CCFloat", "CCObject");
    tolua_beginmodule(L, "CCFloat");
    tolua_function(L, "getValue", tolua_Cocos2d_CCFloat_getValue00);
    tolua_function(L, "create", tolua_Cocos2d_CCFloat_create00);
    tolua_endmodule(L);
}

}  // namespace bindings
