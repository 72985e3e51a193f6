// Tile maps: CCTMXTilesetInfo, CCTMXLayerInfo, CCTMXMapInfo, CCTMXObjectGroup,
// CCTMXLayer, CCTMXTiledMap, CCTileMapAtlas, and their constants.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCSprite.h"
#include "engine/CCString.h"
#include "engine/CCTMXTiledMap.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTileMapAtlas.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::pushObject;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using bindings::toUInt32;
using bindings::toValue;

namespace {

constexpr char kCCSize[] = "CCSize";
constexpr char kConstCCSize[] = "const CCSize";
constexpr char kCCPoint[] = "CCPoint";
constexpr char kConstCCPoint[] = "const CCPoint";

// ---- CCTMXTilesetInfo ----

constexpr char kName[] = "m_sName";
constexpr char kFirstGid[] = "m_uFirstGid";
constexpr char kTileSize[] = "m_tTileSize";
constexpr char kSpacing[] = "m_uSpacing";
constexpr char kMargin[] = "m_uMargin";
constexpr char kSourceImage[] = "m_sSourceImage";
constexpr char kImageSize[] = "m_tImageSize";

int tolua_Cocos2d_CCTMXTilesetInfo_rectForGID00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXTilesetInfo").number().end()) return args.raise("rectForGID");
    return pushCopy(L, toSelf<CCTMXTilesetInfo>(L, "rectForGID")->rectForGID(toUInt32(L, 2)), "CCRect");
}

// ---- CCTMXLayerInfo ----

constexpr char kLayerSize[] = "m_tLayerSize";
constexpr char kVisible[] = "m_bVisible";
constexpr char kOpacity[] = "m_cOpacity";
constexpr char kMinGID[] = "m_uMinGID";
constexpr char kMaxGID[] = "m_uMaxGID";
constexpr char kOffset[] = "m_tOffset";

BIND_GET_OBJECT(CCTMXLayerInfo, getProperties, "CCDictionary")
BIND_SET_OBJECT(CCTMXLayerInfo, setProperties, CCDictionary)

// ---- CCTMXMapInfo ----

int tolua_Cocos2d_CCTMXMapInfo_formatWithTMXFile00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTMXMapInfo").text().end()) return args.raise("formatWithTMXFile");
    return pushObject(L, CCTMXMapInfo::formatWithTMXFile(toText(L, 2)), "CCTMXMapInfo");
}

int tolua_Cocos2d_CCTMXMapInfo_formatWithXML00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTMXMapInfo").text().text().end()) return args.raise("formatWithXML");
    return pushObject(L, CCTMXMapInfo::formatWithXML(toText(L, 2), toText(L, 3)), "CCTMXMapInfo");
}

BIND_GET(CCTMXMapInfo, "const CCTMXMapInfo", getOrientation)
BIND_SET_INT(CCTMXMapInfo, setOrientation)
BIND_GET_VIEW(CCTMXMapInfo, "const CCTMXMapInfo", getMapSize, kConstCCSize)
BIND_SET_VALUE(CCTMXMapInfo, setMapSize, CCSize)
BIND_GET_VIEW(CCTMXMapInfo, "const CCTMXMapInfo", getTileSize, kConstCCSize)
BIND_SET_VALUE(CCTMXMapInfo, setTileSize, CCSize)
BIND_GET_OBJECT(CCTMXMapInfo, getLayers, "CCArray")
BIND_SET_OBJECT(CCTMXMapInfo, setLayers, CCArray)
BIND_GET_OBJECT(CCTMXMapInfo, getTilesets, "CCArray")
BIND_SET_OBJECT(CCTMXMapInfo, setTilesets, CCArray)
BIND_GET_OBJECT(CCTMXMapInfo, getObjectGroups, "CCArray")
BIND_SET_OBJECT(CCTMXMapInfo, setObjectGroups, CCArray)
BIND_GET_OBJECT(CCTMXMapInfo, getProperties, "CCDictionary")
BIND_SET_OBJECT(CCTMXMapInfo, setProperties, CCDictionary)
BIND_GET_OBJECT(CCTMXMapInfo, getTileProperties, "CCDictionary")
BIND_SET_OBJECT(CCTMXMapInfo, setTileProperties, CCDictionary)
BIND_GET(CCTMXMapInfo, "const CCTMXMapInfo", getTMXFileName)
BIND_SET_STRING(CCTMXMapInfo, setTMXFileName)

