// CCUserDefault: values of every kind read back after the file is read
// again, the file's form, and writes that fail (the temporary file cannot
// be made, the disk is full) leaving the old file and its values readable.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <string>

#include "engine/CCFileUtils.h"
#include "engine/CCUserDefault.h"
#include "temp_dir.h"

using namespace cocos2d;
using lumira_testing::readFile;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils::sharedFileUtils()->setWritablePath(writable.path());
    }
    void TearDown() override { CCUserDefault::purgeSharedUserDefault(); }

    // The shared instance read again from its file.
    static CCUserDefault* reread() {
        CCUserDefault::purgeSharedUserDefault();
        return CCUserDefault::sharedUserDefault();
    }
    std::string file() const { return writable / "UserDefault.xml"; }

    TempDir writable;
};

TEST_F(UserDefaultTest, TheFileIsMadeInTheWritableDirectory) {
    EXPECT_EQ(file(), CCUserDefault::getXMLFilePath());
    EXPECT_FALSE(CCUserDefault::isXMLFileExist());
    CCUserDefault::sharedUserDefault();
    EXPECT_TRUE(CCUserDefault::isXMLFileExist());
    EXPECT_NE(std::string::npos, readFile(file()).find("<userDefaultRoot"));
}

TEST_F(UserDefaultTest, EveryKindReadsBackWithItsDefaults) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    // Absent keys give the defaults, given or not.
    EXPECT_FALSE(ud->getBoolForKey("b"));
    EXPECT_TRUE(ud->getBoolForKey("b", true));
    EXPECT_EQ(0, ud->getIntegerForKey("i"));
    EXPECT_EQ(-4, ud->getIntegerForKey("i", -4));
    EXPECT_EQ(0.0f, ud->getFloatForKey("f"));
    EXPECT_EQ(2.5f, ud->getFloatForKey("f", 2.5f));
    EXPECT_EQ(0.0, ud->getDoubleForKey("d"));
    EXPECT_EQ(1.25, ud->getDoubleForKey("d", 1.25));
    EXPECT_EQ("", ud->getStringForKey("s"));
    EXPECT_EQ("x", ud->getStringForKey("s", "x"));

    ud->setBoolForKey("b", true);
    ud->setBoolForKey("b2", false);
    ud->setIntegerForKey("i", -2147483647 - 1);
    ud->setFloatForKey("f", 0.1f);
    ud->setDoubleForKey("d", 0.1);
    ud->setDoubleForKey("big", 1e300);
    ud->setStringForKey("s", "text");
    ud->setStringForKey(nullptr, "ignored");
    ud->setStringForKey("", "ignored");
    EXPECT_TRUE(ud->isSaved());

    ud = reread();
    EXPECT_TRUE(ud->getBoolForKey("b", false));
    EXPECT_FALSE(ud->getBoolForKey("b2", true));
    EXPECT_EQ(-2147483647 - 1, ud->getIntegerForKey("i", 5));
    EXPECT_EQ(0.1f, ud->getFloatForKey("f", 5));  // exactly
    EXPECT_EQ(0.1, ud->getDoubleForKey("d", 5));
    EXPECT_EQ(1e300, ud->getDoubleForKey("big"));
    EXPECT_EQ("text", ud->getStringForKey("s", "default"));
    EXPECT_EQ("default", ud->getStringForKey("", "default"));
    EXPECT_EQ("default", ud->getStringForKey(nullptr, "default"));
    // Another kind's getter reads the text as that kind.
    EXPECT_EQ(0, ud->getIntegerForKey("s", 9));
    EXPECT_FALSE(ud->getBoolForKey("i", true));
}

