// Cost of one call from Lua into native code:
//   raw        a bare lua_CFunction global: no checks, casts the handle itself
//   rawMethod  the same function found on the class through tolua's lookup
//   bound      a binding made with the kit (receiver and argument checks)
//   inherited6 a kit binding declared six classes above the object's class,
//              with inherited methods copied down (as the stack's init does)
//   walk6      the same without the copy: tolua walks the chain every call
#include <benchmark/benchmark.h>

#include <string>

#include "bindings/kit.h"
#include "bindings/units.h"
#include "engine/CCAutoreleasePool.h"

namespace {

class Counter : public cocos2d::CCObject {
public:
    int value = 0;
};

int rawSetValue(lua_State* L) {
    auto* self = *static_cast<Counter**>(lua_touserdata(L, 1));
    self->value = static_cast<int>(lua_tonumber(L, 2));
    return 0;
}

int boundSetValue(lua_State* L) {
    bindings::Args args(L);
    if (!args.self("Counter").number().end()) return args.raise("setValue");
    bindings::toSelf<Counter>(L, "setValue")->value = bindings::toInt(L, 2);
    return 0;
}

const char* const kChain[] = {"Counter", "Level1", "Level2", "Level3", "Level4", "Level5", "Level6"};

// A state with the engine units, Counter and six empty classes below it.
lua_State* makeState(bool copyInherited) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    tolua_Cocos2d_open(L);
    toluafix_open(L);
    for (const char* type : kChain) tolua_usertype(L, type);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    for (int i = 0; i < 7; ++i) {
        bindings::engineClass<Counter>(L, kChain[i], i == 0 ? "CCObject" : kChain[i - 1]);
        tolua_beginmodule(L, kChain[i]);
        if (i == 0) {
            tolua_function(L, "setValue", boundSetValue);
            tolua_function(L, "rawSetValue", rawSetValue);
        }
        tolua_endmodule(L);
    }
    tolua_function(L, "rawSetValue", rawSetValue);
    tolua_endmodule(L);
    if (copyInherited) bindings::copyInheritedMethods(L);
    return L;
}

constexpr int kCallsPerRun = 1000;

void runLoop(benchmark::State& state, bool copyInherited, const char* pushAs, const char* call) {
    lua_State* L = makeState(copyInherited);
    Counter* counter = new Counter();
    bindings::pushObject(L, counter, pushAs);
    lua_setglobal(L, "o");
    const std::string code = "local o = o for i = 1, " + std::to_string(kCallsPerRun) + " do " + call + " end";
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
    benchmark::DoNotOptimize(counter->value);
    lua_close(L);
    counter->release();
}

void BM_raw(benchmark::State& state) { runLoop(state, true, "Counter", "rawSetValue(o, i)"); }
void BM_rawMethod(benchmark::State& state) { runLoop(state, true, "Counter", "o:rawSetValue(i)"); }
void BM_bound(benchmark::State& state) { runLoop(state, true, "Counter", "o:setValue(i)"); }
void BM_inherited6(benchmark::State& state) { runLoop(state, true, "Level6", "o:setValue(i)"); }
void BM_walk6(benchmark::State& state) { runLoop(state, false, "Level6", "o:setValue(i)"); }

BENCHMARK(BM_raw);
BENCHMARK(BM_rawMethod);
BENCHMARK(BM_bound);
BENCHMARK(BM_inherited6);
BENCHMARK(BM_walk6);

}  // namespace

BENCHMARK_MAIN();
