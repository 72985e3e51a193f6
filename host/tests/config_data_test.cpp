/*
 * Tests CConfigData, which reads a property-list file from the resource root into an object cached
 * per file name and answers integer lookups along a path of dictionary keys. Each test points the
 * resource root at a fresh temporary directory through TempRoot before the first getConfig call.
 * The cache lasts across tests, so each test uses file names the others do not. One case reads a
 * file encrypted with the build's configured key, which is set before the read and cleared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "xxtea_encrypt.h"
#include "crypto/xxtea.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "host/CConfigData.h"
#include "temp_dir.h"

using cocos2d::CCFileUtils;

namespace {

class TempRoot {
public:
    // The directory member is built before this body runs, so the resource root is set to a path
    // that already exists.
    TempRoot() { CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir_.path()); }
    // Drains the autorelease pool, so objects autoreleased during the test are released before the
    // next test.
    ~TempRoot() { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }
    void write(const std::string& rel, const std::string& bytes) const { dir_.write(rel, bytes); }

private:
    lumira_testing::TempDir dir_;
};

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

// The values are chosen to cover a number held as a string, an integer, letters, a nested
// dictionary, a top-level string and a string standing where a dictionary is expected.
const std::string kDisplay = plist(
    "<key>Display</key><dict>"
    "<key>DesignWidth</key><string>640</string>"
    "<key>DesignHeight</key><integer>1136</integer>"
    "<key>ScaleMode</key><string>abc</string>"
    "<key>Inner</key><dict><key>Depth</key><integer>7</integer></dict>"
    "</dict>"
    "<key>Flat</key><string>12</string>"
    "<key>Word</key><string>notadict</string>");

TEST(ConfigDataTest, IntegerPaths) {
    TempRoot root;
    root.write("cfg.plist", kDisplay);
    CConfigData* config = CConfigData::getConfig("cfg.plist");
    ASSERT_NE(nullptr, config);
    struct {
        int value;
        int got;
        const char* what;
    } cases[] = {
        {0, config->getIntValue(0, "Flat"), "count 0"},
        {0, config->getIntValue(-1, "Flat"), "count -1"},
        {640, config->getIntValue(2, "Display", "DesignWidth"), "string 640"},
        {1136, config->getIntValue(2, "Display", "DesignHeight"), "integer 1136"},
        {0, config->getIntValue(2, "Display", "ScaleMode"), "letters"},
        {7, config->getIntValue(3, "Display", "Inner", "Depth"), "three keys"},
        {12, config->getIntValue(1, "Flat"), "one key"},
        {0, config->getIntValue(2, "Display", "Missing"), "missing last key"},
        {0, config->getIntValue(2, "Missing", "DesignWidth"), "missing intermediate key"},
        {0, config->getIntValue(2, "Word", "DesignWidth"), "string where a dictionary is expected"},
        {0, config->getIntValue(3, "Flat", "Inner", "Depth"), "string below the root"},
        {0, config->getIntValue(1, "Display"), "dictionary as the last value"},
        {0, config->getIntValue(2, "Display", nullptr), "null key"},
    };
    // The lookups above already ran while the array was being built. This loop only compares the
    // results, labelled by their descriptions.
    for (const auto& c : cases) {
        EXPECT_EQ(c.value, c.got) << c.what;
    }
}

TEST(ConfigDataTest, CachedAndReadOnce) {
    TempRoot root;
    root.write("cfg.plist", kDisplay);
    CConfigData* first = CConfigData::getConfig("cfg.plist");
    EXPECT_EQ(640, first->getIntValue(2, "Display", "DesignWidth"));
    root.write("cfg.plist", plist("<key>Display</key><dict><key>DesignWidth</key><string>320</string></dict>"));
    CConfigData* second = CConfigData::getConfig("cfg.plist");
    // getConfig caches by name, so the second call returns the same object and does not reread the
    // rewritten file.
    EXPECT_EQ(first, second);
    EXPECT_EQ(640, second->getIntValue(2, "Display", "DesignWidth"));
    // Reloading an object that already holds a dictionary keeps the old values.
    second->loadConfigData("cfg.plist");  // a held dictionary is kept
    EXPECT_EQ(640, second->getIntValue(2, "Display", "DesignWidth"));
}

TEST(ConfigDataTest, UnreadableFileStaysEmpty) {
    TempRoot root;
    CConfigData* missing = CConfigData::getConfig("later.plist");
    // Even a file that does not exist yields an object, which answers 0 to every lookup.
    ASSERT_NE(nullptr, missing);
    EXPECT_EQ(0, missing->getIntValue(2, "Display", "DesignWidth"));
    root.write("later.plist", kDisplay);
    // The cached empty object is returned again, so a file written later is never read under this
    // name.
    EXPECT_EQ(missing, CConfigData::getConfig("later.plist"));
    EXPECT_EQ(0, missing->getIntValue(2, "Display", "DesignWidth"));

    root.write("broken.plist", "not a property list");
    EXPECT_EQ(0, CConfigData::getConfig("broken.plist")->getIntValue(2, "Display", "DesignWidth"));
}

TEST(ConfigDataTest, EncryptedFile) {
    TempRoot root;
    root.write("enc.plist", crypto_testing::encryptConfigured(kDisplay));
    // The key must be in place before getConfig first reads the file.
    cocos2d::CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(
        crypto::configuredKey(), crypto::configuredKeyLength(), crypto::configuredSign(),
        crypto::configuredSignLength());
    EXPECT_EQ(1136, CConfigData::getConfig("enc.plist")->getIntValue(2, "Display", "DesignHeight"));
    // Cleared so that later tests read plain files.
    cocos2d::CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
}

TEST(ConfigDataTest, SettingsName) { EXPECT_STREQ("data/globesettings.plist", SETTINGS); }

}  // namespace
