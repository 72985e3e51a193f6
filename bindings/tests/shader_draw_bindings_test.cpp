// The interface extensions' drawing surface from Lua, drawn headless: the
// rectangular clipper and clipping nodes, draw nodes and drawPolygon, the
// blur and mixing sprites, AniMixedSprite, the shader helpers, animation
// sizes and particle systems, with every bad input the bindings take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCDrawNode.h"
#include "engine/CCFileUtils.h"
#include "engine/CCGLProgram.h"
#include "engine/CCScene.h"
#include "engine/CCShaderCache.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "temp_dir.h"
#include "ui/AniMixedSprite.h"
#include "ui/SpriteBlur.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;
const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

// A particle list of 16 one-second particles a second, standing still,
// with the texture spark.png beside it.
const char kSparkList[] =
    "<plist><dict>"
    "<key>maxParticles</key><real>16</real><key>duration</key><real>-1</real>"
    "<key>emitterType</key><real>0</real><key>gravityx</key><real>0</real><key>gravityy</key><real>0</real>"
    "<key>speed</key><real>0</real><key>particleLifespan</key><real>1</real>"
    "<key>startParticleSize</key><real>2</real><key>finishParticleSize</key><real>-1</real>"
    "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>"
    "<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>"
    "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>"
    "<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>"
    "<key>textureFileName</key><string>spark.png</string>"
    "</dict></plist>";

class ShaderDrawBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(dir.path());
        files->addSearchPath(LUMIRA_SOURCE_DIR "/bundle");
        std::vector<unsigned char> red;
        for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
        ASSERT_TRUE(engine_testing::writePng(dir / "red.png", 4, 4, red));
        std::vector<unsigned char> wide(256 * 128 * 4, 255);
        ASSERT_TRUE(engine_testing::writePng(dir / "wide.png", 256, 128, wide));
        ASSERT_TRUE(engine_testing::writePng(dir / "spark.png", 2, 2, std::vector<unsigned char>(16, 255)));
        lumira_testing::writeFile(dir / "spark.plist", kSparkList);
        lumira_testing::writeFile(dir / "bad.plist", "<plist><dict><key>duration</key><real>1</real></dict></plist>");
        ASSERT_EQ("", host.run("scene = CCScene:create() CCDirector:sharedDirector():runWithScene(scene)"));
    }
    void TearDown() override {
        HeadlessGLTest::TearDown();
        cocos2d::CCFileUtils::sharedFileUtils()->setSearchPaths({});
    }

    cocos2d::CCNode* tagged(int tag) {
        cocos2d::CCScene* scene = cocos2d::CCDirector::sharedDirector()->getRunningScene();
        return scene ? scene->getChildByTag(tag) : nullptr;
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

TEST_F(ShaderDrawBindings, RectClippersFromScripts) {
    // x 10 to 40, y 14 to 34; the numbers given for integers are truncated.
    ASSERT_EQ("", host.run("clip = createRectClipper(CCSizeMake(30, 20), 10.7, 24.9)"
                           " clip:addChild(CCLayerColor:create(ccc4(255, 0, 0, 255)))"
                           " scene:addChild(clip)"));
    drawFrame();
    EXPECT_TRUE(near(kRed, at(10, 14)));
    EXPECT_TRUE(near(kRed, at(39, 33)));
    EXPECT_TRUE(near(kBlack, at(9, 20)));
    EXPECT_TRUE(near(kBlack, at(40, 20)));
    EXPECT_TRUE(near(kBlack, at(20, 13)));
    EXPECT_TRUE(near(kBlack, at(20, 34)));
    ASSERT_EQ("", host.run("clip:setInverted(true)"));
    drawFrame();
    EXPECT_TRUE(near(kBlack, at(20, 20)));
    EXPECT_TRUE(near(kRed, at(5, 5)));
    // Left out, x and y are 0: the stencil is centred vertically on 0.
    ASSERT_EQ("", host.run("clip:setInverted(false) resizeRectClipper(clip, CCSizeMake(8, 12), 0, 0)"));
    drawFrame();
    EXPECT_TRUE(near(kRed, at(7, 5)));
    EXPECT_TRUE(near(kBlack, at(8, 5)));
    EXPECT_TRUE(near(kBlack, at(4, 6)));
    ASSERT_EQ("", host.run("scene:removeChild(clip, true) clip = createRectClipper(CCSizeMake(8, 12))"
                           " clip:addChild(CCLayerColor:create(ccc4(255, 0, 0, 255))) scene:addChild(clip)"));
    drawFrame();
    EXPECT_TRUE(near(kRed, at(7, 5)));
    EXPECT_TRUE(near(kBlack, at(4, 6)));
}

TEST_F(ShaderDrawBindings, DrawNodesAndPolygonsFromScripts) {
    ASSERT_EQ("", host.run("node = CCDrawNode:create() scene:addChild(node, 0, 7)"
                           " node:drawDot(ccp(50, 40), 3, ccc4f(0, 0, 1, 1))"
                           " node:drawSegment(ccp(40, 10), ccp(60, 10), 2, ccc4f(0, 0, 1, 1))"
                           " local list = CCArray:create()"
                           " for _, v in ipairs({4, 4, 28, 4, 4, 28, 99}) do list:addObject(CCFloat:create(v)) end"
                           " drawPolygon(node, list, ccc4f(1, 0, 0, 1), 0, ccc4f(0, 0, 0, 0))"));
    drawFrame();
    EXPECT_TRUE(near(kRed, at(6, 6)));
    EXPECT_TRUE(near(kRed, at(14, 14)));
    EXPECT_TRUE(near(kBlack, at(17, 17)));
    EXPECT_TRUE(near(kBlue, at(50, 40)));
    EXPECT_TRUE(near(kBlue, at(50, 10)));
    auto* node = dynamic_cast<cocos2d::CCDrawNode*>(tagged(7));
    ASSERT_NE(nullptr, node);
    const unsigned int vertices = node->getVertexCount();
    // Nothing for fewer than three corners, nil, or numbers that are not
    // CCFloat objects.
    ASSERT_EQ("", host.run("local few = CCArray:create()"
                           " for _, v in ipairs({1, 1, 5, 5, 9}) do few:addObject(CCFloat:create(v)) end"
                           " drawPolygon(node, few, ccc4f(1, 0, 0, 1), 0, ccc4f(0, 0, 0, 0))"
                           " drawPolygon(node, nil, ccc4f(1, 0, 0, 1), 0, ccc4f(0, 0, 0, 0))"
                           " drawPolygon(nil, few, ccc4f(1, 0, 0, 1), 0, ccc4f(0, 0, 0, 0))"
                           " local words = CCArray:create()"
                           " for _, v in ipairs({1, 1, 5, 1, 1, 5}) do words:addObject((CCString:create(v))) end"
                           " drawPolygon(node, words, ccc4f(1, 0, 0, 1), 0, ccc4f(0, 0, 0, 0))"));
    EXPECT_EQ(vertices, node->getVertexCount());
}

TEST_F(ShaderDrawBindings, BlurredSpritesFromScripts) {
    ASSERT_EQ("", host.run("blur = SpriteBlur:create('wide.png') scene:addChild(blur, 0, 3)"));
    drawFrame();
    auto* blur = dynamic_cast<cocos2d::SpriteBlur*>(tagged(3));
    ASSERT_NE(nullptr, blur);
    auto blurSize = [&] {
        GLfloat v[2] = {-1, -1};
        const GLuint program = blur->getShaderProgram()->getProgram();
        glGetUniformfv(program, glGetUniformLocation(program, "blurSize"), v);
        return std::vector<float>{v[0], v[1]};
    };
    EXPECT_EQ((std::vector<float>{1.0f / 256, 1.0f / 128}), blurSize());
    ASSERT_EQ("", host.run("blur:setBlurSize(2)"));
    drawFrame();
    EXPECT_EQ((std::vector<float>{2.0f / 256, 2.0f / 128}), blurSize());
    // A texture given later: a new step.
    ASSERT_EQ("", host.run("local t = CCTextureCache:sharedTextureCache():addImage('red.png')"
                           " ok = blur:initWithTexture(t, CCRectMake(0, 0, 4, 4))"));
    EXPECT_EQ("true", host.eval("ok"));
    drawFrame();
    EXPECT_EQ((std::vector<float>{0.25f, 0.25f}), blurSize());
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class ShaderDrawSurface : public ShaderDrawBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(ShaderDrawSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

const Case kSurface[] = {
    // CCClippingNode
    {"return tolua.type(CCClippingNode:create())", "CCClippingNode"},
    {"return tostring(CCClippingNode:create(nil):getStencil())", "nil"},
    {"local c = CCClippingNode:create(CCDrawNode:create()) return c:getStencil() == c:getStencil()", "true"},
    // Pushed under the declared class (a handle made earlier keeps its own).
    {"return tolua.type(createRectClipper(CCSizeMake(4, 4)):getStencil())", "CCNode"},
    {"local c = CCClippingNode:create() c:setAlphaThreshold(0.5) c:setInverted(true)"
     " return c:getAlphaThreshold() .. tostring(c:isInverted())",
     "0.5true"},
    {"local c = CCClippingNode:create() return tostring(c:init()) .. tostring(c:init(nil))", "truetrue"},
    {"local c = CCClippingNode:create() c:setStencil(CCNode:create()) return tolua.type(c:getStencil())", "CCNode"},
    {"return CCClippingNode:create(1)", argError("create", 2, "number", "[no object]")},
    {"return CCClippingNode.create()", argError("create", 1, "[no object]", "CCClippingNode")},
    // CCDrawNode
    {"return tolua.type(CCDrawNode:create())", "CCDrawNode"},
    {"return CCDrawNode:create():drawDot(ccp(1, 1), 2, nil)", argError("drawDot", 4, "nil", "value")},
    {"return CCDrawNode:create():drawSegment(ccp(1, 1), ccp(2, 2), 1)",
     argError("drawSegment", 5, "[no object]", "const ccColor4F")},
    {"return drawPolygon(CCDrawNode:create(), CCArray:create(), ccc4f(1, 1, 1, 1), 1)",
     argError("drawPolygon", 5, "[no object]", "const ccColor4F")},
    {"return drawPolygon(CCNode:create(), CCArray:create(), ccc4f(1, 1, 1, 1), 1, ccc4f(1, 1, 1, 1))",
     argError("drawPolygon", 1, "CCNode", "CCDrawNode")},
    // SpriteBlur
    {"return tolua.type(SpriteBlur:create())", "SpriteBlur"},
    {"return SpriteBlur:create('missing.png')", "nil"},
    {"return SpriteBlur.create()", argError("create", 1, "[no object]", "SpriteBlur")},
    {"return SpriteBlur:create():setBlurSize('x')", argError("setBlurSize", 2, "string", "number")},
    {"return SpriteBlur:create():initWithTexture(nil, CCRectMake(0, 0, 1, 1))", "true"},
    // MixedSpriteShader
    {"return tolua.type(MixedSpriteShader:create(nil))", "MixedSpriteShader"},
    {"return MixedSpriteShader:create():initWithFile('missing.png')", "false"},
    {"return MixedSpriteShader:create(CCSprite:create('red.png')):initWithFile('red.png')", "true"},
    {"return MixedSpriteShader:create():initWithSpriteFrameName('nothing')", "false"},
    {"return MixedSpriteShader:create():setMixedSprite(CCNode:create())",
     argError("setMixedSprite", 2, "CCNode", "CCSprite")},
    // AniMixedSprite
    {"return AniMixedSprite:create():getChildrenCount()", "0"},
    {"return tolua.type(AniMixedSprite:create(nil))", "AniMixedSprite"},
    {"local a = CCAnimation:create() a:addSpriteFrameWithFileName('red.png') a:addSpriteFrameWithFileName('red.png')"
     " return AniMixedSprite:create(a):getChildrenCount() .. AniMixedSprite:create(a, nil):getChildrenCount()"
     " .. AniMixedSprite:create(a, CCSprite:create('red.png')):getChildrenCount()",
     "222"},
    {"return AniMixedSprite:create():setSize(nil)", argError("setSize", 2, "nil", "value")},
    {"return AniMixedSprite:create():setClippingRect(CCSizeMake(1, 1))",
     argError("setClippingRect", 2, "CCSize", "const CCRect")},
    {"local n = AniMixedSprite:create() n:setWidth(3) n:setHeight(4) n:setSize(CCSizeMake(1, 2))"
     " n:setClippingRect(CCRectMake(0, 0, 1, 1)) return 'done'",
     "done"},
    // shader helpers
    {"return addShader('Shaders/ptct.vsh', 'Shaders/mixed.fsh', 'mixing')", "true"},
    {"return addShader('Shaders/missing.vsh', 'Shaders/mixed.fsh', 'mixing')", "false"},
    {"return addShader('Shaders/ptct.vsh', 'Shaders/mixed.fsh', nil)", "false"},
    {"addShader('Shaders/ptct.vsh', 'Shaders/mixed.fsh', 'mixing') local s = CCSprite:create('red.png')"
     " setShader(s, 'mixing')"
     " return s:getShaderProgram() == CCShaderCache:sharedShaderCache():programForKey('mixing')",
     "true"},
    {"local s = CCSprite:create('red.png') local p = s:getShaderProgram() setShader(s, 'no such key')"
     " setShader(nil, 'mixing') return s:getShaderProgram() == p",
     "true"},
    {"return setShader(CCNode:create())", argError("setShader", 2, "[no object]", "string")},
    // clipper helpers
    {"return tolua.type(createRectClipper(CCSizeMake(4, 4)))", "CCClippingNode"},
    {"return createRectClipper(CCSizeMake(4, 4)):getAlphaThreshold()", "1"},
    {"return createRectClipper(CCSizeMake(4, 4), nil)", argError("createRectClipper", 2, "nil", "number")},
    {"return createRectClipper(nil)", argError("createRectClipper", 1, "nil", "value")},
    {"resizeRectClipper(nil, CCSizeMake(4, 4), 0, 0) return 'nothing'", "nothing"},
    {"local c = CCClippingNode:create(CCNode:create()) resizeRectClipper(c, CCSizeMake(4, 4), 0, 0)"
     " return tolua.type(c:getStencil())",
     "CCNode"},
    {"return resizeRectClipper(CCNode:create(), CCSizeMake(4, 4), 0, 0)",
     argError("resizeRectClipper", 1, "CCNode", "CCClippingNode")},
    {"return resizeRectClipper(createRectClipper(CCSizeMake(4, 4)), CCSizeMake(4, 4), 0)",
     argError("resizeRectClipper", 4, "[no object]", "number")},
    // setAnimationSize
    {"local a = CCAnimation:create() a:addSpriteFrameWithFileName('red.png')"
     " CCAnimationCache:sharedAnimationCache():addAnimation(a, 'walk')"
     " setAnimationSize('walk', CCSizeMake(2, 3)) setAnimationSize('no such animation', CCSizeMake(9, 9))"
     " setAnimationSize(nil, CCSizeMake(9, 9))"
     " local r = tolua.cast(a:getFrames():objectAtIndex(0), 'CCAnimationFrame'):getSpriteFrame():getRect()"
     " return r.origin.x .. r.size.width .. r.size.height",
     "023"},
    {"return setAnimationSize('walk')", argError("setAnimationSize", 2, "[no object]", "const CCSize")},
    // particle systems
    {"return tolua.type(CCParticleSystemQuad:create('spark.plist'))", "CCParticleSystemQuad"},
    {"local p = CCParticleSystemQuad:create('spark.plist')"
     " return p:getTotalParticles() .. ',' .. p:getDuration() .. ',' .. p:getEmissionRate() .. ',' .. p:getLife()",
     "16,-1,16,1"},
    {"return CCParticleSystemQuad:create('missing.plist')", "nil"},
    {"return CCParticleSystemQuad:create('bad.plist')", "nil"},
    {"return CCParticleSystemQuad:createWithTotalParticles(0)", "nil"},
    {"return CCParticleSystemQuad:createWithTotalParticles(-5)", "nil"},
    {"return CCParticleSystemQuad:createWithTotalParticles(1e10)", "nil"},
    {"return CCParticleSystemQuad:createWithTotalParticles(10):getTotalParticles()", "10"},
    {"local p = CCParticleSystemQuad:create() p:setPositionType(kCCPositionTypeGrouped) p:setPositionType(7)"
     " return p:getPositionType() .. p:getTotalParticles()",
     "2150"},
    {"local p = CCParticleSystemQuad:create() p:setEmitterMode(kCCParticleModeRadius) p:setStartRadius(5)"
     " p:setEndRadius(kCCParticleStartRadiusEqualToEndRadius) return p:getEmitterMode() .. p:getStartRadius()"
     " .. p:getEndRadius()",
     "15-1"},
    {"local p = CCParticleSystemQuad:create() p:setStartColor(ccc4f(1, 0.5, 0, 1)) p:setGravity(ccp(0, -10))"
     " return p:getStartColor().g .. p:getGravity().y",
     "0.5-10"},
    {"local p = CCParticleSystemQuad:create() p:stopSystem() local a = p:isActive() p:resetSystem()"
     " return tostring(a) .. tostring(p:isActive())",
     "falsetrue"},
    {"return tolua.type(CCParticleSystem:create('spark.plist'))", "CCParticleSystem"},
    {"CCParticleSystemQuad:create():setDisplayFrame(nil) return 'nothing'", "nothing"},
    {"return kCCParticleDurationInfinity .. kCCPositionTypeFree .. kCCPositionTypeRelative", "-101"},
    // the four actions
    {"return CCParticleEmiiter:create(nil)", "nil"},
    {"return CCParticleEmiiter:create(CCParticleSystemQuad:create('spark.plist')):getDuration()", "100000"},
    {"local p = CCParticleSystemQuad:create('spark.plist') p:setDuration(2)"
     " return tolua.type(CCParticleEmiiter:create(p)) .. CCParticleEmiiter:create(p):getDuration()",
     "CCParticleEmiiter2"},
    {"return CCParticleEmiiter:create(CCNode:create())", argError("create", 2, "CCNode", "CCParticleSystem")},
    {"return tolua.type(CCRotateWithXAxis:create(1, 0, 90)) .. CCRotateWithYAxis:create(2, 0, 270):getDuration()",
     "CCRotateWithXAxis2"},
    {"return CCRotateWithYAxis:create(1, 0)", argError("create", 4, "[no object]", "number")},
    {"return CCRotateWithXAxis:create('1', '0', '90'):getDuration()", "1"},
    {"return tolua.type(CCAnimateWithMixedSprite:create(nil))", "CCAnimateWithMixedSprite"},
    {"return CCAnimateWithMixedSprite:create(CCNode:create())", argError("create", 2, "CCNode", "AniMixedSprite")},
    {"local a = CCAnimation:create() a:addSpriteFrameWithFileName('red.png') a:addSpriteFrameWithFileName('red.png')"
     " a:setDelayPerUnit(0.25) return CCAnimateWithMixedSprite:create(AniMixedSprite:create(a)):getDuration()",
     "0.5"},
};

INSTANTIATE_TEST_SUITE_P(Cocos2d, ShaderDrawSurface, ::testing::ValuesIn(kSurface));

TEST_F(ShaderDrawBindings, CustomActionsRunFromScripts) {
    drawFrame();  // the scene enters
    // A quarter turn back around y: the eye ends on the negative x axis; the
    // frames of an AniMixedSprite played through to the last.
    ASSERT_EQ("", host.run("card = CCNode:create() scene:addChild(card)"
                           " card:runAction(CCRotateWithYAxis:create(0.1, 0, 270))"
                           " local a = CCAnimation:create()"
                           " for i = 1, 3 do a:addSpriteFrameWithFileName('red.png') end a:setDelayPerUnit(0.05)"
                           " ani = AniMixedSprite:create(a) scene:addChild(ani)"
                           " ani:runAction(CCAnimateWithMixedSprite:create(ani))"
                           " fire = CCParticleSystemQuad:create('spark.plist') fire:stopSystem()"
                           " scene:runAction(CCParticleEmiiter:create(fire))"));
    for (int i = 0; i < 6; ++i) drawFrame();
    EXPECT_EQ("-1 0 0",
              host.eval("(function() local x, y, z = card:getCamera():getEyeXYZ() local d = CCCamera:getZEye()"
                        " local r = function(v) return math.floor(v / d + 0.5) end return r(x) .. ' ' .. r(y) .. ' ' "
                        ".. r(z) end)()"));
    EXPECT_EQ("0 0 true", host.eval("card:numberOfRunningActions() .. ' ' .. ani:numberOfRunningActions() .. ' '"
                                    " .. tostring(fire:isActive())"));
    auto* ani = dynamic_cast<cocos2d::AniMixedSprite*>(
        cocos2d::CCDirector::sharedDirector()->getRunningScene()->getChildren()->objectAtIndex(1));
    ASSERT_NE(nullptr, ani);
    EXPECT_EQ(2, ani->getCurrentFrameIdx());
}

TEST_F(ShaderDrawBindings, ParticlesFromScriptsStepWithTheScheduler) {
    cocos2d::CCDirector::sharedDirector()->setFixedDeltaTime(0.125f);
    drawFrame();  // the scene enters
    ASSERT_EQ("", host.run("fire = CCParticleSystemQuad:create('spark.plist') fire:setPosition(32, 24)"
                           " scene:addChild(fire)"));
    for (int i = 0; i < 3; ++i) drawFrame();
    EXPECT_EQ("5", host.eval("fire:getParticleCount()"));
    EXPECT_TRUE(near({255, 255, 255, 255}, at(32, 24)));
    for (int i = 0; i < 10; ++i) drawFrame();
    EXPECT_EQ("14 true", host.eval("fire:getParticleCount() .. ' ' .. tostring(fire:isActive())"));
    ASSERT_EQ("", host.run("fire:stopSystem()"));
    for (int i = 0; i < 8; ++i) drawFrame();
    EXPECT_EQ("0", host.eval("fire:getParticleCount()"));
}

}  // namespace
