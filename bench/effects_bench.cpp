// Effects that reach many objects and the status turn: a range effect over
// 50 units, a fixed path of 20 cells, and one turn of 40 statuses.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "battle/controlled_object.h"
#include "battle/gamemap.h"
#include "battle/status.h"
#include "battle/tables.h"

namespace {

using namespace CorvaneBattle;

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void loadRows() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    // 91001 a fixed plain attack of 1; 91002 a range effect of it over a
    // 60 x 20 rectangle; 91003 a fixed path hitting every enemy on it;
    // 91004 a status that never runs out; 91005 a bleeding that never does.
    const std::string effects =
        "id\ttypeid\teffect\tdata1\tdata2\tdata3\tdata4\n-\n"
        "91001\t1\t0\t0\t1\t0\t0\n"
        "91002\t43\t0\t901\t0\t91001\t0\n"
        "91003\t38\t0\t91001\t0\t0\t0\n"
        "91004\t16\t0\t-1\t10\t0\t0\n"
        "91005\t5\t0\t-1\t0\t0\t0\n";
    TableValuesManager::getInstance()->getTableValues(0)->readFromData(bytes(effects), effects.size());
    const std::string track = "id\tdata1\tdata2\tdata3\tdata4\n-\n91003\t0\t0\t1\t1\n";
    TableValuesManager::getInstance()->getTableValues(3)->readFromData(bytes(track), track.size());
    const std::string ranges = "rangeId\ttype\tshape\n-\n901\t4\t[-30,20],[30,0]\n";
    BattleData::getInstance()->readRangeFromData(bytes(ranges), ranges.size());
}

mapControlledObject* unit(gamemap& map, int tag, int race, int x, int y) {
    auto* u = static_cast<mapControlledObject*>(map.addMapObject(std::make_unique<mapControlledObject>(), true));
    u->setTag(tag);
    u->setRaceType(race);
    u->setPosition(x, y);
    u->setTotalLife(1000000000);
    u->setCurLife(1000000000);
    map.getSensitiveMapObject().push_back(u);
    return u;
}

void BM_RangeEffectOver50Units(benchmark::State& state) {
    loadRows();
    gamemap map;
    map.setMapSize(60, 30);
    mapControlledObject* attacker = unit(map, 1, 1, 30, 0);
    mapControlledObject* receiver = unit(map, 2, 2, 30, 5);
    for (int i = 0; i < 49; ++i) unit(map, 100 + i, 2, i, 6 + i % 10);
    std::size_t length = 0;
    for (auto _ : state) length = receiver->applyEffectByID(attacker, 91002).size();
    state.counters["record_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_RangeEffectOver50Units);

void BM_FixedPathOf20Cells(benchmark::State& state) {
    loadRows();
    gamemap map;
    map.setMapSize(30, 30);
    mapControlledObject* attacker = unit(map, 1, 1, 0, 0);
    for (int i = 1; i < 20; i += 2) unit(map, 100 + i, 1, i, i);  // allies let the path through
    mapControlledObject* receiver = unit(map, 2, 2, 20, 20);
    std::size_t length = 0;
    for (auto _ : state) length = receiver->applyEffectByID(attacker, 91003).size();
    state.counters["record_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_FixedPathOf20Cells);

void BM_StatusTurnOf40(benchmark::State& state) {
    loadRows();
    gamemap map;
    map.setMapSize(10, 10);
    mapControlledObject* holder = unit(map, 2, 2, 5, 5);
    for (int owner = 0; owner < 20; ++owner) {
        holder->getStatusMgr()->addStatus(91004, owner, 0);
        holder->getStatusMgr()->addStatus(91005, owner, 0);
    }
    std::size_t length = 0;
    for (auto _ : state) length = holder->applyStatusEffectByID().size();
    state.counters["record_bytes"] = static_cast<double>(length);
}
BENCHMARK(BM_StatusTurnOf40);

}  // namespace
BENCHMARK_MAIN();
