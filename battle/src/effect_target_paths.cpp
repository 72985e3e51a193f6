// Effect types that move objects, walk paths and areas or run other effects
// (knock-back, blast, fixed path, combined effects, range effect, chain,
// step to the target, curve, life-threshold trigger), and the path helpers
// they share with the caster-side effects.
#include <algorithm>
#include <climits>
#include <vector>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/status.h"
#include "battle/tables.h"
#include "effect_support.h"
#include "action_records.h"

namespace CorvaneBattle {

namespace {

// getDir: the direction index of the step from (x1, y1) to (x2, y2); 0 for
// any pair that is not a neighbour step (also for two equal cells).
int stepDirection(int x1, int y1, int x2, int y2) {
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    for (int d = 0; d < 8; ++d) {
        if (_DELTA_X[d] == dx && _DELTA_Y[d] == dy) return d;
    }
    return 0;
}

// The objects that an area effect around `origin` reaches: the map's
// sensitive objects in the range, as the attacker sees them.
std::vector<mapObject*> collectInRange(gamemap* map, const rangeInfo* range, const Point& origin,
                                       mapObject* attacker) {
    std::vector<mapObject*> out;
    if (!map || !range || !attacker) return out;
    map->getMapObjectInRange(map->getSensitiveMapObject(), origin, attacker->getDir(), range, out,
                             attacker, EFFECT_TARGET_TEST_ALL, attacker->getEffectTargetType());
    return out;
}

}  // namespace

// --- Path helpers ---

int& mapControlledObject::effectNestingCounter() {
    return m_map ? m_map->effectNesting() : m_effectNesting;
}

bool mapControlledObject::applyEffectOffset(mapObject* attacker, int direction, int steps, int& x,
                                            int& y, mapObject*& hit) {
    if (direction < 0 || direction > 7) {
        direction = attacker ? stepDirection(attacker->getPositionX(), attacker->getPositionY(), m_x, m_y)
                             : 0;
    }
    x = m_x;
    y = m_y;
    hit = nullptr;
    if (!m_map) return true;
    for (int count = 1;; ++count) {
        const int nx = offsetCoord(x, 1, _DELTA_X[direction]);
        const int ny = offsetCoord(y, 1, _DELTA_Y[direction]);
        if (!m_map->isInMap(nx, ny) || !m_map->isInControlledLine(this, nx, ny)) return true;
        hit = m_map->getMapObjectByPos(nx, ny);
        if (hit && hit->isValid()) return true;
        std::string reason;
        if (!testStandOnGround(nx, ny, reason)) return true;
        x = nx;
        y = ny;
        if (count >= steps) return false;
    }
}

bool mapControlledObject::testPathEffect(mapObject* attacker, int side) {
    if (!attacker) return side == EFFECT_TARGET_ALL;
    const bool sameRace = attacker->getRaceType() == m_raceType;
    switch (side) {
    case EFFECT_TARGET_ENEMY: return !sameRace;
    case EFFECT_TARGET_ALLIANCE: return sameRace;
    case EFFECT_TARGET_ALL: return true;
    default: return false;
    }
}

bool mapControlledObject::testCrossStatus(mapObject* attacker, int side) {
    if (!attacker) return side != EFFECT_TARGET_ALL;
    const bool sameRace = attacker->getRaceType() == m_raceType;
    switch (side) {
    case EFFECT_TARGET_ENEMY: return sameRace;       // a path passes through allies
    case EFFECT_TARGET_ALLIANCE: return !sameRace;
    case EFFECT_TARGET_ALL: return false;            // a path stops at any unit
    default: return true;
    }
}

bool mapSceneObject::testCrossStatus(const barrierInfo* barrier) const {
    if (!barrier || barrier->list.empty()) return true;
    return std::find(barrier->list.begin(), barrier->list.end(), m_sceneType) == barrier->list.end();
}

// --- Effect types ---

void mapControlledObject::applyEffectKnockBack(EffectCall& call) {
    int x = m_x;
    int y = m_y;
    mapObject* hit = nullptr;
    const bool blocked = applyEffectOffset(call.attacker, call.data(1), call.data(2), x, y, hit);
    std::string sub;
    const int collision = call.data(3);
    if (blocked && collision != 0) {
        // Against an object it is hit by the receiver; against an edge, a
        // line or the ground the receiver hits itself.
        sub = hit ? hit->applyEffectByID(this, collision) : applyEffectByID(this, collision);
    }
    call.result = records::effectAtCell(call.effectId, m_tag, x, y, sub);
    setPosition(x, y);
}

void mapControlledObject::applyEffectBomb(EffectCall& call) {
    calcEffect(call, 0, 2);
    std::vector<std::string> others;
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(call.data(1));
    if (range) {
        const int raceOfAttacker = call.attacker->getRaceType();
        for (mapObject* object : collectInRange(m_map, range, getPosition(), call.attacker)) {
            if (object == call.attacker || !object->isValid()) continue;
            if (object->getRaceType() == raceOfAttacker) continue;
            others.push_back(object->applyEffectByID(call.attacker, call.data(3)));
        }
    }
    const std::string othersText = records::join(others);
    const std::string record =
        applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, call.amount, 0, call.attacker);
    call.result = records::effectBlast(call.effectId, m_tag, record, othersText);
}

