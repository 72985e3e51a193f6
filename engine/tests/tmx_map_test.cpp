// TMX maps read into their data: every layer encoding, properties of the
// map, layers, groups, objects and tiles, objects' positions turned to
// points from the map's bottom left, external tilesets, and every kind of
// broken map refused with one console line. Nothing is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCString.h"
#include "engine/CCTMXObjectGroup.h"
#include "engine/CCTMXXMLParser.h"
#include "temp_dir.h"
#include "tmx_fixture.h"

using namespace cocos2d;
using engine_testing::TmxEncoding;
using engine_testing::tmxLayer;
using engine_testing::tmxMap;
using engine_testing::tmxTileset;
using lumira_testing::TempDir;

namespace {

// GIDs with every flip bit among them.
const std::vector<uint32_t> kGids = {1, 2, 3, 4, 0, 5, 6, 0, 0x80000001u, 0x40000002u, 0x20000003u, 8};

class TmxMapTest : public ::testing::Test {
protected:
    void SetUp() override { CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path()); }
    void TearDown() override { CCPoolManager::sharedPoolManager()->pop(); }

    CCTMXMapInfo* read(const std::string& name, const std::string& text) {
        dir.write(name, text);
        return CCTMXMapInfo::formatWithTMXFile(name.c_str());
    }

    static std::string text(CCDictionary* dict, const char* key) {
        auto* s = dict ? dynamic_cast<CCString*>(dict->objectForKey(key)) : nullptr;
        return s ? s->getCString() : "(none)";
    }

    TempDir dir;
};

TEST_F(TmxMapTest, EveryEncodingGivesTheSameGidsWithTheirFlipBits) {
    const struct {
        TmxEncoding encoding;
        int attribs;
    } cases[] = {
        {TmxEncoding::Csv, TMXLayerAttribNone},
        {TmxEncoding::Base64, TMXLayerAttribBase64},
        {TmxEncoding::Zlib, TMXLayerAttribBase64 | TMXLayerAttribZlib},
        {TmxEncoding::Gzip, TMXLayerAttribBase64 | TMXLayerAttribGzip},
        {TmxEncoding::Xml, TMXLayerAttribNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.encoding));
        CCTMXMapInfo* info = read(
            "map.tmx", tmxMap("orthogonal", 4, 3, 8, 8, tmxTileset() + tmxLayer("ground", 4, 3, kGids, c.encoding)));
        ASSERT_NE(nullptr, info);
        ASSERT_EQ(1u, info->getLayers()->count());
        auto* layer = static_cast<CCTMXLayerInfo*>(info->getLayers()->objectAtIndex(0));
        EXPECT_EQ("ground", layer->m_sName);
        EXPECT_EQ(kGids, layer->m_pTiles);
        EXPECT_EQ(1u, layer->m_uMinGID);
        EXPECT_EQ(8u, layer->m_uMaxGID);
        EXPECT_EQ(c.attribs, info->getLayerAttribs());
        EXPECT_EQ(CCTMXOrientationOrtho, info->getOrientation());
        EXPECT_EQ(CCSize(4, 3), info->getMapSize());
        EXPECT_EQ(CCSize(8, 8), info->getTileSize());
    }
}

