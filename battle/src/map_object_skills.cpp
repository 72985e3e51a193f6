// How a map object holds its skills: the skill id decides whether a skill is
// an aura, a passive status or the default skill.
#include <memory>

#include "battle/aura.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/skill_info.h"
#include "battle/status.h"

namespace CorvaneBattle {

namespace {
constexpr int kAuraSkillFirst = 300001;
constexpr int kPassiveSkillFirst = 200001;
constexpr int kDefaultSkillFirst = 100001;
}  // namespace

void mapObject::applySkillIdRules(skillInfo* skill) {
    const int id = skill->getSkillID();
    if (id >= kAuraSkillFirst) {
        mapAuraMgr* auras = m_map ? m_map->getMapAuraMgr() : nullptr;
        if (!auras) return;
        for (const skillEffect& effect : skill->getSkillEffectList()) {
            auras->addAura(effect.effectId, m_tag);
        }
    } else if (id >= kPassiveSkillFirst) {
        for (const skillEffect& effect : skill->getSkillEffectList()) {
            m_statusMgr->addStatus(effect.effectId, m_tag, 0);
        }
    } else if (id >= kDefaultSkillFirst) {
        m_defaultSkill = skill;
    }
}

void mapObject::addSkill(skillInfo* skill) {
    if (!skill) return;
    for (const auto& held : m_skills) {
        if (held.get() == skill) return;  // already ours
    }
    if (skill->getOwner() && skill->getOwner() != this) {
        // Already owned by another object: this one gets its own copy, so
        // that each skill has exactly one owner and is freed once.
        auto copy = std::make_unique<skillInfo>(*skill);
        copy->setOwner(this);
        skill = copy.get();
        m_skills.push_back(std::move(copy));
    } else {
        skill->setOwner(this);
        m_skills.emplace_back(skill);
    }
    applySkillIdRules(skill);
}

void mapObject::addSkill(int id, int type) {
    for (const auto& held : m_skills) {
        if (held->getSkillID() == id) return;
    }
    auto skill = std::make_unique<skillInfo>();
    skill->setOwner(this);
    skill->setSkillID(id);
    skill->setType(type);
    m_skills.push_back(std::move(skill));
}

void mapObject::addSkillEffectInfo(int id, int effectId, int rate) {
    for (const auto& held : m_skills) {
        if (held->getSkillID() == id) {
            held->addEffectInfo(effectId, rate);
            return;
        }
    }
}

void mapObject::initSkillInfo() {
    for (const auto& held : m_skills) applySkillIdRules(held.get());
}

skillInfo* mapObject::getSkillInfo(int id) const {
    if (id == 0) return m_defaultSkill;
    for (const auto& held : m_skills) {
        if (held->getSkillID() == id) return held.get();
    }
    return nullptr;
}

}  // namespace CorvaneBattle
