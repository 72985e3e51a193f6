// One full round of a battle as the scripts run it: beginRound, a movement
// phase for each side (the monsters' approach) and the battle phase, with
// 20, 50 and 100 units a side on a 50 x 50 map. Every unit has a default
// skill whose attack runs the damage formula; one unit in ten spreads an
// attack aura. Reports the cost per unit per round and the heap allocations
// of one round, counted by the operator new of this program.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "battle/base.h"
#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/instance.h"
#include "battle/skill_info.h"
#include "battle/tables.h"
#include "battle_runner.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// The replacements pair malloc with free; the compiler cannot see that the
// two belong together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace CorvaneBattle;

constexpr int kSearchRange = 9001;  // diamond of radius 2
constexpr int kActiveRange = 9002;  // diamond of radius 60
constexpr int kStrike = 9101;       // plain attack through the formula
constexpr int kAura = 9102;         // attack aura over the search range

void loadTables() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    const std::string ranges = "rangeId\ttype\tshape\n-\n9001\t2\t0,0,2\n9002\t2\t0,0,60\n";
    BattleData::getInstance()->readRangeFromData(reinterpret_cast<const unsigned char*>(ranges.data()), ranges.size());
    const std::string effects =
        "id\ttypeid\teffect\tatkTypeID\tdata1\tdata2\tdata3\n-\n"
        "9101\t1\t0\t1010\t0\t0\t100\n"
        "9102\t15\t0\t0\t0\t9001\t10\n";
    TableValuesManager::getInstance()->getTableValues(0)->readFromData(
        reinterpret_cast<const unsigned char*>(effects.data()), effects.size());
    setBattleParam(1001, 500, 100, 1000, 900, 0, 0, 0);
    setBattleParam(1002, 50, 10, 0, 0, 0, 0, 0);
    setBattleParam(1003, 0, 10, 0, 0, 0, 0, 0);
    setBattleParam(1004, 1000, 1000, 500, 1000, 1500, 0, 0);
    setBattleParam(1006, 900, 1100, 0, 0, 0, 0, 0);
    setBattleParam(1010, 1000, 1000, 1000, 1000, 1000, 1000, 1000);
}

std::unique_ptr<instance> makeBattle(int perSide) {
    loadTables();
    std::unique_ptr<instance> battle(createInstance(""));
    battle->setMapSize(50, 50);
    battle->setSensitiveRange(0, 0, 49, 49);
    int tag = 1;
    for (int side = 1; side <= 2; ++side) {
        for (int i = 0; i < perSide; ++i) {
            mapObject* unit = battle->createNewMapObject(mapObj_actors, true);
            unit->setTag(tag++);
            unit->setRaceType(side);
            // Two blocks, 25 wide, facing each other across a gap of six rows,
            // with room on both flanks.
            const int row = i / 25;
            unit->setPosition(12 + i % 25, side == 1 ? 20 - row : 27 + row);
            unit->setDir(1, side == 1 ? 1 : -1);
            unit->setBaseLife(100000);
            unit->setTotalLife(100000);
            unit->setCurLife(100000);
            unit->setMovePoint(2);
            unit->setMaxTargetCount(1);
            unit->setTotalPhysicalAttack(300);
            unit->setTotalPhysicalDefense(100);
            unit->setTargetSearchRange(kSearchRange);
            unit->setActiveRange(kActiveRange);
            skillInfo* skill = skillInfo::create();
            skill->setSkillID(100001);
            skill->addEffectInfo(kStrike, 100);
            unit->addSkill(skill);
            if (i % 10 == 0) {
                skillInfo* aura = skillInfo::create();
                aura->setSkillID(300001);
                aura->addEffectInfo(kAura, 100);
                unit->addSkill(aura);
            }
        }
    }
    return battle;
}

// Both sides advance on their own.
const std::vector<battle_testing::MovePhase> kMoves = {{1, move_strategy_autoMonster}, {2, move_strategy_autoMonster}};

void BM_FullRound(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    long long allocations = 0;
    std::size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<instance> battle = makeBattle(perSide);
        battle_testing::playRound(*battle, kMoves);  // the first round also sorts and seeds
        std::srand(1);
        const long long before = g_allocations.load();
        state.ResumeTiming();
        battle_testing::playRound(*battle, kMoves);
        state.PauseTiming();
        allocations += g_allocations.load() - before;
        records = battle->getMapObjectAction(0).size();
        battle.reset();
        state.ResumeTiming();
    }
    const double units = 2.0 * perSide;
    state.counters["units"] = units;
    state.counters["allocs/round"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["battle_text_bytes"] = static_cast<double>(records);
    state.counters["per_unit"] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The battle phase alone, after the same movement phases.
void BM_BattlePhase(benchmark::State& state) {
    const int perSide = static_cast<int>(state.range(0));
    long long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<instance> battle = makeBattle(perSide);
        battle_testing::playRound(*battle, kMoves);
        std::srand(1);
        battle->beginRound();
        battle->beginRoundMove(1, move_strategy_autoMonster);
        battle->beginRoundMove(2, move_strategy_autoMonster);
        const long long before = g_allocations.load();
        state.ResumeTiming();
        battle->beginRoundBattle();
        state.PauseTiming();
        allocations += g_allocations.load() - before;
        battle.reset();
        state.ResumeTiming();
    }
    const double units = 2.0 * perSide;
    state.counters["allocs/phase"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["per_unit"] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_FullRound)->Arg(20)->Arg(50)->Arg(100)->Iterations(30)->Unit(benchmark::kMillisecond);
// Fixed iterations: each needs a fresh battle moved into contact first.
BENCHMARK(BM_BattlePhase)->Arg(20)->Arg(50)->Arg(100)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
