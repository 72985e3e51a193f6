#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCString.h"
#include "temp_dir.h"
#include "zip_fixture.h"

using namespace cocos2d;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        utils()->setDefaultResourceRootPath(bundle.path());
        utils()->setWritablePath(writable.path());
        CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
    }
    void TearDown() override {
        utils()->setSearchResolutionsOrder({});
        utils()->setFilenameLookupDictionary(nullptr);
        CCPoolManager::sharedPoolManager()->pop();
    }
    static CCFileUtils* utils() { return CCFileUtils::sharedFileUtils(); }

    TempDir bundle;
    TempDir writable;
};

TEST_F(FileUtilsTest, WritableDirectoryComesBeforeTheBundle) {
    writeFile(bundle / "data/a.txt", "bundle");
    writeFile(bundle / "data/b.txt", "bundle only");
    writeFile(bundle / "cocosbuilderRes/c.txt", "ccb");
    writeFile(writable / "data/a.txt", "downloaded");
    utils()->setSearchPaths({utils()->getWritablePath(), "cocosbuilderRes"});

    const std::vector<std::string>& paths = utils()->getSearchPaths();
    ASSERT_EQ(3u, paths.size());
    EXPECT_EQ(bundle.path() + "/", paths.back());
    EXPECT_EQ(writable / "data/a.txt", utils()->fullPathForFilename("data/a.txt"));
    EXPECT_EQ(bundle / "data/b.txt", utils()->fullPathForFilename("data/b.txt"));
    EXPECT_EQ(bundle / "cocosbuilderRes/c.txt", utils()->fullPathForFilename("c.txt"));
    EXPECT_EQ("missing.txt", utils()->fullPathForFilename("missing.txt"));
    EXPECT_EQ("/abs/x", utils()->fullPathForFilename("/abs/x"));
}

TEST_F(FileUtilsTest, OnlyTheBundleBeforeSearchPathsAreSet) {
    writeFile(writable / "data/globesettings.plist", "w");
    EXPECT_EQ("data/globesettings.plist", utils()->fullPathForFilename("data/globesettings.plist"));
}

TEST_F(FileUtilsTest, ResolutionDirectories) {
    writeFile(bundle / "img/hd/a.png", "hd");
    writeFile(bundle / "img/a.png", "sd");
    utils()->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(bundle / "img/hd/a.png", utils()->fullPathForFilename("img/a.png"));
    utils()->setSearchResolutionsOrder({});
    EXPECT_EQ(bundle / "img/a.png", utils()->fullPathForFilename("img/a.png"));
}

