// The battle script module from Lua: what it registers, the bindings that
// differ from the conventions, and handles of deleted objects.
#include <cstdlib>
#include <set>
#include <sstream>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/instance.h"
#include "battle/skill_info.h"
#include "battle_module_support.h"

using namespace battle_module_testing;
using CorvaneBattle::gamemap;
using CorvaneBattle::instance;
using CorvaneBattle::mapObject;

namespace {

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TablesEnvironment);

// A battle `b` with a caster (tag 7, race 1) holding skill 100001 (a plain
// attack on up to two targets) and three units of race 2 (tags 3, 4, 5).
const char* const kSkirmish = R"(
local function skirmish()
    local b = createInstance("skirmish")
    b:setMapSize(10, 10)
    b:setSensitiveRange(0, 0, 9, 9)
    local function unit(tag, race, x, y)
        local u = tolua.cast(b:createNewMapObject(mapObj_actors), "mapControlledObject")
        u:setTag(tag) u:setRaceType(race) u:setPosition(x, y)
        u:setTotalLife(500) u:setCurLife(500) u:setTotalPhysicalAttack(80)
        u:setTargetSearchRange(8) u:setMaxTargetCount(2)
        return u
    end
    local caster = unit(7, 1, 1, 1)
    local skill = skillInfo:create()
    skill:setSkillID(100001)
    skill:addEffectInfo(1001, 100)
    caster:addSkill(skill)
    unit(3, 2, 2, 2) unit(4, 2, 3, 3) unit(5, 2, 4, 4)
    return b
end
)";

// ---- what the unit registers ------------------------------------------------

struct Constant {
    const char* name;
    int value;
};