TEST_F(TmxMapTest, MapLayerAndTilesetAttributesAreRead) {
    const std::string body =
        "<tileset firstgid=\"1\" name=\"walls\" tilewidth=\"8\" tileheight=\"16\" spacing=\"2\" margin=\"1\">"
        "<tileoffset x=\"3\" y=\"-4\"/><image source=\"art/walls.png\" width=\"40\" height=\"36\"/></tileset>\n" +
        tmxLayer("fog", 4, 3, kGids, TmxEncoding::Csv, " visible=\"0\" opacity=\"0.5\" offsetx=\"5\" offsety=\"6\"");
    CCTMXMapInfo* info = read("maps/hex.tmx", tmxMap("hexagonal", 4, 3, 8, 8, body,
                                                     " hexsidelength=\"2\" staggeraxis=\"y\" staggerindex=\"even\""));
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(CCTMXOrientationHex, info->getOrientation());
    EXPECT_EQ(2u, info->getHexSideLength());
    EXPECT_TRUE(info->isStaggerAxisY());
    EXPECT_TRUE(info->isStaggerIndexEven());
    auto* tileset = static_cast<CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(0));
    EXPECT_EQ("walls", tileset->m_sName);
    EXPECT_EQ(CCSize(8, 16), tileset->m_tTileSize);
    EXPECT_EQ(2u, tileset->m_uSpacing);
    EXPECT_EQ(1u, tileset->m_uMargin);
    EXPECT_EQ(CCPoint(3, -4), tileset->m_tTileOffset);
    // Beside the map file.
    EXPECT_EQ(dir / "maps/art/walls.png", tileset->m_sSourceImage);
    // 40 wide: 1 + 4 x (8 + 2) - 2 + 1: four across; 36 high: two down.
    EXPECT_EQ(4u, tileset->columns());
    EXPECT_EQ(8u, tileset->tileCount());
    EXPECT_EQ(CCRect(1, 1, 8, 16), tileset->rectForGID(1));
    EXPECT_EQ(CCRect(21, 19, 8, 16), tileset->rectForGID(0x80000000u | 7));
    EXPECT_TRUE(tileset->holdsGID(8));
    EXPECT_FALSE(tileset->holdsGID(9));
    auto* layer = static_cast<CCTMXLayerInfo*>(info->getLayers()->objectAtIndex(0));
    EXPECT_FALSE(layer->m_bVisible);
    EXPECT_EQ(127, layer->m_cOpacity);
    EXPECT_EQ(CCPoint(5, 6), layer->m_tPixelOffset);
}

TEST_F(TmxMapTest, PropertiesReachTheirOwners) {
    const std::string body = tmxTileset().substr(0, tmxTileset().find("</tileset>")) +
                             "<tile id=\"2\"><properties><property name=\"solid\" value=\"true\"/></properties></tile>"
                             "</tileset>\n"
                             "<properties><property name=\"title\" value=\"castle\"/>"
                             "<property name=\"note\">line one\nline two</property></properties>\n" +
                             "<imagelayer name=\"sky\"><properties><property name=\"lost\" value=\"1\"/></properties>"
                             "</imagelayer>\n" +
                             "<layer name=\"ground\" width=\"4\" height=\"3\"><properties>"
                             "<property name=\"speed\" type=\"float\" value=\"1.5\"/></properties>" +
                             engine_testing::tmxData(kGids, TmxEncoding::Csv) +
                             "</layer>\n"
                             "<objectgroup name=\"things\"><properties><property name=\"kind\" value=\"items\"/>"
                             "</properties></objectgroup>\n";
    CCTMXMapInfo* info = read("map.tmx", tmxMap("orthogonal", 4, 3, 8, 8, body));
    ASSERT_NE(nullptr, info);
    EXPECT_EQ("castle", text(info->getProperties(), "title"));
    EXPECT_EQ("line one\nline two", text(info->getProperties(), "note"));
    EXPECT_EQ("(none)", text(info->getProperties(), "lost"));
    EXPECT_EQ(2u, info->getProperties()->count());
    auto* layer = static_cast<CCTMXLayerInfo*>(info->getLayers()->objectAtIndex(0));
    EXPECT_EQ("1.5", text(layer->getProperties(), "speed"));
    auto* tile = dynamic_cast<CCDictionary*>(info->getTileProperties()->objectForKey(static_cast<intptr_t>(3)));
    EXPECT_EQ("true", text(tile, "solid"));
    auto* group = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    EXPECT_EQ("items", std::string(group->propertyNamed("kind")->getCString()));
    EXPECT_EQ(nullptr, group->propertyNamed("title"));
}

