// The map's aura manager: adding auras, reading their coverage and the
// refresh of the battle phase, in which each live aura recomputes what it
// covers and a dead owner's aura, or one marked used, is cancelled and
// destroyed.
#include "battle/aura.h"

#include "action_records.h"
#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/tables.h"

namespace CorvaneBattle {

mapAuraMgr::mapAuraMgr(gamemap* map) : m_map(map) {}

mapAuraMgr::~mapAuraMgr() = default;

// Looks up the effect row in table 0. A missing table or row returns 0 and adds nothing; otherwise
// the result of addAuraFromRecord is passed on.
int mapAuraMgr::addAura(int effectId, int ownerId) {
    TableValues* effects = TableValuesManager::getInstance()->getTableValues(0);
    const TableValueRecord* row = effects ? effects->getRecord(effectId) : nullptr;
    if (!row) return 0;
    return addAuraFromRecord(effectId, *row, ownerId);
}

// Auras are grouped by the row's typeid. The same effect from the same owner is refused with 0,
// but the same effect from another owner is added. data1 to data6 are copied in order, so
// getData(1) reads data2.
int mapAuraMgr::addAuraFromRecord(int effectId, const TableValueRecord& row, int ownerId) {
    const int type = row.getValue("typeid");
    AuraList& list = m_auras[type];
    for (const auto& aura : list) {
        if (aura->getEffectID() == effectId && aura->getOwnerID() == ownerId) return 0;
    }
    const int data[6] = {row.getValue("data1"), row.getValue("data2"), row.getValue("data3"),
                         row.getValue("data4"), row.getValue("data5"), row.getValue("data6")};
    list.push_back(std::make_unique<mapAura>(effectId, type, ownerId, data));
    return 1;
}

// Sums the value at index over every aura of the type that covers the tag. For example, two
// covering auras holding 10 and 15 give 25, and an unknown type gives 0. Validity is not checked
// here.
int mapAuraMgr::getDataWithAuraType(int type, int tag, int index) const {
    auto found = m_auras.find(type);
    if (found == m_auras.end()) return 0;
    long long sum = 0;
    for (const auto& aura : found->second) {
        if (aura->isCovering(tag)) sum += aura->getData(index);
    }
    return static_cast<int>(sum);
}

// Returns the first covering aura in the order of adding, or null, whether or not it is still
// valid.
mapAura* mapAuraMgr::getAuraByType(int type, int tag) const {
    auto found = m_auras.find(type);
    if (found == m_auras.end()) return nullptr;
    for (const auto& aura : found->second) {
        if (aura->isCovering(tag)) return aura.get();
    }
    return nullptr;
}

std::string mapAuraMgr::refreshAuraEffect() {
    std::vector<std::string> texts;
    for (auto& byType : m_auras) {
        AuraList& list = byType.second;
        // i only advances on a kept aura, because erasing moves the next aura into slot i. The
        // cancel text is taken before the erase destroys the aura. A null map leaves every owner
        // null, so every aura is cancelled.
        for (size_t i = 0; i < list.size();) {
            mapAura* aura = list[i].get();
            mapObject* owner = m_map ? m_map->getMapObjectByTag(aura->getOwnerID()) : nullptr;
            if (!owner || !owner->isValid() || !aura->isValid()) {
                texts.push_back(aura->onCancelEffectMapObject(m_map, owner));
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            texts.push_back(aura->onResetEffectMapObject(m_map, owner));
            ++i;
        }
    }
    return records::join(texts);
}

}  // namespace CorvaneBattle
