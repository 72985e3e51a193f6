// TMX maps drawn headless: tiles at the positions each orientation defines,
// flipped tiles, one draw call per layer, tile edits and tile sprites kept
// in step with the drawing, layer attributes, and the TGA tile map atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScene.h"
#include "engine/CCSprite.h"
#include "engine/CCString.h"
#include "engine/CCTMXTiledMap.h"
#include "engine/CCTextureCache.h"
#include "engine/CCTileMapAtlas.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"
#include "temp_dir.h"
#include "tmx_fixture.h"

using namespace cocos2d;
using engine_testing::HeadlessGLTest;
using engine_testing::kTileColours;
using engine_testing::near;
using engine_testing::Pixel;
using engine_testing::TmxEncoding;
using engine_testing::tmxLayer;
using engine_testing::tmxMap;
using engine_testing::tmxTileset;
using lumira_testing::TempDir;

namespace {

const Pixel kBlack{0, 0, 0, 255};

// Row by row from the top: 4 x 3 tiles of 8 x 8 pixels.
const std::vector<uint32_t> kGround = {1, 2, 3, 5, 0, 6, 7, 8, 3, 0, 1, 2};

class TmxLayerTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        ASSERT_TRUE(engine_testing::writeTilesetPng(dir / "tiles.png"));
        scene = CCScene::create();
        CCDirector::sharedDirector()->runWithScene(scene);
    }
    void TearDown() override {
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    CCTMXTiledMap* show(const std::string& text) {
        dir.write("map.tmx", text);
        CCTMXTiledMap* map = CCTMXTiledMap::create("map.tmx");
        if (map) scene->addChild(map);
        return map;
    }
    CCTMXTiledMap* showOrtho(const std::vector<uint32_t>& gids, TmxEncoding encoding = TmxEncoding::Csv) {
        return show(tmxMap("orthogonal", 4, 3, 8, 8, tmxTileset() + tmxLayer("ground", 4, 3, gids, encoding)));
    }

    // The centre pixel of an orthogonal map's tile (x, y) at the origin.
    Pixel centre(int x, int y) const { return at(x * 8 + 4, (2 - y) * 8 + 4); }
    static Pixel colourOf(uint32_t gid) { return gid == 0 ? kBlack : kTileColours[gid - 1]; }

    // The draw calls one visit of the node makes.
    static unsigned int drawsOf(CCNode* node) {
        g_uNumberOfDraws = 0;
        kmGLPushMatrix();
        node->visit();
        kmGLPopMatrix();
        return g_uNumberOfDraws;
    }

    TempDir dir;
    CCScene* scene = nullptr;
};

TEST_F(TmxLayerTest, EveryEncodingDrawsEachTileAtItsCellInOneCall) {
    for (TmxEncoding encoding : {TmxEncoding::Csv, TmxEncoding::Base64, TmxEncoding::Zlib, TmxEncoding::Gzip}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        CCTMXTiledMap* map = showOrtho(kGround, encoding);
        ASSERT_NE(nullptr, map);
        drawFrame();
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_TRUE(near(colourOf(kGround[y * 4 + x]), centre(x, y))) << x << ", " << y;
            }
        }
        EXPECT_TRUE(near(kBlack, at(40, 4)));  // right of the map
        EXPECT_EQ(CCSize(32, 24), map->getContentSize());
        EXPECT_EQ(10u, map->layerNamed("ground")->getQuadCount());
        EXPECT_EQ(1u, drawsOf(map));
        map->removeFromParent();
    }
}