// ---- CCTMXObjectGroup ----

BIND_GET(CCTMXObjectGroup, "CCTMXObjectGroup", getGroupName)
BIND_SET_TEXT(CCTMXObjectGroup, setGroupName)
BIND_GET_VIEW(CCTMXObjectGroup, "CCTMXObjectGroup", getPositionOffset, kConstCCPoint)
BIND_SET_VALUE(CCTMXObjectGroup, setPositionOffset, CCPoint)
BIND_GET_OBJECT(CCTMXObjectGroup, getProperties, "CCDictionary")
BIND_SET_OBJECT(CCTMXObjectGroup, setProperties, CCDictionary)
BIND_GET_OBJECT(CCTMXObjectGroup, getObjects, "CCArray")
BIND_SET_OBJECT(CCTMXObjectGroup, setObjects, CCArray)

int tolua_Cocos2d_CCTMXObjectGroup_propertyNamed00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXObjectGroup").text().end()) return args.raise("propertyNamed");
    return pushObject(L, toSelf<CCTMXObjectGroup>(L, "propertyNamed")->propertyNamed(toText(L, 2)), "CCString");
}

int tolua_Cocos2d_CCTMXObjectGroup_objectNamed00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXObjectGroup").text().end()) return args.raise("objectNamed");
    return pushObject(L, toSelf<CCTMXObjectGroup>(L, "objectNamed")->objectNamed(toText(L, 2)), "CCDictionary");
}

// ---- CCTMXLayer ----

int tolua_Cocos2d_CCTMXLayer_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTMXLayer").object("CCTMXTilesetInfo").object("CCTMXLayerInfo").object("CCTMXMapInfo").end()) {
        return args.raise("create");
    }
    return pushObject(L,
                      CCTMXLayer::create(toObject<CCTMXTilesetInfo>(L, 2), toObject<CCTMXLayerInfo>(L, 3),
                                         toObject<CCTMXMapInfo>(L, 4)),
                      "CCTMXLayer");
}

BIND_CALL(CCTMXLayer, releaseMap)
BIND_CALL(CCTMXLayer, setupTiles)
BIND_GET(CCTMXLayer, "CCTMXLayer", getLayerName)
BIND_SET_TEXT(CCTMXLayer, setLayerName)
BIND_GET_VIEW(CCTMXLayer, "CCTMXLayer", getLayerSize, kConstCCSize)
BIND_SET_VALUE(CCTMXLayer, setLayerSize, CCSize)
BIND_GET_VIEW(CCTMXLayer, "CCTMXLayer", getMapTileSize, kConstCCSize)
BIND_SET_VALUE(CCTMXLayer, setMapTileSize, CCSize)
BIND_GET_OBJECT(CCTMXLayer, getTileSet, "CCTMXTilesetInfo")
BIND_SET_OBJECT(CCTMXLayer, setTileSet, CCTMXTilesetInfo)
BIND_GET(CCTMXLayer, "CCTMXLayer", getLayerOrientation)
BIND_GET_OBJECT(CCTMXLayer, getProperties, "CCDictionary")
BIND_SET_OBJECT(CCTMXLayer, setProperties, CCDictionary)
BIND_GET_OBJECT(CCTMXLayer, getTexture, "CCTexture2D")

int tolua_Cocos2d_CCTMXLayer_setLayerOrientation00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").number().end()) return args.raise("setLayerOrientation");
    toSelf<CCTMXLayer>(L, "setLayerOrientation")->setLayerOrientation(toUInt32(L, 2));
    return 0;
}

int tolua_Cocos2d_CCTMXLayer_tileAt00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").value(kConstCCPoint).end()) return args.raise("tileAt");
    return pushObject(L, toSelf<CCTMXLayer>(L, "tileAt")->tileAt(toValue<CCPoint>(L, 2)), "CCSprite");
}

