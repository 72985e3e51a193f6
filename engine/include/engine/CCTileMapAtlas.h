// A tile map drawn from a TGA image of tile numbers: pixel (x, y), counted
// from the image's bottom left, is the tile at (x * tileWidth, y *
// tileHeight); its red channel picks the tile in the tile image (cells of
// tileWidth x tileHeight points, row by row from the top left), 0 leaving
// the place empty. All tiles draw in one call. (Maps in Tiled's format are
// CCTMXTiledMap's.)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/CCAtlasNode.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCTexture2D;

namespace detail {
class QuadBuffer;
}

// A TGA image's pixels as RGB, rows from the bottom.
struct sImageTGA {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> imageData;
};

class CCTileMapAtlas : public CCAtlasNode {
public:
    // Null, with one console line, when the tile image or the map cannot be
    // read (the map through the decrypting reader).
    static CCTileMapAtlas* create(const char* tile, const char* mapFile, int tileWidth, int tileHeight);

    CCTileMapAtlas();
    ~CCTileMapAtlas() override;

    bool initWithTileFile(const char* tile, const char* mapFile, int tileWidth, int tileHeight);

    // The map's pixel at the place ((0, 0, 0) outside the map or after
    // releaseMap).
    ccColor3B tileAt(const CCPoint& position);
    // Sets the pixel; a red channel of 0 empties the place.
    void setTile(const ccColor3B& tile, const CCPoint& position);
    // Forgets the map's pixels (the drawing stays).
    void releaseMap();
    // Null once released.
    sImageTGA* getTGAInfo() { return m_pTGAInfo.get(); }
    // Tiles drawn.
    size_t getQuadCount() const;

    // Writes a quad for each tile of the map (init does).
    void updateAtlasValues() override;

private:
    // The place's index, or -1 (with a console line) outside or released.
    long cellAt(const CCPoint& position, const char* operation);
    // False for a tile number the tile image has no cell for.
    bool writeQuad(size_t index, long cell, unsigned char tile);

    std::unique_ptr<sImageTGA> m_pTGAInfo;
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    // The place of each quad, ascending.
    std::vector<unsigned int> m_quadCells;
};

}  // namespace cocos2d
