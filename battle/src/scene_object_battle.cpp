// What a scene object does in battle: its half of the double dispatch
// (building hits by units), its small effect interpreter, its damage formula
// and the destroy heal of whoever breaks it.
#include <string>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/status.h"
#include "battle/tables.h"
#include "damage_formula.h"
#include "effect_support.h"

namespace CorvaneBattle {

// --- Double dispatch ---

std::string mapSceneObject::requestBattleWithMapObject(mapObject* target, battleRequestType phase, int effectId) {
    return target ? target->applyBattleWithMapObject(this, phase, effectId) : std::string();
}

std::string mapSceneObject::applyBattleWithMapObject(mapSceneObject*, battleRequestType, int) { return {}; }

std::string mapSceneObject::applyBattleWithMapObject(mapControlledObject* source, battleRequestType phase, int) {
    // What a unit can do to a scene object is decided by its building-breaking
    // status alone, valid or not; the effect id plays no part.
    mapObjStatus* breaker = source ? source->getStatusMgr()->getStatusByType(STATUS_DESTROYBUILDING) : nullptr;
    if (phase == battleRequestType_EffectTest) {
        const bool accepted = source && source->getMaxTargetCount() > 0 && breaker && breaker->getData(3) == 1 &&
                              BattleData::isInBarrierCatalog(breaker->getData(1), m_sceneType);
        return accepted ? "true" : "false";
    }
    if (!breaker) return {};
    const int effectId = breaker->getEffectID();
    const int damage = MulDiv(m_totalLife, breaker->getData(2), 100);
    updateCurLife(damage, true, source);
    const std::string record = records::effectValues(effectId, m_tag, EFFECT_DAMAGE, DAMAGE_DD, DAMAGE_COMMON, damage);
    source->setAction(ACTION_CAST, "%s", record.c_str());
    return record;
}

// --- Effects and damage ---

std::string mapSceneObject::applyEffectByID(mapObject* source, int effectId) {
    int amount = 0;
    DamageKind kind = DAMAGE_COMMON;
    int damageType = -1;
    const TableValueRecord* row = effectTableRow(0, effectId);
    if (row && row->getValue("typeid") == SKILL_EFFECT_COMATK) {
        damageType = DAMAGE_DD;
        const int fixed = row->getValue("data2");
        const int factor = row->getValue("data3");
        if (fixed >= 1) {
            amount = fixed;
        } else if (factor >= 1 && source) {
            const TableValueRecord* attr = effectTableRow(4, effectId);
            calculateDamage(source, kind, amount, 0, static_cast<float>(factor) / 100.0f, row->getValue("atkTypeID"),
                            attr ? attr->getValue("data1") : 0);
        }
    }
    if (amount != 0) updateCurLife(amount, true, source);
    return records::effectValues(effectId, m_tag, EFFECT_DAMAGE, damageType, kind, amount);
}

int mapSceneObject::calculateDamage(mapObject* attacker, DamageKind& kind, int& amount, int mode, float factor,
                                    int armourRow, int extraAttack) {
    return damageFormula(*this, nullptr, attacker, kind, amount, mode, factor, armourRow, extraAttack);
}

void mapSceneObject::onDestory(mapObject* killer) {
    if (!killer) return;
    mapObjStatus* heal = killer->getStatusMgr()->getStatusByType(STATUS_DESTROY_HEAL);
    if (!heal || !heal->isValid()) return;
    if (!BattleData::isInBarrierCatalog(heal->getData(3), m_sceneType)) return;
    const int owner = heal->getOwnerID();  // read before the status acts
    const std::string text = heal->onStatusEffectTriggle(killer);
    if (m_map) {
        m_map->addTriggledAction(records::cast(owner, 0, text));
    }
}

}  // namespace CorvaneBattle