int tolua_Cocos2d_CCTMXLayer_tileGIDAt00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").value(kConstCCPoint).end()) return args.raise("tileGIDAt");
    return push(L, toSelf<CCTMXLayer>(L, "tileGIDAt")->tileGIDAt(toValue<CCPoint>(L, 2)));
}

// With a flags argument (its value unused), as tolua++ hands back what a
// native out-argument points to: the GID, then its flip bits.
int tolua_Cocos2d_CCTMXLayer_tileGIDAt01(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").value(kConstCCPoint).number().end()) return tolua_Cocos2d_CCTMXLayer_tileGIDAt00(L);
    ccTMXTileFlags flags;
    push(L, toSelf<CCTMXLayer>(L, "tileGIDAt")->tileGIDAt(toValue<CCPoint>(L, 2), &flags));
    return 1 + push(L, static_cast<unsigned int>(flags));
}

int tolua_Cocos2d_CCTMXLayer_setTileGID00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").number().value(kConstCCPoint).end()) return args.raise("setTileGID");
    toSelf<CCTMXLayer>(L, "setTileGID")->setTileGID(toUInt32(L, 2), toValue<CCPoint>(L, 3));
    return 0;
}

int tolua_Cocos2d_CCTMXLayer_setTileGID01(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").number().value(kConstCCPoint).number().end()) {
        return tolua_Cocos2d_CCTMXLayer_setTileGID00(L);
    }
    toSelf<CCTMXLayer>(L, "setTileGID")
        ->setTileGID(toUInt32(L, 2), toValue<CCPoint>(L, 3), static_cast<ccTMXTileFlags>(toUInt32(L, 4)));
    return 0;
}

int tolua_Cocos2d_CCTMXLayer_removeTileAt00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").value(kConstCCPoint).end()) return args.raise("removeTileAt");
    toSelf<CCTMXLayer>(L, "removeTileAt")->removeTileAt(toValue<CCPoint>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCTMXLayer_positionAt00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").value(kConstCCPoint).end()) return args.raise("positionAt");
    return pushCopy(L, toSelf<CCTMXLayer>(L, "positionAt")->positionAt(toValue<CCPoint>(L, 2)), kCCPoint);
}

int tolua_Cocos2d_CCTMXLayer_propertyNamed00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXLayer").text().end()) return args.raise("propertyNamed");
    return pushObject(L, toSelf<CCTMXLayer>(L, "propertyNamed")->propertyNamed(toText(L, 2)), "CCString");
}

// ---- CCTMXTiledMap ----

int tolua_Cocos2d_CCTMXTiledMap_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTMXTiledMap").text().end()) return args.raise("create");
    return pushObject(L, CCTMXTiledMap::create(toText(L, 2)), "CCTMXTiledMap");
}

int tolua_Cocos2d_CCTMXTiledMap_createWithXML00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTMXTiledMap").text().text().end()) return args.raise("createWithXML");
    return pushObject(L, CCTMXTiledMap::createWithXML(toText(L, 2), toText(L, 3)), "CCTMXTiledMap");
}

int tolua_Cocos2d_CCTMXTiledMap_layerNamed00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXTiledMap").text().end()) return args.raise("layerNamed");
    return pushObject(L, toSelf<CCTMXTiledMap>(L, "layerNamed")->layerNamed(toText(L, 2)), "CCTMXLayer");
}

int tolua_Cocos2d_CCTMXTiledMap_objectGroupNamed00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXTiledMap").text().end()) return args.raise("objectGroupNamed");
    return pushObject(L, toSelf<CCTMXTiledMap>(L, "objectGroupNamed")->objectGroupNamed(toText(L, 2)),
                      "CCTMXObjectGroup");
}

int tolua_Cocos2d_CCTMXTiledMap_propertyNamed00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXTiledMap").text().end()) return args.raise("propertyNamed");
    return pushObject(L, toSelf<CCTMXTiledMap>(L, "propertyNamed")->propertyNamed(toText(L, 2)), "CCString");
}

int tolua_Cocos2d_CCTMXTiledMap_propertiesForGID00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTMXTiledMap").number().end()) return args.raise("propertiesForGID");
    return pushObject(L, toSelf<CCTMXTiledMap>(L, "propertiesForGID")->propertiesForGID(toInt(L, 2)), "CCDictionary");
}

