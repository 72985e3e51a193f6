// The battle data tables: one file's bytes read as each of the four table
// formats, then every range shape asked about cells at the extremes.
#include <climits>
#include <cstdint>

#include "battle/tables.h"

using namespace CorvaneBattle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TableValues table;
    if (table.readFromData(data, size)) {
        for (const auto& [id, record] : table.getRecords()) {
            if (table.getRecord(id) != record.get()) __builtin_trap();
            record->getValue("id");
        }
    }

    BattleData ranges;
    ranges.readRangeFromData(data, size);
    const int extremes[] = {0, 1, -1, INT_MAX, INT_MIN};
    for (const auto& [id, range] : ranges.getRanges()) {
        for (int a : extremes) {
            for (int b : extremes) {
                range->isInRange(Point(a, b), Point(b, a), Point(a, a));
                range->isInRange(Point(a, 0), Point(0, b), Point(1, -1));
            }
        }
    }
    BattleData barriers;
    barriers.readBarrierFromData(data, size);

    BattleTargetSelect select;
    select.readCoefficientFromData(data, size);
    return 0;
}