TEST_F(TmxLayerTest, FlippedTilesShowTheirQuadrantsWhereTheFlipsPutThem) {
    const uint32_t H = kCCTMXTileHorizontalFlag, V = kCCTMXTileVerticalFlag, D = kCCTMXTileDiagonalFlag;
    const std::vector<uint32_t> flips = {0, H, V, H | V, D, D | H, D | V, D | H | V};
    std::vector<uint32_t> gids;
    for (uint32_t f : flips) gids.push_back(4 | f);
    CCTMXTiledMap* map = show(tmxMap("orthogonal", 4, 2, 8, 8, tmxTileset() + tmxLayer("flips", 4, 2, gids)));
    ASSERT_NE(nullptr, map);
    // A shown quadrant (u right, v down) comes from the image's quadrant
    // after the flips are undone: horizontal, vertical, then the swap.
    const Pixel image[2][2] = {{engine_testing::kQuadrantTopLeft, engine_testing::kQuadrantTopRight},
                               {engine_testing::kQuadrantBottomLeft, engine_testing::kQuadrantBottomRight}};
    auto check = [&](const char* pass) {
        for (size_t i = 0; i < flips.size(); ++i) {
            const int cx = static_cast<int>(i % 4) * 8 + 4;
            const int cy = (1 - static_cast<int>(i / 4)) * 8 + 4;
            for (int u = 0; u < 2; ++u) {
                for (int v = 0; v < 2; ++v) {
                    int su = (flips[i] & H) ? 1 - u : u;
                    int sv = (flips[i] & V) ? 1 - v : v;
                    if (flips[i] & D) std::swap(su, sv);
                    EXPECT_TRUE(near(image[sv][su], at(cx + (u ? 2 : -2), cy + (v ? -2 : 2))))
                        << pass << ": tile " << i << " quadrant " << u << v;
                }
            }
        }
    };
    drawFrame();
    check("quads");
    // Each tile's sprite shows the same.
    CCTMXLayer* layer = map->layerNamed("flips");
    for (size_t i = 0; i < flips.size(); ++i) {
        ASSERT_NE(nullptr, layer->tileAt(CCPoint(static_cast<float>(i % 4), static_cast<float>(i / 4))));
    }
    drawFrame();
    check("sprites");
    ccTMXTileFlags flags;
    EXPECT_EQ(4u, layer->tileGIDAt(CCPoint(1, 1), &flags));
    EXPECT_EQ(D | H, static_cast<uint32_t>(flags));
}

TEST_F(TmxLayerTest, EditsChangeTheGidsAndTheDrawing) {
    CCTMXTiledMap* map = showOrtho(kGround);
    ASSERT_NE(nullptr, map);
    CCTMXLayer* layer = map->layerNamed("ground");
    layer->setTileGID(7, CCPoint(0, 1));                            // an empty cell
    layer->setTileGID(8, CCPoint(3, 0));                            // a replaced tile
    layer->setTileGID(2, CCPoint(2, 2), kCCTMXTileHorizontalFlag);  // flip bits by argument
    layer->removeTileAt(CCPoint(1, 0));
    layer->setTileGID(0, CCPoint(0, 0));  // GID 0 removes
    drawFrame();
    const std::vector<uint32_t> expected = {0, 0, 3, 8, 7, 6, 7, 8, 3, 0, 2, 2};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(near(colourOf(expected[y * 4 + x]), centre(x, y))) << x << ", " << y;
            EXPECT_EQ(expected[y * 4 + x], layer->tileGIDAt(CCPoint(static_cast<float>(x), static_cast<float>(y))));
        }
    }
    EXPECT_EQ(kCCTMXTileHorizontalFlag | 2u, layer->getTiles()[10]);
    EXPECT_EQ(9u, layer->getQuadCount());
    EXPECT_EQ(1u, drawsOf(map));

    // Refused, each with one console line: outside the layer, a GID of no
    // tileset of the layer, after the map is released.
    ::testing::internal::CaptureStdout();
    layer->setTileGID(1, CCPoint(4, 0));
    layer->setTileGID(1, CCPoint(-1, 0));
    layer->setTileGID(1, CCPoint(0, NAN));
    layer->setTileGID(9, CCPoint(0, 0));
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(0, 3)));
    EXPECT_EQ(nullptr, layer->tileAt(CCPoint(9, 9)));
    layer->releaseMap();
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(2, 0)));
    layer->setTileGID(1, CCPoint(2, 0));
    layer->removeTileAt(CCPoint(2, 0));
    EXPECT_EQ(nullptr, layer->tileAt(CCPoint(2, 0)));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(10, std::count(out.begin(), out.end(), '\n')) << out;
    EXPECT_EQ(nullptr, layer->getTiles());
    // The drawing stays.
    drawFrame();
    EXPECT_TRUE(near(colourOf(3), centre(2, 0)));
    EXPECT_EQ(9u, layer->getQuadCount());
}

