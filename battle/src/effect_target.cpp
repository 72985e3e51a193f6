// The target-side effect interpreter of a unit: look-up, the table of
// effect types and the damage, hit and heal finishes they end in.
#include <string>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/tables.h"
#include "effect_handlers.h"
#include "effect_nesting.h"
#include "effect_support.h"

namespace CorvaneBattle {

namespace {

// Read by EffectCall::data with column - 1, so data(1) reads "data1".
const char* const kDataColumns[6] = {"data1", "data2", "data3", "data4", "data5", "data6"};

using TargetEffects = EffectTypeTable<TargetEffectHandler>;

// Every type with a behaviour of its own and the finish it ends in. The
// others (SKILL_EFFECT_DEFAULT, the numbers without a type, the types that
// act elsewhere: passive statuses, auras, triggers, caster-side types) and
// every number outside 0-60 only lock the receiver and let it react.
constexpr TargetEffects::Entry kTargetEffects[] = {
    {SKILL_EFFECT_COMATK, {effects::plainAttack, effects::finishDamage}},
    {SKILL_EFFECT_OFFSET, {effects::knockBack, effects::finishHit}},
    {SKILL_EFFECT_COLLIDE, {effects::collide, effects::finishHit}},
    {SKILL_EFFECT_BLOOD, {effects::bleed, effects::finishHit}},
    {SKILL_EFFECT_CHAIN, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_BURN, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_HEAL, {effects::heal, effects::finishHeal}},
    {SKILL_EFFECT_KILL, {effects::lifeShare, effects::finishDamage}},
    {SKILL_EFFECT_EXCHP, {effects::exchangeLife, effects::finishHit}},
    {SKILL_EFFECT_FROST, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_ATK, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_HURTFACTOR, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_SUCK, {effects::drain, effects::finishHit}},
    {SKILL_EFFECT_CHARM, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_SCARE, {effects::scare, effects::finishDamage}},
    {SKILL_EFFECT_VERTIGO, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_BOMB, {effects::blast, effects::finishHit}},
    {SKILL_EFFECT_TARGET_FIXEDPATH, {effects::targetFixedPath, effects::finishHit}},
    {SKILL_EFFECT_COMBINE_ONE, {effects::combineOne, effects::finishHit}},
    {SKILL_EFFECT_MAXHP_ADD, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_SUBATK, {effects::plainAttack, effects::finishDamage}},
    {SKILL_EFFECT_RANGE_EFFECT, {effects::rangeEffect, effects::finishHit}},
    {SKILL_EFFECT_CHAOS, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_COMBINE_ALL, {effects::combineAll, effects::finishHit}},
    {SKILL_EFFECT_ABSORB, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_DEF, {effects::addStatus, effects::finishHit}},
    {SKILL_EFFECT_CHAIN_FIXEDPATH, {effects::chainFixedPath, effects::finishHit}},
    {SKILL_EFFECT_MOVE_ATTACK, {effects::moveAttack, effects::finishHit}},
    {SKILL_EFFECT_CURVE, {effects::curve, effects::finishHit}},
    {SKILL_EFFECT_ACTIVE_HP_TRIGGER, {effects::activeHpTrigger, effects::finishDamage}},
};

// The fallback pairs none with finishDamage. The amount stays 0 and the kind stays DAMAGE_COMMON,
// so no damage record is written and only the hit finish runs.
constexpr TargetEffects kTargetEffectTable(kTargetEffects, {effects::none, effects::finishDamage});

}  // namespace

// A column outside 1-6, or a call without a row, reads 0, the same as a missing value. Behaviours
// can therefore call data without checking row first.
int EffectCall::data(int column) const {
    if (!row || column < 1 || column > 6) return 0;
    return row->getValue(kDataColumns[column - 1]);
}

// Uses the map's counter when the unit is on a map, so every unit there shares one nesting depth.
// A unit off any map uses its own counter.
int& mapControlledObject::effectNestingCounter() { return m_map ? m_map->effectNesting() : m_effectNesting; }

// --- The interpreter ---

std::string mapControlledObject::applyEffectByID(mapObject* source, int effectId) {
    // Every rule reads the attacker: without one nothing lands.
    if (!source) return {};
    // Effects run inside effects: past the bound nothing more lands.
    EffectNesting nesting(effectNestingCounter());
    // The guard lives until the finish returns, so any sub-effect a behaviour starts counts toward
    // the same depth.
    if (!nesting.admitted()) return {};
    EffectCall call;
    call.attacker = source;
    call.requestedId = effectId;
    call.effectId = effectId;

    call.row = effectTableRow(0, effectId);
    // An id with no row goes straight to finishDamage with amount 0. No damage record is written,
    // but the receiver is still locked onto the source and onAttack still runs.
    if (!call.row) return effects::finishDamage(*this, call);
    // effectId is re-read from the row, while requestedId keeps the id that was looked up, because
    // statuses are added under that id.
    call.effectId = call.row->getValue("id");
    call.type = call.row->getValue("typeid");
    call.atkTypeID = call.row->getValue("atkTypeID");
    // The skill attribute row in table 4 shares the effect id. Without that row, extraAttack stays
    // 0.
    if (const TableValueRecord* attr = effectTableRow(4, effectId)) {
        call.extraAttack = attr->getValue("data1");
    }

    // A typeid outside 0-60 gets the fallback instead of indexing past the table.
    const TargetEffectHandler& handler = kTargetEffectTable[call.type];
    handler.behaviour(*this, call);
    return handler.finish(*this, call);
}

namespace effects {

void none(mapControlledObject&, EffectCall&) {}

// --- Finishes ---

std::string finishDamage(mapControlledObject& receiver, EffectCall& call) {
    // A miss or an immunity is reported even with amount 0. A zero amount of the common kind
    // writes no record.
    if (call.amount != 0 || call.kind == DAMAGE_MISS || call.kind == DAMAGE_IMMUNITY) {
        const std::string record =
            receiver.applyEffectTypeDamage(call.damageType, call.kind, call.amount, call.noNinja, call.attacker);
        call.result = records::effect(call.effectId, record);
    }
    return finishHit(receiver, call);
}

std::string finishHit(mapControlledObject& receiver, EffectCall& call) {
    // Runs for every finishDamage too, after the damage record, and also when the amount is 0.
    receiver.updateCurLife(call.amount, true, call.attacker);
    receiver.setLockedObjectTag(call.attacker->getTag());
    receiver.onAttack(call.attacker);
    return call.result;
}

std::string finishHeal(mapControlledObject& receiver, EffectCall& call) {
    // A heal neither locks the receiver nor calls onAttack. When updateCurLife reports no change,
    // the restore record is dropped.
    if (!receiver.updateCurLife(call.amount, false, call.attacker)) return {};
    return call.result;
}

int calcEffect(mapControlledObject& receiver, EffectCall& call, int mode, int factorColumn) {
    // For example, a column value of 150 gives a factor of 1.5.
    const float factor = static_cast<float>(call.data(factorColumn)) / 100.0f;
    call.amount =
        receiver.calculateDamage(call.attacker, call.kind, call.amount, mode, factor, call.atkTypeID, call.extraAttack);
    return call.amount;
}

}  // namespace effects
}  // namespace CorvaneBattle
