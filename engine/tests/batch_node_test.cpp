// The texture atlas's quad operations, and sprites drawn through a batch
// node: one draw call, their places, colours, children and visibility, and
// the nodes the batch refuses.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccMacros.h"
#include "gl_test_support.h"
#include "temp_dir.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

// Two rows of two 4 x 4 cells: red, green / blue, white.
std::vector<unsigned char> cellImage() {
    const Pixel cells[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Pixel& p = cells[(y / 4) * 2 + x / 4];
            rgba.insert(rgba.end(), {static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.g),
                                     static_cast<unsigned char>(p.b), static_cast<unsigned char>(p.a)});
        }
    }
    return rgba;
}

class BatchNodeTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        ASSERT_TRUE(engine_testing::writePng(dir / "cells.png", 8, 8, cellImage()));
        ASSERT_TRUE(engine_testing::writePng(dir / "other.png", 8, 8, cellImage()));
        CCTextureCache::sharedTextureCache()->addImage("cells.png")->setAliasTexParameters();
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }
    // A sprite of the cell at (column, row), its bottom left corner at x, y.
    CCSprite* cell(CCSpriteBatchNode* batch, int column, int row, float x, float y) {
        CCSprite* sprite = CCSprite::createWithTexture(batch->getTexture(), CCRect(column * 4, row * 4, 4, 4));
        sprite->setAnchorPoint(CCPointZero);
        sprite->setPosition(CCPoint(x, y));
        return sprite;
    }
    lumira_testing::TempDir dir;
    CCScene* scene = nullptr;
};

// A quad whose top left x marks it.
ccV3F_C4B_T2F_Quad marked(float id) {
    ccV3F_C4B_T2F_Quad quad{};
    quad.tl.vertices.x = id;
    return quad;
}

std::vector<float> marks(CCTextureAtlas* atlas) {
    std::vector<float> out;
    for (unsigned int i = 0; i < atlas->getTotalQuads(); ++i) out.push_back(atlas->getQuads()[i].tl.vertices.x);
    return out;
}

TEST_F(BatchNodeTest, AtlasOperationsKeepTheQuadsInOrder) {
    CCTextureAtlas* atlas = CCTextureAtlas::create("cells.png", 2);
    ASSERT_NE(nullptr, atlas);
    EXPECT_EQ(nullptr, CCTextureAtlas::create("missing.png", 2));
    for (float id : {1.0f, 2.0f, 3.0f}) {
        const ccV3F_C4B_T2F_Quad quad = marked(id);
        atlas->insertQuad(&quad, atlas->getTotalQuads());
    }
    // The third insert grew the atlas instead of writing past it.
    EXPECT_GE(atlas->getCapacity(), 3u);
    struct Step {
        const char* what;
        void (*apply)(CCTextureAtlas*);
        std::vector<float> expected;
    };
    const Step steps[] = {
        {"insert at 0",
         [](CCTextureAtlas* a) {
             const auto q = marked(9);
             a->insertQuad(&q, 0);
         },
         {9, 1, 2, 3}},
        {"update 2",
         [](CCTextureAtlas* a) {
             const auto q = marked(7);
             a->updateQuad(&q, 2);
         },
         {9, 1, 7, 3}},
        {"quad 0 to 3", [](CCTextureAtlas* a) { a->insertQuadFromIndex(0, 3); }, {1, 7, 3, 9}},
        {"quad 3 to 1", [](CCTextureAtlas* a) { a->insertQuadFromIndex(3, 1); }, {1, 9, 7, 3}},
        {"two from 0 to 2", [](CCTextureAtlas* a) { a->moveQuadsFromIndex(0, 2, 2); }, {7, 3, 1, 9}},
        {"remove 1", [](CCTextureAtlas* a) { a->removeQuadAtIndex(1); }, {7, 1, 9}},
        {"empty from 1", [](CCTextureAtlas* a) { a->fillWithEmptyQuadsFromIndex(1, 5); }, {7, 0, 0}},
        {"two more", [](CCTextureAtlas* a) { a->increaseTotalQuadsWith(2); }, {7, 0, 0, 0, 0}},
        {"the tail from 3 to 4", [](CCTextureAtlas* a) { a->moveQuadsFromIndex(3, 4); }, {7, 0, 0, 0, 0, 0}},
        {"out of range changes nothing",
         [](CCTextureAtlas* a) {
             const auto q = marked(5);
             a->updateQuad(&q, 6);
             a->insertQuad(&q, 7);
             a->removeQuadAtIndex(6);
             a->moveQuadsFromIndex(5, 2, 0);
         },
         {7, 0, 0, 0, 0, 0}},
        {"remove three from 1", [](CCTextureAtlas* a) { a->removeQuadsAtIndex(1, 3); }, {7, 0, 0}},
        {"capacity 1", [](CCTextureAtlas* a) { a->resizeCapacity(1); }, {7}},
        {"remove all", [](CCTextureAtlas* a) { a->removeAllQuads(); }, {}},
    };
    for (const Step& step : steps) {
        step.apply(atlas);
        EXPECT_EQ(step.expected, marks(atlas)) << step.what;
    }
    EXPECT_FALSE(atlas->resizeCapacity(0));
}

