#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/remote_log.h"
#include "http_peer.h"
#include "services.h"

namespace {

class RemoteLog : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = std::make_unique<http_peer::Server>(); }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        host_testing::setRemoteLogUrl(server_->http("/log"));
        enableRemoteLog(false);
        earlier_ = allRecords().size();
    }

    // What the server recorded since this test began.
    std::vector<std::string> records() const {
        std::vector<std::string> lines = allRecords();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(earlier_));
        return lines;
    }

    static std::vector<std::string> allRecords() {
        host_testing::waitUntilRemoteLogIdle();
        std::istringstream in(http_peer::fetch(server_->http("/log/records")));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    std::size_t earlier_ = 0;

    static std::unique_ptr<http_peer::Server> server_;
};

std::unique_ptr<http_peer::Server> RemoteLog::server_;

std::string posted(const std::string& escapedText) {
    return "clientType=3&logText=" + escapedText + "&logType=0&version=0.2.0&";
}

TEST_F(RemoteLog, SendsNothingUntilEnabledThenTheSortedForm) {
    remoteLog("[LUA ERROR] %s", "while off");
    enableRemoteLog(true);
    remoteLog("[LUA ERROR] %s", "attempt to call a nil value");
    enableRemoteLog(false);
    remoteLog("[LUA ERROR] %s", "off again");
    EXPECT_EQ(records(), std::vector<std::string>{posted("%5BLUA%20ERROR%5D%20attempt%20to%20call%20a%20nil%20value")});
}

TEST_F(RemoteLog, CutsLongTextsTo16383Characters) {
    enableRemoteLog(true);
    remoteLog("%s", std::string(20000, 'a').c_str());
    EXPECT_EQ(records(), std::vector<std::string>{posted(std::string(16383, 'a'))});
}

TEST_F(RemoteLog, AScriptsTextIsNoFormat) {
    enableRemoteLog(true);
    remoteLog("%s", "100%s %d done");
    EXPECT_EQ(records(), std::vector<std::string>{posted("100%25s%20%25d%20done")});
}

std::size_t threadCount() {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

TEST_F(RemoteLog, ABurstOfErrorsUsesOneThreadAndABoundedQueue) {
    enableRemoteLog(true);
    const std::size_t before = threadCount();
    for (int i = 0; i < 1000; ++i) remoteLog("error in frame %d", i);
    EXPECT_LE(threadCount(), before + 1);
    const std::vector<std::string> sent = records();
    ASSERT_FALSE(sent.empty());
    EXPECT_LT(sent.size(), 1000u);  // texts beyond the queue are dropped, not piled up
    EXPECT_EQ(sent.front(), posted("error%20in%20frame%200"));
}

}  // namespace
