// Skills: id ranges, the two activation rules, the side test, the choice of
// targets and random cells of a range.
#include <gtest/gtest.h>

#include "battle/skill_info.h"
#include "combat_test_support.h"

using namespace CorvaneBattle;
using namespace combat_testing;

namespace {

// The fixture adds nothing to CombatTest; the skill tests use its map and table helpers.
class SkillTest : public CombatTest {};

// A skill of the given id and type holding the entries.
skillInfo* makeSkill(int id, int type, const std::vector<std::pair<int, int>>& entries) {
    // Entries are (effect id, rate) pairs, added in order. The type picks the activation rule: in
    // these tests 0 is weighted, 1 is independent and 2 rotates by round.
    skillInfo* skill = skillInfo::create();
    skill->setSkillID(id);
    skill->setType(type);
    for (const auto& e : entries) skill->addEffectInfo(e.first, e.second);
    return skill;
}

// "[effect,[[tag,0,0,2,amount]]]": a fixed plain attack landing.
std::string hit(int effectId, int tag, int amount) {
    // Tag and amount are filled in. The fields between them stay fixed at 0,0,2, the shape every
    // plain common attack lands with here.
    return "[" + std::to_string(effectId) + ",[[" + std::to_string(tag) + ",0,0,2," + std::to_string(amount) + "]]]";
}

}  // namespace

// Rates 30 and 70 with one draw from 0 to 100. In the battle phase the first entry whose rate is
// at least the draw fires: 20 and 30 pick 5001, 50 picks 5002, 80 picks nothing. Direct use fires
// every such entry: 20 fires both, 50 fires only 5002.
TEST_F(SkillTest, WeightedSkillByDraw) {
    addEffectRow(5001, SKILL_EFFECT_COMATK, {0, 10});
    addEffectRow(5002, SKILL_EFFECT_COMATK, {0, 20});
    const struct {
        bool battlePhase;
        int r;
        std::string result;
    } cases[] = {
        {true, 20, hit(5001, 2, 10)},
        {true, 30, hit(5001, 2, 10)},
        {true, 50, hit(5002, 2, 20)},
        {true, 80, ""},
        {false, 20, "[1,4,100001,[" + hit(5001, 2, 10) + "," + hit(5002, 2, 20) + "]]"},
        {false, 50, "[1,4,100001,[" + hit(5002, 2, 20) + "]]"},
        {false, 80, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + (c.battlePhase ? " battle" : " direct"));
        gamemap board;
        mapControlledObject* caster = addUnit(board, 1, 1, 0, 0, 100);
        mapControlledObject* target = addUnit(board, 2, 2, 1, 0, 100);
        caster->setMaxTargetCount(1);
        caster->addSkill(makeSkill(100001, 0, {{5001, 30}, {5002, 70}}));
        // push(101, r) makes randGet(101) return r, so this is a single draw from 0 to 100.
        scripted_rand::push(101, c.r);
        // The direct result is wrapped with the caster's tag 1 and the skill id.
        const std::string text = c.battlePhase ? caster->requestDefaultSkillEffects({target})
                                               : caster->requestSkillResult(0, {target}, true);
        EXPECT_EQ(text, c.result);
        // Exactly one draw is made by each call, whichever entry fires.
        EXPECT_EQ(scripted_rand::pending(), 0);
    }
}

// Entries of rate 0 never fire, even against a draw of 0. Both paths still take their draw, and
// the target keeps its 100 life.
TEST_F(SkillTest, WeightedSkillWithNoTotalRateFiresNothing) {
    addEffectRow(5011, SKILL_EFFECT_COMATK, {0, 10});
    mapControlledObject* caster = addUnit(map, 1, 1, 0, 0, 100);
    mapControlledObject* target = addUnit(map, 2, 2, 1, 0, 100);
    caster->setMaxTargetCount(1);
    caster->addSkill(makeSkill(100001, 0, {{5011, 0}, {5011, 0}}));
    scripted_rand::push(101, 0);  // the roll is still made
    EXPECT_EQ(caster->requestDefaultSkillEffects({target}), "");
    scripted_rand::push(101, 0);
    EXPECT_EQ(caster->requestSkillResult(0, {target}, true), "");
    EXPECT_EQ(target->getCurLife(), 100);
}

