// The battle phase: turns and their records, the treasure rule, the state of
// each side and the result text.
#include <gtest/gtest.h>

#include "battle/scene_object.h"
#include "battle/skill_info.h"
#include "combat_test_support.h"

namespace {

using namespace CorvaneBattle;
using namespace combat_testing;

// Ids of a range row, an effect row and a skill: SetUp registers the first two for every test,
// every placed unit searches targets with kReach, and giveStrike builds skill kDefaultSkill.
constexpr int kReach = 61;    // diamond of radius 2 around the object
constexpr int kStrike = 901;  // plain attack of 100
constexpr int kDefaultSkill = 100001;

// A unit whose status tick gives a chosen text and may raise a record.
class scriptedUnit : public mapControlledObject {
public:
    // Counts each tick so a test can see whether the unit got its turn, queues `raised` as a
    // triggered record only when it is set and the unit has a map, and returns tickText, which the
    // phase reports as this unit's tick record ("[7,1]" shows up as "[1,7,0,[[7,1]]]").
    std::string applyStatusEffectByID() override {
        ++ticks;
        if (!raised.empty() && m_map) m_map->addTriggledAction(raised);
        return tickText;
    }
    std::string tickText;
    std::string raised;
    int ticks = 0;
};

class BattlePhaseTest : public CombatTest {
protected:
    // Registers the shared range and strike rows once per test; addEffectRow fails on an id
    // already used, so tests add their own rows under other ids.
    void SetUp() override {
        CombatTest::SetUp();
        addRange(kReach, 2, "0,0,2");
        addEffectRow(kStrike, SKILL_EFFECT_COMATK, {0, 100});
    }

    // Adds an active object of type T (a unit by default, or scriptedUnit or mapSceneObject) with
    // full life and kReach as its search range; the cast assumes addMapObject returns the object
    // it was given.
    template <class T = mapControlledObject>
    T* place(int tag, int race, int x, int y, int life = 100) {
        auto* object = static_cast<T*>(map.addMapObject(std::make_unique<T>(), true));
        object->setTag(tag);
        object->setRaceType(race);
        object->setPosition(x, y);
        object->setTotalLife(life);
        object->setCurLife(life);
        object->setTargetSearchRange(kReach);
        return object;
    }

    // One target at most and one skill, 100001, that carries the 100-point strike.
    void giveStrike(mapObject* object) {
        object->setMaxTargetCount(1);
        skillInfo* skill = skillInfo::create();
        skill->setSkillID(kDefaultSkill);
        skill->addEffectInfo(kStrike, 100);
        object->addSkill(skill);
    }

    // What a movement phase leaves: every active object is sensitive.
    void battle() {
        // Marks every active object sensitive as a movement phase would, takes the race status
        // before the phase and updates it afterwards, so getBattleResult reflects deaths in this
        // turn.
        map.getSensitiveMapObject() = map.getActiveMapObjects();
        map.initRaceStatus();
        map.beginRoundBattle();
        map.updateRaceStatus();
    }

    // All records of the phase joined by commas; an empty string when there are none.
    std::string results() { return joinRecords(map.getActionResult()); }

