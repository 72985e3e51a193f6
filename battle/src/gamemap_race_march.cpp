// Race march: the march tables of the races, the controlled line, and the
// march itself, in which a race's formation steps one cell together between
// its rear bound and its red line. Every marcher is planned first (a move, or
// the obstruction that stops it); the plans are applied only when the whole
// formation stays within its bounds.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"

namespace CorvaneBattle {

namespace {

using Entry = gamemap::raceMoveInfo;
using Plan = gamemap::mapObjectRaceMoveInfo;

// Directions outside 0-7 index nothing and step nowhere.
bool isDirection(int direction) { return direction >= 0 && direction <= 7; }
int stepX(int direction) { return isDirection(direction) ? _DELTA_X[direction] : 0; }
int stepY(int direction) { return isDirection(direction) ? _DELTA_Y[direction] : 0; }

// Direction classes: a step of -1 in y, no change in y, or +1 in y (and the
// rest).
bool stepsUpward(int direction) { return direction == 3 || direction == 4 || direction == 5; }
bool stepsSideways(int direction) { return direction == 2 || direction == 6; }

int saturate(long long v) { return static_cast<int>(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX)); }

bool hasWindWalk(const mapObject* object) { return object->testStatusEffect(STATUS_WINDWALK); }

// `testRaceBoundary`: the rows the formation reached lie between the bounds.
bool testRaceBoundary(const Entry& w) {
    if (stepsUpward(w.direction)) {
        return w.b <= w.lowY && w.lowY <= w.a && w.b <= w.highY && w.highY <= w.a;
    }
    if (stepsSideways(w.direction)) return true;
    return w.a <= w.lowY && w.lowY <= w.b && w.a <= w.highY && w.highY <= w.b;
}

// One test of a march with one entry: its plans and who has been handled.
class RaceMarch {
public:
    RaceMarch(gamemap& map, int race, const std::vector<mapObject*>& marchers, const std::vector<mapObject*>& sensitive)
        : m_map(map), m_race(race), m_marchers(marchers), m_sensitive(sensitive) {}

    // `testMoveObjectInRace`: applies the march and returns true, or changes
    // nothing and returns false.
    bool testMoveObjectInRace(const Entry& entry);

private:
    struct Handled {
        int plan;      // index into m_plans; -1 for a marcher that may not move
        Point target;  // where it ends: a plan's target, or its own cell
    };

    void handleUnmovable(mapObject* object, const Entry& entry, Entry& w);
    bool moveObjectInRace(mapObject* object, Entry& w);
    mapObject* getObstructedObj(const Point& cell) const;
    bool crossesRedLine(mapObject* object, const Entry& w, int nextY) const;
    bool testRaceMoveUp() const;

