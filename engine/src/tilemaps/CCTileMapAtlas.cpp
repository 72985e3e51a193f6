#include "engine/CCTileMapAtlas.h"

#include <algorithm>
#include <memory>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "gl/quad_buffer.h"
#include "tilemaps/tga_reader.h"

namespace cocos2d {

namespace {

// The largest map file read.
constexpr unsigned long kMaxMapFile = 16ul << 20;

}  // namespace

CCTileMapAtlas* CCTileMapAtlas::create(const char* tile, const char* mapFile, int tileWidth, int tileHeight) {
    auto* atlas = new CCTileMapAtlas();
    if (atlas->initWithTileFile(tile, mapFile, tileWidth, tileHeight)) {
        atlas->autorelease();
        return atlas;
    }
    delete atlas;
    return nullptr;
}

CCTileMapAtlas::CCTileMapAtlas() = default;

CCTileMapAtlas::~CCTileMapAtlas() = default;

bool CCTileMapAtlas::initWithTileFile(const char* tile, const char* mapFile, int tileWidth, int tileHeight) {
    if (!tile || !mapFile || tileWidth <= 0 || tileHeight <= 0 || tileWidth > 4096 || tileHeight > 4096) {
        CCLog("cocos2d: CCTileMapAtlas: a tile image, a map and a tile size of 1 to 4096 points are needed");
        return false;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(tile);
    if (!texture) {
        CCLog("cocos2d: CCTileMapAtlas: cannot load the tile image %s", tile);
        return false;
    }
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(mapFile);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(path.c_str(), "rb", &size));
    if (!data || size == 0 || size > kMaxMapFile) {
        CCLog("cocos2d: CCTileMapAtlas: cannot read the map %s", mapFile);
        return false;
    }
    auto image = std::make_unique<sImageTGA>();
    std::string why;
    if (!detail::readTga(data.get(), size, *image, why)) {
        CCLog("cocos2d: CCTileMapAtlas: %s: %s", mapFile, why.c_str());
        return false;
    }
    m_pTGAInfo = std::move(image);
    m_nMapWidth = m_pTGAInfo->width;
    m_nMapHeight = m_pTGAInfo->height;
    // The atlas node's set-up writes the quads from the map.
    if (!CCAtlasNode::initWithTexture(texture, static_cast<unsigned int>(tileWidth),
                                      static_cast<unsigned int>(tileHeight), 0)) {
        return false;
    }
    setContentSize(CCSize(static_cast<float>(m_nMapWidth) * tileWidth, static_cast<float>(m_nMapHeight) * tileHeight));
    return true;
}

size_t CCTileMapAtlas::getQuadCount() const { return m_pTextureAtlas ? m_pTextureAtlas->getTotalQuads() : 0; }

long CCTileMapAtlas::cellAt(const CCPoint& p, const char* operation) {
    if (!m_pTGAInfo) {
        CCLog("cocos2d: CCTileMapAtlas: %s after releaseMap", operation);
        return -1;
    }
    if (!(p.x >= 0 && p.x < m_nMapWidth && p.y >= 0 && p.y < m_nMapHeight)) {
        CCLog("cocos2d: CCTileMapAtlas: %s: (%g, %g) is outside the map", operation, static_cast<double>(p.x),
              static_cast<double>(p.y));
        return -1;
    }
    return static_cast<long>(p.y) * m_nMapWidth + static_cast<long>(p.x);
}

bool CCTileMapAtlas::writeQuad(size_t index, long cell, unsigned char tile) {
    CCTexture2D* texture = getTexture();
    if (!texture) return false;
    const float scale = CC_CONTENT_SCALE_FACTOR();
    const float wide = static_cast<float>(texture->getPixelsWide());
    const float high = static_cast<float>(texture->getPixelsHigh());
    const float cellW = static_cast<float>(m_uItemWidth) * scale;
    const float cellH = static_cast<float>(m_uItemHeight) * scale;
    const auto columns = static_cast<unsigned int>(wide / cellW);
    const auto rows = static_cast<unsigned int>(high / cellH);
    if (columns == 0 || tile / columns >= rows) return false;
    const float left = static_cast<float>(tile % columns) * cellW / wide;
    const float right = left + cellW / wide;
    const float top = static_cast<float>(tile / columns) * cellH / high;
    const float bottom = top + cellH / high;
    ccV3F_C4B_T2F_Quad& quad = m_pTextureAtlas->buffer().quads()[index];
    quad.tl.texCoords = tex2(left, top);
    quad.tr.texCoords = tex2(right, top);
    quad.bl.texCoords = tex2(left, bottom);
    quad.br.texCoords = tex2(right, bottom);
    const float w = static_cast<float>(m_uItemWidth);
    const float h = static_cast<float>(m_uItemHeight);
    const float x = static_cast<float>(cell % m_nMapWidth) * w;
    const float y = static_cast<float>(cell / m_nMapWidth) * h;
    quad.bl.vertices = vertex3(x, y, 0);
    quad.br.vertices = vertex3(x + w, y, 0);
    quad.tl.vertices = vertex3(x, y + h, 0);
    quad.tr.vertices = vertex3(x + w, y + h, 0);
    m_pTextureAtlas->buffer().markChanged(index, index);
    return true;
}

void CCTileMapAtlas::updateAtlasValues() {
    m_quadCells.clear();
    auto& quads = m_pTextureAtlas->buffer().quads();
    quads.clear();
    m_pTextureAtlas->buffer().markAllChanged();
    if (!m_pTGAInfo || !getTexture()) return;
    const long cells = static_cast<long>(m_nMapWidth) * m_nMapHeight;
    for (long cell = 0; cell < cells; ++cell) {
        const unsigned char tile = m_pTGAInfo->imageData[static_cast<size_t>(cell) * 3];
        if (tile == 0) continue;
        quads.emplace_back();
        if (writeQuad(quads.size() - 1, cell, tile)) {
            m_quadCells.push_back(static_cast<unsigned int>(cell));
        } else {
            quads.pop_back();
        }
    }
    m_uQuadsToDraw = static_cast<unsigned int>(quads.size());
    updateColor();
}

ccColor3B CCTileMapAtlas::tileAt(const CCPoint& position) {
    const long cell = cellAt(position, "tileAt");
    if (cell < 0) return ccc3(0, 0, 0);
    const unsigned char* p = &m_pTGAInfo->imageData[static_cast<size_t>(cell) * 3];
    return ccc3(p[0], p[1], p[2]);
}

void CCTileMapAtlas::setTile(const ccColor3B& tile, const CCPoint& position) {
    const long cell = cellAt(position, "setTile");
    if (cell < 0) return;
    unsigned char* p = &m_pTGAInfo->imageData[static_cast<size_t>(cell) * 3];
    p[0] = tile.r;
    p[1] = tile.g;
    p[2] = tile.b;
    const auto it = std::lower_bound(m_quadCells.begin(), m_quadCells.end(), static_cast<unsigned int>(cell));
    const size_t index = static_cast<size_t>(it - m_quadCells.begin());
    const bool present = it != m_quadCells.end() && *it == static_cast<unsigned int>(cell);
    auto& quads = m_pTextureAtlas->buffer().quads();
    if (present) {
        if (tile.r != 0 && writeQuad(index, cell, tile.r)) return;
        m_quadCells.erase(it);
        quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(index));
        m_pTextureAtlas->buffer().markAllChanged();
        m_uQuadsToDraw = static_cast<unsigned int>(quads.size());
        return;
    }
    if (tile.r == 0) return;
    quads.insert(quads.begin() + static_cast<std::ptrdiff_t>(index), ccV3F_C4B_T2F_Quad{});
    if (!writeQuad(index, cell, tile.r)) {
        quads.erase(quads.begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    m_quadCells.insert(m_quadCells.begin() + static_cast<std::ptrdiff_t>(index), static_cast<unsigned int>(cell));
    m_pTextureAtlas->buffer().markAllChanged();
    m_uQuadsToDraw = static_cast<unsigned int>(quads.size());
    updateColor();
}

void CCTileMapAtlas::releaseMap() { m_pTGAInfo.reset(); }

}  // namespace cocos2d