TEST_F(SkillTest, IndependentSkillDrawsOncePerEffect) {
    addEffectRow(5021, SKILL_EFFECT_COMATK, {0, 1});
    addEffectRow(5022, SKILL_EFFECT_COMATK, {0, 2});
    addEffectRow(5023, SKILL_EFFECT_COMATK, {0, 3});
    addEffectRow(5024, SKILL_EFFECT_COMATK, {0, 4});
    mapControlledObject* caster = addUnit(map, 1, 1, 0, 0, 100);
    mapControlledObject* target = addUnit(map, 2, 2, 1, 0, 100);
    caster->setMaxTargetCount(1);
    caster->addSkill(makeSkill(100001, 1, {{5021, 50}, {5022, 0}, {5023, 100}, {5024, 49}}));
    // 50 <= 50 fires; a rate of 0 never fires; 100 fires; 50 > 49 does not.
    for (int r : {50, 0, 100, 50}) scripted_rand::push(101, r);
    EXPECT_EQ(caster->requestDefaultSkillEffects({target}), hit(5021, 2, 1) + "," + hit(5023, 2, 3));
    // Draws 51, 0, 100 and 49 against rates 50, 0, 100 and 49: 51 exceeds 50, the zero rate is
    // skipped, 100 and 49 fire. The result is 5023 and 5024 in entry order.
    for (int r : {51, 0, 100, 49}) scripted_rand::push(101, r);
    EXPECT_EQ(caster->requestSkillResult(0, {target}, true),
              "[1,4,100001,[" + hit(5023, 2, 3) + "," + hit(5024, 2, 4) + "]]");
}

// In the battle phase only the entry chosen by the active round count fires. Rounds 0 and 3 pick
// 5031 and round 7 (7 mod 3 = 1) picks 5032. Round -1 picks the last entry, 5033. The target has
// 1000 life so the six hits never kill it.
TEST_F(SkillTest, RotatingSkillUsesTheTurnsEntry) {
    addEffectRow(5031, SKILL_EFFECT_COMATK, {0, 1});
    addEffectRow(5032, SKILL_EFFECT_COMATK, {0, 2});
    addEffectRow(5033, SKILL_EFFECT_COMATK, {0, 3});
    mapControlledObject* caster = addUnit(map, 1, 1, 0, 0, 100);
    mapControlledObject* target = addUnit(map, 2, 2, 1, 0, 1000);
    caster->setMaxTargetCount(1);
    caster->addSkill(makeSkill(100001, 2, {{5031, 100}, {5032, 100}, {5033, 100}}));
    const struct {
        int round;
        int effect;
    } cases[] = {{0, 5031}, {1, 5032}, {2, 5033}, {3, 5031}, {7, 5032}, {-1, 5033}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        caster->setActiveRoundCount(c.round);
        scripted_rand::push(101, 100);  // one draw for the one entry
        EXPECT_EQ(caster->requestDefaultSkillEffects({target}), hit(c.effect, 2, c.effect - 5030));
    }
    // Direct use rolls every entry like an independent skill.
    for (int r : {0, 101 - 1, 0}) scripted_rand::push(101, r);
    // The draws 0, 100 and 0 all meet rate 100, so all three entries fire in order.
    EXPECT_EQ(caster->requestSkillResult(0, {target}, true),
              "[1,4,100001,[" + hit(5031, 2, 1) + "," + hit(5032, 2, 2) + "," + hit(5033, 2, 3) + "]]");
}

// No draw is scripted. With no entries, both paths return "" for round 4.
TEST_F(SkillTest, RotatingSkillWithoutEntriesDrawsNothing) {
    mapControlledObject* caster = addUnit(map, 1, 1, 0, 0, 100);
    caster->addSkill(makeSkill(100001, 5, {}));
    caster->setActiveRoundCount(4);
    EXPECT_EQ(caster->requestDefaultSkillEffects({}), "");
    EXPECT_EQ(caster->requestSkillResult(0, {}, true), "");
}

