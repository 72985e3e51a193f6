// The ordering the movement phase uses to pick the nearest target.
#pragma once

namespace CorvaneBattle {

class mapObject;

// The object distances are measured from by sortbyDistance.
extern mapObject* pObjCur;

// True when a is nearer to pObjCur than b (Manhattan distance).
bool sortbyDistance(mapObject* a, mapObject* b);

}  // namespace CorvaneBattle
