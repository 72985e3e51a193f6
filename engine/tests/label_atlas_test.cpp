// Character-map labels drawn headless: each character's cell side by side,
// characters outside the map left empty, colour and content size.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCLabelAtlas.h"
#include "engine/CCScene.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

class LabelAtlasTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        // Two rows of two 4 x 4 cells: '0' red, '1' green / '2' blue, '3' white.
        const Pixel cells[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        std::vector<unsigned char> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const Pixel& p = cells[(y / 4) * 2 + x / 4];
                rgba.insert(rgba.end(), {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                         static_cast<unsigned char>(p.b), static_cast<unsigned char>(p.a)});
            }
        }
        ASSERT_TRUE(engine_testing::writePng(dir / "digits.png", 8, 8, rgba));
        CCTextureCache::sharedTextureCache()->addImage("digits.png")->setAliasTexParameters();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }
    lumira_testing::TempDir dir;
    CCScene* scene = nullptr;
};

TEST_F(LabelAtlasTest, EachCharacterShowsItsCell) {
    CCLabelAtlas* label = CCLabelAtlas::create("31x20", "digits.png", 4, 4, '0');
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(CCSize(20, 4), label->getContentSize());
    label->setPosition(CCPoint(10, 10));
    scene->addChild(label);
    drawFrame();
    EXPECT_TRUE(near({255, 255, 255, 255}, at(11, 11)));  // '3'
    EXPECT_TRUE(near({0, 255, 0, 255}, at(15, 12)));      // '1'
    EXPECT_TRUE(near({0, 0, 0, 255}, at(19, 12)));        // 'x' lies beyond the map
    EXPECT_TRUE(near({0, 0, 255, 255}, at(23, 13)));      // '2'
    EXPECT_TRUE(near({255, 0, 0, 255}, at(27, 11)));      // '0'
    EXPECT_TRUE(near({0, 0, 0, 255}, at(30, 11)));
    label->setString("/");  // below the map's first character
    label->setColor(ccc3(0, 255, 255));
    drawFrame();
    EXPECT_EQ(CCSize(4, 4), label->getContentSize());
    EXPECT_TRUE(near({0, 0, 0, 255}, at(11, 11)));
    label->setString("1");
    drawFrame();
    EXPECT_TRUE(near({0, 255, 0, 255}, at(11, 11)));
    label->setString(nullptr);
    EXPECT_STREQ("", label->getString());
    EXPECT_EQ(CCSize(0, 4), label->getContentSize());
    EXPECT_EQ(nullptr, CCLabelAtlas::create("1", "missing.png", 4, 4, '0'));
}

}  // namespace
