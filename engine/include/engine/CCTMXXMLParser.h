// Tiled's map files (TMX, with external TSX tilesets) read into plain data:
// the map's orientation, size and tile size, its tilesets, layers (their
// GIDs decoded from CSV, base64, base64 with zlib or gzip, or XML tiles),
// object groups and properties.
//
// A map file is outside input: every size, count, attribute and decoded
// length is checked, and a map that breaks any rule is refused whole with
// one console line (formatWithTMXFile gives null). The limits:
//   - map and tile sides at least 1; a layer at most kMaxLayerTiles tiles,
//     all layers together at most kMaxMapTiles; tiles at most 4096 pixels;
//   - a layer's data is exactly width x height GIDs (inflated data may not
//     be longer either, so it never grows beyond the layer);
//   - at most kMaxEntries tilesets, layers, object groups, objects,
//     properties and polygon points each;
//   - orthogonal, isometric and hexagonal maps only, no infinite maps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"
#include "engine/CCSAXParser.h"

namespace cocos2d {

class CCArray;
class CCDictionary;

enum {
    // Orthogonal (square tiles in rows).
    CCTMXOrientationOrtho = 0,
    // Hexagonal (columns staggered by half a tile).
    CCTMXOrientationHex = 1,
    // Isometric (diamonds).
    CCTMXOrientationIso = 2,
};

// The element being read.
enum {
    TMXPropertyNone,
    TMXPropertyMap,
    TMXPropertyLayer,
    TMXPropertyObjectGroup,
    TMXPropertyObject,
    TMXPropertyTile,
};

// How a layer's data is written.
enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
};

// The top bits of a GID flip the tile; the diagonal flip (x and y swapped)
// comes first, then the horizontal and the vertical one.
typedef enum ccTMXTileFlags_ : unsigned int {
    kCCTMXTileHorizontalFlag = 0x80000000u,
    kCCTMXTileVerticalFlag = 0x40000000u,
    kCCTMXTileDiagonalFlag = 0x20000000u,
    kCCFlipedAll = kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag | kCCTMXTileDiagonalFlag,
    kCCFlippedMask = ~(kCCTMXTileHorizontalFlag | kCCTMXTileVerticalFlag | kCCTMXTileDiagonalFlag),
} ccTMXTileFlags;

// One tile layer as read: its GIDs row by row from the top left.
class CCTMXLayerInfo : public CCObject {
public:
    CCTMXLayerInfo();
    ~CCTMXLayerInfo() override;

    CCDictionary* getProperties() { return m_pProperties; }
    void setProperties(CCDictionary* properties);

    std::string m_sName;
    // Tiles across and down.
    CCSize m_tLayerSize;
    // width x height GIDs with their flip bits.
    std::vector<uint32_t> m_pTiles;
    bool m_bVisible = true;
    unsigned char m_cOpacity = 255;
    // The smallest and largest GID without flip bits (0 when empty).
    unsigned int m_uMinGID = 0;
    unsigned int m_uMaxGID = 0;
    // The layer's offset in tiles (x, y) and in pixels (offsetx, offsety),
    // both as written (y down).
    CCPoint m_tOffset;
    CCPoint m_tPixelOffset;

private:
    CCDictionary* m_pProperties;
};

// One tileset: its image cut into tiles of m_tTileSize pixels with
// m_uMargin around them and m_uSpacing between them; the first tile's GID
// is m_uFirstGid.
class CCTMXTilesetInfo : public CCObject {
public:
    CCTMXTilesetInfo() = default;
    ~CCTMXTilesetInfo() override = default;

    // The tile's rectangle in the image, in pixels from the top left.
    CCRect rectForGID(unsigned int gid);
    // Tiles across the image (at least 1).
    unsigned int columns() const;
    // The tiles the image holds.
    unsigned int tileCount() const;
    // The GID (without flip bits) is one of this tileset's tiles.
    bool holdsGID(unsigned int gid) const;

    std::string m_sName;
    unsigned int m_uFirstGid = 0;
    CCSize m_tTileSize;
    unsigned int m_uSpacing = 0;
    unsigned int m_uMargin = 0;
    // The image's path (resolved beside the map or tileset file).
    std::string m_sSourceImage;
    // Pixels; the layer sets it from the loaded texture.
    CCSize m_tImageSize;
    // Where each tile is drawn from its cell's corner, in pixels (y down).
    CCPoint m_tTileOffset;
};

namespace detail {
struct TmxReadState;
}

