// Class `mapObject`: every object on the battle grid. Units and scene objects
// are pushed under this class whatever their own; a script casts a handle to
// reach their own methods.
#include "battle_classes.h"

using namespace battle_bindings;
using bindings::Args;
using bindings::toInt;

namespace {

int tolua_CorvaneBattle_mapObject_setType00(lua_State* L) { return setter(L, "setType", &mapObject::setType); }

int tolua_CorvaneBattle_mapObject_getType00(lua_State* L) { return getter(L, "getType", &mapObject::getType); }

int tolua_CorvaneBattle_mapObject_setTag00(lua_State* L) { return setter(L, "setTag", &mapObject::setTag); }

int tolua_CorvaneBattle_mapObject_getTag00(lua_State* L) { return getter(L, "getTag", &mapObject::getTag); }

int tolua_CorvaneBattle_mapObject_getPositionX00(lua_State* L) {
    return getter(L, "getPositionX", &mapObject::getPositionX);
}

int tolua_CorvaneBattle_mapObject_getPositionY00(lua_State* L) {
    return getter(L, "getPositionY", &mapObject::getPositionY);
}

int tolua_CorvaneBattle_mapObject_setRaceType00(lua_State* L) {
    return setter(L, "setRaceType", &mapObject::setRaceType);
}

int tolua_CorvaneBattle_mapObject_getRaceType00(lua_State* L) {
    return getter(L, "getRaceType", &mapObject::getRaceType);
}

int tolua_CorvaneBattle_mapObject_getActionType00(lua_State* L) {
    return getter(L, "getActionType", &mapObject::getActionType);
}

int tolua_CorvaneBattle_mapObject_getAction00(lua_State* L) { return getter(L, "getAction", &mapObject::getAction); }

int tolua_CorvaneBattle_mapObject_getDirX00(lua_State* L) { return getter(L, "getDirX", &mapObject::getDirX); }

int tolua_CorvaneBattle_mapObject_getDirY00(lua_State* L) { return getter(L, "getDirY", &mapObject::getDirY); }

int tolua_CorvaneBattle_mapObject_setMovePoint00(lua_State* L) {
    return setter(L, "setMovePoint", &mapObject::setMovePoint);
}

int tolua_CorvaneBattle_mapObject_getMovePoint00(lua_State* L) {
    return getter(L, "getMovePoint", &mapObject::getMovePoint);
}

int tolua_CorvaneBattle_mapObject_setAutoMove00(lua_State* L) {
    return setter(L, "setAutoMove", &mapObject::setAutoMove);
}

int tolua_CorvaneBattle_mapObject_getAutoMove00(lua_State* L) {
    return getter(L, "getAutoMove", &mapObject::getAutoMove);
}

int tolua_CorvaneBattle_mapObject_setMaxTargetCount00(lua_State* L) {
    return setter(L, "setMaxTargetCount", &mapObject::setMaxTargetCount);
}

int tolua_CorvaneBattle_mapObject_getMaxTargetCount00(lua_State* L) {
    return getter(L, "getMaxTargetCount", &mapObject::getMaxTargetCount);
}

int tolua_CorvaneBattle_mapObject_setTargetSearchRange00(lua_State* L) {
    return setter(L, "setTargetSearchRange", &mapObject::setTargetSearchRange);
}

int tolua_CorvaneBattle_mapObject_setActiveRange00(lua_State* L) {
    return setter(L, "setActiveRange", &mapObject::setActiveRange);
}

int tolua_CorvaneBattle_mapObject_setBaseLife00(lua_State* L) {
    return setter(L, "setBaseLife", &mapObject::setBaseLife);
}

int tolua_CorvaneBattle_mapObject_getBaseLife00(lua_State* L) {
    return getter(L, "getBaseLife", &mapObject::getBaseLife);
}

int tolua_CorvaneBattle_mapObject_setTotalLife00(lua_State* L) {
    return setter(L, "setTotalLife", &mapObject::setTotalLife);
}

int tolua_CorvaneBattle_mapObject_getTotalLife00(lua_State* L) {
    return getter(L, "getTotalLife", &mapObject::getTotalLife);
}

int tolua_CorvaneBattle_mapObject_setCurLife00(lua_State* L) { return setter(L, "setCurLife", &mapObject::setCurLife); }

int tolua_CorvaneBattle_mapObject_getCurLife00(lua_State* L) { return getter(L, "getCurLife", &mapObject::getCurLife); }

int tolua_CorvaneBattle_mapObject_setUnitLevel00(lua_State* L) {
    return setter(L, "setUnitLevel", &mapObject::setUnitLevel);
}

int tolua_CorvaneBattle_mapObject_getUnitLevel00(lua_State* L) {
    return getter(L, "getUnitLevel", &mapObject::getUnitLevel);
}

int tolua_CorvaneBattle_mapObject_isValid00(lua_State* L) { return getter(L, "isValid", &mapObject::isValid); }

int tolua_CorvaneBattle_mapObject_setForceValid00(lua_State* L) {
    return setter(L, "setForceValid", &mapObject::setForceValid);
}

int tolua_CorvaneBattle_mapObject_getForceValid00(lua_State* L) {
    return getter(L, "getForceValid", &mapObject::getForceValid);
}

int tolua_CorvaneBattle_mapObject_removeControlStatus00(lua_State* L) {
    return setter(L, "removeControlStatus", &mapObject::removeControlStatus);
}

int tolua_CorvaneBattle_mapObject_addControlStatus00(lua_State* L) {
    return setter(L, "addControlStatus", &mapObject::addControlStatus);
}

int tolua_CorvaneBattle_mapObject_setActionPriority00(lua_State* L) {
    return setter(L, "setActionPriority", &mapObject::setActionPriority);
}

int tolua_CorvaneBattle_mapObject_getActionPriority00(lua_State* L) {
    return getter(L, "getActionPriority", &mapObject::getActionPriority);
}

int tolua_CorvaneBattle_mapObject_setActionStrategy00(lua_State* L) {
    return setter(L, "setActionStrategy", &mapObject::setActionStrategy);
}

int tolua_CorvaneBattle_mapObject_getActionStrategy00(lua_State* L) {
    return getter(L, "getActionStrategy", &mapObject::getActionStrategy);
}

int tolua_CorvaneBattle_mapObject_setTotalMagicDefense00(lua_State* L) {
    return setter(L, "setTotalMagicDefense", &mapObject::setTotalMagicDefense);
}

int tolua_CorvaneBattle_mapObject_getTotalMagicDefense00(lua_State* L) {
    return getter(L, "getTotalMagicDefense", &mapObject::getTotalMagicDefense);
}

int tolua_CorvaneBattle_mapObject_setTotalPhysicalDefense00(lua_State* L) {
    return setter(L, "setTotalPhysicalDefense", &mapObject::setTotalPhysicalDefense);
}

int tolua_CorvaneBattle_mapObject_getTotalPhysicalDefense00(lua_State* L) {
    return getter(L, "getTotalPhysicalDefense", &mapObject::getTotalPhysicalDefense);
}

int tolua_CorvaneBattle_mapObject_setTotalMagicAttack00(lua_State* L) {
    return setter(L, "setTotalMagicAttack", &mapObject::setTotalMagicAttack);
}

int tolua_CorvaneBattle_mapObject_getTotalMagicAttack00(lua_State* L) {
    return getter(L, "getTotalMagicAttack", &mapObject::getTotalMagicAttack);
}

int tolua_CorvaneBattle_mapObject_setTotalPhysicalAttack00(lua_State* L) {
    return setter(L, "setTotalPhysicalAttack", &mapObject::setTotalPhysicalAttack);
}

int tolua_CorvaneBattle_mapObject_getTotalPhysicalAttack00(lua_State* L) {
    return getter(L, "getTotalPhysicalAttack", &mapObject::getTotalPhysicalAttack);
}

int tolua_CorvaneBattle_mapObject_setTotalHeal00(lua_State* L) {
    return setter(L, "setTotalHeal", &mapObject::setTotalHeal);
}

int tolua_CorvaneBattle_mapObject_getTotalHeal00(lua_State* L) {
    return getter(L, "getTotalHeal", &mapObject::getTotalHeal);
}

int tolua_CorvaneBattle_mapObject_setTotalCureVal00(lua_State* L) {
    return setter(L, "setTotalCureVal", &mapObject::setTotalCureVal);
}

int tolua_CorvaneBattle_mapObject_getTotalCureVal00(lua_State* L) {
    return getter(L, "getTotalCureVal", &mapObject::getTotalCureVal);
}

int tolua_CorvaneBattle_mapObject_setTargetNumber00(lua_State* L) {
    return setter(L, "setTargetNumber", &mapObject::setTargetNumber);
}

int tolua_CorvaneBattle_mapObject_getTargetNumber00(lua_State* L) {
    return getter(L, "getTargetNumber", &mapObject::getTargetNumber);
}

int tolua_CorvaneBattle_mapObject_setArmorType00(lua_State* L) {
    return setter(L, "setArmorType", &mapObject::setArmorType);
}

int tolua_CorvaneBattle_mapObject_getArmorType00(lua_State* L) {
    return getter(L, "getArmorType", &mapObject::getArmorType);
}

int tolua_CorvaneBattle_mapObject_setTeamNum00(lua_State* L) { return setter(L, "setTeamNum", &mapObject::setTeamNum); }

int tolua_CorvaneBattle_mapObject_getTeamNum00(lua_State* L) { return getter(L, "getTeamNum", &mapObject::getTeamNum); }

int tolua_CorvaneBattle_mapObject_setHideFlag00(lua_State* L) {
    return setter(L, "setHideFlag", &mapObject::setHideFlag);
}

int tolua_CorvaneBattle_mapObject_isSolid00(lua_State* L) { return getter(L, "isSolid", &mapObject::isSolid); }

int tolua_CorvaneBattle_mapObject_setPosition00(lua_State* L) {
    Args args(L);
    if (!args.self("mapObject").number().number().end()) return args.raise("setPosition");
    mapObject* object = receiver<mapObject>(L, "setPosition");
    object->setPosition(toInt(L, 2), toInt(L, 3));
    return 0;
}

int tolua_CorvaneBattle_mapObject_setDir00(lua_State* L) {
    Args args(L);
    if (!args.self("mapObject").number().number().end()) return args.raise("setDir");
    mapObject* object = receiver<mapObject>(L, "setDir");
    object->setDir(toInt(L, 2), toInt(L, 3));
    return 0;
}

// The skill must be there: nil, or a skill that is gone, is the argument
// error rather than a silent no-op.
int tolua_CorvaneBattle_mapObject_addSkill00(lua_State* L) {
    Args args(L);
    if (!args.self("mapObject").object("skillInfo").end()) return args.raise("addSkill");
    mapObject* object = receiver<mapObject>(L, "addSkill");
    addSkill(L, object, required<skillInfo>(L, 2, "skillInfo", "addSkill"));
    return 0;
}

int tolua_CorvaneBattle_mapObject_testControlStatus00(lua_State* L) {
    Args args(L);
    if (!args.self("const mapObject").number().end()) return args.raise("testControlStatus");
    const mapObject* object = receiver<const mapObject>(L, "testControlStatus");
    return bindings::push(L, object->testControlStatus(toInt(L, 2)));
}

int tolua_CorvaneBattle_mapObject_testStatusEffect00(lua_State* L) {
    Args args(L);
    if (!args.self("const mapObject").number().end()) return args.raise("testStatusEffect");
    const mapObject* object = receiver<const mapObject>(L, "testStatusEffect");
    return bindings::push(L, object->testStatusEffect(toInt(L, 2)));
}

// A number, 1 or 0, not a boolean.
int tolua_CorvaneBattle_mapObject_getHideFlag00(lua_State* L) {
    Args args(L);
    if (!args.self("const mapObject").end()) return args.raise("getHideFlag");
    return bindings::push(L, receiver<const mapObject>(L, "getHideFlag")->getHideFlag() ? 1 : 0);
}

}  // namespace

