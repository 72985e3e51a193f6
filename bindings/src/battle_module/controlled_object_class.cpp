// Class `mapControlledObject` (base `mapObject`): a unit's own attributes.
// A handle reaches them once cast to this class; a handle of another class
// cast here fails the receiver check.
#include "battle/controlled_object.h"
#include "battle_classes.h"

using namespace battle_bindings;
using CorvaneBattle::mapControlledObject;

namespace {

int tolua_CorvaneBattle_mapControlledObject_setTotalHitValue00(lua_State* L) {
    return setter(L, "setTotalHitValue", &mapControlledObject::setTotalHitValue);
}

int tolua_CorvaneBattle_mapControlledObject_getTotalHitValue00(lua_State* L) {
    return getter(L, "getTotalHitValue", &mapControlledObject::getTotalHitValue);
}

int tolua_CorvaneBattle_mapControlledObject_setTotalHitRate00(lua_State* L) {
    return setter(L, "setTotalHitRate", &mapControlledObject::setTotalHitRate);
}

int tolua_CorvaneBattle_mapControlledObject_getTotalHitRate00(lua_State* L) {
    return getter(L, "getTotalHitRate", &mapControlledObject::getTotalHitRate);
}

int tolua_CorvaneBattle_mapControlledObject_setTotalCriticalValue00(lua_State* L) {
    return setter(L, "setTotalCriticalValue", &mapControlledObject::setTotalCriticalValue);
}

int tolua_CorvaneBattle_mapControlledObject_getTotalCriticalValue00(lua_State* L) {
    return getter(L, "getTotalCriticalValue", &mapControlledObject::getTotalCriticalValue);
}

int tolua_CorvaneBattle_mapControlledObject_setTotalCriticalRate00(lua_State* L) {
    return setter(L, "setTotalCriticalRate", &mapControlledObject::setTotalCriticalRate);
}

int tolua_CorvaneBattle_mapControlledObject_getTotalCriticalRate00(lua_State* L) {
    return getter(L, "getTotalCriticalRate", &mapControlledObject::getTotalCriticalRate);
}

int tolua_CorvaneBattle_mapControlledObject_setTotalDodgedValue00(lua_State* L) {
    return setter(L, "setTotalDodgedValue", &mapControlledObject::setTotalDodgedValue);
}

int tolua_CorvaneBattle_mapControlledObject_getTotalDodgedValue00(lua_State* L) {
    return getter(L, "getTotalDodgedValue", &mapControlledObject::getTotalDodgedValue);
}

int tolua_CorvaneBattle_mapControlledObject_setTotalDodgedRate00(lua_State* L) {
    return setter(L, "setTotalDodgedRate", &mapControlledObject::setTotalDodgedRate);
}

int tolua_CorvaneBattle_mapControlledObject_getTotalDodgedRate00(lua_State* L) {
    return getter(L, "getTotalDodgedRate", &mapControlledObject::getTotalDodgedRate);
}

int tolua_CorvaneBattle_mapControlledObject_setTotalImpaledValue00(lua_State* L) {
    return setter(L, "setTotalImpaledValue", &mapControlledObject::setTotalImpaledValue);
}

int tolua_CorvaneBattle_mapControlledObject_getTotalImpaledValue00(lua_State* L) {
    return getter(L, "getTotalImpaledValue", &mapControlledObject::getTotalImpaledValue);
}

int tolua_CorvaneBattle_mapControlledObject_setTotalImpaledRate00(lua_State* L) {
    return setter(L, "setTotalImpaledRate", &mapControlledObject::setTotalImpaledRate);
}

int tolua_CorvaneBattle_mapControlledObject_getTotalImpaledRate00(lua_State* L) {
    return getter(L, "getTotalImpaledRate", &mapControlledObject::getTotalImpaledRate);
}

int tolua_CorvaneBattle_mapControlledObject_setLockedObjectTurnLimit00(lua_State* L) {
    return setter(L, "setLockedObjectTurnLimit", &mapControlledObject::setLockedObjectTurnLimit);
}

}  // namespace

namespace battle_bindings {

void openMapControlledObject(lua_State* L) {
    tolua_cclass(L, "mapControlledObject", "mapControlledObject", "mapObject", nullptr);
    tolua_beginmodule(L, "mapControlledObject");
    tolua_function(L, "setTotalHitValue", tolua_CorvaneBattle_mapControlledObject_setTotalHitValue00);
    tolua_function(L, "getTotalHitValue", tolua_CorvaneBattle_mapControlledObject_getTotalHitValue00);
    tolua_function(L, "setTotalHitRate", tolua_CorvaneBattle_mapControlledObject_setTotalHitRate00);
    tolua_function(L, "getTotalHitRate", tolua_CorvaneBattle_mapControlledObject_getTotalHitRate00);
    tolua_function(L, "setTotalCriticalValue", tolua_CorvaneBattle_mapControlledObject_setTotalCriticalValue00);
    tolua_function(L, "getTotalCriticalValue", tolua_CorvaneBattle_mapControlledObject_getTotalCriticalValue00);
    tolua_function(L, "setTotalCriticalRate", tolua_CorvaneBattle_mapControlledObject_setTotalCriticalRate00);
    tolua_function(L, "getTotalCriticalRate", tolua_CorvaneBattle_mapControlledObject_getTotalCriticalRate00);
    tolua_function(L, "setTotalDodgedValue", tolua_CorvaneBattle_mapControlledObject_setTotalDodgedValue00);
    tolua_function(L, "getTotalDodgedValue", tolua_CorvaneBattle_mapControlledObject_getTotalDodgedValue00);
    tolua_function(L, "setTotalDodgedRate", tolua_CorvaneBattle_mapControlledObject_setTotalDodgedRate00);
    tolua_function(L, "getTotalDodgedRate", tolua_CorvaneBattle_mapControlledObject_getTotalDodgedRate00);
    tolua_function(L, "setTotalImpaledValue", tolua_CorvaneBattle_mapControlledObject_setTotalImpaledValue00);
    tolua_function(L, "getTotalImpaledValue", tolua_CorvaneBattle_mapControlledObject_getTotalImpaledValue00);
    tolua_function(L, "setTotalImpaledRate", tolua_CorvaneBattle_mapControlledObject_setTotalImpaledRate00);
    tolua_function(L, "getTotalImpaledRate", tolua_CorvaneBattle_mapControlledObject_getTotalImpaledRate00);
    tolua_function(L, "setLockedObjectTurnLimit", tolua_CorvaneBattle_mapControlledObject_setLockedObjectTurnLimit00);
    tolua_endmodule(L);
}

}  // namespace battle_bindings