TEST_F(TmxLayerTest, TileSpritesMoveTintHideAndRemoveTheirTiles) {
    CCTMXTiledMap* map = showOrtho(kGround);
    ASSERT_NE(nullptr, map);
    CCTMXLayer* layer = map->layerNamed("ground");
    EXPECT_EQ(nullptr, layer->tileAt(CCPoint(0, 1)));  // empty
    CCSprite* white = layer->tileAt(CCPoint(3, 0));
    ASSERT_NE(nullptr, white);
    EXPECT_EQ(white, layer->tileAt(CCPoint(3, 0)));
    EXPECT_EQ(3, white->getTag());
    EXPECT_EQ(layer, white->getParent());
    EXPECT_EQ(layer->positionAt(CCPoint(3, 0)), white->getPosition());
    EXPECT_EQ(CCPointZero, white->getAnchorPoint());
    white->setColor(ccc3(255, 255, 0));
    white->setPosition(CCPoint(48, 32));  // beyond the map's right edge
    CCSprite* grey = layer->tileAt(CCPoint(1, 1));
    grey->setVisible(false);
    CCSprite* blue = layer->tileAt(CCPoint(0, 2));
    drawFrame();
    EXPECT_TRUE(near(kBlack, centre(3, 0)));
    EXPECT_TRUE(near(Pixel{255, 255, 0, 255}, at(52, 36)));
    EXPECT_TRUE(near(kBlack, centre(1, 1)));
    EXPECT_TRUE(near(colourOf(3), centre(0, 2)));
    EXPECT_EQ(1u, drawsOf(map));
    // Its GID changes what the sprite shows, where the script left it.
    layer->setTileGID(7, CCPoint(3, 0));
    drawFrame();
    EXPECT_TRUE(near(Pixel{255, 0, 0, 255}, at(52, 36)));  // magenta tinted yellow
    // Removed sprites take their tiles with them.
    blue->removeFromParent();
    layer->removeChild(grey, true);
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(0, 2)));
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(1, 1)));
    EXPECT_EQ(8u, layer->getQuadCount());
    drawFrame();
    EXPECT_TRUE(near(kBlack, centre(0, 2)));
    // Other children are refused.
    layer->addChild(CCNode::create());
    EXPECT_EQ(1u, layer->getChildrenCount());
    layer->removeAllChildren();
    EXPECT_EQ(0u, layer->tileGIDAt(CCPoint(3, 0)));
    EXPECT_EQ(7u, layer->getQuadCount());
}