TEST_F(UserDefaultTest, KeysAndTextsXmlCannotCarryPlainRoundTrip) {
    const struct {
        const char* key;
        std::string value;
    } rows[] = {
        {"plain", "a<b & c>\"d'"},
        {"lines", "one\ntwo\tthree"},
        {"cr", "dos\r\nline"},
        {"control", std::string("bell\x07 and \x01")},
        {"badUtf8", std::string("\xff\xfe\xc3")},
        {"unicode", "\xc3\x9cn\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80"},
        {"spaces", "  padded  "},
        {"empty", ""},
        {"my key", "a key with a space"},
        {"1st", "a key starting with a digit"},
        {"item", "the name the other form uses"},
        {"xmlish", "a reserved name"},
        {"ns:key", "a colon"},
        {"k\x01\xff", "a key XML cannot carry"},
        {"\xe6\xbc\xa2", "a key in Chinese"},
    };
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    for (const auto& row : rows) ud->setStringForKey(row.key, row.value);
    ud = reread();
    for (const auto& row : rows) EXPECT_EQ(row.value, ud->getStringForKey(row.key, "missing")) << row.key;
}

TEST_F(UserDefaultTest, ReadsTheEngineForm) {
    writeFile(file(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<userDefaultRoot><score>120</score><name>Ann &amp; Bo</name><sound>true</sound>"
              "<ratio>0.5</ratio></userDefaultRoot>\n");
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(120, ud->getIntegerForKey("score"));
    EXPECT_EQ("Ann & Bo", ud->getStringForKey("name"));
    EXPECT_TRUE(ud->getBoolForKey("sound"));
    EXPECT_EQ(0.5, ud->getDoubleForKey("ratio"));
    ud->setIntegerForKey("score", 130);
    EXPECT_NE(std::string::npos, readFile(file()).find("<score>130</score>"));
}

TEST_F(UserDefaultTest, AnUnreadableFileGivesDefaultsAndIsReplacedByTheNextWrite) {
    writeFile(file(), "<userDefaultRoot><score>1</sco");
    writeFile(file() + ".tmp", "left by a crash");
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(7, ud->getIntegerForKey("score", 7));
    ud->setIntegerForKey("score", 2);
    EXPECT_EQ(2, reread()->getIntegerForKey("score"));
    struct stat st {};
    EXPECT_NE(0, stat((file() + ".tmp").c_str(), &st));
}

// Keeps RLIMIT_FSIZE at `bytes` while it lives; SIGXFSZ is ignored so the
// write fails with EFBIG, as a full disk fails it with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

TEST_F(UserDefaultTest, AFailedWriteKeepsTheOldFileAndItsValues) {
    const struct {
        const char* name;
        std::function<std::function<void()>(const std::string&)> fail;  // gives the undo
    } rows[] = {
        {"the temporary file cannot be made",
         [](const std::string& path) {
             mkdir((path + ".tmp").c_str(), 0700);
             return std::function<void()>([path] { rmdir((path + ".tmp").c_str()); });
         }},
        {"the disk fills mid-write",
         [](const std::string&) {
             auto limit = std::make_shared<FileSizeLimit>(64);
             return std::function<void()>([limit]() mutable { limit.reset(); });
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCUserDefault* ud = reread();
        ud->setIntegerForKey("coins", 10);
        ud->setStringForKey("name", "old");
        ASSERT_TRUE(ud->isSaved());
        const std::string before = readFile(file());

        std::function<void()> undo = row.fail(file());
        ud->setIntegerForKey("coins", 99);
        ud->setStringForKey("name", std::string(4096, 'n'));
        ud->flush();
        EXPECT_FALSE(ud->isSaved());
        // The running game still sees what it set.
        EXPECT_EQ(99, ud->getIntegerForKey("coins"));
        undo();

        // The file is the old one, whole, and no temporary file is left.
        EXPECT_EQ(before, readFile(file()));
        struct stat st {};
        EXPECT_NE(0, stat((file() + ".tmp").c_str(), &st));

        // Once writing works again, flush writes what was missed.
        ud->flush();
        EXPECT_TRUE(ud->isSaved());
        ud = reread();
        EXPECT_EQ(99, ud->getIntegerForKey("coins"));
        EXPECT_EQ(4096u, ud->getStringForKey("name").size());
    }
}

TEST_F(UserDefaultTest, AFailedWriteLeavesTheOldValuesToTheNextRun) {
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    ud->setIntegerForKey("level", 3);
    {
        FileSizeLimit full(16);
        ud->setIntegerForKey("level", 4);
        EXPECT_FALSE(ud->isSaved());
    }
    // As if the game stopped there: the next run reads the last good file.
    EXPECT_EQ(3, reread()->getIntegerForKey("level"));
}

}  // namespace