// Typed out from the battle foundations' tables, set by set.
const Constant kConstants[] = {
    {"ACTION_NONE", 0},
    {"ACTION_PLACE", 1},
    {"ACTION_WAIT", 2},
    {"ACTION_MOVE", 3},
    {"ACTION_CAST", 4},
    {"ACTION_REMOVE", 5},
    {"ACTION_OBSTRUCT", 6},
    {"ACTION_STATUS_EFFECT", 7},
    {"ACTION_AURA_EFFECT", 8},
    {"ACTION_DATA_SYN", 9},
    {"OBSTRUCT_OBJECT", 0},
    {"OBSTRUCT_GROUND", 1},
    {"EFFECT_DAMAGE", 0},
    {"EFFECT_RESTORE", 1},
    {"EFFECT_BUFF", 2},
    {"EFFECT_STATUS", 3},
    {"EFFECT_GROUP", 4},
    {"EFFECT_AURA", 5},
    {"EFFECT_REVIVE", 6},
    {"EFFECT_SUMMON", 7},
    {"EFFECT_ABSORB", 8},
    {"DAMAGE_DD", 0},
    {"DAMAGE_DOT", 1},
    {"DAMAGE_EXTRA", 2},
    {"DAMAGE_MISS", 0},
    {"DAMAGE_CRITICAL", 1},
    {"DAMAGE_COMMON", 2},
    {"DAMAGE_WITHOUTDOGGE", 3},
    {"DAMAGE_IMMUNITY", 5},
    {"BUFFTYPE_BUFF", 0},
    {"BUFFTYPE_DEBUFF", 1},
    {"SKILL_EFFECT_DEFAULT", 0},
    {"SKILL_EFFECT_COMATK", 1},
    {"SKILL_EFFECT_OFFSET", 3},
    {"SKILL_EFFECT_COLLIDE", 4},
    {"SKILL_EFFECT_BLOOD", 5},
    {"SKILL_EFFECT_CHAIN", 6},
    {"SKILL_EFFECT_BURN", 7},
    {"SKILL_EFFECT_HEAL", 8},
    {"SKILL_EFFECT_KILL", 9},
    {"SKILL_EFFECT_NINJA", 10},
    {"SKILL_EFFECT_DODGE", 11},
    {"SKILL_EFFECT_EXCHP", 12},
    {"SKILL_EFFECT_REVIVE", 13},
    {"SKILL_EFFECT_FROST", 14},
    {"SKILL_EFFECT_ATK_AURA", 15},
    {"SKILL_EFFECT_ATK", 16},
    {"SKILL_EFFECT_DESTROYBUILDING", 17},
    {"SKILL_EFFECT_HURTFACTOR", 18},
    {"SKILL_EFFECT_SUCK", 19},
    {"SKILL_EFFECT_CHARM", 20},
    {"SKILL_EFFECT_SCARE", 22},
    {"SKILL_EFFECT_HELP_ATTACK", 23},
    {"SKILL_EFFECT_HURT_SWAP", 26},
    {"SKILL_EFFECT_KILL_HEAL", 29},
    {"SKILL_EFFECT_DESTROY_HEAL", 30},
    {"SKILL_EFFECT_VERTIGO", 31},
    {"SKILL_EFFECT_BOMB", 33},
    {"SKILL_EFFECT_WINDWALK", 34},
    {"SKILL_EFFECT_SUMMONING", 35},
    {"SKILL_EFFECT_FISSION", 36},
    {"SKILL_EFFECT_FIXEDPATH", 37},
    {"SKILL_EFFECT_TARGET_FIXEDPATH", 38},
    {"SKILL_EFFECT_COMBINE_ONE", 39},
    {"SKILL_EFFECT_MAXHP_UP", 40},
    {"SKILL_EFFECT_MAXHP_ADD", 41},
    {"SKILL_EFFECT_SUBATK", 42},
    {"SKILL_EFFECT_RANGE_EFFECT", 43},
    {"SKILL_EFFECT_CHAOS", 45},
    {"SKILL_EFFECT_COMBINE_ALL", 46},
    {"SKILL_EFFECT_CROSS", 47},
    {"SKILL_EFFECT_ABSORB", 48},
    {"SKILL_EFFECT_DEATH_TRIGGER", 49},
    {"SKILL_EFFECT_HP_TRIGGER", 50},
    {"SKILL_EFFECT_ATK_TRIGGER", 51},
    {"SKILL_EFFECT_DEF", 52},
    {"SKILL_EFFECT_DEF_AURA", 53},
    {"SKILL_EFFECT_MARCH_TRIGGER", 54},
    {"SKILL_EFFECT_CHAIN_FIXEDPATH", 55},
    {"SKILL_EFFECT_LIFE_TRIGGER", 56},
    {"SKILL_EFFECT_MOVE_ATTACK", 57},
    {"SKILL_EFFECT_CURVE", 58},
    {"SKILL_EFFECT_GROUND_ATK", 59},
    {"SKILL_EFFECT_ACTIVE_HP_TRIGGER", 60},
    {"mapObj_Control_NONE", 0},
    {"mapObj_Control_MOVE", 1},
    {"mapObj_Control_ATK", 2},
    {"mapObj_Control_HIT", 4},
    {"STATUS_COEXIST", 0},
    {"STATUS_MUTEX", 1},
    {"STATUS_ATK", 16},
    {"STATUS_HURTFACTOR", 18},
    {"STATUS_FROST", 14},
    {"STATUS_CHAIN", 6},
    {"STATUS_SCARE", 22},
    {"STATUS_VERTIGO", 31},
    {"STATUS_BURN", 7},
    {"STATUS_BLOOD", 5},
    {"STATUS_CHARM", 20},
    {"STATUS_CHAOS", 45},
    {"STATUS_ABSORB", 48},
    {"STATUS_DEF", 52},
    {"STATUS_MAXHP", 41},
    {"STATUS_WINDWALK", 34},
    {"STATUS_NINJA", 10},
    {"STATUS_KILL_HEAL", 29},
    {"STATUS_FISSION", 36},
    {"STATUS_DESTROYBUILDING", 17},
    {"STATUS_DESTROY_HEAL", 30},
    {"STATUS_RANGE_EFFECT", 43},
    {"STATUS_CROSS", 47},
    {"AURA_REVIVE", 13},
    {"AURA_MAXHP_UP", 40},
    {"AURA_ATK", 15},
    {"AURA_HELP_ATTACK", 23},
    {"AURA_HURT_SWAP", 26},
    {"AURA_DEF", 53},
    {"EFFECT_TARGET_DEFAULT", 0},
    {"EFFECT_TARGET_ENEMY", 1},
    {"EFFECT_TARGET_ALLIANCE", 2},
    {"EFFECT_TARGET_ALL", 3},
    {"EFFECT_TARGET_TEST_VALID", 1},
    {"EFFECT_TARGET_TEST_SELF", 2},
    {"EFFECT_TARGET_TEST_ATTACK", 4},
    {"EFFECT_TARGET_TEST_ALL", 65535},
    {"SCENE_OBJECT_TYPE_NONE", 0},
    {"SCENE_OBJECT_TYPE_TREE", 1},
    {"SCENE_OBJECT_TYPE_VERTIGOTRAP", 2},
    {"SCENE_OBJECT_TYPE_MAGMA", 3},
    {"SCENE_OBJECT_TYPE_MONSTERTRAP", 4},
    {"SCENE_OBJECT_TYPE_CEMETERY", 5},
    {"SCENE_OBJECT_TYPE_COBWEB", 6},
    {"SCENE_OBJECT_TYPE_ROCK", 7},
    {"SCENE_OBJECT_TYPE_SPRINGTRAP", 8},
    {"SCENE_OBJECT_TYPE_THORN", 9},
    {"SCENE_OBJECT_TYPE_WATER", 10},
    {"SCENE_OBJECT_TYPE_HOUSE", 11},
    {"SCENE_OBJECT_TYPE_BOMB", 12},
    {"SCENE_OBJECT_TYPE_TREASURE", 13},
    {"SCENE_OBJECT_TYPE_MONEY", 14},
    {"SCENE_OBJECT_TYPE_HP", 15},
    {"SCENE_OBJECT_TYPE_SCROLL", 16},
    {"SCENE_OBJECT_TYPE_COMMONTRAP", 17},
    {"mapObj_actors", 0},
    {"mapObj_dynamicObj", 1},
    {"battleRequestType_EffectTest", 0},
    {"battleRequestType_EffectResult", 1},
    {"move_strategy_manual", 0},
    {"move_strategy_autoMonster", 1},
    {"move_strategy_autoPlayer", 2},
    {"race_move_type_manual", 0},
    {"race_move_type_auto", 1},
    {"race_move_type_holdPos", 2},
};

