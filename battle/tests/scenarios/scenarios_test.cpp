// Whole battles from the data tables under data/, each set up as a script
// would and played with a fixed seed; every phase's records and each round's
// result must match the transcript kept beside this file (<name>.txt).
// With LUMIRA_UPDATE_SCENARIOS=1 in the environment the transcripts are
// written instead of compared (review the difference before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "temp_dir.h"
#include "battle_runner.h"

namespace {

using namespace CorvaneBattle;
using namespace battle_testing;

const std::string kDir = std::string(LUMIRA_TEST_DIR) + "/scenarios/";

// Loads the tables once, with the library's log file in a directory of the
// test's own.
class ScenarioTables : public ::testing::Environment {
public:
    void SetUp() override {
        m_logDir = std::make_unique<lumira_testing::WorkingDir>();
        setWorkingPath(kDir.c_str());
        initMapInfo(nullptr);
        // What the scripts give before the first battle phase.
        setBattleParam(1001, 700, 100, 1000, 800, 0, 0, 0);  // hit: floor .7, base .8
        setBattleParam(1002, 100, 500, 0, 0, 0, 0, 0);       // critical: floor .1
        setBattleParam(1003, 0, 10, 0, 0, 0, 0, 0);          // no penetration
        setBattleParam(1004, 1000, 1000, 500, 1000, 1500, 0, 0);
        setBattleParam(1006, 900, 1100, 0, 0, 0, 0, 0);  // spread 0.9 .. 1.1
        for (int row = 1010; row <= 1013; ++row) {
            setBattleParam(row, 1000, 800, 1200, 1000, 1000, 1000, 1000);
        }
    }
    void TearDown() override { m_logDir.reset(); }

private:
    std::unique_ptr<lumira_testing::WorkingDir> m_logDir;
};

const ::testing::Environment* const kTables = ::testing::AddGlobalTestEnvironment(new ScenarioTables);

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares the transcript with <name>.txt line by line, naming the first line
// that differs.
void checkTranscript(const std::string& name, const std::string& actual) {
    const std::string path = kDir + name + ".txt";
    const char* update = std::getenv("LUMIRA_UPDATE_SCENARIOS");
    if (update && *update && std::string(update) != "0") {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
        return;
    }
    const std::string expected = readFile(path);
    ASSERT_FALSE(expected.empty()) << "no transcript " << path;
    std::istringstream a(actual);
    std::istringstream e(expected);
    std::string lineA;
    std::string lineE;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE) break;
        ASSERT_EQ(moreA, moreE) << name << ".txt: the transcripts differ in length at line " << line;
        ASSERT_EQ(lineA, lineE) << name << ".txt line " << line;
    }
}

// Two lines of three: fighters, an extra-attack lancer and a healer against
// goblins and a rotating archer, both sides approaching.
TEST(Scenario, Skirmish) {
    std::unique_ptr<instance> battle(createInstance("skirmish"));
    battle->setMapSize(8, 10);
    battle->setSensitiveRange(0, 0, 7, 9);
    unit(*battle, 1, 1, 2, 1).life(400).attack(80).defence(20).ranges(1, 4).targets(1).skill(100001, 0, {{1001, 100}});
    unit(*battle, 2, 1, 4, 1)
        .life(300)
        .attack(70)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(100002, 1, {{1001, 100}, {1004, 30}});
    unit(*battle, 3, 1, 3, 0).life(250).heal(60).ranges(2, 4).targets(-1).skill(100003, 0, {{1003, 100}});
    unit(*battle, 11, 2, 2, 8)
        .dir(1, -1)
        .life(250)
        .attack(60)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(100011, 0, {{1001, 70}, {1002, 30}});
    unit(*battle, 12, 2, 4, 8)
        .dir(1, -1)
        .life(250)
        .attack(60)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(100011, 0, {{1001, 70}, {1002, 30}});
    unit(*battle, 13, 2, 6, 9)
        .dir(1, -1)
        .life(180)
        .attack(50)
        .ranges(3, 4)
        .targets(2)
        .skill(100013, 2, {{1001, 80}, {1004, 60}});
    const std::string transcript =
        playBattle(*battle, {{1, move_strategy_autoMonster}, {2, move_strategy_autoMonster}}, 30, 20261212);
    checkTranscript("skirmish", transcript);
}

