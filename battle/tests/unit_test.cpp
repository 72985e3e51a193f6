// Units: attributes with additions, the damage formula with scripted draws,
// the damage pipeline, death handling, the help attack, the target lock,
// walkability, the target score and the double dispatch.
#include <gtest/gtest.h>

#include "battle/scene_object.h"
#include "combat_test_support.h"

using namespace CorvaneBattle;
using namespace combat_testing;

namespace {

// An empty subclass of CombatTest. CombatTest supplies the shared `map` board and the unit,
// status, aura and effect-row helpers that these tests call. The subclass only gives this suite
// its own name.
class UnitTest : public CombatTest {};

// The parameter set of the formula cases (values in thousandths):
// critical: lowest 0.05, level weight 1 -> 5 % for equal critical value and
// level; hit: lowest 0.25, weight 0.5, exponent 1, base 0.25 -> 75 % for a
// hit value one above the dodge value; penetration: lowest 0.5, weight 1 ->
// 50 % for equal level and impale value; attack: lowest part 1, weights 1,
// critical factor 2; spread 1 to 1.5; armour row 1010: 1, 2, 0.5.
void setFormulaParams() {
    setBattleParam(1001, 250, 500, 1000, 250, 0, 0, 0);
    setBattleParam(1002, 50, 1000, 0, 0, 0, 0, 0);
    setBattleParam(1003, 500, 1000, 0, 0, 0, 0, 0);
    setBattleParam(1004, 1000, 1000, 1000, 1000, 2000, 0, 0);
    setBattleParam(1006, 1000, 1500, 0, 0, 0, 0, 0);
    // The armour row is read by armour type. Type 2 reads 2 and type 3 reads 0.5, so a base of 151
    // becomes 302, or 75 after 75.5 is rounded down. Type 0, types past the row's values, negative
    // types and an unknown row all give 1, as DamageFormulaEdges shows.
    setBattleParam(1010, 1000, 2000, 500, 0, 0, 0, 0);
}

// Level 10 with critical value 10 sets the 5 % critical chance. Hit value 11 against dodge value
// 10 sets the 75 % hit chance. A draw at or below a chance passes, so 5 is critical and 6 is not,
// and 75 hits while 76 misses.
void setAttacker(mapControlledObject& a) {
    a.setUnitLevel(10);
    a.setTotalCriticalValue(10);
    a.setTotalHitValue(11);
    a.setTotalImpaledValue(10);
    a.setTotalPhysicalAttack(200);
    // Mode 1 returns heal 40 as it stands. Mode 2 starts from cure value 30: a critical doubles it
    // to 60, and a spread draw of 40 gives 1 + 0.5 * 0.4 = 1.2, so 72.
    a.setTotalHeal(40);
    a.setTotalCureVal(30);
}

void setReceiver(mapControlledObject& t) {
    t.setUnitLevel(10);
    t.setTotalDodgedValue(10);
    // At the 50 % penetration fraction, defence 100 takes 50 off the attack 200. That gives 150,
    // plus the lowest magic part 1, for 151 before armour.
    t.setTotalPhysicalDefense(100);
    t.setArmorType(2);
}

}  // namespace

TEST_F(UnitTest, AttributesWithAdditions) {
    mapControlledObject* unit = addUnit(map, 5, 1, 0, 0, 100);
    unit->setTotalPhysicalAttack(200);
    unit->setTotalMagicAttack(100);
    unit->setTotalPhysicalDefense(300);
    unit->setTotalMagicDefense(50);
    EXPECT_EQ(unit->getTotalPhysicalAttackWithAddition(0), 200);
    // A nonzero argument replaces the base attack. With no bonuses, 1000 comes back as 1000; with
    // the +50 % below, 40 becomes 60. An argument of 0 uses the unit's own total.
    EXPECT_EQ(unit->getTotalPhysicalAttackWithAddition(1000), 1000);
    EXPECT_EQ(unit->getTotalPhysicalDefenseWithAddition(), 300);

    giveStatus(*unit, 6001, STATUS_ATK, 8, 0, 3, 10);         // +10 %
    giveStatus(*unit, 6002, STATUS_ATK, 9, 0, 3, 15);         // +15 %, another owner
    giveAura(map, 6003, AURA_ATK, 8, {5}, 0, 25);             // +25 %
    giveAura(map, 6004, AURA_ATK, 8, {6}, 0, 40);             // covers another tag
    giveStatus(*unit, 6005, STATUS_HURTFACTOR, 8, 0, 3, 40);  // defence down 40 %
    giveAura(map, 6006, AURA_DEF, 8, {5}, 0, 20);             // defence up 20 %
    // The attack bonuses add up whatever the status owner: 10 + 15 + 25 = 50 %. So 200 becomes 300
    // and magic 100 becomes 150. Aura 6004 covers tag 6 and leaves this unit out.
    EXPECT_EQ(unit->getTotalPhysicalAttackWithAddition(0), 300);
    EXPECT_EQ(unit->getTotalMagicAttackWithAddition(0), 150);
    EXPECT_EQ(unit->getTotalPhysicalAttackWithAddition(40), 60);
    EXPECT_EQ(unit->getTotalPhysicalDefenseWithAddition(), 240);  // 300 * 80 %
    // The same 80 % defence share applies to magic defence: 50 * 80 % = 40.
    EXPECT_EQ(unit->getTotalMagicDefenseWithAddition(), 40);

    // A hurt factor above 100 % takes the base share to 0, not below.
    giveStatus(*unit, 6007, STATUS_HURTFACTOR, 9, 0, 3, 150);
    // Traced: 100 - 40 - 150 = -90 is held at 0, then the aura's 20 is added, giving 20 %.
    EXPECT_EQ(unit->getTotalPhysicalDefenseWithAddition(), 60);  // 300 * 20 %
}

