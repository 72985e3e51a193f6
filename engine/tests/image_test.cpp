// CCImage: each file format decoded to its pixels (plain and encrypted),
// saved and read back, and broken or oversized files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "image_fixtures.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
using engine_testing::gradient;
using lumira_testing::TempDir;

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 12;

// The expected pixel: straight RGBA premultiplied when the image keeps alpha.
std::vector<int> expected(const std::vector<unsigned char>& rgba, int i, bool alpha) {
    const unsigned char* p = &rgba[static_cast<size_t>(i) * 4];
    if (!alpha) return {p[0], p[1], p[2]};
    return {(p[0] * p[3] + 127) / 255, (p[1] * p[3] + 127) / 255, (p[2] * p[3] + 127) / 255, p[3]};
}

// Every pixel within `tolerance` of the picture's.
::testing::AssertionResult showsPicture(CCImage* image, const std::vector<unsigned char>& rgba, bool alpha,
                                        int tolerance) {
    if (image->getWidth() != kWidth || image->getHeight() != kHeight) {
        return ::testing::AssertionFailure() << "size " << image->getWidth() << " x " << image->getHeight();
    }
    if (image->hasAlpha() != alpha || image->isPremultipliedAlpha() != alpha) {
        return ::testing::AssertionFailure() << "alpha " << image->hasAlpha() << ", premultiplied "
                                             << image->isPremultipliedAlpha();
    }
    const int channels = alpha ? 4 : 3;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const std::vector<int> want = expected(rgba, i, alpha);
        for (int c = 0; c < channels; ++c) {
            const int got = image->getData()[i * channels + c];
            if (std::abs(got - want[c]) > tolerance) {
                return ::testing::AssertionFailure()
                       << "pixel " << i << " channel " << c << ": " << got << ", expected " << want[c];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);
    }
    void TearDown() override { CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign(); }

    TempDir dir;
};

struct FormatCase {
    const char* name;
    std::string bytes;
    bool alpha;
    int tolerance;  // lossy coders round
};

TEST_F(ImageTest, EachFormatDecodesToItsPixelsPlainAndEncrypted) {
    const std::vector<unsigned char> opaque = gradient(kWidth, kHeight);
    const std::vector<unsigned char> translucent = gradient(kWidth, kHeight, 200);
    CCImage* raw = new CCImage();
    ASSERT_TRUE(raw->initWithImageData(const_cast<unsigned char*>(translucent.data()),
                                       static_cast<int>(translucent.size()), CCImage::kFmtRawData, kWidth, kHeight));
    ASSERT_TRUE(raw->saveToFile((dir / "made.png").c_str(), false));
    raw->release();
    const FormatCase cases[] = {
        {"a.png", lumira_testing::readFile(dir / "made.png"), true, 0},
        {"a.jpg", engine_testing::encodeJpeg(opaque, kWidth, kHeight), false, 4},
        {"lossless.webp", engine_testing::encodeWebp(translucent, kWidth, kHeight, true, true), true, 0},
        {"lossy.webp", engine_testing::encodeWebp(opaque, kWidth, kHeight, false, false), false, 12},
        {"rgb.tif", engine_testing::encodeTiff(opaque, kWidth, kHeight, false), false, 0},
        {"rgba.tif", engine_testing::encodeTiff(translucent, kWidth, kHeight, true), true, 1},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const std::vector<unsigned char>& picture = c.alpha ? translucent : opaque;
        lumira_testing::writeFile(dir / c.name, c.bytes);
        lumira_testing::writeFile(dir / (std::string("enc-") + c.name), crypto_testing::encryptConfigured(c.bytes));
        // The format given is a hint: the bytes decide.
        for (const std::string& name : {std::string(c.name), "enc-" + std::string(c.name)}) {
            CCImage* image = new CCImage();
            EXPECT_TRUE(image->initWithImageFile(name.c_str(), CCImage::kFmtPng)) << name;
            EXPECT_TRUE(showsPicture(image, picture, c.alpha, c.tolerance)) << name;
            image->release();
            image = new CCImage();
            EXPECT_TRUE(image->initWithImageFileThreadSafe((dir / name).c_str())) << name;
            EXPECT_TRUE(showsPicture(image, picture, c.alpha, c.tolerance)) << name;
            image->release();
        }
        CCImage* image = new CCImage();
        std::string bytes = c.bytes;
        EXPECT_TRUE(image->initWithImageData(&bytes[0], static_cast<int>(bytes.size())));
        EXPECT_EQ(kWidth * kHeight, image->getDataLen());
        EXPECT_EQ(8, image->getBitsPerComponent());
        image->release();
    }
}