    gamemap& m_map;
    const int m_race;
    const std::vector<mapObject*>& m_marchers;
    const std::vector<mapObject*>& m_sensitive;
    const Entry* m_entry = nullptr;
    std::vector<Plan> m_plans;
    std::unordered_map<const mapObject*, Handled> m_handled;
    std::unordered_set<const mapObject*> m_planning;  // plans under way, for the recursion
};

bool RaceMarch::testMoveObjectInRace(const Entry& entry) {
    m_entry = &entry;
    m_plans.clear();
    m_handled.clear();
    m_planning.clear();

    // An enemy unit behind the rear bound holds the whole formation.
    if (!m_marchers.empty()) {
        for (mapObject* object : m_sensitive) {
            if (dynamic_cast<mapControlledObject*>(object) && object->getRaceType() != m_race &&
                object->getPositionY() < entry.a) {
                return false;
            }
        }
    }

    Entry w = entry;
    for (mapObject* marcher : m_marchers) {
        if (m_handled.count(marcher)) continue;
        if (!marcher->testControlStatus(mapObj_Control_MOVE)) {
            handleUnmovable(marcher, entry, w);
        } else {
            moveObjectInRace(marcher, w);
        }
    }

    if (!testRaceBoundary(w)) return false;
    if (entry.advance && !testRaceMoveUp()) return false;

    for (const Plan& plan : m_plans) {
        plan.object->setAction(plan.actionType, "%s", plan.actionText.c_str());
        plan.object->setPosition(plan.targetX, plan.targetY);
        m_map.getActionResult().push_back(plan.object->getAction());
    }
    return true;
}

// A marcher that may not move is handled without a plan; it keeps standing
// on its cell, and later lookups see it there.
void RaceMarch::handleUnmovable(mapObject* object, const Entry& entry, Entry& w) {
    const int y = object->getPositionY();
    m_handled[object] = Handled{-1, object->getPosition()};
    if (hasWindWalk(object)) {
        w.lowY = std::min(entry.lowY, y);
        if (m_marchers.size() == 1) {
            w.lowY = w.a;
            w.highY = w.b;
        }
    } else {
        w.lowY = std::min(w.lowY, y);
        w.highY = std::max(w.highY, y);
    }
}

// `getObstructedObj`: the first sensitive object standing solid on the cell
// that has not been handled yet, or that has been handled and ends there.
mapObject* RaceMarch::getObstructedObj(const Point& cell) const {
    for (mapObject* object : m_sensitive) {
        auto found = m_handled.find(object);
        if (found == m_handled.end()) {
            if (object->isSolid() && object->isOnPos(cell.x, cell.y)) return object;
            continue;
        }
        const Handled& h = found->second;
        if (h.target.x != cell.x || h.target.y != cell.y) continue;
        if (h.plan >= 0 || object->isSolid()) return object;
    }
    return nullptr;
}

bool RaceMarch::crossesRedLine(mapObject* object, const Entry& w, int nextY) const {
    const int direction = w.direction;
    if (stepsSideways(direction)) return false;
    const long long line = hasWindWalk(object) ? static_cast<long long>(m_map.getControlledLine()) + w.a - 2 : w.b;
    return stepsUpward(direction) ? nextY < line : nextY > line;
}

// `moveObjectInRace`: plans one marcher with the working entry; returns
// whether it moves.
bool RaceMarch::moveObjectInRace(mapObject* object, Entry& w) {
    m_planning.insert(object);
    const Point here = object->getPosition();
    const long long nx = static_cast<long long>(here.x) + stepX(w.direction);
    const long long ny = static_cast<long long>(here.y) + stepY(w.direction);

    Plan plan;
    plan.handled = true;
    plan.object = object;
    plan.targetX = here.x;
    plan.targetY = here.y;
    bool moves = false;
    if (nx < INT_MIN || nx > INT_MAX || ny < INT_MIN || ny > INT_MAX ||
        !m_map.isInMap(static_cast<int>(nx), static_cast<int>(ny))) {
        plan.actionType = ACTION_OBSTRUCT;
        plan.actionText = records::obstructedByGround("boundary");
    } else {
        const Point next(static_cast<int>(nx), static_cast<int>(ny));
        mapObject* obstruction = getObstructedObj(next);
        bool free = obstruction == nullptr;
        if (obstruction && obstruction->getRaceType() == object->getRaceType() && !m_handled.count(obstruction) &&
            !m_planning.count(obstruction)) {
            // One of the formation stands in front: plan it first. One that
            // may not move stays where it is, as it does in its own turn.
            if (!obstruction->testControlStatus(mapObj_Control_MOVE)) {
                handleUnmovable(obstruction, *m_entry, w);
            } else {
                free = moveObjectInRace(obstruction, w);
            }
        }
        if (!free) {
            plan.actionType = ACTION_OBSTRUCT;
            plan.actionText = records::obstructedByObject(obstruction->getTag());
        } else if (crossesRedLine(object, w, next.y)) {
            plan.actionType = ACTION_OBSTRUCT;
            plan.actionText = records::obstructedByGround("redline");
        } else {
            plan.actionType = ACTION_MOVE;
            plan.actionText = records::march(next.x, next.y);
            plan.targetX = next.x;
            plan.targetY = next.y;
            moves = true;
        }
    }

    m_plans.push_back(plan);
    m_handled[object] = Handled{static_cast<int>(m_plans.size()) - 1, Point(plan.targetX, plan.targetY)};
    m_planning.erase(object);

    w.lowY = std::min(w.lowY, plan.targetY);
    if (hasWindWalk(object)) {
        if (m_marchers.size() == 1) {
            w.lowY = w.a;
            w.highY = w.b;
        }
    } else {
        w.highY = std::max(w.highY, plan.targetY);
    }
    return moves;
}

// `testRaceMoveUp`: on an advance some marcher must change its row.
bool RaceMarch::testRaceMoveUp() const {
    if (stepsSideways(m_entry->direction)) return true;
    return std::any_of(m_plans.begin(), m_plans.end(), [](const Plan& plan) {
        return plan.actionType == ACTION_MOVE && plan.targetY != plan.object->getPositionY();
    });
}

}  // namespace

