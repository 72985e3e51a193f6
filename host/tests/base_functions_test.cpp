/*
 * Tests the host helper functions: MD5 text digests, UTF-8 character lengths, directory creation,
 * writable-path resolution and file opening, the clock, memory figures and two fixed values. The
 * permission cases run inside gtest death-test children, so dropping to another user and changing
 * directory never affect the test process itself. PermissionTest's SetUp runs first: it picks the
 * unprivileged user, makes sure that user can reach the scratch directory, and hands the directory
 * over to it.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/CCFileUtils.h"
#include "host/BaseFunctions.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

using lumira_testing::TempDir;

// Returns only the permission bits, setuid, setgid and sticky included. A path that cannot be
// stat'ed reads as 0, so a missing path looks like one with no bits set.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(BaseFunctionsTest, Md5) {
    struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.digest, MD5(c.text)) << c.text;
    }
    // A null text gives an empty digest rather than the digest of the empty string, which is the
    // first case above.
    EXPECT_EQ("", MD5(nullptr));
}

TEST(BaseFunctionsTest, Utf8CharacterLength) {
    struct {
        const char* text;
        int position;
        int length;
    } cases[] = {
        {"\xC3\xA9", 0, 2}, {"\xD0\x96", 0, 2}, {"\xE4\xB8\xAD", 0, 3}, {"\xF0\x9F\x98\x80", 0, 4},
        {"A", 0, 1},        {"A", 1, 0},        {"\xE4\xB8\xAD", 1, 1}, {"\xBF", 0, 1},
        {"\xE4", 0, 1},     {"\xE4\xB8", 0, 2}, {"\xF0\x9F\x98", 0, 3}, {"a\xC3", 1, 1},
    };
    // The cases cover whole characters of each length, a position at the terminator (length 0), a
    // position inside a character, and sequences cut short. Each failure reports its text and
    // position.
    for (const auto& c : cases) {
        EXPECT_EQ(c.length, getUTF8CharaterByteLen(c.text, c.position)) << c.text << " @" << c.position;
    }
    EXPECT_EQ(0, getUTF8CharaterByteLen(nullptr, 0));
    // A null text and a negative position both give 0 instead of reading memory.
    EXPECT_EQ(0, getUTF8CharaterByteLen("abc", -1));
}

TEST(BaseFunctionsTest, MakeSureDirectoryExist) {
    TempDir dir;
    const std::string mixed = dir.path() + "/a\\b/c";
    // Both '\\' and the given '/' split the path, so "a\\b/c" creates the three nested levels a, b
    // and c.
    EXPECT_TRUE(MakeSureDirectoryExist(mixed.c_str(), '/'));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    // Newly made directories must not have the others-write bit.
    EXPECT_EQ(0u, modeOf(dir / "a/b/c") & S_IWOTH);

    // A trailing separator makes the same directories.
    EXPECT_TRUE(MakeSureDirectoryExist((dir.path() + "/t/u/").c_str(), '/'));
    EXPECT_TRUE(fs::is_directory(dir / "t/u"));
    // The trailing separator must not create an extra level with a repeated name.
    EXPECT_FALSE(fs::exists(dir / "t/u/u"));

    // Existing: true, nothing created, permissions untouched.
    chmod((dir / "a/b/c").c_str(), 0750);
    EXPECT_TRUE(MakeSureDirectoryExist((dir / "a/b/c").c_str(), '/'));
    // 0750 set just before must survive, which shows an existing directory's mode is left as it
    // is.
    EXPECT_EQ(0750u, modeOf(dir / "a/b/c"));

    // Under a regular file: false.
    std::ofstream(dir / "file") << "x";
    EXPECT_FALSE(MakeSureDirectoryExist((dir / "file/y").c_str(), '/'));
    // An empty path and a null path both count as success.
    EXPECT_TRUE(MakeSureDirectoryExist("", '/'));
    EXPECT_TRUE(MakeSureDirectoryExist(nullptr, '/'));
}

TEST(BaseFunctionsTest, WriteableFullPathAndCQfopen) {
    TempDir writable;
    cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(writable.path());
    EXPECT_EQ(writable / "logs/a.txt", GetWriteableFullPath("logs/a.txt"));
    // Resolving the path creates the intermediate "logs" directory but not the file itself.
    EXPECT_TRUE(fs::is_directory(writable / "logs"));
    EXPECT_FALSE(fs::exists(writable / "logs/a.txt"));
    EXPECT_EQ(writable / "plain.txt", GetWriteableFullPath("plain.txt"));
    EXPECT_EQ("", GetWriteableFullPath(nullptr));

    EXPECT_EQ(nullptr, CQfopen(nullptr, "r"));
    EXPECT_EQ(nullptr, CQfopen("x", nullptr));
    FILE* f = CQfopen("lumira-no-such-dir/x.txt", "a+");
    ASSERT_NE(nullptr, f);
    fclose(f);
    // A relative name opened for appending lands under the writable path, with its missing
    // directory created.
    EXPECT_TRUE(fs::exists(writable / "lumira-no-such-dir/x.txt"));
    // Read mode does not create anything, so a missing file gives null.
    EXPECT_EQ(nullptr, CQfopen("lumira-no-such-dir/missing.txt", "r"));
}

TEST(BaseFunctionsTest, ClockAndMemoryAndConstants) {
    struct timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Milliseconds since the epoch, truncated to 32 bits the same way TimeGet's result is assumed
    // to be.
    const unsigned int expected = static_cast<unsigned int>(static_cast<unsigned long long>(ts.tv_sec) * 1000u +
                                                            static_cast<unsigned long long>(ts.tv_nsec / 1000000));
    // The subtraction is unsigned, so it only passes if TimeGet is at most 60 s after the sample.
    // A value even 1 ms earlier wraps to about 4.29e9 and fails.
    EXPECT_LT(TimeGet() - expected, 60000u);  // same clock, wrapping arithmetic

    // Starting at -1 means that outputs GetMemStatus leaves untouched fail the positive checks.
    float resident = -1;
    float freeMb = -1;
    float total = -1;
    GetMemStatus(resident, freeMb, total);
    EXPECT_GT(resident, 0.0f);
    EXPECT_GT(freeMb, 0.0f);
    EXPECT_GE(total, freeMb);

    EXPECT_EQ(3, GetPlatformType());
    EXPECT_EQ(0, GetDebug());
}

// Runs `scenario` as an unprivileged user: directly when we are not root,
// otherwise in a child that switches to "nobody". Returns false (with the
// reason) when no such user exists.
bool unprivilegedUser(uid_t* uid, gid_t* gid, std::string* reason) {
    // A process that is not root is already unprivileged, so it uses its own effective IDs.
    if (geteuid() != 0) {
        *uid = geteuid();
        *gid = getegid();
        return true;
    }
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
        *reason = "running as root and there is no 'nobody' user to drop to";
        return false;
    }
    *uid = nobody->pw_uid;
    *gid = nobody->pw_gid;
    return true;
}

void dropTo(uid_t uid, gid_t gid) {
    // The group is set first, because after setuid drops root the process may no longer change its
    // group. A failure ends the child with code 2, which the death tests see as not exiting with
    // 0.
    if (geteuid() == 0 && (setgid(gid) != 0 || setuid(uid) != 0)) {
        std::fprintf(stderr, "cannot drop privileges\n");
        std::_Exit(2);
    }
}

// Every check in a child gets its own exit code, so a failing death test shows which step broke.
// _Exit skips destructors and atexit handlers in the child.
#define CHECK_OR_EXIT(cond, code)                        \
    do {                                                 \
        if (!(cond)) {                                   \
            std::fprintf(stderr, "failed: %s\n", #cond); \
            std::_Exit(code);                            \
        }                                                \
    } while (0)

class PermissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        if (!unprivilegedUser(&uid, &gid, &reason)) {
            // GTEST_SKIP returns from SetUp, and the test body is then skipped.
            GTEST_SKIP() << reason;
        }
        // The unprivileged user must reach the scratch directory.
        for (fs::path p = fs::path(dir.path()).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if ((modeOf(p.string()) & S_IXOTH) == 0) {
                GTEST_SKIP() << p.string() << " is closed to other users; cannot test as another user";
            }
        }
        // The dropped user must be able to enter and list the scratch directory.
        chmod(dir.path().c_str(), 0755);
        if (geteuid() == 0) {
            // As root, the directory goes to the dropped user, so the children can create entries
            // in it.
            ASSERT_EQ(0, chown(dir.path().c_str(), uid, gid));
        }
    }
    uid_t uid = 0;
    gid_t gid = 0;
    TempDir dir;
};

TEST_F(PermissionTest, ExistingDirectoriesAreNeverMadeWorldWritable) {
    const std::string root = dir.path();
    // The block runs in a forked child, so dropping privileges there leaves later tests running as
    // the original user. The empty pattern accepts any stderr output.
    EXPECT_EXIT(
        {
            dropTo(uid, gid);
            // A writable directory stays as it is.
            CHECK_OR_EXIT(mkdir((root + "/w").c_str(), 0755) == 0, 3);
            CHECK_OR_EXIT(MakeSureDirectoryExist((root + "/w").c_str(), '/'), 4);
            CHECK_OR_EXIT(modeOf(root + "/w") == 0755, 5);
            // Our own read-only directory on the way to a log file gets its
            // owner write bit only.
            CHECK_OR_EXIT(mkdir((root + "/ro").c_str(), 0555) == 0, 6);
            cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(root);
            GetWriteableFullPath("ro/sub/log.txt");
            CHECK_OR_EXIT(modeOf(root + "/ro") == 0755, 7);
            CHECK_OR_EXIT(fs::is_directory(root + "/ro/sub"), 8);
            CHECK_OR_EXIT((modeOf(root + "/ro/sub") & S_IWOTH) == 0, 9);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// The directories are created after dropping privileges, so they belong to the dropped user. The
// 0555 working directory then cannot take new files, and a relative open has to land under the
// writable path instead.
TEST_F(PermissionTest, ReadOnlyWorkingDirectoryFallsBackToTheWritableDirectory) {
    const std::string root = dir.path();
    EXPECT_EXIT(
        {
            dropTo(uid, gid);
            CHECK_OR_EXIT(mkdir((root + "/cwd").c_str(), 0555) == 0, 3);
            CHECK_OR_EXIT(mkdir((root + "/writable").c_str(), 0755) == 0, 4);
            CHECK_OR_EXIT(chdir((root + "/cwd").c_str()) == 0, 5);
            cocos2d::CCFileUtils::sharedFileUtils()->setWritablePath(root + "/writable");
            FILE* f = CQfopen("log.txt", "a+");
            CHECK_OR_EXIT(f != nullptr, 6);
            fclose(f);
            CHECK_OR_EXIT(fs::exists(root + "/writable/log.txt"), 7);
            CHECK_OR_EXIT(!fs::exists(root + "/cwd/log.txt"), 8);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
