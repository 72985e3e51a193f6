// TMX maps of any bytes: the map read (its layers decoded from CSV, base64,
// zlib or gzip, its tilesets, objects and properties), its layers built from
// the tileset image, every layer's tiles read, edited, fetched as sprites and
// removed, and the map drawn once.
//
// The map lies in a folder with an image, tiles.png (8 x 8 tiles, 4 across
// and 2 down), and an external tileset, set.tsx, naming it.
#include <cstdint>
#include <vector>

#include "engine/CCImage.h"
#include "engine/CCSprite.h"
#include "engine/CCTMXTiledMap.h"
#include "engine/kazmath_GL.h"
#include "fuzz_engine.h"
#include "fuzz_support.h"

using namespace cocos2d;

namespace {

void writeFixtures(const fuzz_engine::FixtureFolder& folder) {
    std::vector<unsigned char> rgba(32 * 16 * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = static_cast<unsigned char>(i);
    CCImage* image = new CCImage();
    const bool ok =
        image->initWithImageData(rgba.data(), static_cast<int>(rgba.size()), CCImage::kFmtRawData, 32, 16, 8) &&
        image->saveToFile(folder.path("tiles.png").c_str(), false);
    image->release();
    static const char kSet[] =
        "<tileset name=\"set\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>";
    folder.write("set.tsx", reinterpret_cast<const uint8_t*>(kSet), sizeof kSet - 1);
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz_engine::FixtureFolder folder({});
    static const bool fixtures = (fuzz_engine::startHeadlessView(), writeFixtures(folder), true);
    (void)fixtures;

    const std::string file = folder.write("map.tmx", data, size);
    if (CCTMXTiledMap* map = CCTMXTiledMap::create(file.c_str())) {
        map->layerNamed("");
        map->objectGroupNamed("");
        map->propertiesForGID(1);
        for (CCObject* child : map->getChildren() ? map->getChildren()->objects() : std::vector<CCObject*>()) {
            auto* layer = dynamic_cast<CCTMXLayer*>(child);
            if (!layer) fuzz_support::broken("a map child that is not a layer");
            const CCSize size = layer->getLayerSize();
            const CCPoint corners[] = {{0, 0}, {size.width - 1, size.height - 1}, {size.width, 0}, {-1, 2}};
            for (const CCPoint& p : corners) {
                layer->positionAt(p);
                const unsigned int gid = layer->tileGIDAt(p);
                if (CCSprite* sprite = layer->tileAt(p)) {
                    if (!gid) fuzz_support::broken("a sprite for an empty tile");
                    sprite->setPosition(CCPoint(1, 2));
                }
                layer->setTileGID(gid + 1, p, kCCTMXTileDiagonalFlag);
            }
            layer->removeTileAt(corners[0]);
            if (layer->tileGIDAt(corners[0]) != 0) fuzz_support::broken("a removed tile kept its GID");
        }
        kmGLPushMatrix();
        map->visit();
        kmGLPopMatrix();
    }
    fuzz_engine::forgetCaches();
    return 0;
}
