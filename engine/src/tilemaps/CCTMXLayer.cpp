#include "engine/CCTMXLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSprite.h"
#include "engine/CCString.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "gl/quad_buffer.h"

namespace cocos2d {

namespace {

// A tile's sprite: drawn in its layer's quads while the layer holds it, on
// its own once taken out of the layer.
class TMXTileSprite : public CCSprite {
public:
    static TMXTileSprite* create(CCTexture2D* texture, const CCRect& rect) {
        auto* sprite = new TMXTileSprite();
        if (sprite->initWithTexture(texture, rect)) {
            sprite->autorelease();
            return sprite;
        }
        delete sprite;
        return nullptr;
    }
    void draw() override {
        if (!dynamic_cast<CCTMXLayer*>(m_pParent)) CCSprite::draw();
    }
};

// The integer part of a coordinate, 0 for one no integer holds.
long wholePart(float v) { return std::isfinite(v) && std::fabs(v) < 2147483647.0f ? static_cast<long>(v) : 0; }

}  // namespace

CCTMXLayer* CCTMXLayer::create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    auto* layer = new CCTMXLayer();
    if (layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

CCTMXLayer::CCTMXLayer() = default;

CCTMXLayer::~CCTMXLayer() {
    CC_SAFE_RELEASE(m_pTileSet);
    CC_SAFE_RELEASE(m_pProperties);
}

bool CCTMXLayer::initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) return false;
    // Sizes scripts may have set to anything.
    const CCSize size = layerInfo->m_tLayerSize;
    const float most = static_cast<float>(CCTMXMapInfo::kMaxLayerTiles);
    if (!(size.width >= 1 && size.width <= most && size.height >= 1 && size.height <= most) ||
        layerInfo->m_pTiles.size() != static_cast<size_t>(size.width) * static_cast<size_t>(size.height)) {
        CCLog("cocos2d: TMX: layer '%s' has no GIDs for its size", layerInfo->m_sName.c_str());
        return false;
    }
    CCTexture2D* texture = nullptr;
    if (tilesetInfo) {
        // A missing image is told once, here.
        const std::string& image = tilesetInfo->m_sSourceImage;
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        texture = image.empty() || !files->isFileExist(files->fullPathForFilename(image))
                      ? nullptr
                      : CCTextureCache::sharedTextureCache()->addImage(image.c_str());
        if (!texture) {
            CCLog("cocos2d: TMX: layer '%s': cannot load the tileset image '%s'", layerInfo->m_sName.c_str(),
                  tilesetInfo->m_sSourceImage.c_str());
            return false;
        }
        tilesetInfo->m_tImageSize = texture->getContentSizeInPixels();
    }
    // Without a tileset the atlas holds an empty texture and draws nothing.
    CCTexture2D* atlasTexture = texture;
    if (!atlasTexture) {
        atlasTexture = new CCTexture2D();
        atlasTexture->autorelease();
    }
    if (!CCSpriteBatchNode::initWithTexture(atlasTexture, kDefaultSpriteBatchCapacity)) return false;
    m_sLayerName = layerInfo->m_sName;
    m_tLayerSize = CCSize(std::floor(size.width), std::floor(size.height));
    m_nColumns = static_cast<long>(size.width);
    m_nRows = static_cast<long>(size.height);
    m_pTiles = layerInfo->m_pTiles;
    m_bReleased = false;
    m_cOpacity = layerInfo->m_cOpacity;
    setProperties(CCDictionary::createWithDictionary(layerInfo->getProperties()));
    setTileSet(tilesetInfo);
    m_uLayerOrientation = static_cast<unsigned int>(mapInfo->getOrientation());
    m_uHexSideLength = mapInfo->getHexSideLength();
    m_bStaggerAxisY = mapInfo->isStaggerAxisY();
    m_bStaggerIndexEven = mapInfo->isStaggerIndexEven();
    m_tMapTileSize = CC_SIZE_PIXELS_TO_POINTS(mapInfo->getTileSize());