TEST_F(BatchNodeTest, SpritesDrawInOneCallWhereTheyStand) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create("cells.png");
    ASSERT_NE(nullptr, batch);
    batch->setPosition(CCPoint(10, 10));
    CCSprite* red = cell(batch, 0, 0, 0, 0);
    CCSprite* green = cell(batch, 1, 0, 8, 0);
    CCSprite* blue = cell(batch, 0, 1, 16, 0);
    CCSprite* white = cell(batch, 1, 1, 0, 8);
    batch->addChild(red);
    batch->addChild(green);
    batch->addChild(blue);
    batch->addChild(white);
    // A child of a sprite moves with it; one below 0 draws before it.
    CCSprite* under = cell(batch, 1, 0, 2, 2);
    red->addChild(under, -1);
    white->setScale(2);
    scene->addChild(batch);
    drawFrame();
    EXPECT_TRUE(near({255, 0, 0, 255}, at(11, 11)));
    EXPECT_TRUE(near({255, 0, 0, 255}, at(13, 13)));  // red over its child below 0
    EXPECT_TRUE(near({0, 255, 0, 255}, at(15, 15)));  // the child beyond red
    EXPECT_TRUE(near({0, 255, 0, 255}, at(19, 11)));
    EXPECT_TRUE(near({0, 0, 255, 255}, at(27, 13)));
    EXPECT_TRUE(near({255, 255, 255, 255}, at(17, 25)));  // scaled to 8 x 8 from (10, 18)
    EXPECT_TRUE(near({0, 0, 0, 255}, at(30, 11)));

    g_uNumberOfDraws = 0;
    scene->visit();
    EXPECT_EQ(1u, g_uNumberOfDraws);
    EXPECT_EQ(5u, batch->getTextureAtlas()->getTotalQuads());
    ASSERT_EQ(5u, batch->getDescendants()->count());
    EXPECT_EQ(under, batch->getDescendants()->objectAtIndex(0));
    EXPECT_EQ(red, batch->getDescendants()->objectAtIndex(1));
    EXPECT_EQ(1u, red->getAtlasIndex());
    EXPECT_EQ(batch, under->getBatchNode());

    // Changes show at the next draw.
    green->setPosition(CCPoint(30, 20));
    blue->setColor(ccc3(0, 0, 128));
    red->setVisible(false);  // hides its child too
    drawFrame();
    EXPECT_TRUE(near({0, 0, 0, 255}, at(11, 11)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(15, 15)));
    EXPECT_TRUE(near({0, 0, 0, 255}, at(19, 11)));
    EXPECT_TRUE(near({0, 255, 0, 255}, at(41, 31)));
    EXPECT_TRUE(near({0, 0, 128, 255}, at(27, 13)));

    // Removing a sprite removes its quad.
    blue->removeFromParent();
    EXPECT_EQ(nullptr, blue->getBatchNode());
    drawFrame();
    EXPECT_TRUE(near({0, 0, 0, 255}, at(27, 13)));
    EXPECT_EQ(4u, batch->getTextureAtlas()->getTotalQuads());
    batch->removeChildAtIndex(0, true);  // red and its child
    EXPECT_EQ(2u, batch->getTextureAtlas()->getTotalQuads());
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(0u, batch->getTextureAtlas()->getTotalQuads());
}

TEST_F(BatchNodeTest, OnlySpritesOfItsTextureJoin) {
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create("cells.png", 4);
    ASSERT_NE(nullptr, batch);
    EXPECT_EQ(nullptr, CCSpriteBatchNode::create("missing.png"));
    batch->addChild(CCNode::create());
    batch->addChild(CCSprite::create("other.png"));
    EXPECT_EQ(0u, batch->getChildrenCount());
    CCSprite* sprite = cell(batch, 0, 0, 0, 0);
    batch->addChild(sprite);
    sprite->addChild(CCNode::create());
    sprite->addChild(CCSprite::create("other.png"));
    EXPECT_EQ(0u, sprite->getChildrenCount());
    // Out of the batch, a sprite takes any child again.
    sprite->removeFromParent();
    sprite->addChild(CCNode::create());
    EXPECT_EQ(1u, sprite->getChildrenCount());
    // A sprite that outlives its batch forgets it.
    CCSprite* kept = cell(batch, 0, 0, 0, 0);
    kept->retain();
    {
        CCSpriteBatchNode* shortLived = CCSpriteBatchNode::createWithTexture(batch->getTexture());
        shortLived->retain();
        shortLived->addChild(kept);
        EXPECT_EQ(shortLived, kept->getBatchNode());
        shortLived->release();
    }
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(nullptr, kept->getBatchNode());
    kept->release();
}

}  // namespace