// Plain minds accept the other race as enemy, the same race as alliance, and anyone for all or
// default. Chaos makes one draw for the enemy and alliance sides and then accepts in every listed
// case. Charm swaps the sides without a draw. With both, the chaos draw is made.
TEST_F(SkillTest, SideTestWithChaosAndCharm) {
    enum Mind { Plain, Chaos, Charm, Both };
    const struct {
        Mind mind;
        int side;
        bool sameRace;
        bool accepted;
        int draws;
    } cases[] = {
        {Plain, EFFECT_TARGET_ENEMY, false, true, 0},    {Plain, EFFECT_TARGET_ENEMY, true, false, 0},
        {Plain, EFFECT_TARGET_ALLIANCE, true, true, 0},  {Plain, EFFECT_TARGET_ALLIANCE, false, false, 0},
        {Plain, EFFECT_TARGET_ALL, true, true, 0},       {Plain, EFFECT_TARGET_DEFAULT, false, true, 0},
        {Chaos, EFFECT_TARGET_ENEMY, true, true, 1},     {Chaos, EFFECT_TARGET_ENEMY, false, true, 1},
        {Chaos, EFFECT_TARGET_ALLIANCE, false, true, 1}, {Chaos, EFFECT_TARGET_ALL, false, true, 0},
        {Charm, EFFECT_TARGET_ENEMY, true, true, 0},     {Charm, EFFECT_TARGET_ENEMY, false, false, 0},
        {Charm, EFFECT_TARGET_ALLIANCE, false, true, 0}, {Charm, EFFECT_TARGET_ALLIANCE, true, false, 0},
        {Charm, EFFECT_TARGET_ALL, false, true, 0},      {Both, EFFECT_TARGET_ENEMY, true, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mind) + " side " + std::to_string(c.side) + (c.sameRace ? " same" : " other"));
        gamemap board;
        mapControlledObject* self = addUnit(board, 1, 1, 0, 0, 10);
        // The other unit shares race 1 with self, or has race 2.
        mapControlledObject* other = addUnit(board, 2, c.sameRace ? 1 : 2, 1, 0, 10);
        if (c.mind == Chaos || c.mind == Both) giveStatus(*self, 5041, STATUS_CHAOS, 9);
        if (c.mind == Charm || c.mind == Both) giveStatus(*self, 5042, STATUS_CHARM, 9);
        // push(1, 0) makes randGet(1) return 0, the only possible value.
        for (int i = 0; i < c.draws; ++i) scripted_rand::push(1, 0);
        const int before = scripted_rand::taken();
        EXPECT_EQ(self->isEffectTargetType(other, c.side), c.accepted);
        // Counting taken draws fixes the number of draws per case: none for plain or charmed
        // minds, and none for the all side.
        EXPECT_EQ(scripted_rand::taken() - before, c.draws);
    }
}

