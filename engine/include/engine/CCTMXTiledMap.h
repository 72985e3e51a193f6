// A TMX map (Tiled's format): its tile layers as CCTMXLayer children (z
// order and tag their place in the file, hidden layers kept hidden), its
// object groups, properties and tile properties.
//
// Orientation: CCTMXOrientationOrtho, CCTMXOrientationIso or
// CCTMXOrientationHex. The content size is the map's size in tiles times
// its tile size.
#pragma once

#include "engine/CCNode.h"
#include "engine/CCTMXLayer.h"
#include "engine/CCTMXObjectGroup.h"
#include "engine/CCTMXXMLParser.h"

namespace cocos2d {

class CCArray;
class CCDictionary;
class CCString;

class CCTMXTiledMap : public CCNode {
public:
    // Null, with one console line, for a map that cannot be read or whose
    // tileset images cannot be loaded.
    static CCTMXTiledMap* create(const char* tmxFile);
    // The map from its text; tilesets and images are found under
    // resourcePath.
    static CCTMXTiledMap* createWithXML(const char* tmxString, const char* resourcePath);

    CCTMXTiledMap();
    ~CCTMXTiledMap() override;

    bool initWithTMXFile(const char* tmxFile);
    bool initWithXML(const char* tmxString, const char* resourcePath);

    // The first layer or object group of the name, or null.
    CCTMXLayer* layerNamed(const char* layerName);
    CCTMXObjectGroup* objectGroupNamed(const char* groupName);
    // The map's property, or null.
    CCString* propertyNamed(const char* propertyName);
    // The tile's properties, or null.
    CCDictionary* propertiesForGID(int GID);

    const CCSize& getMapSize() { return m_tMapSize; }
    void setMapSize(const CCSize& size) { m_tMapSize = size; }
    // Points.
    const CCSize& getTileSize() { return m_tTileSize; }
    void setTileSize(const CCSize& size) { m_tTileSize = size; }
    int getMapOrientation() { return m_nMapOrientation; }
    void setMapOrientation(int orientation) { m_nMapOrientation = orientation; }
    CCArray* getObjectGroups() { return m_pObjectGroups; }
    void setObjectGroups(CCArray* groups);
    CCDictionary* getProperties() { return m_pProperties; }
    void setProperties(CCDictionary* properties);

private:
    bool buildWithMapInfo(CCTMXMapInfo* mapInfo);
    // The tileset the layer's tiles come from (the first tileset for a layer
    // without tiles); null when the map has none.
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCSize m_tMapSize;
    CCSize m_tTileSize;
    int m_nMapOrientation = CCTMXOrientationOrtho;
    CCArray* m_pObjectGroups = nullptr;
    CCDictionary* m_pProperties = nullptr;
    CCDictionary* m_pTileProperties = nullptr;
};

}  // namespace cocos2d
