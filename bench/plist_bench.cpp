// A 1 MB property list turned into a Lua table (parse, GBK conversion, table
// building) side by side with `xmllint --noout` parsing the same file, in one
// run; prints the ratio of the two mean times.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <lua.hpp>

#include "host/xml_file.h"
#include "temp_dir.h"
#include "bench_support.h"

extern char** environ;

namespace {

std::string plistPath;

// Rows like a game's data tables: ids, numbers, flags, and texts both ASCII
// and Chinese, until the file passes 1 MB.
std::string makePlist() {
    std::string s =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n<key>rows</key>\n<array>\n";
    for (int i = 0; s.size() < 1024 * 1024; ++i) {
        s += "<dict><key>id</key><integer>" + std::to_string(i) +
             "</integer>"
             "<key>name</key><string>unit_" +
             std::to_string(i) +
             "</string>"
             "<key>title</key><string>\xe5\x89\x91\xe5\xa3\xab\xe7\xac\xac" +
             std::to_string(i % 97) +
             "\xe5\x8f\xb7</string>"
             "<key>scale</key><real>1." +
             std::to_string(i % 10) +
             "</real>"
             "<key>ranged</key>" +
             (i % 2 ? "<true/>" : "<false/>") + "<key>skills</key><array><integer>" + std::to_string(i * 3) +
             "</integer><integer>" + std::to_string(i * 3 + 1) + "</integer></array></dict>\n";
    }
    return s + "</array>\n</dict>\n</plist>\n";
}

void PlistToLuaTable(benchmark::State& state) {
    lua_State* L = luaL_newstate();
    for (auto _ : state) {
        CXmlFile file;
        file.load(plistPath.c_str());
        if (file.buildTablebyElementPlist(L, file.getRootElement(), true, 0) != 1) state.SkipWithError("no table");
        // Collecting the table is the script's business, not the reader's.
        state.PauseTiming();
        lua_settop(L, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
        state.ResumeTiming();
    }
    lua_close(L);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(plistPath)));
}

void XmllintNoout(benchmark::State& state) {
    for (auto _ : state) {
        char* argv[] = {const_cast<char*>("xmllint"), const_cast<char*>("--noout"),
                        const_cast<char*>(plistPath.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("xmllint not found (libxml2-utils)");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("xmllint failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(plistPath)));
}

BENCHMARK(PlistToLuaTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(XmllintNoout)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// Keeps each benchmark's time per iteration to print the ratio at the end.
}  // namespace

int main(int argc, char** argv) {
    const lumira_testing::TempDir dir;
    plistPath = dir / "rows.plist";
    { std::ofstream(plistPath, std::ios::binary) << makePlist(); }
    std::printf("file: %ju bytes\n", static_cast<std::uintmax_t>(std::filesystem::file_size(plistPath)));
    std::fflush(stdout);

    benchmark::Initialize(&argc, argv);
    bench_support::KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.times.find("PlistToLuaTable/min_time:2.000");
    const auto lint = reporter.times.find("XmllintNoout/min_time:2.000/real_time");
    if (ours != reporter.times.end() && lint != reporter.times.end() && lint->second > 0) {
        std::fflush(stdout);
        std::printf("plist to Lua table / xmllint --noout: %.2f\n", ours->second / lint->second);
    }
    benchmark::Shutdown();
    return 0;
}
