/*
 * Tests the CTNLog front ends tnLog and tnLuaLog as they write through a CTNLog2File installed as
 * the default log. The fixture initializes CTNLog, points the writable path at a temporary
 * directory, and enables the logger with every mask bit before opening log.txt and installing it.
 * Teardown uninstalls the logger before deleting it, so no call reaches a freed logger. Each line
 * gets a "[at MM-DD hh:mm:ss]" prefix, a level name and the text, and goes both to stdout and
 * after the marker that opening writes into the file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cctype>
#include <string>

#include "engine/CCFileUtils.h"
#include "host/TNLog.h"
#include "temp_dir.h"

using namespace TivornV2;

namespace {

using lumira_testing::TempDir;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "[at MM-DD hh:mm:ss]" followed by `rest`.
bool isTimeStamped(const std::string& line, const std::string& rest) {
    const std::string shape = "[at 00-00 00:00:00]";
    // The line must be exactly as long as the prefix plus rest, and its tail must equal rest.
    if (line.size() != shape.size() + rest.size() || line.compare(shape.size(), std::string::npos, rest) != 0) {
        return false;
    }
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
        // A '0' in the shape accepts any digit, and every other character must match exactly.
        if (shape[i] == '0' ? !digit : line[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

const std::string kMarker = "-------------Open new log file---------------\n";

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTNLog::init();
        cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(writable.path());
        logger = new CTNLog2File();
        logger->setEnable(true);
        logger->setMask(0xFFFF);
        logger->setOutputFile((dir / "log.txt").c_str());
        CTNLog::SetDefaultLog(logger);
    }
    void TearDown() override {
        // The default is cleared before the delete so no later log call reaches the freed object.
        CTNLog::SetDefaultLog(nullptr);
        delete logger;
    }
    // The lines written after the marker.
    std::string written() { return readAll(dir / "log.txt").substr(kMarker.size()); }

    TempDir dir;
    TempDir writable;
    CTNLog2File* logger = nullptr;
};

TEST_F(LogTest, ScriptTextLineGoesToFileAndConsole) {
    ::testing::internal::CaptureStdout();
    tnLuaLog("hello");
    const std::string console = ::testing::internal::GetCapturedStdout();
    const std::string line = written();
    // tnLuaLog writes at WARNING level.
    EXPECT_TRUE(isTimeStamped(line, "WARNING hello\n")) << line;
    // The console gets the same line, byte for byte, that the file does.
    EXPECT_EQ(line, console);
}

TEST_F(LogTest, Lines) {
    const std::string long1500(1500, 'x');
    const std::string format1030 = std::string(1030, 'f') + "%s";
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string expected;  // after the time: "]" + ...
    } cases[] = {
        {"script percent", [] { tnLuaLog("100%s done %d"); }, "]WARNING 100%s done %d\n"},
        {"script 1500", [&] { tnLuaLog(long1500.c_str()); }, "]WARNING " + long1500 + "\n"},
        {"two bits", [] { tnLog(3, "m"); }, "] m\n"},
        {"level 0", [] { tnLog(0, "z"); }, "] z\n"},
        {"formatted", [] { tnLog(TN_LOG_ERR, "%d-%s", 7, "x"); }, "]ERR 7-x\n"},
        {"long format unexpanded", [&] { tnLog(TN_LOG_INFO, format1030.c_str(), "arg"); },
         "]INFO " + format1030 + "\n"},
        {"expansion cut", [&] { tnLog(TN_LOG_DEBUG, "%s", long1500.c_str()); },
         "]DEBUG " + std::string(1024, 'x') + "\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        c.call();
        const std::string console = ::testing::internal::GetCapturedStdout();
        // Comparing from the closing bracket skips the time, which changes from run to run.
        const size_t close = console.find(']');
        ASSERT_NE(std::string::npos, close) << c.what;
        EXPECT_EQ(c.expected, console.substr(close)) << c.what;
    }
}

TEST_F(LogTest, Mask) {
    logger->setMask(TN_LOG_WARNING);
    ::testing::internal::CaptureStdout();
    tnLog(TN_LOG_ERR, "dropped");
    tnLog(TN_LOG_WARNING, "kept");
    // A level that also carries ERR is dropped, even though its WARNING bit is in the mask.
    tnLog(TN_LOG_WARNING | TN_LOG_ERR, "dropped too");
    const std::string console = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string::npos, console.find("dropped"));
    EXPECT_NE(std::string::npos, console.find("]WARNING kept\n"));
}

TEST_F(LogTest, DisabledOrNoDefaultWritesNothing) {
    ::testing::internal::CaptureStdout();
    logger->setEnable(false);
    tnLog(TN_LOG_ERR, "a");
    logger->setEnable(true);
    CTNLog::SetDefaultLog(nullptr);
    tnLog(TN_LOG_ERR, "b");
    tnLuaLog("c");
    EXPECT_EQ("", ::testing::internal::GetCapturedStdout());
    EXPECT_EQ("", written());
}

TEST_F(LogTest, SetDefaultReturnsThePrevious) {
    CTNLog2File other;
    EXPECT_EQ(logger, CTNLog::SetDefaultLog(&other));
    EXPECT_EQ(&other, CTNLog::SetDefaultLog(logger));
}

TEST(LogFileTest, TrimAtLaunch) {
    struct Case {
        long size;
        bool emptied;
    } cases[] = {{524288, true}, {524287, false}, {600000, true}, {0, false}};
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir / "log.txt";
        {
            std::ofstream out(path, std::ios::binary);
            out << std::string(static_cast<size_t>(c.size), 'a');
        }
        {
            CTNLog2File logger;
            logger.setOutputFile(path.c_str());
            ASSERT_TRUE(logger.hasFile());
        }  // closing flushes the marker
        const std::string content = readAll(path);
        if (c.emptied) {
            EXPECT_EQ(kMarker, content) << c.size;
        } else {
            EXPECT_EQ(static_cast<size_t>(c.size) + kMarker.size(), content.size()) << c.size;
            EXPECT_EQ(kMarker, content.substr(static_cast<size_t>(c.size))) << c.size;
        }
    }
}

TEST(LogFileTest, FallsBackToTheWritableDirectory) {
    TempDir writable;
    cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(writable.path());
    CTNLog2File logger;
    // The relative path's directory does not exist, so the file is created under the writable
    // path, not next to the working directory.
    logger.setOutputFile("lumira-no-such-dir-here/log.txt");
    EXPECT_TRUE(logger.hasFile());
    EXPECT_TRUE(std::filesystem::exists(writable / "lumira-no-such-dir-here/log.txt"));
    EXPECT_FALSE(std::filesystem::exists("lumira-no-such-dir-here"));
}

TEST(LogFileTest, ConsoleOnlyWithoutAFile) {
    CTNLog::init();
    CTNLog2File logger;
    logger.setEnable(true);
    logger.setMask(0xFFFF);
    // A null path leaves the logger without a file, yet it still writes to the console.
    logger.setOutputFile(nullptr);
    EXPECT_FALSE(logger.hasFile());
    ::testing::internal::CaptureStdout();
    CTNLog::SetDefaultLog(&logger);
    tnLog(TN_LOG_INFO, "still %s", "shown");
    CTNLog::SetDefaultLog(nullptr);
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStdout().find("]INFO still shown\n"));
}

}  // namespace