TEST_F(UnitTest, DamageFormulaWithScriptedDraws) {
    // Unit has setAttacker's stats. Scene is a mapSceneObject with attack 200. UnitUnsetParams is
    // a unit with default stats and no parameter rows at all.
    enum Attacker { Unit, Scene, UnitUnsetParams };
    const struct {
        const char* what;
        Attacker attacker;
        // As the cases show, mode 0 computes attack damage, mode 1 returns the heal power and mode
        // 2 uses the cure value.
        int mode;
        // The kind passed in, which calculateDamage overwrites. With DAMAGE_WITHOUTDOGGE, a second
        // draw of 99, a miss in mode 0, still hits.
        DamageKind kindIn;
        bool immune;
        std::vector<int> draws;  // randGet(100) values in order
        int amount;
        DamageKind kind;
    } cases[] = {
        // (200 - 100 * 50 %) + lowest magic part 1 = 151, armour 2 -> 302,
        // spread 1.25 -> 377.
        {"normal", Unit, 0, DAMAGE_COMMON, false, {6, 75, 50}, 377, DAMAGE_COMMON},
        {"normal, lowest spread", Unit, 0, DAMAGE_COMMON, false, {99, 0, 0}, 302, DAMAGE_COMMON},
        // Critical factor 2 on both parts: (300 + 1) * 2, no hit test.
        {"critical", Unit, 0, DAMAGE_COMMON, false, {5, 0}, 602, DAMAGE_CRITICAL},
        {"miss", Unit, 0, DAMAGE_COMMON, false, {6, 76}, 0, DAMAGE_MISS},
        {"cannot miss", Unit, 0, DAMAGE_WITHOUTDOGGE, false, {6, 99, 0}, 302, DAMAGE_COMMON},
        {"heal power", Unit, 1, DAMAGE_COMMON, false, {6, 99, 0}, 40, DAMAGE_COMMON},
        {"cure value, critical", Unit, 2, DAMAGE_COMMON, false, {0, 40}, 72, DAMAGE_CRITICAL},
        {"immune", Unit, 0, DAMAGE_COMMON, true, {6, 75, 50}, 0, DAMAGE_IMMUNITY},
        {"immune to heals", Unit, 1, DAMAGE_COMMON, true, {6, 0, 0}, 0, DAMAGE_IMMUNITY},
        // A scene object: no critical chance, no hit test, no penetration:
        // (200 - 100) + 1 = 101, armour 2, spread 1.
        {"scene attacker", Scene, 0, DAMAGE_COMMON, false, {1, 99, 0}, 202, DAMAGE_COMMON},
        {"scene attacker critical on 0", Scene, 0, DAMAGE_COMMON, false, {0, 0}, 402, DAMAGE_CRITICAL},
        // Unset rows: 0/0 critical fraction gives the lowest chance 0; the
        // hit chance is 0 without rates; every amount spreads to 0.
        {"unset, miss", UnitUnsetParams, 0, DAMAGE_COMMON, false, {1, 1}, 0, DAMAGE_MISS},
        {"unset, hit on 0", UnitUnsetParams, 0, DAMAGE_COMMON, false, {1, 0, 99}, 0, DAMAGE_COMMON},
        {"unset, critical on 0", UnitUnsetParams, 0, DAMAGE_COMMON, false, {0, 99}, 0, DAMAGE_CRITICAL},
    };
    // Each case builds its own board and its own rows. The pending check leaves no queued draw
    // behind, so nothing from one case reaches the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing first lets the unset cases run with no row at all.
        clearBattleParams();
        gamemap board;
        mapObject* attacker = nullptr;
        if (c.attacker == Scene) {
            // The true flag puts the scene object on the active list; Walkability adds a reserve
            // with false to keep it off.
            attacker = board.addMapObject(std::make_unique<mapSceneObject>(), true);
            attacker->setTotalPhysicalAttack(200);
            attacker->setTag(3);
        } else {
            auto* unit = addUnit(board, 3, 1, 0, 0, 100);
            if (c.attacker == Unit) setAttacker(*unit);
            attacker = unit;
        }
        if (c.attacker != UnitUnsetParams) setFormulaParams();
        mapControlledObject* receiver = addUnit(board, 4, 2, 1, 0, 1000);
        setReceiver(*receiver);
        // Without the mapObj_Control_HIT control status the receiver is immune. All the draws are
        // still taken, as the pending check confirms, yet the result is 0 with DAMAGE_IMMUNITY, in
        // the heal mode too.
        if (c.immune) receiver->removeControlStatus(mapObj_Control_HIT);
        // Each value answers one randGet(100) call, in order. The critical draw comes first, then
        // the hit draw unless the hit was critical, then the spread draw unless the hit missed;
        // the scene and heal cases still take a hit draw.
        for (int d : c.draws) scripted_rand::push(100, d);

        DamageKind kind = c.kindIn;
        int amount = -1;
        // The amount is both returned and written to `amount`, and `kind` is overwritten. Factor
        // 1.0, armour row 1010 and no extra attack keep the formula at the values traced in the
        // case comments.
        const int result = receiver->calculateDamage(attacker, kind, amount, c.mode, 1.0f, 1010, 0);
        EXPECT_EQ(result, c.amount);
        EXPECT_EQ(amount, c.amount);
        EXPECT_EQ(kind, c.kind);
        // No queued draw may remain, so each listed draw is one that the path actually takes.
        EXPECT_EQ(scripted_rand::pending(), 0);
    }
}

