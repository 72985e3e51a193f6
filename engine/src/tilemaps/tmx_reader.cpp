#include "tilemaps/tmx_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCSAXParser.h"
#include "engine/CCString.h"
#include "engine/CCTMXObjectGroup.h"
#include "engine/CCTMXXMLParser.h"

namespace cocos2d::detail {

namespace {

// GIDs keep their top three bits for flips.
constexpr long long kMaxGid = 0x1FFFFFFF;
// Positions and offsets in pixels.
constexpr double kMaxCoordinate = 1.0e9;
// Elements open at once.
constexpr size_t kMaxDepth = 64;

const char* attribute(const char** atts, const char* name) {
    if (!atts) return nullptr;
    for (int i = 0; atts[i] && atts[i + 1]; i += 2) {
        if (std::strcmp(atts[i], name) == 0) return atts[i + 1];
    }
    return nullptr;
}

bool parseInteger(const char* text, long long min, long long max, long long& out) {
    if (!text) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseReal(const char* text, double limit, double& out) {
    if (!text) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end || !std::isfinite(v) || std::fabs(v) > limit) return false;
    out = v;
    return true;
}

// Integers print whole, so scripts reading intValue or floatValue agree.
CCString* numberString(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return CCString::create(buffer);
}

}  // namespace

TmxReadState::TmxReadState(CCTMXMapInfo& mapInfo, std::string mapFile, std::string resourceFolder)
    : map(mapInfo), file(std::move(mapFile)), resources(std::move(resourceFolder)) {}

void TmxReadState::fail(const std::string& why) {
    if (failure.empty()) failure = why;
}

bool TmxReadState::count(unsigned int& counter, const char* what) {
    if (counter >= CCTMXMapInfo::kMaxEntries) {
        fail(std::string("more than 65536 ") + what);
        return false;
    }
    ++counter;
    return true;
}

bool TmxReadState::resolve(const std::string& source, std::string& path) {
    if (source.empty() || source[0] == '/' || source.find('\0') != std::string::npos) {
        fail("a file named by an absolute or empty path: '" + source + "'");
        return false;
    }
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    if (!resources.empty() && !inExternal_) {
        path = resources + "/" + source;
    } else {
        path = files->fullPathFromRelativeFile(source.c_str(), file.c_str());
    }
    return true;
}

// ---- element starts ----

void TmxReadState::start(const char* name, const char** atts) {
    if (failed()) return;
    if (stack_.size() >= kMaxDepth) {
        fail("elements nested too deep");
        return;
    }
    const Element parent = stack_.empty() ? Element::Other : stack_.back();
    const bool root = stack_.empty();
    Element kind = Element::Other;
    if (std::strcmp(name, "map") == 0 && root && !inExternal_) {
        kind = Element::Map;
        startMap(atts);
    } else if (std::strcmp(name, "tileset") == 0 && (parent == Element::Map || (root && inExternal_))) {
        kind = Element::Tileset;
        startTileset(atts);
    } else if (std::strcmp(name, "tileoffset") == 0 && parent == Element::Tileset) {
        kind = Element::TileOffset;
        startTileOffset(atts);
    } else if (std::strcmp(name, "image") == 0 && parent == Element::Tileset) {
        kind = Element::TilesetImage;
        startImage(atts);
    } else if (std::strcmp(name, "tile") == 0 && parent == Element::Tileset) {
        kind = Element::TilesetTile;
        startTilesetTile(atts);
    } else if (std::strcmp(name, "layer") == 0 && parent == Element::Map) {
        kind = Element::Layer;
        startLayer(atts);
    } else if (std::strcmp(name, "data") == 0 && parent == Element::Layer) {
        kind = Element::Data;
        startData(atts);
    } else if (std::strcmp(name, "tile") == 0 && parent == Element::Data) {
        kind = Element::DataTile;
        startDataTile(atts);
    } else if (std::strcmp(name, "chunk") == 0 && parent == Element::Data) {
        fail("chunks of an infinite map");
    } else if (std::strcmp(name, "objectgroup") == 0 && parent == Element::Map) {
        kind = Element::ObjectGroup;
        startObjectGroup(atts);
    } else if (std::strcmp(name, "object") == 0 && parent == Element::ObjectGroup) {
        kind = Element::Object;
        startObject(atts);
    } else if ((std::strcmp(name, "polygon") == 0 || std::strcmp(name, "polyline") == 0) && parent == Element::Object) {
        kind = Element::Shape;
        startShape(name, atts);
    } else if (std::strcmp(name, "properties") == 0) {
        kind = Element::Properties;
    } else if (std::strcmp(name, "property") == 0 && parent == Element::Properties) {
        kind = Element::Property;
        startProperty(atts);
    } else if (root) {
        fail(inExternal_ ? "an external tileset whose root is not a tileset" : "a file whose root is not a map");
    }
    stack_.push_back(kind);
}

void TmxReadState::startMap(const char** atts) {
    sawMap_ = true;
    const char* orientation = attribute(atts, "orientation");
    if (!orientation || std::strcmp(orientation, "orthogonal") == 0) {
        map.m_nOrientation = CCTMXOrientationOrtho;
    } else if (std::strcmp(orientation, "isometric") == 0) {
        map.m_nOrientation = CCTMXOrientationIso;
    } else if (std::strcmp(orientation, "hexagonal") == 0) {
        map.m_nOrientation = CCTMXOrientationHex;
    } else {
        fail(std::string("an orientation that is not orthogonal, isometric or hexagonal: ") + orientation);
        return;
    }
    const char* infinite = attribute(atts, "infinite");
    if (infinite && std::strcmp(infinite, "0") != 0) {
        fail("an infinite map");
        return;
    }
    long long width = 0, height = 0, tileWidth = 0, tileHeight = 0;
    const long long side = CCTMXMapInfo::kMaxTileSide;
    if (!parseInteger(attribute(atts, "width"), 1, CCTMXMapInfo::kMaxLayerTiles, width) ||
        !parseInteger(attribute(atts, "height"), 1, CCTMXMapInfo::kMaxLayerTiles, height) ||
        width * height > CCTMXMapInfo::kMaxLayerTiles) {
        fail("a map size missing or out of range (1 to 1048576 tiles)");
        return;
    }
    if (!parseInteger(attribute(atts, "tilewidth"), 1, side, tileWidth) ||
        !parseInteger(attribute(atts, "tileheight"), 1, side, tileHeight)) {
        fail("a tile size missing or out of range (1 to 4096 pixels)");
        return;
    }
    map.m_tMapSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    map.m_tTileSize = CCSize(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    if (const char* sideLength = attribute(atts, "hexsidelength")) {
        long long v = 0;
        if (!parseInteger(sideLength, 0, side, v)) {
            fail("a hexagon side out of range (0 to 4096 pixels)");
            return;
        }
        map.m_uHexSideLength = static_cast<unsigned int>(v);
    }
    const char* axis = attribute(atts, "staggeraxis");
    map.m_bStaggerAxisY = axis && std::strcmp(axis, "y") == 0;
    const char* index = attribute(atts, "staggerindex");
    map.m_bStaggerIndexEven = index && std::strcmp(index, "even") == 0;
    map.m_nParentElement = TMXPropertyMap;
}

void TmxReadState::startTileset(const char** atts) {
    long long firstGid = externalFirstGid_;
    if (!inExternal_) {
        if (!count(tilesets_, "tilesets")) return;
        if (!parseInteger(attribute(atts, "firstgid"), 1, kMaxGid, firstGid)) {
            fail("a tileset without a first GID (1 to 2^29 - 1)");
            return;
        }
        if (const char* source = attribute(atts, "source")) {
            // Its own elements come from its file.
            readExternalTileset(source, static_cast<unsigned int>(firstGid));
            return;
        }
    } else if (attribute(atts, "source")) {
        fail("an external tileset that names another");
        return;
    }
    auto* info = new CCTMXTilesetInfo();
    map.m_pTilesets->addObject(info);
    info->release();
    tileset_ = info;
    const char* name = attribute(atts, "name");
    info->m_sName = name ? name : "";
    info->m_uFirstGid = static_cast<unsigned int>(firstGid);
    const long long side = CCTMXMapInfo::kMaxTileSide;
    long long tileWidth = static_cast<long long>(map.m_tTileSize.width);
    long long tileHeight = static_cast<long long>(map.m_tTileSize.height);
    long long spacing = 0, margin = 0;
    const char* w = attribute(atts, "tilewidth");
    const char* h = attribute(atts, "tileheight");
    if ((w && !parseInteger(w, 1, side, tileWidth)) || (h && !parseInteger(h, 1, side, tileHeight)) || tileWidth < 1 ||
        tileHeight < 1) {
        fail("a tileset's tile size out of range (1 to 4096 pixels)");
        return;
    }
    const char* s = attribute(atts, "spacing");
    const char* m = attribute(atts, "margin");
    if ((s && !parseInteger(s, 0, side, spacing)) || (m && !parseInteger(m, 0, side, margin))) {
        fail("a tileset's spacing or margin out of range (0 to 4096 pixels)");
        return;
    }
    info->m_tTileSize = CCSize(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    info->m_uSpacing = static_cast<unsigned int>(spacing);
    info->m_uMargin = static_cast<unsigned int>(margin);
}

void TmxReadState::readExternalTileset(const std::string& source, unsigned int firstGid) {
    std::string path;
    if (!resolve(source, path)) return;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(path.c_str(), "rb", &size));
    if (!data || size == 0) {
        fail("cannot read the tileset file " + source);
        return;
    }
    bytesRead_ += size;
    if (size > CCTMXMapInfo::kMaxFileSize || bytesRead_ > CCTMXMapInfo::kMaxFileSize) {
        fail("tileset files beyond 64 MiB");
        return;
    }
    // The tileset's file is read with this state, its own paths relative to it.
    std::vector<Element> outer;
    outer.swap(stack_);
    std::string outerFile = std::move(file);
    file = path;
    inExternal_ = true;
    externalFirstGid_ = firstGid;
    tileset_ = nullptr;
    CCSAXParser parser;
    parser.setDelegator(&map);
    const bool parsed = parser.parse(reinterpret_cast<const char*>(data.get()), static_cast<unsigned int>(size));
    if (!parsed) fail("the tileset file " + source + " is not well-formed XML");
    if (!failed() && !tileset_) fail("the tileset file " + source + " holds no tileset");
    tileset_ = nullptr;
    inExternal_ = false;
    file = std::move(outerFile);
    stack_.swap(outer);
}

void TmxReadState::startTileOffset(const char** atts) {
    if (!tileset_) return;
    double x = 0, y = 0;
    const char* ax = attribute(atts, "x");
    const char* ay = attribute(atts, "y");
    if ((ax && !parseReal(ax, kMaxCoordinate, x)) || (ay && !parseReal(ay, kMaxCoordinate, y))) {
        fail("a tile offset that is not a number");
        return;
    }
    tileset_->m_tTileOffset = CCPoint(static_cast<float>(x), static_cast<float>(y));
}

void TmxReadState::startImage(const char** atts) {
    if (!tileset_) return;
    const char* source = attribute(atts, "source");
    std::string path;
    if (!source || !resolve(source, path)) {
        fail("a tileset image without a source");
        return;
    }
    tileset_->m_sSourceImage = path;
    long long w = 0, h = 0;
    const long long limit = 1 << 16;
    if (parseInteger(attribute(atts, "width"), 0, limit, w) && parseInteger(attribute(atts, "height"), 0, limit, h)) {
        tileset_->m_tImageSize = CCSize(static_cast<float>(w), static_cast<float>(h));
    }
}

void TmxReadState::startTilesetTile(const char** atts) {
    if (!tileset_) return;
    long long id = 0;
    if (!parseInteger(attribute(atts, "id"), 0, kMaxGid, id) || tileset_->m_uFirstGid + id > kMaxGid) {
        fail("a tileset tile whose id is missing or beyond the GIDs");
        return;
    }
    map.m_uParentGID = static_cast<unsigned int>(tileset_->m_uFirstGid + id);
    map.m_nParentElement = TMXPropertyTile;
}

void TmxReadState::startLayer(const char** atts) {
    if (!count(layers_, "layers")) return;
    auto* info = new CCTMXLayerInfo();
    map.m_pLayers->addObject(info);
    info->release();
    layer_ = info;
    layerHasData_ = false;
    const char* name = attribute(atts, "name");
    info->m_sName = name ? name : "";
    long long width = static_cast<long long>(map.m_tMapSize.width);
    long long height = static_cast<long long>(map.m_tMapSize.height);
    const char* w = attribute(atts, "width");
    const char* h = attribute(atts, "height");
    const long long limit = CCTMXMapInfo::kMaxLayerTiles;
    if ((w && !parseInteger(w, 1, limit, width)) || (h && !parseInteger(h, 1, limit, height)) || width < 1 ||
        height < 1 || width * height > limit) {
        fail("a layer size out of range (1 to 1048576 tiles)");
        return;
    }
    mapTiles_ += static_cast<uint64_t>(width * height);
    if (mapTiles_ > CCTMXMapInfo::kMaxMapTiles) {
        fail("more than 2097152 tiles in all layers");
        return;
    }
    info->m_tLayerSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    const char* visible = attribute(atts, "visible");
    info->m_bVisible = !(visible && std::strcmp(visible, "0") == 0);
    if (const char* opacity = attribute(atts, "opacity")) {
        double v = 0;
        if (!parseReal(opacity, kMaxCoordinate, v)) {
            fail("a layer opacity that is not a number");
            return;
        }
        v = v < 0 ? 0 : (v > 1 ? 1 : v);
        info->m_cOpacity = static_cast<unsigned char>(255.0 * v);
    }
    double x = 0, y = 0, px = 0, py = 0;
    const char* ax = attribute(atts, "x");
    const char* ay = attribute(atts, "y");
    const char* ox = attribute(atts, "offsetx");
    const char* oy = attribute(atts, "offsety");
    if ((ax && !parseReal(ax, kMaxCoordinate, x)) || (ay && !parseReal(ay, kMaxCoordinate, y)) ||
        (ox && !parseReal(ox, kMaxCoordinate, px)) || (oy && !parseReal(oy, kMaxCoordinate, py))) {
        fail("a layer offset that is not a number");
        return;
    }
    info->m_tOffset = CCPoint(static_cast<float>(x), static_cast<float>(y));
    info->m_tPixelOffset = CCPoint(static_cast<float>(px), static_cast<float>(py));
    map.m_nParentElement = TMXPropertyLayer;
}

void TmxReadState::startData(const char** atts) {
    if (!layer_) return;
    if (layerHasData_) {
        fail("a layer with two data elements");
        return;
    }
    layerHasData_ = true;
    const char* encoding = attribute(atts, "encoding");
    const char* compression = attribute(atts, "compression");
    compression_ = TmxCompression::None;
    if (compression && std::strcmp(compression, "zlib") == 0) {
        compression_ = TmxCompression::Zlib;
    } else if (compression && std::strcmp(compression, "gzip") == 0) {
        compression_ = TmxCompression::Gzip;
    } else if (compression && *compression) {
        fail(std::string("a layer compressed by ") + compression + " (zlib and gzip are read)");
        return;
    }
    int attribs = TMXLayerAttribNone;
    if (!encoding) {
        dataIsText_ = false;
        if (compression_ != TmxCompression::None) {
            fail("compressed layer data that is not base64");
            return;
        }
        xmlTiles_.clear();
    } else if (std::strcmp(encoding, "csv") == 0 || std::strcmp(encoding, "base64") == 0) {
        dataIsText_ = true;
        dataIsCsv_ = encoding[0] == 'c';
        if (dataIsCsv_ && compression_ != TmxCompression::None) {
            fail("compressed CSV layer data");
            return;
        }
        if (!dataIsCsv_) attribs = TMXLayerAttribBase64;
        storing_ = true;
        text_.clear();
    } else {
        fail(std::string("a layer encoding that is not csv or base64: ") + encoding);
        return;
    }
    if (compression_ == TmxCompression::Zlib) attribs |= TMXLayerAttribZlib;
    if (compression_ == TmxCompression::Gzip) attribs |= TMXLayerAttribGzip;
    map.m_nLayerAttribs = attribs;
}

void TmxReadState::startDataTile(const char** atts) {
    if (!layer_ || dataIsText_) return;
    const size_t tiles = static_cast<size_t>(layer_->m_tLayerSize.width) * layer_->m_tLayerSize.height;
    if (xmlTiles_.size() >= tiles) {
        fail("more GIDs than the layer's tiles");
        return;
    }
    long long gid = 0;
    const char* text = attribute(atts, "gid");
    if (text && !parseInteger(text, 0, 0xFFFFFFFFll, gid)) {
        fail("a tile GID that is not a 32-bit number");
        return;
    }
    xmlTiles_.push_back(static_cast<uint32_t>(gid));
}

void TmxReadState::endData() {
    if (!layer_) return;
    storing_ = false;
    const size_t tiles = static_cast<size_t>(layer_->m_tLayerSize.width) * layer_->m_tLayerSize.height;
    std::string why;
    bool ok = true;
    if (!dataIsText_) {
        if (xmlTiles_.size() != tiles) {
            why = "fewer GIDs than the layer's tiles";
            ok = false;
        } else {
            layer_->m_pTiles = std::move(xmlTiles_);
        }
    } else if (dataIsCsv_) {
        ok = decodeTmxCsv(text_, tiles, layer_->m_pTiles, why);
    } else {
        ok = decodeTmxBase64(text_, compression_, tiles, layer_->m_pTiles, why);
    }
    text_.clear();
    text_.shrink_to_fit();
    xmlTiles_.clear();
    if (!ok) {
        fail("layer '" + layer_->m_sName + "': " + why);
        return;
    }
    unsigned int low = 0, high = 0;
    for (uint32_t gid : layer_->m_pTiles) {
        const unsigned int plain = gid & kCCFlippedMask;
        if (plain == 0) continue;
        if (low == 0 || plain < low) low = plain;
        if (plain > high) high = plain;
    }
    layer_->m_uMinGID = low;
    layer_->m_uMaxGID = high;
}

void TmxReadState::startObjectGroup(const char** atts) {
    if (!count(groups_, "object groups")) return;
    auto* group = new CCTMXObjectGroup();
    map.m_pObjectGroups->addObject(group);
    group->release();
    group_ = group;
    group->setGroupName(attribute(atts, "name"));
    double x = 0, y = 0, px = 0, py = 0;
    const char* ax = attribute(atts, "x");
    const char* ay = attribute(atts, "y");
    const char* ox = attribute(atts, "offsetx");
    const char* oy = attribute(atts, "offsety");
    if ((ax && !parseReal(ax, kMaxCoordinate, x)) || (ay && !parseReal(ay, kMaxCoordinate, y)) ||
        (ox && !parseReal(ox, kMaxCoordinate, px)) || (oy && !parseReal(oy, kMaxCoordinate, py))) {
        fail("an object group offset that is not a number");
        return;
    }
    // x and y count tiles; offsetx and offsety pixels.
    group->setPositionOffset(CCPoint(static_cast<float>(x * map.m_tTileSize.width + px),
                                     static_cast<float>(y * map.m_tTileSize.height + py)));
    map.m_nParentElement = TMXPropertyObjectGroup;
}

void TmxReadState::startObject(const char** atts) {
    if (!group_ || !count(objects_, "objects")) return;
    auto* object = new CCDictionary();
    group_->getObjects()->addObject(object);
    object->release();
    object_ = object;
    const char* name = attribute(atts, "name");
    const char* type = attribute(atts, "type");
    if (!type) type = attribute(atts, "class");
    object->setObject(CCString::create(name ? name : ""), "name");
    object->setObject(CCString::create(type ? type : ""), "type");
    double x = 0, y = 0, width = 0, height = 0;
    const char* texts[] = {attribute(atts, "x"), attribute(atts, "y"), attribute(atts, "width"),
                           attribute(atts, "height")};
    double* values[] = {&x, &y, &width, &height};
    for (int i = 0; i < 4; ++i) {
        if (texts[i] && !parseReal(texts[i], kMaxCoordinate, *values[i])) {
            fail("an object position or size that is not a number");
            return;
        }
    }
    if (const char* gid = attribute(atts, "gid")) {
        long long v = 0;
        if (!parseInteger(gid, 0, 0xFFFFFFFFll, v)) {
            fail("an object GID that is not a 32-bit number");
            return;
        }
        object->setObject(numberString(static_cast<double>(v)), "gid");
    }
    // From the map's top left (y down) to points from its bottom left, the
    // object's bottom left corner.
    const CCPoint offset = group_->getPositionOffset();
    const double mapHeight = static_cast<double>(map.m_tMapSize.height) * map.m_tTileSize.height;
    object->setObject(numberString(x + offset.x), "x");
    object->setObject(numberString(mapHeight - (y + offset.y) - height), "y");
    object->setObject(numberString(width), "width");
    object->setObject(numberString(height), "height");
    map.m_nParentElement = TMXPropertyObject;
}

void TmxReadState::startShape(const char* name, const char** atts) {
    if (!object_) return;
    const char* points = attribute(atts, "points");
    if (!points) return;
    CCArray* list = CCArray::create();
    const char* p = points;
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        if (!*p) break;
        // "x,y"
        char* end = nullptr;
        errno = 0;
        const double x = std::strtod(p, &end);
        if (end == p || *end != ',' || errno == ERANGE || !std::isfinite(x) || std::fabs(x) > kMaxCoordinate) {
            fail("a polygon point that is not two numbers");
            return;
        }
        p = end + 1;
        const double y = std::strtod(p, &end);
        if (end == p || errno == ERANGE || !std::isfinite(y) || std::fabs(y) > kMaxCoordinate ||
            (*end && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r')) {
            fail("a polygon point that is not two numbers");
            return;
        }
        p = end;
        if (!count(points_, "polygon points")) return;
        auto* point = new CCDictionary();
        point->setObject(numberString(x), "x");
        point->setObject(numberString(y), "y");
        list->addObject(point);
        point->release();
    }
    object_->setObject(list, std::strcmp(name, "polygon") == 0 ? "points" : "polylinePoints");
}

CCDictionary* TmxReadState::propertyOwner() {
    // The nearest element that is not a properties list.
    for (size_t i = stack_.size(); i-- > 0;) {
        switch (stack_[i]) {
            case Element::Properties:
                continue;
            case Element::Map:
                return map.m_pProperties;
            case Element::Layer:
                return layer_ ? layer_->getProperties() : nullptr;
            case Element::ObjectGroup:
                return group_ ? group_->getProperties() : nullptr;
            case Element::Object:
                return object_;
            case Element::TilesetTile: {
                const auto gid = static_cast<intptr_t>(map.m_uParentGID);
                auto* tile = dynamic_cast<CCDictionary*>(map.m_pTileProperties->objectForKey(gid));
                if (!tile) {
                    tile = new CCDictionary();
                    map.m_pTileProperties->setObject(tile, gid);
                    tile->release();
                }
                return tile;
            }
            default:
                return nullptr;
        }
    }
    return nullptr;
}

void TmxReadState::startProperty(const char** atts) {
    propertyTarget_ = nullptr;
    const char* name = attribute(atts, "name");
    CCDictionary* owner = propertyOwner();
    if (!name || !owner || !count(properties_, "properties")) return;
    propertyTarget_ = owner;
    propertyName_ = name;
    if (const char* value = attribute(atts, "value")) {
        owner->setObject(CCString::create(value), propertyName_);
        propertyFromText_ = false;
    } else {
        // A text of several lines is the element's content.
        propertyFromText_ = true;
        storing_ = true;
        text_.clear();
    }
}

void TmxReadState::endProperty() {
    if (propertyTarget_ && propertyFromText_) {
        propertyTarget_->setObject(CCString::create(text_), propertyName_);
        storing_ = false;
        text_.clear();
    }
    propertyTarget_ = nullptr;
    propertyFromText_ = false;
}

// ---- element ends ----

void TmxReadState::end(const char* name) {
    (void)name;
    if (failed() || stack_.empty()) return;
    const Element kind = stack_.back();
    stack_.pop_back();
    switch (kind) {
        case Element::Map:
            map.m_nParentElement = TMXPropertyNone;
            break;
        case Element::Tileset:
            // An external tileset's root stays the current one for the
            // check after its file.
            if (!inExternal_) tileset_ = nullptr;
            break;
        case Element::TilesetTile:
            map.m_nParentElement = TMXPropertyNone;
            break;
        case Element::Layer:
            if (layer_ && !layerHasData_) fail("layer '" + layer_->m_sName + "' has no data");
            layer_ = nullptr;
            map.m_nParentElement = TMXPropertyNone;
            break;
        case Element::Data:
            endData();
            break;
        case Element::ObjectGroup:
            group_ = nullptr;
            map.m_nParentElement = TMXPropertyNone;
            break;
        case Element::Object:
            object_ = nullptr;
            map.m_nParentElement = TMXPropertyObjectGroup;
            break;
        case Element::Property:
            endProperty();
            break;
        default:
            break;
    }
}

void TmxReadState::text(const char* s, int len) {
    if (failed() || !storing_ || !s || len <= 0) return;
    text_.append(s, static_cast<size_t>(len));
}

void TmxReadState::finish() {
    if (!failed() && !sawMap_) fail("no map element");
}

}  // namespace cocos2d::detail
