// Statuses: adding and refreshing, the add and remove steps with their
// records, the per-turn ticks, the triggers and the queries.
#include <gtest/gtest.h>

#include "effects_test_support.h"

using namespace CorvaneBattle;
using namespace effects_testing;

namespace {

// The helper fetches an object's status manager.
class StatusTest : public CombatTest {
protected:
    // Effect 8011 is a fixed 10 used by the triggers and the burn. Range 820 is used for gathering
    // targets around a holder. Range 860 holds the three cells to the right, used by fission.
    void SetUp() override {
        CombatTest::SetUp();
        addEffectRow(8011, SKILL_EFFECT_COMATK, {0, 10});
        addRange(820, 2, "0,0,1");
        addRange(860, 1, "[1,0],[2,0],[3,0]");
    }

    mapObjStatusMgr* statuses(mapObject* object) { return object->getStatusMgr(); }
};

// Only the given data columns are set, unlike giveStatusRow's fixed six.
TableValueRecord statusRow(int id, int type, std::vector<int> data) {
    TableValueRecord row;
    row.insert("id", id);
    row.insert("typeid", type);
    for (size_t i = 0; i < data.size(); ++i) row.insert("data" + std::to_string(i + 1), data[i]);
    return row;
}

}  // namespace

// Frost with 2 turns is valid at once and is gone after the second tick. With 0 it starts invalid
// but is held through three ticks. With -1 it stays valid and held. While the frost is held the
// control status is 0.
TEST_F(StatusTest, LifecycleByTurns) {
    addEffectRow(8201, SKILL_EFFECT_FROST, {2});
    addEffectRow(8202, SKILL_EFFECT_FROST, {0});
    addEffectRow(8203, SKILL_EFFECT_FROST, {-1});
    const struct {
        int effect;
        bool validAtStart;
        std::vector<bool> heldAfterTick, validAfterTick;
    } cases[] = {
        {8201, true, {true, false, false}, {true, false, false}},
        {8202, false, {true, true, true}, {true, true, true}},
        {8203, true, {true, true, true}, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        gamemap board;
        mapControlledObject* holder = addUnit(board, 2, 2, 5, 5, 100);
        // addStatus returns 1 when a new status is made.
        EXPECT_EQ(statuses(holder)->addStatus(c.effect, 1, 0), 1);
        EXPECT_EQ(holder->getControlStatus(), 0);
        mapObjStatus* status = statuses(holder)->getStatusByType(STATUS_FROST);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->isValid(), c.validAtStart);
        EXPECT_TRUE(holder->testStatusEffect(STATUS_FROST));
        for (size_t tick = 0; tick < c.heldAfterTick.size(); ++tick) {
            SCOPED_TRACE(tick + 1);
            EXPECT_EQ(holder->applyStatusEffectByID(), "");
            mapObjStatus* now = statuses(holder)->getStatusByType(STATUS_FROST);
            EXPECT_EQ(now != nullptr, c.heldAfterTick[tick]);
            if (now) {
                EXPECT_EQ(now->isValid(), c.validAfterTick[tick]);
            }
        }
        const std::string added = "[2,9,[3,1," + std::to_string(c.effect) + "]]";
        const std::string removed = "[2,9,[3,0," + std::to_string(c.effect) + "]]";
        const bool gone = !c.heldAfterTick.back();
        // Adding and removing each queue one triggered action for tag 2 with the effect id.
        EXPECT_EQ(board.getTriggledAction(), gone ? added + "," + removed : added);
        EXPECT_EQ(holder->getControlStatus(), gone ? 7 : 0);
    }
}