class CCTMXMapInfo : public CCObject, public CCSAXDelegator {
public:
    static constexpr unsigned int kMaxLayerTiles = 1u << 20;
    static constexpr unsigned int kMaxMapTiles = 1u << 21;
    static constexpr unsigned int kMaxTileSide = 4096;
    static constexpr unsigned int kMaxEntries = 65536;
    // The largest map or tileset file read.
    static constexpr unsigned long kMaxFileSize = 64ul << 20;

    // Null, with one console line, for a map that cannot be read.
    static CCTMXMapInfo* formatWithTMXFile(const char* tmxFile);
    // A map from its text; its files (tilesets, images) are found under
    // resourcePath.
    static CCTMXMapInfo* formatWithXML(const char* tmxString, const char* resourcePath);

    CCTMXMapInfo();
    ~CCTMXMapInfo() override;

    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* tmxString, const char* resourcePath);
    bool parseXMLFile(const char* xmlFilename);
    bool parseXMLString(const char* xmlString);

    // ---- CCSAXDelegator ----
    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

    int getOrientation() const { return m_nOrientation; }
    void setOrientation(int orientation) { m_nOrientation = orientation; }
    const CCSize& getMapSize() const { return m_tMapSize; }
    void setMapSize(const CCSize& size) { m_tMapSize = size; }
    const CCSize& getTileSize() const { return m_tTileSize; }
    void setTileSize(const CCSize& size) { m_tTileSize = size; }
    // CCTMXLayerInfo objects in file order.
    CCArray* getLayers() { return m_pLayers; }
    void setLayers(CCArray* layers);
    // CCTMXTilesetInfo objects in file order.
    CCArray* getTilesets() { return m_pTilesets; }
    void setTilesets(CCArray* tilesets);
    // CCTMXObjectGroup objects in file order.
    CCArray* getObjectGroups() { return m_pObjectGroups; }
    void setObjectGroups(CCArray* groups);
    CCDictionary* getProperties() { return m_pProperties; }
    void setProperties(CCDictionary* properties);
    // GID -> the tile's properties (a CCDictionary), for tiles that have any.
    CCDictionary* getTileProperties() { return m_pTileProperties; }
    void setTileProperties(CCDictionary* tileProperties);
    const std::string& getTMXFileName() const { return m_sTMXFileName; }
    void setTMXFileName(const std::string& fileName) { m_sTMXFileName = fileName; }
    int getParentElement() const { return m_nParentElement; }
    void setParentElement(int element) { m_nParentElement = element; }
    unsigned int getParentGID() const { return m_uParentGID; }
    void setParentGID(unsigned int gid) { m_uParentGID = gid; }
    int getLayerAttribs() const { return m_nLayerAttribs; }
    void setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
    bool getStoringCharacters() const { return m_bStoringCharacters; }
    void setStoringCharacters(bool storing) { m_bStoringCharacters = storing; }
    const std::string& getCurrentString() const { return m_sCurrentString; }
    void setCurrentString(const std::string& text) { m_sCurrentString = text; }

    // Hexagonal maps: the side length in pixels (0: half the tile width),
    // staggered columns ('x', the default) or rows ('y'), the odd (default)
    // or the even ones shifted.
    unsigned int getHexSideLength() const { return m_uHexSideLength; }
    bool isStaggerAxisY() const { return m_bStaggerAxisY; }
    bool isStaggerIndexEven() const { return m_bStaggerIndexEven; }

private:
    friend struct detail::TmxReadState;
    bool parse(const char* xml, size_t length, const std::string& where);
    bool finish(bool parsed);

    int m_nOrientation = CCTMXOrientationOrtho;
    CCSize m_tMapSize;
    CCSize m_tTileSize;
    CCArray* m_pLayers = nullptr;
    CCArray* m_pTilesets = nullptr;
    CCArray* m_pObjectGroups = nullptr;
    CCDictionary* m_pProperties = nullptr;
    CCDictionary* m_pTileProperties = nullptr;
    std::string m_sTMXFileName;
    std::string m_sResources;
    int m_nParentElement = TMXPropertyNone;
    unsigned int m_uParentGID = 0;
    int m_nLayerAttribs = TMXLayerAttribNone;
    bool m_bStoringCharacters = false;
    std::string m_sCurrentString;
    unsigned int m_uHexSideLength = 0;
    bool m_bStaggerAxisY = false;
    bool m_bStaggerIndexEven = false;
    std::unique_ptr<detail::TmxReadState> m_pState;
};

}  // namespace cocos2d
