// A unit's half of the double dispatch: it asks a target to answer it, and
// answers an attack test or an effect of a unit or a scene object.
#include <string>

#include "battle/controlled_object.h"
#include "battle/scene_object.h"

namespace CorvaneBattle {

std::string mapControlledObject::requestBattleWithMapObject(mapObject* target, battleRequestType phase, int effectId) {
    if (!target) return {};
    return target->applyBattleWithMapObject(this, phase, effectId);
}

namespace {

template <class Requester>
std::string answerRequest(mapControlledObject* unit, Requester* requester, battleRequestType phase, int effectId) {
    if (phase == battleRequestType_EffectTest) return "true";
    if (phase != battleRequestType_EffectResult || !requester) return {};
    const std::string text = unit->applyEffectByID(requester, effectId);
    requester->setAction(ACTION_CAST, "%s", text.c_str());
    return text;
}

}  // namespace

std::string mapControlledObject::applyBattleWithMapObject(mapSceneObject* source, battleRequestType phase,
                                                          int effectId) {
    return answerRequest(this, source, phase, effectId);
}

std::string mapControlledObject::applyBattleWithMapObject(mapControlledObject* source, battleRequestType phase,
                                                          int effectId) {
    return answerRequest(this, source, phase, effectId);
}

}  // namespace CorvaneBattle
