// The target-side effect interpreter: one table of (effect type, row,
// record, life changes, draws), and the cases that need more than one call.
#include <gtest/gtest.h>

#include <climits>

#include "combat_test_support.h"

using namespace CorvaneBattle;
using namespace combat_testing;

namespace {

// Runs single effect rows through the receiver-side applyEffectByID and checks the record, both
// units' life, the receiver's lock and that every scripted draw was taken. Each Board builds a
// fresh 10 by 10 map with the attacker (tag 1, race 1) on (0,0) and the receiver (tag 2, race 2)
// on (5,5), together with their attack, heal and cure values. The table test clears the battle
// params before each case and reinstates them unless the case wants them unset. Separate tests
// cover status refresh, bleeding power, fear movement, an armour param row, absorb and kill-heal
// triggers, and a null attacker.
class EffectTargetTest : public CombatTest {};

// Damage is factor * 200 physical attack; heal is factor * 40 heal power or
// factor * 60 cure value. No critical chance, a hit chance of 100, spread 1:
// every formula call draws (critical 1, hit 0, spread 0).
void setPlainParams() {
    setBattleParam(1001, 0, 0, 0, 1000, 0, 0, 0);
    setBattleParam(1004, 0, 1000, 0, 1000, 0, 0, 0);
    setBattleParam(1006, 1000, 1000, 0, 0, 0, 0, 0);
}

// The three draws of one formula call, in the order given by the comment above setPlainParams; an
// effect that calls the formula more than once needs one copy per call.
const std::vector<std::pair<int, int>> kFormula = {{100, 1}, {100, 0}, {100, 0}};

// Returns draws followed by a second copy of itself, for effects such as the collision by formula
// that evaluate the formula twice.
std::vector<std::pair<int, int>> twice(const std::vector<std::pair<int, int>>& draws) {
    std::vector<std::pair<int, int>> out = draws;
    out.insert(out.end(), draws.begin(), draws.end());
    return out;
}

// The attacker's attack of 200, heal of 40 and cure of 60 are the bases the setPlainParams comment
// multiplies. The receiver gets attack 100 so that a collision by formula can charge the attacker
// back with the roles exchanged, as 50 from a factor of 50.
struct Board {
    gamemap map;
    mapControlledObject* attacker;
    mapControlledObject* receiver;

    // Separate current and total life let a case start below, near or at full life, and let the
    // life exchange use unequal totals.
    Board(int attackerLife, int attackerTotal, int receiverLife, int receiverTotal) {
        map.setMapSize(10, 10);
        attacker = addUnit(map, 1, 1, 0, 0, attackerLife, attackerTotal);
        receiver = addUnit(map, 2, 2, 5, 5, receiverLife, receiverTotal);
        attacker->setTotalPhysicalAttack(200);
        attacker->setTotalHeal(40);
        attacker->setTotalCureVal(60);
        receiver->setTotalPhysicalAttack(100);
    }
};

}  // namespace

