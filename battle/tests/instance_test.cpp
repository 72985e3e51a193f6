/*
 * Tests for the battle instance that wraps a game map. Each test makes a fresh instance through
 * newInstance, creates map objects through it, and checks its queries, round phases, record
 * joining, activation of inactive objects, dumps and release. The instance hands out raw mapObject
 * pointers that stay usable until the instance is destroyed or released. The round tests call
 * beginRound, then beginRoundMove for each race, then beginRoundBattle, in that order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/instance.h"
#include "battle/scene_object.h"
#include "objects_test_support.h"

using namespace CorvaneBattle;
using namespace objects_testing;

namespace {
// Takes ownership of the raw pointer from createInstance, so each instance is destroyed when its
// test ends, even when an ASSERT returns early.
std::unique_ptr<instance> newInstance() { return std::unique_ptr<instance>(createInstance("x")); }
}  // namespace

// A fresh instance answers zero counts, an empty action string and "[]" as the battle result.
// Index 0 is already past the end, so getMapObjectByIndex returns null.
TEST(InstanceTest, NewInstanceIsEmpty) {
    auto battle = newInstance();
    EXPECT_EQ(battle->getRoundCount(), 0);
    EXPECT_EQ(battle->getStepCount(), 0);
    EXPECT_EQ(battle->getTag(), 0);
    EXPECT_EQ(battle->mapObjectCount(), 0);
    EXPECT_EQ(battle->getMapObjectAction(0), "");
    EXPECT_EQ(battle->getBattleResult(), "[]");
    EXPECT_EQ(battle->getMapObjectByIndex(0), nullptr);
    battle->setTag(77);
    EXPECT_EQ(battle->getTag(), 77);
}

// Each row gives the kind passed in, the active flag, and whether a scene object should come back.
// Kinds 5 and -1 still produce a controlled unit. Only active objects count in mapObjectCount.
TEST(InstanceTest, CreatesObjectsByKind) {
    const struct {
        int kind;
        bool active;
        bool scene;
    } cases[] = {{mapObj_actors, true, false},
                 {mapObj_dynamicObj, false, true},
                 {mapObj_dynamicObj, true, true},
                 {5, true, false},
                 {-1, false, false}};
    for (const auto& c : cases) {
        // Labels failures with the kind, because two rows share mapObj_dynamicObj.
        SCOPED_TRACE(c.kind);
        auto battle = newInstance();
        mapObject* o = battle->createNewMapObject(c.kind, c.active);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->getMap(), battle->getMap());
        EXPECT_EQ(dynamic_cast<mapSceneObject*>(o) != nullptr, c.scene);
        EXPECT_EQ(dynamic_cast<mapControlledObject*>(o) != nullptr, !c.scene);
        EXPECT_EQ(o->getType(), c.scene ? mapObj_dynamicObj : mapObj_actors);
        EXPECT_EQ(o->getControlStatus(), c.scene ? 6 : 7);
        EXPECT_EQ(o->isSolid(), !c.scene);
        EXPECT_EQ(battle->mapObjectCount(), c.active ? 1 : 0);
        o->setTag(3);
        o->setCurLife(1);
        // Neither tag lookup finds a scene object. A unit is found by getMapObjectByTag only while
        // active, and by getInactiveMapObjectByTag only while inactive.
        if (c.scene) {
            EXPECT_EQ(battle->getMapObjectByTag(3), nullptr);  // a scene object is not a unit
            EXPECT_EQ(battle->getInactiveMapObjectByTag(3), nullptr);
        } else if (c.active) {
            EXPECT_EQ(battle->getMapObjectByTag(3), o);
            EXPECT_EQ(battle->getMapObjectByIndex(0), o);
        } else {
            EXPECT_EQ(battle->getInactiveMapObjectByTag(3), o);
            EXPECT_EQ(battle->getMapObjectByTag(3), nullptr);
        }
    }
}

// The lookup follows the class that was created, not getType. A unit retyped to mapObj_dynamicObj
// is still found, and a scene object retyped to mapObj_actors still is not.
TEST(InstanceTest, TheClassDecidesNotTheKind) {
    auto battle = newInstance();
    mapObject* unit = battle->createNewMapObject(mapObj_actors, true);
    unit->setTag(4);
    unit->setType(mapObj_dynamicObj);
    EXPECT_EQ(battle->getMapObjectByTag(4), unit);
    mapObject* scene = battle->createNewMapObject(mapObj_dynamicObj, true);
    scene->setTag(5);
    scene->setType(mapObj_actors);
    EXPECT_EQ(battle->getMapObjectByTag(5), nullptr);
}

// Placing tag 13, which no object has, changes nothing: the object keeps its default "[12,0]"
// record and position (0,0). Placing tag 12 writes an ACTION_PLACE record, moves the object and
// marks it acted.
TEST(InstanceTest, SetMapObjectPositionRecordsThePlacement) {
    auto battle = newInstance();
    mapObject* o = battle->createNewMapObject(mapObj_actors, true);
    o->setTag(12);
    battle->setMapObjectPosition(13, 4, 5);
    EXPECT_EQ(o->getAction(), "[12,0]");
    EXPECT_EQ(o->getPosition(), Point(0, 0));
    battle->setMapObjectPosition(12, 4, 5);
    EXPECT_EQ(o->getAction(), "[12,1,4,5]");
    EXPECT_EQ(o->getPosition(), Point(4, 5));
    EXPECT_TRUE(o->isActed());

    mapObject* scene = battle->createNewMapObject(mapObj_dynamicObj, true);
    scene->setTag(20);
    battle->setMapObjectPosition(20, -1, 2);  // any active object, scene ones too
    EXPECT_EQ(scene->getAction(), "[20,1,-1,2]");
}

// With no object tagged 1, both requests give an empty string. With an inactive unit tagged 1, the
// map request still gives an empty string, but it has already moved the caster to (2,3).
TEST(InstanceTest, SkillRequestsWithUnknownCastersAreEmpty) {
    auto battle = newInstance();
    EXPECT_EQ(battle->requestSkillResult(1, 100001, {2, 3}), "");
    EXPECT_EQ(battle->requestMapSkillResult(1, 100001, 2, 3), "");
    mapObject* caster = battle->createNewMapObject(mapObj_actors, false);
    caster->setTag(1);
    EXPECT_EQ(battle->requestMapSkillResult(1, 100001, 2, 3), "");
    EXPECT_EQ(caster->getPosition(), Point(2, 3));  // moved to the cell first
}

// Units with priorities 1, 3, 3 and tags 7, 9, 2 come out as 2, 9, 7 after the first round: higher
// priority first, and the tie ends with tag 2 ahead of 9. The battle result holds one
// "[race,0,0,0]" entry for each of races 1 and 2.
TEST(InstanceTest, RoundsSortOnceAndResetSteps) {
    auto battle = newInstance();
    const int priorities[] = {1, 3, 3};
    const int tags[] = {7, 9, 2};
    for (int i = 0; i < 3; ++i) {
        mapObject* o = battle->createNewMapObject(mapObj_actors, true);
        o->setActionPriority(priorities[i]);
        o->setTag(tags[i]);
        o->setRaceType(i == 0 ? 2 : 1);
        o->setCurLife(10);  // alive, so the movement phases keep them
    }
    battle->beginRound();
    EXPECT_EQ(battle->getRoundCount(), 1);
    EXPECT_EQ(tagsOf(battle->getMap()->getActiveMapObjects()), (std::vector<int>{2, 9, 7}));
    EXPECT_EQ(battle->getBattleResult(), "[[1,0,0,0],[2,0,0,0]]");

    battle->beginRoundMove(1, move_strategy_manual);
    battle->beginRoundMove(2, move_strategy_autoMonster);
    battle->beginRoundBattle();
    // After both races move and the battle phase runs over these three units, the step count reads
    // 3.
    EXPECT_EQ(battle->getStepCount(), 3);

    // Raising tag 7 to priority 10 does not reorder the list in round 2, so the sort happens only
    // in the first round. The second beginRound also resets the step count and clears race 1's
    // move flag.
    battle->getMapObjectByTag(7)->setActionPriority(10);
    battle->getMap()->getRaceMoveFlags()[1] = true;
    battle->beginRound();
    EXPECT_EQ(battle->getRoundCount(), 2);
    EXPECT_EQ(battle->getStepCount(), 0);
    EXPECT_EQ(tagsOf(battle->getMap()->getActiveMapObjects()), (std::vector<int>{2, 9, 7}));
    EXPECT_FALSE(battle->getMap()->getRaceMoveFlags()[1]);
}

// The first beginRound links the unit numbered 102 to the unit numbered 101 as its team owner.
TEST(InstanceTest, FirstRoundGroupsTeams) {
    auto battle = newInstance();
    mapObject* leader = battle->createNewMapObject(mapObj_actors, true);
    mapObject* member = battle->createNewMapObject(mapObj_actors, true);
    leader->setTeamNum(101);
    member->setTeamNum(102);
    battle->beginRound();
    EXPECT_EQ(member->getTeamOwnerMapObject(), leader);
}

// The map's phase records are joined with commas and empty entries are dropped. The index argument
// does not choose among them, since 3 and 0 give the same string.
TEST(InstanceTest, PhaseRecordsAreJoinedWithoutEmptyOnes) {
    auto battle = newInstance();
    std::vector<std::string>& results = battle->getMap()->getActionResult();
    results = {"[1,3,[[4,5]]]", "", "[2,0]"};
    EXPECT_EQ(battle->getMapObjectAction(0), "[1,3,[[4,5]]],[2,0]");
    EXPECT_EQ(battle->getMapObjectAction(3), battle->getMapObjectAction(0));
}

// Activating tag 40 with true returns a copy retagged 10001. The copy is not counted until
// processActivingObject runs. With false, the template itself is activated and retagged 10002, so
// a second lookup by tag 40 finds nothing.
TEST(InstanceTest, ActivationThroughTheInstance) {
    auto battle = newInstance();
    mapObject* tpl = battle->createNewMapObject(mapObj_actors, false);
    tpl->setTag(40);
    mapObject* copy = battle->activeMapObjectByTag(40, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTag(), 10001);
    EXPECT_EQ(battle->mapObjectCount(), 0);
    battle->processActivingObject();
    EXPECT_EQ(battle->mapObjectCount(), 1);
    EXPECT_EQ(battle->activeMapObjectByTag(40, false), tpl);
    EXPECT_EQ(tpl->getTag(), 10002);
    EXPECT_EQ(battle->activeMapObjectByTag(40, false), nullptr);
}

// The result dump prints a round header, then one line per record. Here b has no line, and c's
// empty DATA_SYN text gives "[3,9]". dumpToString is a "round R step S" line followed by the map's
// own dump.
TEST(InstanceTest, Dumps) {
    auto battle = newInstance();
    mapObject* a = battle->createNewMapObject(mapObj_actors, true);
    mapObject* b = battle->createNewMapObject(mapObj_actors, true);
    mapObject* c = battle->createNewMapObject(mapObj_dynamicObj, true);
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    a->setAction(ACTION_MOVE, "%s", "[[1,1]]");
    c->setAction(ACTION_DATA_SYN, "%s", "");
    battle->beginRound();
    EXPECT_EQ(battle->dumpResultString(), "-----Round 1------\n[1,3,[[1,1]]]\n[3,9]\n");
    const std::string dump = battle->dumpToString();
    EXPECT_EQ(dump, "round 1 step 0\n" + battle->getMap()->dumpToString());
}

// Team grouping links the member to the leader before release. The expired alive token then shows
// that release destroyed the member along with the map.
TEST(InstanceTest, ReleaseDeletesTheMapOnce) {
    auto battle = newInstance();
    mapObject* leader = battle->createNewMapObject(mapObj_actors, true);
    mapObject* member = battle->createNewMapObject(mapObj_actors, true);
    leader->setTeamNum(101);
    member->setTeamNum(102);
    battle->beginRound();
    std::weak_ptr<const void> token = member->aliveToken();
    battle->release();
    EXPECT_TRUE(token.expired());
    EXPECT_EQ(battle->getMap(), nullptr);
    // A second release must not delete the already freed map again.
    battle->release();
    // Released: nothing is touched and nothing is answered.
    EXPECT_EQ(battle->createNewMapObject(0, true), nullptr);
    EXPECT_EQ(battle->mapObjectCount(), 0);
    EXPECT_EQ(battle->getMapObjectAction(0), "");
    battle->beginRound();
    battle->beginRoundBattle();
}