TEST_F(UnitTest, DamageFormulaEdges) {
    const struct {
        const char* what;
        int armourType;
        int armourRow;
        int extraAttack;
        float factor;
        int criticalValue;
        int impaleValue;
        int hitRate;
        int amount;
    } cases[] = {
        {"armour 3 reads 0.5", 3, 1010, 0, 1.0f, 10, 10, 0, 75},
        {"armour 0 is 1.0", 0, 1010, 0, 1.0f, 10, 10, 0, 151},
        {"armour 8 is outside the row: 1.0", 8, 1010, 0, 1.0f, 10, 10, 0, 151},
        {"armour -1: 1.0", -1, 1010, 0, 1.0f, 10, 10, 0, 151},
        {"unknown armour row: 1.0", 2, 1020, 0, 1.0f, 10, 10, 0, 151},
        {"extra attack", 0, 1010, 100, 1.0f, 10, 10, 0, 251},
        {"factor: the lowest magic part stays 1", 0, 1010, 0, 0.5f, 10, 10, 0, 76},
        // Without an impale value the lowest fraction stands (50 %).
        {"no impale value", 0, 1010, 0, 1.0f, 10, 0, 0, 151},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setFormulaParams();
        gamemap board;
        mapControlledObject* attacker = addUnit(board, 3, 1, 0, 0, 100);
        setAttacker(*attacker);
        attacker->setTotalCriticalValue(c.criticalValue);
        attacker->setTotalImpaledValue(c.impaleValue);
        attacker->setTotalHitRate(c.hitRate);
        mapControlledObject* receiver = addUnit(board, 4, 2, 1, 0, 1000);
        setReceiver(*receiver);
        receiver->setArmorType(c.armourType);
        // 99 misses the 5 % critical chance, 0 passes the hit test and 0 gives the lowest spread,
        // 1. So each amount is the base formula with no spread.
        for (int d : {99, 0, 0}) scripted_rand::push(100, d);
        DamageKind kind = DAMAGE_COMMON;
        int amount = 0;
        // Extra attack is added before defence: (300 - 50) + 1 = 251. The factor scales only the
        // physical part: (200 - 50) * 0.5 + 1 = 76.
        EXPECT_EQ(receiver->calculateDamage(attacker, kind, amount, 0, c.factor, c.armourRow, c.extraAttack), c.amount);
        EXPECT_EQ(scripted_rand::pending(), 0);
    }
}

TEST_F(UnitTest, CriticalChanceFromTheLowestWhenTheFractionHasNoValue) {
    // Critical value 0 and level 0: 0/0; the lowest chance, 30 %, stands.
    for (int d : {30, 31}) {
        SCOPED_TRACE(d);
        clearBattleParams();
        setBattleParam(1002, 300, 1000, 0, 0, 0, 0, 0);
        gamemap board;
        mapControlledObject* attacker = addUnit(board, 3, 1, 0, 0, 100);
        mapControlledObject* receiver = addUnit(board, 4, 2, 1, 0, 100);
        scripted_rand::push(100, d);
        // A draw of 31 is not critical, so a hit draw follows. With no hit row the hit chance is
        // 0, and only a draw of 0 passes it.
        if (d > 30) scripted_rand::push(100, 0);  // the hit test follows
        // The spread draw, taken in both iterations.
        scripted_rand::push(100, 0);
        DamageKind kind = DAMAGE_COMMON;
        int amount = 0;
        receiver->calculateDamage(attacker, kind, amount, 0, 1.0f, 1010, 0);
        // 30 equals the chance and counts as critical; 31 is above it.
        EXPECT_EQ(kind, d <= 30 ? DAMAGE_CRITICAL : DAMAGE_COMMON);
    }
}