TEST_F(TmxMapTest, ObjectsStandInPointsFromTheMapsBottomLeft) {
    // The map is 3 tiles of 8 high: 24 pixels.
    const std::string body =
        tmxTileset() + tmxLayer("ground", 4, 3, kGids) +
        "<objectgroup name=\"spawns\" offsetx=\"2\" offsety=\"1\">"
        "<object id=\"1\" name=\"hero\" type=\"start\" x=\"16\" y=\"8\" width=\"8\" height=\"4\">"
        "<properties><property name=\"hp\" value=\"10\"/></properties></object>"
        "<object id=\"2\" name=\"path\" x=\"0\" y=\"0\"><polyline points=\"0,0 8,4 16,-2.5\"/></object>"
        "<object id=\"3\" name=\"chest\" class=\"loot\" gid=\"2147483653\" x=\"4.5\" y=\"23\"/>"
        "<object id=\"4\" name=\"hero\" x=\"1\" y=\"1\"/>"
        "</objectgroup>\n";
    CCTMXMapInfo* info = read("map.tmx", tmxMap("orthogonal", 4, 3, 8, 8, body));
    ASSERT_NE(nullptr, info);
    auto* group = static_cast<CCTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    EXPECT_STREQ("spawns", group->getGroupName());
    EXPECT_EQ(CCPoint(2, 1), group->getPositionOffset());
    ASSERT_EQ(4u, group->getObjects()->count());
    // The first of two of the name.
    CCDictionary* hero = group->objectNamed("hero");
    ASSERT_EQ(group->getObjects()->objectAtIndex(0), hero);
    EXPECT_EQ("start", text(hero, "type"));
    EXPECT_EQ("18", text(hero, "x"));  // 16 + 2
    EXPECT_EQ("11", text(hero, "y"));  // 24 - (8 + 1) - 4
    EXPECT_EQ("8", text(hero, "width"));
    EXPECT_EQ("4", text(hero, "height"));
    EXPECT_EQ("10", text(hero, "hp"));
    CCDictionary* chest = group->objectNamed("chest");
    EXPECT_EQ("loot", text(chest, "type"));
    EXPECT_EQ("6.5", text(chest, "x"));
    EXPECT_EQ("0", text(chest, "y"));  // 24 - (23 + 1) - 0
    EXPECT_EQ("2147483653", text(chest, "gid"));
    auto* points = dynamic_cast<CCArray*>(group->objectNamed("path")->objectForKey("polylinePoints"));
    ASSERT_NE(nullptr, points);
    ASSERT_EQ(3u, points->count());
    EXPECT_EQ("16", text(static_cast<CCDictionary*>(points->objectAtIndex(2)), "x"));
    EXPECT_EQ("-2.5", text(static_cast<CCDictionary*>(points->objectAtIndex(2)), "y"));
    EXPECT_EQ(nullptr, group->objectNamed("nobody"));
}

TEST_F(TmxMapTest, ExternalTilesetsAreReadBesideTheirOwnFile) {
    dir.write("sets/outdoor.tsx",
              "<?xml version=\"1.0\"?>\n<tileset name=\"outdoor\" tilewidth=\"8\" tileheight=\"8\">"
              "<image source=\"../tiles.png\" width=\"32\" height=\"16\"/>"
              "<tile id=\"1\"><properties><property name=\"kind\" value=\"grass\"/></properties></tile></tileset>");
    const std::string body = tmxTileset("tiles.png", 1) + "<tileset firstgid=\"10\" source=\"sets/outdoor.tsx\"/>\n" +
                             tmxLayer("ground", 4, 3, kGids);
    CCTMXMapInfo* info = read("map.tmx", tmxMap("orthogonal", 4, 3, 8, 8, body));
    ASSERT_NE(nullptr, info);
    ASSERT_EQ(2u, info->getTilesets()->count());
    auto* outdoor = static_cast<CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(1));
    EXPECT_EQ("outdoor", outdoor->m_sName);
    EXPECT_EQ(10u, outdoor->m_uFirstGid);
    EXPECT_EQ(dir / "sets/../tiles.png", outdoor->m_sSourceImage);
    auto* tile = dynamic_cast<CCDictionary*>(info->getTileProperties()->objectForKey(static_cast<intptr_t>(11)));
    EXPECT_EQ("grass", text(tile, "kind"));
}

