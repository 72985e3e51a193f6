// Shader sprites drawn headless with the sample bundle's shaders: uniforms
// read back from GL, programs per sprite and in the cache, pixels of a blur
// and of two-texture mixing, the GL state a draw leaves, and the frames and
// scissor of AniMixedSprite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCAnimation.h"
#include "engine/CCGLProgram.h"
#include "engine/CCLayer.h"
#include "engine/CCNotificationCenter.h"
#include "engine/CCSpriteFrame.h"
#include "engine/ccGLStateCache.h"
#include "shader_test_support.h"
#include "ui/AniMixedSprite.h"
#include "ui/MixedSpriteShader.h"
#include "ui/ShaderHelpers.h"
#include "ui/SpriteBlur.h"

using namespace cocos2d;
using engine_testing::near;
using engine_testing::Pixel;
using namespace ui_testing;

namespace {

// Reads the uniform `name` back from the linked program and returns its first `count` floats. The
// 16-float buffer starts as -1 so that a uniform that is not found shows up as -1s rather than
// garbage. Sixteen floats hold the largest GL uniform, a 4 x 4 matrix, because glGetUniformfv
// writes the whole uniform. EXPECT_NE only records the failure, so the caller still gets a vector
// of the asked length.
std::vector<float> uniformFloats(CCGLProgram* program, const char* name, int count) {
    std::vector<float> values(16, -1.0f);
    const GLint location = glGetUniformLocation(program->getProgram(), name);
    EXPECT_NE(-1, location) << name;
    if (location >= 0) glGetUniformfv(program->getProgram(), location, values.data());
    values.resize(static_cast<size_t>(count));
    return values;
}

// Reads an integer uniform, such as a sampler's texture unit, back from the program; it returns -1
// when the name is not found.
GLint uniformInt(CCGLProgram* program, const char* name) {
    GLint value = -1;
    const GLint location = glGetUniformLocation(program->getProgram(), name);
    EXPECT_NE(-1, location) << name;
    if (location >= 0) glGetUniformiv(program->getProgram(), location, &value);
    return value;
}

using SpriteBlurTest = ShaderSceneTest;

// The step is the blur factor divided by the texture's size on each axis. With the default factor
// 1 on 256 x 128 that is 1/256 = 0.00390625 and 1/128 = 0.0078125, and with factor 2 it is 2/256
// and 2/128.
TEST_F(SpriteBlurTest, TheStepIsOneTexelTimesTheFactorAndKeepsItsTexture) {
    SpriteBlur* blur = new SpriteBlur();
    ASSERT_TRUE(blur->initWithTexture(solid("wide", 256, 128, {255, 255, 255, 255}), CCRect(0, 0, 256, 128)));
    blur->autorelease();
    scene->addChild(blur);
    drawFrame();
    drawFrame();
    CCGLProgram* program = blur->getShaderProgram();
    EXPECT_EQ((std::vector<float>{0.00390625f, 0.0078125f}), uniformFloats(program, "blurSize", 2));
    // The substract uniform stays at four zeros after drawing.
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0}), uniformFloats(program, "substract", 4));
    blur->setBlurSize(2);
    drawFrame();
    EXPECT_EQ((std::vector<float>{0.0078125f, 0.015625f}), uniformFloats(program, "blurSize", 2));
    // Another texture does not change the step.
    blur->setTexture(solid("square", 64, 64, {255, 255, 255, 255}));
    drawFrame();
    EXPECT_EQ((std::vector<float>{0.0078125f, 0.015625f}), uniformFloats(program, "blurSize", 2));

    // Without a texture the step is nothing, whatever the factor.
    SpriteBlur* bare = SpriteBlur::create();
    ASSERT_NE(nullptr, bare);
    bare->setBlurSize(3);
    scene->addChild(bare);
    drawFrame();
    EXPECT_EQ((std::vector<float>{0, 0}), uniformFloats(bare->getShaderProgram(), "blurSize", 2));

    // Each sprite has a program of its own, none of them cached.
    EXPECT_NE(program, bare->getShaderProgram());
    // The blur's program is also not the cache's shared position-texture-colour program, so
    // changing its uniforms cannot reach plain sprites.
    EXPECT_NE(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor), program);
}

