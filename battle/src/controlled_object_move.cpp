// What the movement phase asks of a unit: where it may step, and the target
// it is locked onto.
#include <climits>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"

namespace CorvaneBattle {

// A cell is usable when it is on the map, free of objects, and the ground allows this unit; the
// reason text is discarded.
bool mapControlledObject::checkAStarNode(const Point& cell) {
    if (!m_map || !m_map->isInMap(cell)) return false;
    if (m_map->getMapObjectByPos(cell.x, cell.y)) return false;
    std::string reason;
    return testStandOnGround(cell.x, cell.y, reason);
}

bool mapControlledObject::testStandOnGround(int x, int y, std::string&) {
    return m_map && m_map->testPositionPlaced(x, y, this);
}

void mapControlledObject::setLockedObjectTag(int tag) {
    // Each call refills the turns. With a positive limit, a still-valid current target is kept and
    // the new tag is ignored.
    m_lockedTurns = m_lockedTurnLimit;
    if (m_lockedTurnLimit > 0 && m_map) {
        const mapObject* locked = m_map->getMapObjectByTag(m_lockedObjectTag);
        if (locked && locked->isValid()) return;
    }
    m_lockedObjectTag = tag;
}

mapObject* mapControlledObject::getLockedObject() const {
    // The lock lapses once the turns fall below 1.
    if (m_lockedTurns < 1 || !m_map) return nullptr;
    return m_map->getMapObjectByTag(m_lockedObjectTag);
}

void mapControlledObject::updateLockedObjectTurns() {
    // The guard stops the count wrapping below INT_MIN.
    if (m_lockedTurns > INT_MIN) --m_lockedTurns;
}

}  // namespace CorvaneBattle
