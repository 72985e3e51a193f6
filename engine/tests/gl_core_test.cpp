// The GL core: matrix stacks, affine transforms, the state cache, programs
// and their uniform cache, textures and the texture cache.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/CCAffineTransform.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccMacros.h"
#include "engine/ccShaders.h"
#include "engine/kazmath_GL.h"
#include "gl_test_support.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;
using lumira_testing::TempDir;

namespace {

kmVec3 apply(const kmMat4& m, float x, float y, float z) {
    kmVec3 in{x, y, z};
    kmVec3 out;
    kmVec3TransformCoord(&out, &in, &m);
    return out;
}

TEST(MatrixTest, StackPushPopMultiply) {
    kmGLFreeAll();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLTranslatef(10, 20, 0);
    kmGLPushMatrix();
    kmGLScalef(2, 3, 1);
    kmGLRotatef(90, 0, 0, 1);
    kmMat4 m;
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    // (1, 0) turns to (0, 1), scales to (0, 3), moves to (10, 23).
    const kmVec3 p = apply(m, 1, 0, 0);
    EXPECT_NEAR(10, p.x, 1e-5);
    EXPECT_NEAR(23, p.y, 1e-5);
    kmGLPopMatrix();
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    EXPECT_NEAR(11, apply(m, 1, 0, 0).x, 1e-6);
    // The projection stack is separate; popping its last matrix leaves identity.
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLTranslatef(5, 5, 5);
    kmGLPopMatrix();
    kmGLGetMatrix(KM_GL_PROJECTION, &m);
    EXPECT_TRUE(kmMat4IsIdentity(&m));
    kmGLFreeAll();
    kmGLGetMatrix(KM_GL_MODELVIEW, &m);
    EXPECT_TRUE(kmMat4IsIdentity(&m));
}

TEST(MatrixTest, ProjectionsAndLookAt) {
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, 64, 0, 48, -1024, 1024);
    EXPECT_NEAR(-1, apply(ortho, 0, 0, 0).x, 1e-6);
    EXPECT_NEAR(1, apply(ortho, 64, 48, 0).y, 1e-6);

    // The director's 3D view: 60 degrees from zeye shows the window at z 0.
    const float w = 64, h = 48, zeye = h / 1.1566f;
    kmMat4 perspective, look, view;
    kmMat4PerspectiveProjection(&perspective, 60, w / h, 0.1f, zeye * 2);
    kmVec3 eye{w / 2, h / 2, zeye}, center{w / 2, h / 2, 0}, up{0, 1, 0};
    kmMat4LookAt(&look, &eye, &center, &up);
    kmMat4Multiply(&view, &perspective, &look);
    EXPECT_NEAR(0, apply(view, w / 2, h / 2, 0).x, 1e-6);
    EXPECT_NEAR(1, apply(view, w, h, 0).y, 2e-3);
    EXPECT_NEAR(-1, apply(view, 0, 0, 0).x, 2e-3);

    kmMat4 inverse;
    ASSERT_NE(nullptr, kmMat4Inverse(&inverse, &view));
    kmMat4 product;
    kmMat4Multiply(&product, &view, &inverse);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(i % 5 == 0 ? 1 : 0, product.mat[i], 1e-4) << i;
    }
    kmMat4 singular;
    kmMat4Scaling(&singular, 0, 1, 1);
    EXPECT_EQ(nullptr, kmMat4Inverse(&inverse, &singular));
}

