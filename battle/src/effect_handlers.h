// The parts of a unit's effect interpreter: the working values of one effect
// landing on a unit, the finishes every effect type ends in, the behaviour
// of each effect type, and the table shape that maps an effect type number
// to its handler.
#pragma once

#include <cstddef>
#include <string>

#include "battle/base.h"

namespace CorvaneBattle {

class mapControlledObject;
class mapObject;
class TableValueRecord;

// The working values of one effect landing on a unit.
struct EffectCall {
    mapObject* attacker = nullptr;
    const TableValueRecord* row = nullptr;  // the effect row; set for every behaviour
    int requestedId = 0;                    // the id looked up; statuses are added under it
    int effectId = 0;                       // the row's "id", first field of its records
    int type = SKILL_EFFECT_DEFAULT;        // the row's "typeid"
    int atkTypeID = 0;                      // battle-parameter row of the armour factors
    int extraAttack = 0;                    // "data1" of the skill attribute row
    int amount = 0;
    DamageKind kind = DAMAGE_COMMON;
    DamageType damageType = DAMAGE_DD;
    int noNinja = 0;
    std::string result;

    // "data1" .. "data6" of the row (0 when missing).
    int data(int column) const;
};

// Effect types are the numbers 0 to 60 of the "typeid" column.
constexpr int kEffectTypeCount = SKILL_EFFECT_ACTIVE_HP_TRIGGER + 1;

// A table from effect type number to handler, built from the types that
// have one of their own. Every other number, inside 0-60 or not, gets the
// fallback.
template <class Handler>
class EffectTypeTable {
public:
    struct Entry {
        int type;
        Handler handler;
    };

    template <std::size_t N>
    constexpr EffectTypeTable(const Entry (&entries)[N], Handler fallback) : m_fallback(fallback), m_byType() {
        for (Handler& handler : m_byType) handler = fallback;
        for (const Entry& entry : entries) m_byType[entry.type] = entry.handler;
    }

    constexpr const Handler& operator[](int type) const {
        return type >= 0 && type < kEffectTypeCount ? m_byType[type] : m_fallback;
    }

private:
    Handler m_fallback;
    Handler m_byType[kEffectTypeCount];
};

// What an effect type does to the receiving unit: its behaviour, which sets
// the call's amount, kind and result, and the finish it ends in, which
// applies them and gives the effect record.
struct TargetEffectHandler {
    void (*behaviour)(mapControlledObject& receiver, EffectCall& call);
    std::string (*finish)(mapControlledObject& receiver, EffectCall& call);
};

namespace effects {

// --- Finishes (effect_target.cpp) ---

// Runs the damage pipeline when there is an amount, a miss or an immunity
// to report, then the hit finish.
std::string finishDamage(mapControlledObject& receiver, EffectCall& call);
// Takes the amount from the receiver's life, locks the receiver onto the
// attacker and lets it react to the hit.
std::string finishHit(mapControlledObject& receiver, EffectCall& call);
// Adds the amount to the receiver's life; the record only when it changed.
std::string finishHeal(mapControlledObject& receiver, EffectCall& call);

// The receiver's calculateDamage with the call's attacker, armour row and
// extra attack; the factor is a data column in hundredths. Sets and returns
// the amount.
int calcEffect(mapControlledObject& receiver, EffectCall& call, int mode, int factorColumn);

// --- Behaviours ---

// The types that act elsewhere, and every number without a type.
void none(mapControlledObject& receiver, EffectCall& call);

// Life and statuses (effect_target_life.cpp).
void plainAttack(mapControlledObject& receiver, EffectCall& call);   // 1, 42
void collide(mapControlledObject& receiver, EffectCall& call);       // 4
void bleed(mapControlledObject& receiver, EffectCall& call);         // 5
void addStatus(mapControlledObject& receiver, EffectCall& call);     // the status types
void heal(mapControlledObject& receiver, EffectCall& call);          // 8
void lifeShare(mapControlledObject& receiver, EffectCall& call);     // 9
void exchangeLife(mapControlledObject& receiver, EffectCall& call);  // 12
void drain(mapControlledObject& receiver, EffectCall& call);         // 19
void scare(mapControlledObject& receiver, EffectCall& call);         // 22

// Moves, paths, areas and combined effects (effect_target_paths.cpp).
void knockBack(mapControlledObject& receiver, EffectCall& call);        // 3
void blast(mapControlledObject& receiver, EffectCall& call);            // 33
void targetFixedPath(mapControlledObject& receiver, EffectCall& call);  // 38
void combineOne(mapControlledObject& receiver, EffectCall& call);       // 39
void rangeEffect(mapControlledObject& receiver, EffectCall& call);      // 43
void combineAll(mapControlledObject& receiver, EffectCall& call);       // 46
void chainFixedPath(mapControlledObject& receiver, EffectCall& call);   // 55
void moveAttack(mapControlledObject& receiver, EffectCall& call);       // 57
void curve(mapControlledObject& receiver, EffectCall& call);            // 58
void activeHpTrigger(mapControlledObject& receiver, EffectCall& call);  // 60

}  // namespace effects
}  // namespace CorvaneBattle
