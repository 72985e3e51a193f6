#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>

#include "engine/CCFileUtils.h"
#include "engine/CCSAXParser.h"
#include "engine/ZipUtils.h"
#include "temp_dir.h"

using namespace cocos2d;

namespace {

class Recorder : public CCSAXDelegator {
public:
    void startElement(void* ctx, const char* name, const char** atts) override {
        ctxSeen = ctx;
        log += "<" + std::string(name);
        for (int i = 0; atts && atts[i]; i += 2) {
            log += " " + std::string(atts[i]) + "=" + atts[i + 1];
        }
        log += ">";
    }
    void endElement(void*, const char* name) override { log += "</" + std::string(name) + ">"; }
    void textHandler(void*, const char* s, int len) override { log += std::string(s, static_cast<size_t>(len)); }
    std::string log;
    void* ctxSeen = nullptr;
};

TEST(SaxTest, ReportsElementsAttributesAndText) {
    CCSAXParser parser;
    Recorder recorder;
    parser.setDelegator(&recorder);
    const std::string xml = "<root a=\"1\" b=\"two\"><item>x &amp; y</item></root>";
    EXPECT_TRUE(parser.parse(xml.c_str(), static_cast<unsigned int>(xml.size())));
    EXPECT_EQ("<root a=1 b=two><item>x & y</item></root>", recorder.log);
    EXPECT_EQ(&parser, recorder.ctxSeen);
    const std::string bad = "<root><open></root>";
    EXPECT_FALSE(parser.parse(bad.c_str(), static_cast<unsigned int>(bad.size())));
    EXPECT_FALSE(parser.parse(nullptr, 0));
    CCFileUtils::sharedFileUtils()->setPopupNotify(false);
    EXPECT_FALSE(parser.parse("missing.xml"));
}

TEST(ZipTest, InflateMemory) {
    std::string text(300000, 'q');  // larger than the first buffer
    uLongf packedLength = compressBound(text.size());
    std::string packed(packedLength, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedLength, reinterpret_cast<const Bytef*>(text.data()),
             text.size());
    packed.resize(packedLength);
    unsigned char* out = nullptr;
    const int length = ZipUtils::ccInflateMemory(reinterpret_cast<unsigned char*>(&packed[0]),
                                                 static_cast<unsigned int>(packed.size()), &out);
    ASSERT_EQ(static_cast<int>(text.size()), length);
    EXPECT_EQ(text, std::string(reinterpret_cast<char*>(out), static_cast<size_t>(length)));
    delete[] out;
    // Truncated streams fail.
    EXPECT_EQ(-1, ZipUtils::ccInflateMemory(reinterpret_cast<unsigned char*>(&packed[0]),
                                            static_cast<unsigned int>(packed.size() / 2), &out));
    EXPECT_EQ(nullptr, out);
}

TEST(ZipTest, BadCCZHeaders) {
    lumira_testing::TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    CCFileUtils::sharedFileUtils()->setPopupNotify(false);
    const std::string cases[] = {
        std::string("CCZ!\0\0\0\3\0\0\0\0\0\0\0\6xxxxxx", 22),  // version 3
        std::string("CCZ!\0\1\0\2\0\0\0\0\0\0\0\6xxxxxx", 22),  // not zlib
        std::string("CCZ!\0\0\0\2\0\0\0\0\0\0\0\6xxxxxx", 22),  // damaged stream
        std::string("CCZ!\0\0", 6),                             // short header
        "PLAIN TEXT FILE!",
        std::string("CCZ!\0\0\0\2\0\0\0\0\x7f\xff\xff\xffxxxx", 20),  // claims 2 GiB
    };
    int i = 0;
    for (const std::string& bytes : cases) {
        const std::string name = "c" + std::to_string(i++) + ".ccz";
        lumira_testing::writeFile(dir / name, bytes);
        unsigned char* out = nullptr;
        EXPECT_EQ(-1, ZipUtils::ccInflateCCZFile(name.c_str(), &out)) << name;
        EXPECT_EQ(nullptr, out);
    }
}

TEST(ZipTest, CCZAtZlibsBestRatioInflates) {
    lumira_testing::TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    const std::string zeros(16 << 20, '\0');
    uLongf packedLength = compressBound(zeros.size());
    std::string packed(packedLength, '\0');
    ASSERT_EQ(Z_OK, compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedLength,
                              reinterpret_cast<const Bytef*>(zeros.data()), zeros.size(), 9));
    packed.resize(packedLength);
    std::string header("CCZ!\0\0\0\2\0\0\0\0", 12);
    for (int shift = 24; shift >= 0; shift -= 8) {
        header.push_back(static_cast<char>((zeros.size() >> shift) & 0xFF));
    }
    lumira_testing::writeFile(dir / "zeros.ccz", header + packed);
    unsigned char* out = nullptr;
    ASSERT_EQ(static_cast<int>(zeros.size()), ZipUtils::ccInflateCCZFile("zeros.ccz", &out));
    EXPECT_EQ(zeros, std::string(reinterpret_cast<char*>(out), zeros.size()));
    delete[] out;
}

TEST(ZipTest, GZipFiles) {
    lumira_testing::TempDir dir;
    struct Case {
        const char* name;
        const char* content;  // gzip-compressed into the file; null: an empty file
        int length;
    };
    const Case cases[] = {
        {"text.gz", "hello", 5},
        {"empty.gz", "", 0},      // a gzip stream of nothing
        {"zero.gz", nullptr, 0},  // no bytes at all
        {"missing.gz", nullptr, -1},
    };
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        if (c.content) {
            gzFile gz = gzopen(path.c_str(), "wb");
            ASSERT_NE(nullptr, gz);
            gzwrite(gz, c.content, static_cast<unsigned>(std::strlen(c.content)));
            gzclose(gz);
        } else if (c.length == 0) {
            lumira_testing::writeFile(path, "");
        }
        unsigned char* out = nullptr;
        ASSERT_EQ(c.length, ZipUtils::ccInflateGZipFile(path.c_str(), &out)) << c.name;
        if (c.length < 0) {
            EXPECT_EQ(nullptr, out) << c.name;
            continue;
        }
        ASSERT_NE(nullptr, out) << c.name;
        EXPECT_EQ(std::string(c.content ? c.content : ""),
                  std::string(reinterpret_cast<char*>(out), static_cast<size_t>(c.length)))
            << c.name;
        delete[] out;
    }
}

}  // namespace
