// A scene object: construction, validity and its holder.
#include "battle/scene_object.h"

namespace CorvaneBattle {

mapSceneObject::mapSceneObject() {
    m_type = mapObj_dynamicObj;
    addControlStatus(mapObj_Control_ATK | mapObj_Control_HIT);
    setSolid(false);
}

mapSceneObject::~mapSceneObject() = default;

bool mapSceneObject::isValid() const { return m_curLife > 0; }

void mapSceneObject::onMapObjectGone(mapObject* gone) {
    mapObject::onMapObjectGone(gone);
    if (m_effectObj == gone) m_effectObj = nullptr;
}

void mapSceneObject::setEffectObj(mapObject* holder) {
    if (holder) {
        m_ownedRace = holder->getRaceType();
        ++m_effectTurnCounts;
        m_effectObj = holder;
    } else {
        m_effectObj = nullptr;
        m_effectTurnCounts = 0;
        m_ownedRace = -1;
    }
}

}  // namespace CorvaneBattle