void mapControlledObject::applyEffectTargetFixedPath(EffectCall& call) {
    const int subEffect = call.data(1);
    // Without a track row every column reads 0.
    const TableValueRecord* track = effectTableRow(3, call.effectId);
    const int barrierId = track ? track->getValue("data1") : 0;
    const int sceneFlag = track ? track->getValue("data2") : 0;
    const int crossSide = track ? track->getValue("data3") : 0;
    const int hitSide = track ? track->getValue("data4") : 0;
    const barrierInfo* barrier = BattleData::getInstance()->getBarrierInfo(barrierId);

    std::vector<Point> path;
    getLinearGrating(call.attacker->getPosition(), getPosition(), path);
    std::vector<std::string> parts;
    for (size_t i = 0; i < path.size(); ++i) {
        const Point& cell = path[i];
        mapObject* object = m_map ? m_map->getMapObjectByPos(cell.x, cell.y) : nullptr;
        bool hit = false;
        bool stop = false;
        if (object && object->isValid()) {
            if (auto* unit = dynamic_cast<mapControlledObject*>(object)) {
                hit = (subEffect != 0 && unit->testPathEffect(call.attacker, hitSide)) ||
                      i + 1 == path.size();
                unit->setLockedObjectTag(call.attacker->getTag());
                stop = !unit->testCrossStatus(call.attacker, crossSide);
            } else if (auto* scene = dynamic_cast<mapSceneObject*>(object)) {
                hit = subEffect != 0 && sceneFlag != 0;
                stop = !scene->testCrossStatus(barrier);
            }
        }
        if (hit) {
            const std::string result = object->applyEffectByID(call.attacker, subEffect);
            parts.push_back(records::cellWithResult(cell.x, cell.y, result));
        } else {
            parts.push_back(records::cell(cell.x, cell.y));
        }
        if (stop) break;
    }
    call.result = records::effectList(call.effectId, m_tag, EFFECT_GROUP, records::join(parts));
}

void mapControlledObject::applyEffectCombineOne(EffectCall& call) {
    const int weightA = call.data(2);
    const int weightB = call.data(4);
    // Without any weight there is no share to draw against.
    if (static_cast<long long>(weightA) + weightB == 0) return;
    const int r = randGet(101);
    const int p = MulDiv(weightA, 100, weightA + weightB);
    const int effect = r <= p ? call.data(1) : call.data(3);
    const std::string result =
        call.attacker->requestBattleWithMapObject(this, battleRequestType_EffectResult, effect);
    if (!result.empty()) {
        call.result = records::effectList(call.effectId, m_tag, EFFECT_GROUP, result);
    }
}

void mapControlledObject::applyEffectCombineAll(EffectCall& call) {
    std::vector<std::string> results;
    // B's draw comes after A's effect has run, whether A ran or not.
    if (randGet(101) <= call.data(2)) {
        results.push_back(call.attacker->requestBattleWithMapObject(
            this, battleRequestType_EffectResult, call.data(1)));
    }
    if (randGet(101) <= call.data(4)) {
        results.push_back(call.attacker->requestBattleWithMapObject(
            this, battleRequestType_EffectResult, call.data(3)));
    }
    const std::string text = records::join(results);
    if (!text.empty()) call.result = records::effectList(call.effectId, m_tag, EFFECT_GROUP, text);
}

void mapControlledObject::applyEffectRangeEffect(EffectCall& call) {
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(call.data(1));
    if (!range) return;
    std::vector<std::string> results;
    for (mapObject* object : collectInRange(m_map, range, getPosition(), call.attacker)) {
        results.push_back(object->applyEffectByID(call.attacker, call.data(3)));
    }
    const std::string text = records::join(results);
    if (!text.empty()) call.result = records::effectList(call.effectId, m_tag, EFFECT_GROUP, text);
}

