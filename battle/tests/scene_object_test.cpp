// Scene objects: types and solidity, the holder, the building hit of units,
// the scene object's effect interpreter and formula, the destroy heal.
#include <gtest/gtest.h>

#include "battle/scene_object.h"
#include "combat_test_support.h"

namespace {

using namespace CorvaneBattle;
using namespace combat_testing;

// The id under which SetUp registers the barrier list. The tests rely on the house type being in
// that list and the tree type not, as the breaker and destroy-heal cases show.
constexpr int kHouseList = 41;  // barrier list {7, 11}

// Builds a status row for effectId with columns data1 to data6 and adds it to the object's
// coexisting table for `owner` with power 0. It goes in without addStatus, so effectId needs no
// effect row. It returns whatever status the manager then reports first for `type`.
mapObjStatus* giveStatusRow(mapObject& object, int effectId, int type, int owner, std::vector<int> data) {
    TableValueRecord row;
    row.insert("id", effectId);
    row.insert("typeid", type);
    // Forces exactly six values: shorter lists are padded with zeros and longer ones are cut, so
    // every column from data1 to data6 exists.
    data.resize(6, 0);
    for (int i = 0; i < 6; ++i) row.insert("data" + std::to_string(i + 1), data[static_cast<size_t>(i)]);
    mapObjStatusMgr* mgr = object.getStatusMgr();
    mgr->addCoexistStatus(mgr->getTable()[STATUS_COEXIST], &row, owner, 0);
    return mgr->getStatusByType(type);
}

class SceneObjectTest : public CombatTest {
protected:
    // SetUp registers the barrier list from tab-separated text: a header, a "-" line, then the
    // row. Effect 801 lands a fixed 40 on a scene object. 802 is a heal that a scene object
    // answers but ignores. 803 goes through the damage formula, as
    // FormulaNeverMissesAndUsesPlainDefences traces.
    void SetUp() override {
        CombatTest::SetUp();
        const std::string barriers = "id\ttypes\n-\n" + std::to_string(kHouseList) + "\t7,11\n";
        // ASSERT inside SetUp stops the setup here, so no effect rows are added if the barrier
        // text is refused.
        ASSERT_TRUE(BattleData::getInstance()->readBarrierFromData(bytes(barriers), barriers.size()));
        addEffectRow(801, SKILL_EFFECT_COMATK, {0, 40});
        addEffectRow(802, SKILL_EFFECT_HEAL, {100, 0});
        addEffectRow(803, SKILL_EFFECT_COMATK, {0, 0, 100});
    }

