// The battle module's handles on the kit's records: which token keeps each
// kind of object alive, and the objects the module keeps.
#include "battle_classes.h"

namespace battle_bindings {

namespace {

int kindOf(Kind kind) { return static_cast<int>(kind); }

std::weak_ptr<const void> tokenOf(lua_State* L, skillInfo* skill) {
    if (mapObject* owner = skill->getOwner()) return owner->aliveToken();
    return bindings::keptToken(L);
}

}  // namespace

int push(lua_State* L, instance* battle) {
    return bindings::pushTracked(L, battle, kindOf(Kind::Instance), bindings::keptToken(L), "instance");
}

int push(lua_State* L, mapObject* object) {
    return bindings::pushTracked(L, object, kindOf(Kind::MapObject),
                                 object ? object->aliveToken() : std::weak_ptr<const void>(), "mapObject");
}

int push(lua_State* L, skillInfo* skill) {
    return bindings::pushTracked(L, skill, kindOf(Kind::Skill), skill ? tokenOf(L, skill) : std::weak_ptr<const void>(),
                                 "skillInfo");
}

int pushEffectList(lua_State* L, skillInfo* skill) {
    // The list lives inside its skill, so it goes when the skill goes.
    return bindings::pushTracked(L, &skill->getSkillEffectList(), kindOf(Kind::EffectList), tokenOf(L, skill),
                                 "std::vector<skillEffect>");
}

instance* keep(lua_State* L, std::unique_ptr<instance> battle) { return bindings::keep(L, std::move(battle)); }

skillInfo* keep(lua_State* L, std::unique_ptr<skillInfo> skill) { return bindings::keep(L, std::move(skill)); }

void addSkill(lua_State* L, mapObject* object, skillInfo* skill) {
    bindings::unkeep(L, skill);  // the object takes it (it has no owner yet)
    object->addSkill(skill);
    bindings::retrack(L, skill, tokenOf(L, skill));
    bindings::retrack(L, &skill->getSkillEffectList(), tokenOf(L, skill));
}

}  // namespace battle_bindings
