/*
 * Tests Download against a local HTTP and HTTPS server that the whole suite shares. Each run
 * starts a worker, which queues progress and outcome messages. RecordingEngine hands these
 * messages to the handler during frames, and runUntilFinished drives those frames until the
 * outcome arrives. Traces join the calls as "type,value". Progress must rise in whole percents
 * before the outcome. A failed run must leave the save path's old contents and no ".part-"
 * temporary behind. One case repeats a run in a forked child whose file size is capped, to stand
 * in for a full disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "host/Download.h"
#include "closed_port.h"
#include "http_peer.h"
#include "services.h"
#include "temp_dir.h"
#include "transfer_support.h"

namespace fs = std::filesystem;
using transfer_testing::Call;

namespace {

std::string pattern(std::size_t size) {
    std::string s(size, '\0');
    // Produces deterministic bytes that are compared with the server's bodies: byte i is ((i %
    // 65536) * 7 + 3) % 251. For example, i = 0 gives 3, and i = 1 gives 10.
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(((i % 65536) * 7 + 3) % 251);
    return s;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DownloadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<http_peer::Server>();
        host_testing::trustHttpCAFile(server_->caFile());
        // A stall limit of 1 s lets the stalling-server case fail quickly instead of waiting out a
        // longer limit.
        host::setDownloadStallSeconds(1);
    }
    static void TearDownTestSuite() {
        // The CA trust is reset before the server that owns the CA file goes away.
        host_testing::trustHttpCAFile("");
        server_.reset();
    }
    void SetUp() override { dir_ = tmp_.path(); }

    // Starts one download with handler 7 and runs frames until it reports.
    std::string fetch(const std::string& url, const fs::path& savePath) {
        Download* download = Download::create();
        download->registerEventScript(7);
        download->start(url, savePath.string());
        // The trace covers every call the engine has recorded, not just this run's, which is why
        // the tests clear calls before each fetch.
        EXPECT_TRUE(engine_.runUntilFinished(download->getHelper()));
        return engine_.trace();
    }

    // Checks the progress rule: growing whole percents, then the one outcome.
    void expectProgressThen(const std::string& outcome) {
        const auto& calls = engine_->calls;
        ASSERT_FALSE(calls.empty());
        int last = 0;
        // Every call except the last must be progress, rising strictly and never above 100. A
        // failure may therefore come with no progress, or only part of it.
        for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
            EXPECT_EQ(calls[i].type, DOWNLOAD_MESSAGE_PROGRESS) << engine_.trace();
            EXPECT_GT(calls[i].value, last) << engine_.trace();
            EXPECT_LE(calls[i].value, 100);
            last = calls[i].value;
        }
        // Only a success must reach 100 first. Example: "2,40 2,100 0,0" passes, while "2,40 0,0"
        // fails.
        if (outcome == "0,0") {
            EXPECT_EQ(last, 100) << engine_.trace();
        }
        EXPECT_EQ(std::to_string(calls.back().type) + "," + std::to_string(calls.back().value), outcome);
    }

    // Nothing but the save path's own file is left in its folder.
    void expectNoLeftovers(const fs::path& folder, std::size_t files) {
        std::size_t n = 0;
        for (const auto& item : fs::directory_iterator(folder)) {
            // A ".part-" name in the folder would be a temporary file that was left behind.
            EXPECT_EQ(item.path().string().find(".part-"), std::string::npos) << item.path();
            ++n;
        }
        EXPECT_EQ(n, files);
    }

    static std::unique_ptr<http_peer::Server> server_;
    transfer_testing::EngineScope engine_;
    lumira_testing::TempDir tmp_;
    fs::path dir_;
};

std::unique_ptr<http_peer::Server> DownloadTest::server_;

TEST_F(DownloadTest, SmallFileIntoNestedFolders) {
    const fs::path save = dir_ / "a" / "b" / "c.bin";
    fetch(server_->http("/bytes?size=10"), save);
    expectProgressThen("0,0");
    EXPECT_EQ(readFile(save), pattern(10));
    // The nested folders are created, and they end up holding only the saved file.
    expectNoLeftovers(save.parent_path(), 1);
    for (const Call& c : engine_->calls) EXPECT_EQ(c.handler, 7);

    // A name at the file system's limit still has room for its temporary.
    engine_->calls.clear();
    // 251 characters plus ".bin" makes a 255-character name.
    const fs::path longName = dir_ / (std::string(251, 'n') + ".bin");
    fetch(server_->http("/bytes?size=10"), longName);
    expectProgressThen("0,0");
    EXPECT_EQ(readFile(longName), pattern(10));
}

TEST_F(DownloadTest, BodiesWithAndWithoutALength) {
    struct Case {
        const char* path;
        std::size_t size;
    } cases[] = {{"/bytes?size=3000000", 3000000},
                 {"/chunked?size=3000000", 3000000},
                 {"/chunked?size=10", 10},
                 {"/redirect", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine_->calls.clear();
        // Every case saves to the same path, so each one also overwrites the file the previous
        // case left.
        const fs::path save = dir_ / "body.bin";
        fetch(server_->http(c.path), save);
        expectProgressThen("0,0");
        EXPECT_EQ(readFile(save), pattern(c.size));
    }
    // An empty body: no percent of nothing, just the success.
    engine_->calls.clear();
    // An empty body must give exactly the success, with no progress, and must still create the
    // file.
    EXPECT_EQ(fetch(server_->http("/bytes?size=0"), dir_ / "empty.bin"), "0,0");
    EXPECT_TRUE(fs::exists(dir_ / "empty.bin"));
}

TEST_F(DownloadTest, VerifiedHttps) {
    const fs::path save = dir_ / "secure.bin";
    fetch(server_->https("/bytes?size=1000"), save);
    expectProgressThen("0,0");
    EXPECT_EQ(readFile(save), pattern(1000));

    // Without the test CA the server is not trusted.
    engine_->calls.clear();
    host_testing::trustHttpCAFile("/nonexistent-ca.pem");
    fetch(server_->https("/bytes?size=1000"), dir_ / "untrusted.bin");
    // Trust is restored right after the fetch, before any check, so later runs use the test CA
    // again.
    host_testing::trustHttpCAFile(server_->caFile());
    EXPECT_EQ(engine_.trace(), "3,1");
    // The failure outcome and no file created.
    EXPECT_FALSE(fs::exists(dir_ / "untrusted.bin"));
}

TEST_F(DownloadTest, FailuresLeaveTheOldFileAlone) {
    lumira_testing::ClosedPort closed;
    struct Case {
        std::string url;
        const char* outcome;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closed.port()) + "/file", "3,1"},
        {server_->http("/status?code=404"), "3,1"},
        {server_->http("/status?code=500"), "3,1"},
        {server_->http("/redirect-loop"), "3,1"},
        {server_->http("/stall?size=100000&after=5000"), "3,1"},
        {server_->http("/cut?size=100000&after=60000"), "3,1"},  // the server stops mid-body
    };
    const fs::path save = dir_ / "keep.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The old contents are written again before every case, so each one checks that a failed
        // run leaves them alone.
        std::ofstream(save) << "old contents";
        engine_->calls.clear();
        fetch(c.url, save);
        expectProgressThen(c.outcome);
        EXPECT_EQ(readFile(save), "old contents");
        // The folder must contain only the save file, with no temporary from the failed run.
        expectNoLeftovers(dir_, 1);
    }
}

TEST_F(DownloadTest, AFullDiskKeepsTheOldFile) {
    const fs::path save = dir_ / "keep.bin";
    std::ofstream(save) << "old contents";
    // The child runs the fetch on its own copy of the process. Its trace comes back through the
    // pipe, and the 64 KiB cap makes writing the 1,000,000-byte body fail.
    const std::string trace = transfer_testing::inChildWithFileLimit(
        64 * 1024, [&] { return fetch(server_->http("/bytes?size=1000000"), save); });
    // Progress for what fitted, then the one error: the save file's fault.
    ASSERT_GE(trace.size(), 3u) << trace;
    // The trace must end in "3,0", which differs from the network failures' "3,1".
    EXPECT_EQ(trace.substr(trace.size() - 3), "3,0") << trace;
    EXPECT_EQ(trace.find("0,0"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("2,100"), std::string::npos) << trace;
    EXPECT_EQ(readFile(save), "old contents");
    expectNoLeftovers(dir_, 1);
}

TEST_F(DownloadTest, UnwritableSavePaths) {
    std::ofstream(dir_ / "file") << "x";
    fs::create_directories(dir_ / "folder");
    for (const fs::path& save : {dir_ / "file" / "under-a-file.bin", dir_ / "folder"}) {
        SCOPED_TRACE(save);
        engine_->calls.clear();
        // A path below a regular file and a path that is an existing directory both end in "3,0".
        EXPECT_EQ(fetch(server_->http("/bytes?size=10"), save), "3,0");
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
}

TEST_F(DownloadTest, MessagesQueuedBeforeAFrameArriveInThatFrameInOrder) {
    Download* download = Download::create();
    download->registerEventScript(3);
    download->start(server_->http("/bytes?size=3000000"), (dir_ / "f.bin").string());
    // Every message of the run waits in the list before the first frame.
    ASSERT_TRUE(download->getHelper()->waitForLastMessage(std::chrono::seconds(60)));
    engine_.frame();
    const auto& calls = engine_->calls;
    ASSERT_GE(calls.size(), 2u);  // at least the 100 percent, then the success
    // The engine's frame counter was 0 before this frame, so every call recorded in it carries
    // frame 1.
    for (const Call& c : calls) EXPECT_EQ(c.frame, 1);
    expectProgressThen("0,0");
    for (int i = 0; i < 3; ++i) engine_.frame();
    // The three extra frames deliver nothing, so the last call still comes from frame 1.
    EXPECT_EQ(calls.back().frame, 1);
}

TEST_F(DownloadTest, KeepsItselfAliveAndReleasesHandlers) {
    Download* download = Download::create();
    download->retain();
    download->registerEventScript(11);
    download->registerEventScript(12);  // releases 11
    EXPECT_EQ(download->getScriptHandler(), 12);
    download->start(server_->http("/bytes?size=10"), (dir_ / "x.bin").string());
    // A second start while the first run is active is ignored, so y.bin is never written.
    download->start(server_->http("/bytes?size=20"), (dir_ / "y.bin").string());  // ignored: one at a time
    EXPECT_EQ(download->retainCount(), 3u);                                       // ours, the pool's and the run's
    // Once this release is done, the run's own reference is the only thing keeping the download
    // alive until its outcome.
    download->release();                                                          // only the run holds it now
    ASSERT_TRUE(engine_.runUntilFinished(download->getHelper()));
    expectProgressThen("0,0");
    EXPECT_FALSE(fs::exists(dir_ / "y.bin"));
    // The run's end destroyed it, releasing its handler.
    EXPECT_EQ(engine_->removed, (std::vector<int>{11, 12}));

    Download* quiet = Download::create();
    quiet->registerEventScript(5);
    quiet->unregisterEventScript();
    EXPECT_EQ(quiet->getScriptHandler(), 0);
    quiet->start(server_->http("/bytes?size=10"), (dir_ / "z.bin").string());
    // Messages are only handed out during frames, so clearing the calls after start still comes
    // before any delivery.
    engine_->calls.clear();
    ASSERT_TRUE(quiet->getHelper()->waitForLastMessage(std::chrono::seconds(60)));
    for (int i = 0; i < 3; ++i) engine_.frame();
    EXPECT_TRUE(fs::exists(dir_ / "z.bin"));
    // The download still saved its file, but with no handler registered, no calls were made.
    EXPECT_TRUE(engine_->calls.empty());  // no handler, no calls
}

}  // namespace
