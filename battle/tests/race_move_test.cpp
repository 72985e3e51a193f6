#include <gtest/gtest.h>

#include "movement_support.h"

namespace CorvaneBattle {
namespace {

using movement_testing::addStatus;
using movement_testing::Board;
using movement_testing::TestUnit;

gamemap::raceMoveInfo entry(int direction, int a, int b) {
    gamemap::raceMoveInfo e;
    e.direction = direction;
    e.a = a;
    e.b = b;
    return e;
}

TEST(RaceMove, DirectionsOutsideTheTableMarchNobody) {
    for (int direction : {8, 9, -1, -8, 1000}) {
        SCOPED_TRACE(direction);
        Board board(10, 10);
        TestUnit* a = board.unit(12, 1, 2, 2);
        TestUnit* b = board.unit(13, 1, 3, 2);
        std::vector<mapObject*> candidates{a, b};
        board.map.beginRaceMove(1, entry(direction, 0, 9), candidates, board.sensitive());
        EXPECT_EQ(board.records(), "");
        EXPECT_EQ(candidates.size(), 2u);
        EXPECT_TRUE(a->isOnPos(2, 2));
        EXPECT_TRUE(b->isOnPos(3, 2));
        EXPECT_FALSE(board.map.getRaceMoveFlags()[1]);
    }
}

TEST(RaceMove, MarchersLeaveTheCandidates) {
    Board board(10, 10);
    TestUnit* own = board.unit(12, 1, 2, 2);
    TestUnit* enemy = board.unit(20, 2, 8, 8);
    std::vector<mapObject*> candidates{own, enemy};
    board.map.beginRaceMove(1, entry(0, 0, 9), candidates, board.sensitive());
    EXPECT_EQ(candidates, std::vector<mapObject*>{enemy});
    EXPECT_EQ(board.records(), "[12,3,[[2,3]]]");
}

TEST(RaceMove, EdgeOfTheMapIsABoundaryObstruction) {
    Board board(10, 10);
    TestUnit* edge = board.unit(12, 1, 4, 9);
    TestUnit* free = board.unit(13, 1, 1, 3);
    std::vector<mapObject*> candidates{edge, free};
    board.map.beginRaceMove(1, entry(0, 0, 20), candidates, board.sensitive());
    EXPECT_EQ(board.records(), "[12,6,1,\"boundary\"],[13,3,[[1,4]]]");
    EXPECT_TRUE(edge->isOnPos(4, 9));
    EXPECT_TRUE(free->isOnPos(1, 4));
    EXPECT_EQ(edge->getActionType(), ACTION_OBSTRUCT);
}

TEST(RaceMove, RedLineStopsTheStepThatCrossesIt) {
    // Direction 4 steps -1 in y; a 10, b 5; a controlled line of 20 keeps
    // the advanced bounds from being tried.
    struct Case {
        int y;
        const char* record;
        int endY;
    } cases[] = {
        {5, "[12,6,1,\"redline\"]", 5},
        {6, "[12,3,[[4,5]]]", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Board board(10, 20);
        board.map.setControlledLine(20);
        TestUnit* marcher = board.unit(12, 1, 4, c.y);
        std::vector<mapObject*> candidates{marcher};
        board.map.beginRaceMove(1, entry(4, 10, 5), candidates, board.sensitive());
        EXPECT_EQ(board.records(), c.record);
        EXPECT_EQ(marcher->getPositionY(), c.endY);
        EXPECT_FALSE(board.map.getRaceMoveFlags()[1]);
    }
}

TEST(RaceMove, ColumnOfTwo) {
    // Rear 12 at (2,4) behind front 13 at (2,5), marching +1 in y. The rear
    // is obstructed by the front only when the front cannot move.
    enum Front { Mobile, Unmovable, Blocked };
    struct Case {
        const char* name;
        Front front;
        bool rearFirst;
        const char* records;
        int rearY, frontY;
    } cases[] = {
        {"both move, rear listed first", Mobile, true, "[13,3,[[2,6]]],[12,3,[[2,5]]]", 5, 6},
        {"both move, front listed first", Mobile, false, "[13,3,[[2,6]]],[12,3,[[2,5]]]", 5, 6},
        {"front may not move, rear first", Unmovable, true, "[12,6,0,13]", 4, 5},
        {"front may not move, front first", Unmovable, false, "[12,6,0,13]", 4, 5},
        {"front blocked by an enemy", Blocked, true, "[13,6,0,20],[12,6,0,13]", 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board board(10, 10);
        TestUnit* rear = board.unit(12, 1, 2, 4);
        TestUnit* front = board.unit(13, 1, 2, 5);
        if (c.front == Unmovable) front->removeControlStatus(mapObj_Control_MOVE);
        if (c.front == Blocked) board.unit(20, 2, 2, 6);
        std::vector<mapObject*> candidates =
            c.rearFirst ? std::vector<mapObject*>{rear, front} : std::vector<mapObject*>{front, rear};
        board.map.beginRaceMove(1, entry(0, 0, 9), candidates, board.sensitive());
        EXPECT_EQ(board.records(), c.records);
        EXPECT_EQ(rear->getPositionY(), c.rearY);
        EXPECT_EQ(front->getPositionY(), c.frontY);
    }
}

TEST(RaceMove, EnemyUnitBehindTheRearBoundHoldsTheWholeMarch) {
    Board board(10, 10);
    TestUnit* marcher = board.unit(12, 1, 2, 4);
    board.unit(20, 2, 5, 1);  // y 1 < a 3
    std::vector<mapObject*> candidates{marcher};
    board.map.beginRaceMove(1, entry(0, 3, 9), candidates, board.sensitive());
    EXPECT_EQ(board.records(), "");
    EXPECT_TRUE(marcher->isOnPos(2, 4));
    EXPECT_EQ(marcher->getActionType(), ACTION_NONE);
}

TEST(RaceMove, EnemySceneObjectBehindTheRearBoundDoesNotHoldIt) {
    Board board(10, 10);
    TestUnit* marcher = board.unit(12, 1, 2, 4);
    board.scene(30, 2, 5, 1);
    std::vector<mapObject*> candidates{marcher};
    board.map.beginRaceMove(1, entry(0, 3, 9), candidates, board.sensitive());
    EXPECT_EQ(board.records(), "[12,3,[[2,5]]]");
}

TEST(RaceMove, AdvancedBoundsAreTriedFirst) {
    // Direction 0, a 2, b 5 on a height of 20. With a race move limit of 10
    // the bounds advance to 3..6 and the marcher at y 5 steps to 6; without
    // it (limit 0) the red line at 5 stops it.
    struct Case {
        int limit;
        const char* record;
        int endY;
        bool marched;
    } cases[] = {
        {10, "[12,3,[[4,6]]]", 6, true},
        {0, "[12,6,1,\"redline\"]", 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        Board board(10, 20);
        board.map.setRaceMoveLimit(c.limit);
        TestUnit* marcher = board.unit(12, 1, 4, 5);
        std::vector<mapObject*> candidates{marcher};
        board.map.beginRaceMove(1, entry(0, 2, 5), candidates, board.sensitive());
        EXPECT_EQ(board.records(), c.record);
        EXPECT_EQ(marcher->getPositionY(), c.endY);
        EXPECT_EQ(board.map.getRaceMoveFlags()[1], c.marched);
    }
}

TEST(RaceMove, FailedAdvanceFallsBackToTheEntryAndMayApplyNothing) {
    // At y 6 the advanced red line (6) stops the marcher, so the advance
    // moves nobody up and fails; the plain entry leaves it above b 5, so the
    // formation is out of bounds and nothing is applied either.
    Board board(10, 20);
    board.map.setRaceMoveLimit(10);
    TestUnit* marcher = board.unit(12, 1, 4, 6);
    std::vector<mapObject*> candidates{marcher};
    board.map.beginRaceMove(1, entry(0, 2, 5), candidates, board.sensitive());
    EXPECT_EQ(board.records(), "");
    EXPECT_TRUE(marcher->isOnPos(4, 6));
    EXPECT_FALSE(board.map.getRaceMoveFlags()[1]);
}

TEST(RaceMove, WindWalkMovesTheRedLine) {
    // With wind walk the red line is controlled line + a - 2 = 8, and a lone
    // wind walker keeps the formation's rows at a..b.
    for (bool windWalk : {true, false}) {
        SCOPED_TRACE(windWalk);
        Board board(10, 10);
        board.map.setControlledLine(10);
        TestUnit* marcher = board.unit(12, 1, 1, 5);
        if (windWalk) addStatus(marcher, STATUS_WINDWALK);
        std::vector<mapObject*> candidates{marcher};
        board.map.beginRaceMove(1, entry(0, 0, 3), candidates, board.sensitive());
        EXPECT_EQ(board.records(), windWalk ? "[12,3,[[1,6]]]" : "");
        EXPECT_EQ(marcher->getPositionY(), windWalk ? 6 : 5);
    }
}

TEST(RaceMove, IsInControlledLine) {
    Board board(10, 10);
    TestUnit* unit = board.unit(12, 1, 0, 0);
    EXPECT_TRUE(board.map.isInControlledLine(unit, 0, 100));  // no hold entry for race 1

    board.map.setRaceMove(1, 0, 3, 7, race_move_type_holdPos);
    struct Case {
        int strategy, y;
        bool inside;
    } cases[] = {
        {1, 2, false}, {1, 3, true}, {1, 5, true}, {1, 7, true}, {1, 8, false}, {0, 5, false}, {2, 5, false},
    };
    for (const Case& c : cases) {
        unit->setActionStrategy(c.strategy);
        EXPECT_EQ(board.map.isInControlledLine(unit, 99, c.y), c.inside) << c.strategy << " " << c.y;
    }
    // Bounds given the other way round hold the same rows.
    board.map.setRaceMove(1, 0, 7, 3, race_move_type_holdPos);
    unit->setActionStrategy(1);
    EXPECT_TRUE(board.map.isInControlledLine(unit, 0, 3));
    EXPECT_FALSE(board.map.isInControlledLine(nullptr, 0, 3));
}

}  // namespace
}  // namespace CorvaneBattle
