/*
 * Tests how battle files are found and read and how the log file is kept: joining the working
 * path, plain reads through getFileData, signed-and-encrypted reads through the CCFileCrypto
 * singleton, the key that initMapInfo installs, and CZBLog2File opening, trimming and flushing its
 * output file. The working path and the crypto reader are process-wide, so each test that reads
 * files sets strWorkingPath itself, and the crypto test clears the reader's key before relying on
 * it. Small Read helpers copy each returned buffer into a string with its reported size, so
 * embedded NUL bytes and failures can be compared directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/base.h"
#include "battle/file_crypto.h"
#include "battle/zb_log.h"
#include "crypto/xxtea.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace CorvaneBattle;
using lumira_testing::TempDir;
using lumira_testing::WorkingDir;

namespace {

// Outcome of one read: whether a buffer came back, its bytes copied with the reported length, and
// the size value the reader left behind, which is checked even on failure.
struct Read {
    bool ok;
    std::string bytes;
    unsigned long size;
};

// Size starts at 99 so a test can see that a failing read overwrites it with 0; the unique_ptr
// frees the returned buffer with delete[].
Read readPlain(const char* name) {
    unsigned long size = 99;
    std::unique_ptr<unsigned char[]> data(getFileData(name, "rb", &size));
    if (!data) return {false, "", size};
    return {true, std::string(reinterpret_cast<char*>(data.get()), size), size};
}

// Same as readPlain, but reads through the crypto singleton, so the result depends on whatever key
// and sign it currently holds.
Read readCrypto(const char* name) {
    unsigned long size = 99;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(name, "rb", &size));
    if (!data) return {false, "", size};
    return {true, std::string(reinterpret_cast<char*>(data.get()), size), size};
}

// Line the logger writes each time it opens its output file; every expected log content starts
// with it.
const std::string kMarker = "-------------Open new log file---------------\n";

}  // namespace

// getFullPath puts the working path and the name together with no separator: "/x/bundle/" gives
// "/x/bundle/data/battleEffect", but "/x/bundle" gives "/x/bundledata". An empty or null working
// path returns the name unchanged.
TEST(WorkingPath, FullPathJoinsWithoutSeparator) {
    WorkingDir cwd;
    strWorkingPath.clear();
    EXPECT_EQ(getFullPath("data/battleEffect"), "data/battleEffect");
    setWorkingPath("/x/bundle/");
    EXPECT_EQ(getFullPath("data/battleEffect"), "/x/bundle/data/battleEffect");
    setWorkingPath("/x/bundle");
    EXPECT_EQ(getFullPath("data"), "/x/bundledata");
    setWorkingPath(nullptr);
    EXPECT_EQ(getFullPath("data"), "data");
}

// With an empty working path the name is read relative to the current directory; once the bundle
// is the working path, its copy is read instead, including the NUL byte, with size 3.
TEST(GetFileData, ReadsUnderWorkingPathOrCurrentDirectory) {
    WorkingDir cwd;
    strWorkingPath.clear();
    cwd.write("data/battleEffect", "relative");
    TempDir bundle;
    bundle.write("data/battleEffect", std::string("a\0b", 3));

    Read r = readPlain("data/battleEffect");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, "relative");

    setWorkingPath(bundle.prefix().c_str());
    r = readPlain("data/battleEffect");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, std::string("a\0b", 3));
    EXPECT_EQ(r.size, 3u);
}

// A missing file prints a message with the full path and no newline, and turns the caller's 99
// into 0; an empty file is a successful read of 0 bytes; a null name returns null and resets size
// from 5 to 0.
TEST(GetFileData, FailuresGiveNullAndSizeZero) {
    WorkingDir cwd;
    cwd.write("data/empty", "");
    std::filesystem::create_directories(cwd / "data/folder");
    setWorkingPath(cwd.prefix().c_str());

    testing::internal::CaptureStdout();
    Read missing = readPlain("data/missing");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.size, 0u);
    EXPECT_EQ(out, "Get data from file(" + cwd.prefix() + "data/missing) failed!");

    // A directory opens, but is no file: no buffer of its "length".
    testing::internal::CaptureStdout();
    Read folder = readPlain("data/folder");
    // The directory's printed output is discarded, only the result is checked.
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.size, 0u);

    Read empty = readPlain("data/empty");
    EXPECT_TRUE(empty.ok);
    EXPECT_EQ(empty.size, 0u);

    unsigned long size = 5;
    EXPECT_EQ(getFileData(nullptr, "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
}

// With a key and sign set, a file is decoded only when it begins with the whole sign; a file
// holding just three bytes of the sign, or three of them followed by text, comes back unchanged.
// Empty and missing files fail.
TEST(FileCrypto, SignCases) {
    TempDir dir;
    const std::string sign = crypto::configuredSign();
    const std::string signedFile = crypto_testing::encryptConfigured("id\tx\n");
    dir.write("signed", signedFile);
    dir.write("three", sign.substr(0, 3) + "Xplain");
    dir.write("short", sign.substr(0, 3));
    dir.write("plain", "plain text");
    dir.write("empty", "");
    dir.write("bad", sign + std::string(4, '\0'));  // a 4-byte body never decodes
    strWorkingPath = dir.prefix();

    CCFileCrypto* reader = CCFileCrypto::sharedFileCrypto();
    // sharedFileCrypto hands out one shared reader, so settings made here stay for later tests.
    ASSERT_EQ(reader, CCFileCrypto::sharedFileCrypto());
    // Clearing first means the reader starts disabled whatever earlier tests left in it.
    reader->cleanupXXTEAKeyAndSign();

    // Disabled: everything is plain.
    Read r = readCrypto("signed");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, signedFile);

    ASSERT_TRUE(reader->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4));
    struct Case {
        const char* name;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        {"signed", true, "id\tx\n"},
        {"three", true, sign.substr(0, 3) + "Xplain"},
        {"short", true, sign.substr(0, 3)},
        {"plain", true, "plain text"},
        {"empty", false, ""},
        {"missing", false, ""},
    };
    // Output is captured per case so failure messages do not leak into the test log; each
    // expectation names the case.
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        r = readCrypto(c.name);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
        EXPECT_EQ(r.size, c.bytes.size()) << c.name;
    }

    // A signed file whose body cannot be decoded prints a line naming the file and fails with size
    // 0.
    testing::internal::CaptureStdout();
    r = readCrypto("bad");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no xxtea decode from bad\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.size, 0u);

    // A wrong key does not decode either.
    ASSERT_TRUE(reader->setXXTEAKeyAndSign("zzzzzz", 6, crypto::configuredSign(), 4));
    testing::internal::CaptureStdout();
    r = readCrypto("signed");
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(r.ok);

    // Cleanup also disables: the signed file comes back as it is.
    ASSERT_TRUE(reader->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4));
    reader->cleanupXXTEAKeyAndSign();
    EXPECT_FALSE(reader->isEnabled());
    r = readCrypto("signed");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.bytes, signedFile);
}

// Each case first enables the reader with a good key, then tries one bad argument: a null key or
// sign, or a key or sign length of zero or below. Every such call returns false and leaves the
// reader disabled, so a failed call also drops the earlier good setting.
TEST(FileCrypto, MissingKeyOrSignLeavesDecryptionOff) {
    CCFileCrypto* reader = CCFileCrypto::sharedFileCrypto();
    struct Case {
        const char* key;
        int keyLength;
        const char* sign;
        int signLength;
    };
    const Case cases[] = {
        {nullptr, 6, "ENC1", 4},  {"abcdef", 0, "ENC1", 4},  {"abcdef", 6, nullptr, 4},
        {"abcdef", 6, "ENC1", 0}, {"abcdef", -1, "ENC1", 4},
    };
    for (const Case& c : cases) {
        // Re-enabling per case makes isEnabled false only because of the failed call that follows.
        ASSERT_TRUE(reader->setXXTEAKeyAndSign("abcdef", 6, "ENC1", 4));
        EXPECT_FALSE(reader->setXXTEAKeyAndSign(c.key, c.keyLength, c.sign, c.signLength));
        EXPECT_FALSE(reader->isEnabled());
    }
}

// initMapInfo with a null argument turns decryption on with the configured key, so the encrypted
// table written under the working path reads back as its plain text.
TEST(InitMapInfo, SetsTheConfiguredKey) {
    TempDir dir;
    dir.write("data/battleEffect", crypto_testing::encryptConfigured("id\tv\nint\tint\n4\t5\n"));
    strWorkingPath = dir.prefix();
    // Its printed output is captured only to keep the test log quiet.
    testing::internal::CaptureStdout();
    initMapInfo(nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(CCFileCrypto::sharedFileCrypto()->isEnabled());
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(
        CCFileCrypto::sharedFileCrypto()->getFileData("data/battleEffect", "rb", &size));
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), "id\tv\nint\tint\n4\t5\n");
}

namespace {

// Lets a test hand the logger a pending text.
class PendingLog : public CZBLog2File {
public:
    // m_strPending is the text onLogFlush writes out; this setter lets a test queue it without
    // going through the logging calls.
    void setPending(const std::string& text) { m_strPending = text; }
};

}  // namespace

// A new logger is disabled and has no file; flushing with nothing pending prints nothing.
TEST(ZBLog, FreshLoggerState) {
    PendingLog log;
    EXPECT_FALSE(log.isLogEnable());
    EXPECT_FALSE(log.hasFile());
    testing::internal::CaptureStdout();
    log.onLogFlush();  // nothing pending, no file
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Opening the output file keeps an existing file under 524288 bytes and appends the marker; at
// 524288 bytes or more the old content is dropped first, so 524287 is kept and 524288 is emptied.
TEST(ZBLog, SizeBoundary) {
    TempDir dir;
    struct Case {
        std::size_t existing;
        bool emptied;
    };
    const Case cases[] = {{0, false}, {524287, false}, {524288, true}, {600000, true}};
    for (const Case& c : cases) {
        const std::string file = dir / "zb_log.txt";
        dir.write("zb_log.txt", std::string(c.existing, 'x'));
        {
            CZBLog2File log;
            log.setOutputFile(file.c_str());
            EXPECT_TRUE(log.hasFile());
        }
        const std::string after = dir.read("zb_log.txt");
        const std::string expected = (c.emptied ? "" : std::string(c.existing, 'x')) + kMarker;
        // Sizes are compared first and the contents only as a boolean, so a mismatch does not
        // print half a megabyte of text.
        EXPECT_EQ(after.size(), expected.size()) << c.existing;
        EXPECT_TRUE(after == expected) << c.existing;
    }
}

// A flush sends the pending text both to standard output and to the file, after the opening
// marker.
TEST(ZBLog, FlushWritesFileAndConsole) {
    TempDir dir;
    PendingLog log;
    log.setOutputFile((dir / "zb_log.txt").c_str());
    log.setPending("hello\n");
    testing::internal::CaptureStdout();
    log.onLogFlush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello\n");
    EXPECT_EQ(dir.read("zb_log.txt"), kMarker + "hello\n");
}

// A directory cannot serve as the output file, so the logger has no file, yet flushing still
// prints the pending text.
TEST(ZBLog, UnopenableFileLeavesLoggerWithoutFile) {
    TempDir dir;
    PendingLog log;
    log.setOutputFile(dir.path().c_str());  // a directory
    EXPECT_FALSE(log.hasFile());
    log.setPending("still printed");
    testing::internal::CaptureStdout();
    log.onLogFlush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "still printed");
}

// setWorkingPath installs a default logger whose file is zb_log.txt in the current directory, not
// under the working path; a second call opens the same file again and appends a second marker
// instead of truncating.
TEST(ZBLog, SetWorkingPathInstallsLoggerInCurrentDirectory) {
    WorkingDir cwd;
    TempDir bundle;
    setWorkingPath(bundle.prefix().c_str());
    CZBLog* first = CZBLog::GetDefaultLog();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isLogEnable());
    EXPECT_EQ(cwd.read("zb_log.txt"), kMarker);
    EXPECT_FALSE(std::filesystem::exists(bundle / "zb_log.txt"));

    setWorkingPath(bundle.prefix().c_str());
    EXPECT_NE(CZBLog::GetDefaultLog(), nullptr);
    EXPECT_EQ(cwd.read("zb_log.txt"), kMarker + kMarker);
}

// SetDefaultLog returns the logger it replaces, which lets the last call restore the original
// default.
TEST(ZBLog, SetDefaultLogReturnsPrevious) {
    PendingLog a;
    PendingLog b;
    CZBLog* before = CZBLog::SetDefaultLog(&a);
    EXPECT_EQ(CZBLog::SetDefaultLog(&b), &a);
    EXPECT_EQ(CZBLog::SetDefaultLog(before), &b);
}
