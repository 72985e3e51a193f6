#include "ui/MixedSpriteShader.h"

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/ccGLStateCache.h"
#include "shaders/shader_support.h"

namespace cocos2d {

namespace {

const char kVertexShader[] = "Shaders/ptct.vsh";
const char kFragmentShader[] = "Shaders/mixed.fsh";
// The mixed sprite's texture coordinates.
constexpr GLuint kTexCoord1 = 3;

}  // namespace

MixedSpriteShader* MixedSpriteShader::create() {
    MixedSpriteShader* sprite = new MixedSpriteShader();
    sprite->autorelease();
    return sprite;
}

MixedSpriteShader* MixedSpriteShader::create(CCSprite* mixedSprite) {
    MixedSpriteShader* sprite = create();
    sprite->setMixedSprite(mixedSprite);
    return sprite;
}

MixedSpriteShader::~MixedSpriteShader() { CC_SAFE_RELEASE(m_pMixedSprite); }

bool MixedSpriteShader::init() { return init(nullptr); }

bool MixedSpriteShader::init(CCSprite* mixedSprite) {
    setMixedSprite(mixedSprite);
    return true;
}

bool MixedSpriteShader::initWithSpriteFrame(CCSpriteFrame* pSpriteFrame) {
    const bool ok = CCSprite::initWithSpriteFrame(pSpriteFrame);
    initProgram();
    return ok;
}

bool MixedSpriteShader::initWithSpriteFrameName(const char* pszSpriteFrameName) {
    // The engine's lookup ends in initWithSpriteFrame, which builds the
    // program, unless there is no name to look up.
    if (!pszSpriteFrameName) {
        initProgram();
        return false;
    }
    return CCSprite::initWithSpriteFrameName(pszSpriteFrameName);
}

bool MixedSpriteShader::initWithFile(const char* pszFilename) {
    const bool ok = CCSprite::initWithFile(pszFilename);
    initProgram();
    return ok;
}

void MixedSpriteShader::initProgram() {
    static const shaders::ExtraAttribute kSecond[] = {{"a_texCoord1", kTexCoord1}};
    CCGLProgram* program = shaders::buildProgram(shaders::readSource(kVertexShader),
                                                 shaders::readSource(kFragmentShader), kFragmentShader, kSecond, 1);
    if (!program) return;
    setShaderProgram(program);
    program->use();
    program->setUniformLocationWith1i(program->getUniformLocationForName("CC_Texture0"), 0);
    program->setUniformLocationWith1i(program->getUniformLocationForName("CC_Texture1"), 1);
}

void MixedSpriteShader::setMixedSprite(CCSprite* mixedSprite) {
    if (mixedSprite == m_pMixedSprite) return;
    ccSetRetained(m_pMixedSprite, mixedSprite);
}

void MixedSpriteShader::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!checkInBounds() || !program || !m_pobTexture) return;
    // Nothing to mix in: a plain sprite (the mixing program would sample
    // whatever unit 1 holds).
    if (!m_pMixedSprite) program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor);
    if (!program) return;
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    program->use();
    program->setUniformsForBuiltins();

    if (!m_pMixedSprite) {
        ccGLBindTexture2D(m_pobTexture->getName());
        ccGLDrawQuad(m_sQuad);
        return;
    }
    CCTexture2D* mixedTexture = m_pMixedSprite->getTexture();
    ccGLBindTexture2DN(1, mixedTexture ? mixedTexture->getName() : 0);
    // Unit 0 is left active, as the rest of the engine expects.
    ccGLBindTexture2DN(0, m_pobTexture->getName());
    // The mixed sprite's texture coordinates as they are now, corner by
    // corner in the order of this sprite's quad (tl, bl, tr, br).
    const ccV3F_C4B_T2F_Quad& mixed = m_pMixedSprite->getQuad();
    const ccTex2F second[4] = {mixed.tl.texCoords, mixed.bl.texCoords, mixed.tr.texCoords, mixed.br.texCoords};
    glEnableVertexAttribArray(kTexCoord1);
    glVertexAttribPointer(kTexCoord1, 2, GL_FLOAT, GL_FALSE, 0, second);
    ccGLDrawQuad(m_sQuad);
    // Not left pointing at the copy on the stack.
    glDisableVertexAttribArray(kTexCoord1);
}

}  // namespace cocos2d