TEST_F(SpriteBlurTest, NeighbouringTexelsMixAcrossAnEdge) {
    // 16 x 16: the left 8 columns white, the right 8 black, all opaque.
    std::vector<Rgba> texels;
    for (int y = 0; y < 16; ++y) {
        // Rows are laid out top row first; every row is the same, so only columns matter here.
        for (int x = 0; x < 16; ++x) texels.push_back(x < 8 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
    }
    SpriteBlur* blur = new SpriteBlur();
    ASSERT_TRUE(blur->initWithTexture(texture("edge", 16, 16, texels), CCRect(0, 0, 16, 16)));
    blur->autorelease();
    blur->setAnchorPoint(CCPointZero);
    // With the anchor at the bottom-left corner, texel column c lands on screen x = 8 + c. Screen
    // row 16 lies inside the sprite's rows 8 to 24.
    blur->setPosition(8, 8);
    scene->addChild(blur);
    drawFrame();
    drawFrame();
    // Taps 1 4 6 4 1 across: column 7 sees 11 sixteenths white, column 8 five.
    EXPECT_TRUE(near({175, 175, 175, 255}, at(8 + 7, 16)));
    EXPECT_TRUE(near({80, 80, 80, 255}, at(8 + 8, 16)));
    EXPECT_TRUE(near(kWhite, at(8 + 4, 16)));
    EXPECT_TRUE(near(kBlack, at(8 + 11, 16)));
}

TEST_F(SpriteBlurTest, ComingBackToTheForegroundRebuildsTheProgram) {
    SpriteBlur* blur = new SpriteBlur();
    ASSERT_TRUE(blur->initWithTexture(solid("wide", 256, 128, {255, 255, 255, 255}), CCRect(0, 0, 256, 128)));
    blur->autorelease();
    scene->addChild(blur);
    // The foreground event is posted directly, with no drawing in between, so any rebuild has to
    // happen inside the notification handler.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("event_come_to_foreground");
    CCGLProgram* rebuilt = blur->getShaderProgram();
    EXPECT_NE(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor), rebuilt);
    // A GL program name of 0 would mean no linked program, so a nonzero name shows that the
    // rebuild produced a real program.
    EXPECT_NE(0u, rebuilt->getProgram());
    drawFrame();
    // After the rebuild the step is again 1/256 and 1/128, the same values the first test sees for
    // this texture.
    EXPECT_EQ((std::vector<float>{0.00390625f, 0.0078125f}), uniformFloats(rebuilt, "blurSize", 2));
}

TEST_F(SpriteBlurTest, WithoutItsShaderFileItDrawsPlainly) {
    CCFileUtils::sharedFileUtils()->setSearchPaths({});  // no bundle, no Shaders/
    ::testing::internal::CaptureStdout();
    SpriteBlur* blur = new SpriteBlur();
    ASSERT_TRUE(blur->initWithTexture(solid("red", 4, 4, {255, 0, 0, 255}), CCRect(0, 0, 4, 4)));
    const std::string log = ::testing::internal::GetCapturedStdout();
    blur->autorelease();
    EXPECT_NE(std::string::npos, log.find("Gaussian_blur.fsh")) << log;
    // When the fragment shader cannot be loaded, the sprite falls back to the cached
    // position-texture-colour program and draws its texture unchanged.
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor),
              blur->getShaderProgram());
    blur->setPosition(32, 24);
    scene->addChild(blur);
    drawFrame();
    EXPECT_TRUE(near(kRed, at(32, 24)));
}

using MixedSpriteShaderTest = ShaderSceneTest;

