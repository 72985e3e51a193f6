// The path helpers of the effects that push objects or walk paths, on the
// target side and the caster side: the walk of a unit, whether a path hits a
// unit, and whether a path may go on past a unit or a scene object.
#include <algorithm>
#include <string>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/tables.h"
#include "effect_support.h"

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

}  // namespace

bool mapControlledObject::applyEffectOffset(mapObject* attacker, int direction, int steps, int& x, int& y,
                                            mapObject*& hit) {
    if (direction < 0 || direction > 7) {
        direction = attacker ? stepDirection(attacker->getPositionX(), attacker->getPositionY(), m_x, m_y) : 0;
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
        case EFFECT_TARGET_ENEMY:
            return !sameRace;
        case EFFECT_TARGET_ALLIANCE:
            return sameRace;
        case EFFECT_TARGET_ALL:
            return true;
        default:
            return false;
    }
}

bool mapControlledObject::testCrossStatus(mapObject* attacker, int side) {
    if (!attacker) return side != EFFECT_TARGET_ALL;
    const bool sameRace = attacker->getRaceType() == m_raceType;
    switch (side) {
        case EFFECT_TARGET_ENEMY:
            return sameRace;  // a path passes through allies
        case EFFECT_TARGET_ALLIANCE:
            return !sameRace;
        case EFFECT_TARGET_ALL:
            return false;  // a path stops at any unit
        default:
            return true;
    }
}

bool mapSceneObject::testCrossStatus(const barrierInfo* barrier) const {
    if (!barrier || barrier->list.empty()) return true;
    return std::find(barrier->list.begin(), barrier->list.end(), m_sceneType) == barrier->list.end();
}

}  // namespace CorvaneBattle