void mapControlledObject::applyEffectChainFixedPath(EffectCall& call) {
    std::vector<mapObject*> objects;
    if (const rangeInfo* range = BattleData::getInstance()->getRangeInfo(call.data(1))) {
        objects = collectInRange(m_map, range, getPosition(), call.attacker);
        auto self = std::find(objects.begin(), objects.end(), this);
        if (self != objects.end()) std::iter_swap(objects.begin(), self);
    }
    // A negative count, read without sign, takes every object.
    const unsigned most = static_cast<unsigned>(call.data(2));
    const int subEffect = call.data(3);
    std::vector<std::string> parts;
    for (size_t i = 0; i < objects.size() && i < most; ++i) {
        mapObject* object = objects[i];
        const int x = object->getPositionX();
        const int y = object->getPositionY();
        if (subEffect != 0) {
            const std::string result = object->applyEffectByID(call.attacker, subEffect);
            parts.push_back(records::cellWithResult(x, y, result));
        } else {
            parts.push_back(records::cell(x, y));
        }
        if (auto* unit = dynamic_cast<mapControlledObject*>(object)) {
            unit->setLockedObjectTag(call.attacker->getTag());
        }
    }
    call.result = records::effectList(call.effectId, m_tag, EFFECT_GROUP, records::join(parts));
}

void mapControlledObject::applyEffectMoveAttack(EffectCall& call) {
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(call.data(1));
    if (!range || !m_map) return;
    const int subEffect = call.data(2);
    mapObject* attacker = call.attacker;
    const std::vector<int>& list = range->list;
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        const Point cell(offsetCoord(m_x, m_dirX, list[i]), offsetCoord(m_y, m_dirY, list[i + 1]));
        if (!m_map->isInMap(cell)) continue;
        mapObject* standing = m_map->getMapObjectByPos(cell.x, cell.y);
        if (standing && standing != attacker) {
            auto* unit = dynamic_cast<mapControlledObject*>(standing);
            if (!unit || unit->getRaceType() == attacker->getRaceType()) continue;
            // An enemy there: the cell is taken only when the sub-effect's
            // knock-back would push the receiver exactly onto it.
            const TableValueRecord* sub = effectTableRow(0, subEffect);
            if (!sub || sub->getValue("typeid") != SKILL_EFFECT_OFFSET) continue;
            int x = m_x;
            int y = m_y;
            mapObject* hit = nullptr;
            applyEffectOffset(attacker, sub->getValue("data1"), sub->getValue("data2"), x, y, hit);
            if (Point(x, y) != cell) continue;
        }
        attacker->setPosition(cell.x, cell.y);
        const std::string result = applyEffectByID(attacker, subEffect);
        call.result = records::effectAtCell(call.effectId, m_tag, cell.x, cell.y, result);
        return;
    }
}

void mapControlledObject::applyEffectCurve(EffectCall& call) {
    const std::string result = applyEffectByID(call.attacker, call.data(4));
    call.result = records::effectCurve(call.effectId, m_tag, call.data(1), call.data(2),
                                       call.data(3), result);
}

void mapControlledObject::applyEffectActiveHpTrigger(EffectCall& call) {
    const int life = m_curLife;
    const int total = m_totalLife;
    // Without a total life there is no share of it to compare.
    if (total == 0) return;
    mapObjStatus* status = m_statusMgr->getStatusByType(SKILL_EFFECT_ACTIVE_HP_TRIGGER);
    if (!status || !status->isValid()) {
        m_statusMgr->addStatus(call.effectId, call.attacker->getTag(), 0);
        status = m_statusMgr->getStatusByType(SKILL_EFFECT_ACTIVE_HP_TRIGGER);
        if (status) status->setPower(call.data(3));
    }
    std::string result;
    if (status && status->getPower() >= 1 && MulDiv(100, life, total) <= call.data(1)) {
        status->setPower(status->getPower() - 1);
        result = applyEffectByID(call.attacker, call.data(2));
    } else {
        result = applyEffectByID(call.attacker, call.data(4));
    }
    if (!result.empty()) {
        call.result = records::effectList(call.effectId, m_tag, EFFECT_GROUP, result);
    }
}

}  // namespace CorvaneBattle
