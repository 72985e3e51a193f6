// Download and ZipUtilsHelper driven from Lua: the calls, the pushed-back
// strings, the (type, value) handler calls in the frame after they were
// queued, the errors.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/CCDirector.h"
#include "engine/CCScheduler.h"
#include "host/Download.h"
#include "host/ZipUtilsHelper.h"
#include "closed_port.h"
#include "http_peer.h"
#include "services.h"
#include "script_host.h"
#include "temp_dir.h"
#include "zip_fixture.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
namespace fs = std::filesystem;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The handler every script here uses: it notes "type,value" and the frame.
// The scripts pass each object they start to track(), so the test can wait
// for its worker.
constexpr const char* kRecorder = R"(
    frame = 0
    trace = {}
    frames = {}
    finished = 0
    runs = {}
    function record(t, v)
        trace[#trace + 1] = t .. ',' .. v
        frames[#frames + 1] = frame
        if t == 0 or t == 3 then finished = finished + 1 end
    end
    function track(run)
        runs[#runs + 1] = run
        return run
    end
)";

// The pump of a tracked Download or ZipUtilsHelper.
template <class Run>
bool waitForLastMessage(lua_State* L, int index, const char* type) {
    tolua_Error error;
    if (!tolua_isusertype(L, index, type, 0, &error)) return false;
    auto* run = static_cast<Run*>(tolua_tousertype(L, index, nullptr));
    return run && run->getHelper()->waitForLastMessage(std::chrono::seconds(60));
}

class DownloadZipScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<http_peer::Server>();
        host_testing::trustHttpCAFile(server_->caFile());
    }
    static void TearDownTestSuite() {
        host_testing::trustHttpCAFile("");
        server_.reset();
    }
    void SetUp() override {
        dir_ = tmp_.path();
        ASSERT_EQ(host_.run(kRecorder), "");
    }

    // Waits until every tracked run has queued its last message, then runs a
    // frame, which hands all of them out; again for runs the handlers start,
    // until `count` runs have ended. Then a few frames in which nothing may
    // arrive.
    bool runUntilFinished(int count) {
        lua_State* L = host_.L();
        while (host_.eval("finished") != std::to_string(count)) {
            lua_getglobal(L, "runs");
            const int tracked = static_cast<int>(lua_objlen(L, -1));
            for (int i = 1; i <= tracked; ++i) {
                lua_rawgeti(L, -1, i);
                const int at = lua_gettop(L);  // tolua takes absolute indices
                const bool queued = waitForLastMessage<Download>(L, at, "Download") ||
                                    waitForLastMessage<ZipUtilsHelper>(L, at, "ZipUtilsHelper");
                lua_pop(L, 1);
                if (!queued) {
                    lua_pop(L, 1);
                    return false;
                }
            }
            lua_pop(L, 1);
            if (tracked == 0) return false;  // nothing runs that could end
            host_.run("runs = {}");
            frame();
        }
        for (int i = 0; i < 3; ++i) frame();
        return host_.eval("finished") == std::to_string(count);
    }
    void frame() {
        host_.run("frame = frame + 1");
        cocos2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 30);
        host_.endFrame();
    }
    std::string trace() { return host_.eval("table.concat(trace, ' ')"); }
    // Every handler call came in the same frame.
    bool allInOneFrame() {
        return host_.outcome(
                   "for i = 2, #frames do if frames[i] ~= frames[1] then return false end end "
                   "return #frames > 0") == "true";
    }
    std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

    static std::unique_ptr<http_peer::Server> server_;
    ScriptHost host_;
    lumira_testing::TempDir tmp_;
    fs::path dir_;
};

std::unique_ptr<http_peer::Server> DownloadZipScripts::server_;

TEST_F(DownloadZipScripts, Constants) {
    EXPECT_EQ(
        host_.outcome("return table.concat({ZIPUTILSHELPER_MESSAGE_SUCCEED, ZIPUTILSHELPER_MESSAGE_ANALYSIS_FILES,"
                      " ZIPUTILSHELPER_MESSAGE_PROGRESS, ZIPUTILSHELPER_MESSAGE_ERROR, DOWNLOAD_MESSAGE_SUCCEED,"
                      " DOWNLOAD_MESSAGE_STORAGEFILE, DOWNLOAD_MESSAGE_PROGRESS, DOWNLOAD_MESSAGE_ERROR,"
                      " kCreateFile, kNetwork, kFileNoExist, kNoMemeory}, ',')"),
        "0,1,2,3,0,1,2,3,0,1,2,3");
}

