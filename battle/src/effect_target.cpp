// The target-side effect interpreter of a unit: look-up, dispatch by effect
// type, and the damage, hit and heal finishes.
#include <string>

#include "battle/controlled_object.h"
#include "battle/status.h"
#include "battle/tables.h"
#include "effect_nesting.h"
#include "action_records.h"

namespace CorvaneBattle {

namespace {

const char* const kDataColumns[6] = {"data1", "data2", "data3", "data4", "data5", "data6"};

const TableValueRecord* tableRow(int table, int id) {
    const TableValues* values = TableValuesManager::getInstance()->getTableValues(table);
    return values ? values->getRecord(id) : nullptr;
}

// "[id,[[tag,EFFECT_STATUS,1]]]": a new status was added.
std::string statusAddedRecord(int effectId, int tag) {
    return records::effectValue(effectId, tag, EFFECT_STATUS, 1);
}

}  // namespace

int EffectCall::data(int column) const {
    if (!row || column < 1 || column > 6) return 0;
    return row->getValue(kDataColumns[column - 1]);
}

// --- Finishes ---

std::string mapControlledObject::finishDamage(EffectCall& call) {
    if (call.amount != 0 || call.kind == DAMAGE_MISS || call.kind == DAMAGE_IMMUNITY) {
        const std::string record = applyEffectTypeDamage(call.damageType, call.kind, call.amount,
                                                         call.noNinja, call.attacker);
        call.result = records::effect(call.effectId, record);
    }
    return finishHit(call);
}

std::string mapControlledObject::finishHit(EffectCall& call) {
    updateCurLife(call.amount, true, call.attacker);
    setLockedObjectTag(call.attacker->getTag());
    onAttack(call.attacker);
    return call.result;
}

std::string mapControlledObject::finishHeal(EffectCall& call) {
    if (!updateCurLife(call.amount, false, call.attacker)) return {};
    return call.result;
}

int mapControlledObject::calcEffect(EffectCall& call, int mode, int factorColumn) {
    const float factor = static_cast<float>(call.data(factorColumn)) / 100.0f;
    call.amount = calculateDamage(call.attacker, call.kind, call.amount, mode, factor,
                                  call.atkTypeID, call.extraAttack);
    return call.amount;
}

// --- The interpreter ---

std::string mapControlledObject::applyEffectByID(mapObject* source, int effectId) {
    // Every rule below reads the attacker: without one nothing lands.
    if (!source) return {};
    // Effects run inside effects: past the bound nothing more lands.
    EffectNesting nesting(effectNestingCounter());
    if (!nesting.admitted()) return {};
    EffectCall call;
    call.attacker = source;
    call.effectId = effectId;

    call.row = tableRow(0, effectId);
    if (!call.row) return finishDamage(call);
    call.effectId = call.row->getValue("id");
    call.type = call.row->getValue("typeid");
    call.atkTypeID = call.row->getValue("atkTypeID");
    if (const TableValueRecord* attr = tableRow(4, effectId)) {
        call.extraAttack = attr->getValue("data1");
    }

    switch (call.type) {
    case SKILL_EFFECT_COMATK:
    case SKILL_EFFECT_SUBATK: {
        // A fixed amount bypasses the formula.
        if (call.data(2) >= 1) {
            call.amount = call.data(2);
        } else if (call.data(3) >= 1) {
            calcEffect(call, 0, 3);
        }
        call.damageType = call.type == SKILL_EFFECT_COMATK ? DAMAGE_DD : DAMAGE_EXTRA;
        call.noNinja = call.data(5);
        return finishDamage(call);
    }

    case SKILL_EFFECT_COLLIDE: {
        if (call.data(1) > 0) {
            call.amount = call.data(1);
        } else {
            calcEffect(call, 0, 2);
        }
        if (call.attacker == this) {
            // Against itself: one record, and data3 charged once, by the hit
            // finish.
            call.amount = call.data(3);
            const std::string record =
                applyEffectTypeDamage(DAMAGE_DD, call.kind, call.amount, 0, call.attacker);
            call.result = records::effect(call.effectId, record);
            return finishHit(call);
        }
        DamageKind ownKind = DAMAGE_COMMON;
        int ownAmount = 0;
        if (call.data(3) > 0) {
            ownAmount = call.data(3);
        } else {
            const float factor = static_cast<float>(call.data(4)) / 100.0f;
            ownAmount = call.attacker->calculateDamage(this, ownKind, ownAmount, 0, factor,
                                                       call.atkTypeID, call.extraAttack);
        }
        const std::string ownRecord =
            call.attacker->applyEffectTypeDamage(DAMAGE_EXTRA, ownKind, ownAmount, 0, this);
        const std::string record =
            applyEffectTypeDamage(DAMAGE_DD, call.kind, call.amount, 0, call.attacker);
        call.result = records::effect(call.effectId, ownRecord, record);
        call.attacker->updateCurLife(ownAmount, true, this);
        return finishHit(call);
    }

    case SKILL_EFFECT_BLOOD:
        // The first hit lands at once and writes no damage record; the
        // status then bleeds the same power every turn.
        calcEffect(call, 0, 1);
        if (m_statusMgr->addStatus(effectId, call.attacker->getTag(), call.amount) == 1) {
            call.result = statusAddedRecord(call.effectId, m_tag);
        }
        return finishHit(call);

    case SKILL_EFFECT_CHAIN:
    case SKILL_EFFECT_BURN:
    case SKILL_EFFECT_FROST:
    case SKILL_EFFECT_ATK:
    case SKILL_EFFECT_HURTFACTOR:
    case SKILL_EFFECT_CHARM:
    case SKILL_EFFECT_VERTIGO:
    case SKILL_EFFECT_MAXHP_ADD:
    case SKILL_EFFECT_CHAOS:
    case SKILL_EFFECT_ABSORB:
    case SKILL_EFFECT_DEF:
        if (m_statusMgr->addStatus(effectId, call.attacker->getTag(), 0) == 1) {
            call.result = statusAddedRecord(call.effectId, m_tag);
        }
        return finishHit(call);

    case SKILL_EFFECT_HEAL:
        if (call.data(1) >= 1) {
            calcEffect(call, 1, 1);
        } else {
            calcEffect(call, 2, 2);
        }
        call.result = records::effectValue(call.effectId, m_tag, EFFECT_RESTORE, call.amount);
        return finishHeal(call);

    case SKILL_EFFECT_KILL:
        call.amount = MulDiv(m_totalLife, call.data(1), 100);
        return finishDamage(call);

    case SKILL_EFFECT_EXCHP: {
        int ownAmount = call.attacker->getTotalLife() / 4;
        call.amount = m_totalLife / 2;
        const std::string ownRecord = call.attacker->applyEffectTypeDamage(
            DAMAGE_DD, DAMAGE_COMMON, ownAmount, 0, call.attacker);
        const std::string record =
            applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, call.amount, 0, call.attacker);
        call.result = records::effect(call.effectId, ownRecord, record);
        call.attacker->updateCurLife(ownAmount, true, this);
        return finishHit(call);
    }

    case SKILL_EFFECT_SUCK: {
        calcEffect(call, 0, 2);
        const int heal = MulDiv(call.amount, call.data(1), 100);
        const std::string record =
            applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, call.amount, 0, call.attacker);
        call.result =
            records::effectDrain(call.effectId, m_tag, record, call.attacker->getTag(), heal);
        call.attacker->updateCurLife(heal, false, this);
        return finishHit(call);
    }

