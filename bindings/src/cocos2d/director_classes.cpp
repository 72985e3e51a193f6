// CCDirector: what the scripts read of the running director so far.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCDirector.h"

using namespace cocos2d;
using bindings::Args;

namespace {

int tolua_Cocos2d_CCDirector_sharedDirector00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCDirector").end()) return args.raise("sharedDirector");
    return bindings::pushObject(L, CCDirector::sharedDirector(), "CCDirector");
}

int tolua_Cocos2d_CCDirector_getWinSize00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getWinSize");
    return bindings::pushCopy(L, bindings::toSelf<CCDirector>(L, "getWinSize")->getWinSize(), "CCSize");
}

int tolua_Cocos2d_CCDirector_getVisibleSize00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getVisibleSize");
    return bindings::pushCopy(L, bindings::toSelf<CCDirector>(L, "getVisibleSize")->getVisibleSize(), "CCSize");
}

int tolua_Cocos2d_CCDirector_getAnimationInterval00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCDirector").end()) return args.raise("getAnimationInterval");
    return bindings::push(
        L, bindings::toSelf<const CCDirector>(L, "getAnimationInterval")->getAnimationInterval());
}

}  // namespace

namespace bindings {

void openDirectorClasses(lua_State* L) {
    tolua_cclass(L, "CCDirector", "CCDirector", "CCObject", nullptr);
    tolua_beginmodule(L, "CCDirector");
    tolua_function(L, "getAnimationInterval", tolua_Cocos2d_CCDirector_getAnimationInterval00);
    tolua_function(L, "getWinSize", tolua_Cocos2d_CCDirector_getWinSize00);
    tolua_function(L, "getVisibleSize", tolua_Cocos2d_CCDirector_getVisibleSize00);
    tolua_function(L, "sharedDirector", tolua_Cocos2d_CCDirector_sharedDirector00);
    tolua_endmodule(L);
}

}  // namespace bindings
