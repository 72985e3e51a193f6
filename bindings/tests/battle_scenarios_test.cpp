// The battle library's scenario battles (battle/tests/scenarios), played
// once natively by the library's runner and once from Lua through the battle
// module (battle_scenarios.lua): the transcripts are the same, phase by
// phase. Both runs read the scenarios' own tables and seed the generator
// the same way.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "battle_module_support.h"
#include "battle_runner.h"

using namespace battle_module_testing;
using namespace battle_tools;

namespace {

const std::string kScenarios = LUMIRA_SOURCE_DIR "/battle/tests/scenarios/";

// The scenarios' tables and the battle parameters their scripts give.
class ScenarioTables : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "battle_scenarios_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        setWorkingPath(kScenarios.c_str());
        initMapInfo(nullptr);
        setBattleParam(1001, 700, 100, 1000, 800, 0, 0, 0);
        setBattleParam(1002, 100, 500, 0, 0, 0, 0, 0);
        setBattleParam(1003, 0, 10, 0, 0, 0, 0, 0);
        setBattleParam(1004, 1000, 1000, 500, 1000, 1500, 0, 0);
        setBattleParam(1006, 900, 1100, 0, 0, 0, 0, 0);
        for (int row = 1010; row <= 1013; ++row) setBattleParam(row, 1000, 800, 1200, 1000, 1000, 1000, 1000);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScenarioTables);

int testSeed(lua_State* L) {
    std::srand(static_cast<unsigned>(luaL_checkinteger(L, 1)));
    return 0;
}

// ---- the scenarios natively, as the library's scenario tests set them up ---

std::string skirmish() {
    std::unique_ptr<instance> battle(createInstance("skirmish"));
    battle->setMapSize(8, 10);
    battle->setSensitiveRange(0, 0, 7, 9);
    unit(*battle, 1, 1, 2, 1).life(400).attack(80).defence(20).ranges(1, 4).targets(1).skill(100001, 0, {{1001, 100}});
    unit(*battle, 2, 1, 4, 1).life(300).attack(70).defence(10).ranges(1, 4).targets(1)
        .skill(100002, 1, {{1001, 100}, {1004, 30}});
    unit(*battle, 3, 1, 3, 0).life(250).heal(60).ranges(2, 4).targets(-1).skill(100003, 0, {{1003, 100}});
    unit(*battle, 11, 2, 2, 8).dir(1, -1).life(250).attack(60).defence(10).ranges(1, 4).targets(1)
        .skill(100011, 0, {{1001, 70}, {1002, 30}});
    unit(*battle, 12, 2, 4, 8).dir(1, -1).life(250).attack(60).defence(10).ranges(1, 4).targets(1)
        .skill(100011, 0, {{1001, 70}, {1002, 30}});
    unit(*battle, 13, 2, 6, 9).dir(1, -1).life(180).attack(50).ranges(3, 4).targets(2)
        .skill(100013, 2, {{1001, 80}, {1004, 60}});
    return playBattle(*battle, {{1, move_strategy_autoMonster}, {2, move_strategy_autoMonster}}, 30, 20261212);
}

std::string treasureAndBreakers() {
    std::unique_ptr<instance> battle(createInstance("treasure"));
    battle->setMapSize(9, 9);
    battle->setSensitiveRange(0, 0, 8, 8);
    sceneObject(*battle, 30, 4, 4, SCENE_OBJECT_TYPE_TREASURE).life(1000).ranges(1, 0).priority(9);
    sceneObject(*battle, 31, 2, 4, SCENE_OBJECT_TYPE_HOUSE).life(200).defence(30);
    sceneObject(*battle, 32, 6, 4, SCENE_OBJECT_TYPE_ROCK).life(100);
    sceneObject(*battle, 33, 3, 6, SCENE_OBJECT_TYPE_MAGMA).life(50);
    unit(*battle, 1, 1, 2, 2).life(300).attack(60).defence(10).ranges(1, 4).targets(1)
        .skill(200001, 0, {{1010, 100}, {1011, 100}}).skill(100001, 0, {{1002, 100}});
    unit(*battle, 2, 1, 4, 2).life(300).attack(70).defence(10).ranges(1, 4).targets(1).skill(100002, 0, {{1001, 100}});
    unit(*battle, 11, 2, 4, 7).dir(1, -1).life(260).attack(55).defence(15).ranges(1, 4).targets(1)
        .skill(100011, 0, {{1001, 100}});
    unit(*battle, 12, 2, 5, 7).dir(1, -1).life(260).attack(55).defence(15).ranges(1, 4).targets(1)
        .skill(100011, 0, {{1001, 100}});
    return playBattle(*battle, {{1, move_strategy_autoMonster}, {2, move_strategy_autoMonster}}, 30, 77);
}

std::string marchSummonsReserve() {
    std::unique_ptr<instance> battle(createInstance("march"));
    battle->setMapSize(7, 12);
    battle->setSensitiveRange(0, 0, 6, 11);
    battle->setControlledLine(30);
    battle->setRaceMoveLimit(8);
    unit(*battle, 1, 1, 2, 1).life(350).attack(75).defence(15).ranges(1, 4).targets(1).skill(100001, 0, {{1001, 100}});
    unit(*battle, 2, 1, 4, 1).life(350).attack(75).defence(15).ranges(1, 4).targets(1).skill(100001, 0, {{1001, 100}});
    unit(*battle, 3, 1, 3, 0).life(220).attack(20).ranges(1, 4).targets(1)
        .skill(100003, 1, {{1009, 100}, {1001, 100}});
    unit(*battle, 50, 1, 0, 0, false).life(80).attack(40).ranges(1, 4).targets(1).skill(100050, 0, {{1002, 100}});
    unit(*battle, 11, 2, 3, 8).dir(1, -1).life(300).attack(60).defence(10).ranges(1, 4).targets(1)
        .skill(100011, 0, {{1001, 100}});
    unit(*battle, 12, 2, 3, 11, false).dir(1, -1).hidden().life(300).attack(60).defence(10).ranges(1, 4).targets(1)
        .skill(100011, 0, {{1001, 100}});
    const auto script = [](instance& b, int round) {
        if (round <= 2) b.setRaceMove(1, 0, 0, 11, race_move_type_manual);
        if (round == 4) {
            if (mapObject* reserve = b.activeMapObjectByTag(12, false)) {
                const int tag = reserve->getTag();
                b.processActivingObject();
                b.setMapObjectPosition(tag, 3, 11);
            }
        }
    };
    return playBattle(*battle, {{1, move_strategy_manual}, {2, move_strategy_autoMonster}}, 30, 4242, script);
}

class ScenarioReplay : public BattleModuleTest {
protected:
    ScenarioReplay() {
        lua_register(host.L(), "testSeed", testSeed);
        std::ifstream in(LUMIRA_SOURCE_DIR "/bindings/tests/battle_scenarios.lua", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ("", host.run("scenarios = (function() " + text.str() + "\nend)()"));
    }
};

TEST_F(ScenarioReplay, EveryScenarioGivesTheNativeTranscript) {
    const struct {
        const char* name;
        std::string (*native)();
    } cases[] = {
        {"skirmish", skirmish},
        {"treasure_and_breakers", treasureAndBreakers},
        {"march_summons_reserve", marchSummonsReserve},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string native = c.native();
        EXPECT_NE(std::string::npos, native.find(",4,1000")) << native;  // a battle, not just moves
        EXPECT_EQ(native, host.eval(std::string("scenarios.") + c.name + "()"));
    }
}

}  // namespace