TEST_F(TmxLayerTest, TilePositionsFollowEachOrientation) {
    struct Case {
        const char* orientation;
        int tileWidth, tileHeight;
        const char* attributes;
        CCPoint tile, position;
    };
    // A 4 x 3 map; the definitions: orthogonal (x w, (3 - y - 1) h);
    // isometric (w/2 (4 + x - y - 1), h/2 (2 x 3 - x - y - 2)); hexagonal
    // columns (w + side) / 2 apart, odd (or even) ones half a tile down;
    // staggered rows (h + side) / 2 apart, odd ones half a tile right.
    const Case cases[] = {
        {"orthogonal", 8, 8, "", {0, 0}, {0, 16}},
        {"orthogonal", 8, 8, "", {3, 2}, {24, 0}},
        {"orthogonal", 8, 8, "", {1, 1}, {8, 8}},
        {"isometric", 16, 8, "", {0, 0}, {24, 16}},
        {"isometric", 16, 8, "", {3, 0}, {48, 4}},
        {"isometric", 16, 8, "", {0, 2}, {8, 8}},
        {"isometric", 16, 8, "", {3, 2}, {32, -4}},
        {"hexagonal", 8, 8, "", {0, 0}, {0, 16}},
        {"hexagonal", 8, 8, "", {1, 0}, {6, 12}},
        {"hexagonal", 8, 8, "", {2, 1}, {12, 8}},
        {"hexagonal", 8, 8, "", {3, 2}, {18, -4}},
        {"hexagonal", 8, 8, " hexsidelength=\"2\"", {1, 0}, {5, 12}},
        {"hexagonal", 8, 8, " staggerindex=\"even\"", {0, 0}, {0, 12}},
        {"hexagonal", 8, 8, " staggerindex=\"even\"", {1, 0}, {6, 16}},
        {"hexagonal", 8, 8, " staggeraxis=\"y\"", {0, 0}, {0, 12}},
        {"hexagonal", 8, 8, " staggeraxis=\"y\"", {0, 1}, {4, 6}},
        {"hexagonal", 8, 8, " staggeraxis=\"y\"", {1, 2}, {8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + c.attributes);
        CCTMXTiledMap* map = show(tmxMap(c.orientation, 4, 3, c.tileWidth, c.tileHeight,
                                         tmxTileset() + tmxLayer("l", 4, 3, kGround), c.attributes));
        ASSERT_NE(nullptr, map);
        EXPECT_EQ(c.position, map->layerNamed("l")->positionAt(c.tile)) << c.tile.x << ", " << c.tile.y;
        map->removeFromParent();
    }
    // An isometric tile drawn where its position says: tile (3, 0) of 8 x 8
    // pixels at (48, 4).
    CCTMXTiledMap* iso = show(tmxMap("isometric", 4, 3, 16, 8, tmxTileset() + tmxLayer("l", 4, 3, kGround)));
    ASSERT_NE(nullptr, iso);
    EXPECT_EQ(2, iso->getMapOrientation());
    drawFrame();
    EXPECT_TRUE(near(colourOf(5), at(52, 8)));
}

TEST_F(TmxLayerTest, LayerAttributesNamesAndPropertiesReachTheMap) {
    const std::string body = tmxTileset() + "<properties><property name=\"title\" value=\"keep\"/></properties>" +
                             tmxLayer("ground", 4, 3, kGround, TmxEncoding::Csv, " opacity=\"0.5\"") +
                             tmxLayer("meta", 4, 3, std::vector<uint32_t>(12, 8), TmxEncoding::Csv, " visible=\"0\"") +
                             tmxLayer("shifted", 4, 3, std::vector<uint32_t>(12, 0), TmxEncoding::Csv,
                                      " x=\"1\" y=\"1\" offsetx=\"3\" offsety=\"2\"") +
                             "<objectgroup name=\"spawns\"><object name=\"hero\" x=\"8\" y=\"8\"/></objectgroup>";
    CCTMXTiledMap* map = show(tmxMap("orthogonal", 4, 3, 8, 8, body));
    ASSERT_NE(nullptr, map);
    ASSERT_EQ(3u, map->getChildrenCount());
    CCTMXLayer* meta = map->layerNamed("meta");
    ASSERT_NE(nullptr, meta);
    EXPECT_FALSE(meta->isVisible());
    EXPECT_EQ(8u, meta->tileGIDAt(CCPoint(2, 2)));
    EXPECT_EQ(1, meta->getTag());
    EXPECT_EQ(1, meta->getZOrder());
    EXPECT_EQ(CCPoint(8 + 3, -8 - 2), map->layerNamed("shifted")->getPosition());
    EXPECT_EQ(nullptr, map->layerNamed("absent"));
    EXPECT_STREQ("keep", map->propertyNamed("title")->getCString());
    EXPECT_EQ(nullptr, map->propertyNamed("absent"));
    EXPECT_STREQ("16", map->objectGroupNamed("spawns")->objectNamed("hero")->valueForKey("y")->getCString());
    EXPECT_EQ(nullptr, map->objectGroupNamed("absent"));
    EXPECT_EQ(nullptr, map->propertiesForGID(1));
    EXPECT_EQ(CCSize(8, 8), map->getTileSize());
    EXPECT_EQ(CCSize(4, 3), map->getMapSize());
    drawFrame();
    // Half opacity over black; the hidden layer's cyan shows nowhere.
    EXPECT_TRUE(near(Pixel{127, 0, 0, 255}, centre(0, 0)));
    EXPECT_TRUE(near(kBlack, centre(0, 1)));
    // The hidden layer and the one without tiles draw nothing.
    EXPECT_EQ(1u, drawsOf(map));
}

TEST_F(TmxLayerTest, LayersTakeTheirTilesetFromTheirTiles) {
    // Two tilesets of the same image: 1 to 8 and 11 to 18; 9 and 10 belong to
    // no tileset's tiles.
    const std::string body = tmxTileset("tiles.png", 1) + tmxTileset("tiles.png", 11) +
                             tmxLayer("second", 4, 3, std::vector<uint32_t>(12, 13)) +
                             tmxLayer("empty", 4, 3, std::vector<uint32_t>(12, 0)) +
                             tmxLayer("stray", 4, 3, {0, 9, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    ::testing::internal::CaptureStdout();
    CCTMXTiledMap* map = show(tmxMap("orthogonal", 4, 3, 8, 8, body));
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, map);
    EXPECT_NE(std::string::npos, out.find("layer 'stray': 1 tiles are not of its tileset")) << out;
    EXPECT_EQ(11u, map->layerNamed("second")->getTileSet()->m_uFirstGid);
    EXPECT_EQ(12u, map->layerNamed("second")->getQuadCount());
    CCTMXLayer* empty = map->layerNamed("empty");
    EXPECT_EQ(1u, empty->getTileSet()->m_uFirstGid);
    empty->setTileGID(2, CCPoint(0, 0));
    EXPECT_EQ(1u, empty->getQuadCount());
    CCTMXLayer* stray = map->layerNamed("stray");
    EXPECT_EQ(9u, stray->tileGIDAt(CCPoint(1, 0)));
    EXPECT_EQ(1u, stray->getQuadCount());
    drawFrame();
    EXPECT_TRUE(near(colourOf(2), centre(0, 0)));  // the empty layer's new tile, drawn last
    EXPECT_TRUE(near(colourOf(3), centre(1, 0)));  // tile 13 of the second tileset; 9 not drawn
    EXPECT_TRUE(near(colourOf(1), centre(2, 0)));
}

TEST_F(TmxLayerTest, MapsThatCannotBeMadeAreNull) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, show(tmxMap("orthogonal", 4, 3, 8, 8, tmxTileset("absent.png") + tmxLayer("l", 4, 3, kGround))));
    const std::string missing = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(1, std::count(missing.begin(), missing.end(), '\n')) << missing;
    EXPECT_NE(std::string::npos, missing.find("cannot load the tileset image")) << missing;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCTMXTiledMap::create("absent.tmx"));
    EXPECT_EQ(nullptr, CCTMXTiledMap::createWithXML("<map", dir.path().c_str()));
    ::testing::internal::GetCapturedStdout();
    // A layer without tiles stands without its tileset's missing image.
    CCTMXTiledMap* bare = show(
        tmxMap("orthogonal", 4, 3, 8, 8, tmxTileset("absent.png") + tmxLayer("l", 4, 3, std::vector<uint32_t>(12))));
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(nullptr, bare->layerNamed("l")->getTileSet());
    const std::string text = tmxMap("orthogonal", 4, 3, 8, 8, tmxTileset() + tmxLayer("l", 4, 3, kGround));
    CCTMXTiledMap* fromText = CCTMXTiledMap::createWithXML(text.c_str(), dir.path().c_str());
    ASSERT_NE(nullptr, fromText);
    EXPECT_EQ(10u, fromText->layerNamed("l")->getQuadCount());
}

