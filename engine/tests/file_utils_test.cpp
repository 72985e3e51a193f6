#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

#include "engine/CCArray.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCString.h"
#include "temp_dir.h"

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

}  // namespace