// A refresh by the same owner and effect returns 0, resets the turns to data1 (3) and keeps the
// larger power: 3 leaves 5, then 9 replaces it. Only the first add is recorded.
TEST_F(StatusTest, RefreshVersusNew) {
    addEffectRow(8210, SKILL_EFFECT_ATK, {3, 10});
    addEffectRow(8211, SKILL_EFFECT_ATK, {3, 5});
    mapControlledObject* holder = addUnit(map, 2, 2, 5, 5, 100);
    mapObjStatusMgr* mgr = statuses(holder);
    EXPECT_EQ(mgr->addStatus(8210, 1, 5), 1);
    holder->applyStatusEffectByID();
    // One tick takes the 3 turns down to 2.
    EXPECT_EQ(mgr->getStatusByType(STATUS_ATK)->getTurnsLeft(), 2);
    EXPECT_EQ(mgr->addStatus(8210, 1, 3), 0);  // refreshed: turns back, power kept
    EXPECT_EQ(mgr->getStatusByType(STATUS_ATK)->getTurnsLeft(), 3);
    EXPECT_EQ(mgr->getStatusByType(STATUS_ATK)->getPower(), 5);
    EXPECT_EQ(mgr->addStatus(8210, 1, 9), 0);
    EXPECT_EQ(mgr->getStatusByType(STATUS_ATK)->getPower(), 9);
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_ATK, 1), 10);
    EXPECT_EQ(map.getTriggledAction(), "[2,9,[3,1,8210]]");

    // Another owner, or another effect of the owner: side by side, summed.
    EXPECT_EQ(mgr->addStatus(8210, 7, 0), 1);
    EXPECT_EQ(mgr->addStatus(8211, 1, 0), 1);
    // Column index 1 sums data2 over every ATK status: 10 + 10 + 5 = 25.
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_ATK, 1), 25);
    // Index 0 sums data1: 3 + 3 + 3 = 9. Index 6 lies past the set columns and gives 0.
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_ATK, 0), 9);
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_ATK, 6), 0);
    // getStatusByType returns the first one added: owner 1 and effect 8210.
    EXPECT_EQ(mgr->getStatusByType(STATUS_ATK)->getOwnerID(), 1);
    EXPECT_EQ(mgr->getStatusByType(STATUS_ATK)->getEffectID(), 8210);
    EXPECT_EQ(map.getTriggledAction(), "[2,9,[3,1,8210]],[2,9,[3,1,8210]],[2,9,[3,1,8211]]");
}

TEST_F(StatusTest, StatusesThatCannotBeMade) {
    addEffectRowWithKind(8215, SKILL_EFFECT_FROST, STATUS_MUTEX, {2});
    mapControlledObject* holder = addUnit(map, 2, 2, 5, 5, 100);
    // A row of the mutex kind, or an id with no row, makes no status. Nothing is recorded, and the
    // control status keeps its starting value.
    EXPECT_EQ(statuses(holder)->addStatus(8215, 1, 0), 0);
    EXPECT_EQ(statuses(holder)->addStatus(8299, 1, 0), 0);  // no row
    EXPECT_FALSE(holder->testStatusEffect(STATUS_FROST));
    EXPECT_EQ(holder->getControlStatus(), 7);
    EXPECT_EQ(map.getTriggledAction(), "");
}

TEST_F(StatusTest, QueriesWalkBothKeys) {
    mapControlledObject* holder = addUnit(map, 2, 2, 5, 5, 100);
    mapObjStatusMgr* mgr = statuses(holder);
    const TableValueRecord mutexRow = statusRow(8216, STATUS_ATK, {3, 4});
    const TableValueRecord coexistRow = statusRow(8217, STATUS_ATK, {3, 6});
    mgr->addCoexistStatus(mgr->getTable()[STATUS_MUTEX], &mutexRow, 1, 0);
    EXPECT_EQ(mgr->getStatusByType(STATUS_ATK)->getEffectID(), 8216);
    mgr->addCoexistStatus(mgr->getTable()[STATUS_COEXIST], &coexistRow, 9, 0);
    EXPECT_EQ(mgr->getStatusByType(STATUS_ATK)->getEffectID(), 8217);  // the coexisting key first
    // The data sum covers both keys: 4 + 6 = 10.
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_ATK, 1), 10);
    EXPECT_TRUE(mgr->testStatus(STATUS_ATK));
    EXPECT_FALSE(mgr->testStatus(STATUS_DEF));
}

