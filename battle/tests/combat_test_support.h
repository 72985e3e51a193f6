// Shared ground of the combat tests: scripted draws checked after each test,
// a clean battle parameter table, data rows added to the tables, and unit
// builders.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/aura.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/status.h"
#include "battle/tables.h"
#include "scripted_rand.h"

namespace combat_testing {

using namespace CorvaneBattle;

inline const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

inline void clearBattleParams() {
    for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 1010, 1011, 1012, 1013}) {
        setBattleParam(id, 0, 0, 0, 0, 0, 0, 0);
    }
}

// Adds a row to table 0 ("data/battleEffect"). Ids are unique per test: a
// table keeps the first row of an id.
inline void addEffectRow(int id, int type, std::vector<int> data, int atkTypeID = 0) {
    std::string text = "id\ttypeid\teffect\tatkTypeID\tdata1\tdata2\tdata3\tdata4\tdata5\tdata6\n-\n";
    text += std::to_string(id) + "\t" + std::to_string(type) + "\t0\t" + std::to_string(atkTypeID);
    data.resize(6, 0);
    for (int value : data) text += "\t" + std::to_string(value);
    text += "\n";
    TableValues* table = TableValuesManager::getInstance()->getTableValues(0);
    ASSERT_TRUE(table->readFromData(bytes(text), text.size()));
    const TableValueRecord* row = table->getRecord(id);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getValue("typeid"), type) << "effect id " << id << " used twice";
}

// Adds a row to table 4 ("data/battleSkillAttr").
inline void addSkillAttrRow(int id, int data1) {
    const std::string text = "id\tdata1\n-\n" + std::to_string(id) + "\t" + std::to_string(data1) + "\n";
    TableValues* table = TableValuesManager::getInstance()->getTableValues(4);
    ASSERT_TRUE(table->readFromData(bytes(text), text.size()));
    ASSERT_EQ(table->getRecord(id)->getValue("data1"), data1);
}

// Sets the coefficient row of a key (the last row of a key wins).
inline void setCoefficient(int key, const std::array<int, 8>& w) {
    std::string text = "id\tw1\tw2\tw3\tw4\tw5\tw6\tw7\tw8\n-\n" + std::to_string(key);
    for (int value : w) text += "\t" + std::to_string(value);
    text += "\n";
    ASSERT_TRUE(BattleTargetSelect::getInstance()->readCoefficientFromData(bytes(text), text.size()));
}

// Adds a range row (the first row of an id stays).
inline void addRange(int id, int type, const std::string& shape) {
    const std::string text =
        "rangeId\ttype\tshape\n-\n" + std::to_string(id) + "\t" + std::to_string(type) + "\t" + shape + "\n";
    ASSERT_TRUE(BattleData::getInstance()->readRangeFromData(bytes(text), text.size()));
}

// A status of the type on the object, caused by `owner`, with `turns` left
// and the given power and data2/data3.
inline mapObjStatus* giveStatus(mapObject& object, int effectId, int type, int owner, int power = 0, int turns = 3,
                                int data2 = 0, int data3 = 0) {
    TableValueRecord row;
    row.insert("id", effectId);
    row.insert("typeid", type);
    row.insert("data1", turns);
    row.insert("data2", data2);
    row.insert("data3", data3);
    mapObjStatusMgr* mgr = object.getStatusMgr();
    mgr->addCoexistStatus(mgr->getTable()[STATUS_COEXIST], &row, owner, power);
    return mgr->getStatusByType(type);
}

// An aura of the type owned by `owner` and covering the tags.
inline mapAura* giveAura(gamemap& map, int effectId, int type, int owner, std::vector<int> covered, int data2 = 0,
                         int data3 = 0) {
    TableValueRecord row;
    row.insert("id", effectId);
    row.insert("typeid", type);
    row.insert("data2", data2);
    row.insert("data3", data3);
    mapAuraMgr* auras = map.getMapAuraMgr();
    auras->addAuraFromRecord(effectId, row, owner);
    mapAura* aura = auras->getAuras()[type].back().get();
    aura->coveredTags() = covered;
    return aura;
}

inline mapControlledObject* addUnit(gamemap& map, int tag, int race, int x, int y, int life, int total = 0) {
    auto* unit = static_cast<mapControlledObject*>(map.addMapObject(std::make_unique<mapControlledObject>(), true));
    unit->setTag(tag);
    unit->setRaceType(race);
    unit->setPosition(x, y);
    unit->setTotalLife(total ? total : life);
    unit->setCurLife(life);
    return unit;
}

// Every test starts with no scripted draw and a clean parameter table, and
// must have used exactly the draws it scripted.
class CombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        scripted_rand::reset();
        clearBattleParams();
        map.setMapSize(10, 10);
    }
    void TearDown() override {
        EXPECT_EQ(scripted_rand::pending(), 0) << "scripted draws left";
        EXPECT_EQ(scripted_rand::unexpected(), 0) << "draws made beyond the script";
    }

    gamemap map;
};

}  // namespace combat_testing
