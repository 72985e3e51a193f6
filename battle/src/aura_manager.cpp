// The map's auras: adding them and reading their coverage.
#include "battle/aura.h"

#include <algorithm>

#include "battle/tables.h"

namespace CorvaneBattle {

mapAura::mapAura(int effectId, int type, int ownerId, const int (&data)[6])
    : m_effectId(effectId), m_type(type), m_ownerId(ownerId) {
    std::copy(data, data + 6, m_data);
}

bool mapAura::isCovering(int tag) const {
    return std::find(m_coveredTags.begin(), m_coveredTags.end(), tag) != m_coveredTags.end();
}

mapAuraMgr::mapAuraMgr(gamemap* map) : m_map(map) {}

mapAuraMgr::~mapAuraMgr() = default;

int mapAuraMgr::addAura(int effectId, int ownerId) {
    TableValues* effects = TableValuesManager::getInstance()->getTableValues(0);
    const TableValueRecord* row = effects ? effects->getRecord(effectId) : nullptr;
    if (!row) return 0;
    return addAuraFromRecord(effectId, *row, ownerId);
}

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

int mapAuraMgr::getDataWithAuraType(int type, int tag, int index) const {
    auto found = m_auras.find(type);
    if (found == m_auras.end()) return 0;
    long long sum = 0;
    for (const auto& aura : found->second) {
        if (aura->isCovering(tag)) sum += aura->getData(index);
    }
    return static_cast<int>(sum);
}

mapAura* mapAuraMgr::getAuraByType(int type, int tag) const {
    auto found = m_auras.find(type);
    if (found == m_auras.end()) return nullptr;
    for (const auto& aura : found->second) {
        if (aura->isCovering(tag)) return aura.get();
    }
    return nullptr;
}

}  // namespace CorvaneBattle
