// Effect types that change the receiving unit's life or add a status to it:
// plain attack, collision, bleeding, the status types, heal, share of the
// total life, life exchange, life drain and fear.
#include <string>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/status.h"
#include "effect_handlers.h"

namespace CorvaneBattle {
namespace effects {

namespace {

// "[id,[[tag,EFFECT_STATUS,1]]]": a new status was added.
std::string statusAdded(int effectId, int tag) { return records::effectValue(effectId, tag, EFFECT_STATUS, 1); }

}  // namespace

// A data2 of 1 or more is taken as a fixed amount. Otherwise a data3 of 1 or more is a factor in
// hundredths for formula mode 0. If neither holds, the amount stays 0 and no damage record is
// written. Type 1 counts as direct damage and the sub-attack type as extra damage.
void plainAttack(mapControlledObject& receiver, EffectCall& call) {
    // A fixed amount bypasses the formula.
    if (call.data(2) >= 1) {
        call.amount = call.data(2);
    } else if (call.data(3) >= 1) {
        calcEffect(receiver, call, 0, 3);
    }
    call.damageType = call.type == SKILL_EFFECT_COMATK ? DAMAGE_DD : DAMAGE_EXTRA;
    call.noNinja = call.data(5);
}

// The receiver takes data1, or the formula with factor data2. The attacker takes data3, or the
// formula worked out against itself with factor data4. Both damage records go into one effect.
void collide(mapControlledObject& receiver, EffectCall& call) {
    if (call.data(1) > 0) {
        call.amount = call.data(1);
    } else {
        calcEffect(receiver, call, 0, 2);
    }
    mapObject* attacker = call.attacker;
    if (attacker == &receiver) {
        // Against itself: one record, and data3 charged once, by the hit
        // finish.
        call.amount = call.data(3);
        const std::string record = receiver.applyEffectTypeDamage(DAMAGE_DD, call.kind, call.amount, 0, attacker);
        call.result = records::effect(call.effectId, record);
        return;
    }
    // A separate kind keeps the attacker's own miss or immunity from changing the receiver's kind.
    DamageKind ownKind = DAMAGE_COMMON;
    int ownAmount = 0;
    if (call.data(3) > 0) {
        ownAmount = call.data(3);
    } else {
        const float factor = static_cast<float>(call.data(4)) / 100.0f;
        ownAmount =
            attacker->calculateDamage(&receiver, ownKind, ownAmount, 0, factor, call.atkTypeID, call.extraAttack);
    }
    const std::string ownRecord = attacker->applyEffectTypeDamage(DAMAGE_EXTRA, ownKind, ownAmount, 0, &receiver);
    const std::string record = receiver.applyEffectTypeDamage(DAMAGE_DD, call.kind, call.amount, 0, attacker);
    call.result = records::effect(call.effectId, ownRecord, record);
    // The attacker's loss is applied here because finishHit only updates the receiver.
    attacker->updateCurLife(ownAmount, true, &receiver);
}

void bleed(mapControlledObject& receiver, EffectCall& call) {
    // The first hit lands at once and writes no damage record; the status
    // then bleeds the same power every turn.
    calcEffect(receiver, call, 0, 1);
    // addStatus returning 1 means a new status was added. If the status was already there, no
    // record is written, but the first-hit amount is still taken by finishHit.
    if (receiver.getStatusMgr()->addStatus(call.requestedId, call.attacker->getTag(), call.amount) == 1) {
        call.result = statusAdded(call.effectId, receiver.getTag());
    }
}

// Adds the status with power 0; what it does comes from the status kept under requestedId.
void addStatus(mapControlledObject& receiver, EffectCall& call) {
    if (receiver.getStatusMgr()->addStatus(call.requestedId, call.attacker->getTag(), 0) == 1) {
        call.result = statusAdded(call.effectId, receiver.getTag());
    }
}

// A data1 of 1 or more uses mode 1 with factor data1; otherwise mode 2 with factor data2. The
// record is always built here, but finishHeal drops it when life does not change.
void heal(mapControlledObject& receiver, EffectCall& call) {
    if (call.data(1) >= 1) {
        calcEffect(receiver, call, 1, 1);
    } else {
        calcEffect(receiver, call, 2, 2);
    }
    call.result = records::effectValue(call.effectId, receiver.getTag(), EFFECT_RESTORE, call.amount);
}

void lifeShare(mapControlledObject& receiver, EffectCall& call) {
    // For example, a total life of 800 and a data1 of 25 give 200, applied by finishDamage as
    // direct common damage.
    call.amount = MulDiv(receiver.getTotalLife(), call.data(1), 100);
}

// The attacker loses a quarter of its total life and the receiver half of its own. For example,
// totals of 1000 and 600 give 250 and 300.
void exchangeLife(mapControlledObject& receiver, EffectCall& call) {
    mapObject* attacker = call.attacker;
    int ownAmount = attacker->getTotalLife() / 4;
    call.amount = receiver.getTotalLife() / 2;
    const std::string ownRecord = attacker->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, ownAmount, 0, attacker);
    const std::string record = receiver.applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, call.amount, 0, attacker);
    call.result = records::effect(call.effectId, ownRecord, record);
    attacker->updateCurLife(ownAmount, true, &receiver);
}

// Deals formula damage with factor data2, and the attacker heals data1 percent of it. For example,
// 200 damage at 30 heals 60. The receiver's loss is applied by finishHit.
void drain(mapControlledObject& receiver, EffectCall& call) {
    calcEffect(receiver, call, 0, 2);
    const int healed = MulDiv(call.amount, call.data(1), 100);
    const std::string record = receiver.applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, call.amount, 0, call.attacker);
    call.result = records::effectDrain(call.effectId, receiver.getTag(), record, call.attacker->getTag(), healed);
    call.attacker->updateCurLife(healed, false, &receiver);
}

void scare(mapControlledObject& receiver, EffectCall& call) {
    // Only a newly added fear moves the receiver. When no free cell is found, only the status
    // record is written.
    if (receiver.getStatusMgr()->addStatus(call.requestedId, call.attacker->getTag(), 0) != 1) {
        return;
    }
    int x = receiver.getPositionX();
    int y = receiver.getPositionY();
    if (receiver.randomMoveMapObject(x, y)) {
        call.result = records::effectValues(call.effectId, receiver.getTag(), EFFECT_STATUS, 1, x, y);
        receiver.setPosition(x, y);
    } else {
        call.result = statusAdded(call.effectId, receiver.getTag());
    }
}

}  // namespace effects
}  // namespace CorvaneBattle
