// A unit of a battle (kind mapObj_actors): a map object with combat
// attributes.
#pragma once

#include "battle/map_object.h"

namespace CorvaneBattle {

class mapControlledObject : public mapObject {
public:
    // May move, attack and be hit.
    mapControlledObject();
    ~mapControlledObject() override;

    bool isValid() const override;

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

    void setLockedObjectTurnLimit(int limit) { m_lockedTurnLimit = limit; }
    int getLockedObjectTag() const { return m_lockedObjectTag; }
    int getLockedTurns() const { return m_lockedTurns; }

    // The unit copy used when a unit is cloned: the base properties, the
    // attributes, and the locked tag while the lock is on.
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
};

}  // namespace CorvaneBattle
