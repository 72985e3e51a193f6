// Tile maps, particle presets and the particle batch node from Lua: a map's
// layers, tiles, objects and properties read and edited, a tile sprite moved
// and drawn headless, the TGA tile map atlas, and the argument rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CCFileUtils.h"
#include "engine/CCTextureCache.h"
#include "script_errors.h"
#include "script_host.h"
#include "temp_dir.h"
#include "tmx_fixture.h"

using bindings_testing::argError;
using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;
using engine_testing::tmxLayer;
using engine_testing::tmxMap;

namespace {

class TileMapBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCFileUtils::sharedFileUtils()->setDefaultResourceRootPath(dir.path());
        ASSERT_TRUE(engine_testing::writeTilesetPng(dir / "tiles.png"));
        const std::string tileset = engine_testing::tmxTileset();
        const std::string body =
            tileset.substr(0, tileset.find("</tileset>")) +
            "<tile id=\"2\"><properties><property name=\"solid\" value=\"true\"/></properties></tile></tileset>"
            "<properties><property name=\"title\" value=\"keep\"/></properties>" +
            tmxLayer("ground", 4, 3, {1, 2, 3, 5, 0, 6, 7, 8, 3, 0, 1, 2}, engine_testing::TmxEncoding::Zlib) +
            "<objectgroup name=\"spawns\"><object name=\"hero\" type=\"start\" x=\"8\" y=\"4\" height=\"4\"/>"
            "</objectgroup>";
        dir.write("map.tmx", tmxMap("orthogonal", 4, 3, 8, 8, body));
        dir.write("broken.tmx", tmxMap("orthogonal", 4, 3, 8, 8, tmxLayer("short", 4, 3, {1, 2})));
        // A 2 x 1 TGA of tile numbers 1 and 0 (blue, green, red), rows from the bottom.
        std::string tga(18, '\0');
        tga[2] = 2, tga[12] = 2, tga[14] = 1, tga[16] = 24;
        tga += std::string{0, 0, 1, 0, 0, 0};
        dir.write("map.tga", tga);
    }
    void TearDown() override {
        cocos2d::CCTextureCache::sharedTextureCache()->removeAllTextures();
        HeadlessGLTest::TearDown();
    }

    lumira_testing::TempDir dir;
    ScriptHost host;
};

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class TileMapSurface : public TileMapBindings, public ::testing::WithParamInterface<Case> {};

TEST_P(TileMapSurface, Answers) { EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body)); }

#define MAP "local m = CCTMXTiledMap:create('map.tmx') local l = m:layerNamed('ground') "

