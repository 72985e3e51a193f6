// A scene object: construction, its scene type and solidity, its holder and
// its dump.
#include "battle/scene_object.h"

#include <cstring>

#include "battle/gamemap.h"
#include "text_format.h"

namespace CorvaneBattle {

namespace {

constexpr int kSceneTypeCount = 18;

}  // namespace

mapSceneObject::mapSceneObject() {
    m_type = mapObj_dynamicObj;
    // A scene object starts with the ATK and HIT control flags and is not solid until
    // setSceneObjectType decides.
    addControlStatus(mapObj_Control_ATK | mapObj_Control_HIT);
    setSolid(false);
}

mapSceneObject::~mapSceneObject() = default;

std::string mapSceneObject::dumpToString() const {
    return mapObject::dumpToString() + formatText("Life(%d/%d)\n", m_curLife, m_totalLife);
}

// Once its life reaches 0 it is no longer valid, so randomMoveMapObject treats its cell as free.
bool mapSceneObject::isValid() const { return m_curLife > 0; }

void mapSceneObject::onMapObjectGone(mapObject* gone) {
    mapObject::onMapObjectGone(gone);
    if (m_effectObj == gone) m_effectObj = nullptr;
}

void mapSceneObject::setSceneObjectType(int type) {
    // The unsigned cast folds negative types into the same check, so -1 and 18 both become type 0.
    if (static_cast<unsigned>(type) >= static_cast<unsigned>(kSceneTypeCount)) type = 0;
    m_sceneType = type;
    const char* name = gamemap::GROUNDTYPELIST[type];
    // Every scene type is solid except magma, water and monster trap.
    setSolid(std::strcmp(name, GROUNDTYPE_MAGMA) != 0 && std::strcmp(name, GROUNDTYPE_WATER) != 0 &&
             std::strcmp(name, GROUNDTYPE_MONSTERTRAP) != 0);
}

const char* mapSceneObject::getSceneObjectTypeStr() const { return gamemap::GROUNDTYPELIST[m_sceneType]; }

void mapSceneObject::setEffectObj(mapObject* holder) {
    if (holder) {
        m_ownedRace = holder->getRaceType();
        // Every call with a holder counts one more turn, even when the holder changes. A null
        // holder resets the holder, the turn count and the race together.
        ++m_effectTurnCounts;
        m_effectObj = holder;
    } else {
        m_effectObj = nullptr;
        m_effectTurnCounts = 0;
        m_ownedRace = -1;
    }
}

}  // namespace CorvaneBattle
