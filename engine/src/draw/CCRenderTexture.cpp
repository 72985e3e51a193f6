#include "engine/CCRenderTexture.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/CCDirector.h"
#include "engine/CCFileUtils.h"
#include "engine/CCImage.h"
#include "engine/CCSprite.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "engine/kazmath.h"
#include "engine/kazmath_GL.h"

namespace cocos2d {

namespace {

constexpr int kMaxSide = 8192;

bool endsWith(const std::string& name, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (name.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = name[name.size() - n + i];
        if (static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != suffix[i]) return false;
    }
    return true;
}

}  // namespace

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat) {
    auto* texture = new CCRenderTexture();
    return ccAutoreleased(texture, texture->initWithWidthAndHeight(w, h, eFormat, uDepthStencilFormat));
}

CCRenderTexture* CCRenderTexture::create(int w, int h, CCTexture2DPixelFormat eFormat) {
    return create(w, h, eFormat, 0);
}

CCRenderTexture* CCRenderTexture::create(int w, int h) { return create(w, h, kCCTexture2DPixelFormat_RGBA8888, 0); }

CCRenderTexture::CCRenderTexture() = default;

CCRenderTexture::~CCRenderTexture() {
    if (m_bBegun) end();
    releaseGL();
    CC_SAFE_RELEASE(m_pSprite);
    CC_SAFE_RELEASE(m_pTexture);
}

void CCRenderTexture::releaseGL() {
    if (m_uFBO) glDeleteFramebuffers(1, &m_uFBO);
    if (m_uDepthRenderBuffer) glDeleteRenderbuffers(1, &m_uDepthRenderBuffer);
    m_uFBO = m_uDepthRenderBuffer = 0;
}

bool CCRenderTexture::initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat) {
    if (!CCNode::init()) return false;
    const float scale = CC_CONTENT_SCALE_FACTOR();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int limit = std::min(kMaxSide, maxSize > 0 ? static_cast<int>(maxSize) : kMaxSide);
    const double wide = std::round(static_cast<double>(w) * scale);
    const double high = std::round(static_cast<double>(h) * scale);
    if (!(wide >= 1 && high >= 1 && wide <= limit && high <= limit)) {
        CCLog("cocos2d: CCRenderTexture: a size of %d x %d is refused (1 to %d pixels a side)", w, h, limit);
        return false;
    }
    m_nPixelsWide = static_cast<int>(wide);
    m_nPixelsHigh = static_cast<int>(high);
    m_ePixelFormat = eFormat;

    std::vector<unsigned char> zeros(static_cast<size_t>(m_nPixelsWide) * static_cast<size_t>(m_nPixelsHigh) * 4, 0);
    auto* texture = new CCTexture2D();
    if (!texture->initWithData(zeros.data(), eFormat, static_cast<unsigned int>(m_nPixelsWide),
                               static_cast<unsigned int>(m_nPixelsHigh),
                               CCSize(static_cast<float>(w), static_cast<float>(h)))) {
        texture->release();
        CCLog("cocos2d: CCRenderTexture: the texture could not be made");
        return false;
    }
    CC_SAFE_RELEASE(m_pTexture);
    m_pTexture = texture;

    GLint oldFBO = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
    releaseGL();
    glGenFramebuffers(1, &m_uFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
    m_bHasStencil = false;
    if (uDepthStencilFormat != 0) {
        GLint oldRenderBuffer = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRenderBuffer);
        glGenRenderbuffers(1, &m_uDepthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uDepthRenderBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, uDepthStencilFormat, m_nPixelsWide, m_nPixelsHigh);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBuffer);
        if (uDepthStencilFormat == GL_DEPTH24_STENCIL8_OES) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uDepthRenderBuffer);
            m_bHasStencil = true;
        }
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRenderBuffer));
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        CCLog("cocos2d: CCRenderTexture: the frame buffer is incomplete (0x%x)", static_cast<unsigned int>(status));
        releaseGL();
        return false;
    }

    CCSprite* sprite = CCSprite::createWithTexture(m_pTexture);
    if (!sprite) return false;
    // Rows go in from the bottom; what is drawn is premultiplied.
    sprite->setFlipY(true);
    sprite->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    sprite->setOpacityModifyRGB(true);
    setSprite(sprite);
    return true;
}