BIND_GET_VIEW(CCTMXTiledMap, "CCTMXTiledMap", getMapSize, kConstCCSize)
BIND_SET_VALUE(CCTMXTiledMap, setMapSize, CCSize)
BIND_GET_VIEW(CCTMXTiledMap, "CCTMXTiledMap", getTileSize, kConstCCSize)
BIND_SET_VALUE(CCTMXTiledMap, setTileSize, CCSize)
BIND_GET(CCTMXTiledMap, "CCTMXTiledMap", getMapOrientation)
BIND_SET_INT(CCTMXTiledMap, setMapOrientation)
BIND_GET_OBJECT(CCTMXTiledMap, getObjectGroups, "CCArray")
BIND_SET_OBJECT(CCTMXTiledMap, setObjectGroups, CCArray)
BIND_GET_OBJECT(CCTMXTiledMap, getProperties, "CCDictionary")
BIND_SET_OBJECT(CCTMXTiledMap, setProperties, CCDictionary)

// ---- CCTileMapAtlas ----

int tolua_Cocos2d_CCTileMapAtlas_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTileMapAtlas").text().text().number().number().end()) return args.raise("create");
    return pushObject(L, CCTileMapAtlas::create(toText(L, 2), toText(L, 3), toInt(L, 4), toInt(L, 5)),
                      "CCTileMapAtlas");
}

int tolua_Cocos2d_CCTileMapAtlas_tileAt00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTileMapAtlas").value(kConstCCPoint).end()) return args.raise("tileAt");
    return pushCopy(L, toSelf<CCTileMapAtlas>(L, "tileAt")->tileAt(toValue<CCPoint>(L, 2)), "ccColor3B");
}

int tolua_Cocos2d_CCTileMapAtlas_setTile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTileMapAtlas").value("const ccColor3B").value(kConstCCPoint).end()) {
        return args.raise("setTile");
    }
    toSelf<CCTileMapAtlas>(L, "setTile")->setTile(toValue<ccColor3B>(L, 2), toValue<CCPoint>(L, 3));
    return 0;
}

BIND_CALL(CCTileMapAtlas, releaseMap)

}  // namespace

