// Class `skillInfo`: a skill the scripts build and hand to a map object.
#include "battle_classes.h"

using namespace battle_bindings;
using bindings::Args;

namespace {

// The module keeps the new skill until a map object's addSkill takes it.
int tolua_CorvaneBattle_skillInfo_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("skillInfo").end()) return args.raise("create");
    return push(L, keep(L, std::unique_ptr<skillInfo>(skillInfo::create())));
}

int tolua_CorvaneBattle_skillInfo_setSkillID00(lua_State* L) { return setter(L, "setSkillID", &skillInfo::setSkillID); }
int tolua_CorvaneBattle_skillInfo_getSkillID00(lua_State* L) { return getter(L, "getSkillID", &skillInfo::getSkillID); }
int tolua_CorvaneBattle_skillInfo_setType00(lua_State* L) { return setter(L, "setType", &skillInfo::setType); }
int tolua_CorvaneBattle_skillInfo_getType00(lua_State* L) { return getter(L, "getType", &skillInfo::getType); }

int tolua_CorvaneBattle_skillInfo_addEffectInfo00(lua_State* L) {
    Args args(L);
    if (!args.self("skillInfo").number().number().end()) return args.raise("addEffectInfo");
    skillInfo* skill = receiver<skillInfo>(L, "addEffectInfo");
    skill->addEffectInfo(bindings::toInt(L, 2), bindings::toInt(L, 3));
    return 0;
}

int tolua_CorvaneBattle_skillInfo_getSkillEffectList00(lua_State* L) {
    Args args(L);
    if (!args.self("skillInfo").end()) return args.raise("getSkillEffectList");
    return pushEffectList(L, receiver<skillInfo>(L, "getSkillEffectList"));
}

}  // namespace

namespace battle_bindings {

void openSkillInfo(lua_State* L) {
    tolua_cclass(L, "skillInfo", "skillInfo", "", nullptr);
    tolua_beginmodule(L, "skillInfo");
    tolua_function(L, "create", tolua_CorvaneBattle_skillInfo_create00);
    tolua_function(L, "setSkillID", tolua_CorvaneBattle_skillInfo_setSkillID00);
    tolua_function(L, "getSkillID", tolua_CorvaneBattle_skillInfo_getSkillID00);
    tolua_function(L, "setType", tolua_CorvaneBattle_skillInfo_setType00);
    tolua_function(L, "getType", tolua_CorvaneBattle_skillInfo_getType00);
    tolua_function(L, "addEffectInfo", tolua_CorvaneBattle_skillInfo_addEffectInfo00);
    tolua_function(L, "getSkillEffectList", tolua_CorvaneBattle_skillInfo_getSkillEffectList00);
    tolua_endmodule(L);
}

}  // namespace battle_bindings