    // The layer's offset: whole tiles (x, y) and pixels (offsetx, offsety).
    const CCPoint whole = layerInfo->m_tOffset;
    CCPoint offset;
    if (m_uLayerOrientation == CCTMXOrientationOrtho) {
        offset = CCPoint(whole.x * m_tMapTileSize.width, -whole.y * m_tMapTileSize.height);
    } else if (m_uLayerOrientation == CCTMXOrientationIso) {
        offset = CCPoint(m_tMapTileSize.width / 2 * (whole.x - whole.y),
                         m_tMapTileSize.height / 2 * (-whole.x - whole.y));
    }
    const CCPoint pixels = CC_POINT_PIXELS_TO_POINTS(layerInfo->m_tPixelOffset);
    setPosition(offset + CCPoint(pixels.x, -pixels.y));
    setContentSize(CCSize(m_tLayerSize.width * m_tMapTileSize.width, m_tLayerSize.height * m_tMapTileSize.height));
    setVisible(layerInfo->m_bVisible);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setTexture(texture);
    setupTiles();
    return true;
}

void CCTMXLayer::setTileSet(CCTMXTilesetInfo* tileSet) {
    CC_SAFE_RETAIN(tileSet);
    CC_SAFE_RELEASE(m_pTileSet);
    m_pTileSet = tileSet;
}

void CCTMXLayer::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

void CCTMXLayer::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    m_pTexture = texture;
    if (texture) CCSpriteBatchNode::setTexture(texture);
    m_bOpacityModifyRGB = texture && texture->hasPremultipliedAlpha();
    setBlendFunc(m_bOpacityModifyRGB ? ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST}
                                     : ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
}

size_t CCTMXLayer::getQuadCount() const { return m_pobTextureAtlas ? m_pobTextureAtlas->getTotalQuads() : 0; }

// ---- tiles ----

long CCTMXLayer::cellAt(const CCPoint& p, const char* operation) {
    const auto w = static_cast<float>(m_nColumns);
    const auto h = static_cast<float>(m_nRows);
    if (!(p.x >= 0 && p.x < w && p.y >= 0 && p.y < h)) {
        CCLog("cocos2d: CCTMXLayer '%s': %s: tile (%g, %g) is outside the layer", m_sLayerName.c_str(), operation,
              static_cast<double>(p.x), static_cast<double>(p.y));
        return -1;
    }
    if (m_bReleased) {
        CCLog("cocos2d: CCTMXLayer '%s': %s after releaseMap", m_sLayerName.c_str(), operation);
        return -1;
    }
    return static_cast<long>(p.y) * m_nColumns + static_cast<long>(p.x);
}

CCPoint CCTMXLayer::positionAt(const CCPoint& tile) {
    const float tw = m_tMapTileSize.width;
    const float th = m_tMapTileSize.height;
    const float rows = m_tLayerSize.height;
    switch (m_uLayerOrientation) {
        case CCTMXOrientationIso:
            return CCPoint(tw / 2 * (m_tLayerSize.width + tile.x - tile.y - 1),
                           th / 2 * (rows * 2 - tile.x - tile.y - 2));
        case CCTMXOrientationHex: {
            // Staggered columns (or rows): the odd ones (or the even ones)
            // half a tile down (or right).
            const float scale = CC_CONTENT_SCALE_FACTOR();
            if (m_bStaggerAxisY) {
                const float side = m_uHexSideLength ? static_cast<float>(m_uHexSideLength) / scale : th / 2;
                const bool shifted = (wholePart(tile.y) % 2 != 0) != m_bStaggerIndexEven;
                return CCPoint(tile.x * tw + (shifted ? tw / 2 : 0), (rows - tile.y - 1) * (th + side) / 2);
            }
            const float side = m_uHexSideLength ? static_cast<float>(m_uHexSideLength) / scale : tw / 2;
            const bool shifted = (wholePart(tile.x) % 2 != 0) != m_bStaggerIndexEven;
            return CCPoint(tile.x * (tw + side) / 2, (rows - tile.y - 1) * th - (shifted ? th / 2 : 0));
        }
        default:
            return CCPoint(tile.x * tw, (rows - tile.y - 1) * th);
    }
}

CCPoint CCTMXLayer::positionForCell(long cell) {
    CCPoint position =
        positionAt(CCPoint(static_cast<float>(cell % m_nColumns), static_cast<float>(cell / m_nColumns)));
    if (m_pTileSet) {
        const CCPoint offset = CC_POINT_PIXELS_TO_POINTS(m_pTileSet->m_tTileOffset);
        position = position + CCPoint(offset.x, -offset.y);
    }
    return position;
}

