// A unit of a battle (kind mapObj_actors): a map object with combat
// attributes.
#pragma once

#include <string>

#include "battle/map_object.h"

namespace CorvaneBattle {

class mapControlledObject : public mapObject {
public:
    // May move, attack and be hit.
    mapControlledObject();
    ~mapControlledObject() override;

    std::string dumpToString() const override;
    bool isValid() const override;
    std::string requestBattleWithMapObject(mapObject* target, battleRequestType phase, int effectId) override;
    std::string applyBattleWithMapObject(mapSceneObject* source, battleRequestType phase, int effectId) override;
    std::string applyBattleWithMapObject(mapControlledObject* source, battleRequestType phase, int effectId) override;
    // The target-side effect interpreter (effect_target*.cpp): looks the
    // effect up, runs its type's handler and returns the effect record
    // (possibly empty).
    std::string applyEffectByID(mapObject* source, int effectId) override;
    // The caster-side effects (summoning, fixed paths, a range effect at
    // `cell`, ground attack); any other type gives the empty text.
    std::string requestEffectByID(int effectId, Point cell) override;
    // The text of the status table's tick.
    std::string applyStatusEffectByID() override;
    // Damage (mode <= 0) or heal (1 heal power, 2+ cure value) of `attacker`
    // against this unit; the kind is in and out. Draws: critical, hit test
    // (not on a critical hit), spread.
    int calculateDamage(mapObject* attacker, DamageKind& kind, int& amount, int mode, float factor, int armourRow,
                        int extraAttack) override;
    // The damage pipeline: dodge by status, absorption, hurt swap. Returns
    // the damage record and may lower the amount.
    std::string applyEffectTypeDamage(DamageType type, DamageKind kind, int& amount, int noNinja,
                                      mapObject* source) override;
    void onDestory(mapObject* killer) override;
    // The help attack of an aura covering the attacker.
    void onAttack(mapObject* attacker) override;
    int getSelectedValue(mapObject* attacker) override;

    void setTotalMagicDefense(int value) override { m_magicDefense = value; }
    int getTotalMagicDefense() override { return m_magicDefense; }
    void setTotalPhysicalDefense(int value) override { m_physicalDefense = value; }
    int getTotalPhysicalDefense() override { return m_physicalDefense; }
    void setTotalMagicAttack(int value) override { m_magicAttack = value; }
    int getTotalMagicAttack() override { return m_magicAttack; }
    void setTotalPhysicalAttack(int value) override { m_physicalAttack = value; }
    int getTotalPhysicalAttack() override { return m_physicalAttack; }
    void setTotalHeal(int value) override { m_heal = value; }
    int getTotalHeal() override { return m_heal; }
    void setTotalCureVal(int value) override { m_cureVal = value; }
    int getTotalCureVal() override { return m_cureVal; }

    void setTotalHitValue(int value) { m_hitValue = value; }
    int getTotalHitValue() const { return m_hitValue; }
    void setTotalHitRate(int value) { m_hitRate = value; }
    int getTotalHitRate() const { return m_hitRate; }
    void setTotalCriticalValue(int value) { m_criticalValue = value; }
    int getTotalCriticalValue() const { return m_criticalValue; }
    void setTotalCriticalRate(int value) { m_criticalRate = value; }
    int getTotalCriticalRate() const { return m_criticalRate; }
    void setTotalDodgedValue(int value) { m_dodgedValue = value; }
    int getTotalDodgedValue() const { return m_dodgedValue; }
    void setTotalDodgedRate(int value) { m_dodgedRate = value; }
    int getTotalDodgedRate() const { return m_dodgedRate; }
    void setTotalImpaledValue(int value) { m_impaledValue = value; }
    int getTotalImpaledValue() const { return m_impaledValue; }
    void setTotalImpaledRate(int value) { m_impaledRate = value; }
    int getTotalImpaledRate() const { return m_impaledRate; }

    // --- Movement hooks (controlled_object_move.cpp) ---
    // On the map, nobody active standing there, and the unit may stand there.
    bool checkAStarNode(const Point& cell) override;
    // The map's testPositionPlaced for this unit; the text is not written.
    bool testStandOnGround(int x, int y, std::string& reason) override;
    // Null while the lock is off (fewer than 1 turn left), else the map's
    // active object of the locked tag, which may be null.
    mapObject* getLockedObject() const;
    // Each movement phase takes one turn off the lock.
    void updateLockedObjectTurns();

    // The counter that bounds nested effects: the map's, or the unit's own
    // (effect_target.cpp).
    int& effectNestingCounter();

    // --- Path helpers (effect_path_helpers.cpp) ---
    // Walks this unit up to `steps` cells (at least one) in `direction`
    // (-1, or any number outside 0-7: away from the attacker) and leaves the
    // last cell reached in x, y and the object met on the last cell looked at
    // in `hit`. Moves nothing. True when the walk was stopped.
    bool applyEffectOffset(mapObject* attacker, int direction, int steps, int& x, int& y, mapObject*& hit);
    // Whether an effect walking a path hits this unit, by side
    // (EFFECT_TARGET_*) as the attacker sees it.
    bool testPathEffect(mapObject* attacker, int side);
    // Whether a path may go on past this unit.
    bool testCrossStatus(mapObject* attacker, int side);

    // --- Attributes (controlled_object_attributes.cpp) ---
    // Attack with the status and aura additions; base 0 takes the unit's own.
    int getTotalPhysicalAttackWithAddition(int base);
    int getTotalMagicAttackWithAddition(int base);
    // Defence with the hurt-factor statuses and defence auras.
    int getTotalPhysicalDefenseWithAddition();
    int getTotalMagicDefenseWithAddition();

    // Target lock (controlled_object_move.cpp): every hit restarts the count
    // at the limit; a valid locked object is kept while the limit is above 0.
    void setLockedObjectTurnLimit(int limit) { m_lockedTurnLimit = limit; }
    void setLockedObjectTag(int tag);
    int getLockedObjectTag() const { return m_lockedObjectTag; }
    int getLockedTurns() const { return m_lockedTurns; }

    // The unit copy used when a unit is cloned (controlled_object.cpp): the
    // base properties, the attributes, and the locked tag while the lock is
    // on.
    void copyContolledObjectProperties(mapControlledObject* source);

protected:
    int m_hitValue = 0;
    int m_hitRate = 0;
    int m_criticalValue = 0;
    int m_criticalRate = 0;
    int m_dodgedValue = 0;
    int m_dodgedRate = 0;
    int m_impaledValue = 0;
    int m_impaledRate = 0;
    int m_magicDefense = 0;
    int m_physicalDefense = 0;
    int m_magicAttack = 0;
    int m_physicalAttack = 0;
    int m_heal = 0;
    int m_cureVal = 0;
    int m_lockedObjectTag = 0;
    int m_lockedTurns = 0;
    int m_lockedTurnLimit = 0;

private:
    // Bounds on chains between objects: a share handed over by a hurt swap
    // is not handed on again, and a help attack raises no further help
    // attack on the same unit.
    bool m_receivingHurtShare = false;
    bool m_inHelpAttack = false;
    // Nesting of effects for a unit without a map (see effect_nesting.h).
    int m_effectNesting = 0;
};

}  // namespace CorvaneBattle
