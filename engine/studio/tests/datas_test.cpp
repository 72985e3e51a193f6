#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/studio/CCDatas.h"
#include "engine/studio/CCTransformHelp.h"
#include "studio_test_support.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTolerance = 1e-5f;

using DatasTest = studio_testing::StudioTest;

void setNode(CCBaseData& n, float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
    n.x = x;
    n.y = y;
    n.skewX = skewX;
    n.skewY = skewY;
    n.scaleX = scaleX;
    n.scaleY = scaleY;
}

void expectNode(const CCBaseData& n, float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
    EXPECT_NEAR(x, n.x, kTolerance);
    EXPECT_NEAR(y, n.y, kTolerance);
    EXPECT_NEAR(skewX, n.skewX, kTolerance);
    EXPECT_NEAR(skewY, n.skewY, kTolerance);
    EXPECT_NEAR(scaleX, n.scaleX, kTolerance);
    EXPECT_NEAR(scaleY, n.scaleY, kTolerance);
}

TEST_F(DatasTest, CopyTakesEveryField) {
    CCFrameData from;
    setNode(from, 1, 2, 0.3f, 0.4f, 1.5f, 2.5f);
    from.zOrder = 7;
    from.tweenRotate = 2;
    from.setColor(ccc4(10, 20, 30, 40));
    from.isUseColorInfo = true;
    from.frameID = 5;
    from.duration = 3;
    from.tweenEasing = Back_EaseOut;
    from.easingParams = {0.5f};
    from.isTween = false;
    from.displayIndex = -1;
    from.blendFunc = {GL_SRC_ALPHA, GL_ONE};
    from.strEvent = "hit";
    from.strMovement = "run";
    from.strSound = "s.wav";
    from.strSoundEffect = "e.wav";

    CCFrameData to;
    to.copy(&from);
    expectNode(to, 1, 2, 0.3f, 0.4f, 1.5f, 2.5f);
    EXPECT_EQ(7, to.zOrder);
    EXPECT_EQ(2, to.tweenRotate);
    EXPECT_TRUE(to.isUseColorInfo);
    EXPECT_EQ(10, to.r);
    EXPECT_EQ(40, to.a);
    EXPECT_EQ(5, to.frameID);
    EXPECT_EQ(3, to.duration);
    EXPECT_EQ(Back_EaseOut, to.tweenEasing);
    EXPECT_EQ(std::vector<float>{0.5f}, to.easingParams);
    EXPECT_FALSE(to.isTween);
    EXPECT_EQ(-1, to.displayIndex);
    EXPECT_EQ(static_cast<GLenum>(GL_SRC_ALPHA), to.blendFunc.src);
    EXPECT_EQ(static_cast<GLenum>(GL_ONE), to.blendFunc.dst);
    EXPECT_EQ("hit", to.strEvent);
    EXPECT_EQ("run", to.strMovement);
    EXPECT_EQ("s.wav", to.strSound);
    EXPECT_EQ("e.wav", to.strSoundEffect);

    // A plain node copies only the node fields into a keyframe.
    CCBaseData plain;
    setNode(plain, 9, 9, 0, 0, 1, 1);
    to.copy(&plain);
    EXPECT_EQ(9, to.x);
    EXPECT_EQ(5, to.frameID);

    CCSpriteDisplayData sprite;
    sprite.displayName = "arm.png";
    sprite.skinData.x = 8;
    CCSpriteDisplayData spriteCopy;
    spriteCopy.copy(&sprite);
    EXPECT_EQ("arm.png", spriteCopy.displayName);
    EXPECT_EQ(CS_DISPLAY_SPRITE, spriteCopy.displayType);
    EXPECT_EQ(8, spriteCopy.skinData.x);
    EXPECT_EQ("arm", CCDisplayData::changeDisplayToTexture("arm.png"));
    EXPECT_EQ("arm", CCDisplayData::changeDisplayToTexture("arm"));
}

TEST_F(DatasTest, SubtractGivesTheChangeTheShortWayRoundPlusWholeTurns) {
    CCBaseData from;
    CCBaseData to;
    setNode(from, 1, 2, 0.1f, -0.1f, 1, 1);
    setNode(to, 4, 6, 0.3f, -0.3f, 2, 0.5f);
    CCBaseData change;
    change.subtract(&from, &to, false);
    expectNode(change, 3, 4, 0.2f, -0.2f, 1, -0.5f);
    // Neither side has colour: no colour change.
    EXPECT_FALSE(change.isUseColorInfo);
    EXPECT_EQ(0, change.a);

    to.isUseColorInfo = true;
    to.a = 55;
    change.subtract(&from, &to, false);
    EXPECT_TRUE(change.isUseColorInfo);
    EXPECT_EQ(55 - 255, change.a);
    EXPECT_EQ(0, change.r);
    // Channels count within a byte, so differences of differences stay small.
    to.r = INT_MAX;
    from.r = INT_MIN;
    change.subtract(&from, &to, false);
    EXPECT_EQ(255, change.r);
    to.r = 255;
    from.r = 255;

    // From 170 degrees to -170: the long way without limit, 20 degrees with.
    setNode(from, 0, 0, -170 * kPi / 180, 170 * kPi / 180, 1, 1);
    setNode(to, 0, 0, 170 * kPi / 180, -170 * kPi / 180, 1, 1);
    change.subtract(&from, &to, false);
    EXPECT_NEAR(340 * kPi / 180, change.skewX, kTolerance);
    change.subtract(&from, &to, true);
    EXPECT_NEAR(-20 * kPi / 180, change.skewX, kTolerance);
    EXPECT_NEAR(20 * kPi / 180, change.skewY, kTolerance);

    // One extra clockwise turn on the way to `to`.
    to.tweenRotate = 1;
    change.subtract(&from, &to, true);
    EXPECT_NEAR(-20 * kPi / 180 + 2 * kPi, change.skewX, kTolerance);
    EXPECT_NEAR(20 * kPi / 180 - 2 * kPi, change.skewY, kTolerance);

    change.subtract(nullptr, &to, true);
    EXPECT_NEAR(-20 * kPi / 180 + 2 * kPi, change.skewX, kTolerance);
}

