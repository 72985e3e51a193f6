// A whole movement phase: 50 movers approaching 50 enemies on a 50 x 50 map
// with scattered rocks, every mover searching its path with the units' own
// walkability test.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "battle/gamemap.h"
#include "movement_support.h"

namespace {

using namespace CorvaneBattle;
using movement_testing::Board;
using movement_testing::diamond;
using movement_testing::TestUnit;

struct Battle {
    rangeInfo search = diamond(1);
    rangeInfo active = diamond(100);
    std::unique_ptr<Board> board;

    Battle() {
        board = std::make_unique<Board>(50, 50);
        std::mt19937 rng(7);
        int tag = 1;
        for (int i = 0; i < 50; ++i) {
            TestUnit* mover = board->unit(tag++, 1, i, i % 2);
            mover->setRanges(&search, &active);
            mover->setMovePoint(2);
            board->unit(tag++, 2, i, 48 + i % 2);
        }
        for (int i = 0; i < 60; ++i) {
            int x = static_cast<int>(rng() % 50), y = 10 + static_cast<int>(rng() % 30);
            if (board->map.getMapObjectByPos(x, y)) continue;
            board->scene(tag++, 3, x, y);
        }
    }
};

void BM_BeginRoundMove50Movers(benchmark::State& state) {
    std::size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Battle battle;
        state.ResumeTiming();
        battle.board->map.beginRoundMove(1, move_strategy_autoMonster);
        records = battle.board->map.getActionResult().size();
        state.PauseTiming();
        battle.board.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = static_cast<double>(records);
}

BENCHMARK(BM_BeginRoundMove50Movers)->Unit(benchmark::kMillisecond);

}  // namespace
