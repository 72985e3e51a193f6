// One battle as the scripts drive it.
#include "battle/instance.h"

#include <cstdlib>
#include <ctime>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "text_format.h"

namespace CorvaneBattle {

// The text argument is ignored; each call returns a new instance made with new, which the caller
// then owns and must delete.
instance* createInstance(const char*) { return new instance(); }

// The map is created with the instance and exists until release() drops it.
instance::instance() : m_map(std::make_unique<gamemap>()) {}

// The destructor may run after a script has already called release(), because resetting an empty
// unique_ptr does nothing.
instance::~instance() { release(); }

void instance::release() { m_map.reset(); }

// A released instance has no map; its operations then do nothing and
// answer null, 0 or the empty text rather than touch a freed map.

mapObject* instance::createNewMapObject(int kind, bool active) {
    if (!m_map) return nullptr;
    std::unique_ptr<mapObject> object;
    // Only mapObj_dynamicObj yields a scene object; every other kind, including values the code
    // does not name, yields a controlled object. Ownership passes to the map, and the caller gets
    // back whatever pointer addMapObject returns.
    if (kind == mapObj_dynamicObj) {
        object = std::make_unique<mapSceneObject>();
    } else {
        object = std::make_unique<mapControlledObject>();
    }
    return m_map->addMapObject(std::move(object), active);
}

mapObject* instance::activeMapObjectByTag(int tag, bool clone) {
    return m_map ? m_map->activeMapObjectByTag(tag, clone) : nullptr;
}

int instance::mapObjectCount() const { return m_map ? m_map->mapObjectCount() : 0; }

mapObject* instance::getMapObjectByIndex(int index) const {
    return m_map ? m_map->getMapObjectByIndex(index) : nullptr;
}

// dynamic_cast yields null when the tagged object is a scene object, so a caller gets null both
// for an unknown tag and for the wrong kind.
mapControlledObject* instance::getMapObjectByTag(int tag) const {
    return m_map ? dynamic_cast<mapControlledObject*>(m_map->getMapObjectByTag(tag)) : nullptr;
}

mapControlledObject* instance::getInactiveMapObjectByTag(int tag) const {
    return m_map ? dynamic_cast<mapControlledObject*>(m_map->getInactiveMapObjectByTag(tag)) : nullptr;
}

void instance::setMapObjectPosition(int tag, int x, int y) {
    mapObject* object = m_map ? m_map->getMapObjectByTag(tag) : nullptr;
    if (!object) return;
    // The record is passed as an argument to "%s" so that its text is never read as a format
    // string. It is written before the move, so it carries the requested coordinates.
    object->setAction(ACTION_PLACE, "%s", records::placement(x, y).c_str());
    // setPosition moves the object on the map from its old cell before storing the new
    // coordinates.
    object->setPosition(x, y);
}

void instance::setMapSize(int width, int height) {
    if (m_map) m_map->setMapSize(width, height);
}

void instance::setControlledLine(int line) {
    if (m_map) m_map->setControlledLine(line);
}

void instance::setSensitiveRange(int x, int y, int width, int height) {
    if (m_map) m_map->setSensitiveRange(x, y, width, height);
}

void instance::setRaceMoveLimit(int limit) {
    if (m_map) m_map->setRaceMoveLimit(limit);
}

void instance::setRaceMove(int race, int direction, int a, int b, int kind) {
    if (m_map) m_map->setRaceMove(race, direction, a, b, kind);
}

bool instance::testPositionPlaced(int x, int y, mapObject* object) const {
    return m_map ? m_map->testPositionPlaced(x, y, object) : false;
}

void instance::processActivingObject() {
    if (m_map) m_map->processActivingObject();
}

void instance::beginRound() {
    if (!m_map) return;
    // Post-increment means the test sees the old count, so the setup block runs only on the first
    // beginRound. For example, the first call sees 0, runs setup and leaves 1. The second call
    // sees 1, skips setup and leaves 2.
    if (m_roundCount++ == 0) {
        // std::srand is process-wide, so the first round of any instance reseeds rand for every
        // instance.
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        m_map->sortMapObject();
        m_map->processTeamObject();
    }
    m_map->initRaceStatus();
    // The step counter restarts each round, and each move or battle phase adds one. After three
    // phases in the second round, the dump reads "round 2 step 3".
    m_stepCount = 0;
    m_map->clearRaceMoveFlag();
}

void instance::beginRoundMove(int race, int mode) {
    if (!m_map) return;
    ++m_stepCount;
    m_map->beginRoundMove(race, mode);
}

void instance::beginRoundBattle() {
    if (!m_map) return;
    ++m_stepCount;
    m_map->beginRoundBattle();
    m_map->updateRaceStatus();
}

// The int argument plays no part; the result joins every action that the map reports.
std::string instance::getMapObjectAction(int) const {
    return m_map ? records::join(m_map->getActionResult()) : std::string();
}

std::string instance::getBattleResult() const { return m_map ? m_map->getBattleResult() : std::string(); }

// Tags that match no object are dropped without notice. Order is kept, and a repeated tag gives
// the same target twice.
std::string instance::requestSkillResult(int tag, int skillId, const std::vector<int>& targetTags) {
    mapObject* caster = m_map ? m_map->getMapObjectByTag(tag) : nullptr;
    if (!caster) return {};
    std::vector<mapObject*> targets;
    for (int targetTag : targetTags) {
        if (mapObject* target = m_map->getMapObjectByTag(targetTag)) targets.push_back(target);
    }
    return caster->requestSkillResult(skillId, targets, true);
}

std::string instance::requestMapSkillResult(int tag, int skillId, int x, int y) {
    // The caster is found among inactive objects and is left at (x, y) afterwards. Its targets are
    // the map's sensitive objects inside its own search range, on its default side.
    mapObject* caster = m_map ? m_map->getInactiveMapObjectByTag(tag) : nullptr;
    if (!caster) return {};
    caster->setPosition(x, y);
    std::vector<mapObject*> targets;
    caster->getMapObjectInRange(m_map->getSensitiveMapObject(), caster->getTargetSearchRange(), targets,
                                EFFECT_TARGET_TEST_ALL, EFFECT_TARGET_DEFAULT);
    return caster->requestSkillResult(skillId, targets, true);
}

// The round and step header is printed even after release.
std::string instance::dumpToString() const {
    std::string out = formatText("round %d step %d\n", m_roundCount, m_stepCount);
    if (m_map) out += m_map->dumpToString();
    return out;
}

std::string instance::dumpResultString() const {
    std::string out = formatText("-----Round %d------\n", m_roundCount);
    if (!m_map) return out;
    for (mapObject* object : m_map->getActiveMapObjects()) {
        // Only objects whose action type is above ACTION_NONE are listed, one line each.
        if (object->getActionType() > ACTION_NONE) out += object->getAction() + "\n";
    }
    return out;
}

}  // namespace CorvaneBattle
