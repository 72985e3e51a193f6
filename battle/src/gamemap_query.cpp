// The area query that every targeting rule uses.
#include <algorithm>
#include <cstring>
#include <string>

#include "battle/gamemap.h"
#include "battle/map_object.h"
#include "battle/tables.h"

namespace CorvaneBattle {

namespace {
bool hasTest(int test, int bit) { return (test & bit) != 0; }

bool isTrue(const std::string& answer) { return answer.size() == 4 && std::memcmp(answer.data(), "true", 4) == 0; }
}  // namespace

void gamemap::getMapObjectInRange(const std::vector<mapObject*>& candidates, const Point& origin,
                                  const Point& direction, const rangeInfo* range, std::vector<mapObject*>& out,
                                  mapObject* requester, int test, int side) {
    if (!range) return;
    // A copy: the double dispatch of the attack test runs rules of other
    // objects, and the caller's list must not change under the walk. The
    // copies are kept for the next queries, one per query running (a test
    // may run a query of its own).
    if (m_queryDepth == m_queryWalks.size()) m_queryWalks.push_back(std::make_unique<std::vector<mapObject*>>());
    std::vector<mapObject*>& walk = *m_queryWalks[m_queryDepth];
    walk.assign(candidates.begin(), candidates.end());
    struct Depth {
        size_t& depth;
        explicit Depth(size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } running(m_queryDepth);
    for (mapObject* candidate : walk) {
        if (!candidate) continue;
        if (hasTest(test, EFFECT_TARGET_TEST_SELF) && candidate == requester) continue;
        if (hasTest(test, EFFECT_TARGET_TEST_VALID) && !candidate->isValid()) continue;
        if (hasTest(test, EFFECT_TARGET_TEST_ATTACK) &&
            (!requester ||
             !isTrue(requester->requestBattleWithMapObject(candidate, battleRequestType_EffectTest, 0)))) {
            continue;
        }
        if (side != EFFECT_TARGET_ALL) {
            if (requester) {
                if (!requester->isEffectTargetType(candidate, side)) continue;
            } else if (side == EFFECT_TARGET_ENEMY || side == EFFECT_TARGET_ALLIANCE) {
                continue;  // no requester, no side to compare with
            }
        }
        if (!range->isInRange(candidate->getPosition(), origin, direction)) continue;

        // A team stands in the results as its leader, once.
        mapObject* chosen = candidate;
        if (chosen->isTeamObjectMember()) chosen = chosen->getTeamOwnerMapObject();
        if (chosen->isTeamObjectMember() || chosen->isTeamObjectLeader() || chosen != candidate) {
            const int tag = chosen->getTag();
            const bool present =
                std::any_of(out.begin(), out.end(), [tag](const mapObject* o) { return o && o->getTag() == tag; });
            if (present) continue;
        }
        out.push_back(chosen);
    }
}

void gamemap::getMapObjectInRange(const std::vector<mapObject*>& candidates, mapObject* requester,
                                  const rangeInfo* range, std::vector<mapObject*>& out, int test, int side) {
    if (!requester) return;
    getMapObjectInRange(candidates, requester->getPosition(), requester->getDir(), range, out, requester, test, side);
}

}  // namespace CorvaneBattle