TEST_F(UnitTest, HitRateAboveDodgeRateAlwaysHitsWithUnsetRows) {
    mapControlledObject* attacker = addUnit(map, 3, 1, 0, 0, 100);
    mapControlledObject* receiver = addUnit(map, 4, 2, 1, 0, 100);
    attacker->setTotalHitRate(1);
    // 1 is above the unset critical chance of 0, and 0 is the spread draw. 99 is the hit draw,
    // which passes only because hit rate 1 exceeds the receiver's unset dodge rate.
    for (int d : {1, 99, 0}) scripted_rand::push(100, d);
    DamageKind kind = DAMAGE_COMMON;
    int amount = 0;
    receiver->calculateDamage(attacker, kind, amount, 0, 1.0f, 1010, 0);
    EXPECT_EQ(kind, DAMAGE_COMMON);
}

TEST_F(UnitTest, DamagePipeline) {
    // Absorb 30 against 50: 20 taken, the power spent, the record triggered;
    // a second hit is not absorbed.
    mapControlledObject* target = addUnit(map, 1, 1, 0, 0, 500);
    // A status owned by tag 7 with power 30. The trigger record is filed under that owner and
    // names status 6101 and the 30 it absorbed.
    mapObjStatus* shield = giveStatus(*target, 6101, STATUS_ABSORB, 7, 30);
    int amount = 50;
    // The returned record carries the 20 taken, and `amount` is cut in place to match. The
    // shield's power drops by the 30 it absorbed.
    EXPECT_EQ(target->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, amount, 0, nullptr), "[1,0,0,2,20]");
    EXPECT_EQ(amount, 20);
    EXPECT_EQ(shield->getPower(), 0);
    EXPECT_EQ(map.getTriggledAction(), "[7,4,0,[[6101,[[1,8,30]]]]]");
    amount = 50;
    // With power 0 the shield absorbs nothing and adds no trigger, so the list still holds a
    // single entry.
    EXPECT_EQ(target->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_CRITICAL, amount, 0, nullptr), "[1,0,0,1,50]");
    EXPECT_EQ(amount, 50);
    EXPECT_EQ(map.getTriggledActionList().size(), 1u);
    // Neither hit changed the target's life: applyEffectTypeDamage only shapes the amount and the
    // record.
    EXPECT_EQ(target->getCurLife(), 500);  // the caller applies the amount
}

TEST_F(UnitTest, AbsorbLargerThanTheHit) {
    mapControlledObject* target = addUnit(map, 1, 1, 0, 0, 500);
    mapObjStatus* shield = giveStatus(*target, 6111, STATUS_ABSORB, 1, 80);
    int amount = 50;
    // The shield takes the whole 50, so the record shows 0 taken and 80 - 50 = 30 power remains.
    EXPECT_EQ(target->applyEffectTypeDamage(DAMAGE_EXTRA, DAMAGE_COMMON, amount, 0, nullptr), "[1,0,2,2,0]");
    EXPECT_EQ(shield->getPower(), 30);
    // An expired shield absorbs nothing.
    shield->setTurnsLeft(0);
    amount = 10;
    // Power 30 remains, but with 0 turns left the shield no longer absorbs, so all 10 are taken.
    EXPECT_EQ(target->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, amount, 0, nullptr), "[1,0,0,2,10]");
}

TEST_F(UnitTest, NothingToTake) {
    mapControlledObject* target = addUnit(map, 1, 1, 0, 0, 500);
    const struct {
        DamageType type;
        DamageKind kind;
        int amount;
        std::string record;
    } cases[] = {
        {DAMAGE_DD, DAMAGE_MISS, 0, "[1,0,0,0,0]"},     {DAMAGE_EXTRA, DAMAGE_MISS, 0, "[1,0,2,0,0]"},
        {DAMAGE_DD, DAMAGE_IMMUNITY, 0, "[1,0,0,5,0]"}, {DAMAGE_DD, DAMAGE_COMMON, 0, "[1,0,0,2,0]"},
        {DAMAGE_DD, DAMAGE_MISS, -4, "[1,0,0,0,-4]"},   {DAMAGE_DD, DAMAGE_COMMON, -4, ""},
    };
    // The same target serves every case. An amount of 0 still yields a record, and a miss of -4
    // records -4. A common hit of -4 yields an empty string, with no record at all.
    for (const auto& c : cases) {
        int amount = c.amount;
        EXPECT_EQ(target->applyEffectTypeDamage(c.type, c.kind, amount, 0, nullptr), c.record);
    }
}

TEST_F(UnitTest, NinjaStatusWithoutEventTextDoesNotDodge) {
    // The dodge needs the status's event text; a status that gives none (a
    // chance of 0, still drawn against) lets the hit through, with or
    // without the no-ninja flag.
    mapControlledObject* target = addUnit(map, 1, 1, 0, 0, 500);
    giveStatus(*target, 6121, STATUS_NINJA, 1);
    scripted_rand::push(101, 0);  // only the check without the flag draws
    // Both passes return the same record and keep the full 40, so neither the flag nor the drawn 0
    // makes the status dodge.
    for (int noNinja : {0, 1}) {
        int amount = 40;
        EXPECT_EQ(target->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, amount, noNinja, nullptr), "[1,0,0,2,40]");
        EXPECT_EQ(amount, 40);
    }
}

