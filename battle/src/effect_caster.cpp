// The caster-side effect interpreter of a unit: effects it carries out
// itself instead of landing on a chosen target (summoning, fixed paths from
// its cell, ground attacks, a range effect around a given cell).
#include <algorithm>
#include <string>
#include <vector>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/tables.h"
#include "effect_handlers.h"
#include "effect_nesting.h"
#include "effect_support.h"

namespace CorvaneBattle {

namespace {

// A caster-side type: the caster, the effect row and the cell asked for;
// returns the effect record, possibly empty.
using CasterEffectHandler = std::string (*)(mapControlledObject& caster, const TableValueRecord& row,
                                            const Point& cell);

// Places up to data3 copies of the object tagged data2 in cells of placement range data1, but
// never lets the caster own more than data4 summons in all. For example, with data4 5, three
// already owned and data3 4, the count is min(5 - 3, 4) = 2. It returns empty when the cap is
// reached, there is no map, there is no inactive template, or no copy was placed.
std::string summon(mapControlledObject& caster, const TableValueRecord& row, const Point&) {
    const int placement = row.getValue("data1");
    const int templateTag = row.getValue("data2");
    const int perUse = row.getValue("data3");
    const int most = row.getValue("data4");
    // Held as long long so that most - owned is worked out without int overflow before it is
    // compared with perUse.
    const long long owned = static_cast<long long>(caster.getSummonedObjects().size());
    gamemap* map = caster.getMap();
    if (owned >= most || !map) return {};
    const int count = static_cast<int>(std::min<long long>(most - owned, perUse));
    mapObject* pattern = map->getInactiveMapObjectByTag(templateTag);
    if (!pattern) return {};

    // The inactive template is moved onto the caster's cell so that getRandPos picks the cells of
    // the placement range around the caster.
    pattern->setPosition(caster.getPositionX(), caster.getPositionY());
    std::vector<Point> cells;
    pattern->getRandPos(placement, count, cells, true);

    std::vector<std::string> parts;
    for (const Point& cell : cells) {
        // Each cell activates a fresh object under the template tag. When none can be activated
        // the loop stops, so the record may list fewer summons than cells were chosen.
        mapObject* copy = map->activeMapObjectByTag(templateTag, true);
        if (!copy) break;
        copy->setPosition(cell.x, cell.y);
        copy->setSummonOwnerMapObject(&caster);
        const std::string skill = copy->requestSkillResult(0, true);
        if (skill.empty()) {
            parts.push_back(records::summoned(copy->getTag(), templateTag, cell.x, cell.y));
        } else {
            parts.push_back(records::summoned(copy->getTag(), templateTag, cell.x, cell.y, skill));
        }
        // Once added, the copy counts against data4 the next time this effect runs.
        caster.addSummonedObject(copy);
    }
    const std::string text = records::join(parts);
    // If no copy was placed, the joined text is empty and no effect record is written at all.
    if (text.empty()) return {};
    return records::effectList(row.getValue("id"), caster.getTag(), EFFECT_SUMMON, text);
}

// Walks one path for each of the ranges named by data2, data3 and data4. Each path starts from the
// caster's cell and follows its facing. The track row (table 3, same id) gives the barrier,
// whether scene objects get hit, and the sides used for crossing and for hitting. Every walked
// cell is recorded, with the sub-effect's result on the cells it hit. A column whose range is
// unknown adds no path.
std::string fixedPaths(mapControlledObject& caster, const TableValueRecord& row, const Point&) {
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
        // The range list holds x, y offset pairs, and a trailing odd value is ignored. Each offset
        // is multiplied by the caster's direction component, so the same range turns with the
        // caster's facing.
        for (size_t i = 0; i + 1 < list.size(); i += 2) {
            // The caster's cell is read for every pair: a hit may move it.
            const Point here = caster.getPosition();
            const Point cell(offsetCoord(here.x, caster.getDirX(), list[i]),
                             offsetCoord(here.y, caster.getDirY(), list[i + 1]));
            gamemap* map = caster.getMap();
            mapObject* object = map ? map->getMapObjectByPos(cell.x, cell.y) : nullptr;
            bool hit = false;
            bool stop = false;
            // An invalid object counts as an empty cell, so it is not hit and the path goes on
            // past it.
            if (object && object->isValid()) {
                if (auto* unit = dynamic_cast<mapControlledObject*>(object)) {
                    // When data1 is 0 there is no sub-effect, so units are never hit; they are
                    // only tested for whether the path may cross them.
                    hit = subEffect != 0 && unit->testPathEffect(&caster, hitSide);
                    if (hit) unit->setLockedObjectTag(caster.getTag());
                    stop = !unit->testCrossStatus(&caster, crossSide);
                } else if (auto* scene = dynamic_cast<mapSceneObject*>(object)) {
                    // A scene object is hit only when the track row's data2 is non-zero. It stops
                    // the path only when its scene type is in the barrier's list.
                    hit = subEffect != 0 && sceneFlag != 0;
                    stop = !scene->testCrossStatus(barrier);
                }
            }
            if (hit) {
                const std::string result = object->applyEffectByID(&caster, subEffect);
                parts.push_back(records::cellWithResult(cell.x, cell.y, result));
            } else {
                parts.push_back(records::cell(cell.x, cell.y));
            }
            // The cell that stops the path is still recorded, with its hit result if it was hit,
            // before the walk ends.
            if (stop) break;
        }
        paths.push_back(records::list(parts));
    }
    return records::effectList(effectId, caster.getTag(), EFFECT_GROUP, records::join(paths));
}

// Picks data2 cells of range data1 around the caster and runs sub-effect data3 at each one through
// requestEffectByID. Returns empty when the range is unknown or no cell was chosen.
std::string groundAttack(mapControlledObject& caster, const TableValueRecord& row, const Point&) {
    const int rangeId = row.getValue("data1");
    if (!BattleData::getInstance()->getRangeInfo(rangeId)) return {};
    std::vector<Point> cells;
    caster.getRandPos(rangeId, row.getValue("data2"), cells, true);
    const int subEffect = row.getValue("data3");
    std::vector<std::string> parts;
    for (const Point& cell : cells) {
        // The sub-effect may itself be a ground attack. Past the nesting bound this returns empty,
        // and the cell is then recorded without a result.
        const std::string result = caster.requestEffectByID(subEffect, cell);
        if (result.empty()) {
            parts.push_back(records::cell(cell.x, cell.y));
        } else {
            parts.push_back(records::cellThenRecord(cell.x, cell.y, result));
        }
    }
    const std::string text = records::join(parts);
    if (text.empty()) return {};
    return records::effectList(row.getValue("id"), caster.getTag(), EFFECT_GROUP, text);
}

// Gathers the objects in range data1 around the given cell, turned by the caster's facing and
// filtered by the caster's effect target type. It then applies sub-effect data3 to each, with the
// caster as attacker. The record is built even when no object was found.
std::string rangeEffectAt(mapControlledObject& caster, const TableValueRecord& row, const Point& cell) {
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(row.getValue("data1"));
    if (!range) return {};
    std::vector<mapObject*> objects;
    if (gamemap* map = caster.getMap()) {
        map->getMapObjectInRange(map->getSensitiveMapObject(), cell, caster.getDir(), range, objects, &caster,
                                 EFFECT_TARGET_TEST_ALL, caster.getEffectTargetType());
    }
    const int subEffect = row.getValue("data3");
    std::vector<std::string> results;
    for (mapObject* object : objects) {
        results.push_back(object->applyEffectByID(&caster, subEffect));
    }
    return records::effectList(row.getValue("id"), caster.getTag(), EFFECT_GROUP, records::join(results));
}

// The fallback for every effect type without a caster-side handler, and for every number outside
// 0-60.
std::string nothing(mapControlledObject&, const TableValueRecord&, const Point&) { return {}; }

using CasterEffects = EffectTypeTable<CasterEffectHandler>;

// Every other type does nothing on the caster's side.
constexpr CasterEffects::Entry kCasterEffects[] = {
    {SKILL_EFFECT_SUMMONING, summon},
    {SKILL_EFFECT_FIXEDPATH, fixedPaths},
    {SKILL_EFFECT_RANGE_EFFECT, rangeEffectAt},
    {SKILL_EFFECT_GROUND_ATK, groundAttack},
};

// The constructor fills all 61 slots with nothing, then overwrites the four listed types.
constexpr CasterEffects kCasterEffectTable(kCasterEffects, nothing);

}  // namespace

// Looks up the effect row in table 0 and dispatches on its typeid; an unknown id gives empty. The
// nesting guard is held while the handler runs, so ground attacks that request further effects
// count against the same depth.
std::string mapControlledObject::requestEffectByID(int effectId, Point cell) {
    const TableValueRecord* row = effectTableRow(0, effectId);
    if (!row) return {};
    // A ground attack may name another ground attack: the depth is bounded.
    EffectNesting nesting(effectNestingCounter());
    if (!nesting.admitted()) return {};
    return kCasterEffectTable[row->getValue("typeid")](*this, *row, cell);
}

}  // namespace CorvaneBattle
