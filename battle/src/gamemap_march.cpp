// The march tables of the races.
#include "battle/gamemap.h"

namespace CorvaneBattle {

void gamemap::setRaceMove(int race, int direction, int a, int b, int kind) {
    raceMoveInfo entry;
    entry.direction = direction;
    entry.a = a;
    entry.b = b;
    // Any kind other than manual or auto lands in the hold-position table; a later call for the
    // same race and kind replaces its entry.
    if (kind == race_move_type_manual) {
        m_manualMarch[race] = entry;
    } else if (kind == race_move_type_auto) {
        m_autoMarch[race] = entry;
    } else {
        m_holdPosition[race] = entry;
    }
}

void gamemap::clearRaceMoveFlag() {
    // Races keep their keys; only their flags return to false.
    for (auto& entry : m_raceMoved) entry.second = false;
}

}  // namespace CorvaneBattle
