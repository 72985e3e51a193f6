// One tile layer of a TMX map, drawn from one tileset's texture as one
// batch node's atlas of quads: one draw call for the whole layer (every
// 16,384 tiles more add one).
//
// Tile coordinates count from the layer's top left: (0, 0) is the top left
// tile, x to the right, y down. A coordinate outside the layer, a GID the
// layer's tileset does not hold and an edit after releaseMap change nothing
// and print one console line.
//
// tileAt makes a sprite for a tile on demand (once; later calls give the
// same sprite). The sprite is the layer's child and draws in the layer's
// draw call: moving, turning, scaling, tinting, fading or hiding it shows
// in the tile. Removing it (removeChild, removeFromParent) removes the tile;
// setTileGID changes what it shows.
//
// A layer holds tiles of one tileset (the one its first tiles come from);
// tiles of other tilesets are kept as GIDs but not drawn.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCSpriteBatchNode.h"
#include "engine/CCTMXXMLParser.h"

namespace cocos2d {

class CCDictionary;
class CCSprite;
class CCString;
class CCTexture2D;

namespace detail {
class QuadBuffer;
}

class CCTMXLayer : public CCSpriteBatchNode {
public:
    // Null, with one console line, when the tileset's image cannot be loaded.
    static CCTMXLayer* create(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCTMXLayer();
    ~CCTMXLayer() override;

    bool initWithTilesetInfo(CCTMXTilesetInfo* tilesetInfo, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    // Forgets the GIDs (the drawing stays): later reads give 0 and edits are
    // refused.
    void releaseMap();
    // The tile's sprite, made on first use; null for an empty tile.
    CCSprite* tileAt(const CCPoint& tileCoordinate);
    // The GID without flip bits (0: empty); the flip bits go to flags.
    unsigned int tileGIDAt(const CCPoint& tileCoordinate);
    unsigned int tileGIDAt(const CCPoint& tileCoordinate, ccTMXTileFlags* flags);
    // GID 0 removes the tile.
    void setTileGID(unsigned int gid, const CCPoint& tileCoordinate);
    void setTileGID(unsigned int gid, const CCPoint& tileCoordinate, ccTMXTileFlags flags);
    void removeTileAt(const CCPoint& tileCoordinate);
    // The tile's bottom left corner in the layer, in points.
    CCPoint positionAt(const CCPoint& tileCoordinate);
    // The layer's property, or null.
    CCString* propertyNamed(const char* propertyName);
    // Builds the layer's quads from its GIDs (init does).
    void setupTiles();

    // Only tile sprites are the layer's children: other nodes are refused.
    using CCSpriteBatchNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    // A tile sprite's removal removes its tile.
    void removeChild(CCNode* child, bool cleanup) override;
    using CCSpriteBatchNode::removeChild;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void draw() override;

    const char* getLayerName() { return m_sLayerName.c_str(); }
    void setLayerName(const char* layerName) { m_sLayerName = layerName ? layerName : ""; }
    const CCSize& getLayerSize() { return m_tLayerSize; }
    // Tile positions follow the size; the tiles stay where they are.
    void setLayerSize(const CCSize& size) { m_tLayerSize = size; }
    // The map's tile size in points (tiles of the tileset may be larger).
    const CCSize& getMapTileSize() { return m_tMapTileSize; }
    void setMapTileSize(const CCSize& size) { m_tMapTileSize = size; }
    // The GIDs with their flip bits, row by row from the top left (null once
    // released).
    const uint32_t* getTiles() const { return m_pTiles.empty() ? nullptr : m_pTiles.data(); }
    CCTMXTilesetInfo* getTileSet() { return m_pTileSet; }
    void setTileSet(CCTMXTilesetInfo* tileSet);
    unsigned int getLayerOrientation() { return m_uLayerOrientation; }
    void setLayerOrientation(unsigned int orientation) { m_uLayerOrientation = orientation; }
    CCDictionary* getProperties() { return m_pProperties; }
    void setProperties(CCDictionary* properties);
    // Tiles drawn (tiles of the layer's tileset).
    size_t getQuadCount() const;

    // ---- CCTextureProtocol: the tileset's image (null without a tileset) ----
    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;

protected:
    // The tiles' quads, with the tile sprites' as they now stand.
    void gatherQuads(CCArray* descendants) override;

private:
    // The tile's index in m_pTiles, or -1 (with a console line) outside.
    long cellAt(const CCPoint& tileCoordinate, const char* operation);
    CCPoint positionForCell(long cell);
    // Where the tile's quad is in the buffer, or -1.
    long quadOf(long cell) const;
    void writeQuad(size_t quad, long cell, uint32_t gid);
    void insertQuad(long cell, uint32_t gid);
    void eraseQuad(long cell);
    void placeSprite(CCSprite* sprite, long cell, uint32_t gid);
    // The quads of tile sprites follow their sprites.
    void syncSprites();

    std::string m_sLayerName;
    CCSize m_tLayerSize;
    // The grid of m_pTiles, fixed at init (setLayerSize moves positions only).
    long m_nColumns = 0;
    long m_nRows = 0;
    CCSize m_tMapTileSize;
    std::vector<uint32_t> m_pTiles;
    bool m_bReleased = false;
    CCTMXTilesetInfo* m_pTileSet = nullptr;
    unsigned int m_uLayerOrientation = CCTMXOrientationOrtho;
    CCDictionary* m_pProperties = nullptr;
    unsigned char m_cOpacity = 255;
    unsigned int m_uHexSideLength = 0;
    bool m_bStaggerAxisY = false;
    bool m_bStaggerIndexEven = false;

    // The atlas's texture, or null without a tileset.
    CCTexture2D* m_pTexture = nullptr;
    bool m_bOpacityModifyRGB = false;
    // The tile of each quad, ascending: quads draw row by row from the top.
    std::vector<uint32_t> m_quadCells;
    // Tile sprites by tile (children of the layer, so held by it).
    std::map<long, CCSprite*> m_tileSprites;
};

}  // namespace cocos2d
