#include "engine/CCLabelAtlas.h"

#include <cstddef>
#include <cstring>

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {

namespace {

// Quads drawn by one call: the indices are 16-bit.
constexpr size_t kMaxQuads = 65536 / 4;

}  // namespace

CCLabelAtlas::CCLabelAtlas() : m_tBlendFunc{CC_BLEND_SRC, CC_BLEND_DST} {}

CCLabelAtlas::~CCLabelAtlas() { CC_SAFE_RELEASE(m_pTexture); }

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    auto* label = new CCLabelAtlas();
    return ccAutoreleased(label, label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap));
}

CCLabelAtlas* CCLabelAtlas::create(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    auto* label = new CCLabelAtlas();
    return ccAutoreleased(label, label->initWithString(string, texture, itemWidth, itemHeight, startCharMap));
}

bool CCLabelAtlas::initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    CCTexture2D* texture = charMapFile ? CCTextureCache::sharedTextureCache()->addImage(charMapFile) : nullptr;
    if (!texture) return false;
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool CCLabelAtlas::initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    if (!texture || !CCNodeRGBA::init()) return false;
    m_uItemWidth = itemWidth;
    m_uItemHeight = itemHeight;
    m_uMapStartChar = startCharMap;
    setTexture(texture);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setString(string);
    return true;
}

void CCLabelAtlas::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    ccSetRetained(m_pTexture, texture);
    if (!m_pTexture || !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
        m_bIsOpacityModifyRGB = false;
    } else {
        m_tBlendFunc = ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST};
        m_bIsOpacityModifyRGB = true;
    }
    updateAtlasValues();
}

void CCLabelAtlas::setString(const char* label) {
    m_sString = label ? label : "";
    // Beyond what one draw call holds the text is cut.
    if (m_sString.size() > kMaxQuads) m_sString.resize(kMaxQuads);
    updateAtlasValues();
    setContentSize(CCSize(static_cast<float>(m_sString.size()) * static_cast<float>(m_uItemWidth),
                          static_cast<float>(m_uItemHeight)));
}

void CCLabelAtlas::updateAtlasValues() {
    const size_t n = m_sString.size();
    m_quads.assign(n, ccV3F_C4B_T2F_Quad{});
    m_indices.resize(n * 6);
    for (size_t i = 0; i < n; ++i) {
        const GLushort base = static_cast<GLushort>(i * 4);
        // tl, bl, tr, br in memory: two triangles (tl, bl, tr) and (br, tr, bl).
        GLushort* idx = &m_indices[i * 6];
        idx[0] = base + 0;
        idx[1] = base + 1;
        idx[2] = base + 2;
        idx[3] = base + 3;
        idx[4] = base + 2;
        idx[5] = base + 1;
    }
    if (!m_pTexture || m_uItemWidth == 0 || m_uItemHeight == 0) {
        updateColor();
        return;
    }
    const float scale = CC_CONTENT_SCALE_FACTOR();
    const float texWide = static_cast<float>(m_pTexture->getPixelsWide());
    const float texHigh = static_cast<float>(m_pTexture->getPixelsHigh());
    const float cellW = static_cast<float>(m_uItemWidth) * scale;
    const float cellH = static_cast<float>(m_uItemHeight) * scale;
    const unsigned columns = cellW > 0 ? static_cast<unsigned>(texWide / cellW) : 0;
    const unsigned rows = cellH > 0 ? static_cast<unsigned>(texHigh / cellH) : 0;
    for (size_t i = 0; i < n; ++i) {
        ccV3F_C4B_T2F_Quad& quad = m_quads[i];
        const unsigned code = static_cast<unsigned char>(m_sString[i]);
        if (code < m_uMapStartChar || columns == 0) continue;  // no cell: empty
        const unsigned cell = code - m_uMapStartChar;
        const unsigned row = cell / columns;
        const unsigned column = cell % columns;
        if (row >= rows) continue;
        const float left = column * cellW / texWide;
        const float right = left + cellW / texWide;
        const float top = row * cellH / texHigh;
        const float bottom = top + cellH / texHigh;
        quad.tl.texCoords = tex2(left, top);
        quad.tr.texCoords = tex2(right, top);
        quad.bl.texCoords = tex2(left, bottom);
        quad.br.texCoords = tex2(right, bottom);
        const float x = static_cast<float>(i) * static_cast<float>(m_uItemWidth);
        const float w = static_cast<float>(m_uItemWidth);
        const float h = static_cast<float>(m_uItemHeight);
        quad.bl.vertices = vertex3(x, 0, 0);
        quad.br.vertices = vertex3(x + w, 0, 0);
        quad.tl.vertices = vertex3(x, h, 0);
        quad.tr.vertices = vertex3(x + w, h, 0);
    }
    updateColor();
}

void CCLabelAtlas::updateColor() {
    ccColor4B color = ccc4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (m_bIsOpacityModifyRGB) {
        color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255);
        color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255);
        color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255);
    }
    for (ccV3F_C4B_T2F_Quad& quad : m_quads) quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;
}

void CCLabelAtlas::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCLabelAtlas::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCLabelAtlas::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCLabelAtlas::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCLabelAtlas::setOpacityModifyRGB(bool value) {
    m_bIsOpacityModifyRGB = value;
    updateColor();
}

void CCLabelAtlas::draw() {
    if (m_quads.empty() || !m_pTexture || !checkInBounds()) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLVertexAttribPointers(&m_quads.front().tl);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_SHORT, m_indices.data());
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace cocos2d
