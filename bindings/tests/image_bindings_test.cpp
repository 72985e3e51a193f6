// Images and textures from Lua: CCImage with its format constants, the
// texture cache's asynchronous loading with a script handler, PVR textures
// and the texture settings, and the argument rules of these bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "image_fixtures.h"
#include "script_errors.h"
#include "script_host.h"
#include "temp_dir.h"

using bindings_testing::argError;
using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;

namespace {

class ImageBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        lumira_testing::writeFile(dir / "photo.jpg",
                                  engine_testing::encodeJpeg(engine_testing::gradient(12, 8), 12, 8));
        lumira_testing::writeFile(
            dir / "alpha.webp",
            engine_testing::encodeWebp(engine_testing::gradient(6, 4, 128), 6, 4, true, true));
        lumira_testing::writeFile(
            dir / "mask.pvr.ccz",
            engine_testing::ccz(engine_testing::pvr3(engine_testing::pvr3Channels("a", 8), 2, 2, 1, "\x01\x02\x03\x04")));
    }
    void TearDown() override {
        cocos2d::CCTextureCache::purgeSharedTextureCache();
        HeadlessGLTest::TearDown();
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

TEST_F(ImageBindings, ImagesLoadSaveAndKnowTheirFormatConstants) {
    EXPECT_EQ("0 1 2 3 4 5", host.eval("CCImage.kFmtJpg .. ' ' .. CCImage.kFmtPng .. ' ' .. CCImage.kFmtTiff .. ' ' .."
                                       " CCImage.kFmtWebp .. ' ' .. CCImage.kFmtRawData .. ' ' .. CCImage.kFmtUnKnown"));
    EXPECT_EQ("51 17", host.eval("CCImage.kAlignCenter .. ' ' .. CCImage.kAlignTopLeft"));
    EXPECT_EQ("8 9", host.eval("kCCTexture2DPixelFormat_PVRTC4 .. ' ' .. kCCTexture2DPixelFormat_PVRTC2"));
    EXPECT_EQ("12 8 false 96",
              host.outcome("image = CCImage:new()"
                           " local ok = image:initWithImageFile('photo.jpg', CCImage.kFmtJpg)"
                           " assert(ok)"
                           " return image:getWidth() .. ' ' .. image:getHeight() .. ' ' .. tostring(image:hasAlpha())"
                           "   .. ' ' .. image:getDataLen()"));
    // Saved as PNG with its alpha, then read back from the bytes of the file.
    EXPECT_EQ("true 6 4 true true",
              host.outcome("local webp = CCImage:new() webp:initWithImageFile('alpha.webp')"
                           " local saved = webp:saveToFile('" + dir / "copy.png" + "', false)"
                           " webp:release()"
                           " local f = io.open('" + dir / "copy.png" + "', 'rb') local bytes = f:read('*a') f:close()"
                           " local back = CCImage:new()"
                           " local ok = back:initWithImageData(bytes, #bytes)"
                           " local r = tostring(saved) .. ' ' .. back:getWidth() .. ' ' .. back:getHeight() .. ' ' .."
                           "   tostring(back:hasAlpha()) .. ' ' .. tostring(back:isPremultipliedAlpha())"
                           " back:release() return r"));
    // A length past the bytes, or no bytes, is refused, not read.
    EXPECT_EQ("false false", host.outcome("local i = CCImage:new()"
                                          " local r = tostring(i:initWithImageData('abc', 4)) .. ' ' .."
                                          "   tostring(i:initWithImageData(nil, 4))"
                                          " i:release() return r"));
    // A texture from the image, under a key.
    EXPECT_EQ("12", host.outcome("local t = CCTextureCache:sharedTextureCache():addUIImage(image, 'photo-key')"
                                 " image:release() return t:getPixelsWide()"));
    ASSERT_EQ("", host.run("probe = CCImage:new()"));
    EXPECT_EQ(argError("initWithImageFile", 2, "table", "string"), host.outcome("probe:initWithImageFile({})"));
    EXPECT_EQ(argError("saveToFile", 3, "number", "boolean"), host.outcome("probe:saveToFile('a.png', 1)"));
    ASSERT_EQ("", host.run("probe:release()"));
}

TEST_F(ImageBindings, AsyncImagesReachTheScriptHandlerAsTextures) {
    ASSERT_EQ("", host.run("log = {}"
                           " local cache = CCTextureCache:sharedTextureCache()"
                           " for _, name in ipairs({'photo.jpg', 'mask.pvr.ccz', 'missing.png'}) do"
                           "   cache:addImageAsync(name, function(texture)"
                           "     if texture then"
                           "       local sprite = CCSprite:createWithTexture(texture)"
                           "       log[#log + 1] = name .. ' ' .. texture:getPixelsWide() .. ' ' .."
                           "         sprite:getContentSize().width"
                           "     else"
                           "       log[#log + 1] = name .. ' nil'"
                           "     end"
                           "   end)"
                           " end"));
    EXPECT_EQ("", host.eval("table.concat(log, ',')"));
    cocos2d::CCTextureCache* cache = cocos2d::CCTextureCache::sharedTextureCache();
    ::testing::internal::CaptureStdout();
    for (int frames = 0; cache->isLoadingAsync() && frames < 100; ++frames) {
        ASSERT_TRUE(cache->waitForAsyncImage(10000));
        drawFrame();
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("photo.jpg 12 12,mask.pvr.ccz 2 2,missing.png nil", host.eval("table.concat(log, ',')"));
    // Cached: at once.
    EXPECT_EQ("photo.jpg 12 12", host.outcome("local r CCTextureCache:sharedTextureCache():addImageAsync('photo.jpg',"
                                              " function(t) r = 'photo.jpg ' .. t:getPixelsWide() .. ' 12' end)"
                                              " return r"));
    EXPECT_EQ(argError("addImageAsync", 3, "nil", "value"),
              host.outcome("CCTextureCache:sharedTextureCache():addImageAsync('photo.jpg', nil)"));
}

TEST_F(ImageBindings, TextureSettingsAndPvrFiles) {
    EXPECT_EQ("true 8 true",
              host.outcome("local t = CCTextureCache:sharedTextureCache():addPVRImage('mask.pvr.ccz')"
                           " return tostring(t:getPixelFormat() == kCCTexture2DPixelFormat_A8) .. ' ' .."
                           " t:bitsPerPixelForFormat() .. ' ' .. tostring(t:getName() > 0)"));
    EXPECT_EQ("6", host.outcome("CCTexture2D:setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444)"
                                " local f = CCTexture2D:defaultAlphaPixelFormat()"
                                " CCTexture2D:setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_Default)"
                                " return f"));
    EXPECT_EQ("", host.run("CCTexture2D:PVRImagesHavePremultipliedAlpha(true)"
                           " CCTexture2D:PVRImagesHavePremultipliedAlpha(false)"));
    EXPECT_EQ(argError("PVRImagesHavePremultipliedAlpha", 2, "number", "boolean"),
              host.outcome("CCTexture2D:PVRImagesHavePremultipliedAlpha(1)"));
}

}  // namespace