void gamemap::setRaceMove(int race, int direction, int a, int b, int kind) {
    raceMoveInfo entry;
    entry.direction = direction;
    entry.a = a;
    entry.b = b;
    if (kind == race_move_type_manual) {
        m_manualMarch[race] = entry;
    } else if (kind == race_move_type_auto) {
        m_autoMarch[race] = entry;
    } else {
        m_holdPosition[race] = entry;
    }
}

void gamemap::clearRaceMoveFlag() {
    for (auto& entry : m_raceMoved) entry.second = false;
}

bool gamemap::isInControlledLine(mapObject* object, int, int y) {
    if (!object) return false;
    auto held = m_holdPosition.find(object->getRaceType());
    if (held == m_holdPosition.end()) return true;
    const raceMoveInfo& entry = held->second;
    return object->getActionStrategy() == 1 && std::min(entry.a, entry.b) <= y && y <= std::max(entry.a, entry.b);
}

void gamemap::beginRaceMove(int race, const raceMoveInfo& entry, std::vector<mapObject*>& candidates,
                            std::vector<mapObject*>& sensitive) {
    const std::size_t candidatesOnEntry = candidates.size();

    // A direction outside the table marches nobody.
    std::vector<mapObject*> marchers;
    if (isDirection(entry.direction)) {
        auto ofRace = [race](const mapObject* o) { return o->getRaceType() == race; };
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(marchers), ofRace);
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(), ofRace), candidates.end());
    }

    const int dy = stepY(entry.direction);
    const long long advancedA = static_cast<long long>(entry.a) + dy;
    bool tryAdvance;
    if (stepsUpward(entry.direction)) {
        tryAdvance = std::max(static_cast<long long>(m_controlledLine) - 1,
                              static_cast<long long>(m_height) - m_raceMoveLimit - 1) <= advancedA;
    } else if (stepsSideways(entry.direction)) {
        tryAdvance = false;
    } else {
        tryAdvance =
            advancedA <= std::min(static_cast<long long>(m_raceMoveLimit), static_cast<long long>(m_height) - 6);
    }

    RaceMarch march(*this, race, marchers, sensitive);
    if (tryAdvance) {
        raceMoveInfo advanced = entry;
        advanced.a = saturate(advancedA);
        advanced.b = saturate(static_cast<long long>(entry.b) + dy);
        advanced.advance = 1;
        if (march.testMoveObjectInRace(advanced)) {
            m_raceMoved[race] = true;
        } else {
            march.testMoveObjectInRace(entry);
        }
    } else {
        march.testMoveObjectInRace(entry);
    }

    const auto acted = std::count_if(marchers.begin(), marchers.end(),
                                     [](const mapObject* o) { return o->getActionType() != ACTION_NONE; });
    if (static_cast<std::size_t>(acted) != candidatesOnEntry) std::printf("error");
}

}  // namespace CorvaneBattle