TEST_F(UnitTest, HurtSwapSharesTheHit) {
    mapControlledObject* target = addUnit(map, 1, 1, 0, 0, 500);
    mapControlledObject* owner = addUnit(map, 2, 1, 1, 0, 500);
    mapControlledObject* attacker = addUnit(map, 3, 2, 2, 0, 500);
    // The aura is owned by tag 2 and covers tag 1, with the values 60 and 40: the target keeps 60
    // and the owner takes 40.
    giveAura(map, 6131, AURA_HURT_SWAP, 2, {1}, 60, 40);
    int amount = 100;
    // The owner's share goes straight to its life, 500 - 40 = 460, and gets its own record. The
    // target's 60 is only written back to `amount` for the caller.
    EXPECT_EQ(target->applyEffectTypeDamage(DAMAGE_EXTRA, DAMAGE_CRITICAL, amount, 0, attacker),
              "[1,0,0,2,60],[2,0,0,2,40]");
    EXPECT_EQ(amount, 60);
    EXPECT_EQ(owner->getCurLife(), 460);
    EXPECT_EQ(target->getCurLife(), 500);
}

TEST_F(UnitTest, HurtSwapPassesTheShareOnOnce) {
    // Each covers the other with a full share: the share handed over is not
    // handed back.
    mapControlledObject* a = addUnit(map, 1, 1, 0, 0, 500);
    mapControlledObject* b = addUnit(map, 2, 1, 1, 0, 500);
    giveAura(map, 6141, AURA_HURT_SWAP, 2, {1}, 0, 100);
    giveAura(map, 6142, AURA_HURT_SWAP, 1, {2}, 0, 100);
    int amount = 100;
    // a keeps 0, and b's life falls by the full 100 to 400; the second record is b's.
    EXPECT_EQ(a->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, amount, 0, nullptr), "[1,0,0,2,0],[2,0,0,2,100]");
    EXPECT_EQ(amount, 0);
    EXPECT_EQ(b->getCurLife(), 400);
    EXPECT_EQ(a->getCurLife(), 500);
    // A later hit on b passes again: the bound holds per hit.
    amount = 50;
    // Traced: b keeps 0 and a takes the 50, so the second record is a's.
    EXPECT_EQ(b->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, amount, 0, nullptr), "[2,0,0,2,0],[1,0,0,2,50]");
}

TEST_F(UnitTest, HurtSwapNeedsAnotherLivingUnitOwner) {
    mapControlledObject* target = addUnit(map, 1, 1, 0, 0, 500);
    const struct {
        const char* what;
        int owner;
        bool valid;
    } cases[] = {{"own aura", 1, true}, {"owner not on the map", 9, true}, {"expired", 2, false}};
    // Tag 2 is on the map, so the expired case fails on validity alone and not on an absent owner.
    addUnit(map, 2, 1, 1, 0, 500);
    int id = 6151;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Auras stay on the map across cases, each with its own id.
        mapAura* aura = giveAura(map, id++, AURA_HURT_SWAP, c.owner, {1}, 60, 40);
        aura->setValid(c.valid);
        int amount = 100;
        EXPECT_EQ(target->applyEffectTypeDamage(DAMAGE_DD, DAMAGE_COMMON, amount, 0, nullptr), "[1,0,0,2,100]");
        // Clearing the covered tags takes this aura off tag 1, so it cannot share the hit in a
        // later case.
        aura->coveredTags().clear();
    }
}

TEST_F(UnitTest, DeathHandlingInOrder) {
    mapControlledObject* killer = addUnit(map, 1, 1, 0, 0, 500);
    // The victim has life 100 of a total 1000, so the 300 below kills it.
    mapControlledObject* victim = addUnit(map, 2, 2, 1, 0, 100, 1000);
    mapControlledObject* summoner = addUnit(map, 3, 2, 2, 0, 500);
    giveStatus(*killer, 6201, STATUS_KILL_HEAL, 11);
    giveStatus(*victim, 6202, SKILL_EFFECT_DEATH_TRIGGER, 12);
    giveStatus(*victim, 6203, STATUS_FISSION, 13);
    // The revive aura's 50 is the share of total life given back: 50 % of 1000 = 500.
    mapAura* revive = giveAura(map, 6204, AURA_REVIVE, 14, {2}, 0, 50);
    summoner->addSummonedObject(victim);
    victim->setSummonOwnerMapObject(summoner);

    // Death handling runs in a fixed order, one record each: the killer's kill heal, the victim's
    // death trigger, its fission, then the revive aura. The revive makes the victim force-valid,
    // spends the aura and takes the victim off its summoner's list.
    EXPECT_TRUE(victim->updateCurLife(300, true, killer));
    EXPECT_EQ(map.getTriggledAction(), "[11,4,0,[]],[12,4,0,[]],[13,4,0,[]],[14,4,0,[[6204,[[2,6,500]]]]]");
    EXPECT_EQ(victim->getCurLife(), 500);  // revived at half its total life
    EXPECT_TRUE(victim->getForceValid());
    EXPECT_FALSE(revive->isValid());
    EXPECT_TRUE(summoner->getSummonedObjects().empty());

    // The revive aura worked once; without a killer no kill heal.
    map.getTriggledActionList().clear();
    // With no killer there is no kill-heal record, and the spent aura gives no revive, so life
    // stays at 0.
    victim->updateCurLife(600, true, nullptr);
    EXPECT_EQ(map.getTriggledAction(), "[12,4,0,[]],[13,4,0,[]]");
    EXPECT_EQ(victim->getCurLife(), 0);
}