TEST_F(MixedSpriteShaderTest, TheSecondTextureTintsTheSprite) {
    // The mixed sprite's texture: left half red, right half blue.
    CCSprite* mixed =
        CCSprite::createWithTexture(texture("halves", 2, 1, {Rgba{255, 0, 0, 255}, Rgba{0, 0, 255, 255}}));
    // The mixed sprite is held for the whole test; the release at the end balances this.
    mixed->retain();
    MixedSpriteShader* sprite = MixedSpriteShader::create(mixed);
    // Passing a null file makes init fail, yet the sprite already has a program. That is why a
    // fresh sprite is created on the next line.
    EXPECT_FALSE(sprite->initWithFile(nullptr));  // nothing to load, a program all the same
    EXPECT_NE(nullptr, sprite->getShaderProgram());
    sprite = MixedSpriteShader::create(mixed);
    // This call only registers "white" in the texture cache; the frame below looks it up by that
    // key.
    solid("white", 8, 8, {255, 255, 255, 255});
    ASSERT_TRUE(sprite->initWithSpriteFrame(CCSpriteFrame::createWithTexture(
        CCTextureCache::sharedTextureCache()->textureForKey("white"), CCRect(0, 0, 8, 8))));
    EXPECT_EQ(mixed, sprite->getMixedSprite());
    sprite->setScale(2);
    sprite->setPosition(32, 24);  // covers 24-40, 16-32
    scene->addChild(sprite);
    drawFrame();
    // The 16-pixel sprite shows the 2-texel mixed texture stretched over it: x 24 to 31 takes the
    // red left half and x 32 to 39 the blue right half. x 23 lies outside the sprite.
    EXPECT_TRUE(near(kRed, at(25, 20)));
    EXPECT_TRUE(near(kRed, at(31, 31)));
    EXPECT_TRUE(near(kBlue, at(32, 20)));
    EXPECT_TRUE(near(kBlue, at(39, 31)));
    EXPECT_TRUE(near(kBlack, at(23, 20)));

    CCGLProgram* program = sprite->getShaderProgram();
    // The program's samplers read texture units 0 and 1. The mixed texture's coordinates come in
    // through attribute 3.
    EXPECT_EQ(0, uniformInt(program, "CC_Texture0"));
    EXPECT_EQ(1, uniformInt(program, "CC_Texture1"));
    EXPECT_EQ(3, glGetAttribLocation(program->getProgram(), "a_texCoord1"));
    // The draw leaves attribute 3 off and unit 0 active.
    GLint enabled = -1;
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(0, enabled);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(GL_TEXTURE0, unit);

    // Without a mixed sprite the sprite shows its own texture; the same
    // sprite given again stays alive.
    sprite->setMixedSprite(nullptr);
    drawFrame();
    EXPECT_TRUE(near(kWhite, at(25, 20)));
    EXPECT_TRUE(near(kWhite, at(39, 31)));
    // Handing over the same sprite a second time must not retain it again, so its count stays the
    // same.
    sprite->setMixedSprite(mixed);
    const unsigned int held = mixed->retainCount();
    sprite->setMixedSprite(mixed);
    EXPECT_EQ(held, mixed->retainCount());
    // Balances the retain made at the start of the test.
    mixed->release();
}

TEST_F(MixedSpriteShaderTest, UninitialisedSpritesDrawNothingAndEachHasItsOwnProgram) {
    MixedSpriteShader* bare = MixedSpriteShader::create();
    // A sprite made by create() has no program until one of its init methods runs.
    EXPECT_EQ(nullptr, bare->getShaderProgram());
    EXPECT_TRUE(bare->init());
    scene->addChild(bare);
    drawFrame();
    // The bare sprite has no texture, so it leaves the cleared black pixel at the origin
    // unchanged.
    EXPECT_TRUE(near(kBlack, at(0, 0)));

    solid("white", 4, 4, {255, 255, 255, 255});
    MixedSpriteShader* a = MixedSpriteShader::create();
    MixedSpriteShader* b = MixedSpriteShader::create();
    CCSpriteFrame* frame = CCSpriteFrame::createWithTexture(
        CCTextureCache::sharedTextureCache()->textureForKey("white"), CCRect(0, 0, 4, 4));
    ASSERT_TRUE(a->initWithSpriteFrame(frame));
    ASSERT_TRUE(b->initWithSpriteFrame(frame));
    // Two sprites made from the same frame still get two separate programs, so uniforms set for
    // one cannot affect the other.
    EXPECT_NE(a->getShaderProgram(), b->getShaderProgram());
}