TEST_F(DownloadZipScripts, DownloadReportsProgressThenSuccess) {
    const fs::path save = dir_ / "a" / "b" / "file.bin";
    const std::string script = R"(
        local d = track(Download:create())
        d:registerEventScript(record)
        handler = d:getScriptHandler()
        local url, path = d:start(')" +
                               server_->http("/bytes?size=3000000") + "', " + quoted(save) + R"()
        returned = url .. '|' .. path
    )";
    ASSERT_EQ(host_.run(script), "");
    EXPECT_EQ(host_.eval("handler > 0"), "true");
    EXPECT_EQ(host_.eval("returned"), server_->http("/bytes?size=3000000") + "|" + save.string());
    ASSERT_TRUE(runUntilFinished(1));
    // Growing percents up to 100, then the success, all in the frame after
    // the last was queued.
    EXPECT_EQ(host_.outcome("local last = 0 "
                            "for i = 1, #trace - 1 do local t, v = trace[i]:match('(%d+),(%d+)') "
                            "  if t ~= '2' or tonumber(v) <= last then return 'bad ' .. trace[i] end "
                            "  last = tonumber(v) end "
                            "return last .. ' ' .. trace[#trace]"),
              "100 0,0");
    EXPECT_TRUE(allInOneFrame());
    EXPECT_EQ(readFile(save).size(), 3000000u);
}