TEST_F(TmxMapTest, AMapFromTextFindsItsFilesUnderTheResourcePath) {
    const std::string map = tmxMap("isometric", 4, 3, 16, 8, tmxTileset() + tmxLayer("ground", 4, 3, kGids));
    CCTMXMapInfo* info = CCTMXMapInfo::formatWithXML(map.c_str(), "res/maps");
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(CCTMXOrientationIso, info->getOrientation());
    EXPECT_EQ("res/maps/tiles.png",
              static_cast<CCTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(0))->m_sSourceImage);
    EXPECT_EQ(nullptr, CCTMXMapInfo::formatWithXML(nullptr, "res"));
}

// The console lines of the map reader.
int tmxLines(const std::string& out) {
    int n = 0;
    for (size_t at = out.find("cocos2d: TMX: "); at != std::string::npos; at = out.find("cocos2d: TMX: ", at + 1)) ++n;
    return n;
}

struct Broken {
    const char* name;
    std::string text;
    const char* why;
};

std::string ortho(const std::string& body, const std::string& attributes = "") {
    return tmxMap("orthogonal", 4, 3, 8, 8, body, attributes);
}

std::string withData(const std::string& data) { return ortho(tmxTileset() + "<layer name=\"l\">" + data + "</layer>"); }

std::string zeros(size_t n) { return std::string(n * 4, '\0'); }

