// Cost of a battle module call from Lua, where every handle is checked
// against its object's alive token:
//   raw       a bare lua_CFunction global doing the same setTag: no checks
//   setTag    mapObject:setTag, receiver and argument checked, handle record
//   unitSet   a unit's own setter through a cast handle (adds a dynamic_cast)
//   lookup    instance:getMapObjectByTag, pushing a handle already known
//   deadCall  a call through the handle of a deleted object, raising
//             "invalid 'self'" inside pcall
#include <benchmark/benchmark.h>

#include <string>

#include "battle/instance.h"
#include "battle/map_object.h"
#include "bindings/battle_module.h"
#include "bindings/kit.h"
#include "bindings/units.h"

namespace {

int rawSetTag(lua_State* L) {
    auto* self = *static_cast<CorvaneBattle::mapObject**>(lua_touserdata(L, 1));
    self->setTag(static_cast<int>(lua_tonumber(L, 2)));
    return 0;
}

constexpr int kCallsPerRun = 1000;

void runLoop(benchmark::State& state, const char* call) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    tolua_Cocos2d_open(L);
    toluafix_open(L);
    tolua_CorvaneBattle_open(L);
    lua_register(L, "rawSetTag", rawSetTag);
    luaL_dostring(L,
                  "b = createInstance('bench') u = b:createNewMapObject(0) u:setTag(5) u:setCurLife(1) "
                  "unit = tolua.cast(b:createNewMapObject(0), 'mapControlledObject') unit:setCurLife(1) "
                  "dead = b:createNewMapObject(0) dead:setCurLife(0) b:setSensitiveRange(0, 0, 9, 9) "
                  "b:beginRoundMove(1, 0)");
    const std::string code =
        "local b, u, unit, dead = b, u, unit, dead for i = 1, " + std::to_string(kCallsPerRun) + " do " + call + " end";
    luaL_loadstring(L, code.c_str());
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        if (lua_pcall(L, 0, 0, 0) != 0) {
            state.SkipWithError(lua_tostring(L, -1));
            break;
        }
    }
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCallsPerRun,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    lua_close(L);
}

void BM_raw(benchmark::State& state) { runLoop(state, "rawSetTag(u, i)"); }
void BM_setTag(benchmark::State& state) { runLoop(state, "u:setTag(i)"); }
void BM_unitSet(benchmark::State& state) { runLoop(state, "unit:setTotalHitValue(i)"); }
void BM_lookup(benchmark::State& state) { runLoop(state, "b:getMapObjectByTag(5)"); }
void BM_deadCall(benchmark::State& state) { runLoop(state, "pcall(dead.getTag, dead)"); }

BENCHMARK(BM_raw);
BENCHMARK(BM_setTag);
BENCHMARK(BM_unitSet);
BENCHMARK(BM_lookup);
BENCHMARK(BM_deadCall);

}  // namespace

BENCHMARK_MAIN();
