#include <gtest/gtest.h>

#include "battle/instance.h"
#include "battle/round_move.h"
#include "movement_support.h"

namespace CorvaneBattle {
namespace {

using movement_testing::Board;
using movement_testing::diamond;
using movement_testing::TestUnit;

// Reach 1 to look for targets, 20 to pick one out.
struct Ranges {
    rangeInfo search = diamond(1);
    rangeInfo active = diamond(20);
};

TEST(RoundMove, ApproachWalksTheFirstMovePointsOfThePath) {
    // Mover 12 at (4,4) and its target 20 at (4,8): the goal is (4,9), the
    // path (4,5), (4,6), (4,7), (3,8), (4,9) goes round the target.
    struct Case {
        int movePoints;
        const char* record;
        int endX, endY;
    } cases[] = {
        {2, "[12,3,[[4,5],[4,6]]]", 4, 6},
        {3, "[12,3,[[4,5],[4,6],[4,7]]]", 4, 7},
        {9, "[12,3,[[4,5],[4,6],[4,7],[3,8],[4,9]]]", 4, 9},
        {0, "[12,3,[]]", 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movePoints);
        Ranges r;
        Board board(10, 10);
        TestUnit* mover = board.unit(12, 1, 4, 4);
        mover->setRanges(&r.search, &r.active);
        mover->setMovePoint(c.movePoints);
        board.unit(20, 2, 4, 8);
        board.map.beginRoundMove(1, move_strategy_autoMonster);
        EXPECT_EQ(board.records(), c.record);
        EXPECT_TRUE(mover->isOnPos(c.endX, c.endY));
        EXPECT_EQ(mover->getActionType(), ACTION_MOVE);
    }
}

TEST(RoundMove, BoxedInMoverReportsAnEmptyStep) {
    Ranges r;
    Board board(10, 10);
    TestUnit* mover = board.unit(12, 1, 0, 0);
    mover->setRanges(&r.search, &r.active);
    board.unit(13, 1, 1, 0);
    board.unit(14, 1, 0, 1);
    board.unit(15, 1, 1, 1);
    for (mapObject* o : board.map.getActiveMapObjects()) {
        if (o != mover) o->removeControlStatus(mapObj_Control_MOVE);
    }
    board.unit(20, 2, 6, 6);
    board.map.beginRoundMove(1, move_strategy_autoMonster);
    EXPECT_EQ(board.records(), "[12,3,[]]");
    EXPECT_TRUE(mover->isOnPos(0, 0));
}

TEST(RoundMove, TargetInSearchRangeHoldsTheObject) {
    Ranges r;
    Board board(10, 10);
    TestUnit* holder = board.unit(12, 1, 4, 4);
    holder->setRanges(&r.search, &r.active);
    holder->setAction(ACTION_MOVE, "%s", "[]");
    board.unit(20, 2, 4, 5);
    board.map.beginRoundMove(1, move_strategy_autoMonster);
    EXPECT_EQ(board.records(), "");
    EXPECT_EQ(holder->getActionType(), ACTION_NONE);
    EXPECT_TRUE(holder->isOnPos(4, 4));
}

TEST(RoundMove, InvalidObjectsAreDeletedWhateverTheirRace) {
    Board board(10, 10);
    TestUnit* leader = board.unit(12, 1, 0, 0);
    TestUnit* deadMember = board.unit(13, 1, 1, 0);
    board.unit(20, 2, 5, 5)->setCurLife(0);
    board.scene(30, 3, 6, 6)->setCurLife(0);
    leader->setTeamNum(101);
    deadMember->setTeamNum(102);
    board.map.processTeamObject();
    ASSERT_TRUE(leader->isTeamObjectLeader());
    deadMember->setCurLife(0);

    board.map.beginRoundMove(1, move_strategy_manual);
    ASSERT_EQ(board.map.mapObjectCount(), 1);
    EXPECT_EQ(board.map.getMapObjectByIndex(0), leader);
    EXPECT_EQ(board.map.getMapObjectByTag(20), nullptr);
    EXPECT_EQ(board.map.getMapObjectByTag(30), nullptr);
    EXPECT_FALSE(leader->isTeamObjectLeader());  // the dead member left its team
    EXPECT_EQ(board.map.getSensitiveMapObject(), std::vector<mapObject*>{leader});
}

TEST(RoundMove, ManualModeWithoutAnEntryReportsOnlyPlacements) {
    Board board(10, 10);
    TestUnit* placed = board.unit(12, 1, 0, 0);
    TestUnit* idle = board.unit(13, 1, 3, 3);
    TestUnit* enemyPlaced = board.unit(20, 2, 8, 8);
    placed->setAction(ACTION_PLACE, "%d,%d", 2, 2);
    placed->setPosition(2, 2);
    enemyPlaced->setAction(ACTION_PLACE, "%d,%d", 8, 8);
    board.map.beginRoundMove(1, move_strategy_manual);
    EXPECT_EQ(board.records(), "[12,1,2,2]");
    EXPECT_TRUE(idle->isOnPos(3, 3));
    EXPECT_FALSE(placed->isActed());  // cleared for the moving race
    EXPECT_TRUE(enemyPlaced->isActed());
}

TEST(RoundMove, ManualMarchAndTablesAreClearedAfterThePhase) {
    Board board(10, 10);
    TestUnit* marcher = board.unit(12, 1, 2, 2);
    marcher->setAction(ACTION_PLACE, "%d,%d", 2, 2);
    board.map.setRaceMove(1, 0, 0, 9, race_move_type_manual);
    board.map.setRaceMove(1, 0, 0, 9, race_move_type_auto);
    board.map.setRaceMove(1, 0, 0, 9, race_move_type_holdPos);
    board.map.beginRoundMove(1, move_strategy_manual);
    // The marcher left own, so its placement is not reported again.
    EXPECT_EQ(board.records(), "[12,3,[[2,3]]]");
    EXPECT_TRUE(board.map.getManualMarchTable().empty());
    EXPECT_TRUE(board.map.getAutoMarchTable().empty());
    EXPECT_EQ(board.map.getHoldPositionTable().size(), 1u);
    board.map.beginRoundMove(1, move_strategy_manual);
    EXPECT_EQ(board.records(), "");
}

TEST(RoundMove, ManualMarchOnAdvancedBoundsSetsTheMarchedFlag) {
    // Bounds 2..5 advance to 3..6 (race move limit 10, height 20): the
    // marcher at y 5 steps to 6 and the race counts as marched. A march
    // trigger status is asked for its result (empty for now: no record).
    Board board(10, 20);
    board.map.setRaceMoveLimit(10);
    TestUnit* marcher = board.unit(12, 1, 4, 5);
    movement_testing::addStatus(marcher, SKILL_EFFECT_MARCH_TRIGGER);
    board.map.setRaceMove(1, 0, 2, 5, race_move_type_manual);
    board.map.beginRoundMove(1, move_strategy_manual);
    EXPECT_EQ(board.records().rfind("[12,3,[[4,6]]]", 0), 0u);
    EXPECT_TRUE(board.map.getRaceMoveFlags()[1]);
    board.map.clearRaceMoveFlag();
    EXPECT_FALSE(board.map.getRaceMoveFlags()[1]);
}

TEST(RoundMove, PlayerModePlacesOnlyTheFirstMoverThatFindsACell) {
    // Deployment rows 0..2, scanned from row 2 down and x upward. The enemy
    // at (5,3) is in reach (radius 1) from (5,2).
    Ranges r;
    Board board(10, 10);
    TestUnit* first = board.unit(12, 1, 0, 8);
    TestUnit* second = board.unit(13, 1, 1, 8);
    first->setRanges(&r.search, &r.active);
    second->setRanges(&r.search, &r.active);
    second->setAction(ACTION_MOVE, "%s", "[]");
    board.unit(20, 2, 5, 3);
    board.map.setRaceMove(1, 0, 0, 2, race_move_type_auto);
    board.map.beginRoundMove(1, move_strategy_autoPlayer);
    EXPECT_EQ(board.records(), "[12,1,5,2]");
    EXPECT_TRUE(first->isOnPos(5, 2));
    EXPECT_TRUE(second->isOnPos(1, 8));
    EXPECT_EQ(second->getActionType(), ACTION_MOVE);  // not processed in this call
}

TEST(RoundMove, PlayerModeMoverWithNoCellGoesBackAndWaits) {
    Ranges r;
    Board board(10, 10);
    TestUnit* mover = board.unit(12, 1, 7, 8);
    mover->setRanges(&r.search, &r.active);
    mover->setAction(ACTION_MOVE, "%s", "[]");
    // An own object that may not move never waits, so nothing is placed
    // again afterwards.
    board.unit(13, 1, 9, 9)->removeControlStatus(mapObj_Control_MOVE);
    board.unit(20, 2, 5, 9);
    board.map.setRaceMove(1, 0, 0, 2, race_move_type_auto);  // rows 0..2 reach nobody
    board.map.beginRoundMove(1, move_strategy_autoPlayer);
    EXPECT_EQ(board.records(), "");
    EXPECT_TRUE(mover->isOnPos(7, 8));
    EXPECT_EQ(mover->getActionType(), ACTION_NONE);
}

TEST(RoundMove, PlayerModeFallbackPlacesTheOwnObjectWithTheSmallestY) {
    Ranges r;
    Board board(10, 10);
    TestUnit* high = board.unit(12, 1, 3, 8);
    TestUnit* low = board.unit(13, 1, 6, 5);
    TestUnit* alsoLow = board.unit(14, 1, 8, 5);
    for (TestUnit* u : {high, low, alsoLow}) u->setRanges(&r.search, &r.active);
    board.unit(15, 1, 0, 2)->removeControlStatus(mapObj_Control_MOVE);
    board.unit(20, 2, 9, 9);
    // The first cell of row 2 is taken by 15; the march has a bad direction.
    board.map.setRaceMove(1, 8, 0, 2, race_move_type_auto);
    board.map.beginRoundMove(1, move_strategy_autoPlayer);
    // 15 cannot move, so not every own object waited: no fallback.
    EXPECT_EQ(board.records(), "");

    board.map.deleteMapObject(board.map.getMapObjectByTag(15));
    // A unit outside the sensitive rectangle holds (0,2): it blocks the
    // cell but no query sees it.
    board.map.setSensitiveRange(1, 0, 8, 9);
    board.unit(16, 3, 0, 2);
    board.map.setRaceMove(1, 8, 0, 2, race_move_type_auto);
    board.map.beginRoundMove(1, move_strategy_autoPlayer);
    EXPECT_EQ(board.records(), "[13,1,1,2]");
    EXPECT_TRUE(low->isOnPos(1, 2));
    EXPECT_TRUE(alsoLow->isOnPos(8, 5));
    EXPECT_TRUE(high->isOnPos(3, 8));
}

TEST(RoundMove, PlayerModeFallbackWithNoFreeCellLeavesTheObjectWaiting) {
    Ranges r;
    Board board(3, 10);
    TestUnit* mover = board.unit(12, 1, 1, 8);
    mover->setRanges(&r.search, &r.active);
    for (int x = 0; x < 3; ++x) board.unit(30 + x, 3, x, 0);
    board.map.setRaceMove(1, 8, 0, 0, race_move_type_auto);
    board.map.beginRoundMove(1, move_strategy_autoPlayer);
    EXPECT_EQ(board.records(), "");
    EXPECT_TRUE(mover->isOnPos(1, 8));
}

TEST(RoundMove, AutomaticMarchRunsWhenEveryOwnObjectWaits) {
    Ranges r;
    Board board(10, 10);
    TestUnit* a = board.unit(12, 1, 2, 5);
    TestUnit* b = board.unit(13, 1, 4, 6);
    a->setRanges(&r.search, &r.active);
    b->setRanges(&r.search, &r.active);
    board.unit(20, 2, 9, 0);
    // Deployment rows 8..9 never reach the enemy; the march steps +1 in y.
    board.map.setRaceMove(1, 0, 0, 9, race_move_type_auto);
    board.map.setRaceMove(1, 0, 8, 9, race_move_type_auto);
    // Bounds 8..9 make the march out of bounds: nothing applies, so the
    // object with the smallest y is placed at the first free cell of row 9.
    board.map.beginRoundMove(1, move_strategy_autoPlayer);
    EXPECT_EQ(board.records(), "[12,1,0,9]");

    Board wide(10, 10);
    TestUnit* c = wide.unit(12, 1, 2, 5);
    c->setRanges(&r.search, &r.active);
    wide.unit(20, 2, 9, 0);
    wide.map.setRaceMove(1, 0, 0, 9, race_move_type_auto);
    wide.map.beginRoundMove(1, move_strategy_autoPlayer);
    // Rows 9 down to 0: from (9,1) the enemy at (9,0) is first in reach.
    EXPECT_EQ(wide.records(), "[12,1,9,1]");
}

TEST(RoundMove, AutomaticMarchMovesTheWaitingFormation) {
    Ranges r;
    Board board(10, 10);
    TestUnit* a = board.unit(12, 1, 2, 5);
    TestUnit* b = board.unit(13, 1, 4, 6);
    a->setRanges(&r.search, &r.active);
    b->setRanges(&r.search, &r.active);
    board.unit(20, 2, 9, 9);  // not behind the rear bound 9
    // Bounds a 9 > b 0: no placement; the march (direction 4, -1 in y,
    // between 9 and 0) moves both.
    board.map.setRaceMove(1, 4, 9, 0, race_move_type_auto);
    board.map.setControlledLine(100);  // no advance
    board.map.beginRoundMove(1, move_strategy_autoPlayer);
    EXPECT_EQ(board.records(), "[12,3,[[2,4]]],[13,3,[[4,5]]]");
    EXPECT_TRUE(board.map.getAutoMarchTable().empty());
}

TEST(RoundMove, LockedTargetIsPreferredWhenNothingIsInReach) {
    Ranges r;
    rangeInfo shortReach = diamond(2);
    Board board(10, 10);
    TestUnit* mover = board.unit(12, 1, 0, 0);
    mover->setRanges(&r.search, &shortReach);
    TestUnit* far = board.unit(20, 2, 0, 9);
    mover->lockOn(far->getTag(), 2);
    board.map.beginRoundMove(1, move_strategy_autoMonster);
    EXPECT_EQ(board.records(), "[12,3,[[0,1]]]");
    EXPECT_EQ(mover->getLockedTurns(), 1);

    // The lock runs out: the next phase finds no target and waits.
    board.map.beginRoundMove(1, move_strategy_autoMonster);
    EXPECT_EQ(board.records(), "[12,3,[[0,2]]]");
    EXPECT_EQ(mover->getLockedTurns(), 0);
    board.map.beginRoundMove(1, move_strategy_autoMonster);
    EXPECT_EQ(board.records(), "");
    EXPECT_EQ(mover->getActionType(), ACTION_NONE);
    EXPECT_EQ(mover->getLockedTurns(), -1);
}

TEST(RoundMove, OthersAnswerMoversUpToTheirTargetNumber) {
    // Neither mover reaches anything; the enemy 20 sees both in its search
    // range (radius 9) but answers only one mover. With a search range of
    // radius 0 no goal holds the target, so the goal is the twelfth,
    // (0 + 2, 6 - 2).
    rangeInfo none = diamond(0);
    rangeInfo wide = diamond(9);
    Board board(10, 10);
    TestUnit* m1 = board.unit(12, 1, 0, 0);
    TestUnit* m2 = board.unit(13, 1, 1, 0);
    m1->setRanges(&none, &none);
    m2->setRanges(&none, &none);
    TestUnit* enemy = board.unit(20, 2, 0, 6);
    enemy->setRanges(&wide, &wide);
    enemy->setTargetNumber(1);
    board.map.beginRoundMove(1, move_strategy_autoMonster);
    EXPECT_EQ(board.records(), "[12,3,[[1,1]]]");
    EXPECT_EQ(m2->getActionType(), ACTION_NONE);
    EXPECT_TRUE(m2->isOnPos(1, 0));
}

TEST(RoundMove, NearestTargetInReachIsApproached) {
    Ranges r;
    Board board(12, 12);
    TestUnit* mover = board.unit(12, 1, 5, 5);
    mover->setRanges(&r.search, &r.active);
    board.unit(20, 2, 0, 11);   // distance 11
    board.unit(21, 2, 10, 8);   // distance 8
    board.unit(22, 2, 11, 11);  // distance 12
    board.map.beginRoundMove(1, move_strategy_autoMonster);
    EXPECT_EQ(board.records(), "[12,3,[[6,6]]]");
}

TEST(RoundMove, SortByDistanceMeasuresFromTheCurrentObject) {
    Board board(10, 10);
    TestUnit* from = board.unit(1, 1, 5, 5);
    TestUnit* near = board.unit(2, 1, 6, 7);  // 3
    TestUnit* far = board.unit(3, 1, 0, 0);   // 10
    pObjCur = from;
    EXPECT_TRUE(sortbyDistance(near, far));
    EXPECT_FALSE(sortbyDistance(far, near));
    EXPECT_FALSE(sortbyDistance(near, near));
    pObjCur = nullptr;
    EXPECT_FALSE(sortbyDistance(near, far));
}

TEST(RoundMove, InstanceCountsTheStepAndRunsThePhase) {
    instance battle;
    battle.setMapSize(10, 10);
    battle.setSensitiveRange(0, 0, 9, 9);
    mapObject* unit = battle.createNewMapObject(mapObj_actors, true);
    unit->setTag(12);
    unit->setRaceType(1);
    unit->setCurLife(10);
    mapObject* dead = battle.createNewMapObject(mapObj_actors, true);
    dead->setTag(13);
    battle.setMapObjectPosition(12, 3, 3);
    battle.setRaceMove(1, 0, 0, 9, race_move_type_manual);
    battle.beginRound();
    battle.beginRoundMove(1, move_strategy_manual);
    EXPECT_EQ(battle.getMapObjectAction(0), "[12,3,[[3,4]]]");
    EXPECT_EQ(battle.mapObjectCount(), 1);
    EXPECT_EQ(battle.dumpToString().rfind("round 1 step 1\n", 0), 0u);
}

}  // namespace
}  // namespace CorvaneBattle
