#include "engine/CCTMXTiledMap.h"

#include <cstring>

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCString.h"
#include "engine/ccMacros.h"

namespace cocos2d {

CCTMXTiledMap* CCTMXTiledMap::create(const char* tmxFile) {
    auto* map = new CCTMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

CCTMXTiledMap* CCTMXTiledMap::createWithXML(const char* tmxString, const char* resourcePath) {
    auto* map = new CCTMXTiledMap();
    if (map->initWithXML(tmxString, resourcePath)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

CCTMXTiledMap::CCTMXTiledMap() = default;

CCTMXTiledMap::~CCTMXTiledMap() {
    CC_SAFE_RELEASE(m_pObjectGroups);
    CC_SAFE_RELEASE(m_pProperties);
    CC_SAFE_RELEASE(m_pTileProperties);
}

bool CCTMXTiledMap::initWithTMXFile(const char* tmxFile) {
    if (!CCNode::init()) return false;
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithTMXFile(tmxFile);
    return mapInfo && buildWithMapInfo(mapInfo);
}

bool CCTMXTiledMap::initWithXML(const char* tmxString, const char* resourcePath) {
    if (!CCNode::init()) return false;
    CCTMXMapInfo* mapInfo = CCTMXMapInfo::formatWithXML(tmxString, resourcePath);
    return mapInfo && buildWithMapInfo(mapInfo);
}

CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCArray* tilesets = mapInfo->getTilesets();
    if (!tilesets || tilesets->count() == 0) return nullptr;
    unsigned int first = 0;
    for (uint32_t gid : layerInfo->m_pTiles) {
        first = gid & kCCFlippedMask;
        if (first != 0) break;
    }
    if (first == 0) return static_cast<CCTMXTilesetInfo*>(tilesets->objectAtIndex(0));
    // The tileset with the largest first GID not above the tile's.
    CCTMXTilesetInfo* best = nullptr;
    for (CCObject* object : tilesets->objects()) {
        auto* tileset = static_cast<CCTMXTilesetInfo*>(object);
        if (tileset->m_uFirstGid <= first && (!best || tileset->m_uFirstGid >= best->m_uFirstGid)) best = tileset;
    }
    return best;
}

bool CCTMXTiledMap::buildWithMapInfo(CCTMXMapInfo* mapInfo) {
    m_tMapSize = mapInfo->getMapSize();
    m_tTileSize = CC_SIZE_PIXELS_TO_POINTS(mapInfo->getTileSize());
    m_nMapOrientation = mapInfo->getOrientation();
    setObjectGroups(mapInfo->getObjectGroups());
    setProperties(mapInfo->getProperties());
    CC_SAFE_RETAIN(mapInfo->getTileProperties());
    CC_SAFE_RELEASE(m_pTileProperties);
    m_pTileProperties = mapInfo->getTileProperties();

    int index = 0;
    for (CCObject* object : mapInfo->getLayers()->objects()) {
        auto* layerInfo = static_cast<CCTMXLayerInfo*>(object);
        CCTMXLayer* layer = CCTMXLayer::create(tilesetForLayer(layerInfo, mapInfo), layerInfo, mapInfo);
        // A layer without tiles stands without a tileset whose image is missing.
        if (!layer && layerInfo->m_uMaxGID == 0) layer = CCTMXLayer::create(nullptr, layerInfo, mapInfo);
        // The layer has said why.
        if (!layer) {
            removeAllChildrenWithCleanup(true);
            return false;
        }
        CCNode::addChild(layer, index, index);
        ++index;
    }
    setContentSize(CCSize(m_tMapSize.width * m_tTileSize.width, m_tMapSize.height * m_tTileSize.height));
    return true;
}

CCTMXLayer* CCTMXTiledMap::layerNamed(const char* layerName) {
    if (!layerName || !m_pChildren) return nullptr;
    for (CCObject* object : m_pChildren->objects()) {
        auto* layer = dynamic_cast<CCTMXLayer*>(object);
        if (layer && std::strcmp(layer->getLayerName(), layerName) == 0) return layer;
    }
    return nullptr;
}

CCTMXObjectGroup* CCTMXTiledMap::objectGroupNamed(const char* groupName) {
    if (!groupName || !m_pObjectGroups) return nullptr;
    for (CCObject* object : m_pObjectGroups->objects()) {
        auto* group = dynamic_cast<CCTMXObjectGroup*>(object);
        if (group && std::strcmp(group->getGroupName(), groupName) == 0) return group;
    }
    return nullptr;
}

CCString* CCTMXTiledMap::propertyNamed(const char* propertyName) {
    if (!propertyName || !m_pProperties) return nullptr;
    return dynamic_cast<CCString*>(m_pProperties->objectForKey(propertyName));
}

CCDictionary* CCTMXTiledMap::propertiesForGID(int GID) {
    if (!m_pTileProperties) return nullptr;
    return dynamic_cast<CCDictionary*>(m_pTileProperties->objectForKey(static_cast<intptr_t>(GID)));
}

void CCTMXTiledMap::setObjectGroups(CCArray* groups) {
    CC_SAFE_RETAIN(groups);
    CC_SAFE_RELEASE(m_pObjectGroups);
    m_pObjectGroups = groups;
}

void CCTMXTiledMap::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

}  // namespace cocos2d
