#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ZipUtils.h"
#include "temp_dir.h"
#include "zip_fixture.h"

using cocos2d::ZipFile;

namespace {

struct Buffer {
    unsigned char* data;
    unsigned long size;
    std::string text() const { return data ? std::string(reinterpret_cast<const char*>(data), size) : "<null>"; }
    ~Buffer() { delete[] data; }
};

class ZipFileTest : public ::testing::Test {
protected:
    lumira_testing::TempDir dir_;
    std::string archive_ = dir_ / "a.zip";
};

TEST_F(ZipFileTest, FilterSplitsAtSingleBlanks) {
    ASSERT_TRUE(zip_fixture::makeZip(
        archive_,
        {{"res/", ""}, {"res/a.txt", "aaaa"}, {"res/sub/b.txt", "bb"}, {"data/c.bin", "ccccccc"}, {"top.txt", "t"}}));
    struct Case {
        const char* filter;
        int count;
        unsigned long length;
    } cases[] = {
        {"", 5, 14},      {"res/", 3, 6},    {"res/ data/", 4, 13}, {"res/  data/", 5, 14},  {" res/", 5, 14},
        {"res/ ", 5, 14}, {"nothing", 0, 0}, {"res/sub", 1, 2},     {"top.txt data/", 2, 8},
    };
    for (const Case& c : cases) {
        ZipFile zip(archive_, c.filter);
        EXPECT_TRUE(zip.isGood()) << c.filter;
        EXPECT_EQ(zip.getFileCounts(), c.count) << "'" << c.filter << "'";
        EXPECT_EQ(zip.getValidLength(), c.length) << "'" << c.filter << "'";
    }
    // A second filter rebuilds the listing.
    ZipFile zip(archive_, "data/");
    EXPECT_TRUE(zip.setFilter("res/sub"));
    std::string name;
    unsigned long size = 0;
    EXPECT_TRUE(zip.getFileInfo(0, name, size));
    EXPECT_EQ(name, "res/sub/b.txt");
    EXPECT_EQ(zip.getFileCounts(), 1);
}

TEST_F(ZipFileTest, CheckFile) {
    EXPECT_FALSE(ZipFile::checkFile({}, "a"));
    EXPECT_TRUE(ZipFile::checkFile({""}, "a"));
    EXPECT_TRUE(ZipFile::checkFile({"x", "a"}, "abc"));
    EXPECT_FALSE(ZipFile::checkFile({"abcd"}, "abc"));
}

TEST_F(ZipFileTest, EntriesByIndexAndByName) {
    const std::string longName = "long/" + std::string(200, 'd') + "/" + std::string(200, 'f') + ".txt";
    ASSERT_TRUE(zip_fixture::makeZip(archive_, {{"dir/", ""},
                                                {"dir/one.txt", "first"},
                                                {"dup.txt", "old"},
                                                {"empty.txt", ""},
                                                {longName, "long"},
                                                {"dup.txt", "newer bytes", true}}));
    ZipFile zip(archive_);
    ASSERT_EQ(zip.getFileCounts(), 6);
    EXPECT_EQ(zip.getValidLength(), 5u + 3 + 4 + 11);

    struct Expect {
        const char* name;
        std::string bytes;
    } expected[] = {{"dir/", ""}, {"dir/one.txt", "first"},  {"dup.txt", "old"}, {"empty.txt", ""},
                    {"", "long"}, {"dup.txt", "newer bytes"}};
    for (int i = 0; i < 6; ++i) {
        std::string name;
        unsigned long size = 99;
        Buffer b{zip.getFileData(i, name, &size), size};
        ASSERT_NE(b.data, nullptr) << i;
        EXPECT_EQ(name, *expected[i].name ? expected[i].name : longName) << i;
        EXPECT_EQ(b.text(), expected[i].bytes) << i;
    }
    // Outside the listing, negative indexes included.
    for (int i : {-1, 6, 1 << 30}) {
        std::string name = "x";
        unsigned long size = 7;
        EXPECT_EQ(zip.getFileData(i, name, &size), nullptr);
        EXPECT_EQ(size, 0u);
    }
    // By name: the later of two entries with one name.
    unsigned long size = 0;
    Buffer dup{zip.getFileData("dup.txt", &size), size};
    EXPECT_EQ(dup.text(), "newer bytes");
    Buffer longOne{zip.getFileData(longName, &size), size};
    EXPECT_EQ(longOne.text(), "long");
    size = 3;
    EXPECT_EQ(zip.getFileData("missing", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(zip.getFileData("", &size), nullptr);
}

TEST_F(ZipFileTest, StreamsInChunksUpToTheDeclaredSize) {
    std::string big(3u << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 31) >> 7);
    ASSERT_TRUE(zip_fixture::makeZip(archive_, {{"big.bin", big}}));
    ZipFile zip(archive_);
    std::string got;
    int chunks = 0;
    EXPECT_EQ(zip.readFileData(0,
                               [&](const unsigned char* p, unsigned long n) {
                                   got.append(reinterpret_cast<const char*>(p), n);
                                   ++chunks;
                                   return true;
                               }),
              ZipFile::kReadOk);
    EXPECT_EQ(got, big);
    EXPECT_GT(chunks, 1);
    EXPECT_EQ(zip.readFileData(0, [](const unsigned char*, unsigned long) { return false; }),
              ZipFile::kReadSinkRefused);
    EXPECT_EQ(zip.readFileData(1, [](const unsigned char*, unsigned long) { return true; }), ZipFile::kReadNoEntry);
}

TEST_F(ZipFileTest, ArchiveThatDoesNotOpenHasNoEntries) {
    lumira_testing::writeFile(archive_, "this is not a zip archive");
    for (const std::string& path : {archive_, dir_ / "missing.zip"}) {
        ZipFile zip(path);
        EXPECT_FALSE(zip.isGood());
        EXPECT_FALSE(zip.setFilter(""));
        EXPECT_EQ(zip.getFileCounts(), 0);
        EXPECT_EQ(zip.getValidLength(), 0u);
        unsigned long size = 1;
        EXPECT_EQ(zip.getFileData("a", &size), nullptr);
        EXPECT_EQ(size, 0u);
    }
}

TEST_F(ZipFileTest, DamagedEntryGivesNoBytes) {
    const std::string content(4096, 'z');
    ASSERT_TRUE(zip_fixture::makeZip(archive_, {{"a.txt", content, true}, {"b.txt", "fine"}}));
    std::string bytes = lumira_testing::readFile(archive_);
    const std::size_t at = bytes.find(content);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 100] = 'y';  // stored data no longer matches its CRC
    lumira_testing::writeFile(archive_, bytes);

    ZipFile zip(archive_);
    ASSERT_EQ(zip.getFileCounts(), 2);
    std::string name;
    unsigned long size = 5;
    EXPECT_EQ(zip.getFileData(0, name, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(zip.readFileData(0, [](const unsigned char*, unsigned long) { return true; }), ZipFile::kReadBadData);
    Buffer b{zip.getFileData(1, name, &size), size};
    EXPECT_EQ(b.text(), "fine");
}

// The size an entry declares is checked against what its compressed bytes
// can inflate to before any buffer is made for it.
TEST_F(ZipFileTest, DeclaredSizesBeyondTheCompressedBytesGiveNoBytes) {
    const std::string zeros(256u << 10, '\0');
    ASSERT_TRUE(zip_fixture::makeZip(archive_, {{"claims.txt", "hello hello"}, {"zeros.bin", zeros}}));
    // Both copies of the first entry's size (local header and directory)
    // now claim 64 MiB.
    std::string bytes = lumira_testing::readFile(archive_);
    const std::string claim("\0\0\0\4", 4);
    bytes.replace(22, 4, claim);
    const std::size_t central = bytes.find("PK\1\2");
    ASSERT_NE(central, std::string::npos);
    bytes.replace(central + 24, 4, claim);
    lumira_testing::writeFile(archive_, bytes);

    ZipFile zip(archive_);
    ASSERT_EQ(zip.getFileCounts(), 2);
    std::string name;
    unsigned long size = 1;
    ASSERT_TRUE(zip.getFileInfo(0, name, size));
    EXPECT_EQ(size, 64ul << 20);
    EXPECT_EQ(zip.getFileData(0, name, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(zip.readFileData(0, [](const unsigned char*, unsigned long) { return true; }), ZipFile::kReadBadData);
    // Zeros deflate at about the best ratio there is, and still read.
    Buffer b{zip.getFileData(1, name, &size), size};
    EXPECT_EQ(b.text(), zeros);
}

TEST_F(ZipFileTest, ReadsArchivesOfInfoZip) {
    lumira_testing::writeFile(dir_ / "src/x/y.txt", "why");
    lumira_testing::writeFile(dir_ / "src/z.txt", "");
    ASSERT_TRUE(zip_fixture::runIn(dir_ / "src", "zip -q -r ../iz.zip x z.txt"));
    ZipFile zip(dir_ / "iz.zip");
    ASSERT_EQ(zip.getFileCounts(), 3);  // x/, x/y.txt, z.txt
    unsigned long size = 0;
    Buffer b{zip.getFileData("x/y.txt", &size), size};
    EXPECT_EQ(b.text(), "why");
}

}  // namespace