// The chain of one turn is removed on the first tick, but the frost of three turns is removed only
// on the third.
TEST_F(StatusTest, FrostPlusChain) {
    addEffectRow(8220, SKILL_EFFECT_FROST, {3});
    addEffectRow(8221, SKILL_EFFECT_CHAIN, {1});
    mapControlledObject* holder = addUnit(map, 2, 2, 5, 5, 100);
    statuses(holder)->addStatus(8220, 1, 0);
    statuses(holder)->addStatus(8221, 1, 0);
    EXPECT_EQ(holder->getControlStatus(), 0);
    holder->applyStatusEffectByID();  // the chain goes first
    // After the first tick, move and attack are allowed and hit is not, even though the frost is
    // still held.
    EXPECT_EQ(holder->getControlStatus(), mapObj_Control_MOVE | mapObj_Control_ATK);
    EXPECT_FALSE(holder->testControlStatus(mapObj_Control_HIT));
    holder->applyStatusEffectByID();
    holder->applyStatusEffectByID();
    EXPECT_EQ(holder->getControlStatus(), 7);
    EXPECT_EQ(map.getTriggledAction(), "[2,9,[3,1,8220]],[2,9,[3,1,8221]],[2,9,[3,0,8221]],[2,9,[3,0,8220]]");
}

// MAXHP_ADD with data {1, 10} raises total life by 10 percent, 1000 to 1100, and scales current
// life by the same ratio, 500 to 550. It lasts one tick, after which both return.
TEST_F(StatusTest, MaxLifeComesAndGoes) {
    addEffectRow(8225, SKILL_EFFECT_MAXHP_ADD, {1, 10});
    mapControlledObject* holder = addUnit(map, 2, 2, 5, 5, 500, 1000);
    holder->setBaseLife(1000);
    statuses(holder)->addStatus(8225, 1, 0);
    EXPECT_EQ(holder->getTotalLife(), 1100);
    EXPECT_EQ(holder->getCurLife(), 550);
    holder->applyStatusEffectByID();
    EXPECT_FALSE(holder->testStatusEffect(STATUS_MAXHP));
    EXPECT_EQ(holder->getTotalLife(), 1000);
    EXPECT_EQ(holder->getCurLife(), 500);
    EXPECT_EQ(map.getTriggledAction(), "[2,9,[3,1,8225]],[2,9,[3,0,8225]]");
}

TEST_F(StatusTest, LifeTriggerTakesItsPowerFromData5) {
    addEffectRow(8226, SKILL_EFFECT_HP_TRIGGER, {3, 0, 0, 30, 4});
    mapControlledObject* holder = addUnit(map, 2, 2, 5, 5, 100);
    statuses(holder)->addStatus(8226, 1, 9);
    // The power comes from data5, 4, not from the 9 passed to addStatus.
    EXPECT_EQ(statuses(holder)->getStatusByType(SKILL_EFFECT_HP_TRIGGER)->getPower(), 4);
    EXPECT_EQ(map.getTriggledAction(), "");  // not a reported type
}

// Fear with 3 turns makes no move on its first tick. On ticks two and three it draws one of 8
// directions: from (5,5), 0 moves to (5,6) and then 2 moves to (4,6). The status goes after the
// third tick.
TEST_F(StatusTest, FearMovesOnTicksTwoAndThree) {
    addEffectRow(8230, SKILL_EFFECT_SCARE, {3});
    mapControlledObject* holder = addUnit(map, 2, 2, 5, 5, 100);
    statuses(holder)->addStatus(8230, 1, 0);
    EXPECT_EQ(holder->applyStatusEffectByID(), "");  // no draw
    scripted_rand::push(8, 0);                       // direction 0: y + 1
    EXPECT_EQ(holder->applyStatusEffectByID(), "[8230,[[2,3,0,5,6]]]");
    scripted_rand::push(8, 2);  // direction 2: x - 1
    EXPECT_EQ(holder->applyStatusEffectByID(), "[8230,[[2,3,0,4,6]]]");
    EXPECT_EQ(holder->getPosition(), Point(4, 6));
    EXPECT_FALSE(holder->testStatusEffect(STATUS_SCARE));
    EXPECT_EQ(holder->getControlStatus(), 7);

    // Without a free neighbour: every direction is tried.
    gamemap small;
    small.setMapSize(1, 1);
    mapControlledObject* stuck = addUnit(small, 3, 2, 0, 0, 100);
    statuses(stuck)->addStatus(8230, 1, 0);
    stuck->applyStatusEffectByID();
    // On a 1x1 map every move fails. The draws run from 8 down to 1, so each failed direction
    // leaves the pool before the next draw.
    for (int n = 8; n >= 1; --n) scripted_rand::push(n, 0);
    // The record keeps the tag but carries no new position.
    EXPECT_EQ(stuck->applyStatusEffectByID(), "[8230,[[3,3,0]]]");
}