// Ids up to 100000 do nothing on adding. 100001 to 200000 become the default skill that
// getSkillInfo(0) returns. 200001 to 300000 apply their effects as statuses on the unit. Ids from
// 300001 create auras owned by the unit's tag 4.
TEST_F(SkillTest, SkillIdRanges) {
    addEffectRow(5051, SKILL_EFFECT_ATK, {3, 10});
    addEffectRow(5052, SKILL_EFFECT_DEF, {3, 10});
    addEffectRow(5053, SKILL_EFFECT_ATK_AURA, {0, 0, 10});
    addEffectRow(5054, SKILL_EFFECT_DEF_AURA, {0, 0, 10});
    const struct {
        int id;
        bool isDefault;
        int statuses;
        int auras;
    } cases[] = {
        {42, false, 0, 0},     {100000, false, 0, 0}, {100001, true, 0, 0},  {150000, true, 0, 0},
        {200000, true, 0, 0},  {200001, false, 2, 0}, {250000, false, 2, 0}, {300000, false, 2, 0},
        {300001, false, 0, 2}, {900000, false, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        gamemap board;
        mapControlledObject* unit = addUnit(board, 4, 1, 0, 0, 10);
        // Aura ids get aura effect rows and the others status rows, so each range meets effects of
        // the kind it acts on.
        const bool aura = c.id >= 300001;
        skillInfo* skill = makeSkill(c.id, 0, {{aura ? 5053 : 5051, 1}, {aura ? 5054 : 5052, 1}});
        unit->addSkill(skill);
        EXPECT_EQ(unit->getSkillInfo(c.id), skill);
        EXPECT_EQ(unit->getSkillInfo(0), c.isDefault ? skill : nullptr);
        // Statuses are looked up with the effect type constants; the two found give a count of 2.
        const int statuses = (unit->getStatusMgr()->testStatus(SKILL_EFFECT_ATK) ? 1 : 0) +
                             (unit->getStatusMgr()->testStatus(SKILL_EFFECT_DEF) ? 1 : 0);
        EXPECT_EQ(statuses, c.statuses);
        int auras = 0;
        // Auras are grouped by type; only those owned by tag 4 are counted.
        for (auto& byType : board.getMapAuraMgr()->getAuras()) {
            for (auto& a : byType.second) auras += a->getOwnerID() == 4 ? 1 : 0;
        }
        EXPECT_EQ(auras, c.auras);
        if (c.statuses) {
            // The status is owned by the unit itself, tag 4.
            EXPECT_EQ(unit->getStatusMgr()->getStatusByType(SKILL_EFFECT_ATK)->getOwnerID(), 4);
        }
    }
}

// A second default skill takes over getSkillInfo(0). Both stay in the list and can still be
// fetched by id.
TEST_F(SkillTest, LaterDefaultSkillReplacesTheEarlier) {
    mapControlledObject* unit = addUnit(map, 4, 1, 0, 0, 10);
    skillInfo* first = makeSkill(100001, 0, {});
    skillInfo* second = makeSkill(100002, 0, {});
    unit->addSkill(first);
    unit->addSkill(second);
    EXPECT_EQ(unit->getSkillInfo(0), second);
    EXPECT_EQ(unit->getSkillInfo(100001), first);
    EXPECT_EQ(unit->getSkills().size(), 2u);
}

// Effect 5061 has no row; only the entry's id and rate are copied and compared.
TEST_F(SkillTest, OneSkillHandedToTwoObjectsIsFreedOnce) {
    skillInfo* skill = makeSkill(100001, 1, {{5061, 40}});
    {
        gamemap board;
        mapControlledObject* a = addUnit(board, 1, 1, 0, 0, 10);
        mapControlledObject* b = addUnit(board, 2, 1, 1, 0, 10);
        a->addSkill(skill);
        // Adding a skill the unit already holds is ignored, so a keeps one entry.
        a->addSkill(skill);  // already a's
        b->addSkill(skill);
        EXPECT_EQ(a->getSkills().size(), 1u);
        EXPECT_EQ(a->getSkillInfo(0), skill);
        ASSERT_NE(b->getSkillInfo(0), nullptr);
        // A skill already held by another object is copied for b, keeping id, type and entry list,
        // so each unit frees its own.
        EXPECT_NE(b->getSkillInfo(0), skill);  // b holds its own copy
        EXPECT_EQ(b->getSkillInfo(0)->getSkillID(), 100001);
        EXPECT_EQ(b->getSkillInfo(0)->getType(), 1);
        ASSERT_EQ(b->getSkillInfo(0)->getSkillEffectList().size(), 1u);
        EXPECT_EQ(b->getSkillInfo(0)->getSkillEffectList()[0].rate, 40);
    }  // the map deletes both units; the sanitizer sees any second free
}

// Row 7 weights lost life only, so the scores are the lost percentages. Order by score: 14 (90),
// 15 (70), 12 (50), 13 (30), 11 (10). A limit of 2 or -2 takes the top two and 10 takes all five.
// Without the limit all five are taken, but a count of 0 takes none either way.
TEST_F(SkillTest, TargetsByScoreHighestFirst) {
    addEffectRow(5071, SKILL_EFFECT_COMATK, {0, 1});
    setCoefficient(7, {1, 0, 0, 0, 0, 0, 0, 0});  // lost life only
    // Tags and current life out of 1000: lost 10, 50, 30, 90, 70 percent.
    const std::vector<std::pair<int, int>> lives = {{11, 900}, {12, 500}, {13, 700}, {14, 100}, {15, 300}};
    const struct {
        int maxTargets;
        bool limit;
        std::vector<int> hitTags;
    } cases[] = {
        {2, true, {14, 15}},
        {-2, true, {14, 15}},
        {0, true, {}},
        {10, true, {14, 15, 12, 13, 11}},
        {2, false, {14, 15, 12, 13, 11}},
        {0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxTargets) + (c.limit ? " limited" : " all"));
        gamemap board;
        mapControlledObject* caster = addUnit(board, 1, 1, 0, 0, 100);
        caster->setActionStrategy(7);
        caster->setMaxTargetCount(c.maxTargets);
        std::vector<mapObject*> candidates;
        // Each candidate has race 2, against the caster's race 1, and total life 1000.
        for (const auto& l : lives) candidates.push_back(addUnit(board, l.first, 2, 1, 0, l.second, 1000));
        // A dead candidate would score highest; it is left out.
        candidates.insert(candidates.begin() + 2, addUnit(board, 16, 2, 1, 0, 0, 1000));
        std::string expected;
        for (int tag : c.hitTags) expected += (expected.empty() ? "" : ",") + hit(5071, tag, 1);
        EXPECT_EQ(caster->requestBattleWithMapObjects(candidates, 5071, c.limit), expected);
        // The dead candidate never gets a score.
        EXPECT_EQ(mapSelVal.count(16), 0u);
        if (!c.hitTags.empty()) {
            // The recorded score of tag 14 equals its lost life percentage, 90.
            EXPECT_EQ(mapSelVal[14], 90);
        }
    }
}

