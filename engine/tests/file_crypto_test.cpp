#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <string>

#include "crypto/xxtea.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCSAXParser.h"
#include "engine/CCString.h"
#include "engine/ZipUtils.h"
#include "engine/TypeInfo.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

std::string sign() { return std::string(crypto::configuredSign(), 4); }
std::string key() { return std::string(crypto::configuredKey(), 6); }

class FileCryptoTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(bundle.path());
        CCFileUtils::sharedFileUtils()->setPopupNotify(false);
        enable();
    }
    void TearDown() override {
        CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        CCFileUtils::sharedFileUtils()->setPopupNotify(true);
        CCPoolManager::sharedPoolManager()->pop();
    }
    static void enable() {
        CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);
    }
    // The reader's result as text, or "<null>"; *size starts at 777.
    static std::string read(const std::string& name, unsigned long* sizeOut = nullptr) {
        unsigned long size = 777;
        std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(name.c_str(), "rb", &size));
        if (sizeOut) {
            *sizeOut = size;
        }
        return data ? std::string(reinterpret_cast<char*>(data.get()), size) : "<null>";
    }

    TempDir bundle;
};

TEST_F(FileCryptoTest, ReaderCases) {
    const std::string plain = "hello world";
    struct Case {
        const char* name;
        std::string bytes;
        bool enabled;
        std::string expected;
        unsigned long expectedSize;
    } cases[] = {
        {"plain.txt", plain, true, plain, plain.size()},
        {"enc.txt", crypto_testing::encryptConfigured(plain), true, plain, plain.size()},
        {"enc5.txt", crypto_testing::encryptConfigured("12345"), true, "12345", 5},
        {"wrongkey.txt", crypto_testing::encryptFile(plain, "zzzzzz", sign()), true, "<null>", 0},
        {"badlen.txt", sign() + crypto_testing::encryptBody(plain, key(), 0), true, "<null>", 0},
        {"short4.txt", sign() + "abcd", true, "<null>", 0},
        {"onlysign.txt", sign(), true, "<null>", 0},
        {"shorter.txt", sign().substr(0, 3), true, sign().substr(0, 3), 3},
        {"disabled.txt", crypto_testing::encryptConfigured(plain), false, crypto_testing::encryptConfigured(plain),
         crypto_testing::encryptConfigured(plain).size()},
        {"empty.txt", "", true, "<null>", 777},
        {"missing.txt", "", true, "<null>", 777},
    };
    for (const Case& c : cases) {
        if (std::string(c.name) != "missing.txt") {
            writeFile(bundle / c.name, c.bytes);
        }
        if (c.enabled) {
            enable();
        } else {
            CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        }
        unsigned long size = 0;
        EXPECT_EQ(c.expected, read(c.name, &size)) << c.name;
        EXPECT_EQ(c.expectedSize, size) << c.name;
    }
}

TEST_F(FileCryptoTest, DecryptedBufferEndsWithZero) {
    writeFile(bundle / "z.txt", crypto_testing::encryptConfigured("12345"));
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData("z.txt", "rb", &size));
    ASSERT_TRUE(data);
    EXPECT_EQ(0, data[size]);
}

TEST_F(FileCryptoTest, UndecodableFileNamesItselfOnTheConsole) {
    writeFile(bundle / "bad.txt", sign());
    ::testing::internal::CaptureStdout();
    read("bad.txt");
    EXPECT_EQ("no xxtea decode from bad.txt\n", ::testing::internal::GetCapturedStdout());
}

TEST_F(FileCryptoTest, SizeMayBeNull) {
    writeFile(bundle / "p.txt", "abc");
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData("p.txt", "rb", nullptr));
    EXPECT_TRUE(data);
}

TEST_F(FileCryptoTest, SettingAMissingArgumentDisables) {
    const std::string enc = crypto_testing::encryptConfigured("abc");
    writeFile(bundle / "e.txt", enc);
    CCFileCrypto* reader = CCFileCrypto::sharedFileCrypto();
    reader->setXXTEAKeyAndSign(crypto::configuredKey(), 6, nullptr, 4);
    EXPECT_FALSE(reader->isEnabled());
    EXPECT_EQ(enc, read("e.txt"));
    reader->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 0);
    EXPECT_FALSE(reader->isEnabled());
    enable();
    EXPECT_EQ("abc", read("e.txt"));
    // Cleaning up disables as well: no decryption with an empty key.
    reader->cleanupXXTEAKeyAndSign();
    EXPECT_FALSE(reader->isEnabled());
    EXPECT_EQ(enc, read("e.txt"));
}

