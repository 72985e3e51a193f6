#include "engine/CCTMXXMLParser.h"

#include <cstring>
#include <memory>

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/ccMacros.h"
#include "tilemaps/tmx_reader.h"

namespace cocos2d {

// ---- CCTMXLayerInfo ----

CCTMXLayerInfo::CCTMXLayerInfo() : m_pProperties(new CCDictionary()) {}

CCTMXLayerInfo::~CCTMXLayerInfo() { CC_SAFE_RELEASE(m_pProperties); }

void CCTMXLayerInfo::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

// ---- CCTMXTilesetInfo ----

namespace {

// Tiles along one side of the image: margins on both ends, spacing between.
unsigned int tilesAlong(float image, float tile, unsigned int spacing, unsigned int margin) {
    // Sizes scripts may have set to anything.
    constexpr float kLargest = 1 << 20;
    if (!(image > 0 && image <= kLargest && tile > 0 && tile <= kLargest)) return 0;
    const long long room = static_cast<long long>(image) - 2ll * margin + spacing;
    const long long step = static_cast<long long>(tile) + spacing;
    if (room <= 0 || step <= 0) return 0;
    return static_cast<unsigned int>(room / step);
}

}  // namespace

unsigned int CCTMXTilesetInfo::columns() const {
    const unsigned int n = tilesAlong(m_tImageSize.width, m_tTileSize.width, m_uSpacing, m_uMargin);
    return n == 0 ? 1 : n;
}

unsigned int CCTMXTilesetInfo::tileCount() const {
    return tilesAlong(m_tImageSize.width, m_tTileSize.width, m_uSpacing, m_uMargin) *
           tilesAlong(m_tImageSize.height, m_tTileSize.height, m_uSpacing, m_uMargin);
}

bool CCTMXTilesetInfo::holdsGID(unsigned int gid) const {
    const unsigned int plain = gid & kCCFlippedMask;
    return plain >= m_uFirstGid && plain - m_uFirstGid < tileCount();
}

CCRect CCTMXTilesetInfo::rectForGID(unsigned int gid) {
    const unsigned int plain = gid & kCCFlippedMask;
    const unsigned int index = plain >= m_uFirstGid ? plain - m_uFirstGid : 0;
    const unsigned int across = columns();
    const float x = static_cast<float>(index % across);
    const float y = static_cast<float>(index / across);
    return CCRect(static_cast<float>(m_uMargin) + (m_tTileSize.width + static_cast<float>(m_uSpacing)) * x,
                  static_cast<float>(m_uMargin) + (m_tTileSize.height + static_cast<float>(m_uSpacing)) * y,
                  m_tTileSize.width, m_tTileSize.height);
}

// ---- CCTMXMapInfo ----

CCTMXMapInfo* CCTMXMapInfo::formatWithTMXFile(const char* tmxFile) {
    auto* info = new CCTMXMapInfo();
    if (info->initWithTMXFile(tmxFile)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

CCTMXMapInfo* CCTMXMapInfo::formatWithXML(const char* tmxString, const char* resourcePath) {
    auto* info = new CCTMXMapInfo();
    if (info->initWithXML(tmxString, resourcePath)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

CCTMXMapInfo::CCTMXMapInfo()
    : m_pLayers(new CCArray()),
      m_pTilesets(new CCArray()),
      m_pObjectGroups(new CCArray()),
      m_pProperties(new CCDictionary()),
      m_pTileProperties(new CCDictionary()) {}

CCTMXMapInfo::~CCTMXMapInfo() {
    CC_SAFE_RELEASE(m_pLayers);
    CC_SAFE_RELEASE(m_pTilesets);
    CC_SAFE_RELEASE(m_pObjectGroups);
    CC_SAFE_RELEASE(m_pProperties);
    CC_SAFE_RELEASE(m_pTileProperties);
}

bool CCTMXMapInfo::initWithTMXFile(const char* tmxFile) {
    if (!tmxFile || !*tmxFile) {
        CCLog("cocos2d: TMX: no map file given");
        return false;
    }
    m_sResources.clear();
    m_sTMXFileName = CCFileUtils::sharedFileUtils()->fullPathForFilename(tmxFile);
    return parseXMLFile(m_sTMXFileName.c_str());
}

bool CCTMXMapInfo::initWithXML(const char* tmxString, const char* resourcePath) {
    if (!tmxString) {
        CCLog("cocos2d: TMX: no map text given");
        return false;
    }
    m_sTMXFileName.clear();
    m_sResources = resourcePath ? resourcePath : "";
    return parseXMLString(tmxString);
}

bool CCTMXMapInfo::parseXMLFile(const char* xmlFilename) {
    if (!xmlFilename) return false;
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(xmlFilename, "rb", &size));
    if (!data || size == 0) {
        CCLog("cocos2d: TMX: cannot read the map file %s", xmlFilename);
        return false;
    }
    if (size > kMaxFileSize) {
        CCLog("cocos2d: TMX: %s: a map file beyond 64 MiB", xmlFilename);
        return false;
    }
    return parse(reinterpret_cast<const char*>(data.get()), size, xmlFilename);
}

bool CCTMXMapInfo::parseXMLString(const char* xmlString) {
    if (!xmlString) return false;
    const size_t length = std::strlen(xmlString);
    if (length > kMaxFileSize) {
        CCLog("cocos2d: TMX: a map text beyond 64 MiB");
        return false;
    }
    return parse(xmlString, length, "the map text");
}

bool CCTMXMapInfo::parse(const char* xml, size_t length, const std::string& where) {
    // Each read starts from nothing.
    auto fresh = [](auto*& field, auto* value) {
        CC_SAFE_RELEASE(field);
        field = value;
    };
    fresh(m_pLayers, new CCArray());
    fresh(m_pTilesets, new CCArray());
    fresh(m_pObjectGroups, new CCArray());
    fresh(m_pProperties, new CCDictionary());
    fresh(m_pTileProperties, new CCDictionary());
    m_nOrientation = CCTMXOrientationOrtho;
    m_tMapSize = CCSizeZero;
    m_tTileSize = CCSizeZero;
    m_uHexSideLength = 0;
    m_bStaggerAxisY = m_bStaggerIndexEven = false;
    m_nParentElement = TMXPropertyNone;
    m_uParentGID = 0;
    m_nLayerAttribs = TMXLayerAttribNone;

    m_pState = std::make_unique<detail::TmxReadState>(*this, m_sTMXFileName, m_sResources);
    CCSAXParser parser;
    parser.setDelegator(this);
    const bool parsed = length > 0 && parser.parse(xml, static_cast<unsigned int>(length));
    if (!parsed) m_pState->fail("not well-formed XML");
    m_pState->finish();
    const std::string failure = m_pState->failure;
    m_pState.reset();
    if (!failure.empty()) {
        CCLog("cocos2d: TMX: %s: %s", where.c_str(), failure.c_str());
        return false;
    }
    return true;
}

void CCTMXMapInfo::startElement(void* ctx, const char* name, const char** atts) {
    (void)ctx;
    if (m_pState && name) m_pState->start(name, atts);
}

void CCTMXMapInfo::endElement(void* ctx, const char* name) {
    (void)ctx;
    if (m_pState && name) m_pState->end(name);
}

void CCTMXMapInfo::textHandler(void* ctx, const char* ch, int len) {
    (void)ctx;
    if (m_pState) m_pState->text(ch, len);
}

void CCTMXMapInfo::setLayers(CCArray* layers) {
    CC_SAFE_RETAIN(layers);
    CC_SAFE_RELEASE(m_pLayers);
    m_pLayers = layers;
}

void CCTMXMapInfo::setTilesets(CCArray* tilesets) {
    CC_SAFE_RETAIN(tilesets);
    CC_SAFE_RELEASE(m_pTilesets);
    m_pTilesets = tilesets;
}

void CCTMXMapInfo::setObjectGroups(CCArray* groups) {
    CC_SAFE_RETAIN(groups);
    CC_SAFE_RELEASE(m_pObjectGroups);
    m_pObjectGroups = groups;
}

void CCTMXMapInfo::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_pProperties);
    m_pProperties = properties;
}

void CCTMXMapInfo::setTileProperties(CCDictionary* tileProperties) {
    CC_SAFE_RETAIN(tileProperties);
    CC_SAFE_RELEASE(m_pTileProperties);
    m_pTileProperties = tileProperties;
}

}  // namespace cocos2d