    case SKILL_EFFECT_SCARE:
        if (m_statusMgr->addStatus(effectId, call.attacker->getTag(), 0) == 1) {
            int x = m_x;
            int y = m_y;
            if (randomMoveMapObject(x, y)) {
                call.result = records::effectValues(call.effectId, m_tag, EFFECT_STATUS, 1, x, y);
                setPosition(x, y);
            } else {
                call.result = statusAddedRecord(call.effectId, m_tag);
            }
        }
        call.amount = 0;
        call.kind = DAMAGE_COMMON;
        return finishDamage(call);

    case SKILL_EFFECT_OFFSET:
        applyEffectKnockBack(call);
        return finishHit(call);
    case SKILL_EFFECT_BOMB:
        applyEffectBomb(call);
        return finishHit(call);
    case SKILL_EFFECT_TARGET_FIXEDPATH:
        applyEffectTargetFixedPath(call);
        return finishHit(call);
    case SKILL_EFFECT_COMBINE_ONE:
        applyEffectCombineOne(call);
        return finishHit(call);
    case SKILL_EFFECT_RANGE_EFFECT:
        applyEffectRangeEffect(call);
        return finishHit(call);
    case SKILL_EFFECT_COMBINE_ALL:
        applyEffectCombineAll(call);
        return finishHit(call);
    case SKILL_EFFECT_CHAIN_FIXEDPATH:
        applyEffectChainFixedPath(call);
        return finishHit(call);
    case SKILL_EFFECT_MOVE_ATTACK:
        applyEffectMoveAttack(call);
        return finishHit(call);
    case SKILL_EFFECT_CURVE:
        applyEffectCurve(call);
        return finishHit(call);
    case SKILL_EFFECT_ACTIVE_HP_TRIGGER:
        applyEffectActiveHpTrigger(call);
        call.amount = 0;
        call.kind = DAMAGE_COMMON;
        return finishDamage(call);

    default:
        // SKILL_EFFECT_DEFAULT, the unnamed numbers, the types that act
        // elsewhere (passive statuses, auras, triggers, caster-side types)
        // and any number outside 0-60: only the lock and the reaction.
        return finishDamage(call);
    }
}

}  // namespace CorvaneBattle
