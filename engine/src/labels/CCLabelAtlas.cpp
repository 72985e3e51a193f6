#include "engine/CCLabelAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "gl/quad_buffer.h"

namespace cocos2d {

namespace {

// Quads drawn by one call: the indices are 16-bit.
constexpr size_t kMaxQuads = 65536 / 4;

}  // namespace

CCLabelAtlas::CCLabelAtlas() = default;

CCLabelAtlas::~CCLabelAtlas() = default;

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
    m_uMapStartChar = startCharMap;
    m_sString.clear();
    const size_t length = string ? std::min(std::strlen(string), kMaxQuads) : 0;
    if (!CCAtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<unsigned int>(length))) return false;
    setString(string);
    return true;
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
    if (!m_pTextureAtlas) return;
    const size_t n = m_sString.size();
    detail::QuadBuffer& buffer = m_pTextureAtlas->buffer();
    std::vector<ccV3F_C4B_T2F_Quad>& quads = buffer.quads();
    quads.assign(n, ccV3F_C4B_T2F_Quad{});
    buffer.markAllChanged();
    m_uQuadsToDraw = static_cast<unsigned int>(n);
    CCTexture2D* texture = getTexture();
    if (!texture || m_uItemWidth == 0 || m_uItemHeight == 0) {
        updateColor();
        return;
    }
    const float scale = CC_CONTENT_SCALE_FACTOR();
    const float texWide = static_cast<float>(texture->getPixelsWide());
    const float texHigh = static_cast<float>(texture->getPixelsHigh());
    const float cellW = static_cast<float>(m_uItemWidth) * scale;
    const float cellH = static_cast<float>(m_uItemHeight) * scale;
    const unsigned columns = cellW > 0 ? static_cast<unsigned>(texWide / cellW) : 0;
    const unsigned rows = cellH > 0 ? static_cast<unsigned>(texHigh / cellH) : 0;
    for (size_t i = 0; i < n; ++i) {
        ccV3F_C4B_T2F_Quad& quad = quads[i];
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

}  // namespace cocos2d