long CCTMXLayer::quadOf(long cell) const {
    const auto it = std::lower_bound(m_quadCells.begin(), m_quadCells.end(), static_cast<uint32_t>(cell));
    if (it == m_quadCells.end() || *it != static_cast<uint32_t>(cell)) return -1;
    return it - m_quadCells.begin();
}

void CCTMXLayer::writeQuad(size_t index, long cell, uint32_t gid) {
    ccV3F_C4B_T2F_Quad& quad = m_pobTextureAtlas->buffer().quads()[index];
    const CCRect rect = m_pTileSet->rectForGID(gid);
    const float wide = static_cast<float>(m_pTexture->getPixelsWide());
    const float high = static_cast<float>(m_pTexture->getPixelsHigh());
    const float left = rect.origin.x / wide;
    const float right = (rect.origin.x + rect.size.width) / wide;
    const float top = rect.origin.y / high;
    const float bottom = (rect.origin.y + rect.size.height) / high;
    // A corner of the shown tile (u right, v down) to the image's: the flips
    // first, then the diagonal swap, as the bits are undone.
    const bool flipH = (gid & kCCTMXTileHorizontalFlag) != 0;
    const bool flipV = (gid & kCCTMXTileVerticalFlag) != 0;
    const bool swap = (gid & kCCTMXTileDiagonalFlag) != 0;
    auto corner = [&](float u, float v) {
        if (flipH) u = 1 - u;
        if (flipV) v = 1 - v;
        if (swap) std::swap(u, v);
        return tex2(left + (right - left) * u, top + (bottom - top) * v);
    };
    quad.tl.texCoords = corner(0, 0);
    quad.tr.texCoords = corner(1, 0);
    quad.bl.texCoords = corner(0, 1);
    quad.br.texCoords = corner(1, 1);

    const CCPoint p = positionForCell(cell);
    const CCSize size = CC_SIZE_PIXELS_TO_POINTS(rect.size);
    quad.bl.vertices = vertex3(p.x, p.y, 0);
    quad.br.vertices = vertex3(p.x + size.width, p.y, 0);
    quad.tl.vertices = vertex3(p.x, p.y + size.height, 0);
    quad.tr.vertices = vertex3(p.x + size.width, p.y + size.height, 0);
    const GLubyte o = m_cOpacity;
    const ccColor4B colour = m_bOpacityModifyRGB ? ccc4(o, o, o, o) : ccc4(255, 255, 255, o);
    quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = colour;
    m_pobTextureAtlas->buffer().markChanged(index, index);
}

void CCTMXLayer::insertQuad(long cell, uint32_t gid) {
    const auto it = std::lower_bound(m_quadCells.begin(), m_quadCells.end(), static_cast<uint32_t>(cell));
    const size_t index = static_cast<size_t>(it - m_quadCells.begin());
    m_quadCells.insert(it, static_cast<uint32_t>(cell));
    auto& quads = m_pobTextureAtlas->buffer().quads();
    quads.insert(quads.begin() + static_cast<std::ptrdiff_t>(index), ccV3F_C4B_T2F_Quad{});
    writeQuad(index, cell, gid);
    m_pobTextureAtlas->buffer().markAllChanged();
}

void CCTMXLayer::eraseQuad(long cell) {
    const long index = quadOf(cell);
    if (index < 0) return;
    m_quadCells.erase(m_quadCells.begin() + index);
    auto& quads = m_pobTextureAtlas->buffer().quads();
    quads.erase(quads.begin() + index);
    m_pobTextureAtlas->buffer().markAllChanged();
}

void CCTMXLayer::setupTiles() {
    m_quadCells.clear();
    m_pobTextureAtlas->buffer().quads().clear();
    m_pobTextureAtlas->buffer().markAllChanged();
    if (m_pTiles.empty()) return;
    size_t foreign = 0;
    for (size_t cell = 0; cell < m_pTiles.size(); ++cell) {
        const uint32_t gid = m_pTiles[cell];
        if ((gid & kCCFlippedMask) == 0) continue;
        if (!m_pTileSet || !m_pTexture || !m_pTileSet->holdsGID(gid)) {
            ++foreign;
            continue;
        }
        m_quadCells.push_back(static_cast<uint32_t>(cell));
        m_pobTextureAtlas->buffer().quads().emplace_back();
        writeQuad(m_quadCells.size() - 1, static_cast<long>(cell), gid);
    }
    if (foreign > 0) {
        CCLog("cocos2d: TMX: layer '%s': %zu tiles are not of its tileset and are not drawn", m_sLayerName.c_str(),
              foreign);
    }
}

