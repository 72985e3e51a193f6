// Loads the battle data tables under a bundle directory, prints what it
// loaded (the number of rows of each table and its first rows), then plays
// one sample battle on those tables and prints each round's records and the
// sides' result.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/base.h"
#include "battle/file_crypto.h"
#include "battle/tables.h"
#include "battle_runner.h"

using namespace CorvaneBattle;

namespace {

constexpr int kRowsShown = 3;

std::string joinList(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

void printTables() {
    TableValuesManager* manager = TableValuesManager::getInstance();
    for (int i = 0; i < kTableValuesCount; ++i) {
        const TableValues* table = manager->getTableValues(i);
        std::printf("%-28s %zu rows\n", TableValuesDataFilePath[i], table->getRecords().size());
        int shown = 0;
        for (const auto& [id, record] : table->getRecords()) {
            if (shown++ == kRowsShown) break;
            std::printf("  %d:", id);
            for (const auto& [column, value] : record->getValues()) {
                std::printf(" %s=%d", column.c_str(), value);
            }
            std::printf("\n");
        }
    }
}

void printRangesAndBarriers() {
    const BattleData* data = BattleData::getInstance();
    std::printf("%-28s %zu ranges\n", BattleRangeDataFilePath, data->getRanges().size());
    int shown = 0;
    for (const auto& [id, range] : data->getRanges()) {
        if (shown++ == kRowsShown) break;
        std::printf("  %d: type %d [%s]", id, range->type, joinList(range->list).c_str());
        // Which neighbours of an object at (0,0) facing (1,1) the shape covers.
        int covered = 0;
        for (int y = -3; y <= 3; ++y)
            for (int x = -3; x <= 3; ++x) covered += range->isInRange(Point(x, y), Point(0, 0), Point(1, 1));
        std::printf(", %d cells within 3 of the origin\n", covered);
    }
    std::printf("%-28s %zu entries\n", BattleBarrierDataFilePath, data->getBarriers().size());
    shown = 0;
    for (const auto& [id, barrier] : data->getBarriers()) {
        if (shown++ == kRowsShown) break;
        std::printf("  %d: [%s]\n", id, joinList(barrier->list).c_str());
    }
}

void printCoefficients() {
    const BattleTargetSelect* select = BattleTargetSelect::getInstance();
    std::printf("%-28s %zu rows\n", BattleTargetSelectDataFilePath, select->getCoefficients().size());
    int shown = 0;
    for (const auto& [key, c] : select->getCoefficients()) {
        if (shown++ == kRowsShown) break;
        std::printf("  %d: %d %d %d %d %d %d %d %d\n", key, c->value1, c->value2, c->value3, c->value4, c->value5,
                    c->value6, c->value7, c->value8);
    }
}

// Two sides of four on an 8 x 10 field: knights, an extra-attack lancer, a
// healer and a life-aura bearer against goblins with a house in the way;
// both sides approach each other. Effects and ranges come from the bundle's
// tables; the battle parameters are what a script would give.
void playSampleBattle(unsigned seed) {
    using namespace battle_testing;
    setBattleParam(1001, 700, 100, 1000, 800, 0, 0, 0);
    setBattleParam(1002, 100, 500, 0, 0, 0, 0, 0);
    setBattleParam(1003, 0, 10, 0, 0, 0, 0, 0);
    setBattleParam(1004, 1000, 1000, 500, 1000, 1500, 0, 0);
    setBattleParam(1006, 900, 1100, 0, 0, 0, 0, 0);
    for (int row = 1010; row <= 1013; ++row) {
        setBattleParam(row, 1000, 900, 1100, 1000, 1000, 1000, 1000);
    }

    std::unique_ptr<instance> battle(createInstance("sample"));
    battle->setMapSize(8, 10);
    battle->setSensitiveRange(0, 0, 7, 9);
    unit(*battle, 1, 1, 2, 1).life(420).attack(85).defence(25).ranges(1, 8).targets(1).skill(100001, 0, {{1001, 100}});
    unit(*battle, 2, 1, 5, 1)
        .life(380)
        .attack(75)
        .defence(20)
        .ranges(1, 8)
        .targets(1)
        .skill(100002, 1, {{1001, 100}, {1003, 40}});
    unit(*battle, 3, 1, 3, 0).life(260).heal(0, 35).ranges(8, 8).targets(-1).skill(100003, 0, {{1004, 100}});
    unit(*battle, 4, 1, 4, 0)
        .life(300)
        .attack(50)
        .defence(15)
        .ranges(1, 8)
        .targets(1)
        .skill(300001, 0, {{1011, 100}})
        .skill(100004, 0, {{1001, 100}});
    for (int i = 0; i < 4; ++i) {
        unit(*battle, 11 + i, 2, 1 + 2 * i, 8)
            .dir(1, -1)
            .life(260)
            .attack(70)
            .defence(10)
            .ranges(1, 8)
            .targets(1)
            .skill(100011, 0, {{1001, 75}, {1002, 25}});
    }
    sceneObject(*battle, 30, 3, 5, SCENE_OBJECT_TYPE_HOUSE).life(300).defence(40);

    const std::string transcript =
        playBattle(*battle, {{1, move_strategy_autoMonster}, {2, move_strategy_autoMonster}}, 40, seed);
    std::printf("\nSample battle (seed %u)\n%s", seed, transcript.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s BUNDLE_DIR/ [SEED]\n", argc > 0 ? argv[0] : "battle_demo");
        return 2;
    }
    setWorkingPath(argv[1]);
    initMapInfo(nullptr);
    std::printf("\nBattle data under %s\n", argv[1]);
    printTables();
    printRangesAndBarriers();
    printCoefficients();
    const unsigned seed = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1u;
    playSampleBattle(seed);
    return 0;
}
