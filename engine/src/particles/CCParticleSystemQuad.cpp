#include "engine/CCParticleSystemQuad.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/CCGLProgram.h"
#include "engine/CCParticleBatchNode.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCTexture2D.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {

namespace {

GLubyte unitToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<GLubyte>(v * 255.0f);
}

}  // namespace

CCParticleSystemQuad* CCParticleSystemQuad::create(const char* plistFile) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    return ccAutoreleased(system, system->initWithFile(plistFile));
}

CCParticleSystemQuad* CCParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
    CCParticleSystemQuad* system = new CCParticleSystemQuad();
    return ccAutoreleased(system, system->initWithTotalParticles(numberOfParticles));
}

CCParticleSystemQuad::~CCParticleSystemQuad() { releaseBuffers(); }

void CCParticleSystemQuad::releaseBuffers() {
    if (m_pBuffersVBO[0] || m_pBuffersVBO[1]) glDeleteBuffers(2, m_pBuffersVBO);
    m_pBuffersVBO[0] = m_pBuffersVBO[1] = 0;
    m_uIndicesUploaded = 0;
}

bool CCParticleSystemQuad::initWithTotalParticles(unsigned int numberOfParticles) {
    if (!CCParticleSystem::initWithTotalParticles(numberOfParticles)) return false;
    if (!allocate(numberOfParticles)) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

bool CCParticleSystemQuad::allocate(unsigned int numberOfParticles) {
    if (numberOfParticles > kMaxParticles) return false;
    const size_t old = m_pQuads.size();
    m_pQuads.resize(numberOfParticles);
    for (size_t i = old; i < m_pQuads.size(); ++i) {
        std::memset(&m_pQuads[i], 0, sizeof m_pQuads[i]);
        m_pQuads[i].bl.texCoords = m_texCoords[0];
        m_pQuads[i].br.texCoords = m_texCoords[1];
        m_pQuads[i].tl.texCoords = m_texCoords[2];
        m_pQuads[i].tr.texCoords = m_texCoords[3];
    }
    // Quad i: its vertices tl, bl, tr, br are 4i to 4i + 3.
    m_pIndices.resize(static_cast<size_t>(numberOfParticles) * 6);
    for (unsigned int i = 0; i < numberOfParticles; ++i) {
        const GLushort v = static_cast<GLushort>(i * 4);
        GLushort* index = &m_pIndices[static_cast<size_t>(i) * 6];
        index[0] = v;
        index[1] = static_cast<GLushort>(v + 1);
        index[2] = static_cast<GLushort>(v + 2);
        index[3] = static_cast<GLushort>(v + 3);
        index[4] = static_cast<GLushort>(v + 2);
        index[5] = static_cast<GLushort>(v + 1);
    }
    m_uIndicesUploaded = 0;
    return true;
}

void CCParticleSystemQuad::setTotalParticles(unsigned int totalParticles) {
    if (totalParticles > m_pParticles.size()) {
        if (totalParticles > kMaxParticles) {
            CCLog("cocos2d: CCParticleSystemQuad: %u particles (at most %u)", totalParticles, kMaxParticles);
            return;
        }
        m_pParticles.resize(totalParticles, tCCParticle{});
        allocate(totalParticles);
    }
    m_uTotalParticles = totalParticles;
}

void CCParticleSystemQuad::initTexCoordsWithRect(const CCRect& pointRect) {
    float wide = 1;
    float high = 1;
    CCRect rect = CC_RECT_POINTS_TO_PIXELS(pointRect);
    if (m_pTexture) {
        wide = static_cast<float>(m_pTexture->getPixelsWide());
        high = static_cast<float>(m_pTexture->getPixelsHigh());
    } else {
        rect = CCRect(0, 0, 1, 1);
    }
    const float left = rect.origin.x / wide;
    const float right = (rect.origin.x + rect.size.width) / wide;
    const float top = rect.origin.y / high;
    const float bottom = (rect.origin.y + rect.size.height) / high;
    m_texCoords[0] = tex2(left, bottom);
    m_texCoords[1] = tex2(right, bottom);
    m_texCoords[2] = tex2(left, top);
    m_texCoords[3] = tex2(right, top);
    for (ccV3F_C4B_T2F_Quad& quad : m_pQuads) {
        quad.bl.texCoords = m_texCoords[0];
        quad.br.texCoords = m_texCoords[1];
        quad.tl.texCoords = m_texCoords[2];
        quad.tr.texCoords = m_texCoords[3];
    }
}

void CCParticleSystemQuad::setTextureWithRect(CCTexture2D* texture, const CCRect& rect) {
    if (!texture || m_pTexture != texture) CCParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect);
}