TEST_F(DatasTest, ColourIsClampedToBytes) {
    CCBaseData n;
    n.r = 300;
    n.g = -4;
    n.b = 17;
    n.a = 255;
    const ccColor4B c = n.getColor();
    EXPECT_EQ(255, c.r);
    EXPECT_EQ(0, c.g);
    EXPECT_EQ(17, c.b);
    EXPECT_EQ(255, c.a);
}

TEST_F(DatasTest, NodeAndMatrixAgree) {
    // A counter-clockwise quarter turn is skewY = π/2, skewX = −π/2: the x
    // axis goes to the y axis.
    CCBaseData turned;
    setNode(turned, 5, 6, -kPi / 2, kPi / 2, 1, 1);
    CCAffineTransform m;
    CCTransformHelp::nodeToMatrix(turned, m);
    EXPECT_NEAR(0, m.a, kTolerance);
    EXPECT_NEAR(1, m.b, kTolerance);
    EXPECT_NEAR(-1, m.c, kTolerance);
    EXPECT_NEAR(0, m.d, kTolerance);
    EXPECT_EQ(5, m.tx);
    EXPECT_EQ(6, m.ty);

    CCBaseData skewed;
    setNode(skewed, -3, 2, 0.3f, -0.7f, 2, 0.5f);
    for (const CCBaseData* n : {&turned, &skewed}) {
        CCAffineTransform matrix;
        CCTransformHelp::nodeToMatrix(*n, matrix);
        CCBaseData back;
        back.zOrder = 4;
        CCTransformHelp::matrixToNode(matrix, back);
        expectNode(back, n->x, n->y, n->skewX, n->skewY, n->scaleX, n->scaleY);
        EXPECT_EQ(4, back.zOrder);
    }
}

TEST_F(DatasTest, NodesMoveBetweenParentAndArmatureSpace) {
    // A parent at (10, 0) turned a quarter counter-clockwise and scaled 2:
    // a child at (5, 0) in it sits at (10, 10), turned the same way.
    CCBaseData parent;
    setNode(parent, 10, 0, -kPi / 2, kPi / 2, 2, 2);
    CCBaseData child;
    setNode(child, 5, 0, 0, 0, 1, 1);
    CCTransformHelp::transformToParent(child, parent);
    expectNode(child, 10, 10, -kPi / 2, kPi / 2, 2, 2);

    CCTransformHelp::transformFromParent(child, parent);
    expectNode(child, 5, 0, 0, 0, 1, 1);

    // A parent squashed to nothing has no inverse: the node stays.
    CCBaseData flat;
    setNode(flat, 1, 1, 0, 0, 0, 1);
    CCTransformHelp::transformFromParent(child, flat);
    expectNode(child, 5, 0, 0, 0, 1, 1);

    CCTransformHelp::nodeConcat(child, parent);
    expectNode(child, 15, 0, -kPi / 2, kPi / 2, 3, 3);
    CCTransformHelp::nodeSub(child, parent);
    expectNode(child, 5, 0, 0, 0, 1, 1);
}

TEST_F(DatasTest, ContainersKeepOrderAndAnswerNullOutOfRange) {
    CCArmatureData armature;
    for (const char* name : {"body", "head", "arm"}) {
        CCBoneData* bone = CCBoneData::create();
        bone->name = name;
        armature.addBoneData(bone);
    }
    CCBoneData* replacement = CCBoneData::create();
    replacement->name = "head";
    replacement->parentName = "body";
    armature.addBoneData(replacement);
    ASSERT_EQ(3u, armature.boneList.count());
    EXPECT_EQ(replacement, armature.boneList.objectAtIndex(1));
    EXPECT_EQ(replacement, armature.getBoneData("head"));
    EXPECT_EQ(nullptr, armature.getBoneData("tail"));
    EXPECT_EQ(nullptr, armature.getBoneData(nullptr));

    EXPECT_EQ(nullptr, replacement->getDisplayData(0));
    replacement->addDisplayData(CCSpriteDisplayData::create());
    EXPECT_NE(nullptr, replacement->getDisplayData(0));
    EXPECT_EQ(nullptr, replacement->getDisplayData(-1));
    EXPECT_EQ(nullptr, replacement->getDisplayData(1));

    CCAnimationData animation;
    for (const char* name : {"walk", "idle", "walk"}) {
        CCMovementData* movement = CCMovementData::create();
        movement->name = name;
        animation.addMovement(movement);
    }
    EXPECT_EQ((std::vector<std::string>{"walk", "idle"}), animation.movementNames);
    EXPECT_EQ(2, animation.getMovementCount());

    CCMovementBoneData bone;
    EXPECT_EQ(nullptr, bone.getFrameData(0));
    CCTextureData texture;
    EXPECT_EQ(nullptr, texture.getContourData(-1));
    CCContourData* contour = CCContourData::create();
    contour->addVertex(ccp(1, 2));
    texture.addContourData(contour);
    ASSERT_EQ(contour, texture.getContourData(0));
    EXPECT_EQ(2, static_cast<CCContourVertex2*>(contour->vertexList.objectAtIndex(0))->y);
}

}  // namespace
