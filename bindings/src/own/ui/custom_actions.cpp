// The first unit's own block: the four interval actions of the interface,
// each with its create.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCParticleSystem.h"
#include "ui/AniMixedSprite.h"
#include "ui/CustomActions.h"

using namespace cocos2d;
using bindings::Args;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toObject;

namespace {

int tolua_Cocos2d_CCParticleEmiiter_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCParticleEmiiter").object("CCParticleSystem").end()) return args.raise("create");
    return pushObject(L, CCParticleEmiiter::create(toObject<CCParticleSystem>(L, 2)), "CCParticleEmiiter");
}

int tolua_Cocos2d_CCRotateWithXAxis_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRotateWithXAxis").number().number().number().end()) return args.raise("create");
    CCRotateWithXAxis* action = CCRotateWithXAxis::create(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4));
    return pushObject(L, action, "CCRotateWithXAxis");
}

int tolua_Cocos2d_CCRotateWithYAxis_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRotateWithYAxis").number().number().number().end()) return args.raise("create");
    CCRotateWithYAxis* action = CCRotateWithYAxis::create(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4));
    return pushObject(L, action, "CCRotateWithYAxis");
}

int tolua_Cocos2d_CCAnimateWithMixedSprite_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCAnimateWithMixedSprite").object("AniMixedSprite").end()) return args.raise("create");
    CCAnimateWithMixedSprite* action = CCAnimateWithMixedSprite::create(toObject<AniMixedSprite>(L, 2));
    return pushObject(L, action, "CCAnimateWithMixedSprite");
}

template <class T>
void openAction(lua_State* L, const char* name, lua_CFunction create) {
    bindings::engineClass<T>(L, name, "CCActionInterval");
    tolua_beginmodule(L, name);
    tolua_function(L, "create", create);
    tolua_endmodule(L);
}

}  // namespace

namespace bindings {

void openCustomActions(lua_State* L) {
    openAction<CCParticleEmiiter>(L, "CCParticleEmiiter", tolua_Cocos2d_CCParticleEmiiter_create00);
    openAction<CCRotateWithXAxis>(L, "CCRotateWithXAxis", tolua_Cocos2d_CCRotateWithXAxis_create00);
    openAction<CCRotateWithYAxis>(L, "CCRotateWithYAxis", tolua_Cocos2d_CCRotateWithYAxis_create00);
    openAction<CCAnimateWithMixedSprite>(L, "CCAnimateWithMixedSprite",
                                         tolua_Cocos2d_CCAnimateWithMixedSprite_create00);
}

}  // namespace bindings
