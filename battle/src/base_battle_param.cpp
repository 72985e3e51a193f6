#include "battle/base.h"

namespace CorvaneBattle {

namespace {

// Rows 1001-1006 then 1010-1013; ids 1007-1009 do not exist.
constexpr int kRowCount = 10;
constexpr int kColumnCount = 7;
float g_battleParams[kRowCount][kColumnCount] = {};

// The row of a known id, or null.
float* rowOf(int id) {
    if (id >= 1001 && id <= 1006) return g_battleParams[id - 1001];
    if (id >= 1010 && id <= 1013) return g_battleParams[id - 1010 + 6];
    return nullptr;
}

}  // namespace

void setBattleParam(int id, int value1, int value2, int value3, int value4, int value5, int value6, int value7) {
    float* row = rowOf(id);
    if (!row) return;
    const int values[kColumnCount] = {value1, value2, value3, value4, value5, value6, value7};
    for (int i = 0; i < kColumnCount; ++i) row[i] = static_cast<float>(values[i] / 1000.0);
}

void getBattleParam(int id, float& p1, float& p2, float& p3, float& p4, float& p5, float& p6, float& p7) {
    const float* row = rowOf(id);
    if (!row) return;
    p1 = row[0];
    p2 = row[1];
    p3 = row[2];
    p4 = row[3];
    p5 = row[4];
    p6 = row[5];
    p7 = row[6];
}

float getBattleParamByIdx(int id, int column) {
    const float* row = rowOf(id);
    // A column outside the row (an armour type of 0 or above 7) acts as a
    // neutral factor, like an unknown row.
    if (!row || column < 0 || column >= kColumnCount) return 1.0f;
    return row[column];
}

}  // namespace CorvaneBattle
