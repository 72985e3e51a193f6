// The map object base: construction and destruction with its links, the
// base behaviour of the virtual operations, its dump, ranges, action record,
// statuses, teams and summons, position and copies.
#include "battle/map_object.h"

#include <algorithm>
#include <cstdarg>

#include "action_records.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/skill_info.h"
#include "battle/status.h"
#include "battle/tables.h"
#include "text_format.h"

namespace CorvaneBattle {

namespace {

// Erasing goes through the iterator that erase returns, so every tag mapped to the gone object is
// removed, not just the first.
void eraseLinksTo(std::map<int, mapObject*>& links, const mapObject* gone) {
    for (auto it = links.begin(); it != links.end();) {
        if (it->second == gone) {
            it = links.erase(it);
        } else {
            ++it;
        }
    }
}

// Null prints as 0x0, like an address of 0.
std::string pointerText(const void* p) { return p ? formatText("%p", p) : std::string("0x0"); }

}  // namespace

// The status manager is given this object as its back-pointer. m_alive is a shared token made with
// the object, and the destructor drops it first, so any weak_ptr taken from it has expired before
// the links are torn down.
mapObject::mapObject()
    : m_statusMgr(std::make_unique<mapObjStatusMgr>(this)), m_alive(std::make_shared<const int>(0)) {}

mapObject::~mapObject() {
    m_alive.reset();
    // Everyone linked to this object forgets it, then the rest of its map.
    std::vector<mapObject*> linked;
    for (const auto& entry : m_teamMembers) linked.push_back(entry.second);
    for (const auto& entry : m_summonedObjects) linked.push_back(entry.second);
    // The two owners are pushed even when null; the loop below skips null entries and self. An
    // object reachable by several links is told more than once, which is harmless because
    // onMapObjectGone only clears entries.
    linked.push_back(m_teamOwner);
    linked.push_back(m_summonOwner);
    for (mapObject* other : linked) {
        if (other && other != this) other->onMapObjectGone(this);
    }
    // The map drops the object from its lists only after every linked object has forgotten it.
    if (m_map) m_map->removeFromLists(this);
}

// This is virtual; the scene object override also clears its effect holder.
void mapObject::onMapObjectGone(mapObject* gone) {
    if (m_teamOwner == gone) m_teamOwner = nullptr;
    if (m_summonOwner == gone) m_summonOwner = nullptr;
    eraseLinksTo(m_teamMembers, gone);
    eraseLinksTo(m_summonedObjects, gone);
}

// --- Base behaviour of the virtual operations ---

std::string mapObject::dumpToString() const {
    std::string out = formatText("%s\n", pointerText(this).c_str());
    appendText(out, "%s:%d ", "Tag", m_tag);
    appendText(out, "%s:%d,%d ", "pos", m_x, m_y);
    appendText(out, "%s:%d,%d ", "dir", m_dirX, m_dirY);
    appendText(out, "%s:%d \n", "raceType", m_raceType);
    // Each range prints as its pointer and its id, with id 0 when the range is null.
    appendText(out, "%s:%s %d\n", "TargetSearchRange", pointerText(m_targetSearchRange).c_str(),
               m_targetSearchRange ? m_targetSearchRange->id : 0);
    appendText(out, "%s:%s %d\n", "ActiveRange ", pointerText(m_activeRange).c_str(),
               m_activeRange ? m_activeRange->id : 0);
    appendText(out, "%s:%s\n", "Action", getAction().c_str());
    appendText(out, "%s:%d\n", "MovePoint", m_movePoint);
    appendText(out, "%s:%d\n", "AutoMove", m_autoMove ? 1 : 0);
    appendText(out, "%s:%d\n", "MaxTargetCount", m_maxTargetCount);
    appendText(out, "%s:%d\n", "ActionPriority", m_actionPriority);
    appendText(out, "%s:%d\n", "Solid", m_solid ? 1 : 0);
    appendText(out, "%s:", "Skill");
    // Each skill prints in brackets as its id and type followed by "(effectId rate) " pairs. For
    // example, skill 100001 of type 0 with effect 5 at rate 30 prints "[100001 0(5 30) ]".
    for (const auto& skill : m_skills) {
        out += "[";
        appendText(out, "%d %d", skill->getSkillID(), skill->getType());
        for (const skillEffect& effect : skill->getSkillEffectList()) {
            appendText(out, "(%d %d) ", effect.effectId, effect.rate);
        }
        out += "]";
    }
    out += "\n";
    return out;
}

// A base object counts as valid at all times; the scene object override requires life above 0.
bool mapObject::isValid() const { return true; }

// The base versions give empty text, 0 or true, which is the behaviour of any subclass that does
// not override them.
std::string mapObject::requestBattleWithMapObject(mapObject*, battleRequestType, int) { return {}; }

std::string mapObject::applyBattleWithMapObject(mapSceneObject*, battleRequestType, int) { return {}; }

std::string mapObject::applyBattleWithMapObject(mapControlledObject*, battleRequestType, int) { return {}; }

std::string mapObject::applyEffectByID(mapObject*, int) { return {}; }

std::string mapObject::requestEffectByID(int, Point) { return {}; }

std::string mapObject::applyStatusEffectByID() { return {}; }

int mapObject::calculateDamage(mapObject*, DamageKind&, int&, int, float, int, int) { return 0; }

std::string mapObject::applyEffectTypeDamage(DamageType, DamageKind, int&, int, mapObject*) { return {}; }

void mapObject::onDestory(mapObject*) {}

void mapObject::onAttack(mapObject*) {}

bool mapObject::checkAStarNode(const Point&) { return true; }

// The reason is cleared so that a caller sees empty text whenever the test passes.
bool mapObject::testStandOnGround(int, int, std::string& reason) {
    reason.clear();
    return true;
}

// --- Ranges ---

void mapObject::setTargetSearchRange(int rangeId) {
    // The pointer from the range table is stored as given. It may be null, and dumpToString prints
    // a null range as 0x0 with id 0.
    m_targetSearchRange = BattleData::getInstance()->getRangeInfo(rangeId);
}

void mapObject::setActiveRange(int rangeId) { m_activeRange = BattleData::getInstance()->getRangeInfo(rangeId); }

// --- Action record ---

void mapObject::setAction(int type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    m_actionText = vformatText(format, args);
    va_end(args);
    m_actionType = type;
    // These four types are recorded without marking the object as having acted; any other type
    // sets m_acted, which nothing here clears.
    if (type != ACTION_NONE && type != ACTION_STATUS_EFFECT && type != ACTION_AURA_EFFECT && type != ACTION_DATA_SYN) {
        m_acted = true;
    }
}

std::string mapObject::getAction() const { return records::object(m_tag, m_actionType, m_actionText); }

// --- Statuses ---

bool mapObject::testStatusEffect(int type) const { return m_statusMgr->testStatus(type); }

void mapObject::refreshStatusEffect() { m_statusMgr->refreshStatusEffect(); }

// --- Teams and summons ---

void mapObject::addTeamObject(mapObject* member) {
    // Members are keyed by tag, so a second member with the same tag replaces the first.
    if (member) m_teamMembers[member->getTag()] = member;
}

void mapObject::addSummonedObject(mapObject* summoned) {
    if (summoned) m_summonedObjects[summoned->getTag()] = summoned;
}

// This erases by tag; a tag that is not present leaves the map unchanged.
void mapObject::updateSummoningInfo(int tag) { m_summonedObjects.erase(tag); }

// --- Movement and copies ---

void mapObject::setPosition(int x, int y) {
    // The map is told first, while m_x and m_y still hold the old cell it must vacate.
    if (m_map) m_map->moveObject(this, m_x, m_y, x, y);
    m_x = x;
    m_y = y;
}

void mapObject::setMapOwner(gamemap* map) {
    // Giving the same map again is a no-op, so the object is not unplaced and placed again.
    if (map == m_map) return;
    if (m_map) m_map->unplaceObject(this);
    m_map = map;
    if (m_map) m_map->placeObject(this);
}

bool mapObject::randomMoveMapObject(int& x, int& y) {
    // The eight directions are tried in random order with no repeats, and each failed one is
    // erased. For example, a draw of 3 from 8 picks direction 3; if that cell fails, 7 directions
    // remain.
    std::vector<int> candidates = {0, 1, 2, 3, 4, 5, 6, 7};
    while (!candidates.empty()) {
        const int i = randGet(static_cast<int>(candidates.size()));
        const int direction = candidates[static_cast<size_t>(i)];
        x = m_x + _DELTA_X[direction];
        y = m_y + _DELTA_Y[direction];
        if (m_map && m_map->isInMap(x, y)) {
            mapObject* standing = m_map->getMapObjectByPos(x, y);
            std::string reason;
            // A cell is accepted when it is empty or its occupant is no longer valid, and the
            // ground test passes. When every direction fails, x and y still hold the last cell
            // tried.
            if ((!standing || !standing->isValid()) && testStandOnGround(x, y, reason)) return true;
        }
        candidates.erase(candidates.begin() + i);
    }
    return false;
}

std::unique_ptr<mapObject> mapObject::cloneObject(mapObject* source) {
    // A scene object's copy is a fresh default; nothing is taken from the source.
    if (dynamic_cast<mapSceneObject*>(source)) return std::make_unique<mapSceneObject>();
    if (auto* unit = dynamic_cast<mapControlledObject*>(source)) {
        auto copy = std::make_unique<mapControlledObject>();
        copy->copyContolledObjectProperties(unit);
        return copy;
    }
    // Any source that is neither a scene object nor a controlled object, null included, yields
    // null.
    return nullptr;
}

void mapObject::copyMapObjectProperties(mapObject* source) {
    if (!source || source == this) return;
    // The position is set before setMapOwner, so the move happens on this object's current map and
    // placement on the source's map uses the new coordinates.
    setPosition(source->m_x, source->m_y);
    m_raceType = source->m_raceType;
    m_dirX = source->m_dirX;
    m_dirY = source->m_dirY;
    m_movePoint = source->m_movePoint;
    m_autoMove = source->m_autoMove;
    m_maxTargetCount = source->m_maxTargetCount;
    m_actionPriority = source->m_actionPriority;
    m_totalLife = source->m_totalLife;
    m_curLife = source->m_curLife;
    m_baseLife = source->m_baseLife;
    m_unitLevel = source->m_unitLevel;
    m_actionStrategy = source->m_actionStrategy;
    m_armorType = source->m_armorType;
    m_teamNum = source->m_teamNum;
    m_activeRoundCount = source->m_activeRoundCount;
    setMapOwner(source->m_map);
    // addSkill(int, int) skips ids already held, and addSkillEffectInfo appends to the held skill
    // with that id. So on an object that already has a skill with a copied id, the effects are
    // added to its existing entry.
    for (const auto& skill : source->m_skills) {
        addSkill(skill->getSkillID(), skill->getType());
        for (const skillEffect& effect : skill->getSkillEffectList()) {
            addSkillEffectInfo(skill->getSkillID(), effect.effectId, effect.rate);
        }
    }
    // Aura, passive and default-skill id rules run only here, after every effect is in place,
    // because addSkill(int, int) does not apply them.
    initSkillInfo();
    m_targetSearchRange = source->m_targetSearchRange;
    m_activeRange = source->m_activeRange;
    // A new manager replaces the old one, so statuses held before, including any that
    // initSkillInfo just added, do not carry over.
    m_statusMgr = std::make_unique<mapObjStatusMgr>(this);
}

}  // namespace CorvaneBattle
