// Effect types that move objects, walk paths and areas or run other
// effects: knock-back, blast, fixed path to the receiver, one of two and
// each of two effects, range effect, chain, the attacker's step to the
// receiver, curve and the life-threshold trigger.
#include <algorithm>
#include <string>
#include <vector>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/status.h"
#include "battle/tables.h"
#include "effect_handlers.h"
#include "effect_support.h"

namespace CorvaneBattle {
namespace effects {

namespace {

// The objects that an area effect around `origin` reaches: the map's
// sensitive objects in the range, as the attacker sees them.
std::vector<mapObject*> collectInRange(gamemap* map, const rangeInfo* range, const Point& origin, mapObject* attacker) {
    std::vector<mapObject*> out;
    if (!map || !range || !attacker) return out;
    map->getMapObjectInRange(map->getSensitiveMapObject(), origin, attacker->getDir(), range, out, attacker,
                             EFFECT_TARGET_TEST_ALL, attacker->getEffectTargetType());
    return out;
}

}  // namespace

// Moves the receiver by data 1 and 2, passed as the offset's direction and steps, as moveAttack
// passes them. applyEffectOffset writes the landing cell into x and y, names any object struck in
// hit and reports whether the move was stopped.
void knockBack(mapControlledObject& receiver, EffectCall& call) {
    int x = receiver.getPositionX();
    int y = receiver.getPositionY();
    mapObject* hit = nullptr;
    const bool blocked = receiver.applyEffectOffset(call.attacker, call.data(1), call.data(2), x, y, hit);
    std::string sub;
    const int collision = call.data(3);
    // A collision effect id of 0 runs nothing, even when the move was stopped.
    if (blocked && collision != 0) {
        // Against an object it is hit by the receiver; against an edge, a
        // line or the ground the receiver hits itself.
        sub = hit ? hit->applyEffectByID(&receiver, collision) : receiver.applyEffectByID(&receiver, collision);
    }
    // The record names the landing cell x, y, which is also where the receiver is then placed.
    call.result = records::effectAtCell(call.effectId, receiver.getTag(), x, y, sub);
    receiver.setPosition(x, y);
}

void blast(mapControlledObject& receiver, EffectCall& call) {
    calcEffect(receiver, call, 0, 2);
    std::vector<std::string> others;
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(call.data(1));
    if (range) {
        const int raceOfAttacker = call.attacker->getRaceType();
        // The splash skips the attacker, invalid objects and the attacker's race, but not the
        // receiver itself, so a receiver in range of another race also takes data(3).
        for (mapObject* object : collectInRange(receiver.getMap(), range, receiver.getPosition(), call.attacker)) {
            if (object == call.attacker || !object->isValid()) continue;
            if (object->getRaceType() == raceOfAttacker) continue;
            others.push_back(object->applyEffectByID(call.attacker, call.data(3)));
        }
    }
    const std::string othersText = records::join(others);
    // The receiver's own damage comes after every splash effect has run, so it sees any change
    // those effects made.
    const std::string record = receiver.applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, call.amount, 0, call.attacker);
    call.result = records::effectBlast(call.effectId, receiver.getTag(), record, othersText);
}

// Walks the straight line of cells from attacker to receiver, recording each cell and running the
// sub-effect on chosen objects, until an object that cannot be crossed ends the walk.
void targetFixedPath(mapControlledObject& receiver, EffectCall& call) {
    const int subEffect = call.data(1);
    // Without a track row every column reads 0.
    const TableValueRecord* track = effectTableRow(3, call.effectId);
    const int barrierId = track ? track->getValue("data1") : 0;
    const int sceneFlag = track ? track->getValue("data2") : 0;
    const int crossSide = track ? track->getValue("data3") : 0;
    const int hitSide = track ? track->getValue("data4") : 0;
    const barrierInfo* barrier = BattleData::getInstance()->getBarrierInfo(barrierId);

    std::vector<Point> path;
    // The path is rebuilt on each call; an empty path gives a record with an empty list.
    getLinearGrating(call.attacker->getPosition(), receiver.getPosition(), path);
    std::vector<std::string> parts;
    for (size_t i = 0; i < path.size(); ++i) {
        const Point& cell = path[i];
        gamemap* map = receiver.getMap();
        mapObject* object = map ? map->getMapObjectByPos(cell.x, cell.y) : nullptr;
        bool hit = false;
        bool stop = false;
        if (object && object->isValid()) {
            if (auto* unit = dynamic_cast<mapControlledObject*>(object)) {
                // A unit on the last cell is always hit, whatever the path test says; earlier
                // units are hit only with a non-zero sub-effect and a passing test.
                hit = (subEffect != 0 && unit->testPathEffect(call.attacker, hitSide)) || i + 1 == path.size();
                // Every unit the walk reaches is locked onto the attacker, hit or not, including
                // the one that ends the walk.
                unit->setLockedObjectTag(call.attacker->getTag());
                stop = !unit->testCrossStatus(call.attacker, crossSide);
            } else if (auto* scene = dynamic_cast<mapSceneObject*>(object)) {
                // Scene objects are hit only when the track row's data2 flag is set, and end the
                // walk unless the barrier lets them be crossed.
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
        // The blocking cell has already been recorded, and hit if chosen, before the walk ends.
        if (stop) break;
    }
    call.result = records::effectList(call.effectId, receiver.getTag(), EFFECT_GROUP, records::join(parts));
}

void combineOne(mapControlledObject& receiver, EffectCall& call) {
    const int weightA = call.data(2);
    const int weightB = call.data(4);
    // Without any weight there is no share to draw against.
    if (static_cast<long long>(weightA) + weightB == 0) return;
    const int r = randGet(101);
    // p is A's share in percent: weights 30 and 10 give MulDiv(30, 100, 40) = 75, so a draw of 75
    // or less picks data(1) and anything above picks data(3).
    const int p = MulDiv(weightA, 100, weightA + weightB);
    const int effect = r <= p ? call.data(1) : call.data(3);
    // The chosen effect runs through the attacker's battle request; an empty result leaves
    // call.result as it was.
    const std::string result =
        call.attacker->requestBattleWithMapObject(&receiver, battleRequestType_EffectResult, effect);
    if (!result.empty()) {
        call.result = records::effectList(call.effectId, receiver.getTag(), EFFECT_GROUP, result);
    }
}

void combineAll(mapControlledObject& receiver, EffectCall& call) {
    std::vector<std::string> results;
    // B's draw comes after A's effect has run, whether A ran or not.
    if (randGet(101) <= call.data(2)) {
        results.push_back(
            call.attacker->requestBattleWithMapObject(&receiver, battleRequestType_EffectResult, call.data(1)));
    }
    if (randGet(101) <= call.data(4)) {
        results.push_back(
            call.attacker->requestBattleWithMapObject(&receiver, battleRequestType_EffectResult, call.data(3)));
    }
    const std::string text = records::join(results);
    // call.result is set only when some effect produced text.
    if (!text.empty()) {
        call.result = records::effectList(call.effectId, receiver.getTag(), EFFECT_GROUP, text);
    }
}

// Unlike blast, nothing in range is filtered out: the attacker, invalid objects and allies all
// receive data(3). An unknown range id leaves call.result as it was.
void rangeEffect(mapControlledObject& receiver, EffectCall& call) {
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(call.data(1));
    if (!range) return;
    std::vector<std::string> results;
    for (mapObject* object : collectInRange(receiver.getMap(), range, receiver.getPosition(), call.attacker)) {
        results.push_back(object->applyEffectByID(call.attacker, call.data(3)));
    }
    const std::string text = records::join(results);
    if (!text.empty()) {
        call.result = records::effectList(call.effectId, receiver.getTag(), EFFECT_GROUP, text);
    }
}

void chainFixedPath(mapControlledObject& receiver, EffectCall& call) {
    std::vector<mapObject*> objects;
    if (const rangeInfo* range = BattleData::getInstance()->getRangeInfo(call.data(1))) {
        objects = collectInRange(receiver.getMap(), range, receiver.getPosition(), call.attacker);
        // A receiver in range is swapped to the front so the chain starts on it; the object it
        // displaces takes the receiver's old slot.
        auto self = std::find(objects.begin(), objects.end(), &receiver);
        if (self != objects.end()) std::iter_swap(objects.begin(), self);
    }
    // A negative count, read without sign, takes every object.
    const unsigned most = static_cast<unsigned>(call.data(2));
    const int subEffect = call.data(3);
    std::vector<std::string> parts;
    // With data(2) of 3 and five objects in range, the receiver (if present) and the next two in
    // list order are taken.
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
        // Only controlled objects are locked onto the attacker; each is locked after its
        // sub-effect has run.
        if (auto* unit = dynamic_cast<mapControlledObject*>(object)) {
            unit->setLockedObjectTag(call.attacker->getTag());
        }
    }
    // Set even when no object was reached, as an empty list.
    call.result = records::effectList(call.effectId, receiver.getTag(), EFFECT_GROUP, records::join(parts));
}

// Tries the range's cells in order and uses only the first usable one: the attacker steps there
// and the sub-effect runs on the receiver. No usable cell leaves call.result and the attacker
// unchanged.
void moveAttack(mapControlledObject& receiver, EffectCall& call) {
    const rangeInfo* range = BattleData::getInstance()->getRangeInfo(call.data(1));
    if (!range || !receiver.getMap()) return;
    const int subEffect = call.data(2);
    mapObject* attacker = call.attacker;
    const std::vector<int>& list = range->list;
    // list holds x, y offset pairs turned by the receiver's facing; an odd trailing value is
    // ignored.
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        gamemap* map = receiver.getMap();
        const Point here = receiver.getPosition();
        const Point cell(offsetCoord(here.x, receiver.getDirX(), list[i]),
                         offsetCoord(here.y, receiver.getDirY(), list[i + 1]));
        if (!map->isInMap(cell)) continue;
        mapObject* standing = map->getMapObjectByPos(cell.x, cell.y);
        // A free cell, or the one the attacker already stands on, is taken at once.
        if (standing && standing != attacker) {
            auto* unit = dynamic_cast<mapControlledObject*>(standing);
            // Allies and objects that are not controlled make the cell unusable.
            if (!unit || unit->getRaceType() == attacker->getRaceType()) continue;
            // An enemy there: the cell is taken only when the sub-effect's
            // knock-back would push the receiver exactly onto it.
            const TableValueRecord* sub = effectTableRow(0, subEffect);
            if (!sub || sub->getValue("typeid") != SKILL_EFFECT_OFFSET) continue;
            int x = here.x;
            int y = here.y;
            mapObject* hit = nullptr;
            const int direction = sub->getValue("data1");
            const int steps = sub->getValue("data2");
            // x and y start at the receiver's cell; the landing cell they end on is compared with
            // the candidate, whether the trial move was stopped or not.
            receiver.applyEffectOffset(attacker, direction, steps, x, y, hit);
            if (Point(x, y) != cell) continue;
        }
        // The attacker moves before the sub-effect runs, so the sub-effect finds it on the new
        // cell.
        attacker->setPosition(cell.x, cell.y);
        const std::string result = receiver.applyEffectByID(attacker, subEffect);
        call.result = records::effectAtCell(call.effectId, receiver.getTag(), cell.x, cell.y, result);
        return;
    }
}

// Runs data(4) on the receiver and passes data 1 to 3 into the record unchanged.
void curve(mapControlledObject& receiver, EffectCall& call) {
    const std::string result = receiver.applyEffectByID(call.attacker, call.data(4));
    call.result =
        records::effectCurve(call.effectId, receiver.getTag(), call.data(1), call.data(2), call.data(3), result);
}

void activeHpTrigger(mapControlledObject& receiver, EffectCall& call) {
    const int life = receiver.getCurLife();
    const int total = receiver.getTotalLife();
    // Without a total life there is no share of it to compare.
    if (total == 0) return;
    mapObjStatusMgr* statuses = receiver.getStatusMgr();
    // The first call adds the trigger status with data(3) charges; later calls reuse it while it
    // stays valid. If the added status is not found, data(4) runs.
    mapObjStatus* status = statuses->getStatusByType(SKILL_EFFECT_ACTIVE_HP_TRIGGER);
    if (!status || !status->isValid()) {
        statuses->addStatus(call.effectId, call.attacker->getTag(), 0);
        status = statuses->getStatusByType(SKILL_EFFECT_ACTIVE_HP_TRIGGER);
        if (status) status->setPower(call.data(3));
    }
    std::string result;
    // Life share in percent: 30 of 120 gives MulDiv(100, 30, 120) = 25, so a threshold data(1) of
    // 25 or more runs data(2) and spends a charge; otherwise, or with no charge left, data(4)
    // runs.
    if (status && status->getPower() >= 1 && MulDiv(100, life, total) <= call.data(1)) {
        status->setPower(status->getPower() - 1);
        result = receiver.applyEffectByID(call.attacker, call.data(2));
    } else {
        result = receiver.applyEffectByID(call.attacker, call.data(4));
    }
    if (!result.empty()) {
        call.result = records::effectList(call.effectId, receiver.getTag(), EFFECT_GROUP, result);
    }
}

}  // namespace effects
}  // namespace CorvaneBattle