// Plain attack rows are {0, amount} for a fixed hit or {0, 0, factor, ...} for the formula: a
// factor of 100 gives 200 from attack 200. Types 99 and -3 lie outside the known range and are
// expected to act like type 0.
TEST_F(EffectTargetTest, EffectTypes) {
    addEffectRow(7001, SKILL_EFFECT_COMATK, {0, 50});
    addEffectRow(7003, SKILL_EFFECT_COMATK, {0, 0, 100, 77});
    addEffectRow(7004, SKILL_EFFECT_SUBATK, {0, 30});
    addEffectRow(7005, SKILL_EFFECT_COMATK, {});
    addEffectRow(7006, SKILL_EFFECT_HEAL, {100, 100});
    addEffectRow(7007, SKILL_EFFECT_HEAL, {0, 50});
    addEffectRow(7008, SKILL_EFFECT_KILL, {10});
    addEffectRow(7009, SKILL_EFFECT_ATK, {3, 10});
    addEffectRow(7010, SKILL_EFFECT_EXCHP, {});
    addEffectRow(7011, SKILL_EFFECT_SUCK, {50, 100});
    addEffectRow(7012, SKILL_EFFECT_COLLIDE, {30, 0, 20});
    addEffectRow(7013, SKILL_EFFECT_COLLIDE, {0, 100, 0, 50});
    addEffectRow(7014, SKILL_EFFECT_BLOOD, {100});
    addEffectRow(7015, SKILL_EFFECT_SCARE, {2});
    addEffectRow(7016, SKILL_EFFECT_DEFAULT, {0, 50});
    addEffectRow(7017, 99, {0, 50});
    addEffectRow(7018, -3, {0, 50});
    addEffectRow(7019, SKILL_EFFECT_HELP_ATTACK, {0, 50});
    addEffectRow(7020, SKILL_EFFECT_CHAOS, {2});

    // Immune removes the receiver's hit control status, UnsetParams skips setPlainParams so the
    // formula misses, and Self makes the receiver its own attacker.
    enum Setup { Normal, Immune, UnsetParams, Self };
    const struct {
        const char* what;
        int effect;
        Setup setup;
        int attackerLife, attackerTotal, receiverLife, receiverTotal;
        std::vector<std::pair<int, int>> draws;
        std::string record;
        int receiverChange;
        int attackerChange;
        // Only the heal cases expect no lock; every other case expects the receiver to lock onto
        // its attacker.
        bool locks;
    } cases[] = {
        {"fixed plain attack", 7001, Normal, 500, 1000, 600, 1000, {}, "[7001,[[2,0,0,2,50]]]", -50, 0, true},
        {"fixed amount against an immune target",
         7001,
         Immune,
         500,
         1000,
         600,
         1000,
         {},
         "[7001,[[2,0,0,2,50]]]",
         -50,
         0,
         true},
        {"formula plain attack", 7003, Normal, 500, 1000, 600, 1000, kFormula, "[7003,[[2,0,0,2,200]]]", -200, 0, true},
        {"formula against an immune target", 7003, Immune, 500, 1000, 600, 1000, kFormula, "[7003,[[2,0,0,5,0]]]", 0, 0,
         true},
        {"formula miss",
         7003,
         UnsetParams,
         500,
         1000,
         600,
         1000,
         {{100, 1}, {100, 1}},
         "[7003,[[2,0,0,0,0]]]",
         0,
         0,
         true},
        {"sub attack writes type 2", 7004, Normal, 500, 1000, 600, 1000, {}, "[7004,[[2,0,2,2,30]]]", -30, 0, true},
        {"plain attack without data", 7005, Normal, 500, 1000, 600, 1000, {}, "", 0, 0, true},
        {"heal", 7006, Normal, 500, 1000, 600, 1000, kFormula, "[7006,[[2,1,40]]]", 40, 0, false},
        {"heal at full life", 7006, Normal, 500, 1000, 1000, 1000, kFormula, "", 0, 0, false},
        {"heal near full life", 7006, Normal, 500, 1000, 990, 1000, kFormula, "[7006,[[2,1,40]]]", 10, 0, false},
        {"heal an immune target", 7006, Immune, 500, 1000, 600, 1000, kFormula, "", 0, 0, false},
        {"heal by cure value", 7007, Normal, 500, 1000, 600, 1000, kFormula, "[7007,[[2,1,30]]]", 30, 0, false},
        {"share of total life", 7008, Normal, 500, 1000, 600, 1000, {}, "[7008,[[2,0,0,2,100]]]", -100, 0, true},
        {"share of total life, immune",
         7008,
         Immune,
         500,
         1000,
         600,
         1000,
         {},
         "[7008,[[2,0,0,2,100]]]",
         -100,
         0,
         true},
        {"status added", 7009, Normal, 500, 1000, 600, 1000, {}, "[7009,[[2,3,1]]]", 0, 0, true},
        {"life exchange",
         7010,
         Normal,
         400,
         400,
         300,
         300,
         {},
         "[7010,[[1,0,0,2,100],[2,0,0,2,150]]]",
         -150,
         -100,
         true},
        {"life drain", 7011, Normal, 500, 1000, 600, 1000, kFormula, "[7011,[[2,4,[[2,0,0,2,200],[1,1,100]]]]]", -200,
         100, true},
        {"collision, fixed amounts",
         7012,
         Normal,
         500,
         1000,
         600,
         1000,
         {},
         "[7012,[[1,0,2,2,20],[2,0,0,2,30]]]",
         -30,
         -20,
         true},
        // The receiver's formula, then the attacker's own with the roles
        // exchanged: half of the receiver's 100.
        {"collision by formula", 7013, Normal, 500, 1000, 600, 1000, twice(kFormula),
         "[7013,[[1,0,2,2,50],[2,0,0,2,200]]]", -200, -50, true},
        {"collision with itself charges data3 once",
         7012,
         Self,
         500,
         1000,
         600,
         1000,
         {},
         "[7012,[[2,0,0,2,20]]]",
         -20,
         0,
         true},
        {"bleeding: status record, life at once", 7014, Normal, 500, 1000, 600, 1000, kFormula, "[7014,[[2,3,1]]]",
         -200, 0, true},
        {"fear steps to a free cell", 7015, Normal, 500, 1000, 600, 1000, {{8, 0}}, "[7015,[[2,3,1,5,6]]]", 0, 0, true},
        {"no row", 7099, Normal, 500, 1000, 600, 1000, {}, "", 0, 0, true},
        {"type 0 does nothing", 7016, Normal, 500, 1000, 600, 1000, {}, "", 0, 0, true},
        {"type above 60 as type 0", 7017, Normal, 500, 1000, 600, 1000, {}, "", 0, 0, true},
        {"type below 0 as type 0", 7018, Normal, 500, 1000, 600, 1000, {}, "", 0, 0, true},
        {"aura type acts elsewhere", 7019, Normal, 500, 1000, 600, 1000, {}, "", 0, 0, true},
        {"chaos status", 7020, Normal, 500, 1000, 600, 1000, {}, "[7020,[[2,3,1]]]", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing every time makes sure the UnsetParams case truly runs without params, whatever
        // an earlier case installed.
        clearBattleParams();
        if (c.setup != UnsetParams) setPlainParams();
        Board b(c.attackerLife, c.attackerTotal, c.receiverLife, c.receiverTotal);
        if (c.setup == Immune) b.receiver->removeControlStatus(mapObj_Control_HIT);
        // In the Self case, attackerChange is still read from b.attacker, so it stays 0, and the
        // lock is expected on the receiver's own tag 2.
        mapObject* attacker = c.setup == Self ? b.receiver : b.attacker;
        for (const auto& d : c.draws) scripted_rand::push(d.first, d.second);

        EXPECT_EQ(b.receiver->applyEffectByID(attacker, c.effect), c.record);
        // Changes are measured from each case's starting life, so positive values are heals and
        // negative values damage.
        EXPECT_EQ(b.receiver->getCurLife() - c.receiverLife, c.receiverChange);
        EXPECT_EQ(b.attacker->getCurLife() - c.attackerLife, c.attackerChange);
        EXPECT_EQ(b.receiver->getLockedObjectTag(), c.locks ? attacker->getTag() : 0);
        EXPECT_EQ(scripted_rand::pending(), 0);
    }
}

// The types handled elsewhere, the numbers without a type and those outside
// 0-60 all fall to the table's default: only the lock and the reaction.
TEST_F(EffectTargetTest, TypesWithoutBehaviourOnlyLock) {
    const int types[] = {0,  2,  10, 11, 13, 15, 17, 21, 23, 24, 25, 26, 27, 28, 29, 30,      32,     34,
                         35, 36, 37, 40, 44, 47, 49, 50, 51, 53, 54, 56, 59, 61, -1, INT_MAX, INT_MIN};
    // id is increased before each use, so the rows run from 7301 onward and never reuse an id
    // across types.
    int id = 7300;
    for (int type : types) {
        SCOPED_TRACE(type);
        ++id;
        addEffectRow(id, type, {50, 50, 50, 50, 50});
        Board b(500, 1000, 600, 1000);
        const int drawn = scripted_rand::taken();
        EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, id), "");
        EXPECT_EQ(b.receiver->getCurLife(), 600);
        EXPECT_EQ(b.attacker->getCurLife(), 500);
        EXPECT_EQ(b.receiver->getLockedObjectTag(), 1);
        EXPECT_FALSE(b.receiver->testStatusEffect(type));
        // Comparing taken() before and after the call shows that these types take no draw at all.
        EXPECT_EQ(scripted_rand::taken(), drawn);
    }
}