void CCTMXLayer::releaseMap() {
    m_pTiles.clear();
    m_pTiles.shrink_to_fit();
    m_bReleased = true;
}

unsigned int CCTMXLayer::tileGIDAt(const CCPoint& tileCoordinate) { return tileGIDAt(tileCoordinate, nullptr); }

unsigned int CCTMXLayer::tileGIDAt(const CCPoint& tileCoordinate, ccTMXTileFlags* flags) {
    if (flags) *flags = static_cast<ccTMXTileFlags>(0);
    const long cell = cellAt(tileCoordinate, "tileGIDAt");
    if (cell < 0) return 0;
    const uint32_t gid = m_pTiles[static_cast<size_t>(cell)];
    if (flags) *flags = static_cast<ccTMXTileFlags>(gid & kCCFlipedAll);
    return gid & kCCFlippedMask;
}

CCSprite* CCTMXLayer::tileAt(const CCPoint& tileCoordinate) {
    const long cell = cellAt(tileCoordinate, "tileAt");
    if (cell < 0) return nullptr;
    const uint32_t gid = m_pTiles[static_cast<size_t>(cell)];
    if ((gid & kCCFlippedMask) == 0) return nullptr;
    const auto found = m_tileSprites.find(cell);
    if (found != m_tileSprites.end()) return found->second;
    if (quadOf(cell) < 0) {
        CCLog("cocos2d: CCTMXLayer '%s': tileAt: GID %u is not of the layer's tileset", m_sLayerName.c_str(),
              gid & kCCFlippedMask);
        return nullptr;
    }
    TMXTileSprite* sprite = TMXTileSprite::create(m_pTexture, CC_RECT_PIXELS_TO_POINTS(m_pTileSet->rectForGID(gid)));
    if (!sprite) return nullptr;
    placeSprite(sprite, cell, gid);
    sprite->setOpacity(m_cOpacity);
    // Tag and z: the tile's index, as its quad's place.
    CCNode::addChild(sprite, static_cast<int>(cell), static_cast<int>(cell));
    m_tileSprites[cell] = sprite;
    return sprite;
}

void CCTMXLayer::placeSprite(CCSprite* sprite, long cell, uint32_t gid) {
    const CCRect rect = CC_RECT_PIXELS_TO_POINTS(m_pTileSet->rectForGID(gid));
    sprite->setTextureRect(rect);
    const CCPoint corner = positionForCell(cell);
    const bool flipH = (gid & kCCTMXTileHorizontalFlag) != 0;
    const bool flipV = (gid & kCCTMXTileVerticalFlag) != 0;
    if (gid & kCCTMXTileDiagonalFlag) {
        // The swap is a quarter turn clockwise and a vertical mirror, which
        // the other flips then change.
        sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
        sprite->setPosition(corner + CCPoint(rect.size.width / 2, rect.size.height / 2));
        sprite->setRotation(90);
        sprite->setFlipX(flipV);
        sprite->setFlipY(!flipH);
    } else {
        sprite->setAnchorPoint(CCPointZero);
        sprite->setPosition(corner);
        sprite->setRotation(0);
        sprite->setFlipX(flipH);
        sprite->setFlipY(flipV);
    }
}

void CCTMXLayer::setTileGID(unsigned int gid, const CCPoint& tileCoordinate) {
    setTileGID(gid, tileCoordinate, static_cast<ccTMXTileFlags>(0));
}

void CCTMXLayer::setTileGID(unsigned int gid, const CCPoint& tileCoordinate, ccTMXTileFlags flags) {
    const long cell = cellAt(tileCoordinate, "setTileGID");
    if (cell < 0) return;
    const uint32_t plain = gid & kCCFlippedMask;
    if (plain == 0) {
        removeTileAt(tileCoordinate);
        return;
    }
    if (!m_pTileSet || !m_pTexture || !m_pTileSet->holdsGID(plain)) {
        CCLog("cocos2d: CCTMXLayer '%s': setTileGID: GID %u is not of the layer's tileset", m_sLayerName.c_str(),
              plain);
        return;
    }
    const uint32_t combined = gid | (static_cast<uint32_t>(flags) & kCCFlipedAll);
    uint32_t& current = m_pTiles[static_cast<size_t>(cell)];
    if (current == combined) return;
    const bool flipped = ((current | combined) & kCCFlipedAll) != 0;
    current = combined;
    const long index = quadOf(cell);
    if (index >= 0) {
        writeQuad(static_cast<size_t>(index), cell, combined);
    } else {
        insertQuad(cell, combined);
    }
    const auto found = m_tileSprites.find(cell);
    if (found == m_tileSprites.end()) return;
    // The sprite shows the new tile where the script left it, unless flips
    // (which place it anew) are involved.
    if (flipped) {
        placeSprite(found->second, cell, combined);
    } else {
        found->second->setTextureRect(CC_RECT_PIXELS_TO_POINTS(m_pTileSet->rectForGID(combined)));
    }
}

