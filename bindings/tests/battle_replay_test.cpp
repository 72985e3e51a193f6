// A whole battle played from Lua by the bundle's runner and the same battle
// played natively give the same records, phase by phase. Draws come from a
// generator of this binary's own, restarted before each run; its allocator
// hands freed addresses straight back, so a handle meeting a new object at
// its old object's address can be tested.
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/instance.h"
#include "battle/scene_object.h"
#include "battle/skill_info.h"
#include "battle_module_support.h"

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0"; }

namespace {
std::uint64_t g_draws = 1;
void restartDraws() { g_draws = 0x5eed; }
}  // namespace

// The battle seeds the generator from the clock; here the test decides.
extern "C" void srand(unsigned) noexcept {}
extern "C" int rand(void) noexcept {
    g_draws = g_draws * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((g_draws >> 33) & 0x7fffffff);
}

using namespace battle_module_testing;
using namespace CorvaneBattle;

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TablesEnvironment);

// ---- the battle description, read from the runner's Lua table ------------

struct UnitPlan {
    std::map<std::string, int> n;  // the numeric fields
    int dirX = 0, dirY = 0;
    bool hasSkill = false;
    int skillId = 0, skillType = 0;
    std::vector<std::pair<int, int>> effects;
};

struct BattlePlan {
    int width = 0, height = 0, maxRounds = 0;
    std::vector<std::vector<int>> params, raceMoves, moves;
    std::vector<UnitPlan> units, scene;
};

int field(lua_State* L, int t, const char* name, int def) {
    lua_getfield(L, t, name);
    const int v = lua_isnumber(L, -1) ? static_cast<int>(lua_tointeger(L, -1)) : def;
    lua_pop(L, 1);
    return v;
}

// The rows of a list of number lists (t is an absolute index).
std::vector<std::vector<int>> rows(lua_State* L, int t, const char* name) {
    std::vector<std::vector<int>> out;
    lua_getfield(L, t, name);
    const int list = lua_gettop(L);
    const int count = lua_istable(L, list) ? static_cast<int>(lua_objlen(L, list)) : 0;
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, list, i);
        std::vector<int> row;
        for (int j = 1, n = static_cast<int>(lua_objlen(L, -1)); j <= n; ++j) {
            lua_rawgeti(L, -1, j);
            row.push_back(static_cast<int>(lua_tointeger(L, -1)));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        out.push_back(row);
    }
    lua_settop(L, list - 1);
    return out;
}

std::vector<UnitPlan> objects(lua_State* L, int t, const char* name) {
    static const char* const kFields[] = {
        "tag",        "race",         "x",           "y",           "life",  "level",    "priority",  "physAtk",
        "magicAtk",   "physDef",      "magicDef",    "hit",         "dodge", "critical", "movePoint", "armor",
        "maxTargets", "targetNumber", "searchRange", "activeRange", "type"};
    // The runner's defaults for fields a description leaves out.
    static const std::map<std::string, int> kDefaults = {
        {"level", 1}, {"movePoint", 1}, {"maxTargets", 1}, {"targetNumber", 2}, {"life", 100}};
    std::vector<UnitPlan> out;
    lua_getfield(L, t, name);
    const int list = lua_gettop(L);
    const int count = lua_istable(L, list) ? static_cast<int>(lua_objlen(L, list)) : 0;
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, list, i);
        const int o = lua_gettop(L);
        UnitPlan u;
        for (const char* f : kFields) {
            auto d = kDefaults.find(f);
            u.n[f] = field(L, o, f, d == kDefaults.end() ? 0 : d->second);
        }
        lua_getfield(L, o, "dir");
        if (lua_istable(L, -1)) {
            lua_rawgeti(L, -1, 1);
            lua_rawgeti(L, -2, 2);
            u.dirX = static_cast<int>(lua_tointeger(L, -2));
            u.dirY = static_cast<int>(lua_tointeger(L, -1));
        }
        lua_settop(L, o);
        lua_getfield(L, o, "skill");
        if (lua_istable(L, -1)) {
            const int s = lua_gettop(L);
            u.hasSkill = true;
            u.skillId = field(L, s, "id", 0);
            u.skillType = field(L, s, "type", 0);
            for (const std::vector<int>& e : rows(L, s, "effects")) u.effects.emplace_back(e.at(0), e.at(1));
        }
        lua_settop(L, o - 1);
        out.push_back(u);
    }
    lua_settop(L, list - 1);
    return out;
}

