// Loads the battle data tables under a bundle directory and prints what it
// loaded: the number of rows of each table and its first rows.
#include <cstdio>
#include <string>

#include "battle/base.h"
#include "battle/file_crypto.h"
#include "battle/tables.h"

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
            for (int x = -3; x <= 3; ++x)
                covered += range->isInRange(Point(x, y), Point(0, 0), Point(1, 1));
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
        std::printf("  %d: %d %d %d %d %d %d %d %d\n", key, c->value1, c->value2, c->value3,
                    c->value4, c->value5, c->value6, c->value7, c->value8);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s BUNDLE_DIR/\n", argc > 0 ? argv[0] : "battle_demo");
        return 2;
    }
    setWorkingPath(argv[1]);
    initMapInfo(nullptr);
    std::printf("\nBattle data under %s\n", argv[1]);
    printTables();
    printRangesAndBarriers();
    printCoefficients();
    return 0;
}