// A treasure in the middle, a house and a rock; a breaker with the
// building-breaking and destroy-heal statuses.
TEST(Scenario, TreasureAndBreakers) {
    std::unique_ptr<instance> battle(createInstance("treasure"));
    battle->setMapSize(9, 9);
    battle->setSensitiveRange(0, 0, 8, 8);
    sceneObject(*battle, 30, 4, 4, SCENE_OBJECT_TYPE_TREASURE).life(1000).ranges(1, 1).priority(9);
    sceneObject(*battle, 31, 2, 4, SCENE_OBJECT_TYPE_HOUSE).life(200).defence(30);
    sceneObject(*battle, 32, 6, 4, SCENE_OBJECT_TYPE_ROCK).life(100);
    sceneObject(*battle, 33, 3, 6, SCENE_OBJECT_TYPE_MAGMA).life(50);
    unit(*battle, 1, 1, 2, 2)
        .life(300)
        .attack(60)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(200001, 0, {{1010, 100}, {1011, 100}})
        .skill(100001, 0, {{1002, 100}});
    unit(*battle, 2, 1, 4, 2).life(300).attack(70).defence(10).ranges(1, 4).targets(1).skill(100002, 0, {{1001, 100}});
    unit(*battle, 11, 2, 4, 7)
        .dir(1, -1)
        .life(260)
        .attack(55)
        .defence(15)
        .ranges(1, 4)
        .targets(1)
        .skill(100011, 0, {{1001, 100}});
    unit(*battle, 12, 2, 5, 7)
        .dir(1, -1)
        .life(260)
        .attack(55)
        .defence(15)
        .ranges(1, 4)
        .targets(1)
        .skill(100011, 0, {{1001, 100}});
    const std::string transcript =
        playBattle(*battle, {{1, move_strategy_autoMonster}, {2, move_strategy_autoMonster}}, 30, 77);
    checkTranscript("treasure_and_breakers", transcript);
}

// Life, attack and revive auras on one side, frost, an attack status and an
// attack trigger; burning and max-life statuses on the other.
TEST(Scenario, AurasAndStatuses) {
    std::unique_ptr<instance> battle(createInstance("auras"));
    battle->setMapSize(8, 10);
    battle->setSensitiveRange(0, 0, 7, 9);
    unit(*battle, 1, 1, 3, 2)
        .life(300)
        .attack(60)
        .defence(15)
        .ranges(1, 4)
        .targets(1)
        .skill(300001, 0, {{1005, 100}, {1006, 100}, {1013, 100}})
        .skill(100001, 0, {{1001, 100}});
    unit(*battle, 2, 1, 2, 2)
        .life(260)
        .attack(65)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(100002, 1, {{1001, 100}, {1007, 40}});
    unit(*battle, 3, 1, 4, 2)
        .life(260)
        .attack(55)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(200003, 0, {{1008, 100}, {1012, 100}})
        .skill(100003, 0, {{1001, 100}});
    unit(*battle, 11, 2, 3, 7)
        .dir(1, -1)
        .life(280)
        .attack(60)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(100011, 1, {{1001, 100}, {1014, 50}});
    unit(*battle, 12, 2, 2, 7)
        .dir(1, -1)
        .life(240)
        .attack(55)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(200012, 0, {{1015, 100}})
        .skill(100012, 0, {{1001, 100}});
    unit(*battle, 13, 2, 4, 7)
        .dir(1, -1)
        .life(240)
        .attack(55)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(200012, 0, {{1015, 100}})
        .skill(100012, 0, {{1001, 100}});
    const std::string transcript =
        playBattle(*battle, {{1, move_strategy_autoMonster}, {2, move_strategy_autoMonster}}, 30, 9);
    checkTranscript("auras_and_statuses", transcript);
}

// Race 1 marches by hand for two rounds, then holds; a summoner calls copies
// of a template; race 2 keeps a hidden reserve that the script brings in on
// round 4.
TEST(Scenario, MarchSummonsAndReserve) {
    std::unique_ptr<instance> battle(createInstance("march"));
    battle->setMapSize(7, 12);
    battle->setSensitiveRange(0, 0, 6, 11);
    battle->setControlledLine(30);
    battle->setRaceMoveLimit(8);
    unit(*battle, 1, 1, 2, 1).life(350).attack(75).defence(15).ranges(1, 4).targets(1).skill(100001, 0, {{1001, 100}});
    unit(*battle, 2, 1, 4, 1).life(350).attack(75).defence(15).ranges(1, 4).targets(1).skill(100001, 0, {{1001, 100}});
    unit(*battle, 3, 1, 3, 0).life(220).attack(20).ranges(1, 4).targets(1).skill(100003, 1, {{1009, 100}, {1001, 100}});
    unit(*battle, 50, 1, 0, 0, false).life(80).attack(40).ranges(1, 4).targets(1).skill(100050, 0, {{1002, 100}});
    unit(*battle, 11, 2, 3, 8)
        .dir(1, -1)
        .life(300)
        .attack(60)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
        .skill(100011, 0, {{1001, 100}});
    unit(*battle, 12, 2, 3, 11, false)
        .dir(1, -1)
        .hidden()
        .life(300)
        .attack(60)
        .defence(10)
        .ranges(1, 4)
        .targets(1)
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
    const std::string transcript =
        playBattle(*battle, {{1, move_strategy_manual}, {2, move_strategy_autoMonster}}, 30, 4242, script);
    checkTranscript("march_summons_reserve", transcript);
}

}  // namespace
