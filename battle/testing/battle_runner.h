// Drives battles natively, as the scripts would: objects are made and set up
// through the instance, then rounds are played phase by phase and every
// phase's records may be written to a transcript. The one way tests,
// benchmarks and battle_demo play rounds.
#pragma once

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/base.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/instance.h"
#include "battle/map_object.h"
#include "battle/scene_object.h"
#include "battle/skill_info.h"

namespace battle_testing {

using namespace CorvaneBattle;

// Sets up one map object the way a script does, one call per field.
class ObjectSetup {
public:
    ObjectSetup(instance& battle, int kind, int tag, int race, int x, int y, bool active = true)
        : m_object(battle.createNewMapObject(kind, active)) {
        m_object->setTag(tag);
        m_object->setRaceType(race);
        m_object->setPosition(x, y);
    }

    ObjectSetup& life(int life) {
        m_object->setBaseLife(life);
        m_object->setTotalLife(life);
        m_object->setCurLife(life);
        return *this;
    }
    ObjectSetup& attack(int physical, int magic = 0) {
        m_object->setTotalPhysicalAttack(physical);
        m_object->setTotalMagicAttack(magic);
        return *this;
    }
    ObjectSetup& defence(int physical, int magic = 0) {
        m_object->setTotalPhysicalDefense(physical);
        m_object->setTotalMagicDefense(magic);
        return *this;
    }
    ObjectSetup& heal(int heal, int cure = 0) {
        m_object->setTotalHeal(heal);
        m_object->setTotalCureVal(cure);
        return *this;
    }
    ObjectSetup& accuracy(int hit, int dodge, int critical = 0) {
        if (auto* unit = dynamic_cast<mapControlledObject*>(m_object)) {
            unit->setTotalHitValue(hit);
            unit->setTotalDodgedValue(dodge);
            unit->setTotalCriticalValue(critical);
        }
        return *this;
    }
    ObjectSetup& level(int level) {
        m_object->setUnitLevel(level);
        return *this;
    }
    ObjectSetup& move(int points) {
        m_object->setMovePoint(points);
        return *this;
    }
    ObjectSetup& targets(int count) {
        m_object->setMaxTargetCount(count);
        return *this;
    }
    ObjectSetup& ranges(int search, int active) {
        m_object->setTargetSearchRange(search);
        m_object->setActiveRange(active);
        return *this;
    }
    ObjectSetup& priority(int priority) {
        m_object->setActionPriority(priority);
        return *this;
    }
    ObjectSetup& dir(int x, int y) {
        m_object->setDir(x, y);
        return *this;
    }
    ObjectSetup& strategy(int strategy) {
        m_object->setActionStrategy(strategy);
        return *this;
    }
    ObjectSetup& hidden() {
        m_object->setHideFlag(true);
        return *this;
    }
    ObjectSetup& scene(int type) {
        if (auto* scene = dynamic_cast<mapSceneObject*>(m_object)) scene->setSceneObjectType(type);
        return *this;
    }
    // A skill with its (effect id, rate) entries, attached by its id's rule.
    ObjectSetup& skill(int id, int type, std::initializer_list<std::pair<int, int>> effects) {
        skillInfo* skill = skillInfo::create();
        skill->setSkillID(id);
        skill->setType(type);
        for (const auto& effect : effects) skill->addEffectInfo(effect.first, effect.second);
        m_object->addSkill(skill);
        return *this;
    }

    mapObject* object() const { return m_object; }

private:
    mapObject* m_object;
};

inline ObjectSetup unit(instance& battle, int tag, int race, int x, int y, bool active = true) {
    return ObjectSetup(battle, mapObj_actors, tag, race, x, y, active);
}

inline ObjectSetup sceneObject(instance& battle, int tag, int x, int y, int type) {
    ObjectSetup setup(battle, mapObj_dynamicObj, tag, -1, x, y);
    setup.scene(type);
    return setup;
}

// One movement phase of a round: the race and its mode (move_strategy_*).
struct MovePhase {
    int race;
    int mode;
};

// Whether the sides' state ends the battle: a side won, or none is left.
inline bool isDecided(instance& battle) {
    gamemap* map = battle.getMap();
    if (!map || map->getRaceStatus().empty()) return false;
    bool open = false;
    for (const auto& entry : map->getRaceStatus()) {
        if (entry.second == 2) return true;
        if (entry.second == 0) open = true;
    }
    return !open;
}

// Plays one round: beginRound, a movement phase per entry of `moves` in
// order, then the battle phase. With `transcript`, each phase's records and
// the round's result are added to it, a line each; without it nothing is
// read back. With `seed`, the generator is seeded right after beginRound
// (whose first call seeds it from the clock).
inline void playRound(instance& battle, const std::vector<MovePhase>& moves, std::string* transcript = nullptr,
                      std::optional<unsigned> seed = std::nullopt) {
    battle.beginRound();
    if (seed) std::srand(*seed);
    for (const MovePhase& phase : moves) {
        battle.beginRoundMove(phase.race, phase.mode);
        if (transcript) {
            *transcript += "move " + std::to_string(phase.race) + ": " + battle.getMapObjectAction(0) + "\n";
        }
    }
    battle.beginRoundBattle();
    if (transcript) {
        *transcript += "battle: " + battle.getMapObjectAction(0) + "\n";
        *transcript += "result: " + battle.getBattleResult() + "\n";
    }
}

// Plays rounds until the battle is decided or `maxRounds` have been played;
// returns the transcript. The generator is seeded with `seed` right after
// the first beginRound. `beforeRound` runs before each round's beginRound,
// as the scripts' own steps would.
inline std::string playBattle(instance& battle, const std::vector<MovePhase>& moves, int maxRounds, unsigned seed,
                              const std::function<void(instance&, int)>& beforeRound = {}) {
    std::string out;
    for (int round = 1; round <= maxRounds; ++round) {
        if (beforeRound) beforeRound(battle, round);
        out += "round " + std::to_string(round) + "\n";
        playRound(battle, moves, &out, round == 1 ? std::optional<unsigned>(seed) : std::nullopt);
        if (isDecided(battle)) {
            out += "decided after round " + std::to_string(round) + "\n";
            return out;
        }
    }
    out += "undecided after " + std::to_string(maxRounds) + " rounds\n";
    return out;
}

}  // namespace battle_testing