TEST_F(FileCryptoTest, TypeInfoIsStable) {
    CCFileCrypto* reader = CCFileCrypto::sharedFileCrypto();
    EXPECT_EQ(reader->getClassTypeInfo(), reader->getClassTypeInfo());
    EXPECT_NE(0, reader->getClassTypeInfo());
    EXPECT_EQ(getHashCodeByString("ab"), 'a' * 31 + 'b');
}

// Each loader that reads through the decrypting reader, against every kind of
// file. `load` says whether the loader got the content back.
struct Loader {
    const char* name;
    std::string content;  // a file the loader accepts
    bool (*load)(const std::string& fileName);
};

bool loadDictionary(const std::string& fileName) {
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(fileName.c_str());
    return dict && dict->valueForKey("k")->intValue() == 5;
}

// Counts elements.
class CountingDelegator : public CCSAXDelegator {
public:
    void startElement(void*, const char*, const char**) override { ++elements; }
    void endElement(void*, const char*) override {}
    void textHandler(void*, const char*, int) override {}
    int elements = 0;
};

bool loadSax(const std::string& fileName) {
    CCSAXParser parser;
    CountingDelegator counter;
    parser.init("UTF-8");
    parser.setDelegator(&counter);
    return parser.parse(fileName.c_str()) && counter.elements == 2;
}

bool loadImage(const std::string& fileName) {
    CCImage* image = new CCImage();
    const bool ok = image->initWithImageFile(fileName.c_str()) && image->getWidth() == 2;
    image->release();
    return ok;
}

bool loadCCZ(const std::string& fileName) {
    unsigned char* out = nullptr;
    const int length = ZipUtils::ccInflateCCZFile(fileName.c_str(), &out);
    const bool ok = length == 6 && std::string(reinterpret_cast<char*>(out), 6) == "inside";
    delete[] out;
    return ok;
}

// A 2x1 RGBA PNG.
std::string pngBytes() {
    TempDir dir;
    unsigned char raw[8] = {1, 2, 3, 255, 4, 5, 6, 255};
    CCImage* image = new CCImage();
    image->initWithImageData(raw, sizeof raw, CCImage::kFmtRawData, 2, 1, 8);
    image->saveToFile((dir / "p.png").c_str(), false);
    image->release();
    return lumira_testing::readFile(dir / "p.png");
}

// A CCZ container of the text "inside".
std::string cczBytes() {
    const std::string text = "inside";
    uLongf packedLength = compressBound(text.size());
    std::string packed(packedLength, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedLength, reinterpret_cast<const Bytef*>(text.data()),
             text.size());
    packed.resize(packedLength);
    std::string header("CCZ!\0\0\0\2\0\0\0\0\0\0\0\6", 16);
    return header + packed;
}

std::vector<Loader> loaders() {
    return {
        {"dictionary", "<plist><dict><key>k</key><integer>5</integer></dict></plist>", &loadDictionary},
        {"sax", "<a><b x='1'/></a>", &loadSax},
        {"image", pngBytes(), &loadImage},
        {"ccz", cczBytes(), &loadCCZ},
    };
}

TEST_F(FileCryptoTest, LoadersReadPlainAndEncryptedFiles) {
    for (const Loader& loader : loaders()) {
        struct {
            const char* kind;
            std::string bytes;
            bool loads;
        } files[] = {
            {"plain", loader.content, true},
            {"encrypted", crypto_testing::encryptConfigured(loader.content), true},
            {"undecryptable", crypto_testing::encryptFile(loader.content, "zzzzzz", sign()), false},
            {"shorter than the sign", sign().substr(0, 2), false},
            {"exactly the sign", sign(), false},
        };
        for (const auto& f : files) {
            const std::string name = std::string(loader.name) + "-" + f.kind;
            writeFile(bundle / name, f.bytes);
            ::testing::internal::CaptureStdout();
            const bool loaded = loader.load(name);
            ::testing::internal::GetCapturedStdout();
            EXPECT_EQ(f.loads, loaded) << loader.name << " / " << f.kind;
        }
    }
}

}  // namespace