// Each tick deals exactly the power given to addStatus, and a power of 0 still produces a record.
TEST_F(StatusTest, Bleeding) {
    addEffectRow(8235, SKILL_EFFECT_BLOOD, {2});
    for (int power : {0, 30}) {
        SCOPED_TRACE(power);
        gamemap board;
        mapControlledObject* holder = addUnit(board, 2, 2, 5, 5, 100);
        statuses(holder)->addStatus(8235, 1, power);
        EXPECT_EQ(holder->applyStatusEffectByID(), "[8235,[[2,0,1,2," + std::to_string(power) + "]]]");
        EXPECT_EQ(holder->getCurLife(), 100 - power);
    }
}

// NINJA with data {5, 100, 0, 0}: the first dodge uses chance data2 and the second data3. Power 2
// comes from addStatus and is left unchanged by the triggers.
TEST_F(StatusTest, DodgeWithScriptedDraws) {
    addEffectRow(8240, SKILL_EFFECT_NINJA, {5, 100, 0, 0});
    mapControlledObject* holder = addUnit(map, 2, 2, 5, 5, 100);
    addUnit(map, 3, 1, 4, 5, 100);  // on the left side cell
    statuses(holder)->addStatus(8240, 2, 0);
    mapObjStatus* dodge = statuses(holder)->getStatusByType(STATUS_NINJA);

    // First dodge: chance data2; the left cell is taken, so the right one.
    scripted_rand::push(101, 100);
    // The side draw of 0 meets the taken left cell (4,5), so the holder moves right to (6,5).
    scripted_rand::push(2, 0);
    EXPECT_EQ(dodge->onStatusEffectTriggle(holder), "[6,5]");
    EXPECT_EQ(holder->getPosition(), Point(6, 5));
    // Second: chance data3 = 0, drawn anyway.
    scripted_rand::push(101, 0);
    // Chance 0 gives no dodge even though the draw is made.
    EXPECT_EQ(dodge->onStatusEffectTriggle(holder), "");
    EXPECT_EQ(dodge->getPower(), 2);

    // The holder's turn begins: the first chance again, through the damage
    // pipeline.
    holder->refreshStatusEffect();
    scripted_rand::push(101, 40);
    scripted_rand::push(2, 1);
    int amount = 50;
    // Inside the damage pipeline the dodge moves the holder to (7,5) and sets the amount to 0.
    EXPECT_EQ(holder->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, amount, 0, nullptr), "[2,0,0,0,0,[7,5]]");
    EXPECT_EQ(amount, 0);

    // Both side cells taken: no dodge.
    holder->refreshStatusEffect();
    // These fill both side cells of (7,5), that is (6,5) and (8,5).
    addUnit(map, 4, 1, 6, 5, 100);
    addUnit(map, 5, 1, 8, 5, 100);
    scripted_rand::push(101, 0);
    scripted_rand::push(2, 0);
    EXPECT_EQ(dodge->onStatusEffectTriggle(holder), "");
    EXPECT_EQ(holder->getPosition(), Point(7, 5));
}

