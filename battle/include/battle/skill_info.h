// A skill: an id, a roll type and the effects it may fire, each with a rate.
#pragma once

#include <map>
#include <vector>

namespace CorvaneBattle {

class mapObject;

struct skillEffect {
    int effectId = 0;  // row id of the effect table
    int rate = 0;      // weight (type 0) or percentage (other types)
};

class skillInfo {
public:
    // A new skill: id 0, type 0, no effects. The caller owns it until it is
    // handed to a map object's addSkill.
    static skillInfo* create();

    void setSkillID(int id) { m_skillId = id; }
    int getSkillID() const { return m_skillId; }
    // 0 weighted, 1 independent, any other value rotating.
    void setType(int type) { m_type = type; }
    int getType() const { return m_type; }

    void addEffectInfo(int effectId, int rate) { m_effects.push_back(skillEffect{effectId, rate}); }
    std::vector<skillEffect>& getSkillEffectList() { return m_effects; }
    const std::vector<skillEffect>& getSkillEffectList() const { return m_effects; }
    // Sum of all rates.
    int getTotalRate() const;

    // The map object that owns the skill, or null while the caller does.
    mapObject* getOwner() const { return m_owner; }
    void setOwner(mapObject* owner) { m_owner = owner; }

private:
    int m_skillId = 0;
    int m_type = 0;
    std::vector<skillEffect> m_effects;
    mapObject* m_owner = nullptr;
};

// Selection scores by tag, refilled by every choice of targets.
extern std::map<int, int> mapSelVal;
// True when a's score in mapSelVal is greater than b's.
bool sortbySelectedValue(mapObject* a, mapObject* b);

}  // namespace CorvaneBattle
