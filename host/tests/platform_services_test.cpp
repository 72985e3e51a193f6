#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "host/platform_services.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

using lumira_testing::readFile;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

TEST(GameVersion, IsTheClientVersion) { EXPECT_STREQ(GameVersion(), "0.2.0"); }

TEST(ClearDir, EmptiesATreeAndKeepsTheDirectory) {
    TempDir tmp;
    const fs::path dir = tmp / "cache";
    fs::create_directories(dir / "sub" / "deeper");
    writeFile(dir / "a.txt", "a");
    writeFile(dir / ".hidden", "h");
    writeFile(dir / "sub" / "deeper" / "b.txt", "b");
    // A link to a folder outside: the link goes, its target stays.
    const fs::path outside = tmp / "outside";
    fs::create_directories(outside);
    writeFile(outside / "keep.txt", "k");
    fs::create_directory_symlink(outside, dir / "link");

    ClearDir(dir.c_str());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST(ClearDir, LeavesMissingEmptyAndRootPathsAlone) {
    TempDir tmp;
    ClearDir((tmp / "missing").c_str());
    EXPECT_FALSE(fs::exists(tmp / "missing"));
    ClearDir(nullptr);

    // "" would name the working directory; "/" and its spellings the root.
    const fs::path cwd = fs::current_path();
    fs::current_path(tmp.path());
    writeFile(tmp / "stay.txt", "s");
    ClearDir("");
    EXPECT_TRUE(fs::exists(tmp / "stay.txt"));
    fs::current_path(cwd);
    for (const char* root : {"/", "//", "/tmp/..", "/."}) ClearDir(root);
    EXPECT_TRUE(fs::exists("/tmp"));
}

// openURL starts the first xdg-open on PATH; the tests put a recording one there.
class OpenUrl : public ::testing::Test {
protected:
    void SetUp() override {
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", tmp_.path().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

    void installOpener(int exitCode) {
        const fs::path script = tmp_ / "xdg-open";
        writeFile(script, "#!/bin/sh\nprintf '%s' \"$*\" > '" + (tmp_ / "opened") + "'\nexit " +
                              std::to_string(exitCode) + "\n");
        fs::permissions(script, fs::perms::owner_all);
    }
    std::string opened() const { return readFile(tmp_ / "opened"); }
    bool wasStarted() const { return fs::exists(tmp_ / "opened"); }

    TempDir tmp_;
    std::string savedPath_;
};

TEST_F(OpenUrl, HandsAUrlToTheDesktopAsOneArgument) {
    installOpener(0);
    const std::string url = "https://example.org/a?b=c&d=%20e;$(reboot)";
    EXPECT_TRUE(openURL(url));
    EXPECT_EQ(opened(), url);
}

TEST_F(OpenUrl, ReportsTheOpenersFailure) {
    installOpener(3);
    EXPECT_FALSE(openURL("mailto:someone@example.org"));
    EXPECT_TRUE(wasStarted());
}

TEST_F(OpenUrl, RefusesTextsThatAreNoUrls) {
    installOpener(0);
    for (const char* text : {"", "not a url", "example.org", "-h", "http://a b", "http://x/%zz", "1http://x"})
        EXPECT_FALSE(openURL(text)) << text;
    EXPECT_FALSE(wasStarted());
}

TEST_F(OpenUrl, FailsWithoutAnOpener) { EXPECT_FALSE(openURL("https://example.org/")); }

}  // namespace