// Each type, given a row of {2}, must add a status of the same type number, owned by tag 1, with
// the same record entry every time.
TEST_F(EffectTargetTest, EveryStatusTypeAddsItsStatus) {
    const int types[] = {SKILL_EFFECT_CHAIN,      SKILL_EFFECT_BURN,   SKILL_EFFECT_FROST,   SKILL_EFFECT_ATK,
                         SKILL_EFFECT_HURTFACTOR, SKILL_EFFECT_CHARM,  SKILL_EFFECT_VERTIGO, SKILL_EFFECT_MAXHP_ADD,
                         SKILL_EFFECT_CHAOS,      SKILL_EFFECT_ABSORB, SKILL_EFFECT_DEF};
    int id = 7100;
    for (int type : types) {
        SCOPED_TRACE(type);
        ++id;
        addEffectRow(id, type, {2});
        Board b(500, 1000, 600, 1000);
        const std::string record = "[" + std::to_string(id) + ",[[2,3,1]]]";
        EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, id), record);
        EXPECT_TRUE(b.receiver->testStatusEffect(type));
        EXPECT_EQ(b.receiver->getStatusMgr()->getStatusByType(type)->getOwnerID(), 1);
    }
}

// Applying the effect again while the status is still on returns an empty record. It sets the
// turns back to the row's 2 and locks onto the attacker again after the lock was moved to 9.
TEST_F(EffectTargetTest, StatusAddThenRefresh) {
    addEffectRow(7201, SKILL_EFFECT_FROST, {2});
    Board b(500, 1000, 600, 1000);
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7201), "[7201,[[2,3,1]]]");
    EXPECT_EQ(b.receiver->getLockedObjectTag(), 1);
    b.receiver->setLockedObjectTag(9);
    b.receiver->getStatusMgr()->getStatusByType(SKILL_EFFECT_FROST)->setTurnsLeft(1);
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7201), "");
    EXPECT_EQ(b.receiver->getLockedObjectTag(), 1);  // locked again
    EXPECT_EQ(b.receiver->getStatusMgr()->getStatusByType(SKILL_EFFECT_FROST)->getTurnsLeft(), 2);
}