TEST_F(UnitTest, ExpiredStatusesDoNotFireOnDeath) {
    mapControlledObject* killer = addUnit(map, 1, 1, 0, 0, 500);
    mapControlledObject* victim = addUnit(map, 2, 2, 1, 0, 100);
    // Both statuses have 0 turns left, so neither fires. With no revive, the victim does not
    // become force-valid.
    giveStatus(*killer, 6211, STATUS_KILL_HEAL, 11, 0, 0);
    giveStatus(*victim, 6212, SKILL_EFFECT_DEATH_TRIGGER, 12, 0, 0);
    victim->updateCurLife(100, true, killer);
    EXPECT_EQ(map.getTriggledAction(), "");
    EXPECT_FALSE(victim->getForceValid());
}

TEST_F(UnitTest, LeaderTakesItsTeamAlong) {
    mapControlledObject* leader = addUnit(map, 1, 1, 0, 0, 100);
    mapControlledObject* m1 = addUnit(map, 2, 1, 1, 0, 100);
    mapControlledObject* m2 = addUnit(map, 3, 1, 2, 0, 100);
    giveStatus(*m1, 6221, SKILL_EFFECT_DEATH_TRIGGER, 2);
    leader->addTeamObject(m1);
    leader->addTeamObject(m2);
    m1->setTeamOwnerMapObject(leader);
    m2->setTeamOwnerMapObject(leader);
    // The leader's death sets each team member's life to 0 with no death handling, so m1's death
    // trigger gives no record.
    leader->updateCurLife(100, true, nullptr);
    EXPECT_EQ(m1->getCurLife(), 0);
    EXPECT_EQ(m2->getCurLife(), 0);
    EXPECT_EQ(map.getTriggledAction(), "");  // no death handling for the members
    EXPECT_FALSE(m1->getForceValid());
}

TEST_F(UnitTest, HelpAttackOncePerHit) {
    // Row 0 is the effect the help attack applies: 5 damage, recorded under effect id 0.
    addEffectRow(0, SKILL_EFFECT_COMATK, {0, 5});
    addEffectRow(6301, SKILL_EFFECT_COMATK, {0, 10});
    mapControlledObject* target = addUnit(map, 1, 2, 0, 0, 500);
    mapControlledObject* attacker = addUnit(map, 2, 1, 1, 0, 500);
    addUnit(map, 3, 1, 2, 0, 500);  // the helper
    // The aura of the helper, tag 3, covers the attacker, tag 2, so the helper strikes after the
    // attacker's hit.
    giveAura(map, 6302, AURA_HELP_ATTACK, 3, {2});
    // The attacker's aura covers the helper in turn: the help attack raises
    // no further help attack.
    giveAura(map, 6303, AURA_HELP_ATTACK, 2, {3});
    // The returned record holds only the attacker's 10. The helper's 5 goes to the trigger list
    // under its tag, and life falls to 500 - 10 - 5 = 485.
    EXPECT_EQ(target->applyEffectByID(attacker, 6301), "[6301,[[1,0,0,2,10]]]");
    EXPECT_EQ(map.getTriggledAction(), "[3,4,0,[[0,[[1,0,0,2,5]]]]]");
    EXPECT_EQ(target->getCurLife(), 485);
    EXPECT_EQ(target->getLockedObjectTag(), 3);  // the last hit was the helper's
}

TEST_F(UnitTest, NoHelpAttackFromOwnAuraOrAbsentOwner) {
    addEffectRow(6311, SKILL_EFFECT_COMATK, {0, 10});
    mapControlledObject* target = addUnit(map, 1, 2, 0, 0, 500);
    mapControlledObject* attacker = addUnit(map, 2, 1, 1, 0, 500);
    // Neither the attacker's own aura nor an aura whose owner, tag 44, is absent gives a help
    // attack, so only the 10 is taken.
    giveAura(map, 6312, AURA_HELP_ATTACK, 2, {2});   // the attacker's own
    giveAura(map, 6313, AURA_HELP_ATTACK, 44, {2});  // owner not on the map
    target->applyEffectByID(attacker, 6311);
    EXPECT_EQ(map.getTriggledAction(), "");
    EXPECT_EQ(target->getCurLife(), 490);
}

