// Skill use: rolling a skill's effects and choosing the targets of each.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "action_records.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/skill_info.h"
#include "battle/tables.h"

namespace CorvaneBattle {

std::map<int, int> mapSelVal;

bool sortbySelectedValue(mapObject* a, mapObject* b) { return mapSelVal[a->getTag()] > mapSelVal[b->getTag()]; }

namespace {

// Draws are part of the rule: each is one randGet(101), 0 to 100.
constexpr int kRollRange = 101;

// An effect of rate `rate` fires on the draw r when its rate is above 0 and
// r does not pass it.
bool firesByPercent(int rate, int r) { return rate > 0 && r <= rate; }

enum class RollRule { BattlePhase, DirectUse };

// Rolls the skill's effects; each effect that fires runs against a fresh
// copy of the candidates. The non-empty results joined by ",".
std::string rollSkill(mapObject* caster, const skillInfo& skill, const std::vector<mapObject*>& candidates,
                      bool limitTargets, RollRule rule) {
    // A copy of the entries: an effect may hand skills around while we walk.
    const std::vector<skillEffect> effects = skill.getSkillEffectList();
    std::vector<std::string> results;
    auto fire = [&](const skillEffect& effect) {
        results.push_back(caster->requestBattleWithMapObjects(candidates, effect.effectId, limitTargets));
    };

    int type = skill.getType();
    if (type != 0 && type != 1 && rule == RollRule::DirectUse) type = 1;

    if (type == 0) {
        const int r = randGet(kRollRange);
        // Shares are not cumulative: each is compared with the same draw. A
        // total rate of 0 gives no shares, so nothing fires.
        const int total = skill.getTotalRate();
        if (total != 0) {
            for (const skillEffect& effect : effects) {
                if (MulDiv(effect.rate, 100, total) < r) continue;
                fire(effect);
                if (rule == RollRule::BattlePhase) break;
            }
        }
    } else if (type == 1) {
        for (const skillEffect& effect : effects) {
            const int r = randGet(kRollRange);
            if (firesByPercent(effect.rate, r)) fire(effect);
        }
    } else {
        // Rotating: one entry per turn. Without entries there is nothing to
        // roll.
        if (effects.empty()) return {};
        const int count = static_cast<int>(effects.size());
        int index = caster->getActiveRoundCount() % count;
        if (index < 0) index += count;  // a count set below 0 still names an entry
        const skillEffect& effect = effects[static_cast<size_t>(index)];
        const int r = randGet(kRollRange);
        if (firesByPercent(effect.rate, r)) fire(effect);
    }
    return records::join(results);
}

}  // namespace

std::string mapObject::requestBattleWithMapObjects(std::vector<mapObject*> candidates, int effectId,
                                                   bool limitTargets) {
    candidates.erase(
        std::remove_if(candidates.begin(), candidates.end(), [](const mapObject* c) { return !c || !c->isValid(); }),
        candidates.end());

    TableValues* effects = TableValuesManager::getInstance()->getTableValues(0);
    const TableValueRecord* row = effects ? effects->getRecord(effectId) : nullptr;
    if (!row) return {};
    const int type = row->getValue("typeid");

    // Effects that choose no targets here.
    if (type == SKILL_EFFECT_SUMMONING || type == SKILL_EFFECT_GROUND_ATK) {
        return requestEffectByID(effectId, Point(0, 0));
    }
    if (type == SKILL_EFFECT_FIXEDPATH) {
        if (row->getValue("data6") != 0 && candidates.empty()) return {};
        return requestEffectByID(effectId, Point(0, 0));
    }
    if (type == SKILL_EFFECT_ABSORB) candidates.push_back(this);

    long long count = std::llabs(static_cast<long long>(m_maxTargetCount));
    if (count == 0) return {};
    if (!limitTargets) count = static_cast<long long>(candidates.size());

    mapSelVal.clear();
    for (mapObject* candidate : candidates) {
        mapSelVal[candidate->getTag()] = candidate->getSelectedValue(this);
    }
    std::stable_sort(candidates.begin(), candidates.end(), sortbySelectedValue);

    std::vector<std::string> results;
    const size_t n = static_cast<size_t>(std::min<long long>(count, candidates.size()));
    for (size_t i = 0; i < n; ++i) {
        results.push_back(requestBattleWithMapObject(candidates[i], battleRequestType_EffectResult, effectId));
    }
    return records::join(results);
}

std::string mapObject::requestSkillResult(int skillId, const std::vector<mapObject*>& candidates, bool limitTargets) {
    const skillInfo* skill = getSkillInfo(skillId);
    if (!skill) return {};
    const int id = skill->getSkillID();  // read before the effects run
    const std::string joined = rollSkill(this, *skill, candidates, limitTargets, RollRule::DirectUse);
    if (joined.empty()) return {};
    return records::cast(m_tag, id, joined);
}

std::string mapObject::requestSkillResult(int skillId, bool limitTargets) {
    std::vector<mapObject*> candidates;
    if (m_map) {
        getMapObjectInRange(m_map->getSensitiveMapObject(), m_targetSearchRange, candidates, EFFECT_TARGET_TEST_ALL,
                            EFFECT_TARGET_DEFAULT);
    }
    return requestSkillResult(skillId, candidates, limitTargets);
}

std::string mapObject::requestDefaultSkillEffects(const std::vector<mapObject*>& targets) {
    const skillInfo* skill = getSkillInfo(0);
    if (!skill) return {};
    return rollSkill(this, *skill, targets, true, RollRule::BattlePhase);
}

void mapObject::getRandPos(int rangeId, int count, std::vector<Point>& out, bool walkableOnly) {
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(rangeId);
    if (!range) return;
    const int pairs = static_cast<int>(range->list.size() / 2);
    if (pairs == 0) return;

    std::vector<int> order(static_cast<size_t>(pairs));
    for (int i = 0; i < pairs; ++i) order[static_cast<size_t>(i)] = i;
    for (int k = 0; k < pairs; ++k) {
        const int i = randGet(pairs);
        const int j = randGet(pairs);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
    }

    for (int index : order) {
        if (static_cast<long long>(out.size()) >= count) break;
        const size_t at = static_cast<size_t>(index) * 2;
        const long long x = m_x + static_cast<long long>(m_dirX) * range->list[at];
        const long long y = m_y + static_cast<long long>(m_dirY) * range->list[at + 1];
        if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) continue;  // off any map
        const Point cell(static_cast<int>(x), static_cast<int>(y));
        if (!m_map || !m_map->isInMap(cell)) continue;
        if (walkableOnly && !checkAStarNode(cell)) continue;
        out.push_back(cell);
    }
}

}  // namespace CorvaneBattle
