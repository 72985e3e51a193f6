// Auras: lasting area effects that an owner spreads over the objects around
// it, all held by the map's aura manager.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvaneBattle {

class gamemap;
class mapObject;
class TableValueRecord;

class mapAura {
public:
    mapAura(int effectId, int type, int ownerId, const int (&data)[6]);

    int getEffectID() const { return m_effectId; }
    int getType() const { return m_type; }
    // Tag of the object that spreads the aura.
    int getOwnerID() const { return m_ownerId; }
    // i = 0 for "data1" up to 5 for "data6"; any other index gives 0.
    int getData(int i) const { return i >= 0 && i < 6 ? m_data[i] : 0; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }

    // Tags the aura covers as of the last refresh, in the order found.
    std::vector<int>& coveredTags() { return m_coveredTags; }
    const std::vector<int>& coveredTags() const { return m_coveredTags; }
    bool isCovering(int tag) const;

    // Steps of the refresh (aura_steps.cpp).
    std::string onResetEffectMapObject(gamemap* map, mapObject* owner);
    std::string onCancelEffectMapObject(gamemap* map, mapObject* owner);
    std::string onCoverMapObject(mapObject* owner, mapObject* object);
    std::string onMisCoverMapObject(mapObject* owner, mapObject* object);

private:
    int m_effectId;
    int m_type;
    int m_ownerId;
    int m_data[6];
    std::vector<int> m_coveredTags;
    bool m_valid = true;
};

class mapAuraMgr {
public:
    using AuraList = std::vector<std::unique_ptr<mapAura>>;

    explicit mapAuraMgr(gamemap* map);
    ~mapAuraMgr();
    mapAuraMgr(const mapAuraMgr&) = delete;
    mapAuraMgr& operator=(const mapAuraMgr&) = delete;

    // 1 when an aura was made; 0 when the effect row does not exist or its
    // type already holds an aura of that effect and owner.
    int addAura(int effectId, int ownerId);
    // addAura with the row already looked up.
    int addAuraFromRecord(int effectId, const TableValueRecord& row, int ownerId);

    // Recomputes every aura; the records of the refresh (aura_manager.cpp).
    std::string refreshAuraEffect();

    // Sum of getData(index) over the auras of that type covering the tag.
    int getDataWithAuraType(int type, int tag, int index) const;
    // First aura of that type, in the order added, covering the tag.
    mapAura* getAuraByType(int type, int tag) const;

    gamemap* getMap() const { return m_map; }
    std::map<int, AuraList>& getAuras() { return m_auras; }
    const std::map<int, AuraList>& getAuras() const { return m_auras; }

private:
    std::map<int, AuraList> m_auras;  // aura type -> auras in the order added
    gamemap* m_map;
};

}  // namespace CorvaneBattle
