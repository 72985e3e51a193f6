// Caster-side effects: summoning, fixed paths from the caster, ground
// attacks and the range effect at a cell.
#include <gtest/gtest.h>

#include "effects_test_support.h"

using namespace CorvaneBattle;
using namespace effects_testing;

namespace {

// The strike effect 8011 deals 10; range 820 is of type 2, and range 860 lists three cells, read
// ahead of the caster: caster (5,5) puts copies on (6,5) and (7,5).
class EffectCasterTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        addEffectRow(8011, SKILL_EFFECT_COMATK, {0, 10});
        addRange(820, 2, "0,0,1");
        addRange(860, 1, "[1,0],[2,0],[3,0]");
    }

    // An inactive unit of tag 50 to copy from.
    mapControlledObject* addTemplate(gamemap& board) {
        // Inactive, so summoning copies it instead of moving it.
        auto* pattern =
            static_cast<mapControlledObject*>(board.addMapObject(std::make_unique<mapControlledObject>(), false));
        pattern->setTag(50);
        pattern->setRaceType(1);
        pattern->setTotalLife(100);
        pattern->setCurLife(100);
        return pattern;
    }
};

size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    // The search restarts one past each match, so overlapping pieces are counted too.
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace

// Each summon row gives range 860, template tag, copies per use and the most owned at once: owning
// 2 of 3 allows one copy, 2 of 2 none, 0 of 5 the full two per use, and a missing template
// nothing.
TEST_F(EffectCasterTest, SummonCaps) {
    addEffectRow(8100, SKILL_EFFECT_SUMMONING, {860, 50, 2, 3});
    addEffectRow(8101, SKILL_EFFECT_SUMMONING, {860, 50, 2, 2});
    addEffectRow(8102, SKILL_EFFECT_SUMMONING, {860, 50, 2, 5});
    addEffectRow(8103, SKILL_EFFECT_SUMMONING, {860, 51, 2, 5});  // no such template
    const struct {
        const char* what;
        int effect;
        int owned;
        bool draws;
        std::string record;
    } cases[] = {
        {"most 3, owning 2, 2 per use: one copy", 8100, 2, true, "[8100,[[1,7,[[10001,50,6,5]]]]]"},
        {"most 2, owning 2: none", 8101, 2, false, ""},
        {"most 5, owning none: two copies", 8102, 0, true, "[8102,[[1,7,[[10001,50,6,5],[10002,50,7,5]]]]]"},
        {"no template", 8103, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* caster = addSensitiveUnit(board, 1, 1, 5, 5);
        mapControlledObject* pattern = addTemplate(board);
        // Units already summoned by the caster count toward its cap.
        for (int i = 0; i < c.owned; ++i) caster->addSummonedObject(addUnit(board, 20 + i, 1, i, 0, 10));
        // Draws are scripted only for cases that make a copy; TearDown fails on any draw left over
        // or made beyond them.
        if (c.draws) pushKeepOrder(3);
        EXPECT_EQ(caster->requestEffectByID(c.effect, Point(0, 0)), c.record);
        // New copies wait in the activating list, so its size is the number made.
        const size_t made = board.getActivingMapObjects().size();
        EXPECT_EQ(caster->getSummonedObjects().size(), static_cast<size_t>(c.owned) + made);
        for (mapObject* copy : board.getActivingMapObjects()) {
            EXPECT_EQ(copy->getSummonOwnerMapObject(), caster);
            EXPECT_EQ(caster->getSummonedObjects().count(copy->getTag()), 1u);
        }
        if (c.draws) {
            EXPECT_EQ(pattern->getPosition(), Point(5, 5));  // put on the caster's cell
        }
    }
}

// The copy acts as soon as it is made: its cast of skill 100001 on the enemy at (7,5), within
// range 820 of (6,5), appears inside the summon record.
TEST_F(EffectCasterTest, SummonedCopyUsesItsBasicSkill) {
    addEffectRow(8105, SKILL_EFFECT_SUMMONING, {860, 50, 1, 1});
    mapControlledObject* caster = addSensitiveUnit(map, 1, 1, 5, 5);
    mapControlledObject* pattern = addTemplate(map);
    pattern->setMaxTargetCount(1);
    pattern->setActionStrategy(987);  // no coefficient row: every score is 0
    pattern->setTargetSearchRange(820);
    pattern->addSkill(100001, 1);
    pattern->addSkillEffectInfo(100001, 8011, 100);
    addSensitiveUnit(map, 3, 2, 7, 5);
    pushKeepOrder(3);
    scripted_rand::push(101, 0);  // the skill's roll
    EXPECT_EQ(caster->requestEffectByID(8105, Point(0, 0)),
              "[8105,[[1,7,[[10001,50,6,5,[10001,4,100001,[[8011,[[3,0,0,2,10]]]]]]]]]]");
}

// Range 860 runs toward x and 871 toward y from the caster at (2,2); the ally case shows the path
// going on past an unhit unit, and the last case shows a caster direction of -1 on x flipping the
// cells to the left.
TEST_F(EffectCasterTest, FixedPathsFromTheCaster) {
    addRange(871, 1, "[0,1],[0,2]");
    addEffectRow(8110, SKILL_EFFECT_FIXEDPATH, {8011, 860});
    addTrackRow(8110, 0, 0, EFFECT_TARGET_ALL, EFFECT_TARGET_ENEMY);
    addEffectRow(8111, SKILL_EFFECT_FIXEDPATH, {8011, 860});
    addTrackRow(8111, 0, 0, EFFECT_TARGET_ENEMY, EFFECT_TARGET_ENEMY);
    addEffectRow(8112, SKILL_EFFECT_FIXEDPATH, {8011, 860, 871, 879});  // no track row
    const struct {
        const char* what;
        int effect;
        int firstRace;  // of the unit on (3,2)
        Point dir;
        std::string record;
        bool firstHit;
    } cases[] = {
        {"an enemy is hit and stops the path",
         8110,
         2,
         {1, 1},
         "[8110,[[1,4,[[[3,2,[[8011,[[3,0,0,2,10]]]]]]]]]]",
         true},
        {"an ally is passed without a hit", 8111, 1, {1, 1}, "[8111,[[1,4,[[[3,2],[4,2],[5,2]]]]]]", false},
        // No track row: nobody is hit, nobody stops a path, and there is no
        // last-cell rule; a missing range adds no path.
        {"two paths without a track row", 8112, 2, {1, 1}, "[8112,[[1,4,[[[3,2],[4,2],[5,2]],[[2,3],[2,4]]]]]]", false},
        {"turned by the caster's direction", 8111, 1, {-1, 1}, "[8111,[[1,4,[[[1,2],[0,2],[-1,2]]]]]]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* caster = addSensitiveUnit(board, 1, 1, 2, 2);
        caster->setDir(c.dir.x, c.dir.y);
        mapControlledObject* first = addSensitiveUnit(board, 3, c.firstRace, 3, 2);
        mapControlledObject* below = addSensitiveUnit(board, 4, 2, 2, 4);
        EXPECT_EQ(caster->requestEffectByID(c.effect, Point(0, 0)), c.record);
        // Only the enemy on the path is hit by the 10-point strike; the unit at (2,4) stays at
        // 100.
        EXPECT_EQ(first->getCurLife(), c.firstHit ? 90 : 100);
        EXPECT_EQ(first->getLockedObjectTag(), c.firstHit ? 1 : 0);  // only hit units lock
        EXPECT_EQ(below->getCurLife(), 100);
    }
}

// With barrier row 82, a rock on (4,2) ends the path on its own cell, while a tree lets it run to
// (5,2).
TEST_F(EffectCasterTest, FixedPathStopsAtABarrier) {
    addBarrier(82, "7");
    addEffectRow(8115, SKILL_EFFECT_FIXEDPATH, {8011, 860});
    addTrackRow(8115, 82, 0, 0, 0);
    for (int sceneType : {SCENE_OBJECT_TYPE_ROCK, SCENE_OBJECT_TYPE_TREE}) {
        SCOPED_TRACE(sceneType);
        gamemap board;
        board.setMapSize(10, 10);
        mapControlledObject* caster = addSensitiveUnit(board, 1, 1, 2, 2);
        addScene(board, 3, sceneType, 4, 2);
        EXPECT_EQ(caster->requestEffectByID(8115, Point(0, 0)), sceneType == SCENE_OBJECT_TYPE_ROCK
                                                                    ? "[8115,[[1,4,[[[3,2],[4,2]]]]]]"
                                                                    : "[8115,[[1,4,[[[3,2],[4,2],[5,2]]]]]]");
    }
}

// The ground attack takes the three cells of range 860 and runs range effect 8121 around each;
// only around (7,5) is the enemy at (7,4) in range 820, so it loses 10.
TEST_F(EffectCasterTest, GroundAttackWithARangeEffectPerCell) {
    addEffectRow(8120, SKILL_EFFECT_GROUND_ATK, {860, 3, 8121});
    addEffectRow(8121, SKILL_EFFECT_RANGE_EFFECT, {820, 0, 8011});
    addEffectRow(8122, SKILL_EFFECT_GROUND_ATK, {869, 3, 8121});
    mapControlledObject* caster = addSensitiveUnit(map, 1, 1, 5, 5);
    mapControlledObject* enemy = addSensitiveUnit(map, 3, 2, 7, 4);
    pushKeepOrder(3);
    EXPECT_EQ(caster->requestEffectByID(8120, Point(0, 0)),
              "[8120,[[1,4,[[6,5,[8121,[[1,4,[]]]]],[7,5,[8121,[[1,4,[[8011,[[3,0,0,2,10]]]]]]]],"
              "[8,5,[8121,[[1,4,[]]]]]]]]]");
    EXPECT_EQ(enemy->getCurLife(), 90);
    // Range 869 was never added, so the attack makes no record.
    EXPECT_EQ(caster->requestEffectByID(8122, Point(0, 0)), "");  // no range
    // The range effect on its own, around a given cell.
    EXPECT_EQ(caster->requestEffectByID(8121, Point(7, 3)), "[8121,[[1,4,[[8011,[[3,0,0,2,10]]]]]]]");
    EXPECT_EQ(enemy->getCurLife(), 80);
}

// A plain attack effect and an id with no row both give no record, harm nobody and leave the
// caster with no action.
TEST_F(EffectCasterTest, OtherTypesDoNothing) {
    mapControlledObject* caster = addSensitiveUnit(map, 1, 1, 5, 5);
    mapControlledObject* enemy = addSensitiveUnit(map, 3, 2, 5, 6);
    EXPECT_EQ(caster->requestEffectByID(8011, Point(5, 6)), "");
    EXPECT_EQ(caster->requestEffectByID(8199, Point(5, 6)), "");  // no row
    EXPECT_EQ(enemy->getCurLife(), 100);
    EXPECT_EQ(caster->getActionType(), ACTION_NONE);
}

// Effect 8130 fires itself on each cell, one cell per use; the record shows 16 nested uses, each
// with its scripted draw, and the nesting count returns to 0 afterwards.
TEST_F(EffectCasterTest, GroundAttacksNestToABound) {
    addRange(861, 1, "[1,0]");
    addEffectRow(8130, SKILL_EFFECT_GROUND_ATK, {861, 1, 8130});
    mapControlledObject* caster = addSensitiveUnit(map, 1, 1, 5, 5);
    for (int i = 0; i < 16; ++i) pushKeepOrder(1);
    const std::string record = caster->requestEffectByID(8130, Point(0, 0));
    EXPECT_EQ(countOf(record, "[8130,"), 16u);
    EXPECT_EQ(map.effectNesting(), 0);
}
