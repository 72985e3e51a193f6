/*
 * Checks that CFileBase gives the same lines and whole content for a plain file and for one
 * encrypted with crypto_testing::encryptConfigured, once enableConfiguredDecryption has run. The
 * two helpers turn each read into a std::string. readLine fills a zero-filled buffer, and readAll
 * takes ownership of the returned array. The cases pin down how readLine cuts long lines and drops
 * their rest, keeps a carriage return, and behaves with zero capacity. They also show when isGood
 * turns false: after the last line, or when the file is missing or cannot be decrypted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "decryption.h"
#include "engine/CCAutoreleasePool.h"
#include "host/file_base.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

namespace {

using lumira_testing::TempDir;

// readLine with a zero-filled buffer, the text up to its first NUL.
std::string readLine(CFileBase& file, unsigned int capacity) {
    // The extra zero byte keeps the std::string construction bounded even if readLine filled all
    // capacity bytes without a terminator.
    std::vector<char> buffer(capacity + 1, '\0');
    // readLine returns the buffer it was handed, and every call through this helper checks that.
    EXPECT_EQ(file.readLine(buffer.data(), capacity), buffer.data());
    return std::string(buffer.data());
}

std::string readAll(CFileBase& file) {
    // The string stops at the first NUL, so these tests only use text content.
    std::unique_ptr<char[]> all(file.readAll());
    return std::string(all.get());
}

}  // namespace

TEST(FileBase, ReadsLinesPlainAndEncrypted) {
    enableConfiguredDecryption();
    TempDir dir;
    const std::string content = "a\r\nb";
    for (const std::string& path :
         {dir.write("plain.txt", content), dir.write("secret.txt", crypto_testing::encryptConfigured(content))}) {
        SCOPED_TRACE(path);
        // create gives an autoreleased object with retain count 1, which the pool pop at the end
        // of each iteration frees; the test only borrows it by reference.
        CFileBase& file = *CFileBase::create();
        EXPECT_EQ(file.retainCount(), 1u);
        EXPECT_TRUE(file.open(path.c_str(), "r"));
        EXPECT_TRUE(file.isGood());
        EXPECT_EQ(readAll(file), content);  // the position does not move
        // Only the line feed ends a line, so the carriage return before it stays in the result.
        EXPECT_EQ(readLine(file, 1024), "a\r");
        EXPECT_TRUE(file.isGood());
        EXPECT_EQ(readLine(file, 1024), "b");
        // The last line had no line feed, and reading it leaves the file no longer good.
        EXPECT_FALSE(file.isGood());
        EXPECT_EQ(readLine(file, 1024), "");
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
}

TEST(FileBase, LongLineIsCutAndItsRestSkipped) {
    TempDir dir;
    const std::string longLine(2000, 'x');
    CFileBase file;
    file.open(dir.write("long.txt", longLine + "\nnext\n").c_str(), "r");
    // With capacity 1024 the line yields 1023 characters plus the NUL; the remaining 977
    // characters and the line feed are skipped, so the next call starts at "next".
    EXPECT_EQ(readLine(file, 1024), std::string(1023, 'x'));
    EXPECT_EQ(readLine(file, 1024), "next");
    EXPECT_FALSE(file.isGood());
}

TEST(FileBase, EmptyLineMovesPastItsLineFeed) {
    TempDir dir;
    CFileBase file;
    file.open(dir.write("empty.txt", "\n\nz").c_str(), "r");
    EXPECT_EQ(readLine(file, 16), "");
    EXPECT_EQ(readLine(file, 16), "");
    EXPECT_TRUE(file.isGood());
    EXPECT_EQ(readLine(file, 16), "z");
    EXPECT_FALSE(file.isGood());
}

TEST(FileBase, ZeroCapacityWritesNothing) {
    TempDir dir;
    CFileBase file;
    file.open(dir.write("a.txt", "abc\nd").c_str(), "r");
    char guard = '#';
    // Zero capacity returns the buffer untouched but still consumes "abc\n", which is why the next
    // read yields "d".
    EXPECT_EQ(file.readLine(&guard, 0), &guard);
    EXPECT_EQ(guard, '#');
    EXPECT_EQ(readLine(file, 8), "d");
}

TEST(FileBase, MissingOrUndecryptableFileReadsEmpty) {
    enableConfiguredDecryption();
    TempDir dir;
    for (const std::string& path :
         {dir / "missing.txt", dir.write("bad.txt", std::string(crypto::configuredSign()) + "xyz")}) {
        SCOPED_TRACE(path);
        CFileBase file;
        // open still reports success here; the failure shows only through isGood and the empty
        // reads.
        EXPECT_TRUE(file.open(path.c_str(), "r"));
        EXPECT_FALSE(file.isGood());
        EXPECT_EQ(readAll(file), "");
        EXPECT_EQ(readLine(file, 8), "");
    }
}

TEST(FileBase, ReopeningReplacesTheContent) {
    TempDir dir;
    CFileBase file;
    file.open(dir.write("one.txt", "one\n").c_str(), "r");
    EXPECT_EQ(readLine(file, 8), "one");
    // Opening again on the same object drops the old content and starts reading from the beginning
    // of the new file.
    file.open(dir.write("two.txt", "two").c_str(), "r");
    EXPECT_TRUE(file.isGood());
    EXPECT_EQ(readAll(file), "two");
}
