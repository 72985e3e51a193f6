// Auras: adding, the refresh and its records, life auras, cancelling.
#include <gtest/gtest.h>

#include "combat_test_support.h"

namespace {

using namespace CorvaneBattle;
using namespace combat_testing;

// Range ids double as the aura's side: 2 allies, 1 enemies, 3 everyone.
constexpr int kAllies = 2;
// kEnemies' range id also selects enemy units, as the coverage test of effect 703 shows.
constexpr int kEnemies = 1;
// No range row is added for this id; effect 705 uses it.
constexpr int kMissingRange = 99;

class AuraTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        addRange(kAllies, 2, "0,0,1");  // the cell and its four neighbours
        addRange(kEnemies, 2, "0,0,1");
        // In each effect row, the second column is the range id, which also picks the side, and
        // the third is the amount: each 701 aura adds 30 to attack.
        addEffectRow(701, AURA_ATK, {0, kAllies, 30});
        addEffectRow(702, AURA_MAXHP_UP, {0, kAllies, 20});
        addEffectRow(703, AURA_DEF, {0, kEnemies, 10});
        addEffectRow(704, AURA_REVIVE, {0, kAllies, 50});
        addEffectRow(705, AURA_ATK, {0, kMissingRange, 5});
    }

    // Base life is set to life, and the unit is added to the map's sensitive object list as well
    // as the map.
    mapControlledObject* unit(int tag, int race, int x, int y, int life = 1000) {
        mapControlledObject* u = addUnit(map, tag, race, x, y, life);
        u->setBaseLife(life);
        map.getSensitiveMapObject().push_back(u);
        return u;
    }

    mapAuraMgr& auras() { return *map.getMapAuraMgr(); }
};

TEST_F(AuraTest, KeptOncePerOwnerAndTwoOwnersAddUp) {
    unit(12, 1, 5, 5);
    unit(13, 1, 5, 6);
    unit(14, 1, 5, 7);
    // addAura returns 1 when it adds an aura and 0 for the same row and owner again or for an
    // unknown row.
    EXPECT_EQ(auras().addAura(701, 12), 1);
    EXPECT_EQ(auras().addAura(701, 12), 0);
    EXPECT_EQ(auras().addAura(701, 14), 1);
    EXPECT_EQ(auras().addAura(9999, 12), 0);  // no such row
    EXPECT_EQ(auras().getAuras()[AURA_ATK].size(), 2u);

    // Added in the middle of a round: nothing covered until the refresh.
    EXPECT_EQ(auras().getDataWithAuraType(AURA_ATK, 13, 2), 0);
    auras().refreshAuraEffect();
    // 13 at 5,6 is next to both 12 at 5,5 and 14 at 5,7, so it gets 30+30. 12 is two cells from 14
    // and gets only its own 30.
    EXPECT_EQ(auras().getDataWithAuraType(AURA_ATK, 13, 2), 60);  // inside both
    EXPECT_EQ(auras().getDataWithAuraType(AURA_ATK, 12, 2), 30);  // only its own
    EXPECT_EQ(auras().getDataWithAuraType(AURA_DEF, 13, 2), 0);
    EXPECT_EQ(auras().getAuraByType(AURA_ATK, 13)->getOwnerID(), 12);  // first added
}

TEST_F(AuraTest, EveryRefreshWritesTheOwnersRecord) {
    unit(12, 1, 5, 5);
    unit(13, 1, 5, 6);
    ASSERT_EQ(auras().addAura(701, 12), 1);
    // Entering an attack aura is silent; the record comes every time.
    EXPECT_EQ(auras().refreshAuraEffect(), "[12, 8,[]]");
    EXPECT_EQ(auras().refreshAuraEffect(), "[12, 8,[]]");
    EXPECT_EQ(auras().getAuras()[AURA_ATK].front()->coveredTags(), (std::vector<int>{12, 13}));
}

TEST_F(AuraTest, SideComesFromTheRangeColumn) {
    unit(12, 1, 5, 5);
    unit(13, 1, 5, 6);
    unit(20, 2, 4, 5);
    ASSERT_EQ(auras().addAura(703, 12), 1);  // enemies only
    auras().refreshAuraEffect();
    // 703 uses the enemies range, so only the race-2 unit at 4,5 is covered, not the owner or its
    // ally.
    EXPECT_EQ(auras().getAuras()[AURA_DEF].front()->coveredTags(), (std::vector<int>{20}));
}