TEST_F(BattleModuleTest, EveryConstantHasItsNumber) {
    std::set<std::string> names;
    for (const Constant& c : kConstants) {
        SCOPED_TRACE(c.name);
        names.insert(c.name);
        EXPECT_EQ(std::to_string(c.value), host.eval(c.name));
    }
    EXPECT_EQ(153u, names.size());
}

// The functions a class table holds, sorted and joined by blanks.
std::string functionsOf(bindings_testing::ScriptHost& host, const char* cls) {
    return host.outcome(
        std::string("local names = {} for k, v in pairs(") + cls +
        ") do if type(v) == 'function' and type(k) == 'string' and k:sub(1, 1) ~= '.' and k:sub(1, 2) ~= '__' then "
        "names[#names + 1] = k end end table.sort(names) return table.concat(names, ' ')");
}

std::string sorted(const std::string& words) {
    std::istringstream in(words);
    std::set<std::string> set;
    for (std::string w; in >> w;) set.insert(w);
    std::string out;
    for (const std::string& w : set) out += (out.empty() ? "" : " ") + w;
    return out;
}

const char* const kMapObjectMethods =
    "setType getType setTag getTag setPosition getPositionX getPositionY setRaceType getRaceType getActionType "
    "getAction setDir getDirX getDirY setMovePoint getMovePoint setAutoMove getAutoMove setMaxTargetCount "
    "getMaxTargetCount setTargetSearchRange setActiveRange setBaseLife getBaseLife setTotalLife getTotalLife "
    "setCurLife getCurLife setUnitLevel getUnitLevel isValid setForceValid getForceValid addSkill "
    "removeControlStatus addControlStatus testControlStatus testStatusEffect setActionPriority getActionPriority "
    "setActionStrategy getActionStrategy setTotalMagicDefense getTotalMagicDefense setTotalPhysicalDefense "
    "getTotalPhysicalDefense setTotalMagicAttack getTotalMagicAttack setTotalPhysicalAttack getTotalPhysicalAttack "
    "setTotalHeal getTotalHeal setTotalCureVal getTotalCureVal setTargetNumber getTargetNumber setArmorType "
    "getArmorType setTeamNum getTeamNum setHideFlag getHideFlag isSolid";