// ---- AniMixedSprite ----

// Records the scissor state it is drawn with.
class ScissorProbe : public CCNode {
public:
    // Autoreleased, so the node that adds it as a child is what keeps it alive.
    static ScissorProbe* create() {
        auto* probe = new ScissorProbe();
        probe->autorelease();
        return probe;
    }
    // Records whether the scissor test is on and which rectangle the GL view reports at the moment
    // this node draws. The counter shows how many times it was drawn.
    void draw() override {
        enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        box = CCDirector::sharedDirector()->getOpenGLView()->getScissorRect();
        ++draws;
    }
    bool enabled = false;
    CCRect box;
    int draws = 0;
};

// Turns the scissor on around its children, and checks it was put back.
class ScissorParent : public CCNode {
public:
    static ScissorParent* create(const CCRect& box) {
        auto* node = new ScissorParent();
        node->box_ = box;
        node->autorelease();
        return node;
    }
    // Sets its own scissor before visiting its children and reads the state back afterwards. This
    // shows whether a child restored the scissor. It then turns scissoring off so later frames
    // begin with it disabled.
    void visit() override {
        glEnable(GL_SCISSOR_TEST);
        CCDirector::sharedDirector()->getOpenGLView()->setScissorInPoints(box_.origin.x, box_.origin.y, box_.size.width,
                                                                          box_.size.height);
        CCNode::visit();
        stillOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        after = CCDirector::sharedDirector()->getOpenGLView()->getScissorRect();
        glDisable(GL_SCISSOR_TEST);
    }
    bool stillOn = false;
    CCRect after;

private:
    CCRect box_;
};

class AniMixedSpriteTest : public ShaderSceneTest {
protected:
    // An animation of 8 x 8 frames, one colour each.
    CCAnimation* colourAnimation(const std::vector<Rgba>& colours) {
        CCArray* frames = CCArray::create();
        for (size_t i = 0; i < colours.size(); ++i) {
            // The running counter gives each frame texture its own cache key. Without it, later
            // calls would get back textures cached by earlier ones.
            CCTexture2D* t = solid("frame" + std::to_string(textures_++), 8, 8, colours[i]);
            frames->addObject(CCSpriteFrame::createWithTexture(t, CCRect(0, 0, 8, 8)));
        }
        return CCAnimation::createWithSpriteFrames(frames, 0.1f);
    }
    int textures_ = 0;
};

