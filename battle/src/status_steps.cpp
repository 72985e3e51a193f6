// One status: what each status type does when it is added, removed, ticked
// or triggered, and the records it leaves.
#include <algorithm>
#include <climits>
#include <vector>

#include "action_records.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/status.h"
#include "battle/tables.h"

namespace CorvaneBattle {

namespace {

// Types whose adding and removal the scripts are told about.
bool isReportedType(int type) {
    // Each listed type makes the add step queue a status-change record with 1 and the remove step
    // queue one with 0; every other type returns false and queues nothing.
    switch (type) {
        case STATUS_BLOOD:
        case STATUS_CHAIN:
        case STATUS_BURN:
        case STATUS_FROST:
        case STATUS_ATK:
        case STATUS_HURTFACTOR:
        case STATUS_CHARM:
        case STATUS_SCARE:
        case STATUS_VERTIGO:
        case STATUS_MAXHP:
        case STATUS_CHAOS:
            return true;
        default:
            return false;
    }
}

// The permission bits a status type takes away while it holds.
int controlBitsOf(int type) {
    // The add step passes these bits to removeControlStatus and the remove step passes the same
    // bits to addControlStatus, so both steps depend on this one mapping; a type that returns 0
    // leaves control untouched.
    switch (type) {
        case STATUS_CHAIN:
        case STATUS_SCARE:
            return mapObj_Control_MOVE | mapObj_Control_ATK;
        case STATUS_FROST:
            return mapObj_Control_MOVE | mapObj_Control_ATK | mapObj_Control_HIT;
        case STATUS_CHARM:
        case STATUS_VERTIGO:
        case STATUS_CHAOS:
            return mapObj_Control_MOVE;
        default:
            return 0;
    }
}

// A holder without a map drops the record silently; `added` is 1 from the add step and 0 from the
// remove step.
void reportStatus(mapObject* holder, int effectId, int added) {
    gamemap* map = holder->getMap();
    if (!map) return;
    map->addTriggledAction(records::statusChange(holder->getTag(), added, effectId));
}

// Adds in 64 bits and clamps, so the turn and power counters stop at the limits instead of
// wrapping: INT_MIN plus -1 stays INT_MIN.
int saturatingAdd(int v, int d) {
    const long long r = static_cast<long long>(v) + d;
    return static_cast<int>(std::min<long long>(std::max<long long>(r, INT_MIN), INT_MAX));
}

// The range of a status's "data2" and its owner among the map's active
// objects, or null for either when it cannot be found.
struct RangeAndOwner {
    const rangeInfo* range = nullptr;
    mapObject* owner = nullptr;
};

// Index 1 of the data array holds the row's data2 value; the owner is looked up by the status's
// owner tag and stays null when the holder has no map.
RangeAndOwner rangeAndOwner(mapObject* holder, const mapObjStatus& status) {
    RangeAndOwner found;
    found.range = BattleData::getInstance()->getRangeInfo(status.getData(1));
    gamemap* map = holder->getMap();
    if (map) found.owner = map->getMapObjectByTag(status.getOwnerID());
    return found;
}

// The sensitive objects in `range` around the holder, as `owner` sees them.
std::vector<mapObject*> collectAround(mapObject* holder, const RangeAndOwner& found, int test, int side) {
    // The search is centred on the holder's cell and facing, while the owner is passed as the
    // viewpoint; `test` and `side` go to the map's filter unchanged.
    std::vector<mapObject*> out;
    gamemap* map = holder->getMap();
    if (!map) return out;
    map->getMapObjectInRange(map->getSensitiveMapObject(), holder->getPosition(), holder->getDir(), found.range, out,
                             found.owner, test, side);
    return out;
}

}  // namespace

// The turn counter starts at data[0], which is the same data1 value the manager writes back when
// it refreshes an existing status.
mapObjStatus::mapObjStatus(int effectId, int type, int ownerId, const int (&data)[6], int power)
    : m_effectId(effectId), m_type(type), m_ownerId(ownerId), m_turnsLeft(data[0]), m_power(power) {
    std::copy(data, data + 6, m_data);
}

// --- Add and remove steps ---

void mapObjStatus::onAddEffectMapObject(mapObject* holder) {
    if (!holder) return;
    // A type with control bits blocks those actions for as long as it stays in the holder's table.
    if (const int bits = controlBitsOf(m_type)) holder->removeControlStatus(bits);
    if (m_type == STATUS_MAXHP) holder->updateLife();
    // For the HP trigger, m_power counts the remaining uses and is seeded from data5 (index 4),
    // which replaces the power passed in; each trigger lowers it by one.
    if (m_type == SKILL_EFFECT_HP_TRIGGER) m_power = getData(4);
    if (isReportedType(m_type)) reportStatus(holder, m_effectId, 1);
}

void mapObjStatus::onStatusRemoveFromMapObject(mapObject* holder) {
    if (!holder) return;
    if (const int bits = controlBitsOf(m_type)) holder->addControlStatus(bits);
    // The manager has already taken the status out of its table, so the
    // total life is recomputed without it.
    if (m_type == STATUS_MAXHP) holder->updateLife();
    if (isReportedType(m_type)) reportStatus(holder, m_effectId, 0);
}

// --- Per-turn tick ---

std::string mapObjStatus::onStatusEffectMapObject(mapObject* holder) {
    std::string text;
    if (holder) {
        switch (m_type) {
            case STATUS_BLOOD:
                text = records::effectValues(m_effectId, holder->getTag(), EFFECT_DAMAGE, DAMAGE_DOT, DAMAGE_COMMON,
                                             m_power);
                // The damage record is built even at power 0, but life only changes when the power
                // is non-zero.
                if (m_power != 0) holder->updateCurLife(m_power, true, holder);
                break;
            case STATUS_BURN: {
                // Enemies in range of the holder are attacked by the owner using data3 (index 2).
                // If the owner is missing or not valid, the tick leaves no text, but the turn
                // still counts down.
                const RangeAndOwner found = rangeAndOwner(holder, *this);
                if (found.range && found.owner && found.owner->isValid()) {
                    const std::vector<mapObject*> targets =
                        collectAround(holder, found, EFFECT_TARGET_TEST_ALL, EFFECT_TARGET_ENEMY);
                    text = found.owner->requestBattleWithMapObjects(targets, getData(2), true);
                }
                break;
            }
            case STATUS_SCARE:
                // Not on the first tick after the status was made or refreshed.
                if (m_turnsLeft < getData(0)) {
                    // With data1 = 3, the tick at 3 turns left does nothing, and the ticks at 2
                    // and 1 try a move before the manager erases the status at 0.
                    int x = holder->getPositionX();
                    int y = holder->getPositionY();
                    // randomMoveMapObject may rewrite x and y. Only on success is the position set
                    // and the new cell recorded; otherwise the record carries no cell.
                    if (holder->randomMoveMapObject(x, y)) {
                        text = records::effectValues(m_effectId, holder->getTag(), EFFECT_STATUS, 0, x, y);
                        holder->setPosition(x, y);
                    } else {
                        text = records::effectValue(m_effectId, holder->getTag(), EFFECT_STATUS, 0);
                    }
                }
                break;
            default:
                break;
        }
    }
    // This countdown runs for every type, and also for a null holder. The manager erases a status
    // whose counter reads 0 after the tick, so data1 = 2 gives two ticks.
    m_turnsLeft = saturatingAdd(m_turnsLeft, -1);
    return text;
}

// --- Triggers ---

std::string mapObjStatus::onStatusEffectTriggle(mapObject* holder) {
    if (!holder) return {};
    switch (m_type) {
        case STATUS_NINJA: {
            // m_power counts the triggers since refreshStatusEffect last zeroed it: the first
            // trigger uses data2, the second data3, the third data4, and every later one has
            // chance 0.
            const int n = m_power;
            m_power = saturatingAdd(n, 1);
            const int chance = n == 0 ? getData(1) : n == 1 ? getData(2) : n == 2 ? getData(3) : 0;
            // The draw is made whatever the chance.
            const int r = randGet(101);
            // The dodge succeeds only when the draw does not exceed the chance; with chance 30, a
            // draw of 30 passes and a draw of 31 fails.
            if (chance == 0 || r > chance) return {};
            const int x = holder->getPositionX();
            const int y = holder->getPositionY();
            // These are the left and right neighbours in x. At an int limit the coordinate is
            // kept, so the arithmetic cannot overflow.
            Point sides[2] = {Point(x == INT_MIN ? x : x - 1, y), Point(x == INT_MAX ? x : x + 1, y)};
            // The side tried first is drawn; the other one follows without a draw.
            if (randGet(2) == 1) std::swap(sides[0], sides[1]);
            for (const Point& cell : sides) {
                // The first side that checkAStarNode accepts gets the holder and a cell record; if
                // neither side is accepted, nothing moves and the text is empty.
                if (!holder->checkAStarNode(cell)) continue;
                holder->setPosition(cell.x, cell.y);
                return records::cell(cell.x, cell.y);
            }
            return {};
        }

        case STATUS_KILL_HEAL:
        case STATUS_DESTROY_HEAL: {
            const RangeAndOwner found = rangeAndOwner(holder, *this);
            if (!found.range || !found.owner || !found.owner->isValid()) return {};
            std::vector<std::string> healed;
            for (mapObject* ally : collectAround(holder, found, EFFECT_TARGET_TEST_VALID, EFFECT_TARGET_ALLIANCE)) {
                // Each valid ally in range is healed by data3 percent of its total life; a total
                // life of 800 with data3 = 25 gives 200.
                const int amount = MulDiv(ally->getTotalLife(), getData(2), 100);
                ally->updateCurLife(amount, false, holder);
                healed.push_back(records::effectValue(m_effectId, ally->getTag(), EFFECT_RESTORE, amount));
            }
            return records::join(healed);
        }

        case STATUS_FISSION: {
            gamemap* map = holder->getMap();
            // data3 names the template tag, data4 the number of copies and data2 the spread passed
            // to getRandPos.
            const int templateTag = getData(2);
            const int copies = getData(3);
            if (copies <= 0 || !map) return {};
            mapObject* pattern = map->getInactiveMapObjectByTag(templateTag);
            if (!pattern) return {};
            // The pattern is first placed on the holder's cell so that getRandPos picks cells
            // around the holder.
            pattern->setPosition(holder->getPositionX(), holder->getPositionY());
            std::vector<Point> cells;
            pattern->getRandPos(getData(1), copies, cells, true);
            std::vector<std::string> made;
            for (const Point& cell : cells) {
                mapObject* copy = map->activeMapObjectByTag(templateTag, true);
                // Each cell activates one more object with the template tag; the loop stops at the
                // first failure, keeping the copies made so far.
                if (!copy) break;
                copy->setPosition(cell.x, cell.y);
                made.push_back(records::summoned(copy->getTag(), templateTag, cell.x, cell.y));
            }
            if (made.empty()) return {};
            return records::effectList(m_effectId, m_ownerId, EFFECT_SUMMON, records::join(made));
        }

        case SKILL_EFFECT_DEATH_TRIGGER:
        case SKILL_EFFECT_HP_TRIGGER:
        case SKILL_EFFECT_ATK_TRIGGER:
        case SKILL_EFFECT_MARCH_TRIGGER: {
            // A data4 of 0 aims the trigger at the holder's alliance; any other value is passed as
            // the side.
            const int side = getData(3) != 0 ? getData(3) : EFFECT_TARGET_ALLIANCE;
            const RangeAndOwner found = rangeAndOwner(holder, *this);
            std::string text;
            if (found.range && found.owner) {
                const std::vector<mapObject*> targets = collectAround(holder, found, EFFECT_TARGET_TEST_VALID, side);
                const std::string result = found.owner->requestBattleWithMapObjects(targets, getData(2), false);
                if (!result.empty()) {
                    text = records::effectList(m_effectId, m_ownerId, EFFECT_STATUS, result);
                }
            }
            // One use is consumed on every call of these types, even when no target was found or
            // the owner was missing.
            m_power = saturatingAdd(m_power, -1);
            return text;
        }

        default:
            return {};
    }
}

}  // namespace CorvaneBattle