void CCRenderTexture::setSprite(CCSprite* sprite) {
    if (sprite == m_pSprite) return;
    if (m_pSprite) removeChild(m_pSprite, true);
    ccSetRetained(m_pSprite, sprite);
    if (m_pSprite) addChild(m_pSprite);
}

void CCRenderTexture::begin() {
    if (!m_uFBO) return;
    if (m_bBegun) {
        CCLog("cocos2d: CCRenderTexture: begin while begun");
        return;
    }
    m_bBegun = true;
    const CCSize size = m_pTexture->getContentSize();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
    kmGLLoadMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    glGetIntegerv(GL_VIEWPORT, m_oldViewport);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glViewport(0, 0, m_nPixelsWide, m_nPixelsHigh);
}

void CCRenderTexture::end() {
    if (!m_bBegun) {
        CCLog("cocos2d: CCRenderTexture: end without begin");
        return;
    }
    m_bBegun = false;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (!m_bBegun) return;
    GLfloat old[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(old[0], old[1], old[2], old[3]);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClear(r, g, b, a);
    if (m_bBegun && m_uDepthRenderBuffer) clearDepth(depthValue);
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    beginWithClear(r, g, b, a, depthValue);
    if (m_bBegun && m_bHasStencil) clearStencil(stencilValue);
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    if (m_bBegun) end();
}

void CCRenderTexture::clearDepth(float depthValue) {
    if (!m_uFBO) return;
    const bool wasBegun = m_bBegun;
    if (!wasBegun) begin();
    GLfloat old = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &old);
    glClearDepthf(depthValue);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepthf(old);
    if (!wasBegun) end();
}

void CCRenderTexture::clearStencil(int stencilValue) {
    if (!m_uFBO) return;
    const bool wasBegun = m_bBegun;
    if (!wasBegun) begin();
    GLint old = 0;
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &old);
    glClearStencil(stencilValue);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(old);
    if (!wasBegun) end();
}

CCImage* CCRenderTexture::newCCImage(bool flipImage) {
    if (!m_uFBO) return nullptr;
    const size_t rowBytes = static_cast<size_t>(m_nPixelsWide) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(m_nPixelsHigh));
    GLint oldFBO = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFBO);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_nPixelsWide, m_nPixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFBO));
    if (flipImage) {
        std::vector<unsigned char> row(rowBytes);
        for (int top = 0, bottom = m_nPixelsHigh - 1; top < bottom; ++top, --bottom) {
            unsigned char* a = pixels.data() + static_cast<size_t>(top) * rowBytes;
            unsigned char* b = pixels.data() + static_cast<size_t>(bottom) * rowBytes;
            std::memcpy(row.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, row.data(), rowBytes);
        }
    }
    auto* image = new CCImage();
    if (!image->initWithImageData(pixels.data(), static_cast<int>(pixels.size()), CCImage::kFmtRawData, m_nPixelsWide,
                                  m_nPixelsHigh, 8)) {
        image->release();
        return nullptr;
    }
    return image;
}

std::string CCRenderTexture::outputPath(const char* name) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    return files->isAbsolutePath(name) ? std::string(name) : files->getWritablePath() + name;
}

bool CCRenderTexture::saveToFile(const char* szFilePath) {
    if (!szFilePath || !*szFilePath) return false;
    const std::string path = outputPath(szFilePath);
    CCImage* image = newCCImage(true);
    if (!image) return false;
    // A PNG keeps the alpha; a JPEG has none.
    const bool ok = image->saveToFile(path.c_str(), false);
    image->release();
    if (!ok) CCLog("cocos2d: CCRenderTexture: could not save '%s'", path.c_str());
    return ok;
}

bool CCRenderTexture::saveToFile(const char* name, tCCImageFormat format) {
    if (!name || !*name) return false;
    const std::string text(name);
    const bool png = endsWith(text, ".png");
    const bool jpeg = endsWith(text, ".jpg") || endsWith(text, ".jpeg");
    if ((format == kCCImageFormatPNG && !png) || (format == kCCImageFormatJPEG && !jpeg) ||
        (format != kCCImageFormatPNG && format != kCCImageFormatJPEG)) {
        CCLog("cocos2d: CCRenderTexture: '%s' does not name a file of the format asked", name);
        return false;
    }
    return saveToFile(name);
}

}  // namespace cocos2d