    static std::string joinRecords(const std::vector<std::string>& list) {
        std::string out;
        // The separator goes only between records, so one record gives itself unchanged.
        for (const std::string& r : list) out += (out.empty() ? "" : ",") + r;
        return out;
    }
};

// The target at (2,3) is in reach of (2,2) and has 50 life, so the 100 strike kills it; its race
// then has no unit left, and the result marks race 1 with 2 and race 2 with 1 in the second field.
TEST_F(BattlePhaseTest, LastUnitOfASideDies) {
    mapControlledObject* hunter = place(1, 1, 2, 2);
    place(2, 2, 2, 3, 50);
    giveStrike(hunter);
    scripted_rand::push(101, 40);  // the skill roll
    battle();
    EXPECT_EQ(results(), "[1,4,100001,[[901,[[2,0,0,2,100]]]]]");
    EXPECT_EQ(hunter->getAction(), "[1,0]");
    EXPECT_EQ(map.getBattleResult(), "[[1,2,0,1],[2,1,0,0]]");
}

TEST_F(BattlePhaseTest, ReserveWithHideFlagKeepsItsSideAlive) {
    mapControlledObject* hunter = place(1, 1, 2, 2);
    place(2, 2, 2, 3, 50);
    giveStrike(hunter);
    // The reserve is added inactive, so it takes no turn, but it is still a living unit of race 2.
    auto* reserve = static_cast<mapControlledObject*>(map.addMapObject(std::make_unique<mapControlledObject>(), false));
    reserve->setTag(3);
    reserve->setRaceType(2);
    reserve->setCurLife(10);
    // While hidden the reserve keeps race 2 in play: neither entry changes after the only active
    // enemy dies.
    reserve->setHideFlag(true);
    scripted_rand::push(101, 40);
    battle();
    EXPECT_EQ(map.getBattleResult(), "[[1,0,0,1],[2,0,0,0]]");

    // Unhidden, the same reserve no longer counts, and one more status update ends the battle as
    // in LastUnitOfASideDies.
    reserve->setHideFlag(false);
    map.updateRaceStatus();
    EXPECT_EQ(map.getBattleResult(), "[[1,2,0,1],[2,1,0,0]]");
}

// Race values near the int limits are written in full.
TEST_F(BattlePhaseTest, RaceRecordsAreWrittenWhole) {
    place(1, -2000000000, 2, 2);
    place(2, 2000000000, 8, 8);
    battle();
    EXPECT_EQ(map.getBattleResult(), "[[-2000000000,0,0,0],[2000000000,0,0,0]]");
}

// The idle unit has no skill and its enemy at (8,8) is out of reach: no record is made, but its
// ACTION_PLACE is replaced by "[1,0]" and its active round count still rises to 1.
TEST_F(BattlePhaseTest, EmptyTurnLeavesTagAndNone) {
    mapControlledObject* idle = place(1, 1, 2, 2);
    idle->setAction(ACTION_PLACE, "%d,%d", 2, 2);
    place(2, 2, 8, 8);
    battle();
    EXPECT_EQ(results(), "");
    EXPECT_EQ(idle->getAction(), "[1,0]");
    EXPECT_EQ(idle->getActiveRoundCount(), 1);
}

// With the attack control bit removed, the turn still happens: the skill is rolled (one scripted
// draw), nobody is hit, the round count rises and the ATK status ticks from 2 turns to 1.
TEST_F(BattlePhaseTest, WithoutTheAttackBitTheTurnStillRuns) {
    mapControlledObject* pacifist = place(1, 1, 2, 2);
    mapControlledObject* enemy = place(2, 2, 2, 3);
    giveStrike(pacifist);
    pacifist->removeControlStatus(mapObj_Control_ATK);
    giveStatus(*pacifist, 950, STATUS_ATK, 1, 0, 2);
    scripted_rand::push(101, 0);  // the skill is still rolled, against nobody
    battle();
    // Only the status's add record, raised before the phase.
    EXPECT_EQ(results(), "[1,9,[3,1,950]]");
    EXPECT_EQ(enemy->getCurLife(), 100);
    EXPECT_EQ(pacifist->getActiveRoundCount(), 1);
    EXPECT_EQ(pacifist->getStatusMgr()->getStatusByType(STATUS_ATK)->getTurnsLeft(), 1);
}

// Priority 2 lets the first unit act before the second; the second has 500 life so it survives the
// strike, and it has no skill and no tick text, so its raised record is the only one it adds.
TEST_F(BattlePhaseTest, RecordsInTheOrderOfTheTurn) {
    // An aura record first, then records raised before the phase, then each
    // turn: cast, triggered records, status tick.
    addEffectRow(951, AURA_ATK, {0, kReach, 10});
    auto* first = place<scriptedUnit>(1, 1, 2, 2);
    first->setActionPriority(2);
    auto* second = place<scriptedUnit>(2, 2, 2, 3, 500);
    giveStrike(first);
    // The aura must be added for its "[1, 8,[]]" record to open the phase.
    ASSERT_EQ(map.getMapAuraMgr()->addAura(951, 1), 1);
    first->tickText = "[7,1]";
    first->raised = "[1,9,[3,1,950]]";  // raised after its own flush
    second->raised = "[2,9,[3,0,950]]";
    map.addTriggledAction("[5,4,0,[]]");
    // The skill roll of the first unit.
    scripted_rand::push(101, 100);
    battle();
    const std::vector<std::string> expected = {
        "[1, 8,[]]",       "[5,4,0,[]]",      "[1,4,100001,[[901,[[2,0,0,2,100]]]]]",
        "[1,7,0,[[7,1]]]", "[1,9,[3,1,950]]", "[2,9,[3,0,950]]",
    };
    // The order traced: aura, the record queued before the phase, the first unit's cast, its tick,
    // the record its tick raised, then the second unit's raised record.
    EXPECT_EQ(map.getActionResult(), expected);
    EXPECT_EQ(second->getAction(), "[2,0]");
    // Every triggered record has been reported and the list is left empty.
    EXPECT_TRUE(map.getTriggledActionList().empty());
}

// The hunter with priority 1 kills the 50-life victim before the victim's turn, so the victim's
// tick never runs.
TEST_F(BattlePhaseTest, DeadObjectsAreSkippedAndNewOnesWaitForTheNextRound) {
    mapControlledObject* hunter = place(1, 1, 2, 2);
    hunter->setActionPriority(1);
    auto* victim = place<scriptedUnit>(2, 2, 2, 3, 50);
    giveStrike(hunter);
    auto* copy = static_cast<mapControlledObject*>(map.addMapObject(std::make_unique<mapControlledObject>(), false));
    copy->setTag(40);
    copy->setCurLife(10);
    // Asking for tag 40 with true makes an active copy of the inactive object; the copy gets tag
    // 10001, as the final check uses.
    ASSERT_NE(map.activeMapObjectByTag(40, true), nullptr);
    scripted_rand::push(101, 0);
    battle();
    EXPECT_EQ(victim->ticks, 0);
    ASSERT_EQ(map.mapObjectCount(), 3);
    // The copy made before the phase takes no turn in it: its active round count stays 0.
    EXPECT_EQ(map.getMapObjectByTag(10001)->getActiveRoundCount(), 0);
}

// A movement phase also reports records queued before it and empties the triggered list.
TEST_F(BattlePhaseTest, RecordsRaisedBeforeAMovementPhaseAreReportedByIt) {
    place(1, 1, 2, 2);
    map.setSensitiveRange(0, 0, 9, 9);
    map.addTriggledAction("[5,4,0,[]]");
    map.beginRoundMove(1, move_strategy_manual);
    EXPECT_EQ(results(), "[5,4,0,[]]");
    EXPECT_TRUE(map.getTriggledActionList().empty());
}

// The treasure (race -1) at (5,5) has the holder of race 1 beside it at (5,6), in reach; the race
// 2 unit at (0,0) is out of reach.
class TreasureTest : public BattlePhaseTest {
protected:
    void SetUp() override {
        BattlePhaseTest::SetUp();
        treasure = place<mapSceneObject>(30, -1, 5, 5);
        treasure->setSceneObjectType(SCENE_OBJECT_TYPE_TREASURE);
        treasure->setActionPriority(9);
        holder = place(1, 1, 5, 6);
        place(2, 2, 0, 0);
    }
    mapSceneObject* treasure = nullptr;
    mapControlledObject* holder = nullptr;
};

// The holder is drawn in the first turn, and each turn it is held raises the count; for five turns
// the result stays the same, and in the sixth the holder's race gets 2 and the other race 1.
TEST_F(TreasureTest, SixTurnsHeldWinTheBattle) {
    scripted_rand::push(1, 0);  // the first holder is drawn among one target
    for (int round = 1; round <= 5; ++round) {
        battle();
        EXPECT_EQ(treasure->getEffectTurnCounts(), round);
        EXPECT_EQ(map.getBattleResult(), "[[-1,1,0,0],[1,0,0,0],[2,0,0,0]]") << round;
    }
    battle();
    EXPECT_EQ(treasure->getEffectObj(), holder);
    EXPECT_EQ(treasure->getOwnedRace(), 1);
    EXPECT_EQ(map.getBattleResult(), "[[-1,1,0,0],[1,2,0,0],[2,1,0,0]]");
}

// Moved to (9,9), the holder is out of reach: the treasure has no target, so it drops the holder,
// resets the count to 0 and its owner to -1.
TEST_F(TreasureTest, TurnWithoutTargetsDropsTheHolder) {
    scripted_rand::push(1, 0);
    battle();
    battle();
    EXPECT_EQ(treasure->getEffectTurnCounts(), 2);
    holder->setPosition(9, 9);
    battle();
    EXPECT_EQ(treasure->getEffectObj(), nullptr);
    EXPECT_EQ(treasure->getEffectTurnCounts(), 0);
    EXPECT_EQ(treasure->getOwnedRace(), -1);
    holder->setPosition(5, 6);
    // Back in reach, a new draw is made and the count starts again at 1.
    scripted_rand::push(1, 0);  // drawn anew
    battle();
    EXPECT_EQ(treasure->getEffectTurnCounts(), 1);
}

// The owning race has no unit in reach, but the rival of race 2 at (5,4) is; the treasure drops
// its holder, draws the rival, and race 2 owns it with a count of 1.
TEST_F(TreasureTest, AnotherRaceInReachTakesItOver) {
    scripted_rand::push(1, 0);
    battle();
    holder->setPosition(9, 9);
    mapObject* rival = map.getMapObjectByTag(2);
    ASSERT_NE(rival, nullptr);
    rival->setPosition(5, 4);
    scripted_rand::push(1, 0);  // no target of the owning race: dropped and drawn
    battle();
    EXPECT_EQ(treasure->getEffectObj(), rival);
    EXPECT_EQ(treasure->getEffectTurnCounts(), 1);
    EXPECT_EQ(treasure->getOwnedRace(), 2);
}

}  // namespace