TEST(AffineTransformTest, Operations) {
    const CCAffineTransform move = CCAffineTransformMake(1, 0, 0, 1, 10, 20);
    const CCAffineTransform scale = CCAffineTransformMake(2, 0, 0, 3, 0, 0);
    // Concat(t1, t2): t1 first.
    CCPoint p = CCPointApplyAffineTransform(CCPoint(1, 1), CCAffineTransformConcat(scale, move));
    EXPECT_FLOAT_EQ(12, p.x);
    EXPECT_FLOAT_EQ(23, p.y);
    p = CCPointApplyAffineTransform(CCPoint(1, 1), CCAffineTransformConcat(move, scale));
    EXPECT_FLOAT_EQ(22, p.x);
    EXPECT_FLOAT_EQ(63, p.y);

    const CCAffineTransform t = CCAffineTransformRotate(CCAffineTransformTranslate(scale, 5, 0), 0.5f);
    const CCAffineTransform round = CCAffineTransformConcat(t, CCAffineTransformInvert(t));
    EXPECT_NEAR(1, round.a, 1e-6);
    EXPECT_NEAR(0, round.b, 1e-6);
    EXPECT_NEAR(0, round.tx, 1e-5);
    // A singular transform inverts to zeros, never to infinities.
    const CCAffineTransform zero = CCAffineTransformInvert(CCAffineTransformMake(0, 0, 0, 1, 3, 3));
    EXPECT_TRUE(CCAffineTransformEqualToTransform(CCAffineTransformMake(0, 0, 0, 0, 0, 0), zero));

    const CCRect box = CCRectApplyAffineTransform(CCRect(0, 0, 10, 10), CCAffineTransformRotate(move, 0.7853982f));
    EXPECT_NEAR(10 - 7.0710678f, box.origin.x, 1e-4);
    EXPECT_NEAR(14.142136f, box.size.width, 1e-4);

    float gl[16];
    CGAffineToGL(&t, gl);
    CCAffineTransform back;
    GLToCGAffine(gl, &back);
    EXPECT_TRUE(CCAffineTransformEqualToTransform(t, back));
    EXPECT_FLOAT_EQ(1, gl[15]);
}

class GLCoreTest : public HeadlessGLTest {};

TEST_F(GLCoreTest, EveryBuiltinProgramLinksWithTheEngineAttributes) {
    const char* keys[] = {kCCShader_PositionTextureColor,   kCCShader_PositionTextureColorAlphaTest,
                          kCCShader_PositionColor,          kCCShader_PositionTexture,
                          kCCShader_PositionTexture_uColor, kCCShader_PositionTextureA8Color,
                          kCCShader_Position_uColor,        kCCShader_PositionLengthTexureColor};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(key);
        ASSERT_NE(nullptr, program);
        ASSERT_NE(0u, program->getProgram());
        GLint linked = GL_FALSE;
        glGetProgramiv(program->getProgram(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(GL_TRUE, linked);
        EXPECT_EQ(0, glGetAttribLocation(program->getProgram(), kCCAttributeNamePosition));
        EXPECT_NE(-1, program->getUniformLocation(kCCUniformMVPMatrix));
        EXPECT_EQ(program, CCShaderCache::sharedShaderCache()->programForKey(key));
    }
    GLuint sprite = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor)->getProgram();
    EXPECT_EQ(1, glGetAttribLocation(sprite, kCCAttributeNameColor));
    EXPECT_EQ(2, glGetAttribLocation(sprite, kCCAttributeNameTexCoord));
    EXPECT_EQ(nullptr, CCShaderCache::sharedShaderCache()->programForKey("NoSuchProgram"));
    EXPECT_EQ(nullptr, CCShaderCache::sharedShaderCache()->programForKey(nullptr));
}

TEST_F(GLCoreTest, ProgramsFromFilesAndFailures) {
    TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    lumira_testing::writeFile(dir / "Shaders/plain.vsh", ccPositionTextureColor_vert);
    lumira_testing::writeFile(dir / "Shaders/red.fsh", "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    lumira_testing::writeFile(dir / "Shaders/broken.fsh", "void main() { gl_FragColor = nothing; }\n");

    CCGLProgram* good = new CCGLProgram();
    ASSERT_TRUE(good->initWithVertexShaderFilename("Shaders/plain.vsh", "Shaders/red.fsh"));
    good->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    good->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    good->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    EXPECT_TRUE(good->link());
    good->updateUniforms();
    CCShaderCache::sharedShaderCache()->addProgram(good, "red");
    EXPECT_EQ(good, CCShaderCache::sharedShaderCache()->programForKey("red"));
    // Replacing a key keeps the old program alive for those holding it.
    good->retain();
    CCGLProgram* other = new CCGLProgram();
    ASSERT_TRUE(other->initWithVertexShaderByteArray(ccPositionColor_vert, ccPositionColor_frag));
    CCShaderCache::sharedShaderCache()->addProgram(other, "red");
    other->release();
    EXPECT_EQ(other, CCShaderCache::sharedShaderCache()->programForKey("red"));
    EXPECT_EQ(2u, good->retainCount());  // ours and new's
    good->release();
    good->release();

    ::testing::internal::CaptureStdout();
    CCGLProgram* broken = new CCGLProgram();
    EXPECT_FALSE(broken->initWithVertexShaderFilename("Shaders/plain.vsh", "Shaders/broken.fsh"));
    broken->release();
    CCGLProgram* missing = new CCGLProgram();
    EXPECT_FALSE(missing->initWithVertexShaderFilename("Shaders/plain.vsh", "Shaders/missing.fsh"));
    EXPECT_FALSE(missing->initWithVertexShaderFilename(nullptr, nullptr));
    EXPECT_FALSE(missing->link());
    missing->release();
    // Linking fails when the stages disagree on a varying's type.
    CCGLProgram* mismatch = new CCGLProgram();
    ASSERT_TRUE(mismatch->initWithVertexShaderByteArray(
        "attribute vec4 a_position; varying vec2 v; void main() { v = a_position.xy; gl_Position = a_position; }",
        "varying mediump vec3 v; void main() { gl_FragColor = vec4(v, 1.0); }"));
    EXPECT_FALSE(mismatch->link());
    mismatch->release();
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("failed to compile the fragment shader")) << log;
    EXPECT_NE(std::string::npos, log.find("Shaders/missing.fsh")) << log;
    EXPECT_NE(std::string::npos, log.find("failed to link")) << log;
}