// Kill heal with range 820 and 50 heals every ally in range by 50 percent of its total life. The
// killer goes 50 to 100 and the near ally 100 to 200. The ally at 190 is recorded with 100 but
// stops at its total of 200. The enemy of race 2 is skipped.
TEST_F(StatusTest, KillHeal) {
    addEffectRow(8250, SKILL_EFFECT_KILL_HEAL, {3, 820, 50});
    mapControlledObject* killer = addSensitiveUnit(map, 1, 1, 5, 5, 50);
    killer->setTotalLife(100);
    mapControlledObject* near = addSensitiveUnit(map, 4, 1, 4, 5, 100);
    near->setTotalLife(200);
    addSensitiveUnit(map, 5, 2, 5, 6, 100);  // an enemy
    mapControlledObject* full = addSensitiveUnit(map, 6, 1, 6, 5, 190);
    full->setTotalLife(200);
    statuses(killer)->addStatus(8250, 1, 0);
    mapObjStatus* heal = statuses(killer)->getStatusByType(STATUS_KILL_HEAL);
    EXPECT_EQ(heal->onStatusEffectTriggle(killer), "[8250,[[1,1,50]]],[8250,[[4,1,100]]],[8250,[[6,1,100]]]");
    EXPECT_EQ(killer->getCurLife(), 100);
    EXPECT_EQ(near->getCurLife(), 200);
    EXPECT_EQ(full->getCurLife(), 200);

    // An owner no longer valid heals nobody.
    killer->setCurLife(0);
    // With the killer's life at 0, the trigger returns nothing.
    EXPECT_EQ(heal->onStatusEffectTriggle(killer), "");
}

// Fission makes data4 copies of the object tagged data3 (50) on the range's cells: tags 10001 and
// 10002 at (6,5) and (7,5). The pattern stays at (5,5). With data4 = 0 nothing is made.
TEST_F(StatusTest, Fission) {
    addEffectRow(8255, SKILL_EFFECT_FISSION, {3, 860, 50, 2});
    addEffectRow(8256, SKILL_EFFECT_FISSION, {3, 860, 50, 0});
    mapControlledObject* holder = addSensitiveUnit(map, 2, 2, 5, 5);
    auto* pattern = map.addMapObject(std::make_unique<mapControlledObject>(), false);
    pattern->setTag(50);
    pattern->setCurLife(100);
    statuses(holder)->addStatus(8255, 7, 0);
    statuses(holder)->addStatus(8256, 8, 0);
    pushKeepOrder(3);
    mapObjStatus* fission = statuses(holder)->getStatusByType(STATUS_FISSION);
    EXPECT_EQ(fission->onStatusEffectTriggle(holder), "[8255,[[7,7,[[10001,50,6,5],[10002,50,7,5]]]]]");
    EXPECT_EQ(pattern->getPosition(), Point(5, 5));
    EXPECT_EQ(map.getActivingMapObjects().size(), 2u);
    // The status of owner 8 is reached through the coexisting table, because getStatusByType gives
    // the first one added.
    mapObjStatus* none = statuses(holder)->getTable()[STATUS_COEXIST][STATUS_FISSION][8].front().get();
    EXPECT_EQ(none->onStatusEffectTriggle(holder), "");
}

// The fourth data value picks the sides relative to the owner of race 2. 0 hits the owner's
// allies, the holder and tag 4. 1 hits the enemy, tag 6. 30 hits all three. Range 829 has no row,
// so nothing is hit.
TEST_F(StatusTest, EffectTriggerSides) {
    addEffectRow(8260, SKILL_EFFECT_ATK_TRIGGER, {3, 820, 8011, 0});
    addEffectRow(8261, SKILL_EFFECT_ATK_TRIGGER, {3, 820, 8011, 1});
    addEffectRow(8262, SKILL_EFFECT_ATK_TRIGGER, {3, 820, 8011, 30});
    addEffectRow(8263, SKILL_EFFECT_ATK_TRIGGER, {3, 829, 8011, 0});
    const std::string onHolder = "[8011,[[2,0,0,2,10]]]";
    const std::string onAlly = "[8011,[[4,0,0,2,10]]]";
    const std::string onEnemy = "[8011,[[6,0,0,2,10]]]";
    const struct {
        int effect;
        std::string record;
    } cases[] = {
        {8260, "[8260,[[7,3,[" + onHolder + "," + onAlly + "]]]]"},  // 0: the owner's allies
        {8261, "[8261,[[7,3,[" + onEnemy + "]]]]"},
        {8262, "[8262,[[7,3,[" + onHolder + "," + onAlly + "," + onEnemy + "]]]]"},
        {8263, ""},  // no range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effect);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* owner = addUnit(board, 7, 2, 0, 0, 100);
        owner->setMaxTargetCount(1);    // every target all the same
        owner->setActionStrategy(987);  // no coefficient row: every score is 0
        mapControlledObject* holder = addSensitiveUnit(board, 2, 2, 5, 5);
        addSensitiveUnit(board, 4, 2, 4, 5);
        addSensitiveUnit(board, 6, 1, 6, 5);
        statuses(holder)->addStatus(c.effect, 7, 0);
        mapObjStatus* trigger = statuses(holder)->getStatusByType(SKILL_EFFECT_ATK_TRIGGER);
        EXPECT_EQ(trigger->onStatusEffectTriggle(holder), c.record);
        // After firing, the trigger's power is -1.
        EXPECT_EQ(trigger->getPower(), -1);
    }
}