// With a factor of 50, the first hit is half of 200 attack, 100. It is taken from life at once,
// 600 to 500, and stored as the status power.
TEST_F(EffectTargetTest, BleedingPowerIsTheFirstHit) {
    setPlainParams();
    addEffectRow(7211, SKILL_EFFECT_BLOOD, {50});
    Board b(500, 1000, 600, 1000);
    for (const auto& d : kFormula) scripted_rand::push(d.first, d.second);
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7211), "[7211,[[2,3,1]]]");
    EXPECT_EQ(b.receiver->getStatusMgr()->getStatusByType(STATUS_BLOOD)->getPower(), 100);
    EXPECT_EQ(b.receiver->getCurLife(), 500);
}

TEST_F(EffectTargetTest, FearMovesOnlyWhenTheStatusIsNew) {
    addEffectRow(7221, SKILL_EFFECT_SCARE, {2});
    Board b(500, 1000, 600, 1000);
    // Direction 3 steps to (4,4).
    scripted_rand::push(8, 3);
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7221), "[7221,[[2,3,1,4,4]]]");
    EXPECT_EQ(b.receiver->getPosition(), Point(4, 4));
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7221), "");  // refreshed: no step, no draw
    EXPECT_EQ(b.receiver->getPosition(), Point(4, 4));
}

// A 1 by 1 map with the receiver on (0,0) leaves no neighbouring cell, so the status is still
// added but the record carries no cell and the unit does not move.
TEST_F(EffectTargetTest, FearWithoutAFreeCell) {
    addEffectRow(7231, SKILL_EFFECT_SCARE, {2});
    Board b(500, 1000, 600, 1000);
    b.map.setMapSize(1, 1);
    b.receiver->setPosition(0, 0);
    for (int n = 8; n >= 1; --n) scripted_rand::push(n, 0);  // every direction tried
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7231), "[7231,[[2,3,1]]]");
    EXPECT_EQ(b.receiver->getPosition(), Point(0, 0));
}

// The effect row names param row 1011, and with armour type 1 on the receiver the case expects the
// attack plus the 100 from the skill attribute row to come out halved.
TEST_F(EffectTargetTest, ExtraAttackAndArmourRowFromTheEffect) {
    setPlainParams();
    setBattleParam(1011, 500, 0, 0, 0, 0, 0, 0);
    addEffectRow(7241, SKILL_EFFECT_COMATK, {0, 0, 100}, 1011);
    addSkillAttrRow(7241, 100);
    Board b(500, 1000, 600, 1000);
    b.receiver->setArmorType(1);
    for (const auto& d : kFormula) scripted_rand::push(d.first, d.second);
    // (200 + 100) * 0.5
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7241), "[7241,[[2,0,0,2,150]]]");
}

// The receiver at 40 holds an absorb status given with 30, so the fixed 50 costs only 20 life and
// the map logs the absorb trigger. The second 50 is not reduced and brings life to 0, which
// appends the attacker's kill-heal trigger to the log.
TEST_F(EffectTargetTest, AbsorbAndKillThroughTheInterpreter) {
    addEffectRow(7251, SKILL_EFFECT_COMATK, {0, 50});
    Board b(500, 1000, 40, 1000);
    giveStatus(*b.receiver, 7252, STATUS_ABSORB, 2, 30);
    giveStatus(*b.attacker, 7253, STATUS_KILL_HEAL, 1);
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7251), "[7251,[[2,0,0,2,20]]]");
    EXPECT_EQ(b.receiver->getCurLife(), 20);
    EXPECT_EQ(b.map.getTriggledAction(), "[2,4,0,[[7252,[[2,8,30]]]]]");
    EXPECT_EQ(b.receiver->applyEffectByID(b.attacker, 7251), "[7251,[[2,0,0,2,50]]]");
    EXPECT_EQ(b.receiver->getCurLife(), 0);
    EXPECT_EQ(b.map.getTriggledAction(), "[2,4,0,[[7252,[[2,8,30]]]]],[1,4,0,[]]");  // the kill heal
}

// With a null attacker the call returns an empty record and leaves the receiver's life at 600.
TEST_F(EffectTargetTest, NoAttackerNoEffect) {
    addEffectRow(7261, SKILL_EFFECT_COMATK, {0, 50});
    Board b(500, 1000, 600, 1000);
    EXPECT_EQ(b.receiver->applyEffectByID(nullptr, 7261), "");
    EXPECT_EQ(b.receiver->getCurLife(), 600);
}