BattlePlan readPlan(lua_State* L, int t) {
    BattlePlan plan;
    plan.width = field(L, t, "mapWidth", 0);
    plan.height = field(L, t, "mapHeight", 0);
    plan.maxRounds = field(L, t, "maxRounds", 0);
    plan.params = rows(L, t, "params");
    plan.raceMoves = rows(L, t, "raceMoves");
    plan.moves = rows(L, t, "moves");
    plan.units = objects(L, t, "units");
    plan.scene = objects(L, t, "scene");
    return plan;
}

// ---- the same battle, natively ---------------------------------------------

std::unique_ptr<instance> setUp(const BattlePlan& plan) {
    for (const std::vector<int>& r : plan.params) setBattleParam(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]);
    std::unique_ptr<instance> battle(createInstance("battle"));
    battle->setMapSize(plan.width, plan.height);
    battle->setSensitiveRange(0, 0, plan.width - 1, plan.height - 1);
    for (const std::vector<int>& m : plan.raceMoves) battle->setRaceMove(m[0], m[1], m[2], m[3], m[4]);
    for (const UnitPlan& u : plan.units) {
        auto* unit = static_cast<mapControlledObject*>(battle->createNewMapObject(mapObj_actors, true));
        auto n = u.n;
        unit->setTag(n["tag"]);
        unit->setRaceType(n["race"]);
        unit->setPosition(n["x"], n["y"]);
        unit->setDir(u.dirX, u.dirY);
        unit->setBaseLife(n["life"]);
        unit->setTotalLife(n["life"]);
        unit->setCurLife(n["life"]);
        unit->setUnitLevel(n["level"]);
        unit->setActionPriority(n["priority"]);
        unit->setTotalPhysicalAttack(n["physAtk"]);
        unit->setTotalMagicAttack(n["magicAtk"]);
        unit->setTotalPhysicalDefense(n["physDef"]);
        unit->setTotalMagicDefense(n["magicDef"]);
        unit->setTotalHitValue(n["hit"]);
        unit->setTotalDodgedValue(n["dodge"]);
        unit->setTotalCriticalValue(n["critical"]);
        unit->setMovePoint(n["movePoint"]);
        unit->setArmorType(n["armor"]);
        unit->setMaxTargetCount(n["maxTargets"]);
        unit->setTargetNumber(n["targetNumber"]);
        unit->setTargetSearchRange(n["searchRange"]);
        unit->setActiveRange(n["activeRange"]);
        if (u.hasSkill) {
            skillInfo* skill = skillInfo::create();
            skill->setSkillID(u.skillId);
            skill->setType(u.skillType);
            for (const auto& e : u.effects) skill->addEffectInfo(e.first, e.second);
            unit->addSkill(skill);
        }
    }
    for (const UnitPlan& s : plan.scene) {
        auto* scene = static_cast<mapSceneObject*>(battle->createNewMapObject(mapObj_dynamicObj, true));
        auto n = s.n;
        scene->setTag(n["tag"]);
        scene->setSceneObjectType(n["type"]);
        scene->setPosition(n["x"], n["y"]);
        scene->setTotalLife(n["life"]);
        scene->setCurLife(n["life"]);
        scene->setTotalPhysicalDefense(n["physDef"]);
    }
    return battle;
}

// Decided once no race of "[[race,state,marched,acted],...]" has state 0.
bool decided(const std::string& result) {
    for (std::size_t at = result.find("[", 1); at != std::string::npos; at = result.find("[", at + 1)) {
        int race = 0, state = 0;
        if (std::sscanf(result.c_str() + at, "[%d,%d,", &race, &state) == 2 && state == 0) return false;
    }
    return true;
}

