// The TMX reader behind CCTMXMapInfo: the SAX events of a map file (and of
// the external tilesets it names) turned into the map's data, every rule of
// CCTMXXMLParser.h checked on the way. The first broken rule is kept and
// the rest of the file is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tilemaps/tmx_data.h"

namespace cocos2d {

class CCDictionary;
class CCTMXLayerInfo;
class CCTMXMapInfo;
class CCTMXObjectGroup;
class CCTMXTilesetInfo;

namespace detail {

struct TmxReadState {
    enum class Element {
        Map,
        Tileset,
        TileOffset,
        TilesetImage,
        TilesetTile,
        Layer,
        Data,
        DataTile,
        ObjectGroup,
        Object,
        Shape,
        Properties,
        Property,
        Other,
    };

    TmxReadState(CCTMXMapInfo& map, std::string file, std::string resources);

    void start(const char* name, const char** atts);
    void end(const char* name);
    void text(const char* s, int len);

    // The first broken rule; empty while the map reads well.
    bool failed() const { return !failure.empty(); }
    void fail(const std::string& why);
    // Checks at the end of the file.
    void finish();

    CCTMXMapInfo& map;
    // The file relative paths start from, and the folder of a map read from
    // text (empty for a map read from a file).
    std::string file;
    std::string resources;
    std::string failure;

private:
    void startMap(const char** atts);
    void startTileset(const char** atts);
    void readExternalTileset(const std::string& source, unsigned int firstGid);
    void startTileOffset(const char** atts);
    void startImage(const char** atts);
    void startTilesetTile(const char** atts);
    void startLayer(const char** atts);
    void startData(const char** atts);
    void startDataTile(const char** atts);
    void endData();
    void startObjectGroup(const char** atts);
    void startObject(const char** atts);
    void startShape(const char* name, const char** atts);
    void startProperty(const char** atts);
    void endProperty();
    // The dictionary properties here belong to, or null when they are dropped.
    CCDictionary* propertyOwner();
    // A path in the map relative to the file that names it.
    bool resolve(const std::string& source, std::string& path);
    // Counts one more entry of a kind; false (failed) beyond the limit.
    bool count(unsigned int& counter, const char* what);

    std::vector<Element> stack_;
    bool sawMap_ = false;

    // The tileset being read, and the first GID an external one gets.
    CCTMXTilesetInfo* tileset_ = nullptr;
    unsigned int externalFirstGid_ = 0;
    bool inExternal_ = false;
    unsigned long bytesRead_ = 0;

    CCTMXLayerInfo* layer_ = nullptr;
    bool layerHasData_ = false;
    bool dataIsText_ = false;
    bool dataIsCsv_ = false;
    TmxCompression compression_ = TmxCompression::None;
    std::vector<uint32_t> xmlTiles_;
    uint64_t mapTiles_ = 0;

    CCTMXObjectGroup* group_ = nullptr;
    CCDictionary* object_ = nullptr;

    CCDictionary* propertyTarget_ = nullptr;
    std::string propertyName_;
    bool propertyFromText_ = false;

    bool storing_ = false;
    std::string text_;

    unsigned int tilesets_ = 0;
    unsigned int layers_ = 0;
    unsigned int groups_ = 0;
    unsigned int objects_ = 0;
    unsigned int properties_ = 0;
    unsigned int points_ = 0;
};

}  // namespace detail
}  // namespace cocos2d