// ---- the TGA tile map atlas ----

// A TGA of 24-bit pixels (blue, green, red) given bottom row first; the
// descriptor's bit 5 stores rows from the top instead, run-length encoding
// packs each row as one raw packet.
std::string tga(int width, int height, const std::vector<unsigned char>& rgbFromBottom, bool fromTop, bool rle) {
    std::string out(18, '\0');
    out[2] = rle ? 10 : 2;
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 24;
    out[17] = fromTop ? 0x20 : 0;
    for (int row = 0; row < height; ++row) {
        const int y = fromTop ? height - 1 - row : row;
        if (rle) out += static_cast<char>(width - 1);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgbFromBottom[static_cast<size_t>(y * width + x) * 3];
            out += {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])};
        }
    }
    return out;
}

TEST_F(TmxLayerTest, TileMapAtlasDrawsTheTilesItsImageNumbers) {
    // Bottom row: cells 1, none, 2; top row: 4, 5, none. Cell n of the tile
    // image shows GID n + 1's colour.
    const std::vector<unsigned char> pixels = {1, 7, 9, 0, 0, 0, 2, 0, 0, 4, 0, 0, 5, 0, 0, 0, 0, 0};
    for (bool rle : {false, true}) {
        SCOPED_TRACE(rle);
        dir.write("map.tga", tga(3, 2, pixels, rle, rle));
        CCTileMapAtlas* atlas = CCTileMapAtlas::create("tiles.png", "map.tga", 8, 8);
        ASSERT_NE(nullptr, atlas);
        scene->addChild(atlas);
        EXPECT_EQ(CCSize(24, 16), atlas->getContentSize());
        const ccColor3B first = atlas->tileAt(CCPoint(0, 0));
        EXPECT_EQ(1, first.r);
        EXPECT_EQ(7, first.g);
        EXPECT_EQ(9, first.b);
        EXPECT_EQ(4, atlas->tileAt(CCPoint(0, 1)).r);
        EXPECT_EQ(4u, atlas->getQuadCount());
        drawFrame();
        EXPECT_TRUE(near(colourOf(2), at(4, 4)));
        EXPECT_TRUE(near(kBlack, at(12, 4)));
        EXPECT_TRUE(near(colourOf(3), at(20, 4)));
        EXPECT_TRUE(near(colourOf(5), at(4, 12)));
        EXPECT_TRUE(near(colourOf(6), at(12, 12)));
        EXPECT_EQ(1u, drawsOf(atlas));
        atlas->setTile(ccc3(6, 0, 0), CCPoint(1, 0));
        atlas->setTile(ccc3(0, 0, 0), CCPoint(0, 1));
        atlas->setTile(ccc3(200, 0, 0), CCPoint(2, 1));  // no such cell: kept, not drawn
        drawFrame();
        EXPECT_TRUE(near(colourOf(7), at(12, 4)));
        EXPECT_TRUE(near(kBlack, at(4, 12)));
        EXPECT_EQ(200, atlas->tileAt(CCPoint(2, 1)).r);
        EXPECT_EQ(4u, atlas->getQuadCount());
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(0, atlas->tileAt(CCPoint(3, 0)).r);
        atlas->releaseMap();
        EXPECT_EQ(0, atlas->tileAt(CCPoint(0, 0)).r);
        atlas->setTile(ccc3(1, 0, 0), CCPoint(0, 0));
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(3, std::count(out.begin(), out.end(), '\n')) << out;
        EXPECT_EQ(nullptr, atlas->getTGAInfo());
        atlas->removeFromParent();
    }
}

