// Textures from files: PVR textures of each pixel format (plain, CCZ,
// encrypted, legacy header, mipmaps) and broken ones, texture parameters
// read back from GL, the default pixel format of images, the texture
// cache's asynchronous loading and its removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "gl_test_support.h"
#include "image_fixtures.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;
using lumira_testing::TempDir;
using lumira_testing::writeFile;

namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

class TextureTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);
    }
    void TearDown() override {
        CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        CCTextureCache::purgeSharedTextureCache();
        HeadlessGLTest::TearDown();
    }

    // The texture drawn over the frame cleared to `clear`, read back.
    void drawOver(CCTexture2D* texture, float clear) {
        texture->setAliasTexParameters();
        glClearColor(clear, clear, clear, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        texture->drawInRect(CCRect(0, 0, kWidth, kHeight));
        readBack();
    }

    // A 2 x 2 texture drawn over the frame shows one texel a quarter.
    void expectQuarters(const Pixel& topLeft, const Pixel& topRight, const Pixel& bottomLeft,
                        const Pixel& bottomRight) {
        EXPECT_TRUE(near(topLeft, at(10, kHeight - 10)));
        EXPECT_TRUE(near(topRight, at(kWidth - 10, kHeight - 10)));
        EXPECT_TRUE(near(bottomLeft, at(10, 10)));
        EXPECT_TRUE(near(bottomRight, at(kWidth - 10, 10)));
    }

    static GLint parameter(CCTexture2D* texture, GLenum name) {
        ccGLBindTexture2D(texture->getName());
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    TempDir dir;
};

// Each 2 x 2 texel file, texels top left, top right, bottom left, bottom
// right; 16-bit texels are little-endian with the first channel highest.
TEST_F(TextureTest, PvrFilesOfEachPixelFormatDrawTheirTexels) {
    using engine_testing::pvr3;
    using engine_testing::pvr3Channels;
    struct Case {
        const char* name;
        std::string file;
        CCTexture2DPixelFormat format;
        float clear;
        Pixel topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"rgba8888.pvr",
         pvr3(pvr3Channels("rgba", 8, 8, 8, 8), 2, 2, 1,
              bytes({255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255})),
         kCCTexture2DPixelFormat_RGBA8888, 0, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
        {"bgra8888.pvr",
         pvr3(pvr3Channels("bgra", 8, 8, 8, 8), 2, 2, 1,
              bytes({0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 10, 20, 30, 255})),
         kCCTexture2DPixelFormat_RGBA8888, 0, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {30, 20, 10, 255}},
        {"rgba4444.pvr",
         pvr3(pvr3Channels("rgba", 4, 4, 4, 4), 2, 2, 1, bytes({0x0F, 0xF0, 0x0F, 0x08, 0xFF, 0x00, 0x4F, 0x44})),
         kCCTexture2DPixelFormat_RGBA4444, 0, {255, 0, 0, 255}, {0, 136, 0, 255}, {0, 0, 255, 255}, {68, 68, 68, 255}},
        {"rgb565.pvr", pvr3(pvr3Channels("rgb", 5, 6, 5), 2, 2, 1, bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF})),
         kCCTexture2DPixelFormat_RGB565, 0, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
        {"rgb888.pvr", pvr3(pvr3Channels("rgb", 8, 8, 8), 2, 2, 1, bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9})),
         kCCTexture2DPixelFormat_RGB888, 0, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 255}},
        // Alpha textures sample as black with their alpha: over white.
        {"a8.pvr", pvr3(pvr3Channels("a", 8), 2, 2, 1, bytes({255, 128, 0, 64})), kCCTexture2DPixelFormat_A8, 1,
         {0, 0, 0, 255}, {127, 127, 127, 255}, {255, 255, 255, 255}, {191, 191, 191, 255}},
        {"l8.pvr", pvr3(pvr3Channels("l", 8), 2, 2, 1, bytes({255, 128, 0, 64})), kCCTexture2DPixelFormat_I8, 0,
         {255, 255, 255, 255}, {128, 128, 128, 255}, {0, 0, 0, 255}, {64, 64, 64, 255}},
        {"la88.pvr", pvr3(pvr3Channels("la", 8, 8), 2, 2, 1, bytes({255, 255, 128, 255, 0, 255, 64, 255})),
         kCCTexture2DPixelFormat_AI88, 0, {255, 255, 255, 255}, {128, 128, 128, 255}, {0, 0, 0, 255},
         {64, 64, 64, 255}},
        // The legacy header: OpenGL RGBA 4444 (0x10), with metadata-free data.
        {"legacy4444.pvr", engine_testing::pvr2(0x10, 2, 2, 0, bytes({0x0F, 0xF0, 0x0F, 0x08, 0xFF, 0x00, 0x4F, 0x44}), 16),
         kCCTexture2DPixelFormat_RGBA4444, 0, {255, 0, 0, 255}, {0, 136, 0, 255}, {0, 0, 255, 255}, {68, 68, 68, 255}},
        // Metadata between the header and the data is skipped.
        {"metadata.pvr",
         pvr3(pvr3Channels("rgb", 5, 6, 5), 2, 2, 1, bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF}), 0,
              std::string(12, '\x7f')),
         kCCTexture2DPixelFormat_RGB565, 0, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / c.name, c.file);
        writeFile(dir / (std::string(c.name) + ".ccz"), engine_testing::ccz(c.file));
        writeFile(dir / (std::string("enc-") + c.name + ".ccz"),
                  crypto_testing::encryptConfigured(engine_testing::ccz(c.file)));
        for (const std::string& name :
             {std::string(c.name), std::string(c.name) + ".ccz", std::string("enc-") + c.name + ".ccz"}) {
            CCTexture2D* texture = new CCTexture2D();
            ASSERT_TRUE(texture->initWithPVRFile(name.c_str())) << name;
            EXPECT_EQ(c.format, texture->getPixelFormat());
            EXPECT_EQ(2u, texture->getPixelsWide());
            EXPECT_FALSE(texture->hasMipmaps());
            drawOver(texture, c.clear);
            expectQuarters(c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
            texture->release();
        }
        // The cache tells a PVR file by its content.
        CCTexture2D* cached = CCTextureCache::sharedTextureCache()->addImage((std::string(c.name) + ".ccz").c_str());
        ASSERT_NE(nullptr, cached);
        EXPECT_EQ(c.format, cached->getPixelFormat());
        EXPECT_EQ(cached, CCTextureCache::sharedTextureCache()->addPVRImage((std::string(c.name) + ".ccz").c_str()));
    }
}