TEST_F(DownloadZipScripts, DownloadFailures) {
    lumira_testing::ClosedPort closed;
    std::ofstream(dir_ / "old.txt") << "old";
    std::ofstream(dir_ / "plain") << "a file";
    const std::string script = R"(
        local function get(url, path)
            local d = track(Download:create())
            d:registerEventScript(function(t, v) results[path] = t .. ',' .. v; record(t, v) end)
            d:start(url, path)
        end
        results = {}
        get('http://127.0.0.1:)" +
                               std::to_string(closed.port()) + "/x', " + quoted(dir_ / "old.txt") + R"()
        get(')" + server_->http("/status?code=404") +
                               "', " + quoted(dir_ / "missing.txt") + R"()
        get(')" + server_->http("/bytes?size=10") +
                               "', " + quoted(dir_ / "plain" / "x") + R"()
    )";
    ASSERT_EQ(host_.run(script), "");
    ASSERT_TRUE(runUntilFinished(3));
    EXPECT_EQ(host_.eval("results[" + quoted(dir_ / "old.txt") + "]"), "3,1");
    EXPECT_EQ(host_.eval("results[" + quoted(dir_ / "missing.txt") + "]"), "3,1");
    EXPECT_EQ(host_.eval("results[" + quoted(dir_ / "plain" / "x") + "]"), "3,0");
    EXPECT_EQ(readFile(dir_ / "old.txt"), "old");
    EXPECT_FALSE(fs::exists(dir_ / "missing.txt"));
}

TEST_F(DownloadZipScripts, DownloadArguments) {
    EXPECT_EQ(host_.outcome("local d = track(Download:create()) d:registerEventScript(record) "
                            "local u, p = d:start(nil, '" +
                            (dir_ / "x").string() + "') return '[' .. u .. '|' .. p .. ']'"),
              "[|" + (dir_ / "x").string() + "]");
    ASSERT_TRUE(runUntilFinished(1));
    EXPECT_EQ(trace(), "3,1");  // no URL to fetch
    EXPECT_EQ(host_.eval("Download.create()"), argError("create", 1, "[no object]", "Download"));
    EXPECT_EQ(host_.eval("Download:create():start('u')"), argError("start", 3, "[no object]", "string"));
    EXPECT_EQ(host_.eval("Download:create():registerEventScript(nil)"),
              argError("registerEventScript", 2, "nil", "value"));
    EXPECT_EQ(host_.outcome("local d = Download:create() d:registerEventScript(function() end) "
                            "d:unregisterEventScript() return d:getScriptHandler()"),
              "0");
}

TEST_F(DownloadZipScripts, UnzipVariantsFiltersAndRules) {
    const std::string archive = (dir_ / "a.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(
        archive, {{"res/", ""}, {"res/one.txt", "1"}, {"data/two.txt", "22"}, {"a.txt", "A"}, {"../evil.txt", "no"}}));
    const std::string script = R"(
        local function unzip(dest, filter)
            local z = track(ZipUtilsHelper:create())
            z:registerEventScript(function(t, v) results[#results + 1] = t .. ',' .. v; record(t, v) end)
            if filter then return table.concat({z:uncompress(')" +
                               archive + R"(', dest, filter)}, '|') end
            return table.concat({z:uncompress(')" +
                               archive + R"(', dest)}, '|')
        end
        results = {}
        pushed = {
            unzip(')" + (dir_ / "res").string() +
                               R"(/', 'res/'),
            unzip(')" + (dir_ / "out").string() +
                               R"(', 'a.txt'),
            unzip(')" + (dir_ / "all").string() +
                               R"(/'),
        }
    )";
    ASSERT_EQ(host_.run(script), "");
    EXPECT_EQ(host_.eval("pushed[1]"), archive + "|" + (dir_ / "res").string() + "/|res/");
    EXPECT_EQ(host_.eval("pushed[3]"), archive + "|" + (dir_ / "all").string() + "/");
    ASSERT_TRUE(runUntilFinished(3));
    EXPECT_EQ(readFile(dir_ / "res" / "res" / "one.txt"), "1");
    EXPECT_FALSE(fs::exists(dir_ / "res" / "data"));
    EXPECT_EQ(readFile(dir_ / "outa.txt"), "A");
    EXPECT_EQ(readFile(dir_ / "all" / "data" / "two.txt"), "22");
    EXPECT_FALSE(fs::exists(dir_ / "evil.txt"));
    // The three runs' calls, sorted:
    EXPECT_EQ(host_.outcome("table.sort(results) return table.concat(results, ' ')"),
              "0,0 0,0 2,100 2,100 2,100 2,16 2,50 2,66 3,1");
}

TEST_F(DownloadZipScripts, ASuccessHandlerStartsTheNextRun) {
    const std::string archive = (dir_ / "two.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(archive, {{"a.txt", "A"}, {"b.txt", "B"}}));
    const std::string script = R"(
        local z = track(ZipUtilsHelper:create())
        z:registerEventScript(function(t, v)
            record(t, v)
            if t == 0 and finished == 1 then track(z):uncompress(')" +
                               archive + "', '" + (dir_ / "second").string() + R"(/') end
        end)
        z:uncompress(')" + archive +
                               "', '" + (dir_ / "first").string() + R"(/')
    )";
    ASSERT_EQ(host_.run(script), "");
    ASSERT_TRUE(runUntilFinished(2));
    EXPECT_EQ(trace(), "2,50 2,100 0,0 2,50 2,100 0,0");
    // The second run's messages were queued after its frame began: they come
    // in a later frame.
    EXPECT_EQ(host_.eval("frames[1] == frames[3] and frames[4] == frames[6] and frames[4] > frames[3]"), "true");
    EXPECT_EQ(readFile(dir_ / "second" / "b.txt"), "B");
}

TEST_F(DownloadZipScripts, UnzipFolderEntriesAndLongNames) {
    const std::string archive = (dir_ / "l.zip").string();
    const std::string longName = "d/" + std::string(250, 'n') + "/" + std::string(250, 'm') + ".txt";
    ASSERT_TRUE(zip_fixture::makeZip(archive, {{"d/", ""}, {"d/e/", ""}, {longName, "L"}}));
    ASSERT_EQ(host_.run("local z = track(ZipUtilsHelper:create()) z:registerEventScript(record) z:uncompress('" +
                        archive + "', '" + dir_.string() + "/l/', 'd/')"),
              "");
    ASSERT_TRUE(runUntilFinished(1));
    EXPECT_EQ(trace(), "2,100 0,0");  // no progress for the two folders
    EXPECT_TRUE(fs::is_directory(dir_ / "l" / "d" / "e"));
    EXPECT_EQ(readFile(dir_ / "l" / longName), "L");
}

TEST_F(DownloadZipScripts, UnzipEmptyFilesAndArguments) {
    const std::string archive = (dir_ / "e.zip").string();
    ASSERT_TRUE(zip_fixture::makeZip(archive, {{"x", ""}, {"y", ""}}));
    ASSERT_EQ(host_.run("local z = track(ZipUtilsHelper:create()) z:registerEventScript(record) z:uncompress('" +
                        archive + "', '" + dir_.string() + "/e/')"),
              "");
    ASSERT_TRUE(runUntilFinished(1));
    EXPECT_EQ(trace(), "2,100 2,100 0,0");
    EXPECT_TRUE(allInOneFrame());
    EXPECT_EQ(host_.eval("ZipUtilsHelper:create():uncompress('a')"),
              argError("uncompress", 3, "[no object]", "string"));
    EXPECT_EQ(host_.eval("ZipUtilsHelper:create():uncompress('a', {})"), argError("uncompress", 3, "table", "string"));
    EXPECT_EQ(host_.eval("ZipUtilsHelper:create():getScriptHandler()"), "0");
}

}  // namespace
