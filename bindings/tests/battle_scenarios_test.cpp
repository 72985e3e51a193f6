// The battle library's scenario battles (battle/tests/scenarios), set up and
// played from Lua through the battle module (battle_scenarios.lua): every
// phase's records and each round's result are those of the transcript the
// native scenario tests keep. Both read the scenarios' own tables, with the
// same battle parameters and the same seed.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "battle_module_support.h"

using namespace battle_module_testing;

namespace {

const std::string kScenarios = LUMIRA_SOURCE_DIR "/battle/tests/scenarios/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scenarios' tables and the battle parameters their scripts give.
class ScenarioTables : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<lumira_testing::WorkingDir>();
        CorvaneBattle::setWorkingPath(kScenarios.c_str());
        CorvaneBattle::initMapInfo(nullptr);
        CorvaneBattle::setBattleParam(1001, 700, 100, 1000, 800, 0, 0, 0);
        CorvaneBattle::setBattleParam(1002, 100, 500, 0, 0, 0, 0, 0);
        CorvaneBattle::setBattleParam(1003, 0, 10, 0, 0, 0, 0, 0);
        CorvaneBattle::setBattleParam(1004, 1000, 1000, 500, 1000, 1500, 0, 0);
        CorvaneBattle::setBattleParam(1006, 900, 1100, 0, 0, 0, 0, 0);
        for (int row = 1010; row <= 1013; ++row) {
            CorvaneBattle::setBattleParam(row, 1000, 800, 1200, 1000, 1000, 1000, 1000);
        }
    }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<lumira_testing::WorkingDir> dir_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ScenarioTables);

// Seeds the generator as the native runner does after the first round begins.
int testSeed(lua_State* L) {
    std::srand(static_cast<unsigned>(luaL_checkinteger(L, 1)));
    return 0;
}

class ScenarioReplay : public BattleModuleTest, public ::testing::WithParamInterface<const char*> {
protected:
    ScenarioReplay() {
        lua_register(host.L(), "testSeed", testSeed);
        const std::string code = readFile(LUMIRA_SOURCE_DIR "/bindings/tests/battle_scenarios.lua");
        EXPECT_EQ("", host.run("scenarios = (function() " + code + "\nend)()"));
    }
};

TEST_P(ScenarioReplay, GivesTheNativeTranscript) {
    const std::string expected = readFile(kScenarios + GetParam() + ".txt");
    ASSERT_NE(std::string::npos, expected.find(",4,1000")) << "a battle, not just moves";
    EXPECT_EQ(expected, host.eval(std::string("scenarios.") + GetParam() + "()"));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioReplay,
                         ::testing::Values("skirmish", "treasure_and_breakers", "auras_and_statuses",
                                           "march_summons_reserve"));

}  // namespace
