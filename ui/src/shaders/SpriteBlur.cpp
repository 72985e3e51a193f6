#include "ui/SpriteBlur.h"

#include "engine/CCGLProgram.h"
#include "engine/CCNotificationCenter.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccShaders.h"
#include "shaders/shader_support.h"

namespace cocos2d {

namespace {

const char kForeground[] = "event_come_to_foreground";
const char kBlurShader[] = "Shaders/Gaussian_blur.fsh";

}  // namespace

SpriteBlur* SpriteBlur::create(const char* pszFileName) {
    SpriteBlur* sprite = new SpriteBlur();
    return ccAutoreleased(sprite, sprite->initWithFile(pszFileName));
}

SpriteBlur::SpriteBlur() = default;

SpriteBlur::~SpriteBlur() { CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, kForeground); }

CCPoint SpriteBlur::texelOf(CCTexture2D* texture) const {
    // The white stand-in of sprites without texture is no texture either.
    if (!texture || texture == CCTextureCache::sharedTextureCache()->textureForKey(CC_2x2_WHITE_IMAGE_KEY)) {
        return CCPointZero;
    }
    const unsigned int wide = texture->getPixelsWide();
    const unsigned int high = texture->getPixelsHigh();
    if (wide == 0 || high == 0) return CCPointZero;
    return CCPoint(1.0f / static_cast<float>(wide), 1.0f / static_cast<float>(high));
}

bool SpriteBlur::initWithTexture(CCTexture2D* pTexture, const CCRect& rect) {
    if (!CCSprite::initWithTexture(pTexture, rect)) return false;
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(SpriteBlur::listenBackToForeground), kForeground, nullptr);
    m_blurStep = texelOf(pTexture);
    for (GLfloat& v : m_subtract) v = 0;
    initProgram();
    return true;
}

void SpriteBlur::listenBackToForeground(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    initProgram();
}

void SpriteBlur::initProgram() {
    m_blurLocation = m_subtractLocation = -1;
    CCGLProgram* program =
        shaders::buildProgram(ccPositionTextureColor_vert, shaders::readSource(kBlurShader), kBlurShader);
    if (!program) return;
    setShaderProgram(program);
    m_subtractLocation = program->getUniformLocationForName("substract");
    m_blurLocation = program->getUniformLocationForName("blurSize");
}

void SpriteBlur::setBlurSize(float factor) { m_blurStep = texelOf(m_pobTexture) * factor; }

void SpriteBlur::draw() {
    if (!checkInBounds()) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith2f(m_blurLocation, m_blurStep.x, m_blurStep.y);
    program->setUniformLocationWith4fv(m_subtractLocation, m_subtract, 1);
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLDrawQuad(m_sQuad);
}

}  // namespace cocos2d