TEST_F(TmxLayerTest, BrokenTgaMapsAreRefusedWithOneConsoleLine) {
    const std::string good = tga(2, 2, std::vector<unsigned char>(12, 1), false, false);
    std::string colourMapped = good;
    colourMapped[2] = 1;
    std::string sixteenBits = good;
    sixteenBits[16] = 16;
    std::string empty = good;
    empty[12] = 0;
    std::string huge = good;
    huge[12] = huge[13] = huge[14] = huge[15] = static_cast<char>(0xFF);
    std::string longRun = tga(2, 2, std::vector<unsigned char>(12, 1), false, true);
    longRun[18] = static_cast<char>(0x80 | 9);
    const std::string cases[] = {good.substr(0, 10),
                                 colourMapped,
                                 sixteenBits,
                                 empty,
                                 huge,
                                 good.substr(0, good.size() - 1),
                                 longRun,
                                 tga(2, 2, std::vector<unsigned char>(12, 1), false, true).substr(0, 22)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        dir.write("bad.tga", cases[i]);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, CCTileMapAtlas::create("tiles.png", "bad.tga", 8, 8));
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n')) << out;
        EXPECT_NE(std::string::npos, out.find("CCTileMapAtlas: bad.tga: ")) << out;
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCTileMapAtlas::create("tiles.png", "map.tga", 0, 8));
    EXPECT_EQ(nullptr, CCTileMapAtlas::create("absent.png", "map.tga", 8, 8));
    ::testing::internal::GetCapturedStdout();
}

}  // namespace