TEST_F(GLCoreTest, UnchangedUniformValuesAreNotSentAgain) {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    ASSERT_NE(nullptr, program);
    program->use();
    const GLint color = program->getUniformLocationForName("u_color");
    ASSERT_NE(-1, color);
    EXPECT_EQ(-1, program->getUniformLocationForName("no_such_uniform"));
    program->setUniformLocationWith4f(color, 0.25f, 0.5f, 0.75f, 1);
    // GL's value changes behind the cache: setting the cached value again
    // sends nothing, a new value goes through.
    glUniform4f(color, 0, 0, 0, 0);
    program->setUniformLocationWith4f(color, 0.25f, 0.5f, 0.75f, 1);
    GLfloat v[4];
    glGetUniformfv(program->getProgram(), color, v);
    EXPECT_EQ(0, v[0]);
    program->setUniformLocationWith4f(color, 0.5f, 0.5f, 0.75f, 1);
    glGetUniformfv(program->getProgram(), color, v);
    EXPECT_EQ(0.5f, v[0]);
    program->setUniformLocationWith4f(-1, 1, 1, 1, 1);  // no location: nothing
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_F(GLCoreTest, StateCacheTracksUnitsBlendingAndAttributes) {
    ccGLBlendFunc(GL_ONE, GL_ZERO);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    ccGLBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    EXPECT_EQ(GL_SRC_ALPHA, src);

    GLuint names[2];
    glGenTextures(2, names);
    ccGLBindTexture2DN(1, names[1]);
    ccGLBindTexture2D(names[0]);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(GL_TEXTURE0, active);
    // A binding already in place still makes its unit active.
    ccGLBindTexture2DN(1, names[1]);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(GL_TEXTURE1, active);
    ccGLBindTexture2D(names[0]);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(names[0]), bound);
    ccGLDeleteTexture(names[0]);
    ccGLDeleteTextureN(1, names[1]);

    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    GLint enabled[3];
    for (GLuint i = 0; i < 3; ++i) glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled[i]);
    EXPECT_EQ(1, enabled[0]);
    EXPECT_EQ(0, enabled[1]);
    EXPECT_EQ(1, enabled[2]);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_None);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled[0]);
    EXPECT_EQ(0, enabled[0]);
}

