// Headless drawing for the shader sprites: a running scene, images written
// to a temporary resource root, the sample bundle's shaders found along the
// search paths.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCScene.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

namespace ui_testing {

// One texel as four bytes in R, G, B, A order, the layout the raw image data is built from.
struct Rgba {
    unsigned char r, g, b, a;
};

class ShaderSceneTest : public engine_testing::HeadlessGLTest {
protected:
    // The temporary directory becomes the resource root, so files a test writes resolve by bare
    // name. The bundle is added to the search paths, so the Shaders/ files are found. A new scene
    // is run for each test.
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(dir.path());
        files->addSearchPath(LUMIRA_SOURCE_DIR "/bundle");
        scene = cocos2d::CCScene::create();
        cocos2d::CCDirector::sharedDirector()->runWithScene(scene);
    }
    // Cached textures are dropped before the base teardown runs. The shader cache is purged and
    // the search paths are emptied, so the next test starts with none of this test's programs,
    // textures or paths.
    void TearDown() override {
        cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
        cocos2d::CCShaderCache::purgeSharedShaderCache();
        cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths({});
    }

    // A texture of rows of texels (top row first), nearest-filtered.
    cocos2d::CCTexture2D* texture(const std::string& key, int width, int height, const std::vector<Rgba>& texels) {
        std::vector<unsigned char> bytes;
        // Flattens the texels in order, four bytes each, so a width x height image needs exactly
        // width x height texels.
        for (const Rgba& t : texels) bytes.insert(bytes.end(), {t.r, t.g, t.b, t.a});
        auto* image = new cocos2d::CCImage();
        EXPECT_TRUE(image->initWithImageData(bytes.data(), static_cast<int>(bytes.size()),
                                             cocos2d::CCImage::kFmtRawData, width, height));
        cocos2d::CCTexture2D* made = cocos2d::CCTextureCache::sharedTextureCache()->addUIImage(image, key.c_str());
        image->release();
        // Nearest filtering keeps each texel's colour exact when the texture is scaled, which the
        // pixel checks rely on. A failed upload returns null.
        if (made) made->setAliasTexParameters();
        return made;
    }
    cocos2d::CCTexture2D* solid(const std::string& key, int width, int height, Rgba colour) {
        // Fills every texel with one colour; for example, 4 x 4 gives 16 texels.
        return texture(key, width, height, std::vector<Rgba>(static_cast<size_t>(width * height), colour));
    }

    lumira_testing::TempDir dir;
    cocos2d::CCScene* scene = nullptr;
};

const engine_testing::Pixel kBlack{0, 0, 0, 255};
const engine_testing::Pixel kWhite{255, 255, 255, 255};
const engine_testing::Pixel kRed{255, 0, 0, 255};
const engine_testing::Pixel kGreen{0, 255, 0, 255};
const engine_testing::Pixel kBlue{0, 0, 255, 255};

}  // namespace ui_testing
