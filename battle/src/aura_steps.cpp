// The refresh of the auras: cover, uncover, reset and cancel. Empty steps
// for now: coverage stays as it is and no record is written.
#include "battle/aura.h"

namespace CorvaneBattle {

std::string mapAura::onResetEffectMapObject(gamemap*, mapObject*) { return {}; }

std::string mapAura::onCancelEffectMapObject(gamemap*, mapObject*) { return {}; }

std::string mapAura::onCoverMapObject(mapObject*, mapObject*) { return {}; }

std::string mapAura::onMisCoverMapObject(mapObject*, mapObject*) { return {}; }

std::string mapAuraMgr::refreshAuraEffect() { return {}; }

}  // namespace CorvaneBattle