TEST_F(TextureTest, PvrMipmapsPremultipliedAlphaAndRefusals) {
    using engine_testing::pvr3;
    using engine_testing::pvr3Channels;
    // 4 x 4, 2 x 2 and 1 x 1 levels: a whole chain.
    const std::string levels = std::string(64, '\x40') + std::string(16, '\x80') + std::string(4, '\xff');
    writeFile(dir / "chain.pvr", pvr3(pvr3Channels("rgba", 8, 8, 8, 8), 4, 4, 3, levels, 0x02));
    CCTexture2D* chain = new CCTexture2D();
    ASSERT_TRUE(chain->initWithPVRFile("chain.pvr"));
    EXPECT_TRUE(chain->hasMipmaps());
    EXPECT_TRUE(chain->hasPremultipliedAlpha());  // the file's flag
    EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, parameter(chain, GL_TEXTURE_MIN_FILTER));
    chain->release();
    // Two levels stop short of 1 x 1: GLES 2 would sample black, so only the
    // top level is used.
    writeFile(dir / "short.pvr", pvr3(pvr3Channels("rgba", 8, 8, 8, 8), 4, 4, 2, levels.substr(0, 80)));
    CCTexture2D* shortChain = new CCTexture2D();
    ASSERT_TRUE(shortChain->initWithPVRFile("short.pvr"));
    EXPECT_FALSE(shortChain->hasMipmaps());
    EXPECT_FALSE(shortChain->hasPremultipliedAlpha());
    shortChain->release();
    // The legacy header cannot tell: the setting does.
    writeFile(dir / "legacy.pvr", engine_testing::pvr2(0x12, 1, 1, 0, bytes({1, 2, 3, 4}), 32));
    for (bool premultiplied : {true, false}) {
        CCTexture2D::PVRImagesHavePremultipliedAlpha(premultiplied);
        CCTexture2D* legacy = new CCTexture2D();
        ASSERT_TRUE(legacy->initWithPVRFile("legacy.pvr"));
        EXPECT_EQ(premultiplied, legacy->hasPremultipliedAlpha());
        legacy->release();
    }

    const uint64_t rgba = pvr3Channels("rgba", 8, 8, 8, 8);
    const std::string pixel = bytes({1, 2, 3, 4});
    std::string deep = pvr3(rgba, 1, 1, 1, pixel);
    deep[32] = 2;  // depth 2
    std::string hugeMetadata = pvr3(rgba, 1, 1, 1, pixel);
    hugeMetadata[48] = '\xff';
    hugeMetadata[51] = '\x7f';
    const struct {
        const char* what;
        std::string file;
        const char* line;
    } refused[] = {
        {"PVRTC 4 bpp RGBA (no PVRTC in this GL)", pvr3(3, 8, 8, 1, std::string(32, '\0')),
         "GL_IMG_texture_compression_pvrtc"},
        {"PVRTC, not square", pvr3(3, 16, 8, 1, std::string(64, '\0')), "square"},
        {"sides past the limit", pvr3(rgba, 8193, 1, 1, std::string(8193 * 4, '\0')), "refused"},
        {"header claims 8192 x 8192 over 4 bytes", pvr3(rgba, 8192, 8192, 1, pixel), "shorter"},
        {"more levels than sides allow", pvr3(rgba, 1, 1, 2, pixel + pixel), "levels"},
        {"no level", pvr3(rgba, 1, 1, 0, pixel), "no levels"},
        {"data short of its levels", pvr3(rgba, 2, 2, 1, pixel), "shorter"},
        {"metadata past the end", hugeMetadata, "header"},
        {"a depth", deep, "2D"},
        {"float channels", pvr3(pvr3Channels("r", 32), 1, 1, 1, pixel), "format"},
        {"unknown legacy type", engine_testing::pvr2(0x14, 1, 1, 0, bytes({1, 2}), 16), "format"},
        {"not a PVR file", std::string(64, 'x'), "not a PVR"},
        {"CCZ that does not inflate", "CCZ!" + std::string(12, '\0') + "garbage", "CCZ"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        writeFile(dir / "bad.pvr", c.file);
        CCTexture2D* texture = new CCTexture2D();
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(texture->initWithPVRFile("bad.pvr"));
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, log.find(c.line)) << log;
        EXPECT_EQ(0u, texture->getName());
        texture->release();
    }
    CCTexture2D::PVRImagesHavePremultipliedAlpha(false);
}

