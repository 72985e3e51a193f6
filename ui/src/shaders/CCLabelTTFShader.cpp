#include "ui/CCLabelTTFShader.h"

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccShaders.h"
#include "shaders/shader_support.h"

namespace cocos2d {

namespace {

const char kStrokeKey[] = "ShaderStrokeText";
const char kStrokeShader[] = "Shaders/stroke.fsh";

}  // namespace

void CCLabelTTFShader::initProgram() {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCGLProgram* program = cache->programForKey(kStrokeKey);
    if (!program) {
        // Cached only once it links, so a broken file is tried again later.
        program = shaders::buildProgram(ccPositionTextureColor_vert, shaders::readSource(kStrokeShader), kStrokeShader);
        if (!program) return;
        cache->addProgram(program, kStrokeKey);
    }
    setShaderProgram(program);
    m_nBlurSizeLocation = program->getUniformLocationForName("blurSize");
    m_nStrokeColorLocation = program->getUniformLocationForName("strokeColor");
}

void CCLabelTTFShader::initLoaction() { m_nBlurSizeLocation = m_nUnusedLocation = m_nStrokeColorLocation = -1; }

void CCLabelTTFShader::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!checkInBounds() || !program || !m_pobTexture) return;
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    program->use();
    program->setUniformsForBuiltins();
    // One texel of the text's texture; nothing for an empty one.
    const unsigned int wide = m_pobTexture->getPixelsWide();
    const unsigned int high = m_pobTexture->getPixelsHigh();
    program->setUniformLocationWith2f(m_nBlurSizeLocation, wide ? 1.0f / static_cast<float>(wide) : 0.0f,
                                      high ? 1.0f / static_cast<float>(high) : 0.0f);
    // 0-255 values, as the shader expects them.
    program->setUniformLocationWith3f(m_nStrokeColorLocation, m_tStrokeColor.r, m_tStrokeColor.g, m_tStrokeColor.b);
    ccGLBindTexture2D(m_pobTexture->getName());
    ccGLDrawQuad(m_sQuad);
}

}  // namespace cocos2d
