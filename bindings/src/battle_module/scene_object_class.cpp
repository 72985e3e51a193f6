// Class `mapSceneObject` (base `mapObject`): a scene object's type.
#include "battle/scene_object.h"
#include "battle_classes.h"

using namespace battle_bindings;
using CorvaneBattle::mapSceneObject;

namespace {

int tolua_CorvaneBattle_mapSceneObject_setSceneObjectType00(lua_State* L) {
    return setter(L, "setSceneObjectType", &mapSceneObject::setSceneObjectType);
}

int tolua_CorvaneBattle_mapSceneObject_getSceneObjectType00(lua_State* L) {
    return getter(L, "getSceneObjectType", &mapSceneObject::getSceneObjectType);
}

int tolua_CorvaneBattle_mapSceneObject_getSceneObjectTypeStr00(lua_State* L) {
    return getter(L, "getSceneObjectTypeStr", &mapSceneObject::getSceneObjectTypeStr);
}

}  // namespace

namespace battle_bindings {

void openMapSceneObject(lua_State* L) {
    tolua_cclass(L, "mapSceneObject", "mapSceneObject", "mapObject", nullptr);
    tolua_beginmodule(L, "mapSceneObject");
    tolua_function(L, "setSceneObjectType", tolua_CorvaneBattle_mapSceneObject_setSceneObjectType00);
    tolua_function(L, "getSceneObjectType", tolua_CorvaneBattle_mapSceneObject_getSceneObjectType00);
    tolua_function(L, "getSceneObjectTypeStr", tolua_CorvaneBattle_mapSceneObject_getSceneObjectTypeStr00);
    tolua_endmodule(L);
}

}  // namespace battle_bindings
