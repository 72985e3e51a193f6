// A scene object of a battle (kind mapObj_dynamicObj): trees, rocks, houses,
// traps, water, a treasure, pick-ups.
#pragma once

#include "battle/map_object.h"

namespace CorvaneBattle {

struct barrierInfo;

class mapSceneObject : public mapObject {
public:
    // Kind 1; may attack and be hit, never moves; not solid until its scene
    // type says so.
    mapSceneObject();
    ~mapSceneObject() override;

    // The base dump and "Life(cur/total)".
    std::string dumpToString() const override;
    bool isValid() const override;
    // The target's answer to this scene object.
    std::string requestBattleWithMapObject(mapObject* target, battleRequestType phase, int effectId) override;
    // Another scene object: never accepted, nothing happens.
    std::string applyBattleWithMapObject(mapSceneObject* source, battleRequestType phase, int effectId) override;
    // A unit: the building hit of its building-breaking status.
    std::string applyBattleWithMapObject(mapControlledObject* source, battleRequestType phase, int effectId) override;
    // Plain attacks only; every other effect reports type -1 and amount 0.
    std::string applyEffectByID(mapObject* source, int effectId) override;
    // The unit formula without a hit test and with the plain defences.
    int calculateDamage(mapObject* attacker, DamageKind& kind, int& amount, int mode, float factor, int armourRow,
                        int extraAttack) override;
    // The destroy heal of the killer.
    void onDestory(mapObject* killer) override;
    // Also forgets a holder that is being deleted.
    void onMapObjectGone(mapObject* gone) override;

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

    // A type outside 0 .. 17 becomes 0; solid unless units may stand on it
    // (magma, water, monster trap).
    void setSceneObjectType(int type);
    int getSceneObjectType() const { return m_sceneType; }
    // The type's name from gamemap::GROUNDTYPELIST.
    const char* getSceneObjectTypeStr() const;

    // With a holder: owned race = its race, turns held + 1; with null: no
    // holder, turns 0, owned race -1.
    void setEffectObj(mapObject* holder);
    mapObject* getEffectObj() const { return m_effectObj; }
    int getEffectTurnCounts() const { return m_effectTurnCounts; }
    int getOwnedRace() const { return m_ownedRace; }

    // Whether a path may go on past this object: always without a barrier
    // list, otherwise unless the list names its scene type
    // (effect_path_helpers.cpp).
    bool testCrossStatus(const barrierInfo* barrier) const;

protected:
    int m_sceneType = SCENE_OBJECT_TYPE_NONE;
    int m_magicDefense = 0;
    int m_physicalDefense = 0;
    int m_magicAttack = 0;
    int m_physicalAttack = 0;
    int m_heal = 0;
    int m_cureVal = 0;
    mapObject* m_effectObj = nullptr;  // not owned
    int m_effectTurnCounts = 0;
    int m_ownedRace = 0;
};

}  // namespace CorvaneBattle