TEST_F(UnitTest, TargetLock) {
    mapControlledObject* unit = addUnit(map, 1, 1, 0, 0, 100);
    mapControlledObject* first = addUnit(map, 2, 2, 1, 0, 100);
    addUnit(map, 3, 2, 2, 0, 100);

    // Limit 0: the new tag always, and the lock stays off.
    unit->setLockedObjectTag(2);
    unit->setLockedObjectTag(3);
    EXPECT_EQ(unit->getLockedObjectTag(), 3);
    EXPECT_EQ(unit->getLockedObject(), nullptr);

    // Limit 3: a valid first attacker is kept, the count restarts.
    unit->setLockedObjectTurnLimit(3);
    // The earlier tag 3 is kept because unit 3 is valid and on the map. Each call restarts the
    // count at the limit.
    unit->setLockedObjectTag(2);
    EXPECT_EQ(unit->getLockedObjectTag(), 3);  // 3 is still valid and on the map
    unit->setLockedObjectTag(2);
    EXPECT_EQ(unit->getLockedObjectTag(), 3);
    EXPECT_EQ(unit->getLockedTurns(), 3);
    EXPECT_EQ(unit->getLockedObject()->getTag(), 3);
    // Two ticks take the count from 3 to 1, and the lock still holds.
    unit->updateLockedObjectTurns();
    unit->updateLockedObjectTurns();
    EXPECT_NE(unit->getLockedObject(), nullptr);
    unit->setLockedObjectTag(2);
    EXPECT_EQ(unit->getLockedTurns(), 3);
    // Three ticks take the count from 3 to 0, and the lock ends.
    for (int i = 0; i < 3; ++i) unit->updateLockedObjectTurns();
    EXPECT_EQ(unit->getLockedObject(), nullptr);

    // An invalid locked object, or one not on the map, is replaced.
    map.getMapObjectByTag(3)->setCurLife(0);
    unit->setLockedObjectTag(2);
    EXPECT_EQ(unit->getLockedObjectTag(), 2);
    EXPECT_EQ(unit->getLockedObject(), first);
    // 77 is refused while tag 2 is still valid and on the map.
    unit->setLockedObjectTag(77);
    EXPECT_EQ(unit->getLockedObjectTag(), 2);
    // Retagging `first` leaves no object with tag 2, so 77 replaces it.
    first->setTag(20);
    unit->setLockedObjectTag(77);
    EXPECT_EQ(unit->getLockedObjectTag(), 77);
    EXPECT_EQ(unit->getLockedObject(), nullptr);  // locked, but nothing has that tag
}

TEST_F(UnitTest, CopyKeepsTheLockedTagOnlyWhileLocked) {
    mapControlledObject* source = addUnit(map, 1, 1, 0, 0, 100);
    addUnit(map, 2, 2, 1, 0, 100);
    // Limit 0 stores the tag with the lock off, so the copy gets tag 0.
    source->setLockedObjectTag(2);  // limit 0: lock off
    mapControlledObject copy;
    copy.copyContolledObjectProperties(source);
    EXPECT_EQ(copy.getLockedObjectTag(), 0);
    source->setLockedObjectTurnLimit(2);
    source->setLockedObjectTag(2);
    mapControlledObject locked;
    // With the lock on, the copy keeps tag 2 but starts with 0 turns.
    locked.copyContolledObjectProperties(source);
    EXPECT_EQ(locked.getLockedObjectTag(), 2);
    EXPECT_EQ(locked.getLockedTurns(), 0);
}

TEST_F(UnitTest, Walkability) {
    // A 4 by 4 map has cells 0 to 3 on each axis, so (4, 0) and (-1, 0) fall outside it.
    map.setMapSize(4, 4);
    mapControlledObject* unit = addUnit(map, 1, 1, 0, 0, 100);
    mapControlledObject* dead = addUnit(map, 2, 1, 1, 1, 0);
    // A reserve off the active list that still stands in the sensitive
    // rectangle blocks its cell through the placement test.
    mapObject* reserve = map.addMapObject(std::make_unique<mapControlledObject>(), false);
    reserve->setPosition(2, 2);
    reserve->setTotalLife(100);
    reserve->setCurLife(100);
    // The sensitive list holds the unit, the dead unit at (1,1) and the reserve at (2,2).
    map.getSensitiveMapObject() = {unit, dead, reserve};

    EXPECT_TRUE(unit->checkAStarNode(Point(3, 3)));
    EXPECT_FALSE(unit->checkAStarNode(Point(4, 0)));  // off the map
    EXPECT_FALSE(unit->checkAStarNode(Point(-1, 0)));
    EXPECT_FALSE(unit->checkAStarNode(Point(1, 1)));  // an object stands there, even a dead one
    EXPECT_FALSE(unit->checkAStarNode(Point(0, 0)));  // itself
    EXPECT_FALSE(unit->checkAStarNode(Point(2, 2)));
    std::string reason = "kept";
    // The test fails at the reserve's cell and passes at a free cell, and in neither case changes
    // `reason`.
    EXPECT_FALSE(unit->testStandOnGround(2, 2, reason));
    EXPECT_TRUE(unit->testStandOnGround(3, 3, reason));
    EXPECT_EQ(reason, "kept");
    // Once the reserve is not solid, its cell is walkable again.
    reserve->setSolid(false);
    EXPECT_TRUE(unit->checkAStarNode(Point(2, 2)));

    mapControlledObject loose;
    EXPECT_FALSE(loose.checkAStarNode(Point(0, 0)));  // no map
}