// Each tick the burn's owner fires 8011 at its best enemy in range; with one target that is the
// holder. A dead owner fires nothing.
TEST_F(StatusTest, BurnTick) {
    addEffectRow(8265, SKILL_EFFECT_BURN, {2, 820, 8011});
    for (bool ownerAlive : {true, false}) {
        SCOPED_TRACE(ownerAlive);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* owner = addSensitiveUnit(board, 7, 1, 0, 0, ownerAlive ? 100 : 0);
        owner->setMaxTargetCount(1);
        owner->setActionStrategy(987);
        mapControlledObject* holder = addSensitiveUnit(board, 2, 2, 5, 5);
        addSensitiveUnit(board, 4, 2, 4, 5);
        statuses(holder)->addStatus(8265, 7, 0);
        // The best of the owner's enemies, one as its target count allows.
        EXPECT_EQ(holder->applyStatusEffectByID(), ownerAlive ? "[8011,[[2,0,0,2,10]]]" : "");
        EXPECT_EQ(holder->getCurLife(), ownerAlive ? 90 : 100);
        // The turn still counts down, from 2 to 1, whether or not the owner fired.
        EXPECT_EQ(statuses(holder)->getStatusByType(STATUS_BURN)->getTurnsLeft(), 1);
    }
}

TEST_F(StatusTest, StatusAddedToTheListBeingWalked) {
    setPlainParams();
    addEffectRow(8270, SKILL_EFFECT_BLOOD, {1});
    addEffectRow(8271, SKILL_EFFECT_HP_TRIGGER, {3, 820, 8272, 50});
    addEffectRow(8272, SKILL_EFFECT_BLOOD, {10});  // 20 a turn
    mapControlledObject* owner = addUnit(map, 7, 2, 0, 0, 100);
    owner->setTotalPhysicalAttack(200);
    owner->setMaxTargetCount(1);
    owner->setActionStrategy(987);
    mapControlledObject* holder = addSensitiveUnit(map, 2, 2, 5, 5);
    statuses(holder)->addStatus(8270, 7, 50);
    statuses(holder)->addStatus(8271, 7, 0);
    // The bleeding takes life through the trigger's threshold; the trigger
    // adds a second bleeding of the same owner to the list being walked,
    // which is ticked in the same turn.
    pushFormulaDraws();
    // Life goes 100 − 50 = 50 after the first bleeding, then 20 more from the added one.
    EXPECT_EQ(holder->applyStatusEffectByID(), "[8270,[[2,0,1,2,50]]],[8272,[[2,0,1,2,20]]]");
    EXPECT_EQ(holder->getCurLife(), 10);
    EXPECT_FALSE(statuses(holder)->getTable()[STATUS_COEXIST][STATUS_BLOOD][7].empty());
    // The first bleeding ended after this tick, so the one that remains first is 8272.
    EXPECT_EQ(statuses(holder)->getStatusByType(STATUS_BLOOD)->getEffectID(), 8272);
    EXPECT_EQ(map.getTriggledAction(),
              "[2,9,[3,1,8270]],[2,9,[3,1,8272]],[7,4,0,[[8271,[[7,3,[[8272,[[2,3,1]]]]]]]]],"
              "[2,9,[3,0,8270]]");
}
