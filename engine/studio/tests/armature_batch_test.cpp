// Armatures in a CCBatchNode: drawn in the children's z order, in the batch
// node's space, one draw call for the quads of one texture, and in their own
// calls around children that are not armatures. Two one-bone armatures
// showing 16 x 16 squares of one texture (red and blue halves) overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCImage.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCTextureCache.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCBatchNode.h"
#include "engine/studio/CCDataReaderHelper.h"
#include "studio_test_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kGreen{0, 255, 0, 255};
const Pixel kBlack{0, 0, 0, 255};

std::string armatureJson(const char* name, const char* piece) {
    return std::string(R"({"name": ")") + name + R"(", "version": 1.6, "bone_data": [{"name": "body", "parent": "",
        "x": 0, "y": 0, "z": 0, "kX": 0, "kY": 0, "cX": 1, "cY": 1, "display_data": [{"name": ")" + piece +
           R"(", "displayType": 0, "skin_data": [{"x": 0, "y": 0}]}]}]})";
}

class ArmatureBatchTest : public studio_testing::StudioTest {
protected:
    void SetUp() override {
        StudioTest::SetUp();
        // 48 x 16: red, blue and green squares.
        std::vector<unsigned char> rgba(48 * 16 * 4);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 48; ++x) {
                unsigned char* p = &rgba[static_cast<size_t>(y * 48 + x) * 4];
                p[0] = x < 16 ? 255 : 0;
                p[1] = x >= 32 ? 255 : 0;
                p[2] = x >= 16 && x < 32 ? 255 : 0;
                p[3] = 255;
            }
        }
        auto* image = new CCImage();
        ASSERT_TRUE(image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 48, 16, 8));
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image, "batch-test-squares");
        image->release();
        const char* names[] = {"red.png", "blue.png", "green.png"};
        for (int i = 0; i < 3; ++i) {
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
                CCSpriteFrame::createWithTexture(texture, CCRect(16.0f * i, 0, 16, 16)), names[i]);
        }
        const std::string text = R"({"armature_data": [)" + armatureJson("Red", "red.png") + "," +
                                 armatureJson("Blue", "blue.png") + "]}";
        DataInfo info;
        info.filename = "batch.ExportJson";
        ASSERT_TRUE(CCDataReaderHelper::addDataFromJsonCache(text.c_str(), text.size(), &info));
        scene_ = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene_);
    }

    // The draw calls of one visit of the node.
    static unsigned int drawCalls(CCNode* node) {
        g_uNumberOfDraws = 0;
        kmGLPushMatrix();
        node->visit();
        kmGLPopMatrix();
        const unsigned int calls = g_uNumberOfDraws;
        g_uNumberOfDraws = 0;
        return calls;
    }

    CCScene* scene_ = nullptr;
};

// Red's square spans x 12..28 and Blue's 20..36 (before the batch node's own
// offset), both y 16..32: the overlap shows the later one in z order.
TEST_F(ArmatureBatchTest, ArmaturesDrawInZOrderInOneCall) {
    struct Case {
        int redZ, blueZ;
        float batchX;
        Pixel overlap;
    };
    const Case cases[] = {
        {0, 1, 0, kBlue},
        {1, 0, 0, kRed},
        {0, 1, 10, kBlue},  // the batch node's own position moves them all
        {2, -1, 10, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "red z " << c.redZ << ", blue z " << c.blueZ << ", at " << c.batchX);
        scene_->removeAllChildren();
        CCBatchNode* batch = CCBatchNode::create();
        batch->setPosition(c.batchX, 0);
        scene_->addChild(batch);
        CCArmature* red = CCArmature::create("Red");
        CCArmature* blue = CCArmature::create("Blue");
        red->setPosition(20, 24);
        blue->setPosition(28, 24);
        batch->addChild(red, c.redZ);
        batch->addChild(blue, c.blueZ);
        EXPECT_EQ(batch, red->getBatchNode());
        drawFrame();
        const int dx = static_cast<int>(c.batchX);
        EXPECT_TRUE(near(kRed, at(14 + dx, 24)));
        EXPECT_TRUE(near(c.overlap, at(24 + dx, 24)));
        EXPECT_TRUE(near(kBlue, at(34 + dx, 24)));
        EXPECT_TRUE(near(kBlack, at(24 + dx, 34)));
        EXPECT_EQ(1u, drawCalls(batch));
    }
}

// A sprite between the two armatures in z order is drawn between them, each
// armature in a call of its own; without the batch node each armature also
// draws on its own.
TEST_F(ArmatureBatchTest, OtherChildrenKeepTheirPlaceInTheOrder) {
    CCBatchNode* batch = CCBatchNode::create();
    scene_->addChild(batch);
    CCArmature* red = CCArmature::create("Red");
    CCArmature* blue = CCArmature::create("Blue");
    red->setPosition(20, 24);
    blue->setPosition(28, 24);
    CCSprite* green = CCSprite::createWithSpriteFrameName("green.png");
    green->setPosition(24, 24);
    batch->addChild(red, 0);
    batch->addChild(green, 1);
    batch->addChild(blue, 2);
    drawFrame();
    EXPECT_TRUE(near(kRed, at(14, 24)));
    EXPECT_TRUE(near(kGreen, at(18, 24)));  // the sprite spans 16..32
    EXPECT_TRUE(near(kBlue, at(24, 24)));
    EXPECT_EQ(3u, drawCalls(batch));

    batch->removeChild(green, true);
    EXPECT_EQ(1u, drawCalls(batch));
    // Hidden armatures draw nothing; a hidden batch node nothing at all.
    red->setVisible(false);
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(14, 24)));
    EXPECT_TRUE(near(kBlue, at(24, 24)));
    batch->setVisible(false);
    EXPECT_EQ(0u, drawCalls(batch));

    // Moved out of the batch node, each armature draws on its own.
    batch->setVisible(true);
    red->setVisible(true);
    red->retain();
    red->removeFromParentAndCleanup(false);
    scene_->addChild(red);
    red->release();
    EXPECT_EQ(nullptr, red->getBatchNode());
    EXPECT_EQ(1u, drawCalls(red));
    EXPECT_EQ(1u, drawCalls(batch));
}

}  // namespace