namespace bindings {

void openTileMapClasses(lua_State* L) {
    engineClass<CCTMXTilesetInfo>(L, "CCTMXTilesetInfo", "CCObject");
    tolua_beginmodule(L, "CCTMXTilesetInfo");
    tolua_variable(L, kName, getField<CCTMXTilesetInfo, std::string, &CCTMXTilesetInfo::m_sName>,
                   setStringField<CCTMXTilesetInfo, &CCTMXTilesetInfo::m_sName, kName>);
    tolua_variable(L, kFirstGid, getField<CCTMXTilesetInfo, unsigned int, &CCTMXTilesetInfo::m_uFirstGid>,
                   setNumberField<CCTMXTilesetInfo, unsigned int, &CCTMXTilesetInfo::m_uFirstGid, kFirstGid>);
    tolua_variable(L, kTileSize, getViewField<CCTMXTilesetInfo, CCSize, &CCTMXTilesetInfo::m_tTileSize, kCCSize>,
                   nullptr);
    tolua_variable(L, kSpacing, getField<CCTMXTilesetInfo, unsigned int, &CCTMXTilesetInfo::m_uSpacing>,
                   setNumberField<CCTMXTilesetInfo, unsigned int, &CCTMXTilesetInfo::m_uSpacing, kSpacing>);
    tolua_variable(L, kMargin, getField<CCTMXTilesetInfo, unsigned int, &CCTMXTilesetInfo::m_uMargin>,
                   setNumberField<CCTMXTilesetInfo, unsigned int, &CCTMXTilesetInfo::m_uMargin, kMargin>);
    tolua_variable(L, kSourceImage, getField<CCTMXTilesetInfo, std::string, &CCTMXTilesetInfo::m_sSourceImage>,
                   setStringField<CCTMXTilesetInfo, &CCTMXTilesetInfo::m_sSourceImage, kSourceImage>);
    tolua_variable(L, kImageSize, getViewField<CCTMXTilesetInfo, CCSize, &CCTMXTilesetInfo::m_tImageSize, kCCSize>,
                   nullptr);
    REG(CCTMXTilesetInfo, rectForGID);
    tolua_endmodule(L);

    engineClass<CCTMXLayerInfo>(L, "CCTMXLayerInfo", "CCObject");
    tolua_beginmodule(L, "CCTMXLayerInfo");
    tolua_variable(L, kName, getField<CCTMXLayerInfo, std::string, &CCTMXLayerInfo::m_sName>,
                   setStringField<CCTMXLayerInfo, &CCTMXLayerInfo::m_sName, kName>);
    tolua_variable(L, kLayerSize, getViewField<CCTMXLayerInfo, CCSize, &CCTMXLayerInfo::m_tLayerSize, kCCSize>,
                   nullptr);
    tolua_variable(L, kVisible, getField<CCTMXLayerInfo, bool, &CCTMXLayerInfo::m_bVisible>,
                   setBoolField<CCTMXLayerInfo, &CCTMXLayerInfo::m_bVisible, kVisible>);
    tolua_variable(L, kOpacity, getField<CCTMXLayerInfo, unsigned char, &CCTMXLayerInfo::m_cOpacity>,
                   setNumberField<CCTMXLayerInfo, unsigned char, &CCTMXLayerInfo::m_cOpacity, kOpacity>);
    tolua_variable(L, kMinGID, getField<CCTMXLayerInfo, unsigned int, &CCTMXLayerInfo::m_uMinGID>, nullptr);
    tolua_variable(L, kMaxGID, getField<CCTMXLayerInfo, unsigned int, &CCTMXLayerInfo::m_uMaxGID>, nullptr);
    tolua_variable(L, kOffset, getViewField<CCTMXLayerInfo, CCPoint, &CCTMXLayerInfo::m_tOffset, kCCPoint>, nullptr);
    REG(CCTMXLayerInfo, getProperties);
    REG(CCTMXLayerInfo, setProperties);
    tolua_endmodule(L);

    engineClass<CCTMXMapInfo>(L, "CCTMXMapInfo", "CCObject");
    tolua_beginmodule(L, "CCTMXMapInfo");
    REG(CCTMXMapInfo, formatWithTMXFile);
    REG(CCTMXMapInfo, formatWithXML);
    REG(CCTMXMapInfo, getOrientation);
    REG(CCTMXMapInfo, setOrientation);
    REG(CCTMXMapInfo, getMapSize);
    REG(CCTMXMapInfo, setMapSize);
    REG(CCTMXMapInfo, getTileSize);
    REG(CCTMXMapInfo, setTileSize);
    REG(CCTMXMapInfo, getLayers);
    REG(CCTMXMapInfo, setLayers);
    REG(CCTMXMapInfo, getTilesets);
    REG(CCTMXMapInfo, setTilesets);
    REG(CCTMXMapInfo, getObjectGroups);
    REG(CCTMXMapInfo, setObjectGroups);
    REG(CCTMXMapInfo, getProperties);
    REG(CCTMXMapInfo, setProperties);
    REG(CCTMXMapInfo, getTileProperties);
    REG(CCTMXMapInfo, setTileProperties);
    REG(CCTMXMapInfo, getTMXFileName);
    REG(CCTMXMapInfo, setTMXFileName);
    tolua_endmodule(L);

    engineClass<CCTMXObjectGroup>(L, "CCTMXObjectGroup", "CCObject");
    tolua_beginmodule(L, "CCTMXObjectGroup");
    REG(CCTMXObjectGroup, getGroupName);
    REG(CCTMXObjectGroup, setGroupName);
    REG(CCTMXObjectGroup, propertyNamed);
    REG(CCTMXObjectGroup, objectNamed);
    REG(CCTMXObjectGroup, getPositionOffset);
    REG(CCTMXObjectGroup, setPositionOffset);
    REG(CCTMXObjectGroup, getProperties);
    REG(CCTMXObjectGroup, setProperties);
    REG(CCTMXObjectGroup, getObjects);
    REG(CCTMXObjectGroup, setObjects);
    tolua_endmodule(L);

    // The engine's base is CCSpriteBatchNode.
    engineClass<CCTMXLayer>(L, "CCTMXLayer", "CCSpriteBatchNode");
    tolua_beginmodule(L, "CCTMXLayer");
    REG(CCTMXLayer, create);
    REG(CCTMXLayer, releaseMap);
    REG(CCTMXLayer, tileAt);
    REG(CCTMXLayer, tileGIDAt);
    tolua_function(L, "tileGIDAt", tolua_Cocos2d_CCTMXLayer_tileGIDAt01);
    REG(CCTMXLayer, setTileGID);
    tolua_function(L, "setTileGID", tolua_Cocos2d_CCTMXLayer_setTileGID01);
    REG(CCTMXLayer, removeTileAt);
    REG(CCTMXLayer, positionAt);
    REG(CCTMXLayer, propertyNamed);
    REG(CCTMXLayer, setupTiles);
    REG(CCTMXLayer, getLayerName);
    REG(CCTMXLayer, setLayerName);
    REG(CCTMXLayer, getLayerSize);
    REG(CCTMXLayer, setLayerSize);
    REG(CCTMXLayer, getMapTileSize);
    REG(CCTMXLayer, setMapTileSize);
    REG(CCTMXLayer, getTileSet);
    REG(CCTMXLayer, setTileSet);
    REG(CCTMXLayer, getLayerOrientation);
    REG(CCTMXLayer, setLayerOrientation);
    REG(CCTMXLayer, getProperties);
    REG(CCTMXLayer, setProperties);
    REG(CCTMXLayer, getTexture);
    tolua_endmodule(L);

    engineClass<CCTMXTiledMap>(L, "CCTMXTiledMap", "CCNode");
    tolua_beginmodule(L, "CCTMXTiledMap");
    REG(CCTMXTiledMap, create);
    REG(CCTMXTiledMap, createWithXML);
    REG(CCTMXTiledMap, layerNamed);
    REG(CCTMXTiledMap, objectGroupNamed);
    REG(CCTMXTiledMap, propertyNamed);
    REG(CCTMXTiledMap, propertiesForGID);
    REG(CCTMXTiledMap, getMapSize);
    REG(CCTMXTiledMap, setMapSize);
    REG(CCTMXTiledMap, getTileSize);
    REG(CCTMXTiledMap, setTileSize);
    REG(CCTMXTiledMap, getMapOrientation);
    REG(CCTMXTiledMap, setMapOrientation);
    REG(CCTMXTiledMap, getObjectGroups);
    REG(CCTMXTiledMap, setObjectGroups);
    REG(CCTMXTiledMap, getProperties);
    REG(CCTMXTiledMap, setProperties);
    tolua_endmodule(L);

    // The engine's base is CCAtlasNode.
    engineClass<CCTileMapAtlas>(L, "CCTileMapAtlas", "CCAtlasNode");
    tolua_beginmodule(L, "CCTileMapAtlas");
    REG(CCTileMapAtlas, create);
    REG(CCTileMapAtlas, tileAt);
    REG(CCTileMapAtlas, setTile);
    REG(CCTileMapAtlas, releaseMap);
    tolua_endmodule(L);

    static const Constant kConstants[] = {
        BIND_CONSTANT(CCTMXOrientationOrtho),  BIND_CONSTANT(CCTMXOrientationHex),
        BIND_CONSTANT(CCTMXOrientationIso),    BIND_CONSTANT(kCCTMXTileHorizontalFlag),
        BIND_CONSTANT(kCCTMXTileVerticalFlag), BIND_CONSTANT(kCCTMXTileDiagonalFlag),
        BIND_CONSTANT(kCCFlipedAll),           BIND_CONSTANT(kCCFlippedMask),
        BIND_CONSTANT(TMXLayerAttribNone),     BIND_CONSTANT(TMXLayerAttribBase64),
        BIND_CONSTANT(TMXLayerAttribGzip),     BIND_CONSTANT(TMXLayerAttribZlib),
        BIND_CONSTANT(TMXPropertyNone),        BIND_CONSTANT(TMXPropertyMap),
        BIND_CONSTANT(TMXPropertyLayer),       BIND_CONSTANT(TMXPropertyObjectGroup),
        BIND_CONSTANT(TMXPropertyObject),      BIND_CONSTANT(TMXPropertyTile),
    };
    openConstants(L, kConstants);
}

}  // namespace bindings
