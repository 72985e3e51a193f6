// Small helpers of the effect interpreters: an effect's row in one of the
// value tables, and cells offset from an object.
#pragma once

#include <algorithm>
#include <climits>

#include "battle/tables.h"

namespace CorvaneBattle {

// The row of `id` in one of the five value tables, or null.
inline const TableValueRecord* effectTableRow(int table, int id) {
    const TableValues* values = TableValuesManager::getInstance()->getTableValues(table);
    return values ? values->getRecord(id) : nullptr;
}

// x + dir * d held within the int range: a cell that far is off any map.
inline int offsetCoord(int x, int dir, int d) {
    const long long v = static_cast<long long>(x) + static_cast<long long>(dir) * d;
    return static_cast<int>(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX));
}

}  // namespace CorvaneBattle
