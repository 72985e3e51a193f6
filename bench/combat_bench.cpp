// The combat rules: the damage formula alone, and one skill use that scores
// and sorts 50 candidates and lands a plain attack on the best five.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/skill_info.h"
#include "battle/tables.h"

namespace {

using namespace CorvaneBattle;

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void loadRows() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const std::string effects =
        "id\ttypeid\teffect\tatkTypeID\tdata1\tdata2\tdata3\n-\n"
        "90001\t1\t0\t1010\t0\t0\t100\n";
    TableValuesManager::getInstance()->getTableValues(0)->readFromData(bytes(effects), effects.size());
    const std::string weights = "id\tw1\tw2\tw3\tw4\tw5\tw6\tw7\tw8\n-\n9\t3\t1\t2\t2\t1\t1\t0\t4\n";
    BattleTargetSelect::getInstance()->readCoefficientFromData(bytes(weights), weights.size());
    setBattleParam(1001, 250, 500, 1000, 250, 0, 0, 0);
    setBattleParam(1002, 50, 1000, 0, 0, 0, 0, 0);
    setBattleParam(1003, 500, 1000, 0, 0, 0, 0, 0);
    setBattleParam(1004, 1000, 1000, 1000, 1000, 2000, 0, 0);
    setBattleParam(1006, 900, 1100, 0, 0, 0, 0, 0);
    setBattleParam(1010, 1000, 1200, 800, 1000, 1000, 1000, 1000);
}

mapControlledObject* unit(gamemap& map, int tag, int race, int x, int y) {
    auto* u = static_cast<mapControlledObject*>(map.addMapObject(std::make_unique<mapControlledObject>(), true));
    u->setTag(tag);
    u->setRaceType(race);
    u->setPosition(x, y);
    u->setTotalLife(1000000000);
    u->setCurLife(1000000000 - tag * 1000);
    u->setUnitLevel(10);
    u->setTotalCriticalValue(12);
    u->setTotalHitValue(20 + tag % 7);
    u->setTotalDodgedValue(15);
    u->setTotalImpaledValue(9);
    u->setTotalPhysicalAttack(300 + tag);
    u->setTotalPhysicalDefense(100 + tag % 13);
    u->setArmorType(1 + tag % 3);
    return u;
}

void BM_CalculateDamage(benchmark::State& state) {
    loadRows();
    gamemap map;
    map.setMapSize(50, 50);
    mapControlledObject* attacker = unit(map, 1, 1, 0, 0);
    mapControlledObject* receiver = unit(map, 2, 2, 1, 0);
    long long total = 0;
    for (auto _ : state) {
        DamageKind kind = DAMAGE_COMMON;
        int amount = 0;
        total += receiver->calculateDamage(attacker, kind, amount, 0, 1.0f, 1010, 0);
    }
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_CalculateDamage);

void BM_SkillAgainst50Candidates(benchmark::State& state) {
    loadRows();
    gamemap map;
    map.setMapSize(50, 50);
    mapControlledObject* caster = unit(map, 1, 1, 25, 0);
    caster->setActionStrategy(9);
    caster->setMaxTargetCount(5);
    skillInfo* skill = skillInfo::create();
    skill->setSkillID(100001);
    skill->setType(1);
    skill->addEffectInfo(90001, 100);
    caster->addSkill(skill);
    std::vector<mapObject*> candidates;
    for (int i = 0; i < 50; ++i) candidates.push_back(unit(map, 100 + i, 2, i, 5 + i % 10));
    std::size_t length = 0;
    for (auto _ : state) length = caster->requestDefaultSkillEffects(candidates).size();
    state.counters["record_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_SkillAgainst50Candidates);

}  // namespace
BENCHMARK_MAIN();