TEST_F(TextureTest, TexParametersReadBackFromGL) {
    const unsigned char pixels[4 * 4 * 4] = {};
    CCTexture2D* pot = new CCTexture2D();
    ASSERT_TRUE(pot->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 4, 4, CCSize(4, 4)));
    EXPECT_EQ(GL_LINEAR, parameter(pot, GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_CLAMP_TO_EDGE, parameter(pot, GL_TEXTURE_WRAP_S));
    pot->setAliasTexParameters();
    EXPECT_EQ(GL_NEAREST, parameter(pot, GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_NEAREST, parameter(pot, GL_TEXTURE_MAG_FILTER));
    pot->setAntiAliasTexParameters();
    EXPECT_EQ(GL_LINEAR, parameter(pot, GL_TEXTURE_MIN_FILTER));
    EXPECT_EQ(GL_LINEAR, parameter(pot, GL_TEXTURE_MAG_FILTER));
    pot->generateMipmap();
    EXPECT_TRUE(pot->hasMipmaps());
    pot->setAntiAliasTexParameters();
    EXPECT_EQ(GL_LINEAR_MIPMAP_NEAREST, parameter(pot, GL_TEXTURE_MIN_FILTER));
    pot->setAliasTexParameters();
    EXPECT_EQ(GL_NEAREST_MIPMAP_NEAREST, parameter(pot, GL_TEXTURE_MIN_FILTER));
    ccTexParams repeat = {GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_MIRRORED_REPEAT};
    pot->setTexParameters(&repeat);
    EXPECT_EQ(GL_REPEAT, parameter(pot, GL_TEXTURE_WRAP_S));
    EXPECT_EQ(GL_MIRRORED_REPEAT, parameter(pot, GL_TEXTURE_WRAP_T));
    pot->release();

    // Not a power of two: no mipmaps and no repeat, one line each.
    CCTexture2D* npot = new CCTexture2D();
    ASSERT_TRUE(npot->initWithData(pixels, kCCTexture2DPixelFormat_RGBA8888, 3, 4, CCSize(3, 4)));
    ::testing::internal::CaptureStdout();
    npot->generateMipmap();
    npot->setTexParameters(&repeat);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(2, std::count(log.begin(), log.end(), '\n')) << log;
    EXPECT_FALSE(npot->hasMipmaps());
    EXPECT_EQ(GL_CLAMP_TO_EDGE, parameter(npot, GL_TEXTURE_WRAP_S));
    npot->release();
}

// A 2 x 2 PNG with alpha (red, half green, blue at alpha 128, white) in each
// default pixel format, drawn over black: the blue texel is premultiplied to
// 128 with alpha 128, which over black shows 128.
TEST_F(TextureTest, TheDefaultAlphaPixelFormatConvertsImagesWithAlpha) {
    const std::vector<unsigned char> rgba = {255, 0, 0, 255, 0, 128, 0, 255, 0, 0, 255, 128, 255, 255, 255, 255};
    ASSERT_TRUE(engine_testing::writePng(dir / "alpha.png", 2, 2, rgba));
    const struct {
        CCTexture2DPixelFormat format;
        Pixel topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {kCCTexture2DPixelFormat_RGBA8888, {255, 0, 0, 255}, {0, 128, 0, 255}, {0, 0, 128, 255}, {255, 255, 255, 255}},
        // 4 bits: 128 keeps its top nibble, 8 * 17.
        {kCCTexture2DPixelFormat_RGBA4444, {255, 0, 0, 255}, {0, 136, 0, 255}, {0, 0, 136, 255}, {255, 255, 255, 255}},
        // 6 bits of green (32 / 63), 5 of blue (16 / 31); no alpha.
        {kCCTexture2DPixelFormat_RGB565, {255, 0, 0, 255}, {0, 130, 0, 255}, {0, 0, 132, 255}, {255, 255, 255, 255}},
        {kCCTexture2DPixelFormat_A8, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        CCTexture2D::setDefaultAlphaPixelFormat(c.format);
        EXPECT_EQ(c.format, CCTexture2D::defaultAlphaPixelFormat());
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage("alpha.png");
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.format, texture->getPixelFormat());
        drawOver(texture, 0);
        expectQuarters(c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
        CCTextureCache::sharedTextureCache()->removeTexture(texture);
    }
    // Images without alpha stay RGB888 whatever the setting.
    writeFile(dir / "opaque.jpg", engine_testing::encodeJpeg(engine_testing::gradient(4, 4), 4, 4));
    CCTexture2D* opaque = CCTextureCache::sharedTextureCache()->addImage("opaque.jpg");
    ASSERT_NE(nullptr, opaque);
    EXPECT_EQ(kCCTexture2DPixelFormat_RGB888, opaque->getPixelFormat());
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_Default);
}

// Records each texture handed to it, and on which thread.
class Receiver : public CCObject {
public:
    void loaded(CCObject* texture) {
        textures.push_back(static_cast<CCTexture2D*>(texture));
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
    }
    std::vector<CCTexture2D*> textures;
    bool onMainThread = true;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(TextureTest, AsyncImagesDecodeOnTheWorkerAndArriveInALaterFrame) {
    const std::vector<unsigned char> picture = engine_testing::gradient(8, 6, 255);
    writeFile(dir / "a.jpg", engine_testing::encodeJpeg(picture, 8, 6));
    writeFile(dir / "b.webp", crypto_testing::encryptConfigured(engine_testing::encodeWebp(picture, 8, 6, true, true)));
    writeFile(dir / "c.pvr.ccz", engine_testing::ccz(engine_testing::pvr3(engine_testing::pvr3Channels("a", 8), 3, 1,
                                                                            1, bytes({1, 2, 3}))));
    writeFile(dir / "broken.png", "\x89PNG\r\n\x1a\nbroken");
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    auto* receiver = new Receiver();
    const SEL_CallFuncO selector = callfuncO_selector(Receiver::loaded);
    for (const char* name : {"a.jpg", "b.webp", "a.jpg", "c.pvr.ccz", "broken.png", "missing.png"}) {
        cache->addImageAsync(name, receiver, selector);
    }
    EXPECT_TRUE(receiver->textures.empty());
    EXPECT_EQ(7u, receiver->retainCount());  // held until called
    EXPECT_TRUE(cache->isLoadingAsync());
    ::testing::internal::CaptureStdout();
    int frames = 0;
    while (cache->isLoadingAsync() && frames < 100) {
        ASSERT_TRUE(cache->waitForAsyncImage(10000));
        drawFrame();
        ++frames;
    }
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(cache->isLoadingAsync());
    ASSERT_EQ(6u, receiver->textures.size());
    EXPECT_TRUE(receiver->onMainThread);
    EXPECT_EQ(1u, receiver->retainCount());
    // In the order the files were asked for; a file asked for twice is
    // decoded once and both are told.
    CCTexture2D* a = cache->textureForKey("a.jpg");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, receiver->textures[0]);
    EXPECT_EQ(a, receiver->textures[1]);
    EXPECT_EQ(8u, a->getPixelsWide());
    EXPECT_EQ(kCCTexture2DPixelFormat_RGB888, a->getPixelFormat());
    EXPECT_EQ(cache->textureForKey("b.webp"), receiver->textures[2]);
    ASSERT_NE(nullptr, receiver->textures[2]);
    EXPECT_EQ(kCCTexture2DPixelFormat_A8, receiver->textures[3]->getPixelFormat());
    EXPECT_EQ(nullptr, receiver->textures[4]);
    EXPECT_EQ(nullptr, receiver->textures[5]);
    EXPECT_NE(std::string::npos, log.find("missing.png")) << log;

    // A cached texture is handed over at once.
    cache->addImageAsync("a.jpg", receiver, selector);
    ASSERT_EQ(7u, receiver->textures.size());
    EXPECT_EQ(a, receiver->textures[6]);

    // Dropping the cache while files load drops their callbacks uncalled.
    writeFile(dir / "d.jpg", engine_testing::encodeJpeg(picture, 8, 6));
    cache->addImageAsync("d.jpg", receiver, selector);
    EXPECT_EQ(2u, receiver->retainCount());
    CCTextureCache::purgeSharedTextureCache();
    EXPECT_EQ(1u, receiver->retainCount());
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ(7u, receiver->textures.size());
    receiver->release();
}

TEST_F(TextureTest, CacheRemovalsAndTheDump) {
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    const std::vector<unsigned char> picture = engine_testing::gradient(4, 2, 255);
    for (const char* name : {"a.png", "b.png", "c.png", "d.png"}) {
        ASSERT_TRUE(engine_testing::writePng(dir / name, 4, 2, picture));
        ASSERT_NE(nullptr, cache->addImage(name));
    }
    CCTexture2D* b = cache->textureForKey("b.png");
    CCTexture2D* c = cache->textureForKey("c.png");
    b->retain();
    c->retain();

    ::testing::internal::CaptureStdout();
    cache->dumpCachedTextureInfo();
    std::string log = ::testing::internal::GetCapturedStdout();
    // One line a texture (4 x 2 x 4 bytes) and the total.
    EXPECT_EQ(5, std::count(log.begin(), log.end(), '\n')) << log;
    EXPECT_NE(std::string::npos, log.find("b.png\" rc=2")) << log;
    EXPECT_NE(std::string::npos, log.find("4 textures")) << log;

    cache->removeTexture(b);  // by texture
    EXPECT_EQ(nullptr, cache->textureForKey("b.png"));
    EXPECT_EQ(1u, b->retainCount());
    cache->removeTextureForKey("a.png");  // by key
    EXPECT_EQ(nullptr, cache->textureForKey("a.png"));
    cache->removeTexture(nullptr);
    cache->removeTextureForKey(nullptr);
    cache->removeTextureForKey("never.png");
    cache->removeUnusedTextures();  // d is only the cache's; c is held
    EXPECT_EQ(nullptr, cache->textureForKey("d.png"));
    EXPECT_EQ(c, cache->textureForKey("c.png"));
    cache->removeAllTextures();
    EXPECT_EQ(nullptr, cache->textureForKey("c.png"));
    EXPECT_EQ(1u, c->retainCount());
    ::testing::internal::CaptureStdout();
    cache->dumpCachedTextureInfo();
    log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("0 textures")) << log;
    b->release();
    c->release();
}

}  // namespace