    // Adds a scene object to the test map and gives it a tag, a type, full life (current equal to
    // total) and a position, which defaults to (3,3).
    mapSceneObject* scene(int tag, int type, int life, int x = 3, int y = 3) {
        auto* s = static_cast<mapSceneObject*>(map.addMapObject(std::make_unique<mapSceneObject>(), true));
        s->setTag(tag);
        s->setSceneObjectType(type);
        s->setTotalLife(life);
        s->setCurLife(life);
        s->setPosition(x, y);
        return s;
    }
};

// setSceneObjectType keeps known types and stores 0 ("none") for out-of-range ones such as 18 and
// -1. Solidity follows the stored type: magma, monsterTrap and water are passable, while none,
// tree, house, treasure and commonTrap are solid.
TEST(SceneObjectType, NamesAndSolidity) {
    struct Case {
        int type;
        int stored;
        const char* name;
        bool solid;
    };
    const Case cases[] = {
        {0, 0, "none", true},     {1, 1, "tree", true},    {3, 3, "magma", false},     {4, 4, "monsterTrap", false},
        {10, 10, "water", false}, {11, 11, "house", true}, {13, 13, "treasure", true}, {17, 17, "commonTrap", true},
        {18, 0, "none", true},    {-1, 0, "none", true},
    };
    for (const Case& c : cases) {
        mapSceneObject object;
        // A fresh object is not solid, yet type 0 becomes solid once it is set, so solidity is
        // decided by setSceneObjectType and not by the default type.
        EXPECT_FALSE(object.isSolid());  // until its type says so
        object.setSceneObjectType(c.type);
        EXPECT_EQ(object.getSceneObjectType(), c.stored) << c.type;
        EXPECT_STREQ(object.getSceneObjectTypeStr(), c.name) << c.type;
        EXPECT_EQ(object.isSolid(), c.solid) << c.type;
    }
    EXPECT_STREQ(GROUNDTYPE_MAGMA, "magma");
    EXPECT_STREQ(gamemap::GROUNDTYPELIST[15], "healPotion");
}

// Each setEffectObj with the same unit adds one turn, so three calls give 3, and the owned race
// becomes the unit's race. Clearing with nullptr resets the count to 0 and the race to -1, while a
// fresh object reports race 0.
TEST(SceneObjectHolder, TurnsAndRace) {
    mapSceneObject treasure;
    mapControlledObject unit;
    unit.setRaceType(2);
    EXPECT_EQ(treasure.getOwnedRace(), 0);
    for (int i = 0; i < 3; ++i) treasure.setEffectObj(&unit);
    EXPECT_EQ(treasure.getEffectTurnCounts(), 3);
    EXPECT_EQ(treasure.getOwnedRace(), 2);
    EXPECT_EQ(treasure.getEffectObj(), &unit);
    treasure.setEffectObj(nullptr);
    EXPECT_EQ(treasure.getEffectTurnCounts(), 0);
    EXPECT_EQ(treasure.getOwnedRace(), -1);
    EXPECT_EQ(treasure.getEffectObj(), nullptr);
}

// Effect 801 removes a fixed 40 whatever the stats. An effect of another type (802) or an id with
// no row (9999) still returns a record for tag 30 but changes no life.
TEST_F(SceneObjectTest, PlainAttackAndOtherEffects) {
    mapControlledObject* attacker = addUnit(map, 5, 1, 1, 1, 100);
    mapSceneObject* rock = scene(30, SCENE_OBJECT_TYPE_ROCK, 100);
    EXPECT_EQ(rock->applyEffectByID(attacker, 801), "[801,[[30,0,0,2,40]]]");
    EXPECT_EQ(rock->getCurLife(), 60);
    EXPECT_EQ(rock->applyEffectByID(attacker, 802), "[802,[[30,0,-1,2,0]]]");
    EXPECT_EQ(rock->applyEffectByID(attacker, 9999), "[9999,[[30,0,-1,2,0]]]");
    EXPECT_EQ(rock->getCurLife(), 60);
    EXPECT_TRUE(rock->isOnPos(3, 3));  // only its life changes
    EXPECT_EQ(attacker->getActionType(), ACTION_NONE);
    const std::string dump = rock->dumpToString();
    // The dump ends with current over total life: its last 13 characters are exactly
    // "Life(60/100)\n".
    EXPECT_EQ(dump.substr(dump.size() - 13), "Life(60/100)\n");

    // Life goes 60 to 20 and then would go to -20. It stops at 0, and the object stops being
    // valid.
    EXPECT_EQ(rock->applyEffectByID(attacker, 801), "[801,[[30,0,0,2,40]]]");
    EXPECT_EQ(rock->applyEffectByID(attacker, 801), "[801,[[30,0,0,2,40]]]");
    EXPECT_EQ(rock->getCurLife(), 0);
    EXPECT_FALSE(rock->isValid());
}

TEST_F(SceneObjectTest, FormulaNeverMissesAndUsesPlainDefences) {
    // Row 1001 unset: a unit receiver would miss every non-critical hit not
    // drawn 0. Rows 1004 and 1006 make the amount attack minus defence.
    setBattleParam(1004, 0, 1000, 1000, 1000, 2000, 0, 0);
    setBattleParam(1006, 1000, 1000, 0, 0, 0, 0, 0);
    mapControlledObject* attacker = addUnit(map, 5, 1, 1, 1, 100);
    attacker->setTotalPhysicalAttack(50);
    mapSceneObject* house = scene(31, SCENE_OBJECT_TYPE_HOUSE, 100);
    house->setTotalPhysicalDefense(10);
    // The draws are taken in this order: critical roll, hit roll, spread. With no critical the
    // amount is 50 attack minus 10 defence = 40, so life goes from 100 to 60.
    scripted_rand::push(100, 50);  // not critical
    scripted_rand::push(100, 99);  // the hit draw is made, never a miss
    scripted_rand::push(100, 0);   // spread
    EXPECT_EQ(house->applyEffectByID(attacker, 803), "[803,[[31,0,0,2,40]]]");
    EXPECT_EQ(house->getCurLife(), 60);

    // A critical roll of 0 doubles the amount to 80 and skips the hit roll, so only two draws are
    // queued. The record differs from the plain hit in its fourth field.
    scripted_rand::push(100, 0);  // critical: k = 2, no hit draw
    scripted_rand::push(100, 0);
    EXPECT_EQ(house->applyEffectByID(attacker, 803), "[803,[[31,0,0,1,80]]]");

    // Without the hit permission: immune.
    house->removeControlStatus(mapObj_Control_HIT);
    // Life is reset so the immune case can be checked. The formula still takes all three draws,
    // but the amount is 0 and life stays at 100.
    house->setCurLife(100);
    scripted_rand::push(100, 50);
    scripted_rand::push(100, 50);
    scripted_rand::push(100, 0);
    EXPECT_EQ(house->applyEffectByID(attacker, 803), "[803,[[31,0,0,5,0]]]");
    EXPECT_EQ(house->getCurLife(), 100);
}

TEST_F(SceneObjectTest, BuildingBreakerAgainstHouseAndTree) {
    mapControlledObject* breaker = addUnit(map, 5, 1, 1, 1, 100);
    breaker->setMaxTargetCount(1);
    // The second data value names the barrier list, so of the two targets only the house
    // qualifies.
    giveStatusRow(*breaker, 850, STATUS_DESTROYBUILDING, 5, {3, kHouseList, 25, 1});
    mapSceneObject* house = scene(31, SCENE_OBJECT_TYPE_HOUSE, 200);
    mapSceneObject* tree = scene(32, SCENE_OBJECT_TYPE_TREE, 200, 4, 4);

    EXPECT_EQ(breaker->requestBattleWithMapObject(house, battleRequestType_EffectTest, 0), "true");
    EXPECT_EQ(breaker->requestBattleWithMapObject(tree, battleRequestType_EffectTest, 0), "false");
    // The amount, 50, is 25 percent of the house's 200 total life rather than 801's fixed 40. The
    // record carries the status id 850, not 801.
    EXPECT_EQ(breaker->requestBattleWithMapObject(house, battleRequestType_EffectResult, 801), "[850,[[31,0,0,2,50]]]");
    EXPECT_EQ(house->getCurLife(), 150);
    // The same hit is kept as the breaker's action, wrapped with its tag 5.
    EXPECT_EQ(breaker->getAction(), "[5,4,[850,[[31,0,0,2,50]]]]");

    // No target count, or no status: refused; without the status nothing happens.
    breaker->setMaxTargetCount(0);
    // With a target count of 0, even a listed house is refused.
    EXPECT_EQ(breaker->requestBattleWithMapObject(house, battleRequestType_EffectTest, 0), "false");
    mapControlledObject* plain = addUnit(map, 6, 1, 1, 2, 100);
    plain->setMaxTargetCount(1);
    EXPECT_EQ(plain->requestBattleWithMapObject(house, battleRequestType_EffectTest, 0), "false");
    // Without the status, the result phase returns "" and the house keeps 150.
    EXPECT_EQ(plain->requestBattleWithMapObject(house, battleRequestType_EffectResult, 801), "");
    EXPECT_EQ(house->getCurLife(), 150);
}

TEST_F(SceneObjectTest, SceneObjectsNeverAcceptEachOther) {
    mapSceneObject* a = scene(31, SCENE_OBJECT_TYPE_HOUSE, 100);
    mapSceneObject* b = scene(32, SCENE_OBJECT_TYPE_TREE, 100, 4, 4);
    mapControlledObject* unit = addUnit(map, 5, 1, 1, 1, 100);
    for (auto phase : {battleRequestType_EffectTest, battleRequestType_EffectResult}) {
        // Between two scene objects both phases return "", and the target's life stays at 100.
        EXPECT_EQ(a->requestBattleWithMapObject(b, phase, 801), "");
    }
    EXPECT_EQ(b->getCurLife(), 100);
    // A unit accepts a scene object's effects.
    EXPECT_EQ(a->requestBattleWithMapObject(unit, battleRequestType_EffectTest, 0), "true");
}

// The status owner, 7, is what the triggered action starts with. The heal fires only when a killer
// is given and the destroyed type is in the list named by the fourth data value.
TEST_F(SceneObjectTest, DestroyHealOfTheBreaker) {
    mapControlledObject* killer = addUnit(map, 5, 1, 1, 1, 100);
    giveStatusRow(*killer, 851, STATUS_DESTROY_HEAL, 7, {3, 0, 10, kHouseList});
    mapSceneObject* house = scene(31, SCENE_OBJECT_TYPE_HOUSE, 40);
    mapSceneObject* tree = scene(32, SCENE_OBJECT_TYPE_TREE, 40, 4, 4);

    // Each updateCurLife call here takes all 40 life, which destroys the object.
    tree->updateCurLife(40, true, killer);  // a tree is not in the list
    EXPECT_TRUE(map.getTriggledActionList().empty());
    house->updateCurLife(40, true, nullptr);  // no killer
    EXPECT_TRUE(map.getTriggledActionList().empty());

    // The killer-less call has already destroyed the house, so its life is restored so that it can
    // be destroyed again, this time with a killer.
    house->setCurLife(40);
    house->updateCurLife(40, true, killer);
    ASSERT_EQ(map.getTriggledActionList().size(), 1u);
    // rfind with position 0 returning 0 is a prefix test on the one queued action.
    EXPECT_EQ(map.getTriggledActionList()[0].rfind("[7,4,0,[", 0), 0u);
    // The destroyed house stays on its map and is only marked invalid.
    EXPECT_EQ(house->getMap(), &map);  // it stays, invalid
    EXPECT_FALSE(house->isValid());
}

}  // namespace