TEST_F(ImageTest, SavedFilesReadBackAsTheySaved) {
    const std::vector<unsigned char> translucent = gradient(kWidth, kHeight, 200);
    CCImage* source = new CCImage();
    ASSERT_TRUE(source->initWithImageData(const_cast<unsigned char*>(translucent.data()),
                                          static_cast<int>(translucent.size()), CCImage::kFmtRawData, kWidth, kHeight));
    ASSERT_TRUE(source->saveToFile((dir / "straight.png").c_str(), false));
    source->release();
    // A decoded image is premultiplied; what it saves holds straight alpha
    // again, so saving and loading keeps its pixels.
    CCImage* loaded = new CCImage();
    ASSERT_TRUE(loaded->initWithImageFile("straight.png"));
    ASSERT_TRUE(loaded->isPremultipliedAlpha());
    struct SaveCase {
        const char* name;
        bool toRGB;
        bool alphaBack;
        int tolerance;
    } cases[] = {
        {"again.png", false, true, 1},
        {"flat.png", true, false, 0},
        // A JPEG has no alpha; its colour is halved in resolution.
        {"photo.jpg", false, false, 8},
        {"PHOTO.JPEG", true, false, 8},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(loaded->saveToFile((dir / c.name).c_str(), c.toRGB));
        CCImage* back = new CCImage();
        ASSERT_TRUE(back->initWithImageFile(c.name));
        EXPECT_EQ(c.alphaBack, back->hasAlpha());
        const int channels = c.alphaBack ? 4 : 3;
        int worst = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            const std::vector<int> want = expected(translucent, i, true);
            for (int ch = 0; ch < channels; ++ch) {
                worst = std::max(worst, std::abs(want[ch] - back->getData()[i * channels + ch]));
            }
        }
        EXPECT_LE(worst, c.tolerance);
        back->release();
    }
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(loaded->saveToFile((dir / "picture.bmp").c_str()));
    EXPECT_FALSE(loaded->saveToFile(nullptr));
    EXPECT_FALSE(loaded->saveToFile((dir / "no/such/dir/a.jpg").c_str()));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("picture.bmp")) << log;
    loaded->release();
}

// Oversized images of every format (one pixel past the limit) and broken
// ones: false, one console line each.
TEST_F(ImageTest, BrokenAndOversizedFilesAreRefusedWithOneLine) {
    const std::vector<unsigned char> wide = gradient(8193, 1);
    const std::vector<unsigned char> small = gradient(kWidth, kHeight, 200);
    const std::string jpeg = engine_testing::encodeJpeg(small, kWidth, kHeight);
    const std::string webp = engine_testing::encodeWebp(small, kWidth, kHeight, false, true);
    const std::string tiff = engine_testing::encodeTiff(small, kWidth, kHeight, true);
    CCImage* png = new CCImage();
    png->initWithImageData(const_cast<unsigned char*>(small.data()), static_cast<int>(small.size()),
                           CCImage::kFmtRawData, kWidth, kHeight);
    png->saveToFile((dir / "small.png").c_str(), false);
    png->release();
    const std::string pngBytes = lumira_testing::readFile(dir / "small.png");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"wide JPEG", engine_testing::encodeJpeg(wide, 8193, 1)},
        {"wide WebP", engine_testing::encodeWebp(wide, 8193, 1, true, false)},
        {"wide TIFF", engine_testing::encodeTiff(wide, 8193, 1, false)},
        {"cut PNG", pngBytes.substr(0, pngBytes.size() / 2)},
        {"cut WebP", webp.substr(0, webp.size() / 2)},
        {"cut TIFF", tiff.substr(0, tiff.size() / 2)},
        {"JPEG start only", jpeg.substr(0, 3)},
        {"JPEG header without data", jpeg.substr(0, 20)},
        {"WebP signature only", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16)},
        {"TIFF signature only", std::string("II*\0\x08\0\0\0", 8)},
        {"big-endian TIFF signature only", std::string("MM\0*\0\0\0\x08", 8)},
        {"no known signature", "GIF89a and more bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.bytes.empty());
        std::string bytes = c.bytes;
        CCImage* image = new CCImage();
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(image->initWithImageData(&bytes[0], static_cast<int>(bytes.size())));
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(1, std::count(log.begin(), log.end(), '\n')) << log;
        EXPECT_EQ(nullptr, image->getData());
        image->release();
    }
}

}  // namespace