// Each animation frame becomes a child of the node, and the node's content size is the frame size.
TEST_F(AniMixedSpriteTest, OnlyTheCurrentFrameDraws) {
    const std::vector<Rgba> colours = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 255, 255}};
    AniMixedSprite* node = AniMixedSprite::create(colourAnimation(colours), nullptr);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(5u, node->getChildrenCount());
    EXPECT_TRUE(node->getContentSize().equals(CCSize(8, 8)));
    node->setPosition(32, 24);  // frames centred there: 28-36, 20-28
    scene->addChild(node);
    drawFrame();
    EXPECT_TRUE(near(kRed, at(29, 21)));
    EXPECT_TRUE(near(kBlack, at(27, 21)));
    node->setCurrentFrameIdx(3);
    drawFrame();
    EXPECT_TRUE(near({255, 255, 0, 255}, at(35, 27)));
    // Index 5 is past the last frame, index 4, so no child draws.
    node->setCurrentFrameIdx(5);
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(32, 24)));
    node->setCurrentFrameIdx(2);
    // Changing the index while the node is hidden still takes effect: the blue frame shows once
    // the node is visible again.
    node->setVisible(false);
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(32, 24)));
    node->setVisible(true);
    drawFrame();
    EXPECT_TRUE(near(kBlue, at(32, 24)));

    // With a mixed sprite every frame mixes it in.
    CCSprite* mixed = CCSprite::createWithTexture(solid("mix", 1, 1, {0, 255, 0, 255}));
    AniMixedSprite* tinted = AniMixedSprite::create(colourAnimation({{255, 255, 255, 255}, {255, 0, 0, 255}}), mixed);
    ASSERT_NE(nullptr, tinted);
    ASSERT_EQ(2u, tinted->getChildrenCount());
    // With a mixed sprite, the frames are made as MixedSpriteShader children.
    EXPECT_NE(nullptr, dynamic_cast<MixedSpriteShader*>(tinted->getChildren()->objectAtIndex(1)));
    EXPECT_EQ(mixed, tinted->getMixedSprite());
    tinted->setPosition(10, 10);
    scene->addChild(tinted);
    drawFrame();
    // The white frame mixed with the green 1 x 1 texture comes out green.
    EXPECT_TRUE(near(kGreen, at(10, 10)));

    // Without an animation: no children.
    AniMixedSprite* empty = AniMixedSprite::create();
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->getChildrenCount());
    EXPECT_EQ(nullptr, empty->getAnimation());
    // Even with a null animation and a null mixed sprite, create returns a node.
    ASSERT_NE(nullptr, AniMixedSprite::create(nullptr, nullptr));
}

TEST_F(AniMixedSpriteTest, TheScissorFollowsTheWorldScaleAndStaysInsideAnAncestorsOne) {
    AniMixedSprite* node = AniMixedSprite::create(colourAnimation({{255, 0, 0, 255}}), nullptr);
    ScissorProbe* probe = ScissorProbe::create();
    node->addChild(probe);
    // The single colour frame is child 0 and the probe is child 1, so only the probe draws.
    node->setCurrentFrameIdx(1);  // the probe
    node->setClippingRect(CCRect(10, 10, 50, 20));
    EXPECT_TRUE(node->isClipping());
    CCNode* parent = CCNode::create();
    parent->setScale(2);
    parent->addChild(node);
    node->setPosition(16, 12);  // world origin (32, 24), content 8 x 8
    scene->addChild(parent);
    // x = (10 - 4) x 2 + 32, y = (10 - 4) x 2 + 24; 50 x 20 at scale 2.
    for (int frame = 0; frame < 2; ++frame) {
        drawFrame();
        EXPECT_TRUE(probe->enabled);
        EXPECT_TRUE(probe->box.equals(CCRect(44, 36, 100, 40)))
            << probe->box.origin.x << "," << probe->box.origin.y << " " << probe->box.size.width << "x"
            << probe->box.size.height;
    }
    EXPECT_EQ(2, probe->draws);
    // After the frame the scissor test is off again.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    // Inside an ancestor's scissor: the intersection, and the ancestor's
    // box is back afterwards.
    parent->retain();
    parent->removeFromParent();
    ScissorParent* clipping = ScissorParent::create(CCRect(0, 0, 50, 40));
    clipping->addChild(parent);
    parent->release();
    scene->addChild(clipping);
    drawFrame();
    // (44, 36, 100, 40) meets (0, 0, 50, 40) on x 44 to 50 and y 36 to 40, which gives 6 x 4.
    EXPECT_TRUE(probe->box.equals(CCRect(44, 36, 6, 4)));
    EXPECT_TRUE(clipping->stillOn);
    EXPECT_TRUE(clipping->after.equals(CCRect(0, 0, 50, 40)));
}