namespace {

// The picture a path search reads answers every cell as the scans do.
TEST(BoardSnapshot, AnswersAsTheScans) {
    gamemap map;
    map.setMapSize(6, 5);
    // Adds an active unit with the given cell, life and solidity, and makes it sensitive only when
    // asked.
    auto add = [&](int tag, int x, int y, int life, bool solid, bool sensitive) {
        mapObject* o = map.addMapObject(std::make_unique<mapControlledObject>(), true);
        o->setTag(tag);
        o->setPosition(x, y);
        o->setCurLife(life);
        o->setSolid(solid);
        if (sensitive) map.getSensitiveMapObject().push_back(o);
        return o;
    };
    std::vector<mapObject*> objects = {
        add(1, 0, 0, 10, true, true),  add(2, 0, 0, 10, true, true),   // two blockers
        add(3, 2, 1, 10, true, true),  add(4, 3, 1, 0, true, true),    // one dead
        add(5, 4, 2, 10, false, true), add(6, 5, 4, 10, true, false),  // not solid; not sensitive
        add(7, 9, 9, 10, true, true),  add(8, 2, 1, 10, false, true),  // off the map; second on a cell
    };
    // A null object is also asked, as testPositionPlaced accepts one.
    objects.push_back(nullptr);
    std::vector<std::string> scans;
    std::vector<std::string> pictured;
    // Pass 0 asks the map directly; pass 1 asks the same questions while a BoardSnapshot of the
    // map exists; both must give equal lines.
    for (int pass = 0; pass < 2; ++pass) {
        std::unique_ptr<gamemap::BoardSnapshot> still;
        if (pass == 1) still = std::make_unique<gamemap::BoardSnapshot>(&map);
        std::vector<std::string>& out = pass == 0 ? scans : pictured;
        // The grid runs one ring beyond the 6 by 5 map on the low side and past the off-map object
        // at (9,9) on the high side.
        for (int y = -1; y <= 10; ++y) {
            for (int x = -1; x <= 10; ++x) {
                const mapObject* first = map.getMapObjectByPos(x, y);
                // Each line holds the tag of the first object found on the cell, or 0, then one
                // digit per object from testPositionPlaced.
                std::string line = std::to_string(first ? first->getTag() : 0);
                for (mapObject* o : objects) line += map.testPositionPlaced(x, y, o) ? "1" : "0";
                out.push_back(line);
            }
        }
    }
    EXPECT_EQ(scans, pictured);
}

}  // namespace
