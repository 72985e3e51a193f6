// The movement phase of one race: the round's sensitive objects, removal of
// the dead, formation marches, approach along a path or placement in the
// deployment rows, and the march triggers.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "action_records.h"
#include "battle/astar.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/round_move.h"
#include "battle/status.h"
#include "battle/tables.h"

namespace CorvaneBattle {

mapObject* pObjCur = nullptr;

bool sortbyDistance(mapObject* a, mapObject* b) {
    if (!pObjCur) return false;
    auto distance = [](const mapObject* o) {
        return std::llabs(static_cast<long long>(o->getPositionX()) - pObjCur->getPositionX()) +
               std::llabs(static_cast<long long>(o->getPositionY()) - pObjCur->getPositionY());
    };
    return distance(a) < distance(b);
}

namespace {

// Where to stand next to a target, tried in this order.
const int _TARGET_SEARCH_X[12] = {0, -1, 1, 0, -1, 1, -1, 1, -2, 2, -2, 2};
const int _TARGET_SEARCH_Y[12] = {1, 1, 1, -1, -1, -1, 0, 0, -2, 2, 2, -2};

int saturate(long long v) { return static_cast<int>(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX)); }

bool contains(const std::vector<mapObject*>& list, const mapObject* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Whether the object's target search range holds a sensitive object.
// `found` is scratch space, kept by the caller for the next query.
bool hasTargetInSearchRange(mapObject* object, const std::vector<mapObject*>& sensitive,
                            std::vector<mapObject*>& found) {
    found.clear();
    object->getMapObjectInRange(sensitive, object->getTargetSearchRange(), found, EFFECT_TARGET_TEST_ALL,
                                EFFECT_TARGET_DEFAULT);
    return !found.empty();
}

// The first of the twelve cells around the target from which the mover's
// target search range, turned by its facing, holds the target; else the last.
Point approachGoal(mapObject* mover, const Point& target) {
    const rangeInfo* range = mover->getTargetSearchRange();
    Point goal;
    for (int i = 0; i < 12; ++i) {
        goal = Point(
            saturate(static_cast<long long>(target.x) + static_cast<long long>(_TARGET_SEARCH_X[i]) * mover->getDirX()),
            saturate(static_cast<long long>(target.y) +
                     static_cast<long long>(_TARGET_SEARCH_Y[i]) * mover->getDirY()));
        if (range && range->isInRange(target, goal, mover->getDir())) break;
    }
    return goal;
}

// The deployment rows in scan order, back row (b) first and x from 0 while
// x <= width, up to the first cell `take` accepts.
template <class Take>
bool scanDeployment(int a, int b, int width, Take take) {
    for (long long y = b; y >= a; --y) {
        for (long long x = 0; x <= width; ++x) {
            if (take(Point(static_cast<int>(x), static_cast<int>(y)))) return true;
        }
    }
    return false;
}

// The mover's target in the approach mode: the nearest object in its active
// range; for a unit, else its locked target; else the last other object
// that still answers movers and has the mover in its search range.
mapObject* chooseTarget(mapObject* mover, const std::vector<mapObject*>& sensitive,
                        const std::vector<mapObject*>& others, std::map<int, int>& answered,
                        std::vector<mapObject*>& inReach) {
    inReach.clear();
    mover->getMapObjectInRange(sensitive, mover->getActiveRange(), inReach, EFFECT_TARGET_TEST_ALL,
                               EFFECT_TARGET_DEFAULT);
    // The first of the nearest, as a stable sort by distance would put first.
    pObjCur = mover;
    mapObject* target = nullptr;
    for (mapObject* candidate : inReach) {
        if (!target || sortbyDistance(candidate, target)) target = candidate;
    }
    pObjCur = nullptr;  // not left pointing at an object a later phase may delete

    if (auto* unit = dynamic_cast<mapControlledObject*>(mover)) {
        if (!target) target = unit->getLockedObject();
        unit->updateLockedObjectTurns();
    }
    if (target) return target;
    std::vector<mapObject*>& reach = inReach;  // no longer needed
    for (mapObject* other : others) {
        const auto count = answered.find(other->getTag());
        if ((count == answered.end() ? 0 : count->second) >= other->getTargetNumber()) continue;
        reach.clear();
        other->getMapObjectInRange(sensitive, other->getTargetSearchRange(), reach, EFFECT_TARGET_TEST_ALL,
                                   EFFECT_TARGET_DEFAULT);
        if (!contains(reach, mover)) continue;
        ++answered[other->getTag()];
        target = other;
    }
    return target;
}

// Walks the mover up to its move points along the path to a cell next to
// the target (or, failing that, toward the target itself) and records it.
void approach(gamemap& map, mapObject* mover, mapObject* target, int width, int height) {
    const Point from = mover->getPosition();
    const Point goal = approachGoal(mover, target->getPosition());
    CAStar& astar = map.pathSearch();
    astar.SetCheckMethod(mover, &mapObject::checkAStarNode);
    astar.SetAStarRange(width, height);
    {
        // Nothing moves while the paths are searched. A failed search for the
        // goal leaves nothing the second search uses, so the first one only
        // asks whether the goal can be reached.
        gamemap::BoardSnapshot still(mover->getMap());
        if (!astar.FindCompletePath(from, goal, 1)) astar.FindPath(from, target->getPosition(), 1);
    }

    const int steps = std::max(0, std::min(astar.GetPathAmount(), mover->getMovePoint()));
    const std::string text = records::approach(steps, [&astar](int i) {
        const NodeInfo* node = astar.GetNodeByIndex(i);
        return Point(node->x, node->y);
    });
    if (steps >= 1) {
        const NodeInfo* last = astar.GetNodeByIndex(steps - 1);
        mover->setPosition(last->x, last->y);
    }
    mover->setAction(ACTION_MOVE, "%s", text.c_str());
}

}  // namespace

void gamemap::beginRoundMove(int race, int mode) {
    // The round's sensitive objects; the dead leave the field.
    m_sensitive.clear();
    std::vector<mapObject*> own;
    std::vector<mapObject*> others;
    const std::vector<mapObject*> active = m_active;
    for (mapObject* object : active) {
        if (!object->isValid()) {
            deleteMapObject(object);
            continue;
        }
        if (!isInSensitiveRange(object->getPositionX(), object->getPositionY())) continue;
        m_sensitive.push_back(object);
        if (object->getRaceType() == race) {
            object->setActed(false);
            own.push_back(object);
        } else {
            others.push_back(object);
        }
    }

    // This phase's records start empty.
    m_actionResults.clear();
    const std::vector<mapObject*> ownCopy = own;

    // A manual march takes its marchers out of own.
    if (mode == move_strategy_manual) {
        auto entry = m_manualMarch.find(race);
        if (entry != m_manualMarch.end()) beginRaceMove(race, entry->second, own, m_sensitive);
    }

    // Placed objects report their placement; in the automatic modes the
    // others either hold (something in reach) or become movers.
    std::vector<mapObject*> movers;
    std::vector<mapObject*> found;  // area query results, one query at a time
    for (mapObject* object : own) {
        if (!object->isValid()) continue;
        if (object->getActionType() == ACTION_PLACE) {
            m_actionResults.push_back(object->getAction());
        } else if (mode != move_strategy_manual && object->testControlStatus(mapObj_Control_MOVE)) {
            if (hasTargetInSearchRange(object, m_sensitive, found)) {
                object->setAction(ACTION_NONE, "%s", "");
            } else {
                movers.push_back(object);
            }
        }
    }

    // Movers approach a target, or are placed in the deployment rows.
    std::map<int, int> answered;  // tag -> movers this other object has answered
    std::size_t waiting = 0;
    for (mapObject* mover : movers) {
        if (mode == move_strategy_autoMonster) {
            mapObject* target = chooseTarget(mover, m_sensitive, others, answered, found);
            if (!target) {
                mover->setAction(ACTION_NONE, "%s", "");
                ++waiting;
                continue;
            }
            approach(*this, mover, target, m_width, m_height);
            m_actionResults.push_back(mover->getAction());
        } else if (mode == move_strategy_autoPlayer) {
            auto entry = m_autoMarch.find(race);
            if (entry == m_autoMarch.end()) {
                mover->setAction(ACTION_NONE, "%s", "");
                ++waiting;
                continue;
            }
            // The first deployment cell from which something is in reach.
            const Point start = mover->getPosition();
            const bool placed = scanDeployment(entry->second.a, entry->second.b, m_width, [&](const Point& cell) {
                if (!mover->checkAStarNode(cell)) return false;
                mover->setPosition(cell.x, cell.y);
                return hasTargetInSearchRange(mover, m_sensitive, found);
            });
            if (placed) {
                const std::string text = records::placement(mover->getPositionX(), mover->getPositionY());
                mover->setAction(ACTION_PLACE, "%s", text.c_str());
                m_actionResults.push_back(mover->getAction());
                break;  // one placement per call
            }
            mover->setPosition(start.x, start.y);
            mover->setAction(ACTION_NONE, "%s", "");
            ++waiting;
        }
    }

    // Nobody could act: the formation marches; when that moves nobody,
    // the rearmost object is placed again.
    if (mode == move_strategy_autoPlayer && waiting == ownCopy.size()) {
        auto entry = m_autoMarch.find(race);
        if (entry != m_autoMarch.end()) {
            const raceMoveInfo autoEntry = entry->second;
            beginRaceMove(race, autoEntry, movers, m_sensitive);
            const bool someoneActed = std::any_of(own.begin(), own.end(), [](const mapObject* o) {
                return o->getActionType() == ACTION_MOVE || o->getActionType() == ACTION_PLACE;
            });
            if (!someoneActed && !own.empty()) {
                m_actionResults.clear();
                mapObject* rearmost = own.front();
                for (mapObject* object : own) {
                    if (object->getPositionY() < rearmost->getPositionY()) rearmost = object;
                }
                // No accepted cell: the object waits where it is.
                Point cell;
                if (scanDeployment(autoEntry.a, autoEntry.b, m_width, [&](const Point& c) {
                        cell = c;
                        return rearmost->checkAStarNode(c);
                    })) {
                    const std::string text = records::placement(cell.x, cell.y);
                    rearmost->setAction(ACTION_PLACE, "%s", text.c_str());
                    m_actionResults.push_back(rearmost->getAction());
                    rearmost->setPosition(cell.x, cell.y);
                }
            }
        }
    }

    // March triggers, once the race has marched on advanced bounds.
    auto marched = m_raceMoved.find(race);
    if (marched != m_raceMoved.end() && marched->second && !ownCopy.empty()) {
        for (mapObject* object : ownCopy) {
            mapObjStatus* status = object->getStatusMgr()->getStatusByType(SKILL_EFFECT_MARCH_TRIGGER);
            if (!status || !status->isValid()) continue;
            const std::string result = status->onStatusEffectTriggle(object);
            if (result.empty()) continue;
            m_actionResults.push_back(records::cast(status->getOwnerID(), 0, result));
        }
    }

    // Records the triggers raised (and any raised since the last phase) are
    // reported with this phase rather than dropped by the next one.
    flushTriggledActions();

    // March entries last one phase.
    m_manualMarch.clear();
    m_autoMarch.clear();
}

}  // namespace CorvaneBattle