TEST_F(BattleModuleTest, MethodNamesPerClass) {
    const std::string mapObjectMethods = kMapObjectMethods;
    const struct {
        const char* cls;
        std::string methods;  // a class table holds its own; handles reach the base's through the chain
    } cases[] = {
        {"instance",
         "setTag getTag createNewMapObject activeMapObjectByTag processActivingObject mapObjectCount "
         "getMapObjectByIndex getMapObjectByTag getInactiveMapObjectByTag getMapObjectAction getBattleResult "
         "beginRound beginRoundMove beginRoundBattle setRaceMove setSensitiveRange setMapSize getRoundCount "
         "setMapObjectPosition dumpToString dumpResultString setControlledLine setRaceMoveLimit release "
         "testPositionPlaced requestEffectResult requestMapSkillResult"},
        {"skillInfo", "create setSkillID getSkillID setType getType addEffectInfo getSkillEffectList"},
        {"mapObject", mapObjectMethods},
        {"mapControlledObject",
         "setTotalHitValue getTotalHitValue setTotalHitRate getTotalHitRate setTotalCriticalValue "
         "getTotalCriticalValue setTotalCriticalRate getTotalCriticalRate setTotalDodgedValue getTotalDodgedValue "
         "setTotalDodgedRate getTotalDodgedRate setTotalImpaledValue getTotalImpaledValue setTotalImpaledRate "
         "getTotalImpaledRate setLockedObjectTurnLimit"},
        {"mapSceneObject", "setSceneObjectType getSceneObjectType getSceneObjectTypeStr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(sorted(c.methods), functionsOf(host, c.cls));
    }
    EXPECT_EQ("27 7 63", host.outcome("local function n(t) local c = 0 for k, v in pairs(t) do if type(v) == "
                                      "'function' and k:sub(1, 1) ~= '.' and k:sub(1, 2) ~= '__' then c = c + 1 end "
                                      "end return c end return n(instance) .. ' ' .. n(skillInfo) .. ' ' .. "
                                      "n(mapObject)"));
    // Global functions; no constructors or destructors; the vector is a type only.
    EXPECT_EQ("function function function function",
              host.eval("type(initMapInfo) .. ' ' .. type(setWorkingPath) .. ' ' .. type(setBattleParam) .. ' ' .. "
                        "type(createInstance)"));
    EXPECT_EQ("nil nil nil nil",
              host.eval("tostring(instance.new) .. ' ' .. tostring(mapObject.new_local) .. ' ' .. "
                        "tostring(skillInfo.delete) .. ' ' .. tostring(_G['std::vector<skillEffect>'])"));
    for (const char* type :
         {"mapSceneObject", "const mapSceneObject", "mapControlledObject", "std::vector<skillEffect>",
          "const std::vector<skillEffect>", "skillInfo", "mapObject", "instance", "const instance"}) {
        luaL_getmetatable(host.L(), type);
        EXPECT_TRUE(lua_istable(host.L(), -1)) << type;
        lua_pop(host.L(), 1);
    }
}

TEST_F(BattleModuleTest, GlobalFunctions) {
    EXPECT_EQ("", host.run("setBattleParam(1003, 250, 1, 2, 3, 4, 5, 6.9)"));
    EXPECT_FLOAT_EQ(0.25f, CorvaneBattle::getBattleParamByIdx(1003, 0));
    EXPECT_FLOAT_EQ(0.006f, CorvaneBattle::getBattleParamByIdx(1003, 6));
    CorvaneBattle::setBattleParam(1003, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(argError("setBattleParam", 8, "[no object]", "number"),
              host.outcome("setBattleParam(1001, 1, 2, 3, 4, 5, 6)"));
    EXPECT_EQ(argError("initMapInfo", 1, "table", "string"), host.outcome("initMapInfo({})"));
    EXPECT_EQ("instance", host.eval("tolua.type(createInstance(nil))"));
    EXPECT_EQ("true", host.eval("createInstance('a') ~= createInstance('a')"));
}

// ---- bindings that differ ----------------------------------------------------

TEST_F(BattleModuleTest, RequestEffectResultTakesATableOrTrailingNumbers) {
    ASSERT_EQ("", host.run(std::string(kSkirmish) + "b1, b2, b3, b4, b5 = skirmish(), skirmish(), skirmish(), "
                                                    "skirmish(), skirmish()"));
    auto request = [&](const char* call) {
        std::srand(20261212);  // the same draws for every call
        return host.eval(call);
    };
    const std::string table = request("b1:requestEffectResult(7, 100001, {3, 4})");
    EXPECT_NE("", table);
    EXPECT_NE(std::string::npos, table.find("[[1001,[[")) << table;
    EXPECT_EQ(table, request("b2:requestEffectResult(7, 100001, 3, 4)"));
    EXPECT_EQ(table, request("b3:requestEffectResult(7, 100001, {3, 4}, 5)"));  // after a table: ignored
    EXPECT_EQ(table, request("b4:requestEffectResult(7, 100001, '3', 4.5)"));
    EXPECT_NE(table, request("b5:requestEffectResult(7, 100001, 5)"));
    EXPECT_EQ("", host.eval("b1:requestEffectResult(7, 100001, nil)"));  // present: no target 0
    EXPECT_EQ("", host.eval("b1:requestEffectResult(99, 100001, 3)"));   // no such caster
    EXPECT_EQ(argError("requestEffectResult", 4, "[no object]", "value"),
              host.outcome("b1:requestEffectResult(7, 100001)"));
    EXPECT_EQ(argError("requestEffectResult", 3, "[no object]", "number"), host.outcome("b1:requestEffectResult(7)"));
    EXPECT_EQ(invalidSelf("requestEffectResult"), host.outcome("instance.requestEffectResult(nil, 7, 100001, 3)"));
}

TEST_F(BattleModuleTest, Defaults) {
    ASSERT_EQ("", host.run("b = createInstance('d')"));
    // kind 0 alone: an active unit; kind 1 and false: an inactive scene object
    EXPECT_EQ("1 0", host.outcome("local u = b:createNewMapObject(0) return b:mapObjectCount() .. ' ' .. "
                                  "tolua.cast(u, 'mapControlledObject'):getTotalHitValue()"));
    EXPECT_EQ("1 0", host.outcome("local s = b:createNewMapObject(1, false) return b:mapObjectCount() .. ' ' .. "
                                  "tolua.cast(s, 'mapSceneObject'):getSceneObjectType()"));
    EXPECT_EQ("1", host.outcome("b:createNewMapObject(0, nil) return b:mapObjectCount()"));  // nil is false
    EXPECT_EQ(argError("createNewMapObject", 2, "[no object]", "number"), host.outcome("b:createNewMapObject()"));

    // activeMapObjectByTag without a clone flag moves the object itself
    EXPECT_EQ("true 10001 nil", host.outcome("local t = b:createNewMapObject(0, false) t:setTag(40) "
                                             "local a = b:activeMapObjectByTag(40) "
                                             "return tostring(rawequal(a, t)) .. ' ' .. t:getTag() .. ' ' .. "
                                             "tostring(b:activeMapObjectByTag(40))"));
    EXPECT_EQ("false 41", host.outcome("local t = b:createNewMapObject(0, false) t:setTag(41) "
                                       "local a = b:activeMapObjectByTag(41, true) "
                                       "return tostring(rawequal(a, t)) .. ' ' .. t:getTag()"));

    // getMapObjectAction: no argument and 3 give the same text
    ASSERT_EQ("", host.run("b:setMapSize(8, 8) b:setSensitiveRange(0, 0, 7, 7) "
                           "local u = b:getMapObjectByIndex(0) u:setCurLife(5) u:setRaceType(1) "
                           "b:setMapObjectPosition(u:getTag(), 2, 3) b:beginRoundMove(1, 0)"));
    EXPECT_EQ("[0,1,2,3]", host.eval("b:getMapObjectAction()"));
    EXPECT_EQ("true", host.eval("b:getMapObjectAction() == b:getMapObjectAction(3)"));
    EXPECT_EQ(argError("getMapObjectAction", 2, "nil", "number"), host.outcome("b:getMapObjectAction(nil)"));

    // setRaceMove: the fifth number defaults to 0, a manual march
    ASSERT_EQ("", host.run("b:setRaceMove(1, 2, 3, 4) b:setRaceMove(2, 6, 1, 2, race_move_type_auto)"));
    gamemap* map = native<instance>("b")->getMap();
    ASSERT_EQ(1u, map->getManualMarchTable().count(1));
    EXPECT_EQ(2, map->getManualMarchTable()[1].direction);
    EXPECT_EQ(4, map->getManualMarchTable()[1].b);
    EXPECT_EQ(0u, map->getManualMarchTable().count(2));
    EXPECT_EQ(1u, map->getAutoMarchTable().count(2));
}

TEST_F(BattleModuleTest, HideFlagIsANumber) {
    ASSERT_EQ("", host.run("u = createInstance('h'):createNewMapObject(0)"));
    EXPECT_EQ("number 0", host.outcome("return type(u:getHideFlag()) .. ' ' .. u:getHideFlag()"));
    EXPECT_EQ("number 1", host.outcome("u:setHideFlag(true) return type(u:getHideFlag()) .. ' ' .. u:getHideFlag()"));
    EXPECT_EQ("0", host.outcome("u:setHideFlag(false) return u:getHideFlag()"));
}

TEST_F(BattleModuleTest, ObjectsArePushedAsMapObject) {
    // Made without a cast: a cast retypes the one handle an object has.
    ASSERT_EQ("", host.run("b = createInstance('p') for tag = 3, 5 do local o = b:createNewMapObject(0) o:setTag(tag) "
                           "o:setTotalLife(500) end u = b:getMapObjectByTag(3)"));
    EXPECT_EQ("mapObject", host.eval("tolua.type(u)"));
    EXPECT_EQ("500", host.eval("u:getTotalLife()"));
    EXPECT_EQ("9", host.outcome("u:setTotalMagicAttack(9) return u:getTotalMagicAttack()"));
    EXPECT_EQ("nil", host.eval("u.getTotalHitValue"));
    EXPECT_EQ("0", host.eval("tolua.cast(u, 'mapControlledObject'):getTotalHitValue()"));
    EXPECT_EQ("true", host.eval("rawequal(b:getMapObjectByTag(4), b:getMapObjectByIndex(1))"));
    EXPECT_EQ("nil", host.eval("b:getMapObjectByTag(123)"));
    EXPECT_EQ("nil", host.eval("b:getMapObjectByIndex(3)"));
    // A handle cast to a class its object does not have fails the receiver check.
    EXPECT_EQ(invalidSelf("getTotalHitValue"),
              host.outcome("tolua.cast(b:createNewMapObject(1), 'mapControlledObject'):getTotalHitValue()"));
    EXPECT_EQ(invalidSelf("getSceneObjectType"),
              host.outcome("tolua.cast(b:getMapObjectByTag(5), 'mapSceneObject'):getSceneObjectType()"));
    EXPECT_EQ("std::vector<skillEffect>", host.eval("tolua.type(skillInfo:create():getSkillEffectList())"));
}

TEST_F(BattleModuleTest, ReceiversAndClassTables) {
    ASSERT_EQ("", host.run("b = createInstance('r') u = b:createNewMapObject(0)"));
    const struct {
        const char* code;
        std::string error;
    } cases[] = {
        {"instance.getTag(nil)", invalidSelf("getTag")},
        {"mapObject.getTag(nil)", invalidSelf("getTag")},
        {"mapObject.setType(nil, 1)", invalidSelf("setType")},
        {"skillInfo.getType(nil)", invalidSelf("getType")},
        {"skillInfo.create()", argError("create", 1, "[no object]", "skillInfo")},
        {"skillInfo:create(1)", argError("create", 2, "number", "[no object]")},
        {"instance.getTag(u)", argError("getTag", 1, "mapObject", "const instance")},
        {"u.getTag(b)", argError("getTag", 1, "instance", "const mapObject")},
        {"b:setTag('x')", argError("setTag", 2, "string", "number")},
        {"u:setAutoMove(1)", argError("setAutoMove", 2, "number", "boolean")},
        {"b:setRaceMove(1, 2, 3, 4, nil)", argError("setRaceMove", 6, "nil", "number")},
        {"b:beginRound(1)", argError("beginRound", 2, "number", "[no object]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.error, host.outcome(c.code));
    }
    EXPECT_EQ("skillInfo 0 0", host.outcome("local s = skillInfo:create() return tolua.type(s) .. ' ' .. "
                                            "s:getSkillID() .. ' ' .. s:getType()"));
}

TEST_F(BattleModuleTest, NumberConversions) {
    ASSERT_EQ("", host.run("b = createInstance('n') u = b:createNewMapObject(0)"));
    const struct {
        const char* given;
        const char* got;
    } cases[] = {
        {"3.9", "3"},
        {"-3.9", "-3"},
        {"1e10", "2147483647"},
        {"-1e10", "-2147483648"},
        {"0/0", "0"},
        {"math.huge", "2147483647"},
        {"'12'", "12"},
        {"2^31", "2147483647"},
        {"-2^31", "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(c.got, host.outcome(std::string("u:setTag(") + c.given + ") return u:getTag()"));
        EXPECT_EQ(c.got, host.outcome(std::string("b:setTag(") + c.given + ") return b:getTag()"));
    }
    EXPECT_EQ("1 -1", host.outcome("u:setDir(1.7, -1.2) return u:getDirX() .. ' ' .. u:getDirY()"));
}

TEST_F(BattleModuleTest, SkillsPassToTheirObject) {
    ASSERT_EQ("", host.run("b = createInstance('s') u = b:createNewMapObject(0) u:setTag(3) "
                           "b:createNewMapObject(0):setTag(4) s = skillInfo:create() s:setSkillID(100005)"));
    EXPECT_EQ("", host.run("u:addSkill(s) u:addSkill(s)"));  // taken once
    auto* unit = native<mapObject>("u");
    ASSERT_NE(nullptr, unit);
    ASSERT_EQ(1u, unit->getSkills().size());
    EXPECT_EQ(100005, unit->getSkillInfo(0)->getSkillID());
    EXPECT_EQ("100005", host.eval("s:getSkillID()"));
    // Another object gets its own copy; the handle stays with the first owner.
    EXPECT_EQ("", host.run("b:getMapObjectByTag(4):addSkill(s) s:setSkillID(100006)"));
    EXPECT_EQ(100006, unit->getSkillInfo(0)->getSkillID());
    EXPECT_EQ(100005, native<instance>("b")->getMapObjectByTag(4)->getSkillInfo(0)->getSkillID());
    EXPECT_EQ(argError("addSkill", 2, "nil", "skillInfo"), host.outcome("u:addSkill(nil)"));
    EXPECT_EQ(argError("addSkill", 2, "[no object]", "skillInfo"), host.outcome("u:addSkill()"));
    EXPECT_EQ(argError("addSkill", 2, "mapObject", "skillInfo"), host.outcome("u:addSkill(u)"));
    EXPECT_EQ(argError("testPositionPlaced", 4, "nil", "mapObject"), host.outcome("b:testPositionPlaced(1, 1, nil)"));
    EXPECT_EQ("boolean", host.eval("type(b:testPositionPlaced(9, 9, u))"));
}

// ---- handles of deleted objects ----------------------------------------------

TEST_F(BattleModuleTest, HandlesOfObjectsTheLibraryDeletes) {
    // The movement phase deletes the dead; a unit holding a skill dies.
    ASSERT_EQ("", host.run(std::string(kSkirmish) + R"(
        b = skirmish()
        dead = b:getMapObjectByTag(5)
        deadUnit = tolua.cast(b:getMapObjectByTag(5), "mapControlledObject")
        deadSkill = skillInfo:create()
        dead:addSkill(deadSkill)
        deadList = deadSkill:getSkillEffectList()
        dead:setCurLife(0)
        b:beginRoundMove(2, move_strategy_manual))"));
    EXPECT_EQ("3", host.eval("b:mapObjectCount()"));
    EXPECT_EQ("nil", host.eval("b:getMapObjectByTag(5)"));
    const struct {
        const char* code;
        std::string error;
    } cases[] = {
        {"dead:getTag()", invalidSelf("getTag")},
        {"deadUnit:getTotalHitValue()", invalidSelf("getTotalHitValue")},
        {"deadUnit:setTag(1)", invalidSelf("setTag")},
        {"deadSkill:getSkillID()", invalidSelf("getSkillID")},
        {"b:getMapObjectByTag(3):addSkill(deadSkill)", argError("addSkill", 2, "nil", "skillInfo")},
        {"b:testPositionPlaced(1, 1, dead)", argError("testPositionPlaced", 4, "nil", "mapObject")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.error, host.outcome(c.code));
    }
    EXPECT_EQ("std::vector<skillEffect>", host.eval("tolua.type(deadList)"));  // a type only: nothing to call

    // A deletion from the native side empties the handles just the same.
    ASSERT_EQ("", host.run("gone = b:getMapObjectByTag(4)"));
    native<instance>("b")->getMap()->deleteMapObject(native<mapObject>("gone"));
    EXPECT_EQ(invalidSelf("isValid"), host.outcome("gone:isValid()"));
    EXPECT_EQ("2", host.eval("b:mapObjectCount()"));
    // The rest of the battle is untouched.
    EXPECT_EQ("3 7", host.eval("b:getMapObjectByTag(3):getTag() .. ' ' .. b:getMapObjectByTag(7):getTag()"));
}

TEST_F(BattleModuleTest, ReleaseEmptiesEveryObjectHandle) {
    ASSERT_EQ("", host.run(std::string(kSkirmish) + R"(
        b = skirmish()
        b:setTag(12)
        caster = b:getMapObjectByTag(7)
        target = tolua.cast(b:getMapObjectByTag(3), "mapControlledObject")
        held = skillInfo:create() caster:addSkill(held)
        loose = skillInfo:create() loose:setSkillID(9)
        b:release())"));
    const struct {
        const char* code;
        std::string outcome;
    } cases[] = {
        {"return caster:getTag()", invalidSelf("getTag")},
        {"return target:getTotalHitValue()", invalidSelf("getTotalHitValue")},
        {"return held:getSkillID()", invalidSelf("getSkillID")},
        {"return loose:getSkillID()", "9"},  // never handed over: still the script's
        {"return b:getTag()", "12"},
        {"return b:mapObjectCount()", "0"},
        {"return b:getMapObjectByTag(7)", "nil"},
        {"return b:getMapObjectByIndex(0)", "nil"},
        {"return b:createNewMapObject(0)", "nil"},
        {"return b:activeMapObjectByTag(7)", "nil"},
        {"return b:getMapObjectAction()", ""},
        {"return b:getBattleResult()", ""},
        {"return b:requestEffectResult(7, 100001, 3)", ""},
        {"return b:requestMapSkillResult(7, 100001, 1, 1)", ""},
        {"b:beginRound() b:beginRoundMove(1, 1) b:beginRoundBattle() b:processActivingObject() return "
         "b:getRoundCount()",
         "0"},
        {"b:setMapSize(3, 3) b:setRaceMove(1, 2, 3, 4) b:setMapObjectPosition(7, 1, 1) return b:testPositionPlaced(1, "
         "1, "
         "b:createNewMapObject(0))",
         argError("testPositionPlaced", 4, "nil", "mapObject")},
        {"b:release() return b:dumpResultString()", "-----Round 0------\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.outcome, host.outcome(c.code));
    }
}

}  // namespace
