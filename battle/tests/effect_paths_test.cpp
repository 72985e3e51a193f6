// Knock-back, blast, fixed path, combined effects, range effect, chain, step
// to the target, curve and the life-threshold trigger, with their path
// helpers.
#include <gtest/gtest.h>

#include "effects_test_support.h"

using namespace CorvaneBattle;
using namespace effects_testing;

namespace {

// Drives movement, path and area effects through applyEffectByID on a receiver and checks the
// returned record, the cells units end on, their life changes and which units lock onto the
// attacker. Most tests build a fresh 10 by 10 gamemap for each table case, so positions, life and
// locks from one case never reach the next; the rest add units to the fixture's own map. Random
// draws are queued ahead with scripted_rand::push, so the order of the pushes must match the order
// in which the interpreter draws. Rows 8011 (10 damage) and 8012 (20 damage) and range 820 come
// from SetUp and serve as the sub-effects in most tests.
class EffectPathsTest : public CombatTest {
protected:
    // Runs the base setup first, then adds the rows every test here relies on; the 10 and 20 that
    // 8011 and 8012 deal are the amounts that appear in the expected records.
    void SetUp() override {
        CombatTest::SetUp();
        addEffectRow(8011, SKILL_EFFECT_COMATK, {0, 10});
        addEffectRow(8012, SKILL_EFFECT_COMATK, {0, 20});
        addRange(820, 2, "0,0,1");  // the cell and its four side neighbours
    }
};

// Counts matches of piece in text, overlapping ones included, because each search restarts one
// character after the previous match rather than after its end: "aa" in "aaa" gives 2. An empty
// piece matches at every position, giving text.size() + 1.
size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace

// Tag 1 and tag 2 share race 1 and tag 3 has race 2, so each side rule is checked against an ally
// and an enemy of the attacker. Side 7 is not one of the named constants, and its row expects the
// same results as EFFECT_TARGET_DEFAULT.
TEST_F(EffectPathsTest, SideRulesOfPaths) {
    gamemap board;
    mapControlledObject* attacker = addUnit(board, 1, 1, 0, 0, 10);
    mapControlledObject* ally = addUnit(board, 2, 1, 1, 0, 10);
    mapControlledObject* enemy = addUnit(board, 3, 2, 2, 0, 10);
    // In every row a unit that is hit is not crossed, and a unit that is not hit is crossed, so
    // for each side the two checks are expected to be complements.
    const struct {
        int side;
        bool hitsAlly, hitsEnemy, crossesAlly, crossesEnemy;
    } cases[] = {
        {EFFECT_TARGET_DEFAULT, false, false, true, true},
        {EFFECT_TARGET_ENEMY, false, true, true, false},
        {EFFECT_TARGET_ALLIANCE, true, false, false, true},
        {EFFECT_TARGET_ALL, true, true, false, false},
        {7, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        EXPECT_EQ(ally->testPathEffect(attacker, c.side), c.hitsAlly);
        EXPECT_EQ(enemy->testPathEffect(attacker, c.side), c.hitsEnemy);
        EXPECT_EQ(ally->testCrossStatus(attacker, c.side), c.crossesAlly);
        EXPECT_EQ(enemy->testCrossStatus(attacker, c.side), c.crossesEnemy);
    }

    // A scene object is crossed unless the barrier list names its type. A null list and an empty
    // list both let the rock through, a list holding the rock stops it, and a list of trees only
    // lets it through.
    mapSceneObject* rock = addScene(board, 4, SCENE_OBJECT_TYPE_ROCK, 3, 0);
    barrierInfo empty;
    barrierInfo rocks;
    rocks.list = {SCENE_OBJECT_TYPE_TREE, SCENE_OBJECT_TYPE_ROCK};
    barrierInfo trees;
    trees.list = {SCENE_OBJECT_TYPE_TREE};
    EXPECT_TRUE(rock->testCrossStatus(nullptr));
    EXPECT_TRUE(rock->testCrossStatus(&empty));
    EXPECT_FALSE(rock->testCrossStatus(&rocks));
    EXPECT_TRUE(rock->testCrossStatus(&trees));
}

// Offset rows hold a direction, a distance and the collision effect to run when the push is
// stopped, with 0 meaning none. In the cases, direction 0 moves along +y. Direction -1 pushes away
// from an adjacent attacker, diagonally from (5,5) to (7,7) when the attacker is on (4,4), and
// behaves like direction 0 when the attacker is two cells off. Direction 9 pushes one cell away
// from (4,4), to (6,6).
TEST_F(EffectPathsTest, KnockBack) {
    addEffectRow(8001, SKILL_EFFECT_OFFSET, {0, 2, 8002});
    addEffectRow(8002, SKILL_EFFECT_COLLIDE, {30, 0, 20});  // 30 to the one hit, 20 to the hitter
    addEffectRow(8003, SKILL_EFFECT_OFFSET, {-1, 2, 8002});
    addEffectRow(8004, SKILL_EFFECT_OFFSET, {9, 1, 0});
    addEffectRow(8005, SKILL_EFFECT_OFFSET, {0, 2, 0});
    // receiverChange and blockerChange are measured from a life of 100, which is what the checks
    // below subtract.
    const struct {
        const char* what;
        int effect;
        Point attackerAt, receiverAt;
        bool blockerBehind;  // a valid unit on (5,6)
        std::string record;
        Point receiverEnd;
        int receiverChange, blockerChange;
    } cases[] = {
        // The receiver moves one cell, then hits itself: a self-collision
        // is charged once.
        {"against the edge", 8001, {5, 3}, {5, 8}, false, "[8001,[[2,4,5,9,[[8002,[[2,0,0,2,20]]]]]]]", {5, 9}, -20, 0},
        {"against a unit behind",
         8001,
         {5, 3},
         {5, 5},
         true,
         "[8001,[[2,4,5,5,[[8002,[[2,0,2,2,20],[3,0,0,2,30]]]]]]]",
         {5, 5},
         -20,
         -30},
        {"away from an attacker two cells off: direction 0",
         8003,
         {5, 3},
         {5, 5},
         false,
         "[8003,[[2,4,5,7,[]]]]",
         {5, 7},
         0,
         0},
        {"away from a neighbouring attacker", 8003, {4, 4}, {5, 5}, false, "[8003,[[2,4,7,7,[]]]]", {7, 7}, 0, 0},
        {"direction outside the table: away", 8004, {4, 4}, {5, 5}, false, "[8004,[[2,4,6,6,[]]]]", {6, 6}, 0, 0},
        {"on the edge without a collision effect", 8005, {5, 3}, {5, 9}, false, "[8005,[[2,4,5,9,[]]]]", {5, 9}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* attacker = addSensitiveUnit(board, 1, 1, c.attackerAt.x, c.attackerAt.y);
        mapControlledObject* receiver = addSensitiveUnit(board, 2, 2, c.receiverAt.x, c.receiverAt.y);
        // The blocker stands on (5,6), directly behind a receiver on (5,5) in direction 0. The
        // receiver cannot move at all, so 8002 runs at once and charges both units.
        mapControlledObject* blocker = c.blockerBehind ? addSensitiveUnit(board, 3, 1, 5, 6) : nullptr;
        EXPECT_EQ(receiver->applyEffectByID(attacker, c.effect), c.record);
        EXPECT_EQ(receiver->getPosition(), c.receiverEnd);
        EXPECT_EQ(receiver->getCurLife() - 100, c.receiverChange);
        if (blocker) {
            EXPECT_EQ(blocker->getCurLife() - 100, c.blockerChange);
        }
        // The attacker never takes collision damage. The 20 of 8002 goes to the pushed receiver
        // and the 30 to the unit it runs into.
        EXPECT_EQ(attacker->getCurLife(), 100);
        // Every case locks the receiver onto tag 1, whether it moved, collided or stayed put.
        EXPECT_EQ(receiver->getLockedObjectTag(), 1);
    }
}

// The path runs along y = 5 from the attacker on (0,5) to the receiver on (4,5), and every visited
// cell appears in the record. The two side values of a track row decide, by the rules tabulated in
// SideRulesOfPaths, which units on the path take 8011 and which end the path.
TEST_F(EffectPathsTest, FixedPathToTheReceiver) {
    addEffectRow(8020, SKILL_EFFECT_TARGET_FIXEDPATH, {8011});  // no track row
    addEffectRow(8021, SKILL_EFFECT_TARGET_FIXEDPATH, {8011});
    addTrackRow(8021, 0, 0, EFFECT_TARGET_ALL, EFFECT_TARGET_ENEMY);
    addEffectRow(8022, SKILL_EFFECT_TARGET_FIXEDPATH, {8011});
    addTrackRow(8022, 0, 0, EFFECT_TARGET_ENEMY, EFFECT_TARGET_ENEMY);
    const struct {
        const char* what;
        int effect;
        int middleRace;  // of the unit on (2,5)
        std::string record;
        int middleChange, receiverChange;
    } cases[] = {
        {"no track row: only the last cell is hit", 8020, 2,
         "[8020,[[2,4,[[1,5],[2,5],[3,5],[4,5,[[8011,[[2,0,0,2,10]]]]]]]]]", 0, -10},
        {"enemies hit, any unit stops", 8021, 2, "[8021,[[2,4,[[1,5],[2,5,[[8011,[[3,0,0,2,10]]]]]]]]]", -10, 0},
        {"an ally is passed without a hit", 8022, 1, "[8022,[[2,4,[[1,5],[2,5],[3,5],[4,5,[[8011,[[2,0,0,2,10]]]]]]]]]",
         0, -10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* attacker = addSensitiveUnit(board, 1, 1, 0, 5);
        mapControlledObject* middle = addSensitiveUnit(board, 3, c.middleRace, 2, 5);
        mapControlledObject* receiver = addSensitiveUnit(board, 2, 2, 4, 5);
        EXPECT_EQ(receiver->applyEffectByID(attacker, c.effect), c.record);
        EXPECT_EQ(middle->getCurLife() - 100, c.middleChange);
        EXPECT_EQ(receiver->getCurLife() - 100, c.receiverChange);
        EXPECT_EQ(middle->getLockedObjectTag(), 1);  // met on the path, hit or not
    }
}

// Track row 8025 uses barrier 81. The test expects the rock to be listed by that barrier and the
// spring trap not to be, so the rock ends the path on (2,5) while the trap is passed and the
// receiver on (4,5) still takes 10.
TEST_F(EffectPathsTest, FixedPathStopsAtABarrier) {
    addBarrier(81, "7");
    addEffectRow(8025, SKILL_EFFECT_TARGET_FIXEDPATH, {8011});
    addTrackRow(8025, 81, 1, 0, 0);
    for (int sceneType : {SCENE_OBJECT_TYPE_ROCK, SCENE_OBJECT_TYPE_SPRINGTRAP}) {
        SCOPED_TRACE(sceneType);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* attacker = addSensitiveUnit(board, 1, 1, 0, 5);
        addScene(board, 3, sceneType, 2, 5);
        mapControlledObject* receiver = addSensitiveUnit(board, 2, 2, 4, 5);
        const std::string record = receiver->applyEffectByID(attacker, 8025);
        // The scene object is hit (scene flag set); its own result is its
        // interpreter's.
        EXPECT_EQ(record.rfind("[8025,[[2,4,[[1,5],[2,5,[", 0), 0u) << record;
        const bool listed = sceneType == SCENE_OBJECT_TYPE_ROCK;
        // Cell (3,5) appears only when the path carried on past the scene object.
        EXPECT_EQ(record.find("[3,5]") != std::string::npos, !listed) << record;
        EXPECT_EQ(receiver->getCurLife(), listed ? 100 : 90);
    }
}

// Units stand on (5,5), the receiver, and on its side neighbours (4,5), (6,5) and (5,6). Chain
// rows hold a range, a count and a sub-effect, and a count of -1 walks all four cells. Range and
// blast rows hold a range, a factor and a sub-effect. A blast first deals formula damage to the
// receiver, 200 from a factor of 100 and physical attack 200, then runs 8011 on each unit it
// selects.
TEST_F(EffectPathsTest, ChainAndRangeAndBlast) {
    setPlainParams();
    addEffectRow(8030, SKILL_EFFECT_CHAIN_FIXEDPATH, {820, 2, 8011});
    addEffectRow(8031, SKILL_EFFECT_CHAIN_FIXEDPATH, {820, -1, 0});
    addEffectRow(8032, SKILL_EFFECT_CHAIN_FIXEDPATH, {829, 2, 8011});
    addEffectRow(8033, SKILL_EFFECT_RANGE_EFFECT, {820, 0, 8011});
    addEffectRow(8034, SKILL_EFFECT_BOMB, {820, 100, 8011});
    addEffectRow(8035, SKILL_EFFECT_BOMB, {829, 100, 8011});
    const struct {
        const char* what;
        int effect;
        bool formula;
        std::string record;
        int receiverChange;
        std::vector<int> locked;  // tags of the other units that lock onto the attacker
    } cases[] = {
        // The receiver is swapped to the front: receiver, then (6,5).
        {"chain of two",
         8030,
         false,
         "[8030,[[2,4,[[5,5,[[8011,[[2,0,0,2,10]]]]],[6,5,[[8011,[[4,0,0,2,10]]]]]]]]]",
         -10,
         {4}},
        {"chain without a bound, no sub-effect", 8031, false, "[8031,[[2,4,[[5,5],[6,5],[4,5],[5,6]]]]]", 0, {3, 4, 5}},
        {"chain without its range", 8032, false, "[8032,[[2,4,[]]]]", 0, {}},
        // The attacker's side rule leaves out its own race (the unit on 5,6).
        {"range effect",
         8033,
         false,
         "[8033,[[2,4,[[8011,[[3,0,0,2,10]]],[8011,[[4,0,0,2,10]]],[8011,[[2,0,0,2,10]]]]]]]",
         -10,
         {3, 4}},
        {"blast",
         8034,
         true,
         "[8034,[[2,4,[[0,[[2,0,0,2,200]]],[8011,[[3,0,0,2,10]]],[8011,[[4,0,0,2,10]]],[8011,[[2,0,0,2,10]]]]]]]",
         -210,
         {3, 4}},
        {"blast without its range", 8035, true, "[8035,[[2,4,[[0,[[2,0,0,2,200]]]]]]]", -200, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamemap board;
        board.setMapSize(10, 10);
        // The attacker on (5,2) lies outside range 820 around (5,5), so it is never among the
        // cells reached. Its 1000 life and those of the others keep every unit alive through a 210
        // blast.
        mapControlledObject* attacker = addUnit(board, 1, 1, 5, 2, 1000);
        attacker->setTotalPhysicalAttack(200);
        std::vector<mapControlledObject*> others;
        others.push_back(addSensitiveUnit(board, 3, 2, 4, 5, 1000));
        others.push_back(addSensitiveUnit(board, 4, 2, 6, 5, 1000));
        mapControlledObject* receiver = addSensitiveUnit(board, 2, 2, 5, 5, 1000);
        // Of the attacker's race, or a chain with no side to pass.
        others.push_back(addSensitiveUnit(board, 5, c.effect == 8031 ? 2 : 1, 5, 6, 1000));
        // Only the blast cases call the damage formula, so they are the only ones that queue its
        // draws before the call.
        if (c.formula) pushFormulaDraws();
        EXPECT_EQ(receiver->applyEffectByID(attacker, c.effect), c.record);
        EXPECT_EQ(receiver->getCurLife() - 1000, c.receiverChange);
        for (mapControlledObject* other : others) {
            // A unit must lock onto tag 1 exactly when its tag is in the case's list; every other
            // unit keeps lock 0.
            const bool locks = std::find(c.locked.begin(), c.locked.end(), other->getTag()) != c.locked.end();
            EXPECT_EQ(other->getLockedObjectTag(), locks ? 1 : 0) << other->getTag();
        }
    }
}

// Row data is two (effect, weight) pairs, and one scripted draw chooses between them. The cases
// show the threshold is inclusive: a draw of 25 still runs 8011 and 26 runs 8012.
TEST_F(EffectPathsTest, OneOfTwo) {
    addEffectRow(8040, SKILL_EFFECT_COMBINE_ONE, {8011, 1, 8012, 3});
    addEffectRow(8041, SKILL_EFFECT_COMBINE_ONE, {8011, 0, 8012, 0});
    const std::string a = "[8040,[[2,4,[[8011,[[2,0,0,2,10]]]]]]]";
    const std::string b = "[8040,[[2,4,[[8012,[[2,0,0,2,20]]]]]]]";
    // p = 1 * 100 / 4 = 25.
    const struct {
        int draw;
        std::string record;
    } cases[] = {{0, a}, {25, a}, {26, b}, {100, b}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* attacker = addUnit(board, 1, 1, 5, 3, 100);
        mapControlledObject* receiver = addUnit(board, 2, 2, 5, 5, 100);
        scripted_rand::push(101, c.draw);
        EXPECT_EQ(receiver->applyEffectByID(attacker, 8040), c.record);
        // Applying the combined effect also sets the attacker's action type to ACTION_CAST.
        EXPECT_EQ(attacker->getActionType(), ACTION_CAST);
    }
    // Without weights nothing is drawn and nothing happens.
    mapControlledObject* attacker = addUnit(map, 1, 1, 5, 3, 100);
    mapControlledObject* receiver = addUnit(map, 2, 2, 5, 5, 100);
    EXPECT_EQ(receiver->applyEffectByID(attacker, 8041), "");
    EXPECT_EQ(receiver->getCurLife(), 100);
    // Even with nothing chosen, the receiver on the fixture's map is locked onto the attacker.
    EXPECT_EQ(receiver->getLockedObjectTag(), 1);
}

// Each pair of a combine-all row gets its own draw, taken even when the first one failed, so no
// draw is left pending. A draw of 50 against weight 50 runs the effect and 51 does not. 8047 nests
// 8046, whose first weight is 0, so 8046's own draw of 1 selects 8012.
TEST_F(EffectPathsTest, EachOfTwoAlwaysDrawsTwice) {
    addEffectRow(8045, SKILL_EFFECT_COMBINE_ALL, {8011, 50, 8012, 50});
    addEffectRow(8046, SKILL_EFFECT_COMBINE_ONE, {8011, 0, 8012, 1});
    addEffectRow(8047, SKILL_EFFECT_COMBINE_ALL, {8046, 100, 8012, 100});
    const struct {
        int effect;
        std::vector<std::pair<int, int>> draws;
        std::string record;
    } cases[] = {
        {8045, {{101, 50}, {101, 50}}, "[8045,[[2,4,[[8011,[[2,0,0,2,10]]],[8012,[[2,0,0,2,20]]]]]]]"},
        {8045, {{101, 51}, {101, 0}}, "[8045,[[2,4,[[8012,[[2,0,0,2,20]]]]]]]"},
        {8045, {{101, 0}, {101, 51}}, "[8045,[[2,4,[[8011,[[2,0,0,2,10]]]]]]]"},
        {8045, {{101, 51}, {101, 51}}, ""},
        // A's own draw comes between the two: r1, A's choice (B), r2.
        {8047,
         {{101, 0}, {101, 1}, {101, 0}},
         "[8047,[[2,4,[[8046,[[2,4,[[8012,[[2,0,0,2,20]]]]]]],[8012,[[2,0,0,2,20]]]]]]]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* attacker = addUnit(board, 1, 1, 5, 3, 100);
        mapControlledObject* receiver = addUnit(board, 2, 2, 5, 5, 100);
        for (const auto& d : c.draws) scripted_rand::push(d.first, d.second);
        EXPECT_EQ(receiver->applyEffectByID(attacker, c.effect), c.record);
        // Every queued draw must have been used; a case that skipped its second draw would fail
        // here.
        EXPECT_EQ(scripted_rand::pending(), 0);
    }
}

// Move-attack rows hold a range of offsets from the receiver and a sub-effect. The attacker on
// (5,2) moves to the first offered cell it may take, then runs the sub-effect. Range 850 offers
// (3,5) and then (4,5), and 851 offers only (4,5). Whenever the expected record is empty, the
// attacker is also expected to stay on (5,2).
TEST_F(EffectPathsTest, StepToTheTarget) {
    addRange(850, 1, "[-2,0],[-1,0]");
    addRange(851, 1, "[-1,0]");
    addEffectRow(8050, SKILL_EFFECT_MOVE_ATTACK, {850, 8011});
    addEffectRow(8051, SKILL_EFFECT_OFFSET, {2, 1, 0});  // one cell in direction 2 (x - 1)
    addEffectRow(8052, SKILL_EFFECT_MOVE_ATTACK, {851, 8051});
    addEffectRow(8053, SKILL_EFFECT_MOVE_ATTACK, {859, 8011});
    enum Stand { Nobody, Ally, Enemy, DeadEnemy };
    const struct {
        const char* what;
        int effect;
        Stand onFar, onNear;  // on (3,5) and (4,5)
        std::string record;
        Point attackerEnd;
    } cases[] = {
        {"the first pair wins", 8050, Nobody, Nobody, "[8050,[[2,4,3,5,[[8011,[[2,0,0,2,10]]]]]]]", {3, 5}},
        {"an ally's cell is skipped", 8050, Ally, Nobody, "[8050,[[2,4,4,5,[[8011,[[2,0,0,2,10]]]]]]]", {4, 5}},
        {"enemies, sub-effect not a knock-back", 8050, Enemy, Enemy, "", {5, 2}},
        {"the knock-back would be stopped", 8052, Nobody, Enemy, "", {5, 2}},
        // The attacker takes the cell first, so the knock-back that follows
        // is stopped by the attacker itself.
        {"the knock-back ends on the cell",
         8052,
         Nobody,
         DeadEnemy,
         "[8052,[[2,4,4,5,[[8051,[[2,4,5,5,[]]]]]]]]",
         {4, 5}},
        {"no range", 8053, Nobody, Nobody, "", {5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* attacker = addSensitiveUnit(board, 1, 1, 5, 2);
        mapControlledObject* receiver = addSensitiveUnit(board, 2, 2, 5, 5);
        // Places a unit on (x,5) unless the stand is Nobody. Allies get the attacker's race 1 and
        // both kinds of enemy get race 2, and a dead enemy starts at life 0.
        auto place = [&](Stand who, int tag, int x) {
            if (who == Nobody) return;
            addSensitiveUnit(board, tag, who == Ally ? 1 : 2, x, 5, who == DeadEnemy ? 0 : 100);
        };
        place(c.onFar, 3, 3);
        place(c.onNear, 4, 4);
        EXPECT_EQ(receiver->applyEffectByID(attacker, c.effect), c.record);
        EXPECT_EQ(attacker->getPosition(), c.attackerEnd);
    }
}

// The row's first three values, 1, 2 and 3, are copied into the record after the receiver's entry,
// and then 8011 runs on the receiver for 10.
TEST_F(EffectPathsTest, Curve) {
    addEffectRow(8060, SKILL_EFFECT_CURVE, {1, 2, 3, 8011});
    mapControlledObject* attacker = addUnit(map, 1, 1, 5, 3, 100);
    mapControlledObject* receiver = addUnit(map, 2, 2, 5, 5, 100);
    EXPECT_EQ(receiver->applyEffectByID(attacker, 8060), "[8060,[[2,4,1,2,3,[[8011,[[2,0,0,2,10]]]]]]]");
    EXPECT_EQ(receiver->getCurLife(), 90);
}

// The row holds a threshold, the effect to run when life is under it, a number of charges and the
// effect to run otherwise. A receiver at 40 of 100 against 50 fires 8071 for 10, while a unit at
// 90 of 100 gets 8072 for 1.
TEST_F(EffectPathsTest, LifeThresholdTriggerCharges) {
    addEffectRow(8070, SKILL_EFFECT_ACTIVE_HP_TRIGGER, {50, 8071, 2, 8072});
    addEffectRow(8071, SKILL_EFFECT_COMATK, {0, 10});
    addEffectRow(8072, SKILL_EFFECT_COMATK, {0, 1});
    // Same row with kind STATUS_MUTEX. The test expects no status to be made, so even a unit at 10
    // of 100 gets the other effect.
    addEffectRowWithKind(8073, SKILL_EFFECT_ACTIVE_HP_TRIGGER, STATUS_MUTEX, {50, 8071, 2, 8072});
    const std::string fired = "[8070,[[2,4,[[8071,[[2,0,0,2,10]]]]]]]";
    const std::string otherwise = "[8070,[[2,4,[[8072,[[2,0,0,2,1]]]]]]]";

    mapControlledObject* attacker = addUnit(map, 1, 1, 5, 3, 100);
    mapControlledObject* receiver = addUnit(map, 2, 2, 5, 5, 40, 100);
    EXPECT_EQ(receiver->applyEffectByID(attacker, 8070), fired);
    // The first firing creates the status with its 2 charges and spends one, leaving power 1.
    // After the second firing no charge is left, so the third call runs 8072.
    EXPECT_EQ(receiver->getStatusMgr()->getStatusByType(SKILL_EFFECT_ACTIVE_HP_TRIGGER)->getPower(), 1);
    EXPECT_EQ(receiver->applyEffectByID(attacker, 8070), fired);
    EXPECT_EQ(receiver->applyEffectByID(attacker, 8070), otherwise);
    // 40 less two hits of 10 and one hit of 1 leaves 19.
    EXPECT_EQ(receiver->getCurLife(), 19);

    // Above the threshold the other effect runs and no charge is spent.
    mapControlledObject* healthy = addUnit(map, 3, 2, 6, 5, 90, 100);
    EXPECT_EQ(healthy->applyEffectByID(attacker, 8070), "[8070,[[3,4,[[8072,[[3,0,0,2,1]]]]]]]");
    EXPECT_EQ(healthy->getStatusMgr()->getStatusByType(SKILL_EFFECT_ACTIVE_HP_TRIGGER)->getPower(), 2);

    // A status that cannot be made never fires.
    mapControlledObject* third = addUnit(map, 4, 2, 7, 5, 10, 100);
    EXPECT_EQ(third->applyEffectByID(attacker, 8073), "[8073,[[4,4,[[8072,[[4,0,0,2,1]]]]]]]");
    EXPECT_FALSE(third->testStatusEffect(SKILL_EFFECT_ACTIVE_HP_TRIGGER));

    // Without a total life nothing happens but the lock.
    mapControlledObject* empty = addUnit(map, 5, 2, 8, 5, 10, 100);
    empty->setTotalLife(0);
    EXPECT_EQ(empty->applyEffectByID(attacker, 8070), "");
    EXPECT_FALSE(empty->testStatusEffect(SKILL_EFFECT_ACTIVE_HP_TRIGGER));
    EXPECT_EQ(empty->getCurLife(), 10);
    EXPECT_EQ(empty->getLockedObjectTag(), 1);
}

// 8090 is a curve whose sub-effect is 8090 itself, so every application starts another one. The
// interpreter stops this at a depth that leaves 16 copies of "[8090," in the record, and the map's
// nesting count must be back at 0 once the outer call returns.
TEST_F(EffectPathsTest, SubEffectsNestToABound) {
    addEffectRow(8090, SKILL_EFFECT_CURVE, {1, 2, 3, 8090});
    mapControlledObject* attacker = addUnit(map, 1, 1, 5, 3, 100);
    mapControlledObject* receiver = addUnit(map, 2, 2, 5, 5, 100);
    const std::string record = receiver->applyEffectByID(attacker, 8090);
    EXPECT_EQ(countOf(record, "[8090,"), 16u);
    EXPECT_EQ(map.effectNesting(), 0);
    // The same without a map: the unit's own count.
    mapControlledObject loose;
    loose.setTag(9);
    loose.setCurLife(100);
    EXPECT_EQ(countOf(loose.applyEffectByID(attacker, 8090), "[8090,"), 16u);
}