TEST_F(AuraTest, LifeAuraCoversAndUncovers) {
    mapControlledObject* owner = unit(12, 1, 5, 5);
    mapControlledObject* ally = unit(13, 1, 5, 6);
    ally->setCurLife(500);
    ASSERT_EQ(auras().addAura(702, 12), 1);

    // Entering the aura raises total life from 1000 to 1200, and current life scales by the same
    // ratio: 500*1200/1000=600. Each covered tag is listed with a 1.
    EXPECT_EQ(auras().refreshAuraEffect(), "[12, 8,[[702,[[12,5,1]]],[702,[[13,5,1]]]]]");
    EXPECT_EQ(ally->getTotalLife(), 1200);
    EXPECT_EQ(ally->getCurLife(), 600);
    EXPECT_EQ(owner->getTotalLife(), 1200);

    EXPECT_EQ(auras().refreshAuraEffect(), "[12, 8,[]]");
    EXPECT_EQ(ally->getTotalLife(), 1200);

    // 5,8 is three cells from the owner, outside its one-step reach.
    ally->setPosition(5, 8);  // out of reach; counts only at the next refresh
    EXPECT_EQ(ally->getTotalLife(), 1200);
    EXPECT_EQ(auras().refreshAuraEffect(), "[12, 8,[[702,[[13,5,0]]]]]");
    // Leaving scales back: 600*1000/1200=500, and the leave record carries a 0.
    EXPECT_EQ(ally->getTotalLife(), 1000);
    EXPECT_EQ(ally->getCurLife(), 500);
}

TEST_F(AuraTest, DeadOwnersAuraIsCancelled) {
    mapControlledObject* owner = unit(12, 1, 5, 5);
    mapControlledObject* ally = unit(13, 1, 5, 6);
    ASSERT_EQ(auras().addAura(702, 12), 1);
    auras().refreshAuraEffect();
    ASSERT_EQ(ally->getTotalLife(), 1200);

    // Once the owner has no life left, the next refresh drops the aura and writes only leave
    // records.
    owner->setCurLife(0);
    // Leave records only, without the owner's aura record.
    EXPECT_EQ(auras().refreshAuraEffect(), "[702,[[12,5,0]]],[702,[[13,5,0]]]");
    EXPECT_EQ(ally->getTotalLife(), 1000);
    // The ally was at a full 1200, and 1200*1000/1200 gives back 1000.
    EXPECT_EQ(ally->getCurLife(), 1000);
    EXPECT_TRUE(auras().getAuras()[AURA_MAXHP_UP].empty());
    EXPECT_EQ(auras().refreshAuraEffect(), "");
}

TEST_F(AuraTest, OwnerGoneFromTheMapCancelsSilentlyForNonLifeAuras) {
    mapControlledObject* owner = unit(12, 1, 5, 5);
    unit(13, 1, 5, 6);
    ASSERT_EQ(auras().addAura(701, 12), 1);
    auras().refreshAuraEffect();
    map.deleteMapObject(owner);
    EXPECT_EQ(auras().refreshAuraEffect(), "");
    EXPECT_EQ(auras().getDataWithAuraType(AURA_ATK, 13, 2), 0);
}

// An invalid revive aura is still returned until the next refresh removes it.
TEST_F(AuraTest, UsedReviveAuraStaysUntilTheNextRefresh) {
    unit(12, 1, 5, 5);
    unit(13, 1, 5, 6);
    ASSERT_EQ(auras().addAura(704, 12), 1);
    auras().refreshAuraEffect();
    mapAura* revive = auras().getAuraByType(AURA_REVIVE, 13);
    ASSERT_NE(revive, nullptr);
    revive->setValid(false);
    ASSERT_EQ(auras().getAuraByType(AURA_REVIVE, 13), revive);
    EXPECT_FALSE(auras().getAuraByType(AURA_REVIVE, 13)->isValid());
    EXPECT_EQ(auras().refreshAuraEffect(), "");
    EXPECT_EQ(auras().getAuraByType(AURA_REVIVE, 13), nullptr);
}

TEST_F(AuraTest, MissingRangeCoversNothing) {
    unit(12, 1, 5, 5);
    ASSERT_EQ(auras().addAura(705, 12), 1);
    mapAura* aura = auras().getAuras()[AURA_ATK].front().get();
    // The covered tags are seeded by hand; a refresh with a missing range clears them but still
    // writes the owner's record.
    aura->coveredTags() = {12};
    EXPECT_EQ(auras().refreshAuraEffect(), "[12, 8,[]]");
    EXPECT_TRUE(aura->coveredTags().empty());
}

}  // namespace