const Case kSurface[] = {
    // the map
    {"return CCTMXOrientationOrtho .. CCTMXOrientationHex .. CCTMXOrientationIso", "012"},
    {"return kCCTMXTileHorizontalFlag .. ' ' .. kCCFlippedMask", "2147483648 536870911"},
    {MAP "return tolua.type(m) .. ' ' .. m:getMapSize().width .. ' ' .. m:getTileSize().height .. ' '"
         " .. m:getMapOrientation() .. ' ' .. m:getContentSize().width",
     "CCTMXTiledMap 4 8 0 32"},
    {MAP
     "return m:propertyNamed('title'):getCString() .. ' ' .. m:propertiesForGID(3):valueForKey('solid'):getCString()"
     " .. ' ' .. tostring(m:propertyNamed('none')) .. ' ' .. tostring(m:propertiesForGID(1))",
     "keep true nil nil"},
    {MAP
     "local g = m:objectGroupNamed('spawns') local o = g:objectNamed('hero')"
     " return g:getGroupName() .. ' ' .. o:valueForKey('type'):getCString() .. ' ' .. o:valueForKey('x'):intValue()"
     " .. ' ' .. o:valueForKey('y'):intValue() .. ' ' .. g:getObjects():count() .. ' ' .. m:getObjectGroups():count()",
     "spawns start 8 16 1 1"},
    {MAP "return tostring(m:layerNamed('none')) .. ' ' .. tostring(m:objectGroupNamed('none'))", "nil nil"},
    {"return CCTMXTiledMap:create('broken.tmx')", "nil"},
    {"return CCTMXTiledMap:create('absent.tmx')", "nil"},
    {"return CCTMXTiledMap:createWithXML('<map', '')", "nil"},
    // the layer
    {MAP "return tolua.type(l) .. ' ' .. l:getLayerName() .. ' ' .. l:getLayerSize().width .. ' '"
         " .. l:getMapTileSize().height .. ' ' .. l:getLayerOrientation() .. ' ' .. tolua.type(l:getTexture())",
     "CCTMXLayer ground 4 8 0 CCTexture2D"},
    {MAP "local p = l:positionAt(ccp(1, 1)) return l:tileGIDAt(ccp(3, 0)) .. ' ' .. p.x .. ' ' .. p.y", "5 8 8"},
    {MAP "l:setTileGID(2, ccp(0, 1), kCCTMXTileHorizontalFlag) local g, f = l:tileGIDAt(ccp(0, 1), 0) return g .. ' ' "
         ".. f .. ' ' .. select('#', l:tileGIDAt(ccp(0, 1)))",
     "2 2147483648 1"},
    {MAP "l:setTileGID(7, ccp(0, 1)) l:removeTileAt(ccp(0, 0)) return l:tileGIDAt(ccp(0, 1)) .. l:tileGIDAt(ccp(0, 0))",
     "70"},
    {MAP
     "l:setTileGID(99, ccp(0, 1)) l:setTileGID(1, ccp(9, 9)) return l:tileGIDAt(ccp(0, 1)) .. l:tileGIDAt(ccp(9, 9))",
     "00"},
    {MAP
     "local s = l:tileAt(ccp(3, 0)) return tolua.type(s) .. ' ' .. s:getTag() .. ' ' .. tostring(l:tileAt(ccp(0, 1)))"
     " .. ' ' .. tostring(rawequal(s, l:tileAt(ccp(3, 0))))",
     "CCSprite 3 nil true"},
    {MAP "local s = l:tileAt(ccp(3, 0)) s:removeFromParentAndCleanup(true) return l:tileGIDAt(ccp(3, 0))", "0"},
    {MAP "l:releaseMap() return l:tileGIDAt(ccp(3, 0)) .. ' ' .. tostring(l:tileAt(ccp(3, 0)))", "0 nil"},
    {MAP "local t = l:getTileSet() local r = t:rectForGID(2)"
         " return t.m_sName .. ' ' .. t.m_uFirstGid .. ' ' .. t.m_tTileSize.width .. ' ' .. t.m_tImageSize.width"
         " .. ' ' .. r.origin.x .. ' ' .. t.m_uSpacing",
     "tiles 1 8 32 8 0"},
    {"local i = CCTMXMapInfo:formatWithTMXFile('map.tmx') local li = tolua.cast(i:getLayers():objectAtIndex(0),"
     " 'CCTMXLayerInfo') return i:getLayers():count() .. ' ' .. i:getTilesets():count() .. ' ' .. li.m_sName .. ' '"
     " .. li.m_uMaxGID .. ' ' .. li.m_tLayerSize.width .. ' ' .. i:getOrientation()",
     "1 1 ground 8 4 0"},
    {"return CCTMXMapInfo:formatWithTMXFile('broken.tmx')", "nil"},
    // the TGA atlas
    {"local a = CCTileMapAtlas:create('tiles.png', 'map.tga', 8, 8) local c = a:tileAt(ccp(0, 0))"
     " a:setTile(ccc3(3, 0, 0), ccp(1, 0)) return tolua.type(a) .. ' ' .. c.r .. ' ' .. a:tileAt(ccp(1, 0)).r",
     "CCTileMapAtlas 1 3"},
    {"return CCTileMapAtlas:create('tiles.png', 'absent.tga', 8, 8)", "nil"},
    // presets and the batch node
    {"local n = 0 for _, c in ipairs{CCParticleFire, CCParticleFireworks, CCParticleSun, CCParticleGalaxy,"
     " CCParticleFlower, CCParticleMeteor, CCParticleSpiral, CCParticleExplosion, CCParticleSmoke, CCParticleSnow,"
     " CCParticleRain} do n = n + c:create():getTotalParticles() end return n",
     "5800"},
    {"local f = CCParticleRain:createWithTotalParticles(30) return tolua.type(f) .. ' ' .. f:getTotalParticles()"
     " .. ' ' .. f:getEmissionRate() .. ' ' .. tostring(CCParticleSnow:createWithTotalParticles(0))",
     "CCParticleRain 30 20 nil"},
    {"local f = CCParticleFire:create() local b = CCParticleBatchNode:createWithTexture(f:getTexture())"
     " b:addChild(f) b:addChild(CCParticleSun:create(), 1, 7) b:addChild(CCNode:create())"
     " local blend = b:getBlendFunc()"
     " return tolua.type(b) .. ' ' .. b:getChildrenCount() .. ' ' .. blend.dst .. ' ' .. kCCParticleDefaultCapacity",
     "CCParticleBatchNode 2 1 500"},
    {"local f = CCParticleFire:create() local b = CCParticleBatchNode:createWithTexture(f:getTexture(), 10)"
     " b:insertChild(f, 0) local n = b:getChildrenCount() b:removeChildAtIndex(0, true)"
     " return n .. b:getChildrenCount() .. ' ' .. tolua.type(CCParticleBatchNode:create('tiles.png'))"
     " .. ' ' .. tostring(CCParticleBatchNode:create('absent.png', 5))",
     "10 CCParticleBatchNode nil"},
    // argument rules
    {"return CCTMXTiledMap:create()", argError("create", 2, "[no object]", "string")},
    {MAP "return l:tileGIDAt(nil)", argError("tileGIDAt", 2, "nil", "value")},
    {MAP "return l:setTileGID(ccp(0, 0), 1)", argError("setTileGID", 2, "CCPoint", "number")},
    {"return CCTileMapAtlas:create('tiles.png', 'map.tga', 8)", argError("create", 5, "[no object]", "number")},
    {"return CCParticleFire.create()", argError("create", 1, "[no object]", "CCParticleFire")},
    {"return CCParticleBatchNode:createWithTexture('x')", argError("createWithTexture", 2, "string", "CCTexture2D")},
};

#undef MAP

INSTANTIATE_TEST_SUITE_P(TileMaps, TileMapSurface, ::testing::ValuesIn(kSurface));

TEST_F(TileMapBindings, AScriptsMapDrawsWithItsMovedTileSprite) {
    ASSERT_EQ("", host.run("local scene = CCScene:create() map = CCTMXTiledMap:create('map.tmx') scene:addChild(map)"
                           " map:layerNamed('ground'):tileAt(ccp(0, 0)):setPosition(ccp(40, 30))"
                           " CCDirector:sharedDirector():runWithScene(scene)"));
    drawFrame();
    drawFrame();
    const Pixel red{255, 0, 0, 255};
    EXPECT_TRUE(near(red, at(44, 34)));
    EXPECT_TRUE(near(Pixel{0, 0, 0, 255}, at(4, 20)));     // where tile (0, 0) was
    EXPECT_TRUE(near(Pixel{0, 255, 0, 255}, at(12, 20)));  // tile (1, 0)
}

}  // namespace
