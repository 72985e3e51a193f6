// Cost of one call from Lua into native code:
//   raw             a bare lua_CFunction global: no checks, casts the handle itself
//   stockMethod     the same function found on the class by tolua++'s own
//                   __index (the reference: a raw C method through the handle's
//                   metatable)
//   rawMethod       the same through the lookup the stack's init installs
//   bound           a binding made with the kit (receiver and argument checks)
//   inherited6      the kit binding declared six classes above the handle's class
//   peerBound       bound, on a handle that has a peer table (tolua++'s path)
//   variable        a variable read through its getter
//   nodeSet, nodeGet  CCNode:setPositionX and CCNode:getTag of the engine unit,
//                   the bindings made by the shared setter and getter shapes
//   stock*          bound, inherited6 and variable through tolua++'s own __index
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bindings/kit.h"
#include "bindings/units.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCNode.h"
#include "bench_support.h"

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

int getValue(lua_State* L) {
    Counter* self = bindings::toObject<Counter>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, "value");
    return bindings::push(L, self->value);
}

const char* const kChain[] = {"Counter", "Level1", "Level2", "Level3", "Level4", "Level5", "Level6"};

enum class Lookup { Stock, Indexed };

// A state with the engine units, Counter and six empty classes below it.
lua_State* makeState(Lookup lookup) {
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
            tolua_variable(L, "value", getValue, nullptr);
        }
        tolua_endmodule(L);
    }
    tolua_function(L, "rawSetValue", rawSetValue);
    tolua_endmodule(L);
    if (lookup == Lookup::Indexed) toluafix_index_classes(L);
    return L;
}

constexpr int kCallsPerRun = 1000;

void runLoop(benchmark::State& state, Lookup lookup, const char* pushAs, const char* call, bool peer = false) {
    lua_State* L = makeState(lookup);
    Counter* counter = new Counter();
    bindings::pushObject(L, counter, pushAs);
    lua_setglobal(L, "o");
    if (peer) luaL_dostring(L, "o.tag = 1");
    cocos2d::CCNode* node = cocos2d::CCNode::create();
    node->retain();
    bindings::pushObject(L, node, "CCNode");
    lua_setglobal(L, "n");
    const std::string code =
        "local o, n, sum = o, n, 0 for i = 1, " + std::to_string(kCallsPerRun) + " do " + call + " end";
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
    node->release();
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
}

void BM_raw(benchmark::State& s) { runLoop(s, Lookup::Indexed, "Counter", "rawSetValue(o, i)"); }
void BM_stockMethod(benchmark::State& s) { runLoop(s, Lookup::Stock, "Counter", "o:rawSetValue(i)"); }
void BM_rawMethod(benchmark::State& s) { runLoop(s, Lookup::Indexed, "Counter", "o:rawSetValue(i)"); }
void BM_bound(benchmark::State& s) { runLoop(s, Lookup::Indexed, "Counter", "o:setValue(i)"); }
void BM_inherited6(benchmark::State& s) { runLoop(s, Lookup::Indexed, "Level6", "o:setValue(i)"); }
void BM_peerBound(benchmark::State& s) { runLoop(s, Lookup::Indexed, "Counter", "o:setValue(i)", true); }
void BM_variable(benchmark::State& s) { runLoop(s, Lookup::Indexed, "Level6", "sum = sum + o.value"); }
void BM_nodeSet(benchmark::State& s) { runLoop(s, Lookup::Indexed, "Counter", "n:setPositionX(i)"); }
void BM_nodeGet(benchmark::State& s) { runLoop(s, Lookup::Indexed, "Counter", "sum = sum + n:getTag()"); }
void BM_stockBound(benchmark::State& s) { runLoop(s, Lookup::Stock, "Counter", "o:setValue(i)"); }
void BM_stockInherited6(benchmark::State& s) { runLoop(s, Lookup::Stock, "Level6", "o:setValue(i)"); }
void BM_stockVariable(benchmark::State& s) { runLoop(s, Lookup::Stock, "Level6", "sum = sum + o.value"); }

BENCHMARK(BM_raw);
BENCHMARK(BM_stockMethod);
BENCHMARK(BM_rawMethod);
BENCHMARK(BM_bound);
BENCHMARK(BM_inherited6);
BENCHMARK(BM_peerBound);
BENCHMARK(BM_variable);
BENCHMARK(BM_nodeSet);
BENCHMARK(BM_nodeGet);
BENCHMARK(BM_stockBound);
BENCHMARK(BM_stockInherited6);
BENCHMARK(BM_stockVariable);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    // Each benchmark's time per call (its counter is kept in seconds).
    std::map<std::string, double> t;
    for (const auto& run : reporter.runs) {
        const auto ns = run.counters.find("ns_per_call");
        if (ns != run.counters.end()) t[run.benchmark_name()] = ns->second * 1e9;
    }
    auto ratio = [&](const char* what, const char* reference) {
        const auto a = t.find(what);
        const auto b = t.find(reference);
        if (a != t.end() && b != t.end() && b->second > 0) {
            std::printf("%-20s %6.1f ns / %-16s %6.1f ns = %.2f\n", what, a->second, reference, b->second,
                        a->second / b->second);
        }
    };
    for (const char* what : {"BM_bound", "BM_inherited6", "BM_peerBound", "BM_nodeSet", "BM_nodeGet"}) {
        ratio(what, "BM_stockMethod");
        ratio(what, "BM_rawMethod");
    }
    ratio("BM_variable", "BM_stockVariable");
    benchmark::Shutdown();
    return 0;
}