// A 2x2 texture drawn over the frame: each quarter shows one texel.
TEST_F(GLCoreTest, TexturesOfEachFormatDrawTheirPixels) {
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const unsigned char rgbRows[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const unsigned char alpha[] = {255, 128, 0, 64};
    struct Case {
        CCTexture2DPixelFormat format;
        const void* data;
        Pixel topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {kCCTexture2DPixelFormat_RGBA8888,
         rgba,
         {255, 0, 0, 255},
         {0, 255, 0, 255},
         {0, 0, 255, 255},
         {255, 255, 255, 255}},
        {kCCTexture2DPixelFormat_RGB888,
         rgbRows,
         {255, 0, 0, 255},
         {0, 255, 0, 255},
         {0, 0, 255, 255},
         {255, 255, 255, 255}},
        // Alpha textures sample as black with the alpha: over black with the
        // premultiplied blend nothing shows, so the frame is cleared to white.
        {kCCTexture2DPixelFormat_A8,
         alpha,
         {0, 0, 0, 255},
         {127, 127, 127, 255},
         {255, 255, 255, 255},
         {191, 191, 191, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CCTexture2D* texture = new CCTexture2D();
        ASSERT_TRUE(texture->initWithData(c.data, c.format, 2, 2, CCSize(2, 2)));
        EXPECT_EQ(2u, texture->getPixelsWide());
        EXPECT_FLOAT_EQ(1, texture->getMaxS());
        texture->setAliasTexParameters();
        if (c.format == kCCTexture2DPixelFormat_A8) {
            glClearColor(1, 1, 1, 1);
        } else {
            glClearColor(0, 0, 0, 1);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        const unsigned int draws = g_uNumberOfDraws;
        texture->drawInRect(CCRect(0, 0, kWidth, kHeight));
        EXPECT_EQ(draws + 1, g_uNumberOfDraws);
        readBack();
        // Texture rows start at the image's top.
        EXPECT_TRUE(near(c.topLeft, at(10, kHeight - 10)));
        EXPECT_TRUE(near(c.topRight, at(kWidth - 10, kHeight - 10)));
        EXPECT_TRUE(near(c.bottomLeft, at(10, 10)));
        EXPECT_TRUE(near(c.bottomRight, at(kWidth - 10, 10)));
        texture->release();
    }
}

TEST_F(GLCoreTest, TextureSizesAreRefusedAtZeroAndBeyondTheLimit) {
    const int limit = CCTexture2D::maxTextureSize();
    ASSERT_GT(limit, 0);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    ::testing::internal::CaptureStdout();
    for (unsigned int w : {0u, static_cast<unsigned int>(limit) + 1}) {
        CCTexture2D* texture = new CCTexture2D();
        EXPECT_FALSE(texture->initWithData(pixel, kCCTexture2DPixelFormat_RGBA8888, w, 1, CCSize(1, 1)));
        EXPECT_EQ(0u, texture->getName());
        texture->release();
    }
    CCTexture2D* texture = new CCTexture2D();
    EXPECT_FALSE(texture->initWithData(nullptr, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(1, 1)));
    EXPECT_FALSE(texture->initWithImage(nullptr));
    CCImage* empty = new CCImage();
    EXPECT_FALSE(texture->initWithImage(empty));
    empty->release();
    texture->release();
    ::testing::internal::GetCapturedStdout();
}

TEST_F(GLCoreTest, TextureCacheLoadsPlainAndEncryptedImagesOnce) {
    TempDir dir;
    CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
    std::vector<unsigned char> rgba(3 * 2 * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 200;
        rgba[i + 3] = 128;
    }
    ASSERT_TRUE(engine_testing::writePng(dir / "a.png", 3, 2, rgba));
    const std::string png = lumira_testing::readFile(dir / "a.png");
    lumira_testing::writeFile(dir / "enc.png", crypto_testing::encryptConfigured(png));
    lumira_testing::writeFile(dir / "junk.png", "not a picture");
    CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);

    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    CCTexture2D* a = cache->addImage("a.png");
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(a, cache->addImage("a.png"));
    EXPECT_EQ(a, cache->textureForKey("a.png"));
    EXPECT_EQ(3u, a->getPixelsWide());
    EXPECT_FLOAT_EQ(2, a->getContentSize().height);
    EXPECT_TRUE(a->hasPremultipliedAlpha());
    EXPECT_EQ(kCCTexture2DPixelFormat_RGBA8888, a->getPixelFormat());
    CCTexture2D* enc = cache->addImage("enc.png");
    ASSERT_NE(nullptr, enc);
    EXPECT_EQ(3u, enc->getPixelsWide());

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, cache->addImage("missing.png"));
    EXPECT_EQ(nullptr, cache->addImage("junk.png"));
    EXPECT_EQ(nullptr, cache->addImage(nullptr));
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, log.find("Couldn't create texture for file:missing.png")) << log;

    a->retain();
    cache->removeUnusedTextures();
    EXPECT_EQ(a, cache->textureForKey("a.png"));
    EXPECT_EQ(nullptr, cache->textureForKey("enc.png"));
    cache->removeTextureForKey("a.png");
    EXPECT_EQ(nullptr, cache->textureForKey("a.png"));
    EXPECT_EQ(1u, a->retainCount());
    a->release();
    CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
}

}  // namespace
