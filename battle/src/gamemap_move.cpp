// The movement phase of one race. An empty step for now: nothing moves and
// the phase reports nothing.
#include "battle/gamemap.h"

namespace CorvaneBattle {

void gamemap::beginRoundMove(int, int) { m_actionResults.clear(); }

}  // namespace CorvaneBattle