std::vector<std::string> playNatively(const BattlePlan& plan) {
    std::vector<std::string> records;
    std::unique_ptr<instance> battle = setUp(plan);
    for (int round = 1; round <= plan.maxRounds; ++round) {
        const std::string r = std::to_string(round);
        battle->beginRound();
        for (const std::vector<int>& move : plan.moves) {
            battle->beginRoundMove(move[0], move[1]);
            records.push_back("move " + std::to_string(move[0]) + "|" + r + "|" + battle->getMapObjectAction(0));
        }
        battle->beginRoundBattle();
        records.push_back("battle|" + r + "|" + battle->getMapObjectAction(0));
        const std::string result = battle->getBattleResult();
        records.push_back("result|" + r + "|" + result);
        if (decided(result)) break;
    }
    battle->release();
    return records;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class BattleReplay : public BattleModuleTest {
protected:
    BattleReplay() {
        const std::string path = std::string("package.path = '") + LUMIRA_SOURCE_DIR "/bundle/?.lua;' .. package.path";
        EXPECT_EQ("", host.run(path));
    }
};

TEST_F(BattleReplay, SampleBattleGivesTheNativeRecords) {
    ASSERT_EQ("", host.run("runner = require 'luaScript/battle_runner' plan = require 'luaScript/sample_battle'"));
    restartDraws();
    const std::string played = host.outcome(
        "local out = {} runner.play(plan, function(phase, round, records) "
        "out[#out + 1] = phase .. '|' .. round .. '|' .. records end) return table.concat(out, '\\n')");
    const std::vector<std::string> fromLua = lines(played);

    lua_getglobal(host.L(), "plan");
    const BattlePlan plan = readPlan(host.L(), lua_gettop(host.L()));
    lua_pop(host.L(), 1);
    ASSERT_EQ(8u, plan.units.size());
    restartDraws();
    const std::vector<std::string> native = playNatively(plan);

    EXPECT_EQ(native, fromLua);
    // The battle is a real one: moves, casts, and a side that wins.
    ASSERT_FALSE(native.empty());
    EXPECT_TRUE(decided(native.back().substr(native.back().rfind('|') + 1))) << native.back();
    int moves = 0, casts = 0;
    for (const std::string& r : native) {
        if (r.rfind("move", 0) == 0 && r.find(",3,[[") != std::string::npos) ++moves;
        if (r.rfind("battle", 0) == 0 && r.find(",4,1000") != std::string::npos) ++casts;
    }
    EXPECT_GT(moves, 1);
    EXPECT_GT(casts, 1);
}

// ---- a new object at a deleted object's address ----------------------------

TEST_F(BattleModuleTest, ANewObjectAtAnOldAddressGetsANewHandle) {
    ASSERT_EQ("", host.run("b = createInstance('reuse') old = b:createNewMapObject(0) old:setTag(1) "
                           "tolua.cast(old, 'mapControlledObject')"));
    mapObject* deleted = native<mapObject>("old");
    native<instance>("b")->getMap()->deleteMapObject(deleted);
    bool reused = false;
    for (int i = 0; i < 64 && !reused; ++i) {
        ASSERT_EQ("", host.run("fresh = b:createNewMapObject(0) fresh:setTag(2)"));
        reused = native<mapObject>("fresh") == deleted;
    }
    if (!reused) GTEST_SKIP() << "the allocator did not hand the address back";
    EXPECT_EQ("false mapObject 2", host.eval("tostring(rawequal(fresh, old)) .. ' ' .. tolua.type(fresh) .. ' ' .. "
                                             "fresh:getTag()"));
    EXPECT_EQ(invalidSelf("getTag"), host.outcome("return old:getTag()"));
    EXPECT_EQ("2", host.eval("fresh:getTag()"));
}

}  // namespace