void CCParticleSystemQuad::setTexture(CCTexture2D* texture) {
    const CCSize size = texture ? texture->getContentSize() : CCSize(1, 1);
    setTextureWithRect(texture, CCRect(0, 0, size.width, size.height));
}

void CCParticleSystemQuad::setDisplayFrame(CCSpriteFrame* spriteFrame) {
    if (!spriteFrame) return;
    if (spriteFrame->isRotated()) {
        CCLog("cocos2d: CCParticleSystemQuad: rotated frames are not shown");
        return;
    }
    setTextureWithRect(spriteFrame->getTexture(), spriteFrame->getRect());
}

void CCParticleSystemQuad::updateQuadWithParticle(tCCParticle* particle, const CCPoint& newPosition) {
    if (m_uParticleIdx >= m_pQuads.size()) return;
    ccV3F_C4B_T2F_Quad& quad = m_pQuads[m_uParticleIdx];
    const ccColor4F& c = particle->color;
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const ccColor4B colour =
        m_bOpacityModifyRGB ? ccColor4B{unitToByte(c.r * a), unitToByte(c.g * a), unitToByte(c.b * a), unitToByte(a)}
                            : ccColor4B{unitToByte(c.r), unitToByte(c.g), unitToByte(c.b), unitToByte(a)};
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = colour;

    const float half = particle->size / 2;
    const float x = newPosition.x;
    const float y = newPosition.y;
    if (particle->rotation != 0) {
        const float r = -CC_DEGREES_TO_RADIANS(particle->rotation);
        const float cr = std::cos(r);
        const float sr = std::sin(r);
        auto corner = [&](float dx, float dy) { return vertex3(dx * cr - dy * sr + x, dx * sr + dy * cr + y, 0); };
        quad.bl.vertices = corner(-half, -half);
        quad.br.vertices = corner(half, -half);
        quad.tl.vertices = corner(-half, half);
        quad.tr.vertices = corner(half, half);
    } else {
        quad.bl.vertices = vertex3(x - half, y - half, 0);
        quad.br.vertices = vertex3(x + half, y - half, 0);
        quad.tl.vertices = vertex3(x - half, y + half, 0);
        quad.tr.vertices = vertex3(x + half, y + half, 0);
    }
}

// The buffer goes to GL when drawn: only draw() runs with a GL context.
void CCParticleSystemQuad::postStep() {}

void CCParticleSystemQuad::draw() {
    const size_t count = getDrawnQuadCount();
    if (!m_pTexture || count == 0 || getBatchNode()) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);

    if (!m_pBuffersVBO[0]) glGenBuffers(2, m_pBuffersVBO);
    glBindBuffer(GL_ARRAY_BUFFER, m_pBuffersVBO[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(ccV3F_C4B_T2F_Quad) * count), m_pQuads.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_pBuffersVBO[1]);
    if (m_uIndicesUploaded != m_pQuads.size()) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(GLushort) * m_pIndices.size()),
                     m_pIndices.data(), GL_STATIC_DRAW);
        m_uIndicesUploaded = static_cast<unsigned int>(m_pQuads.size());
    }

    // The vertices are in the bound array buffer.
    ccGLVertexAttribPointers(static_cast<const ccV3F_C4B_T2F*>(nullptr));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    // Everything else draws from client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace cocos2d