void CCTMXLayer::removeTileAt(const CCPoint& tileCoordinate) {
    const long cell = cellAt(tileCoordinate, "removeTileAt");
    if (cell < 0) return;
    uint32_t& gid = m_pTiles[static_cast<size_t>(cell)];
    if ((gid & kCCFlippedMask) == 0) return;
    gid = 0;
    eraseQuad(cell);
    const auto found = m_tileSprites.find(cell);
    if (found != m_tileSprites.end()) {
        CCSprite* sprite = found->second;
        m_tileSprites.erase(found);
        CCNode::removeChild(sprite, true);
    }
}

CCString* CCTMXLayer::propertyNamed(const char* propertyName) {
    if (!propertyName || !m_pProperties) return nullptr;
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(propertyName));
}

// ---- children ----

void CCTMXLayer::addChild(CCNode* child, int zOrder, int tag) {
    (void)child;
    (void)zOrder;
    (void)tag;
    CCLog("cocos2d: CCTMXLayer '%s': addChild is not supported; tileAt and setTileGID place tiles",
          m_sLayerName.c_str());
}

void CCTMXLayer::removeChild(CCNode* child, bool cleanup) {
    for (auto it = m_tileSprites.begin(); it != m_tileSprites.end(); ++it) {
        if (it->second != child) continue;
        const long cell = it->first;
        m_tileSprites.erase(it);
        if (!m_bReleased) m_pTiles[static_cast<size_t>(cell)] = 0;
        eraseQuad(cell);
        break;
    }
    CCNode::removeChild(child, cleanup);
}

void CCTMXLayer::removeAllChildrenWithCleanup(bool cleanup) {
    for (const auto& entry : m_tileSprites) {
        if (!m_bReleased) m_pTiles[static_cast<size_t>(entry.first)] = 0;
        eraseQuad(entry.first);
    }
    m_tileSprites.clear();
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

// ---- drawing ----

void CCTMXLayer::syncSprites() {
    auto& quads = m_pobTextureAtlas->buffer().quads();
    for (const auto& [cell, sprite] : m_tileSprites) {
        const long index = quadOf(cell);
        if (index < 0) continue;
        ccV3F_C4B_T2F_Quad quad = sprite->getQuad();
        if (sprite->isVisible()) {
            const CCAffineTransform t = sprite->nodeToParentTransform();
            const float z = sprite->getVertexZ();
            for (ccV3F_C4B_T2F* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
                const CCPoint p = CCPointApplyAffineTransform(CCPoint(v->vertices.x, v->vertices.y), t);
                v->vertices = vertex3(p.x, p.y, z);
            }
        } else {
            // A hidden tile covers nothing.
            for (ccV3F_C4B_T2F* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) v->vertices = vertex3(0, 0, 0);
        }
        if (std::memcmp(&quad, &quads[static_cast<size_t>(index)], sizeof quad) != 0) {
            quads[static_cast<size_t>(index)] = quad;
            m_pobTextureAtlas->buffer().markChanged(static_cast<size_t>(index), static_cast<size_t>(index));
        }
    }
}

void CCTMXLayer::gatherQuads(CCArray* descendants) {
    if (descendants) {
        descendants->removeAllObjects();
        for (const auto& entry : m_tileSprites) descendants->addObject(entry.second);
    }
    if (m_pobTextureAtlas) syncSprites();
}

void CCTMXLayer::draw() {
    if (!m_pTexture || m_pobTextureAtlas->buffer().size() == 0) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    syncSprites();
    program->use();
    program->setUniformsForBuiltins();
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLBlendFunc(m_blendFunc.src, m_blendFunc.dst);
    m_pobTextureAtlas->buffer().draw();
}

}  // namespace cocos2d
