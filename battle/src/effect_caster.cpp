// The caster-side effect interpreter of a unit: effects it carries out
// itself instead of landing on a chosen target (summoning, fixed paths from
// its cell, ground attacks, a range effect around a given cell).
#include <algorithm>
#include <vector>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/tables.h"
#include "effect_nesting.h"
#include "effect_support.h"
#include "action_records.h"

namespace CorvaneBattle {

std::string mapControlledObject::requestEffectByID(int effectId, Point cell) {
    const TableValueRecord* row = effectTableRow(0, effectId);
    if (!row) return {};
    // A ground attack may name another ground attack: the depth is bounded.
    EffectNesting nesting(effectNestingCounter());
    if (!nesting.admitted()) return {};
    switch (row->getValue("typeid")) {
    case SKILL_EFFECT_SUMMONING: return requestSummoning(*row);
    case SKILL_EFFECT_FIXEDPATH: return requestFixedPaths(*row);
    case SKILL_EFFECT_RANGE_EFFECT: return requestRangeEffect(*row, cell);
    case SKILL_EFFECT_GROUND_ATK: return requestGroundAttack(*row);
    default: return {};
    }
}

std::string mapControlledObject::requestSummoning(const TableValueRecord& row) {
    const int placement = row.getValue("data1");
    const int templateTag = row.getValue("data2");
    const int perUse = row.getValue("data3");
    const int most = row.getValue("data4");
    const long long owned = static_cast<long long>(m_summonedObjects.size());
    if (owned >= most || !m_map) return {};
    const int count = static_cast<int>(std::min<long long>(most - owned, perUse));
    mapObject* pattern = m_map->getInactiveMapObjectByTag(templateTag);
    if (!pattern) return {};

    pattern->setPosition(m_x, m_y);
    std::vector<Point> cells;
    pattern->getRandPos(placement, count, cells, true);

    std::vector<std::string> parts;
    for (const Point& cell : cells) {
        mapObject* copy = m_map->activeMapObjectByTag(templateTag, true);
        if (!copy) break;
        copy->setPosition(cell.x, cell.y);
        copy->setSummonOwnerMapObject(this);
        const std::string skill = copy->requestSkillResult(0, true);
        if (skill.empty()) {
            parts.push_back(records::summoned(copy->getTag(), templateTag, cell.x, cell.y));
        } else {
            parts.push_back(records::summoned(copy->getTag(), templateTag, cell.x, cell.y, skill));
        }
        addSummonedObject(copy);
    }
    const std::string text = records::join(parts);
    if (text.empty()) return {};
    return records::effectList(row.getValue("id"), m_tag, EFFECT_SUMMON, text);
}

std::string mapControlledObject::requestFixedPaths(const TableValueRecord& row) {
    const int effectId = row.getValue("id");
    const int subEffect = row.getValue("data1");
    // Without a track row every column reads 0.
    const TableValueRecord* track = effectTableRow(3, effectId);
    const int barrierId = track ? track->getValue("data1") : 0;
    const int sceneFlag = track ? track->getValue("data2") : 0;
    const int crossSide = track ? track->getValue("data3") : 0;
    const int hitSide = track ? track->getValue("data4") : 0;

    std::vector<std::string> paths;
    for (const char* column : {"data2", "data3", "data4"}) {
        const rangeInfo* range = BattleData::getInstance()->getRangeInfo(row.getValue(column));
        if (!range) continue;
        const barrierInfo* barrier = BattleData::getInstance()->getBarrierInfo(barrierId);
        std::vector<std::string> parts;
        const std::vector<int>& list = range->list;
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            const Point cell(offsetCoord(m_x, m_dirX, list[i]), offsetCoord(m_y, m_dirY, list[i + 1]));
            mapObject* object = m_map ? m_map->getMapObjectByPos(cell.x, cell.y) : nullptr;
            bool hit = false;
            bool stop = false;
            if (object && object->isValid()) {
                if (auto* unit = dynamic_cast<mapControlledObject*>(object)) {
                    hit = subEffect != 0 && unit->testPathEffect(this, hitSide);
                    if (hit) unit->setLockedObjectTag(m_tag);
                    stop = !unit->testCrossStatus(this, crossSide);
                } else if (auto* scene = dynamic_cast<mapSceneObject*>(object)) {
                    hit = subEffect != 0 && sceneFlag != 0;
                    stop = !scene->testCrossStatus(barrier);
                }
            }
            if (hit) {
                const std::string result = object->applyEffectByID(this, subEffect);
                parts.push_back(records::cellWithResult(cell.x, cell.y, result));
            } else {
                parts.push_back(records::cell(cell.x, cell.y));
            }
            if (stop) break;
        }
        paths.push_back(records::list(parts));
    }
    return records::effectList(effectId, m_tag, EFFECT_GROUP, records::join(paths));
}

std::string mapControlledObject::requestGroundAttack(const TableValueRecord& row) {
    const int rangeId = row.getValue("data1");
    if (!BattleData::getInstance()->getRangeInfo(rangeId)) return {};
    std::vector<Point> cells;
    getRandPos(rangeId, row.getValue("data2"), cells, true);
    const int subEffect = row.getValue("data3");
    std::vector<std::string> parts;
    for (const Point& cell : cells) {
        const std::string result = requestEffectByID(subEffect, cell);
        if (result.empty()) {
            parts.push_back(records::cell(cell.x, cell.y));
        } else {
            parts.push_back(records::cellThenRecord(cell.x, cell.y, result));
        }
    }
    const std::string text = records::join(parts);
    if (text.empty()) return {};
    return records::effectList(row.getValue("id"), m_tag, EFFECT_GROUP, text);
}

std::string mapControlledObject::requestRangeEffect(const TableValueRecord& row, const Point& cell) {
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(row.getValue("data1"));
    if (!range) return {};
    std::vector<mapObject*> objects;
    if (m_map) {
        m_map->getMapObjectInRange(m_map->getSensitiveMapObject(), cell, getDir(), range, objects,
                                   this, EFFECT_TARGET_TEST_ALL, getEffectTargetType());
    }
    const int subEffect = row.getValue("data3");
    std::vector<std::string> results;
    for (mapObject* object : objects) results.push_back(object->applyEffectByID(this, subEffect));
    return records::effectList(row.getValue("id"), m_tag, EFFECT_GROUP, records::join(results));
}

}  // namespace CorvaneBattle
