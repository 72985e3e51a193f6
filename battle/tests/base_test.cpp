/*
 * Checks the shared helpers: pinned enumeration values, Point ordering, the eight-direction table,
 * randGet, MulDiv, clamp, the line-cell walker and the battle parameter table. The randGet tests
 * reseed srand and compare with raw rand values, so each call must draw exactly one value. The
 * BattleParam tests change process-wide state and reset every row they write before they return.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "battle/base.h"

using namespace CorvaneBattle;

// Pins the numeric values that stored data and messages depend on, so any renumbering fails here.
TEST(Enumerations, SpotNumbers) {
    EXPECT_EQ(ACTION_DATA_SYN, 9);
    EXPECT_EQ(OBSTRUCT_GROUND, 1);
    EXPECT_EQ(EFFECT_ABSORB, 8);
    EXPECT_EQ(DAMAGE_IMMUNITY, 5);
    EXPECT_EQ(SKILL_EFFECT_SCARE, 22);
    EXPECT_EQ(SKILL_EFFECT_ACTIVE_HP_TRIGGER, 60);
    EXPECT_EQ(mapObj_Control_HIT, 4);
    EXPECT_EQ(STATUS_CROSS, 47);
    EXPECT_EQ(AURA_DEF, 53);
    EXPECT_EQ(EFFECT_TARGET_TEST_ALL, 65535);
    EXPECT_EQ(SCENE_OBJECT_TYPE_COMMONTRAP, 17);
    EXPECT_EQ(mapObj_dynamicObj, 1);
    EXPECT_EQ(battleRequestType_EffectResult, 1);
    EXPECT_EQ(move_strategy_autoPlayer, 2);
    EXPECT_EQ(race_move_type_holdPos, 2);
}

TEST(Point, ComparesFieldByField) {
    EXPECT_EQ(Point(1, 2), Point(1, 2));
    EXPECT_NE(Point(1, 2), Point(2, 1));
    // Ordering compares x first and looks at y only when x is equal.
    EXPECT_TRUE(Point(1, 5) < Point(2, 0));
    EXPECT_TRUE(Point(1, 0) < Point(1, 1));
    EXPECT_EQ(Point(), Point(0, 0));
}

// Direction 6, the step (+1,0), is the one the search tests read from path nodes.
TEST(Directions, Table) {
    const int x[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    const int y[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(_DELTA_X[d], x[d]) << d;
        EXPECT_EQ(_DELTA_Y[d], y[d]) << d;
    }
}

TEST(RandGet, FollowsRandOneValuePerCall) {
    const unsigned seed = 12345;
    std::srand(seed);
    std::vector<int> raw;
    for (int i = 0; i < 64; ++i) raw.push_back(std::rand());

    std::srand(seed);
    const int ns[] = {0, -3, 1, 2, 6, 101, 1000, INT_MAX, INT_MIN};
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Cycles n through the list, so every n is used on several raw values.
        const int n = ns[i % (sizeof ns / sizeof ns[0])];
        const int got = randGet(n);
        // A zero or negative n returns the raw rand value unchanged.
        if (n <= 0) {
            EXPECT_EQ(got, raw[i]) << "n=" << n;
        } else {
            // For a positive n, the raw value is divided by 2147483647/n+1. For n=6 the divisor is
            // 357913942, so a raw value of 1000000000 gives 2.
            EXPECT_EQ(got, static_cast<int>(raw[i] / (2147483647LL / n + 1))) << "n=" << n;
            EXPECT_GE(got, 0);
            EXPECT_LT(got, n);
        }
    }
}

TEST(RandGet, OneIsZeroAndStillConsumes) {
    std::srand(7);
    const int first = std::rand();
    const int second = std::rand();
    (void)first;
    std::srand(7);
    // randGet(1) returns 0 but still draws the first value, so the next call gets the second.
    EXPECT_EQ(randGet(1), 0);
    EXPECT_EQ(randGet(0), second);
}

TEST(RandGet, RangeOverManyDraws) {
    std::srand(99);
    for (int i = 0; i < 2000; ++i) {
        const int v = randGet(101);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 100);
    }
}

TEST(MulDiv, Cases) {
    struct Case {
        int a, b, c, expected;
    };
    // Division truncates toward zero: 21/2 gives 10 and -21/2 gives -10. The INT_MAX case needs a
    // product wider than 32 bits.
    const Case cases[] = {
        {7, 3, 2, 10},
        {-7, 3, 2, -10},
        {7, -3, -2, 10},
        {100000, 100000, 1000, 10000000},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
        {INT_MIN, 1, -1, INT_MIN},  // 2^31 cut to 32 bits
        {5, 5, 0, 0},               // no division by zero
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
    }
}

TEST(Clamp, Cases) {
    EXPECT_EQ(clamp(5, 0, 100), 5);
    EXPECT_EQ(clamp(-1, 0, 100), 0);
    EXPECT_EQ(clamp(101, 0, 100), 100);
    EXPECT_EQ(clamp(5, 10, 0), 0);  // hi wins
}

TEST(LinearGrating, Cases) {
    struct Case {
        Point from, to;
        std::vector<Point> cells;
    };
    // The start cell is never included and the end always is, so equal points give no cells.
    const Case cases[] = {
        {{0, 0}, {3, 1}, {{1, 0}, {2, 1}, {3, 1}}},
        {{0, 0}, {1, 3}, {{0, 1}, {1, 2}, {1, 3}}},
        {{2, 2}, {0, 0}, {{1, 1}, {0, 0}}},
        {{0, 0}, {2, -2}, {{1, -1}, {2, -2}}},
        {{4, 4}, {4, 4}, {}},
        {{0, 0}, {0, -3}, {{0, -1}, {0, -2}, {0, -3}}},
        {{0, 0}, {-3, 0}, {{-1, 0}, {-2, 0}, {-3, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<Point> out = {{9, 9}};  // appended to, not cleared
        getLinearGrating(c.from, c.to, out);
        std::vector<Point> expected = {{9, 9}};
        expected.insert(expected.end(), c.cells.begin(), c.cells.end());
        EXPECT_EQ(out, expected) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    }
}

TEST(BattleParam, StartsAtZeroAndStoresThousandths) {
    float p[7] = {9, 9, 9, 9, 9, 9, 9};
    getBattleParam(1013, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    for (float v : p) EXPECT_EQ(v, 0.0f);
    for (int id : {1001, 1006, 1013}) EXPECT_EQ(getBattleParamByIdx(id, 6), 0.0f) << id;

    // Values are stored in thousandths: 500 gives 0.5, -250 gives -0.25 and 1 gives 0.001.
    setBattleParam(1002, 500, -250, 1000, 0, 1, 2000, 3);
    EXPECT_FLOAT_EQ(getBattleParamByIdx(1002, 0), 0.5f);
    getBattleParam(1002, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    const float expected[7] = {0.5f, -0.25f, 1.0f, 0.0f, 0.001f, 2.0f, 0.003f};
    for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(p[i], expected[i]) << i;

    setBattleParam(1011, 1, 2, 3, 4, 5, 6, 7);
    EXPECT_FLOAT_EQ(getBattleParamByIdx(1011, 6), 0.007f);
    // Writing row 1011 leaves row 1010 at zero.
    EXPECT_EQ(getBattleParamByIdx(1010, 0), 0.0f);
    // Put back what the process starts with.
    for (int id : {1002, 1011}) setBattleParam(id, 0, 0, 0, 0, 0, 0, 0);
}

TEST(BattleParam, UnknownRowsAndColumns) {
    for (int id : {1000, 1007, 1008, 1009, 1014, 2000, 0, -1}) {
        // For an unknown row, a write is ignored, a read returns 1.0 and getBattleParam leaves its
        // outputs untouched.
        setBattleParam(id, 1, 1, 1, 1, 1, 1, 1);  // ignored
        EXPECT_EQ(getBattleParamByIdx(id, 0), 1.0f) << id;
        float p[7] = {4, 4, 4, 4, 4, 4, 4};
        getBattleParam(id, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
        for (float v : p) EXPECT_EQ(v, 4.0f) << id;
    }
    EXPECT_EQ(getBattleParamByIdx(2000, 3), 1.0f);
    // Known row, column outside 0-6 (an armour type of 0 or above 7).
    setBattleParam(1010, 100, 200, 300, 400, 500, 600, 700);
    // A column outside 0 to 6 reads as 1.0 even when the row holds other values.
    EXPECT_EQ(getBattleParamByIdx(1010, -1), 1.0f);
    EXPECT_EQ(getBattleParamByIdx(1010, 7), 1.0f);
    EXPECT_EQ(getBattleParamByIdx(1010, INT_MIN), 1.0f);
    setBattleParam(1010, 0, 0, 0, 0, 0, 0, 0);
}
