#include "engine/CCAtlasNode.h"

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "gl/quad_buffer.h"

namespace cocos2d {

CCAtlasNode* CCAtlasNode::create(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                 unsigned int itemsToRender) {
    auto* node = new CCAtlasNode();
    return ccAutoreleased(node, node->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender));
}

CCAtlasNode::CCAtlasNode() : m_tBlendFunc{CC_BLEND_SRC, CC_BLEND_DST} {}

CCAtlasNode::~CCAtlasNode() { CC_SAFE_RELEASE(m_pTextureAtlas); }

bool CCAtlasNode::initWithTileFile(const char* tile, unsigned int tileWidth, unsigned int tileHeight,
                                   unsigned int itemsToRender) {
    CCTexture2D* texture = tile ? CCTextureCache::sharedTextureCache()->addImage(tile) : nullptr;
    if (!texture) {
        CCLog("cocos2d: CCAtlasNode: could not load '%s'", tile ? tile : "(null)");
        return false;
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool CCAtlasNode::initWithTexture(CCTexture2D* texture, unsigned int tileWidth, unsigned int tileHeight,
                                  unsigned int itemsToRender) {
    if (!texture || tileWidth == 0 || tileHeight == 0 || !CCNodeRGBA::init()) return false;
    m_uItemWidth = tileWidth;
    m_uItemHeight = tileHeight;
    auto* atlas = new CCTextureAtlas();
    if (!atlas->initWithTexture(texture, itemsToRender)) {
        atlas->release();
        return false;
    }
    CC_SAFE_RELEASE(m_pTextureAtlas);
    m_pTextureAtlas = atlas;
    m_uQuadsToDraw = itemsToRender;
    setTexture(texture);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCAtlasNode::setTextureAtlas(CCTextureAtlas* atlas) {
    if (!atlas) return;
    ccSetRetained(m_pTextureAtlas, atlas);
}

CCTexture2D* CCAtlasNode::getTexture() { return m_pTextureAtlas ? m_pTextureAtlas->getTexture() : nullptr; }

void CCAtlasNode::setTexture(CCTexture2D* texture) {
    if (!m_pTextureAtlas || !texture) return;
    m_pTextureAtlas->setTexture(texture);
    m_bIsOpacityModifyRGB = texture->hasPremultipliedAlpha();
    m_tBlendFunc = m_bIsOpacityModifyRGB ? ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST}
                                         : ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    const float scale = CC_CONTENT_SCALE_FACTOR();
    m_uItemsPerRow = static_cast<unsigned int>(static_cast<float>(texture->getPixelsWide()) / (m_uItemWidth * scale));
    m_uItemsPerColumn =
        static_cast<unsigned int>(static_cast<float>(texture->getPixelsHigh()) / (m_uItemHeight * scale));
    updateAtlasValues();
    updateColor();
}

void CCAtlasNode::updateColor() {
    if (!m_pTextureAtlas) return;
    ccColor4B color = ccc4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (m_bIsOpacityModifyRGB) {
        color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255);
        color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255);
        color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255);
    }
    detail::QuadBuffer& buffer = m_pTextureAtlas->buffer();
    for (ccV3F_C4B_T2F_Quad& quad : buffer.quads()) {
        quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;
    }
    buffer.markAllChanged();
}

void CCAtlasNode::setColor(const ccColor3B& color) {
    CCNodeRGBA::setColor(color);
    updateColor();
}

void CCAtlasNode::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void CCAtlasNode::setOpacity(GLubyte opacity) {
    CCNodeRGBA::setOpacity(opacity);
    updateColor();
}

void CCAtlasNode::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void CCAtlasNode::setOpacityModifyRGB(bool value) {
    m_bIsOpacityModifyRGB = value;
    updateColor();
}

void CCAtlasNode::draw() {
    if (!m_pTextureAtlas || m_uQuadsToDraw == 0 || m_pTextureAtlas->getTotalQuads() == 0 || !checkInBounds()) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    m_pTextureAtlas->drawNumberOfQuads(m_uQuadsToDraw, 0);
}

}  // namespace cocos2d