TEST_F(FileUtilsTest, GetFileData) {
    writeFile(bundle / "f.bin", std::string("a\0b", 3));
    writeFile(bundle / "empty.bin", "");
    unsigned long size = 99;
    std::unique_ptr<unsigned char[]> data(utils()->getFileData("f.bin", "rb", &size));
    ASSERT_TRUE(data);
    EXPECT_EQ(3u, size);
    EXPECT_EQ('b', data[2]);
    size = 99;
    EXPECT_EQ(nullptr, utils()->getFileData("missing.bin", "rb", &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(nullptr, utils()->getFileData("empty.bin", "rb", &size));
    EXPECT_EQ(nullptr, utils()->getFileData(nullptr, "rb", nullptr));
}

TEST_F(FileUtilsTest, WritablePathEndsWithSlashAndExists) {
    utils()->setWritablePath(writable / "deep/er");
    const std::string path = utils()->getWritablePath();
    EXPECT_EQ(writable / "deep/er/", path);
    struct stat st {};
    ASSERT_EQ(0, stat(path.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(0u, st.st_mode & S_IWOTH);
}

const char* kPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>Display</key>
  <dict>
    <key>DesignWidth</key><integer>640</integer>
    <key>DesignHeight</key><string>960</string>
    <key>ScaleMode</key><integer>007</integer>
    <key>Octal</key><integer>010</integer>
    <key>Ratio</key><real>1.50</real>
    <key>On</key><true/>
    <key>Off</key><false/>
    <key>When</key><date>2014-01-01T00:00:00Z</date>
  </dict>
  <key>List</key>
  <array><string>a</string><integer>2</integer><dict/></array>
  <key>Text</key><string>a &amp; b</string>
</dict>
</plist>
)";

TEST_F(FileUtilsTest, PlistNumbersBecomeStrings) {
    writeFile(bundle / "data/globesettings.plist", kPlist);
    CCDictionary* dict = CCDictionary::createWithContentsOfFile("data/globesettings.plist");
    ASSERT_NE(nullptr, dict);
    auto* display = dynamic_cast<CCDictionary*>(dict->objectForKey("Display"));
    ASSERT_NE(nullptr, display);
    struct {
        const char* key;
        const char* text;
    } cases[] = {{"DesignWidth", "640"}, {"DesignHeight", "960"}, {"ScaleMode", "7"}, {"Ratio", "1.5"}, {"On", "1"},
                 {"Off", "0"},           {"Octal", "10"}};
    for (const auto& c : cases) {
        const CCString* value = dynamic_cast<const CCString*>(display->objectForKey(c.key));
        ASSERT_NE(nullptr, value) << c.key;
        EXPECT_STREQ(c.text, value->getCString()) << c.key;
    }
    EXPECT_EQ(nullptr, display->objectForKey("When"));
    auto* list = dynamic_cast<CCArray*>(dict->objectForKey("List"));
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(3u, list->count());
    EXPECT_STREQ("2", static_cast<CCString*>(list->objectAtIndex(1))->getCString());
    EXPECT_NE(nullptr, dynamic_cast<CCDictionary*>(list->objectAtIndex(2)));
    EXPECT_STREQ("a & b", dict->valueForKey("Text")->getCString());

    CCDictionary* owned = CCDictionary::createWithContentsOfFileThreadSafe("data/globesettings.plist");
    ASSERT_NE(nullptr, owned);
    EXPECT_EQ(1u, owned->retainCount());
    owned->release();
}

TEST_F(FileUtilsTest, NotAPlist) {
    const char* cases[] = {
        "not xml at all",
        "<plist><array><string>x</string></array></plist>",  // root is not a dictionary
        "<plist><dict><key>a</key></dict></plist>",          // key without value
        "<plist><dict><key>a</key><bogus/></dict></plist>",
        "<other><dict/></other>",
    };
    for (const char* text : cases) {
        writeFile(bundle / "bad.plist", text);
        EXPECT_EQ(nullptr, CCDictionary::createWithContentsOfFile("bad.plist")) << text;
    }
    EXPECT_EQ(nullptr, CCDictionary::createWithContentsOfFile("missing.plist"));
}

TEST_F(FileUtilsTest, DeepNestingIsRefused) {
    std::string text = "<plist>";
    for (int i = 0; i < 1000; ++i) text += "<array>";
    for (int i = 0; i < 1000; ++i) text += "</array>";
    text += "</plist>";
    writeFile(bundle / "deep.plist", text);
    EXPECT_EQ(nullptr, CCArray::createWithContentsOfFile("deep.plist"));
}

TEST_F(FileUtilsTest, PlistArray) {
    writeFile(bundle / "a.plist", "<plist><array><integer>1</integer><string>b</string></array></plist>");
    CCArray* array = CCArray::createWithContentsOfFile("a.plist");
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(2u, array->count());
}

TEST_F(FileUtilsTest, StringFromFile) {
    writeFile(bundle / "t.txt", "hello");
    EXPECT_STREQ("hello", CCString::createWithContentsOfFile("t.txt")->getCString());
    EXPECT_EQ(nullptr, CCString::createWithContentsOfFile("none.txt"));
}

// Each search path in order, and within it each resolution directory in
// order, the bundle's root last: the first of these candidates that exists.
TEST_F(FileUtilsTest, SearchOrderAcrossPathsAndResolutions) {
    const std::string w = writable.prefix();
    const std::string b = bundle.prefix();
    const std::vector<std::string> candidates = {
        w + "img/hd/x.png", w + "img/x.png", b + "dlc/img/hd/x.png", b + "dlc/img/x.png", b + "img/hd/x.png",
        b + "img/x.png",
    };
    utils()->setSearchPaths({w, "dlc"});
    utils()->setSearchResolutionsOrder({"hd", ""});
    EXPECT_EQ((std::vector<std::string>{w, b + "dlc/", b}), utils()->getSearchPaths());
    EXPECT_EQ((std::vector<std::string>{"hd/", ""}), utils()->getSearchResolutionsOrder());
    // From the last candidate to the first, each new file wins once the
    // cached path is purged.
    for (size_t i = candidates.size(); i > 0; --i) {
        writeFile(candidates[i - 1], "x");
        if (i < candidates.size()) {
            EXPECT_EQ(candidates[i], utils()->fullPathForFilename("img/x.png"));
        }
        utils()->purgeCachedEntries();
        EXPECT_EQ(candidates[i - 1], utils()->fullPathForFilename("img/x.png"));
    }
    // A removed path is no longer searched; the root cannot be removed.
    utils()->removeSearchPath(w.c_str());
    utils()->removeSearchPath(b.c_str());
    utils()->addSearchPath("extra");
    EXPECT_EQ((std::vector<std::string>{b + "dlc/", b, b + "extra/"}), utils()->getSearchPaths());
}

TEST_F(FileUtilsTest, FilenameLookupDictionary) {
    writeFile(bundle / "sounds/click.ogg", "ogg");
    writeFile(bundle / "lookup.plist",
              "<plist><dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict>"
              "<key>filenames</key><dict><key>click.wav</key><string>sounds/click.ogg</string></dict></dict></plist>");
    writeFile(bundle / "future.plist",
              "<plist><dict><key>metadata</key><dict><key>version</key><integer>2</integer></dict>"
              "<key>filenames</key><dict><key>a</key><string>b</string></dict></dict></plist>");
    EXPECT_EQ("click.wav", utils()->fullPathForFilename("click.wav"));
    utils()->loadFilenameLookupDictionaryFromFile("lookup.plist");
    EXPECT_EQ(bundle / "sounds/click.ogg", utils()->fullPathForFilename("click.wav"));
    EXPECT_EQ("ogg", utils()->getStringFromFile("click.wav"));
    // Another version, or no file, leaves the dictionary as it was.
    utils()->loadFilenameLookupDictionaryFromFile("future.plist");
    utils()->loadFilenameLookupDictionaryFromFile("missing.plist");
    utils()->loadFilenameLookupDictionaryFromFile(nullptr);
    EXPECT_EQ(bundle / "sounds/click.ogg", utils()->fullPathForFilename("click.wav"));
    utils()->setFilenameLookupDictionary(nullptr);
    EXPECT_EQ("click.wav", utils()->fullPathForFilename("click.wav"));
}

TEST_F(FileUtilsTest, TextAndZipEntries) {
    writeFile(bundle / "t.txt", std::string("ab\0cd", 5));
    EXPECT_EQ("ab", utils()->getStringFromFile("t.txt"));
    EXPECT_EQ("", utils()->getStringFromFile("none.txt"));
    ASSERT_TRUE(zip_fixture::makeZip(bundle / "pack.zip", {{"dir/in.txt", "inside"}}));
    unsigned long size = 99;
    std::unique_ptr<unsigned char[]> data(
        utils()->getFileDataFromZip((bundle / "pack.zip").c_str(), "dir/in.txt", &size));
    ASSERT_TRUE(data);
    EXPECT_EQ("inside", std::string(reinterpret_cast<char*>(data.get()), size));
    EXPECT_EQ(nullptr, utils()->getFileDataFromZip((bundle / "pack.zip").c_str(), "other.txt", &size));
    EXPECT_EQ(0u, size);
    EXPECT_EQ(nullptr, utils()->getFileDataFromZip((bundle / "none.zip").c_str(), "dir/in.txt", &size));
    EXPECT_EQ(nullptr, utils()->getFileDataFromZip(nullptr, nullptr, nullptr));
}

}  // namespace