TEST_F(AniMixedSpriteTest, ClippedPixelsAndResizedFrames) {
    AniMixedSprite* node = AniMixedSprite::create(colourAnimation({{255, 0, 0, 255}}), nullptr);
    node->setScale(2);
    node->setPosition(32, 24);                  // the frame covers 24-40, 16-32
    node->setClippingRect(CCRect(2, 2, 4, 3));  // (2 - 4) x 2 + 32 = 28 to 36, (2 - 4) x 2 + 24 = 20 to 26
    scene->addChild(node);
    drawFrame();
    // These are the clip's inner corner pixels; the four probes below sit just outside each edge.
    EXPECT_TRUE(near(kRed, at(28, 20)));
    EXPECT_TRUE(near(kRed, at(35, 25)));
    EXPECT_TRUE(near(kBlack, at(27, 22)));
    EXPECT_TRUE(near(kBlack, at(36, 22)));
    EXPECT_TRUE(near(kBlack, at(30, 19)));
    EXPECT_TRUE(near(kBlack, at(30, 26)));

    // setSize over sprites, skipping a child that is not one.
    node->addChild(CCNode::create());
    node->setSize(CCSize(4, 6));
    CCSprite* frame = static_cast<CCSprite*>(node->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(frame->getTextureRect().equals(CCRect(0, 0, 4, 6)));
    // Each frame sprite is resized to 4 x 6 and placed at half that size, (2, 3).
    EXPECT_TRUE(frame->getPosition().equals(CCPoint(2, 3)));
    node->setWidth(5);
    // setWidth changes only the width and keeps the height of 6; setHeight then keeps the width of
    // 5.
    EXPECT_TRUE(frame->getContentSize().equals(CCSize(5, 6)));
    node->setHeight(7);
    EXPECT_TRUE(frame->getContentSize().equals(CCSize(5, 7)));
}

// ---- addShader and setShader ----

using ShaderHelpersTest = ShaderSceneTest;

TEST_F(ShaderHelpersTest, CachedProgramsByKey) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    // addShader builds a program from the two files and stores it in the shader cache under the
    // key. Its position attribute is bound at index 0.
    ASSERT_TRUE(addShader("Shaders/ptct.vsh", "Shaders/mixed.fsh", "mix"));
    CCGLProgram* first = cache->programForKey("mix");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, glGetAttribLocation(first->getProgram(), "a_position"));

    CCSprite* sprite = CCSprite::createWithTexture(solid("white", 2, 2, {255, 255, 255, 255}));
    setShader(sprite, "mix");
    EXPECT_EQ(first, sprite->getShaderProgram());
    // A new program under the key: nodes that have the old one keep it.
    first->retain();
    ASSERT_TRUE(addShader("Shaders/ptct.vsh", "Shaders/mixed.fsh", "mix"));
    CCGLProgram* second = cache->programForKey("mix");
    // Adding again under a used key replaces the cache entry with a new program.
    EXPECT_NE(first, second);
    EXPECT_EQ(first, sprite->getShaderProgram());
    first->release();

    // Unknown keys and bad files change nothing.
    setShader(sprite, "no such key");
    EXPECT_EQ(first, sprite->getShaderProgram());
    // A null node is accepted and changes nothing.
    setShader(nullptr, "mix");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(addShader("Shaders/ptct.vsh", "Shaders/missing.fsh", "mix"));
    EXPECT_FALSE(addShader(nullptr, "Shaders/mixed.fsh", "mix"));
    EXPECT_FALSE(addShader("Shaders/ptct.vsh", "Shaders/mixed.fsh", nullptr));
    // The temporary directory is the resource root, so the bare name "broken.fsh" resolves there.
    lumira_testing::writeFile(dir / "broken.fsh", "void main() { this is not GLSL }");
    EXPECT_FALSE(addShader("Shaders/ptct.vsh", "broken.fsh", "mix"));
    EXPECT_FALSE(addShader("Shaders/ptct.vsh", "broken.fsh", "fresh"));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("missing.fsh")) << log;
    // Failed builds leave the cache as it was: "mix" keeps the second program and "fresh" is never
    // added.
    EXPECT_EQ(second, cache->programForKey("mix"));
    EXPECT_EQ(nullptr, cache->programForKey("fresh"));
}

}  // namespace
