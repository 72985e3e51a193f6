// The damage and heal formula shared by every kind of receiver.
#pragma once

#include "battle/base.h"

namespace CorvaneBattle {

class mapObject;
class mapControlledObject;

// `attacker` against `receiver`; `unitReceiver` is the receiver when it is a
// unit (hit test and defences with additions), else null (never misses,
// plain defences). Draws: critical, the hit test's draw when not critical,
// spread.
int damageFormula(mapObject& receiver, mapControlledObject* unitReceiver, mapObject* attacker, DamageKind& kind,
                  int& amount, int mode, float factor, int armourRow, int extraAttack);

}  // namespace CorvaneBattle
