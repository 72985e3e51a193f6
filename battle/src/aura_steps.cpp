// One aura: its coverage and the steps of the refresh, in which it
// recomputes what it covers from its range around its owner, or is
// cancelled. Only life auras report covering and uncovering.
#include <algorithm>

#include "action_records.h"
#include "battle/aura.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/tables.h"

namespace CorvaneBattle {

namespace {

bool holds(const std::vector<int>& tags, int tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

// "[effect id,[[tag,EFFECT_AURA,1 or 0]]]", and the object's life recomputed
// with the coverage as it now stands.
std::string lifeAuraStep(const mapAura& aura, mapObject* object, int entered) {
    if (aura.getType() != AURA_MAXHP_UP || !object) return {};
    object->updateLife();
    return records::effectValue(aura.getEffectID(), object->getTag(), EFFECT_AURA, entered);
}

}  // namespace

mapAura::mapAura(int effectId, int type, int ownerId, const int (&data)[6])
    : m_effectId(effectId), m_type(type), m_ownerId(ownerId) {
    std::copy(data, data + 6, m_data);
}

bool mapAura::isCovering(int tag) const {
    return std::find(m_coveredTags.begin(), m_coveredTags.end(), tag) != m_coveredTags.end();
}

std::string mapAura::onCoverMapObject(mapObject*, mapObject* object) { return lifeAuraStep(*this, object, 1); }

std::string mapAura::onMisCoverMapObject(mapObject*, mapObject* object) { return lifeAuraStep(*this, object, 0); }

std::string mapAura::onResetEffectMapObject(gamemap* map, mapObject* owner) {
    std::vector<int> old;
    old.swap(m_coveredTags);

    std::vector<mapObject*> found;
    if (map && owner) {
        // The side is data2 read as a side: 0 the owner's own rule, 3 and
        // unknown values no filter.
        const rangeInfo* range = BattleData::getInstance()->getRangeInfo(getData(1));
        if (range) {
            owner->getMapObjectInRange(map->getSensitiveMapObject(), range, found, EFFECT_TARGET_TEST_VALID,
                                       getData(1));
        }
    }
    for (const mapObject* object : found) m_coveredTags.push_back(object->getTag());

    std::vector<std::string> steps;
    for (mapObject* object : found) {
        if (!holds(old, object->getTag())) steps.push_back(onCoverMapObject(owner, object));
    }
    for (int tag : old) {
        if (holds(m_coveredTags, tag)) continue;
        if (mapObject* object = map ? map->getMapObjectByTag(tag) : nullptr) {
            steps.push_back(onMisCoverMapObject(owner, object));
        }
    }
    return records::aura(owner ? owner->getTag() : m_ownerId, records::join(steps));
}

std::string mapAura::onCancelEffectMapObject(gamemap* map, mapObject* owner) {
    // The tags leave the coverage first, so that each recomputed life is
    // already without this aura.
    std::vector<int> old;
    old.swap(m_coveredTags);
    std::vector<std::string> steps;
    for (int tag : old) {
        if (mapObject* object = map ? map->getMapObjectByTag(tag) : nullptr) {
            steps.push_back(onMisCoverMapObject(owner, object));
        }
    }
    return records::join(steps);
}

}  // namespace CorvaneBattle
