// Effect types that move objects, walk paths and areas or run other effects
// (knock-back, blast, fixed path, combined effects, range effect, chain,
// step to the target, curve, life-threshold trigger). They land with the
// path and area rules; until then each leaves the amount at 0 and the result
// empty, so the dispatcher's finish only locks the receiver and runs its
// reaction.
#include "battle/controlled_object.h"

namespace CorvaneBattle {

void mapControlledObject::applyEffectKnockBack(EffectCall&) {}

void mapControlledObject::applyEffectBomb(EffectCall&) {}

void mapControlledObject::applyEffectTargetFixedPath(EffectCall&) {}

void mapControlledObject::applyEffectCombineOne(EffectCall&) {}

void mapControlledObject::applyEffectRangeEffect(EffectCall&) {}

void mapControlledObject::applyEffectCombineAll(EffectCall&) {}

void mapControlledObject::applyEffectChainFixedPath(EffectCall&) {}

void mapControlledObject::applyEffectMoveAttack(EffectCall&) {}

void mapControlledObject::applyEffectCurve(EffectCall&) {}

void mapControlledObject::applyEffectActiveHpTrigger(EffectCall&) {}

}  // namespace CorvaneBattle
