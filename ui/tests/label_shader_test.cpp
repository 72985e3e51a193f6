// Stroke labels drawn headless with the sample bundle's stroke shader: one
// cached program for all of them, the uniforms read back from GL, and a
// label whose shader file is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCGLProgram.h"
#include "engine/CCTexture2D.h"
#include "shader_test_support.h"
#include "ui/CCLabelTTFShader.h"

using namespace cocos2d;
using namespace ui_testing;

namespace {

// Reads a float uniform of the linked program back from GL and keeps its first count values. The
// buffer holds four floats preset to -1, so a uniform that cannot be located comes back as -1s as
// well as failing the expectation.
std::vector<float> uniformFloats(CCGLProgram* program, const char* name, int count) {
    std::vector<float> values(4, -1.0f);
    const GLint location = glGetUniformLocation(program->getProgram(), name);
    EXPECT_NE(-1, location) << name;
    if (location >= 0) glGetUniformfv(program->getProgram(), location, values.data());
    values.resize(static_cast<size_t>(count));
    return values;
}

class LabelShaderTest : public ShaderSceneTest {
protected:
    // Builds a 20-point Arial label at (32, 24) and adds it to the fixture's scene so drawFrame
    // renders it. When create fails, it returns null after the failed expectation.
    CCLabelTTFShader* label(const char* text) {
        CCLabelTTFShader* made = CCLabelTTFShader::create();
        EXPECT_NE(nullptr, made);
        if (!made) return nullptr;
        made->setFontName("Arial");
        made->setFontSize(20);
        made->setString(text);
        made->setPosition(32, 24);
        scene->addChild(made);
        return made;
    }
};

TEST_F(LabelShaderTest, StrokeLabelsShareTheCachedProgram) {
    CCLabelTTFShader* first = label("Ab");
    CCLabelTTFShader* second = label("Cd");
    CCGLProgram* plain = first->getShaderProgram();
    // Before any initProgram the cache holds nothing under the stroke key, so the program found
    // afterwards was cached by these calls.
    EXPECT_EQ(nullptr, CCShaderCache::sharedShaderCache()->programForKey("ShaderStrokeText"));
    first->initProgram();
    // The second label must reuse the cached program rather than build its own, which the equal
    // pointers below check.
    second->initProgram();
    CCGLProgram* stroke = CCShaderCache::sharedShaderCache()->programForKey("ShaderStrokeText");
    ASSERT_NE(nullptr, stroke);
    EXPECT_NE(plain, stroke);
    EXPECT_EQ(stroke, first->getShaderProgram());
    EXPECT_EQ(stroke, second->getShaderProgram());
    // The stroke size is 1 when none has been set.
    EXPECT_FLOAT_EQ(1.0f, first->getStrokeSize());
}

TEST_F(LabelShaderTest, UniformsCarryTheTexelAndTheColourIn255ths) {
    CCLabelTTFShader* text = label("Stroke");
    text->initProgram();
    text->setStrokeColor(ccc3(255, 128, 0));
    text->setStrokeSize(3);
    // The uniforms are read only after a frame, so what is checked is what the draw fed to GL.
    drawFrame();
    CCGLProgram* program = text->getShaderProgram();
    // The colour arrives unnormalised: 255, 128, 0 rather than 1.0, 0.5, 0.0.
    EXPECT_EQ((std::vector<float>{255, 128, 0}), uniformFloats(program, "strokeColor", 3));
    CCTexture2D* texture = text->getTexture();
    ASSERT_NE(nullptr, texture);
    // blurSize holds one texel of the label's texture: a texture 128 pixels wide gives 1/128 in x.
    EXPECT_EQ((std::vector<float>{1.0f / texture->getPixelsWide(), 1.0f / texture->getPixelsHigh()}),
              uniformFloats(program, "blurSize", 2));
    // Without its locations the label no longer feeds the uniforms.
    text->initLoaction();
    // This colour must not reach GL, so the next read still shows 255, 128, 0.
    text->setStrokeColor(ccc3(1, 2, 3));
    drawFrame();
    EXPECT_EQ((std::vector<float>{255, 128, 0}), uniformFloats(program, "strokeColor", 3));
}

TEST_F(LabelShaderTest, WithoutItsShaderFileTheLabelKeepsItsProgram) {
    // With no search paths the stroke shader file cannot be found.
    CCFileUtils::sharedFileUtils()->setSearchPaths({});
    CCLabelTTFShader* text = label("Plain");
    CCGLProgram* plain = text->getShaderProgram();
    ::testing::internal::CaptureStdout();
    text->initProgram();
    const std::string log = ::testing::internal::GetCapturedStdout();
    // The failed load is reported on stdout, naming the fragment shader file.
    EXPECT_NE(std::string::npos, log.find("stroke.fsh")) << log;
    EXPECT_EQ(plain, text->getShaderProgram());
    // A failed load caches nothing under the stroke key.
    EXPECT_EQ(nullptr, CCShaderCache::sharedShaderCache()->programForKey("ShaderStrokeText"));
    // An empty label has no texture and draws nothing.
    text->setString("");
    drawFrame();
}

}  // namespace
