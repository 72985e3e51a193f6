/*
 * Tests gamemap: its bounds and sensitive rectangle, lookups over active and inactive objects,
 * activating templates under fresh tags, priority sorting, team grouping, range queries filtered
 * by test bits and side, charm and chaos in side tests, placement checks, triggered action
 * strings, unlinking on deletion, race results, march tables and the dump. Objects are created
 * through addTest, which hands ownership to the map and keeps a raw pointer; the map's active,
 * inactive, activing and sensitive lists are inspected directly to see where each object ends up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "objects_test_support.h"

using namespace CorvaneBattle;
using namespace objects_testing;

namespace {

// The map takes the unique_ptr and returns a base pointer it owns; active chooses the active or
// inactive list.
testObject* addTest(gamemap& map, int tag, bool active = true) {
    auto* o = static_cast<testObject*>(map.addMapObject(std::make_unique<testObject>(), active));
    o->setTag(tag);
    return o;
}

}  // namespace

// A fresh map is 0 by 0; after setMapSize(5, 5) a cell is inside when 0 <= x < 5 and 0 <= y < 5,
// and the int and Point overloads agree.
TEST(GamemapTest, IsInMap) {
    gamemap map;
    EXPECT_FALSE(map.isInMap(0, 0));  // 0 x 0 until sized
    map.setMapSize(5, 5);
    const struct {
        int x, y;
        bool in;
    } cases[] = {{0, 0, true},  {4, 4, true},   {5, 0, false}, {-1, 2, false},
                 {0, 5, false}, {2, -1, false}, {4, 0, true},  {0, 4, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.isInMap(c.x, c.y), c.in) << c.x << "," << c.y;
        EXPECT_EQ(map.isInMap(Point(c.x, c.y)), c.in);
    }
}

// The sensitive rectangle includes both ends: (0, 0, 4, 6) covers x 0..4 and y 0..6, 5 * 7 = 35
// cells; size 0 by 0 is one cell; (-2, -2, 1, 1) is 2 * 2 = 4; a negative width covers nothing.
TEST(GamemapTest, SensitiveRectangleIncludesBothEnds) {
    const struct {
        int x, y, w, h;
        int cells;
    } cases[] = {{0, 0, 4, 6, 35}, {2, 3, 0, 0, 1}, {-2, -2, 1, 1, 4}, {1, 1, -1, 0, 0}};
    for (const auto& c : cases) {
        gamemap map;
        map.setSensitiveRange(c.x, c.y, c.w, c.h);
        int count = 0;
        for (int x = -10; x <= 20; ++x) {
            for (int y = -10; y <= 20; ++y) count += map.isInSensitiveRange(x, y) ? 1 : 0;
        }
        EXPECT_EQ(count, c.cells) << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
    gamemap wide;
    wide.setSensitiveRange(INT_MAX - 1, 0, 10, 0);  // the far bound stops at INT_MAX
    EXPECT_TRUE(wide.isInSensitiveRange(INT_MAX, 0));
    EXPECT_FALSE(wide.isInSensitiveRange(0, 0));
}

// With two active objects tagged 7 the first one added is found. Tag lookups look only at their
// own list, so inactive c is found only by getInactiveMapObjectByTag. At (2, 2) the active b is
// returned, not the inactive c. mapObjectCount and getMapObjectByIndex cover active objects only,
// and indexes outside 0..1 give null.
TEST(GamemapTest, LookupsByTagCellAndIndex) {
    gamemap map;
    testObject* a = addTest(map, 7);
    testObject* b = addTest(map, 7);
    testObject* c = addTest(map, 9, false);
    a->setPosition(1, 1);
    b->setPosition(2, 2);
    c->setPosition(2, 2);
    EXPECT_EQ(a->getMap(), &map);
    EXPECT_EQ(map.getMapObjectByTag(7), a);
    EXPECT_EQ(map.getMapObjectByTag(9), nullptr);
    EXPECT_EQ(map.getInactiveMapObjectByTag(9), c);
    EXPECT_EQ(map.getInactiveMapObjectByTag(7), nullptr);
    EXPECT_EQ(map.getMapObjectByPos(2, 2), b);  // valid or not
    EXPECT_EQ(map.getMapObjectByPos(3, 3), nullptr);
    EXPECT_EQ(map.mapObjectCount(), 2);
    EXPECT_EQ(map.getMapObjectByIndex(0), a);
    EXPECT_EQ(map.getMapObjectByIndex(1), b);
    EXPECT_EQ(map.getMapObjectByIndex(2), nullptr);
    EXPECT_EQ(map.getMapObjectByIndex(-1), nullptr);
}

// Activating with copy true clones the controlled template, with its total life, under tags 10001
// and 10002 and leaves the template inactive; a testObject cannot be cloned, so null comes back
// and it stays put. With copy false the scene object itself leaves the inactive list and takes the
// next tag, 10003. New objects wait in the activing list, not counted as active, until
// processActivingObject moves them over, where priority 5 puts 10003 ahead of the other two.
TEST(GamemapTest, ActivationTagsCountFrom10001) {
    gamemap map;
    auto* tpl = static_cast<mapControlledObject*>(map.addMapObject(std::make_unique<mapControlledObject>(), false));
    tpl->setTag(50);
    tpl->setTotalLife(80);
    mapObject* reserve = map.addMapObject(std::make_unique<mapSceneObject>(), false);
    reserve->setTag(60);
    testObject* odd = addTest(map, 70, false);

    mapObject* first = map.activeMapObjectByTag(50, true);
    mapObject* second = map.activeMapObjectByTag(50, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, tpl);
    EXPECT_EQ(first->getTag(), 10001);
    EXPECT_EQ(second->getTag(), 10002);
    EXPECT_EQ(first->getTotalLife(), 80);
    EXPECT_EQ(first->getMap(), &map);
    EXPECT_EQ(map.getInactiveMapObjectByTag(50), tpl);  // the template stays

    EXPECT_EQ(map.activeMapObjectByTag(70, true), nullptr);   // no copy of that class
    EXPECT_EQ(map.activeMapObjectByTag(99, false), nullptr);  // no such tag
    EXPECT_EQ(map.getInactiveMapObjectByTag(70), odd);

    EXPECT_EQ(map.activeMapObjectByTag(60, false), reserve);
    EXPECT_EQ(reserve->getTag(), 10003);
    EXPECT_EQ(map.getInactiveMapObjectByTag(60), nullptr);
    EXPECT_EQ(map.getInactiveMapObjects().size(), 2u);
    EXPECT_EQ(tagsOf(map.getActivingMapObjects()), (std::vector<int>{10001, 10002, 10003}));
    EXPECT_EQ(map.mapObjectCount(), 0);

    reserve->setActionPriority(5);
    map.processActivingObject();
    EXPECT_TRUE(map.getActivingMapObjects().empty());
    EXPECT_EQ(tagsOf(map.getActiveMapObjects()), (std::vector<int>{10003, 10001, 10002}));
}

// Higher priority comes first and equal priorities go by ascending tag: in the first case priority
// 3 gives tags 2 then 9, then 7 at priority 1. Duplicate tags are both kept.
TEST(GamemapTest, SortByPriorityThenTag) {
    const struct {
        std::vector<std::pair<int, int>> priorityTag;
        std::vector<int> order;
    } cases[] = {
        {{{1, 7}, {3, 9}, {3, 2}}, {2, 9, 7}},
        {{{0, 5}, {0, 4}, {0, 6}}, {4, 5, 6}},
        {{{-1, 1}, {2, 3}, {2, 3}, {10, 8}}, {8, 3, 3, 1}},
    };
    for (const auto& c : cases) {
        gamemap map;
        for (const auto& pt : c.priorityTag) addTest(map, pt.second)->setActionPriority(pt.first);
        map.sortMapObject();
        EXPECT_EQ(tagsOf(map.getActiveMapObjects()), c.order);
    }
}

// Each team number pairs a team with a position: 101 leads team 1, and 102 and 103 join it. Team 2
// has no leader, so 202 and 203 stay unattached. Two objects with 301 both claim leadership; the
// later one wins and takes 302. A negative number joins nothing.
TEST(GamemapTest, TeamsGroupUnderTheirLeader) {
    gamemap map;
    testObject* leader = addTest(map, 1);
    testObject* m1 = addTest(map, 2);
    testObject* m2 = addTest(map, 3);
    testObject* orphan1 = addTest(map, 4);
    testObject* orphan2 = addTest(map, 5);
    testObject* early = addTest(map, 6);
    testObject* late = addTest(map, 7);
    testObject* m3 = addTest(map, 8);
    testObject* none = addTest(map, 9);
    leader->setTeamNum(101);
    m1->setTeamNum(102);
    m2->setTeamNum(103);
    orphan1->setTeamNum(202);
    orphan2->setTeamNum(203);
    early->setTeamNum(301);
    late->setTeamNum(301);
    m3->setTeamNum(302);
    none->setTeamNum(-101);
    map.processTeamObject();

    EXPECT_TRUE(leader->isTeamObjectLeader());
    EXPECT_EQ(leader->getTeamObjects().size(), 2u);
    EXPECT_EQ(m1->getTeamOwnerMapObject(), leader);
    EXPECT_EQ(m2->getTeamOwnerMapObject(), leader);
    EXPECT_TRUE(m1->isTeamObjectMember());
    EXPECT_FALSE(leader->isTeamObjectMember());
    EXPECT_FALSE(orphan1->isTeamObjectMember());
    EXPECT_FALSE(orphan2->isTeamObjectMember());
    EXPECT_FALSE(early->isTeamObjectLeader());  // a later leader replaces it
    EXPECT_EQ(m3->getTeamOwnerMapObject(), late);
    EXPECT_FALSE(none->isTeamObjectMember());
}

// The members m1 and m2 lie in range while their leader at (9, 9) does not, yet the result lists
// the leader once in their place: requester 1, leader 10, loner 13.
TEST(GamemapTest, QueryReturnsTheLeaderOnceForItsMembers) {
    gamemap map;
    testObject* requester = addTest(map, 1);
    testObject* leader = addTest(map, 10);
    testObject* m1 = addTest(map, 11);
    testObject* m2 = addTest(map, 12);
    testObject* loner = addTest(map, 13);
    leader->setTeamNum(101);
    m1->setTeamNum(102);
    m2->setTeamNum(103);
    leader->setPosition(9, 9);
    m1->setPosition(1, 0);
    m2->setPosition(0, 1);
    loner->setPosition(1, 1);
    map.processTeamObject();
    const rangeInfo near = rectangleRange(0, 2, 2, 0);
    const std::vector<mapObject*> candidates = {requester, m1, leader, m2, loner};

    std::vector<mapObject*> out;
    map.getMapObjectInRange(candidates, requester, &near, out, 0, EFFECT_TARGET_ALL);
    EXPECT_EQ(tagsOf(out), (std::vector<int>{1, 10, 13}));

    // Results are appended; a leader already there is not added again, a
    // plain object is.
    std::vector<mapObject*> more = {leader, loner};
    map.getMapObjectInRange(candidates, requester, &near, more, 0, EFFECT_TARGET_ALL);
    EXPECT_EQ(tagsOf(more), (std::vector<int>{10, 13, 1, 13}));
}

// One row of the query table: test bits, side filter and the tags expected in order.
struct QueryCase {
    int test;
    int side;
    std::vector<int> tags;
};

// Each test bit removes one kind: SELF drops the requester, VALID the dead unit 4, ATTACK the
// refusing unit 5, and ALL drops the three. ENEMY keeps race 2 and ALLIANCE race 1. For this
// map-level query DEFAULT and the unknown side 7 filter nothing. The point-based overload must
// give the same lists, and a null range gives nothing.
TEST(GamemapTest, QueryTestBitsAndSides) {
    // 1: the requester (race 1); 2: ally; 3: enemy; 4: dead enemy; 5: enemy
    // that refuses the attack test; 6: enemy out of range.
    const QueryCase cases[] = {
        {0, EFFECT_TARGET_ALL, {1, 2, 3, 4, 5}},
        {EFFECT_TARGET_TEST_SELF, EFFECT_TARGET_ALL, {2, 3, 4, 5}},
        {EFFECT_TARGET_TEST_VALID, EFFECT_TARGET_ALL, {1, 2, 3, 5}},
        {EFFECT_TARGET_TEST_ATTACK, EFFECT_TARGET_ALL, {1, 2, 3, 4}},
        {EFFECT_TARGET_TEST_VALID | EFFECT_TARGET_TEST_SELF, EFFECT_TARGET_ALL, {2, 3, 5}},
        {EFFECT_TARGET_TEST_ALL, EFFECT_TARGET_ALL, {2, 3}},
        {0, EFFECT_TARGET_ENEMY, {3, 4, 5}},
        {0, EFFECT_TARGET_ALLIANCE, {1, 2}},
        {0, EFFECT_TARGET_DEFAULT, {1, 2, 3, 4, 5}},
        {0, 7, {1, 2, 3, 4, 5}},
        {EFFECT_TARGET_TEST_ALL, EFFECT_TARGET_ENEMY, {3}},
        {EFFECT_TARGET_TEST_ALL, EFFECT_TARGET_ALLIANCE, {2}},
        {EFFECT_TARGET_TEST_VALID, EFFECT_TARGET_ENEMY, {3, 5}},
        {EFFECT_TARGET_TEST_SELF, EFFECT_TARGET_ALLIANCE, {2}},
        {EFFECT_TARGET_TEST_ATTACK | EFFECT_TARGET_TEST_SELF, EFFECT_TARGET_ENEMY, {3, 4}},
    };
    gamemap map;
    std::vector<mapObject*> candidates;
    const int races[] = {1, 1, 2, 2, 2, 2};
    const int lives[] = {10, 10, 10, 0, 10, 10};
    for (int i = 0; i < 6; ++i) {
        testObject* o = addTest(map, i + 1);
        o->setRaceType(races[i]);
        o->setCurLife(lives[i]);
        o->setPosition(i, 0);
        candidates.push_back(o);
    }
    // Unit 6 leaves row y = 0 for (0, 5), which puts it out of range in every case.
    candidates[5]->setPosition(0, 5);
    auto* requester = static_cast<testObject*>(candidates[0]);
    // The requester refuses the attack test against unit 5 only.
    requester->refused.insert(candidates[4]);
    const rangeInfo range = rectangleRange(0, 1, 4, 0);

    for (const QueryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "test " << c.test << " side " << c.side);
        std::vector<mapObject*> out;
        map.getMapObjectInRange(candidates, requester, &range, out, c.test, c.side);
        EXPECT_EQ(tagsOf(out), c.tags);
        out.clear();
        map.getMapObjectInRange(candidates, Point(0, 0), Point(1, 1), &range, out, requester, c.test, c.side);
        EXPECT_EQ(tagsOf(out), c.tags);
    }

    std::vector<mapObject*> out;
    map.getMapObjectInRange(candidates, requester, nullptr, out, 0, EFFECT_TARGET_ALL);
    EXPECT_TRUE(out.empty());
}

// Called on an object, DEFAULT follows that object's max target count: 1 picks enemies ({3}), -1
// picks allies ({1, 2}). An explicit side overrides this.
TEST(GamemapTest, ObjectQueryUsesItsOwnSideForDefault) {
    gamemap map;
    std::vector<mapObject*> candidates;
    for (int i = 0; i < 3; ++i) {
        testObject* o = addTest(map, i + 1);
        o->setRaceType(i == 2 ? 2 : 1);
        o->setPosition(i, 0);
        candidates.push_back(o);
    }
    const rangeInfo range = rectangleRange(0, 0, 2, 0);
    const struct {
        int maxTargets;
        int side;
        std::vector<int> tags;
    } cases[] = {
        {1, EFFECT_TARGET_DEFAULT, {3}},
        {-1, EFFECT_TARGET_DEFAULT, {1, 2}},
        {-1, EFFECT_TARGET_ENEMY, {3}},
        {1, EFFECT_TARGET_ALL, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        candidates[0]->setMaxTargetCount(c.maxTargets);
        std::vector<mapObject*> out;
        candidates[0]->getMapObjectInRange(candidates, &range, out, 0, c.side);
        EXPECT_EQ(tagsOf(out), c.tags) << c.maxTargets << " " << c.side;
    }
}

TEST(GamemapTest, SideTestWithCharmAndChaos) {
    gamemap map;
    testObject* me = addTest(map, 1);
    testObject* ally = addTest(map, 2);
    testObject* enemy = addTest(map, 3);
    me->setRaceType(1);
    ally->setRaceType(1);
    enemy->setRaceType(2);
    EXPECT_TRUE(me->isEffectTargetType(enemy, EFFECT_TARGET_ENEMY));
    EXPECT_FALSE(me->isEffectTargetType(ally, EFFECT_TARGET_ENEMY));

    // Charm swaps sides: the real enemy counts as an ally and the ally as an enemy.
    TableValueRecord charm = effectRow(700, STATUS_CHARM, {2});
    giveStatus(*me, charm, 3);
    EXPECT_FALSE(me->isEffectTargetType(enemy, EFFECT_TARGET_ENEMY));
    EXPECT_TRUE(me->isEffectTargetType(ally, EFFECT_TARGET_ENEMY));
    EXPECT_TRUE(me->isEffectTargetType(enemy, EFFECT_TARGET_ALLIANCE));

    // Chaos accepts either side and draws one number per test.
    TableValueRecord chaos = effectRow(701, STATUS_CHAOS, {2});
    giveStatus(*me, chaos, 3);
    // Seeding 11 and taking three numbers records the third draw, so after reseeding, two side
    // tests must consume exactly the first two.
    std::srand(11);
    const int skip1 = std::rand();
    const int skip2 = std::rand();
    const int expected = std::rand();
    std::srand(11);
    EXPECT_TRUE(me->isEffectTargetType(enemy, EFFECT_TARGET_ALLIANCE));
    EXPECT_TRUE(me->isEffectTargetType(ally, EFFECT_TARGET_ENEMY));
    EXPECT_TRUE(me->isEffectTargetType(ally, EFFECT_TARGET_ALL));  // no draw for ALL
    EXPECT_EQ(std::rand(), expected);
    (void)skip1;
    (void)skip2;
}

// testPositionPlaced checks only the sensitive list and only objects that are solid and alive. The
// cell of the live solid rock is refused, but the dead object's cell, the non-solid grass, the far
// object outside the list, the mover's own cell and an empty cell are all free. A non-solid mover
// may stand on the rock.
TEST(GamemapTest, TestPositionPlacedLooksAtSensitiveSolidValidObjects) {
    gamemap map;
    testObject* mover = addTest(map, 1);
    testObject* rock = addTest(map, 2);
    testObject* dead = addTest(map, 3);
    testObject* grass = addTest(map, 4);
    testObject* far = addTest(map, 5);
    rock->setPosition(1, 0);
    rock->setCurLife(5);
    dead->setPosition(2, 0);
    grass->setPosition(3, 0);
    grass->setCurLife(5);
    grass->setSolid(false);
    far->setPosition(4, 0);
    far->setCurLife(5);
    mover->setPosition(5, 0);
    mover->setCurLife(5);
    map.getSensitiveMapObject() = {mover, rock, dead, grass};  // far is outside

    const struct {
        int x;
        bool solidMover, placed;
    } cases[] = {{0, true, true}, {1, true, false}, {2, true, true}, {3, true, true},
                 {4, true, true}, {5, true, true},  {1, false, true}};
    for (const auto& c : cases) {
        mover->setSolid(c.solidMover);
        EXPECT_EQ(map.testPositionPlaced(c.x, 0, mover), c.placed) << c.x;
    }
}

// Empty strings are not stored; the stored actions are joined with commas. The acted flag for a
// race turns true only when an active object of that race takes an action; the inactive b moving
// leaves race 2 false.
TEST(GamemapTest, TriggeredActionsAndActedFlags) {
    gamemap map;
    EXPECT_EQ(map.getTriggledAction(), "");
    map.addTriggledAction("");
    map.addTriggledAction("[1,4,0,[]]");
    map.addTriggledAction("");
    map.addTriggledAction("[2,9,3,1,5]");
    EXPECT_EQ(map.getTriggledActionList().size(), 2u);
    EXPECT_EQ(map.getTriggledAction(), "[1,4,0,[]],[2,9,3,1,5]");

    testObject* a = addTest(map, 1);
    testObject* b = addTest(map, 2, false);
    a->setRaceType(1);
    b->setRaceType(2);
    b->setAction(ACTION_MOVE, "%s", "");
    EXPECT_FALSE(map.getActedFlag(1));
    EXPECT_FALSE(map.getActedFlag(2));  // inactive objects do not count
    a->setAction(ACTION_CAST, "%s", "");
    EXPECT_TRUE(map.getActedFlag(1));
}

// Deleting m1 destroys it, which expires its alive token, and removes it from the active and
// sensitive lists (6 to 5), from the leader's team, from the summoner's list, and from the
// treasure's effect link. Deleting a leader or summoner clears the back-links of those it held,
// and deleting summoned also clears m2's one-way link. Only m2 and the treasure remain, 2 active
// objects.
TEST(GamemapTest, DeletionUnlinksTeamsSummonsAndHolders) {
    auto map = std::make_unique<gamemap>();
    testObject* leader = addTest(*map, 1);
    testObject* m1 = addTest(*map, 2);
    testObject* m2 = addTest(*map, 3);
    testObject* summoner = addTest(*map, 4);
    testObject* summoned = addTest(*map, 5);
    auto* treasure = static_cast<mapSceneObject*>(map->addMapObject(std::make_unique<mapSceneObject>(), true));
    leader->setTeamNum(101);
    m1->setTeamNum(102);
    m2->setTeamNum(103);
    map->processTeamObject();
    summoner->addSummonedObject(m1);
    m1->setSummonOwnerMapObject(summoner);
    summoner->addSummonedObject(summoned);
    summoned->setSummonOwnerMapObject(summoner);
    m2->addSummonedObject(summoned);  // a link one way only
    treasure->setEffectObj(m1);
    map->getSensitiveMapObject() = map->getActiveMapObjects();

    std::weak_ptr<const void> token = m1->aliveToken();
    EXPECT_FALSE(token.expired());
    map->deleteMapObject(m1);
    EXPECT_TRUE(token.expired());
    EXPECT_EQ(map->mapObjectCount(), 5);
    EXPECT_EQ(map->getMapObjectByTag(2), nullptr);
    EXPECT_EQ(map->getSensitiveMapObject().size(), 5u);
    EXPECT_EQ(leader->getTeamObjects().size(), 1u);
    EXPECT_EQ(summoner->getSummonedObjects().size(), 1u);
    EXPECT_EQ(treasure->getEffectObj(), nullptr);

    map->deleteMapObject(leader);
    EXPECT_EQ(m2->getTeamOwnerMapObject(), nullptr);
    EXPECT_FALSE(m2->isTeamObjectMember());

    map->deleteMapObject(summoner);
    EXPECT_EQ(summoned->getSummonOwnerMapObject(), nullptr);
    map->deleteMapObject(summoned);
    EXPECT_TRUE(m2->getSummonedObjects().empty());

    testObject outsider;
    map->deleteMapObject(&outsider);  // not the map's: left alone
    EXPECT_EQ(map->mapObjectCount(), 2);

    // The map deletes what is left, links and all.
    leader = addTest(*map, 6);
    m1 = addTest(*map, 7, false);
    leader->addTeamObject(m1);
    m1->setTeamOwnerMapObject(leader);
    token = leader->aliveToken();
    // Destroying the map deletes the remaining objects, the linked inactive one included.
    map.reset();
    EXPECT_TRUE(token.expired());
}

// The result is "[]" until initRaceStatus makes one entry per race in race order: race, status,
// move flag, acted flag. Race 2's move sets its last field; setting race 1's flag and status gives
// [1,2,1,0]; clearRaceMoveFlag zeroes only the move flags.
TEST(GamemapTest, RaceResultAndMarchTables) {
    gamemap map;
    EXPECT_EQ(map.getBattleResult(), "[]");
    testObject* a = addTest(map, 1);
    testObject* b = addTest(map, 2);
    a->setRaceType(2);
    b->setRaceType(1);
    map.initRaceStatus();
    EXPECT_EQ(map.getBattleResult(), "[[1,0,0,0],[2,0,0,0]]");
    a->setAction(ACTION_MOVE, "%s", "");
    map.getRaceMoveFlags()[1] = true;
    map.getRaceStatus()[1] = 2;
    EXPECT_EQ(map.getBattleResult(), "[[1,2,1,0],[2,0,0,1]]");
    map.clearRaceMoveFlag();
    EXPECT_EQ(map.getBattleResult(), "[[1,2,0,0],[2,0,0,1]]");

    // A manual move goes into the manual table and an auto move into the auto table; any other
    // type, here 7, goes into the hold position table.
    map.setRaceMove(1, 4, 9, 3, race_move_type_manual);
    map.setRaceMove(2, 0, 1, 2, race_move_type_auto);
    map.setRaceMove(3, 2, 5, 6, 7);
    ASSERT_EQ(map.getManualMarchTable().count(1), 1u);
    EXPECT_EQ(map.getManualMarchTable()[1].lowY, 1000);
    EXPECT_EQ(map.getAutoMarchTable()[2].b, 2);
    EXPECT_EQ(map.getHoldPositionTable()[3].a, 5);
}

// The dump prints the map's address via %p, its size, controlled line and move limit, each march
// entry, each object's own dump, then each race's status.
TEST(GamemapTest, DumpListsMapMarchObjectsAndRaces) {
    gamemap map;
    map.setMapSize(8, 9);
    map.setControlledLine(3);
    map.setRaceMoveLimit(4);
    map.setRaceMove(2, 4, 7, 1, race_move_type_manual);
    testObject* a = addTest(map, 12);
    a->setRaceType(2);
    map.initRaceStatus();
    char head[64];
    std::snprintf(head, sizeof head, "gamemap %p\n", static_cast<void*>(&map));
    EXPECT_EQ(map.dumpToString(), std::string(head) +
                                      "width 8 height 9 ControlledLine 3 RaceMoveLimit 4\n"
                                      "race 2, dir 4, range (7, 1)\n" +
                                      a->dumpToString() + "race 2, status 0\n");
}
