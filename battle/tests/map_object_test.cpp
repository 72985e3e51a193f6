/*
 * Tests the behaviour shared by map objects, through testObject, a minimal subclass, and through
 * the real scene and controlled classes. They cover defaults, the action record and acted flag,
 * control bits, life changes, deaths and HP triggers, totals from auras and statuses, skills,
 * cloning, random moves, dumps, target scoring, and the status and aura tables. Objects that need
 * a map are handed to gamemap::addMapObject, which takes the unique_ptr and returns a raw pointer.
 * Objects that need no map live on the stack.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "battle/aura.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/scene_object.h"
#include "battle/skill_info.h"
#include "objects_test_support.h"

using namespace CorvaneBattle;
using namespace objects_testing;

// The values a newly built object has before any map or table sets them. Its record "[0,0]" is tag
// 0 with ACTION_NONE and no text.
TEST(MapObjectTest, FreshObjectHasConstructionDefaults) {
    testObject o;
    EXPECT_EQ(o.getType(), mapObj_actors);
    EXPECT_EQ(o.getTag(), 0);
    EXPECT_EQ(o.getRaceType(), -1);
    EXPECT_EQ(o.getDirX(), 1);
    EXPECT_EQ(o.getDirY(), 1);
    EXPECT_EQ(o.getMovePoint(), 1);
    EXPECT_TRUE(o.getAutoMove());
    EXPECT_TRUE(o.isSolid());
    EXPECT_FALSE(o.isActed());
    EXPECT_EQ(o.getControlStatus(), 0);
    EXPECT_NE(o.getStatusMgr(), nullptr);
    EXPECT_EQ(o.getMap(), nullptr);
    EXPECT_EQ(o.getSkillInfo(0), nullptr);
    EXPECT_EQ(o.getAction(), "[0,0]");
}

// One row of the record table: the action type, its text, the full expected record, and whether
// that type sets the acted flag.
struct RecordCase {
    int type;
    const char* text;
    const char* record;
    bool acted;
};

// A record is "[tag,type", then ",text" when the text is non-empty, then "]". PLACE, WAIT, MOVE,
// CAST, REMOVE, OBSTRUCT and the unknown -1 set acted on a fresh object. NONE and the status, aura
// and sync types leave it false.
TEST(MapObjectTest, RecordGrammarAndActedFlag) {
    const RecordCase cases[] = {
        {ACTION_NONE, "", "[12,0]", false},
        {ACTION_PLACE, "4,5", "[12,1,4,5]", true},
        {ACTION_WAIT, "", "[12,2]", true},
        {ACTION_MOVE, "[[4,5],[4,6]]", "[12,3,[[4,5],[4,6]]]", true},
        {ACTION_CAST, "[7,[]]", "[12,4,[7,[]]]", true},
        {ACTION_REMOVE, "", "[12,5]", true},
        {ACTION_OBSTRUCT, "1,\"redline\"", "[12,6,1,\"redline\"]", true},
        {ACTION_STATUS_EFFECT, "0,[1]", "[12,7,0,[1]]", false},
        {ACTION_AURA_EFFECT, "", "[12,8]", false},
        {ACTION_DATA_SYN, "3,1,5", "[12,9,3,1,5]", false},
        {-1, "", "[12,-1]", true},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.record);
        testObject o;
        o.setTag(12);
        o.setAction(c.type, "%s", c.text);
        EXPECT_EQ(o.getAction(), c.record);
        EXPECT_EQ(o.isActed(), c.acted);
        EXPECT_EQ(o.getActionType(), c.type);
    }
}

TEST(MapObjectTest, FormatsTextAndKeepsActedThroughSilentTypes) {
    testObject o;
    o.setTag(12);
    // setAction takes printf-style arguments, so "%d,%d" with 4 and 5 gives the text "4,5".
    o.setAction(ACTION_MOVE, "%d,%d", 4, 5);
    EXPECT_EQ(o.getAction(), "[12,3,4,5]");
    EXPECT_TRUE(o.isActed());
    o.setAction(ACTION_STATUS_EFFECT, "%s", "");
    EXPECT_TRUE(o.isActed());  // unchanged, not cleared
    EXPECT_EQ(o.getAction(), "[12,7]");
    o.setAction(ACTION_CAST, "%s", "100%d");  // a ready text is not a format
    EXPECT_EQ(o.getAction(), "[12,4,100%d]");
}

// A 600-entry move list well over 1022 characters must come back whole from both getActionText and
// getAction. The negative tag -7 prints with its sign.
TEST(MapObjectTest, LongRecordsAreWrittenWhole) {
    testObject o;
    o.setTag(-7);
    std::string text = "[";
    // Each entry is "[i,-1]" and entries are separated by commas, giving "[[0,-1],[1,-1],...]".
    for (int i = 0; i < 600; ++i) text += (i ? ",[" : "[") + std::to_string(i) + ",-1]";
    text += "]";
    ASSERT_GT(text.size(), 1022u);
    o.setAction(ACTION_MOVE, "%s", text.c_str());
    EXPECT_EQ(o.getActionText(), text);
    EXPECT_EQ(o.getAction(), "[-7,3," + text + "]");
}

// testControlStatus holds only when all the given bits are set. 0 holds in every state. After
// adding 7, tests of 3 and 7 hold. Removing 2 leaves 5, so 3 fails while 5 holds. Removing 7
// clears everything, so 1 fails.
TEST(MapObjectTest, PermissionBits) {
    struct Step {
        char op;  // a add, r remove, t test
        int bits;
        bool expect;
    };
    const Step steps[] = {
        {'t', 0, true},  {'t', 1, false}, {'a', 7, false}, {'t', 3, true}, {'t', 7, true},
        {'r', 2, false}, {'t', 3, false}, {'t', 5, true},  {'t', 0, true}, {'a', 2, false},
        {'t', 7, true},  {'r', 7, false}, {'t', 1, false}, {'t', 0, true},
    };
    testObject o;
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        if (s.op == 'a') o.addControlStatus(s.bits);
        if (s.op == 'r') o.removeControlStatus(s.bits);
        if (s.op == 't') {
            EXPECT_EQ(o.testControlStatus(s.bits), s.expect);
        }
    }
}

// A maximum target count of 0 or more targets enemies; any negative count targets the alliance.
TEST(MapObjectTest, EffectTargetTypeFollowsTheSignOfMaxTargetCount) {
    const std::pair<int, int> cases[] = {
        {0, EFFECT_TARGET_ENEMY}, {3, EFFECT_TARGET_ENEMY}, {-2, EFFECT_TARGET_ALLIANCE}, {-1, EFFECT_TARGET_ALLIANCE}};
    for (const auto& c : cases) {
        testObject o;
        o.setMaxTargetCount(c.first);
        EXPECT_EQ(o.getEffectTargetType(), c.second) << c.first;
    }
}

// updateCurLife returns whether the life changed, so a zero amount returns false either way.
// Damage clamps at 0 and calls onDestory with the killer. Without any trigger status, nothing is
// queued on the map.
TEST(MapObjectTest, UpdateCurLifeDamageHealAndDeath) {
    gamemap map;
    // The cast back to testObject is needed to read destroyed and lastKiller on the object the map
    // now owns.
    auto* o = static_cast<testObject*>(map.addMapObject(std::make_unique<testObject>(), true));
    testObject killer;
    o->setTotalLife(100);
    o->setCurLife(30);

    EXPECT_FALSE(o->updateCurLife(0, true, &killer));
    EXPECT_FALSE(o->updateCurLife(0, false, &killer));
    EXPECT_EQ(o->getCurLife(), 30);

    EXPECT_TRUE(o->updateCurLife(90, false, nullptr));  // heal stops at the total
    EXPECT_EQ(o->getCurLife(), 100);
    EXPECT_FALSE(o->updateCurLife(5, false, nullptr));

    EXPECT_TRUE(o->updateCurLife(250, true, &killer));  // never below 0
    EXPECT_EQ(o->getCurLife(), 0);
    EXPECT_EQ(o->destroyed, 1);
    EXPECT_EQ(o->lastKiller, &killer);

    EXPECT_FALSE(o->updateCurLife(10, true, &killer));  // already down: no second death
    EXPECT_EQ(o->destroyed, 1);
    EXPECT_TRUE(map.getTriggledActionList().empty());
}

// Each case gives a starting life out of 100, a series of hits, and whether the threshold-50
// trigger fires on each. It fires when life moves from above 50 to 50 or below, as with 55->50 and
// 51->50. It does not fire from 50 itself. A hit that kills, 100 taking 200, still fires.
TEST(MapObjectTest, HpTriggerFiresWhenTheLifeFallsThroughItsThreshold) {
    struct Case {
        int start;
        std::vector<int> hits;
        std::vector<bool> fired;
    };
    const Case cases[] = {
        {60, {5, 5, 5}, {false, true, false}},  // 60->55 no, 55->50 yes, 50->45 no
        {60, {15}, {true}},                     // 60->45 yes
        {51, {1}, {true}},
        {50, {50}, {false}},
        {100, {200}, {true}},
    };
    for (int type : {SKILL_EFFECT_HP_TRIGGER, SKILL_EFFECT_LIFE_TRIGGER}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(type);
            SCOPED_TRACE(c.start);
            gamemap map;
            mapObject* o = map.addMapObject(std::make_unique<testObject>(), true);
            o->setTag(12);
            o->setTotalLife(100);
            o->setCurLife(c.start);
            // The expected record "[33,4,0,[]]" is a CAST record under the causing owner's tag 33,
            // not under the damaged object's tag 12.
            TableValueRecord row = effectRow(900, type, {3, 0, 0, 50});
            ASSERT_NE(giveStatus(*o, row, 33), nullptr);
            for (size_t i = 0; i < c.hits.size(); ++i) {
                // Clears earlier records so each hit is judged on its own.
                map.getTriggledActionList().clear();
                o->updateCurLife(c.hits[i], true, nullptr);
                if (c.fired[i]) {
                    EXPECT_EQ(map.getTriggledAction(), "[33,4,0,[]]") << "hit " << i;
                } else {
                    EXPECT_EQ(map.getTriggledAction(), "") << "hit " << i;
                }
            }
        }
    }
}

// Life falls from 100 to 30, crossing the 90 threshold of the HP trigger and the 80 threshold of
// the life trigger. Even so, the only expected record is the one from owner 2, who holds the life
// trigger.
TEST(MapObjectTest, HpTriggersFireInTypeOrderAndOnlyWhenValid) {
    gamemap map;
    mapObject* o = map.addMapObject(std::make_unique<testObject>(), true);
    o->setTotalLife(100);
    o->setCurLife(100);
    TableValueRecord life = effectRow(902, SKILL_EFFECT_LIFE_TRIGGER, {2, 0, 0, 80});
    TableValueRecord hp = effectRow(901, SKILL_EFFECT_HP_TRIGGER, {2, 0, 0, 90});
    TableValueRecord spent = effectRow(903, SKILL_EFFECT_HP_TRIGGER, {0, 0, 0, 99});
    giveStatus(*o, life, 2);
    giveStatus(*o, hp, 1);
    giveStatus(*o, spent, 0);  // owner 0 comes first in its type, and is not valid
    o->updateCurLife(30, true, nullptr);
    EXPECT_EQ(map.getTriggledAction(), "[2,4,0,[]]");

    // Healing never fires a trigger.
    map.getTriggledActionList().clear();
    o->updateCurLife(30, false, nullptr);
    EXPECT_EQ(map.getTriggledAction(), "");
}

// With total life 0, damage still kills once, but no trigger record appears.
TEST(MapObjectTest, ZeroTotalLifeNeverDivides) {
    gamemap map;
    auto* o = static_cast<testObject*>(map.addMapObject(std::make_unique<testObject>(), true));
    o->setCurLife(10);
    TableValueRecord row = effectRow(900, SKILL_EFFECT_HP_TRIGGER, {3, 0, 0, 50});
    giveStatus(*o, row, 1);
    EXPECT_TRUE(o->updateCurLife(10, true, nullptr));
    EXPECT_EQ(o->getCurLife(), 0);
    EXPECT_EQ(o->destroyed, 1);
    EXPECT_EQ(map.getTriggledAction(), "");

    // A base of 0 makes the total 0, yet the current life 7 is not clamped down to it.
    o->setBaseLife(0);
    o->setCurLife(7);
    o->updateLife();
    EXPECT_EQ(o->getTotalLife(), 0);
    EXPECT_EQ(o->getCurLife(), 7);

    // From a total of 0 to a real one: the current life is left as it was.
    o->setBaseLife(500);
    o->updateLife();
    EXPECT_EQ(o->getTotalLife(), 500);
    EXPECT_EQ(o->getCurLife(), 7);
}

// updateLife sets the total to the base raised by the summed aura and status percentages, and
// scales the current life by the new total over the old one, with truncation. Examples: 1000 with
// 20+10 gives 1300 and 500 becomes 650; -50 halves both. 999 with 1 gives 999*101/100 = 1008,
// while current 1 stays 1.
TEST(MapObjectTest, UpdateLifeAddsAurasAndStatuses) {
    struct Case {
        int base, total, current, aura, status;
        int newTotal, newCurrent;
    };
    const Case cases[] = {
        {1000, 1000, 500, 20, 10, 1300, 650}, {1000, 1000, 500, 0, 0, 1000, 500}, {1000, 1000, 1000, -50, 0, 500, 500},
        {1000, 1300, 650, 0, 0, 1000, 500},   {999, 1000, 1, 0, 1, 1008, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newTotal);
        gamemap map;
        mapObject* o = map.addMapObject(std::make_unique<testObject>(), true);
        o->setTag(5);
        o->setBaseLife(c.base);
        o->setTotalLife(c.total);
        o->setCurLife(c.current);
        // A new aura covers no tags, so tag 5 is not found under it until tag 5 is pushed onto its
        // covered list by hand.
        if (c.aura) {
            TableValueRecord row = effectRow(800, AURA_MAXHP_UP, {1, 0, c.aura});
            ASSERT_EQ(map.getMapAuraMgr()->addAuraFromRecord(800, row, 99), 1);
            EXPECT_EQ(map.getMapAuraMgr()->getAuraByType(AURA_MAXHP_UP, 5), nullptr);
            map.getMapAuraMgr()->getAuras()[AURA_MAXHP_UP][0]->coveredTags().push_back(5);
        }
        if (c.status) {
            TableValueRecord row = effectRow(801, STATUS_MAXHP, {2, c.status});
            giveStatus(*o, row, 5);
        }
        o->updateLife();
        EXPECT_EQ(o->getTotalLife(), c.newTotal);
        EXPECT_EQ(o->getCurLife(), c.newCurrent);
    }
}

// Id 42 is held but does not fill the default slot read by getSkillInfo(0). Ids 150000 and 100001
// both qualify, and the later one wins. Adding the same pointer twice keeps the count at 3.
// addSkill(id, type) adds only for a new id, and addSkillEffectInfo changes only a held skill.
TEST(MapObjectTest, SkillsByIdRange) {
    gamemap map;
    mapObject* o = map.addMapObject(std::make_unique<testObject>(), true);
    skillInfo* other = skillInfo::create();
    other->setSkillID(42);
    o->addSkill(other);
    EXPECT_EQ(o->getSkillInfo(0), nullptr);
    EXPECT_EQ(o->getSkillInfo(42), other);

    skillInfo* first = skillInfo::create();
    first->setSkillID(150000);
    o->addSkill(first);
    skillInfo* second = skillInfo::create();
    second->setSkillID(100001);
    o->addSkill(second);
    EXPECT_EQ(o->getSkillInfo(0), second);  // a later default skill replaces the earlier
    o->addSkill(second);                    // already held: not taken twice
    EXPECT_EQ(o->getSkills().size(), 3u);

    o->addSkill(42, 1);  // id already held: nothing
    o->addSkill(7, 2);
    o->addSkillEffectInfo(7, 501, 30);
    o->addSkillEffectInfo(8, 502, 30);  // no such skill: nothing
    ASSERT_EQ(o->getSkills().size(), 4u);
    ASSERT_NE(o->getSkillInfo(7), nullptr);
    EXPECT_EQ(o->getSkillInfo(7)->getType(), 2);
    EXPECT_EQ(o->getSkillInfo(7)->getTotalRate(), 30);
}

// cloneObject builds a fresh object of the source's real class. The scene copy does not carry over
// life, tag or the kind that was set: it gets kind dynamicObj, is not solid, and has the ATK and
// HIT bits. A testObject, which is neither real class, gives null, as does a null source.
TEST(MapObjectTest, CloneFollowsTheRealClass) {
    gamemap map;
    auto scene = std::make_unique<mapSceneObject>();
    scene->setTotalLife(100);
    scene->setCurLife(100);
    scene->setTag(4);
    scene->setType(mapObj_actors);  // the kind is only data
    auto sceneCopy = mapObject::cloneObject(scene.get());
    ASSERT_NE(dynamic_cast<mapSceneObject*>(sceneCopy.get()), nullptr);
    EXPECT_EQ(sceneCopy->getType(), mapObj_dynamicObj);
    EXPECT_EQ(sceneCopy->getTotalLife(), 0);
    EXPECT_EQ(sceneCopy->getTag(), 0);
    EXPECT_FALSE(sceneCopy->isSolid());
    EXPECT_EQ(sceneCopy->getControlStatus(), mapObj_Control_ATK | mapObj_Control_HIT);

    testObject plain;
    plain.setType(5);
    EXPECT_EQ(mapObject::cloneObject(&plain), nullptr);
    EXPECT_EQ(mapObject::cloneObject(nullptr), nullptr);

    // The unit is added inactive with every field changed from its default. MOVE is removed from
    // its control bits, so the copy's 7 shows the bits are reset, not copied.
    auto* unit = static_cast<mapControlledObject*>(map.addMapObject(std::make_unique<mapControlledObject>(), false));
    unit->setType(5);
    unit->setTag(31);
    unit->setPosition(3, 4);
    unit->setDir(-1, 1);
    unit->setRaceType(2);
    unit->setMovePoint(3);
    unit->setAutoMove(false);
    unit->setMaxTargetCount(-2);
    unit->setActionPriority(6);
    unit->setTotalLife(900);
    unit->setCurLife(800);
    unit->setBaseLife(700);
    unit->setUnitLevel(9);
    unit->setActionStrategy(11);
    unit->setArmorType(3);
    unit->setTeamNum(202);
    unit->setActiveRoundCount(4);
    unit->setTargetNumber(2);
    unit->setHideFlag(true);
    unit->setSolid(false);
    unit->setAction(ACTION_MOVE, "%s", "x");
    unit->removeControlStatus(mapObj_Control_MOVE);
    unit->setTotalHitValue(12);
    unit->setTotalImpaledRate(13);
    unit->setTotalPhysicalAttack(14);
    unit->setTotalCureVal(15);
    unit->addSkill(100002, 1);
    unit->addSkillEffectInfo(100002, 70, 40);
    unit->addSkillEffectInfo(100002, 71, 60);
    unit->initSkillInfo();

    // The copy keeps placement, race, movement, targeting, life, level, strategy, armour, team,
    // active rounds, map and combat totals. Tag, kind, target number, hide flag, solid, acted,
    // record and control bits go back to defaults. Its default skill is a separate skillInfo whose
    // total rate 100 is the sum of the two entries, 40 and 60.
    auto copy = mapObject::cloneObject(unit);
    auto* u = dynamic_cast<mapControlledObject*>(copy.get());
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->getType(), mapObj_actors);
    EXPECT_EQ(u->getTag(), 0);
    EXPECT_EQ(u->getPosition(), Point(3, 4));
    EXPECT_EQ(u->getDir(), Point(-1, 1));
    EXPECT_EQ(u->getRaceType(), 2);
    EXPECT_EQ(u->getMovePoint(), 3);
    EXPECT_FALSE(u->getAutoMove());
    EXPECT_EQ(u->getMaxTargetCount(), -2);
    EXPECT_EQ(u->getActionPriority(), 6);
    EXPECT_EQ(u->getTotalLife(), 900);
    EXPECT_EQ(u->getCurLife(), 800);
    EXPECT_EQ(u->getBaseLife(), 700);
    EXPECT_EQ(u->getUnitLevel(), 9);
    EXPECT_EQ(u->getActionStrategy(), 11);
    EXPECT_EQ(u->getArmorType(), 3);
    EXPECT_EQ(u->getTeamNum(), 202);
    EXPECT_EQ(u->getActiveRoundCount(), 4);
    EXPECT_EQ(u->getMap(), &map);
    EXPECT_EQ(u->getTargetNumber(), 0);
    EXPECT_FALSE(u->getHideFlag());
    EXPECT_TRUE(u->isSolid());
    EXPECT_FALSE(u->isActed());
    EXPECT_EQ(u->getAction(), "[0,0]");
    EXPECT_EQ(u->getControlStatus(), 7);
    EXPECT_EQ(u->getTotalHitValue(), 12);
    EXPECT_EQ(u->getTotalImpaledRate(), 13);
    EXPECT_EQ(u->getTotalPhysicalAttack(), 14);
    EXPECT_EQ(u->getTotalCureVal(), 15);
    ASSERT_NE(u->getSkillInfo(0), nullptr);
    EXPECT_EQ(u->getSkillInfo(0)->getSkillID(), 100002);
    EXPECT_EQ(u->getSkillInfo(0)->getType(), 1);
    EXPECT_EQ(u->getSkillInfo(0)->getTotalRate(), 100);
    EXPECT_NE(u->getSkillInfo(0), unit->getSkillInfo(0));
}

// The object sits at (1,1) on a 3x3 map, and live objects fill the listed neighbours. With one
// neighbour left free, that cell must come back through x and y. With all eight filled, the call
// returns false. Either way the object itself does not move.
TEST(MapObjectTest, RandomMoveFindsTheOnlyFreeNeighbour) {
    struct Case {
        std::vector<Point> blocked;  // valid objects around (1, 1)
        bool found;
        Point cell;
    };
    std::vector<Point> allButOne;
    for (int d = 0; d < 8; ++d) {
        if (d != 5) allButOne.push_back(Point(1 + _DELTA_X[d], 1 + _DELTA_Y[d]));
    }
    std::vector<Point> all = allButOne;
    all.push_back(Point(1 + _DELTA_X[5], 1 + _DELTA_Y[5]));
    const Case cases[] = {
        {allButOne, true, Point(2, 0)},
        {all, false, Point()},
    };
    for (const Case& c : cases) {
        gamemap map;
        map.setMapSize(3, 3);
        mapObject* o = map.addMapObject(std::make_unique<testObject>(), true);
        o->setPosition(1, 1);
        for (const Point& p : c.blocked) {
            mapObject* b = map.addMapObject(std::make_unique<testObject>(), true);
            b->setPosition(p.x, p.y);
            b->setCurLife(1);
        }
        // Seeds rand so the search repeats from run to run; with one free cell the expected answer
        // does not depend on the seed.
        std::srand(7);
        int x = -9, y = -9;
        EXPECT_EQ(o->randomMoveMapObject(x, y), c.found);
        if (c.found) {
            EXPECT_EQ(Point(x, y), c.cell);
        }
        EXPECT_EQ(o->getPosition(), Point(1, 1));  // the object itself stays
    }
}

// A dead object at (0,1) does not block, so on a 1x2 map the object at the origin can move there.
// An object with no map returns false.
TEST(MapObjectTest, RandomMoveIgnoresInvalidObjectsAndLeavesTheMapAlone) {
    gamemap map;
    map.setMapSize(1, 2);
    mapObject* o = map.addMapObject(std::make_unique<testObject>(), true);
    mapObject* dead = map.addMapObject(std::make_unique<testObject>(), true);
    dead->setPosition(0, 1);  // life 0: not valid, does not block
    int x = 0, y = 0;
    EXPECT_TRUE(o->randomMoveMapObject(x, y));
    EXPECT_EQ(Point(x, y), Point(0, 1));

    testObject loose;  // no map: nowhere to go
    EXPECT_FALSE(loose.randomMoveMapObject(x, y));
}

// The dump opens with the object's address as %p prints it, then labelled lines. The skill line
// gives the id and type, then one "(effect rate)" pair per effect entry.
TEST(MapObjectTest, DumpPrintsFullAddressesAndSkills) {
    testObject o;
    o.setTag(12);
    o.setPosition(3, 4);
    o.setRaceType(2);
    o.addSkill(100001, 0);
    o.addSkillEffectInfo(100001, 5, 30);
    o.addSkillEffectInfo(100001, 6, 70);
    char address[64];
    std::snprintf(address, sizeof address, "%p\n", static_cast<void*>(&o));
    const std::string dump = o.dumpToString();
    // rfind with start 0 matches only at the beginning, so this checks that the dump starts with
    // the address line.
    EXPECT_EQ(dump.rfind(address, 0), 0u) << dump;
    EXPECT_NE(dump.find("Tag:12 pos:3,4 dir:1,1 raceType:2 \n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("TargetSearchRange:0x0 0\nActiveRange :0x0 0\n"), std::string::npos);
    EXPECT_NE(dump.find("Action:[12,0]\nMovePoint:1\nAutoMove:1\nMaxTargetCount:0\n"
                        "ActionPriority:0\nSolid:1\n"),
              std::string::npos);
    EXPECT_NE(dump.find("Skill:[100001 0(5 30) (6 70) ]\n"), std::string::npos) << dump;
}

// Loads target coefficients into the shared BattleTargetSelect instance, keyed by strategy in the
// first column, so they stay loaded for later tests. Each expected score is written as terms times
// that row's weights. A strategy with no row scores 0, and so does a null attacker.
TEST(MapObjectTest, BaseTargetScore) {
    const char table[] =
        "id\tw1\tw2\tw3\tw4\tw5\tw6\tw7\tw8\n"
        "-\n"
        "5\t2\t1\t0\t0\t0\t0\t0\t3\n"
        "6\t2\t1\t0\t0\t0\t0\t2\t3\n";
    // sizeof table - 1 leaves out the terminating null of the literal.
    ASSERT_TRUE(BattleTargetSelect::getInstance()->readCoefficientFromData(
        reinterpret_cast<const unsigned char*>(table), sizeof table - 1));
    const struct {
        int strategy, total, current, x, y;
        int score;
    } cases[] = {
        {5, 1000, 600, 3, 1, 40 * 2 + 100 * 1 + 55 * 3},  // near targets preferred
        {6, 1000, 600, 3, 1, 40 * 2 + 100 * 1 + 15 * 2},  // far targets preferred
        {5, 1000, 600, 9, 0, 40 * 2 + 100 * 1 + 0 * 3},
        {6, 1000, 600, 30, 0, 40 * 2 + 100 * 1 + 100 * 2},
        {5, 200000, 0, 0, 0, 100 * 2 + 100 * 1 + 100 * 3},
        {5, 0, 0, 0, 0, 0 * 2 + 100 * 1 + 100 * 3},  // no total life: no lost share
        {5, 1000, 150000, 0, 0, 0 * 2 + 0 * 1 + 100 * 3},
        {7, 1000, 600, 3, 1, 0},  // no coefficient row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        testObject attacker;
        testObject target;
        attacker.setActionStrategy(c.strategy);
        target.setTotalLife(c.total);
        target.setCurLife(c.current);
        target.setPosition(c.x, c.y);
        EXPECT_EQ(target.getSelectedValue(&attacker), c.score);
    }
    testObject target;
    EXPECT_EQ(target.getSelectedValue(nullptr), 0);
}

// addStatus with an unknown effect id adds nothing and returns 0. addCoexistStatus returns 1 for a
// new effect and owner pair and 0 when it refreshes one. With argument 1, the ATK query sums the
// second row value over all three statuses, 20+20+5 = 45. Argument 6 gives 0, and so does a type
// with no status.
TEST(MapObjectTest, StatusTableAddsRefreshesAndQueries) {
    testObject o;
    mapObjStatusMgr* mgr = o.getStatusMgr();
    EXPECT_EQ(mgr->addStatus(123456, 1, 0), 0);  // no such effect row
    auto& coexist = mgr->getTable()[STATUS_COEXIST];
    TableValueRecord atk = effectRow(10, STATUS_ATK, {3, 20});
    TableValueRecord atk2 = effectRow(11, STATUS_ATK, {2, 5});
    EXPECT_EQ(mgr->addCoexistStatus(coexist, &atk, 1, 4), 1);
    EXPECT_EQ(mgr->addCoexistStatus(coexist, &atk, 2, 0), 1);   // another owner
    EXPECT_EQ(mgr->addCoexistStatus(coexist, &atk2, 1, 0), 1);  // another effect
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_ATK, 1), 45);
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_ATK, 6), 0);
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_FROST, 1), 0);

    mapObjStatus* first = mgr->getStatusByType(STATUS_ATK);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getOwnerID(), 1);
    EXPECT_EQ(first->getEffectID(), 10);
    // A refresh puts the turns back to the row's 3 and replaces the power with the new call's
    // value, first 2, then 9.
    first->setTurnsLeft(1);
    EXPECT_EQ(mgr->addCoexistStatus(coexist, &atk, 1, 2), 0);  // refreshed
    EXPECT_EQ(first->getTurnsLeft(), 3);
    EXPECT_EQ(first->getPower(), 4);
    EXPECT_EQ(mgr->addCoexistStatus(coexist, &atk, 1, 9), 0);
    EXPECT_EQ(first->getPower(), 9);

    // Statuses count down and leave when they reach 0; dodges lose power.
    TableValueRecord dodge = effectRow(12, STATUS_NINJA, {-1, 50});
    // refreshStatusEffect drops the dodge status's power from 2 to 0. The next three updateStatus
    // calls each return an empty string while counting down.
    mgr->addCoexistStatus(coexist, &dodge, 3, 2);
    EXPECT_TRUE(o.testStatusEffect(STATUS_NINJA));
    o.refreshStatusEffect();
    EXPECT_EQ(mgr->getStatusByType(STATUS_NINJA)->getPower(), 0);
    EXPECT_EQ(mgr->updateStatus(), "");
    EXPECT_EQ(mgr->updateStatus(), "");
    EXPECT_EQ(mgr->getDataWithStatusType(STATUS_ATK, 1), 40);  // the 2-turn effect left
    EXPECT_EQ(mgr->updateStatus(), "");
    EXPECT_FALSE(o.testStatusEffect(STATUS_ATK));
    EXPECT_TRUE(o.testStatusEffect(STATUS_NINJA));  // -1 never reaches 0
}

// addAuraFromRecord returns 1 for a new effect and owner pair and 0 for a repeat. The ATK query
// sums the third row value over the auras that cover the tag: tag 8 is under both, giving 30, and
// tag 7 under one, giving 15. getAuraByType returns the first aura that covers the tag.
TEST(MapObjectTest, AuraTableAddsOncePerEffectAndOwner) {
    gamemap map;
    mapAuraMgr* auras = map.getMapAuraMgr();
    EXPECT_EQ(auras->addAura(123456, 1), 0);  // no such effect row
    TableValueRecord atk = effectRow(20, AURA_ATK, {0, 3, 15});
    EXPECT_EQ(auras->addAuraFromRecord(20, atk, 1), 1);
    EXPECT_EQ(auras->addAuraFromRecord(20, atk, 1), 0);
    EXPECT_EQ(auras->addAuraFromRecord(20, atk, 2), 1);
    auto& list = auras->getAuras()[AURA_ATK];
    ASSERT_EQ(list.size(), 2u);
    list[0]->coveredTags() = {7, 8};
    list[1]->coveredTags() = {8};
    EXPECT_EQ(auras->getDataWithAuraType(AURA_ATK, 8, 2), 30);
    EXPECT_EQ(auras->getDataWithAuraType(AURA_ATK, 7, 2), 15);
    EXPECT_EQ(auras->getDataWithAuraType(AURA_DEF, 7, 2), 0);
    EXPECT_EQ(auras->getAuraByType(AURA_ATK, 8), list[0].get());
    list[0]->setValid(false);
    EXPECT_EQ(auras->getAuraByType(AURA_ATK, 8), list[0].get());  // validity is the caller's
    EXPECT_EQ(auras->getAuraByType(AURA_ATK, 9), nullptr);
}
