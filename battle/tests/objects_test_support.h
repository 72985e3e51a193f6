// A minimal concrete map object for the tests, and small builders.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "battle/map_object.h"
#include "battle/status.h"
#include "battle/tables.h"

namespace objects_testing {

using namespace CorvaneBattle;

class testObject : public mapObject {
public:
    // Valid while its current life is above 0, like every real kind.
    bool isValid() const override { return m_curLife > 0; }

    // Accepts every target of an attack test except the refused ones.
    std::string requestBattleWithMapObject(mapObject* target, battleRequestType phase, int) override {
        if (phase == battleRequestType_EffectTest) return refused.count(target) ? "false" : "true";
        return {};
    }

    void onDestory(mapObject* killer) override {
        ++destroyed;
        lastKiller = killer;
    }

    void setTotalMagicDefense(int) override {}
    int getTotalMagicDefense() override { return 0; }
    void setTotalPhysicalDefense(int) override {}
    int getTotalPhysicalDefense() override { return 0; }
    void setTotalMagicAttack(int) override {}
    int getTotalMagicAttack() override { return 0; }
    void setTotalPhysicalAttack(int) override {}
    int getTotalPhysicalAttack() override { return 0; }
    void setTotalHeal(int) override {}
    int getTotalHeal() override { return 0; }
    void setTotalCureVal(int) override {}
    int getTotalCureVal() override { return 0; }

    std::set<const mapObject*> refused;
    int destroyed = 0;
    mapObject* lastKiller = nullptr;
};

// An effect row as the data tables would give it.
inline TableValueRecord effectRow(int id, int type, std::vector<int> data) {
    TableValueRecord row;
    row.insert("id", id);
    row.insert("typeid", type);
    row.insert("effect", STATUS_COEXIST);
    for (size_t i = 0; i < data.size() && i < 6; ++i) {
        row.insert("data" + std::to_string(i + 1), data[i]);
    }
    return row;
}

// Gives the object a status made from the row, caused by `owner`.
inline mapObjStatus* giveStatus(mapObject& object, const TableValueRecord& row, int owner) {
    mapObjStatusMgr* mgr = object.getStatusMgr();
    mgr->addCoexistStatus(mgr->getTable()[STATUS_COEXIST], &row, owner, 0);
    return mgr->getStatusByType(row.getValue("typeid"));
}

// A rectangle range from (x0, y0) to (x1, y1) relative to the origin, with
// y0 the larger y.
inline rangeInfo rectangleRange(int x0, int y0, int x1, int y1) {
    rangeInfo range;
    range.type = 4;
    range.list = {x0, y0, x1, y1};
    return range;
}

inline std::vector<int> tagsOf(const std::vector<mapObject*>& objects) {
    std::vector<int> tags;
    for (const mapObject* object : objects) tags.push_back(object ? object->getTag() : -1);
    return tags;
}

}  // namespace objects_testing