TEST_F(TmxMapTest, BrokenMapsAreRefusedWithOneConsoleLine) {
    using engine_testing::tmxBase64;
    using engine_testing::tmxDeflate;
    dir.write("nested.tsx", "<tileset name=\"n\" source=\"other.tsx\"/>");
    dir.write("notset.tsx", "<map/>");
    std::string open, close;
    for (int i = 0; i < 70; ++i) open += "<g>", close += "</g>";
    const std::vector<uint32_t> million(1 << 20, 0);
    const std::string bigLayer =
        "<layer width=\"1024\" height=\"1024\">" + engine_testing::tmxData(million, TmxEncoding::Zlib) + "</layer>";
    const Broken cases[] = {
        {"not xml", "this is not a map", "not well-formed XML"},
        {"empty root", "<?xml version=\"1.0\"?><tileset/>", "root is not a map"},
        {"staggered", tmxMap("staggered", 4, 3, 8, 8, ""), "orientation"},
        {"infinite", ortho("", " infinite=\"1\""), "infinite map"},
        {"zero width", tmxMap("orthogonal", 0, 3, 8, 8, ""), "map size"},
        {"huge map", tmxMap("orthogonal", 2000, 2000, 8, 8, ""), "map size"},
        {"zero tile", tmxMap("orthogonal", 4, 3, 0, 8, ""), "tile size"},
        {"giant tile", tmxMap("orthogonal", 4, 3, 5000, 8, ""), "tile size"},
        {"few csv", withData("<data encoding=\"csv\">1,2,3</data>"), "fewer GIDs"},
        {"empty csv field", withData("<data encoding=\"csv\">1,,1,1,1,1,1,1,1,1,1,1</data>"), "not a number"},
        {"extra csv", withData("<data encoding=\"csv\">1,1,1,1,1,1,1,1,1,1,1,1,1</data>"), "more GIDs"},
        {"word in csv", withData("<data encoding=\"csv\">1,2,x,4,1,1,1,1,1,1,1,1</data>"), "not a number"},
        {"wide csv", withData("<data encoding=\"csv\">4294967296,1,1,1,1,1,1,1,1,1,1,1</data>"), "beyond 32 bits"},
        {"bad base64", withData("<data encoding=\"base64\">%%%%</data>"), "broken base64"},
        {"short base64", withData("<data encoding=\"base64\">" + tmxBase64(zeros(11)) + "</data>"), "fewer GIDs"},
        {"long zlib",
         withData("<data encoding=\"base64\" compression=\"zlib\">" + tmxBase64(tmxDeflate(zeros(13), false)) +
                  "</data>"),
         "more GIDs"},
        {"zlib bomb",
         withData("<data encoding=\"base64\" compression=\"zlib\">" + tmxBase64(tmxDeflate(zeros(1 << 22), false)) +
                  "</data>"),
         "more GIDs"},
        {"cut gzip",
         withData("<data encoding=\"base64\" compression=\"gzip\">" +
                  tmxBase64(tmxDeflate(zeros(12), true).substr(0, 10)) + "</data>"),
         "broken gzip"},
        {"zstd", withData("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"), "zstd"},
        {"hex", withData("<data encoding=\"hex\">00</data>"), "encoding"},
        {"csv zlib", withData("<data encoding=\"csv\" compression=\"zlib\">1</data>"), "compressed CSV"},
        {"xml too many",
         withData("<data>" +
                  [] {
                      std::string t;
                      for (int i = 0; i < 13; ++i) t += "<tile gid=\"1\"/>";
                      return t;
                  }() +
                  "</data>"),
         "more GIDs"},
        {"no data", ortho(tmxTileset() + "<layer name=\"bare\"/>"), "layer 'bare' has no data"},
        {"two data", withData("<data encoding=\"csv\">1,1,1,1,1,1,1,1,1,1,1,1</data><data/>"), "two data"},
        {"chunk", withData("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data>"), "infinite"},
        {"huge layer", ortho(tmxTileset() + "<layer name=\"l\" width=\"2000\" height=\"1000\"/>"), "layer size"},
        {"too many tiles",
         tmxMap("orthogonal", 1024, 1024, 8, 8, bigLayer + bigLayer + "<layer width=\"1\" height=\"1\"/>"),
         "2097152 tiles"},
        {"first gid 0", ortho("<tileset firstgid=\"0\" tilewidth=\"8\" tileheight=\"8\"/>"), "first GID"},
        {"missing tsx", ortho("<tileset firstgid=\"1\" source=\"absent.tsx\"/>"), "cannot read the tileset file"},
        {"nested tsx", ortho("<tileset firstgid=\"1\" source=\"nested.tsx\"/>"), "names another"},
        {"map as tsx", ortho("<tileset firstgid=\"1\" source=\"notset.tsx\"/>"), "root is not a tileset"},
        {"absolute image", ortho(tmxTileset("/etc/passwd")), "absolute"},
        {"deep", ortho(open + close), "nested too deep"},
        {"object word", ortho("<objectgroup><object x=\"left\"/></objectgroup>"), "not a number"},
        {"odd polygon", ortho("<objectgroup><object><polygon points=\"1,2 3\"/></object></objectgroup>"),
         "polygon point"},
        {"opacity word", ortho(tmxTileset() + tmxLayer("l", 4, 3, kGids, TmxEncoding::Csv, " opacity=\"half\"")),
         "opacity"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        CCTMXMapInfo* info = read("broken.tmx", c.text);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(nullptr, info);
        EXPECT_EQ(1, tmxLines(out)) << out;
        EXPECT_NE(std::string::npos, out.find(c.why)) << out;
    }
}

TEST_F(TmxMapTest, AFileThatCannotBeReadIsRefused) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, CCTMXMapInfo::formatWithTMXFile("absent.tmx"));
    EXPECT_EQ(nullptr, CCTMXMapInfo::formatWithTMXFile(nullptr));
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(2, tmxLines(out)) << out;
}

}  // namespace
