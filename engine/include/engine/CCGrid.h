// The grids a node draws through for grid effects. While a node's grid is
// active, its visit draws the node and its children into the grid's texture
// (a copy of the window's pixels) and then draws that texture on the
// grid's mesh, which the grid actions move. The mesh is in window points:
// an undisturbed grid puts every pixel back where it was.
//
// CCGrid3D is one mesh of (w + 1) x (h + 1) shared vertices; CCTiledGrid3D
// gives every tile four corners of its own, so tiles part. Grid sizes are
// whole numbers from 1 up; one whose vertices would not fit 16-bit indices
// is refused.
#pragma once

#include <memory>
#include <vector>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCNode;
class CCTexture2D;

namespace detail {
class FrameGrabber;
}

class CCGridBase : public CCObject {
public:
    CCGridBase();
    ~CCGridBase() override;

    // A CCGrid3D of that size, or null when the size is refused.
    static CCGridBase* create(const CCSize& gridSize);
    static CCGridBase* create(const CCSize& gridSize, CCTexture2D* texture, bool flipped);

    // Without a texture the grid grabs into one of its own, the size of the
    // viewport; with one, into that texture (retained).
    virtual bool initWithSize(const CCSize& gridSize);
    virtual bool initWithSize(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

    bool isActive() const { return m_bActive; }
    virtual void setActive(bool bActive) { m_bActive = bActive; }
    // Grid actions that start while this is above 0 keep the grid's mesh as
    // it is (each such start counts one down).
    int getReuseGrid() const { return m_nReuseGrid; }
    void setReuseGrid(int nReuseGrid) { m_nReuseGrid = nReuseGrid; }
    const CCSize& getGridSize() const { return m_sGridSize; }
    void setGridSize(const CCSize& gridSize);
    // Points between two grid lines.
    const CCPoint& getStep() const { return m_obStep; }
    void setStep(const CCPoint& step) { m_obStep = step; }
    bool isTextureFlipped() const { return m_bIsTextureFlipped; }
    void setTextureFlipped(bool bFlipped);

    // Bracket the target's drawing (called by CCNode::visit).
    virtual void beforeDraw();
    virtual void afterDraw(CCNode* pTarget);
    // Draws the mesh with the grabbed texture.
    virtual void blit() = 0;
    // Makes the present mesh the one actions start from.
    virtual void reuse() = 0;
    // Lays the mesh out undisturbed.
    virtual void calculateVertexPoints() = 0;
    // An orthographic projection over the window in points.
    void set2DProjection();

    // The GL name of the texture drawn on the mesh (0 before the first grab).
    unsigned int textureName() const;

    // Grid sizes above this (either side) are refused.
    static constexpr int kMaxSide = 1024;

protected:
    // The window's size in points, the texture coordinates' unit.
    CCSize m_obTextureSize;
    bool m_bActive = false;
    int m_nReuseGrid = 0;
    CCSize m_sGridSize;
    CCPoint m_obStep;
    bool m_bIsTextureFlipped = false;
    CCTexture2D* m_pTexture = nullptr;  // retained, when given
    std::unique_ptr<detail::FrameGrabber> m_pGrabber;
    bool m_bGrabbing = false;
    // Set by afterDraw for blit: the grab is the grid's own and the mesh is
    // drawn over the window without a camera turn.
    bool m_bDrawnAsGrabbed = false;
};

// One mesh of shared vertices.
class CCGrid3D : public CCGridBase {
public:
    static CCGrid3D* create(const CCSize& gridSize);
    static CCGrid3D* create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

    // The vertex at a grid point (x from 0 to w, y from 0 to h); a point
    // outside the grid gives a zero vertex and is not set.
    ccVertex3F vertex(const CCPoint& pos);
    ccVertex3F originalVertex(const CCPoint& pos);
    void setVertex(const CCPoint& pos, const ccVertex3F& vertex);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    const std::vector<ccVertex3F>& vertices() const { return m_vertices; }

protected:
    bool index(const CCPoint& pos, size_t* out) const;

    std::vector<ccVertex3F> m_vertices;
    std::vector<ccVertex3F> m_originalVertices;
    std::vector<ccVertex2F> m_texCoordinates;
    std::vector<GLushort> m_indices;
    // Kept between frames for blit: which vertices are in place, and the
    // triangles in place and moved.
    std::vector<bool> m_inPlace;
    std::vector<GLushort> m_placed, m_moved;
};

// Four corners of its own for every tile.
class CCTiledGrid3D : public CCGridBase {
public:
    static CCTiledGrid3D* create(const CCSize& gridSize);
    static CCTiledGrid3D* create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped);

    // The tile at a grid position (x below w, y below h); a position outside
    // the grid gives a zero tile and is not set.
    ccQuad3 tile(const CCPoint& pos);
    ccQuad3 originalTile(const CCPoint& pos);
    void setTile(const CCPoint& pos, const ccQuad3& coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

    const std::vector<ccQuad3>& tiles() const { return m_tiles; }

protected:
    bool index(const CCPoint& pos, size_t* out) const;
    // The tile where the layout put it, or collapsed to a point.
    bool tileInPlace(size_t i) const;

    std::vector<ccQuad3> m_tiles;
    std::vector<ccQuad3> m_originalTiles;
    std::vector<ccVertex2F> m_texCoordinates;
    std::vector<GLushort> m_indices;
    // Kept between frames for blit: the tiles in place and moved.
    std::vector<GLushort> m_placed, m_moved;
};

}  // namespace cocos2d