namespace battle_bindings {

void openMapObject(lua_State* L) {
    tolua_cclass(L, "mapObject", "mapObject", "", nullptr);
    tolua_beginmodule(L, "mapObject");
    tolua_function(L, "setType", tolua_CorvaneBattle_mapObject_setType00);
    tolua_function(L, "getType", tolua_CorvaneBattle_mapObject_getType00);
    tolua_function(L, "setTag", tolua_CorvaneBattle_mapObject_setTag00);
    tolua_function(L, "getTag", tolua_CorvaneBattle_mapObject_getTag00);
    tolua_function(L, "setPosition", tolua_CorvaneBattle_mapObject_setPosition00);
    tolua_function(L, "getPositionX", tolua_CorvaneBattle_mapObject_getPositionX00);
    tolua_function(L, "getPositionY", tolua_CorvaneBattle_mapObject_getPositionY00);
    tolua_function(L, "setRaceType", tolua_CorvaneBattle_mapObject_setRaceType00);
    tolua_function(L, "getRaceType", tolua_CorvaneBattle_mapObject_getRaceType00);
    tolua_function(L, "getActionType", tolua_CorvaneBattle_mapObject_getActionType00);
    tolua_function(L, "getAction", tolua_CorvaneBattle_mapObject_getAction00);
    tolua_function(L, "setDir", tolua_CorvaneBattle_mapObject_setDir00);
    tolua_function(L, "getDirX", tolua_CorvaneBattle_mapObject_getDirX00);
    tolua_function(L, "getDirY", tolua_CorvaneBattle_mapObject_getDirY00);
    tolua_function(L, "setMovePoint", tolua_CorvaneBattle_mapObject_setMovePoint00);
    tolua_function(L, "getMovePoint", tolua_CorvaneBattle_mapObject_getMovePoint00);
    tolua_function(L, "setAutoMove", tolua_CorvaneBattle_mapObject_setAutoMove00);
    tolua_function(L, "getAutoMove", tolua_CorvaneBattle_mapObject_getAutoMove00);
    tolua_function(L, "setMaxTargetCount", tolua_CorvaneBattle_mapObject_setMaxTargetCount00);
    tolua_function(L, "getMaxTargetCount", tolua_CorvaneBattle_mapObject_getMaxTargetCount00);
    tolua_function(L, "setTargetSearchRange", tolua_CorvaneBattle_mapObject_setTargetSearchRange00);
    tolua_function(L, "setActiveRange", tolua_CorvaneBattle_mapObject_setActiveRange00);
    tolua_function(L, "setBaseLife", tolua_CorvaneBattle_mapObject_setBaseLife00);
    tolua_function(L, "getBaseLife", tolua_CorvaneBattle_mapObject_getBaseLife00);
    tolua_function(L, "setTotalLife", tolua_CorvaneBattle_mapObject_setTotalLife00);
    tolua_function(L, "getTotalLife", tolua_CorvaneBattle_mapObject_getTotalLife00);
    tolua_function(L, "setCurLife", tolua_CorvaneBattle_mapObject_setCurLife00);
    tolua_function(L, "getCurLife", tolua_CorvaneBattle_mapObject_getCurLife00);
    tolua_function(L, "setUnitLevel", tolua_CorvaneBattle_mapObject_setUnitLevel00);
    tolua_function(L, "getUnitLevel", tolua_CorvaneBattle_mapObject_getUnitLevel00);
    tolua_function(L, "isValid", tolua_CorvaneBattle_mapObject_isValid00);
    tolua_function(L, "setForceValid", tolua_CorvaneBattle_mapObject_setForceValid00);
    tolua_function(L, "getForceValid", tolua_CorvaneBattle_mapObject_getForceValid00);
    tolua_function(L, "addSkill", tolua_CorvaneBattle_mapObject_addSkill00);
    tolua_function(L, "removeControlStatus", tolua_CorvaneBattle_mapObject_removeControlStatus00);
    tolua_function(L, "addControlStatus", tolua_CorvaneBattle_mapObject_addControlStatus00);
    tolua_function(L, "testControlStatus", tolua_CorvaneBattle_mapObject_testControlStatus00);
    tolua_function(L, "testStatusEffect", tolua_CorvaneBattle_mapObject_testStatusEffect00);
    tolua_function(L, "setActionPriority", tolua_CorvaneBattle_mapObject_setActionPriority00);
    tolua_function(L, "getActionPriority", tolua_CorvaneBattle_mapObject_getActionPriority00);
    tolua_function(L, "setActionStrategy", tolua_CorvaneBattle_mapObject_setActionStrategy00);
    tolua_function(L, "getActionStrategy", tolua_CorvaneBattle_mapObject_getActionStrategy00);
    tolua_function(L, "setTotalMagicDefense", tolua_CorvaneBattle_mapObject_setTotalMagicDefense00);
    tolua_function(L, "getTotalMagicDefense", tolua_CorvaneBattle_mapObject_getTotalMagicDefense00);
    tolua_function(L, "setTotalPhysicalDefense", tolua_CorvaneBattle_mapObject_setTotalPhysicalDefense00);
    tolua_function(L, "getTotalPhysicalDefense", tolua_CorvaneBattle_mapObject_getTotalPhysicalDefense00);
    tolua_function(L, "setTotalMagicAttack", tolua_CorvaneBattle_mapObject_setTotalMagicAttack00);
    tolua_function(L, "getTotalMagicAttack", tolua_CorvaneBattle_mapObject_getTotalMagicAttack00);
    tolua_function(L, "setTotalPhysicalAttack", tolua_CorvaneBattle_mapObject_setTotalPhysicalAttack00);
    tolua_function(L, "getTotalPhysicalAttack", tolua_CorvaneBattle_mapObject_getTotalPhysicalAttack00);
    tolua_function(L, "setTotalHeal", tolua_CorvaneBattle_mapObject_setTotalHeal00);
    tolua_function(L, "getTotalHeal", tolua_CorvaneBattle_mapObject_getTotalHeal00);
    tolua_function(L, "setTotalCureVal", tolua_CorvaneBattle_mapObject_setTotalCureVal00);
    tolua_function(L, "getTotalCureVal", tolua_CorvaneBattle_mapObject_getTotalCureVal00);
    tolua_function(L, "setTargetNumber", tolua_CorvaneBattle_mapObject_setTargetNumber00);
    tolua_function(L, "getTargetNumber", tolua_CorvaneBattle_mapObject_getTargetNumber00);
    tolua_function(L, "setArmorType", tolua_CorvaneBattle_mapObject_setArmorType00);
    tolua_function(L, "getArmorType", tolua_CorvaneBattle_mapObject_getArmorType00);
    tolua_function(L, "setTeamNum", tolua_CorvaneBattle_mapObject_setTeamNum00);
    tolua_function(L, "getTeamNum", tolua_CorvaneBattle_mapObject_getTeamNum00);
    tolua_function(L, "setHideFlag", tolua_CorvaneBattle_mapObject_setHideFlag00);
    tolua_function(L, "getHideFlag", tolua_CorvaneBattle_mapObject_getHideFlag00);
    tolua_function(L, "isSolid", tolua_CorvaneBattle_mapObject_isSolid00);
    tolua_endmodule(L);
}

}  // namespace battle_bindings