TEST_F(UnitTest, TargetScoreAddsAttributeTerms) {
    setCoefficient(21, {1, 0, 2, 3, 4, 5, 0, 0});
    setCoefficient(22, {0, 1, 0, 0, 0, 0, 2, 0});  // far targets preferred
    mapControlledObject* attacker = addUnit(map, 1, 1, 0, 0, 100);
    // The target has life 600 of 1000, so 40 % of its life is lost.
    mapControlledObject* target = addUnit(map, 2, 2, 3, 4, 600, 1000);
    target->setTotalPhysicalAttack(250);    // 2
    target->setTotalMagicAttack(12000);     // 120 -> 100
    target->setTotalPhysicalDefense(-500);  // -5 -> 0
    target->setTotalMagicDefense(199);      // 1
    // Each attribute term is the value divided by 100 and held within 0 to 100, then multiplied by
    // the row's weight.
    attacker->setActionStrategy(21);
    // 40 lost + 2*2 + 3*100 + 4*0 + 5*1, near weight 0.
    EXPECT_EQ(target->getSelectedValue(attacker), 40 + 4 + 300 + 0 + 5);
    attacker->setActionStrategy(22);
    // Size 100 - 600/1000 = 100; far: 5 * distance 4 = 20, weight 2.
    EXPECT_EQ(target->getSelectedValue(attacker), 100 + 40);
    // An attacker whose strategy has no coefficient row scores 0, as a null attacker does.
    attacker->setActionStrategy(23);  // no row
    EXPECT_EQ(target->getSelectedValue(attacker), 0);
    EXPECT_EQ(target->getSelectedValue(nullptr), 0);
}

TEST_F(UnitTest, DoubleDispatch) {
    addEffectRow(6401, SKILL_EFFECT_COMATK, {0, 7});
    mapControlledObject* caster = addUnit(map, 1, 1, 0, 0, 100);
    mapControlledObject* target = addUnit(map, 2, 2, 1, 0, 100);
    mapObject* scene = map.addMapObject(std::make_unique<mapSceneObject>(), true);
    scene->setTag(3);
    // EffectTest answers "true" and records the action [1,0] without applying the effect, so life
    // stays at 100.
    EXPECT_EQ(caster->requestBattleWithMapObject(target, battleRequestType_EffectTest, 6401), "true");
    EXPECT_EQ(target->getCurLife(), 100);
    EXPECT_EQ(caster->getAction(), "[1,0]");
    // EffectResult applies effect 6401, records it as the caster's action and marks the caster as
    // having acted.
    EXPECT_EQ(caster->requestBattleWithMapObject(target, battleRequestType_EffectResult, 6401), "[6401,[[2,0,0,2,7]]]");
    EXPECT_EQ(caster->getAction(), "[1,4,[6401,[[2,0,0,2,7]]]]");
    EXPECT_TRUE(caster->isActed());
    // A scene object requester reaches the same interpreter.
    EXPECT_EQ(
        target->applyBattleWithMapObject(static_cast<mapSceneObject*>(scene), battleRequestType_EffectResult, 6401),
        "[6401,[[2,0,0,2,7]]]");
    EXPECT_EQ(scene->getAction(), "[3,4,[6401,[[2,0,0,2,7]]]]");
    // Two results of 7 each: 100 - 7 - 7 = 86.
    EXPECT_EQ(target->getCurLife(), 86);
    // A null target yields an empty string.
    EXPECT_EQ(caster->requestBattleWithMapObject(nullptr, battleRequestType_EffectResult, 6401), "");
}

TEST_F(UnitTest, DumpAddsAttackLifeAndLock) {
    mapControlledObject* unit = addUnit(map, 1, 1, 0, 0, 60, 100);
    unit->setTotalPhysicalAttack(12);
    unit->setTotalMagicAttack(34);
    // With limit 0 the tag is stored even though no object has tag 9, and the dump prints it.
    unit->setLockedObjectTag(9);
    const std::string dump = unit->dumpToString();
    EXPECT_NE(dump.find("Skill:\nTotalPhysicalAttack 12 TotalMagicAttack 34 \nLife(60/100)\n"
                        "LockedObjectTag 9\n"),
              std::string::npos)
        << dump;
    // The last newline is the dump's final character.
    EXPECT_EQ(dump.rfind("\n"), dump.size() - 1);
}

TEST_F(UnitTest, StatusEffectsTickThroughTheUnit) {
    mapControlledObject* unit = addUnit(map, 1, 1, 0, 0, 60, 100);
    mapObjStatus* status = giveStatus(*unit, 6501, STATUS_FROST, 1, 0, 2);
    // One tick through the unit takes the frost status from 2 turns to 1.
    unit->applyStatusEffectByID();
    EXPECT_EQ(status->getTurnsLeft(), 1);
}