TEST_F(SkillTest, EffectWithoutRowAndAbsorbOnSelf) {
    addEffectRow(5081, SKILL_EFFECT_ABSORB, {2});
    mapControlledObject* caster = addUnit(map, 1, 1, 0, 0, 100);
    caster->setMaxTargetCount(1);
    // An effect id with no row yields "" even though the caster could take a target.
    EXPECT_EQ(caster->requestBattleWithMapObjects({}, 5089, true), "");  // no row
    // An absorb shield also lands on the caster itself.
    EXPECT_EQ(caster->requestBattleWithMapObjects({}, 5081, true), "[5081,[[1,3,1]]]");
    // The absorb status lands on the caster, tag 1.
    EXPECT_TRUE(caster->testStatusEffect(STATUS_ABSORB));
}

TEST_F(SkillTest, SkillResultAgainstTheSearchRange) {
    addEffectRow(5091, SKILL_EFFECT_COMATK, {0, 5});
    addRange(5091, 2, "0,0,2");
    mapControlledObject* caster = addUnit(map, 1, 1, 0, 0, 100);
    // At (1,1) this enemy is inside range 5091 around the caster at (0,0). The unit at (5,5) is
    // outside it, and the one at (1,0) is the same race as the caster.
    mapControlledObject* near = addUnit(map, 2, 2, 1, 1, 100);
    mapControlledObject* far = addUnit(map, 3, 2, 5, 5, 100);
    mapControlledObject* ally = addUnit(map, 4, 1, 1, 0, 100);
    caster->setMaxTargetCount(3);
    caster->setTargetSearchRange(5091);
    caster->addSkill(makeSkill(777, 1, {{5091, 100}}));
    // Targets are searched among the map's sensitive objects, set here directly.
    map.getSensitiveMapObject() = {caster, near, far, ally};
    scripted_rand::push(101, 7);
    // Draw 7 meets rate 100. Of three possible targets only the near enemy is hit.
    EXPECT_EQ(caster->requestSkillResult(777, true), "[1,4,777,[" + hit(5091, 2, 5) + "]]");
    // The hit is also kept as the caster's action, wrapped with tag 1 and 4.
    EXPECT_EQ(caster->getAction(), "[1,4," + hit(5091, 2, 5) + "]");
    EXPECT_EQ(caster->requestSkillResult(778, true), "");  // no such skill
}

// The unit stands at (2,2) and another unit at (3,2). Offsets are added to the unit's position,
// with x mirrored when the direction's x is -1: [1,0] gives (1,2) and [-5,0] gives (7,2). A count
// above the number of cells returns them all. Count 0 still shuffles but returns nothing.
TEST_F(SkillTest, RandomCellsOfARange) {
    addRange(5101, 1, "[0,1]");
    addRange(5102, 1, "[0,1],[1,0],[0,-1],[-5,0]");
    const struct {
        int range;
        int count;
        bool walkable;
        Point dir;
        std::vector<std::pair<int, int>> swaps;
        std::vector<Point> cells;
    } cases[] = {
        {5101, 3, false, {1, 1}, {{0, 0}}, {{2, 3}}},
        {5101, 0, false, {1, 1}, {{0, 0}}, {}},
        // Shuffled to [3,1,2,0]: (-3,2) is off the map.
        {5102, 2, false, {1, 1}, {{0, 3}, {1, 1}, {2, 2}, {3, 3}}, {{3, 2}, {2, 1}}},
        // A unit stands on (3,2).
        {5102, 2, true, {1, 1}, {{0, 3}, {1, 1}, {2, 2}, {3, 3}}, {{2, 1}, {2, 3}}},
        {5102, 9, false, {-1, 1}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{2, 3}, {1, 2}, {2, 1}, {7, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* unit = addUnit(board, 1, 1, 2, 2, 10);
        addUnit(board, 2, 1, 3, 2, 10);
        unit->setDir(c.dir.x, c.dir.y);
        // One swap pair of draws per offset, each draw over the number of offsets. Swapping (0,3)
        // on [0..3] gives [3,1,2,0]; the later pairs swap a cell with itself.
        const int m = c.range == 5101 ? 1 : 4;
        for (const auto& s : c.swaps) {
            scripted_rand::push(m, s.first);
            scripted_rand::push(m, s.second);
        }
        std::vector<Point> out;
        unit->getRandPos(c.range, c.count, out, c.walkable);
        EXPECT_EQ(out, c.cells);
        // No draw is left over, so the shuffle takes exactly one pair per offset even when count
        // is 0.
        EXPECT_EQ(scripted_rand::pending(), 0);
    }
    // Range 5199 has no row, and nothing is queued for it.
    mapControlledObject* unit = addUnit(map, 1, 1, 2, 2, 10);
    std::vector<Point> out;
    unit->getRandPos(5199, 1, out, false);  // no such range: no draw
    EXPECT_TRUE(out.empty());
}
