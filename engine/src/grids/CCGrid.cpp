#include "engine/CCGrid.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/CCCamera.h"
#include "engine/CCDirector.h"
#include "engine/CCGLProgram.h"
#include "engine/CCNode.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"
#include "grids/frame_grabber.h"

namespace cocos2d {

namespace {

// A grid side from a script's size: whole, at least 1, at most the limit;
// 0 when refused.
int gridSide(float v) {
    if (!std::isfinite(v) || v < 1 || v > CCGridBase::kMaxSide) return 0;
    return static_cast<int>(v);
}

template <class Grid>
Grid* madeGrid(const CCSize& gridSize, CCTexture2D* texture, bool flipped, bool withTexture) {
    auto* grid = new Grid();
    const bool ok = withTexture ? grid->initWithSize(gridSize, texture, flipped) : grid->initWithSize(gridSize);
    if (!ok) {
        grid->release();
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

void drawMesh(GLuint texture, const void* positions, const ccVertex2F* texCoords, const std::vector<GLushort>& indices) {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
    if (!program || !texture || indices.empty()) return;
    program->use();
    program->setUniformsForBuiltins();
    // The grabbed pixels are premultiplied.
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ccGLBindTexture2D(texture);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
    CC_INCREMENT_GL_DRAWS(1);
}

// The mesh in two parts: the triangles left where the layout put them bring
// each texel back to its own pixel, where nearest gives the same colours as
// linear for less; the moved ones are sampled linear and drawn after (they
// lie over the others, as a page rolled over its flat part).
void drawSplit(detail::FrameGrabber& grabber, const void* positions, const ccVertex2F* texCoords,
               const std::vector<GLushort>& placed, const std::vector<GLushort>& moved) {
    if (!placed.empty()) {
        grabber.setNearest(true);
        drawMesh(grabber.texture(), positions, texCoords, placed);
    }
    if (!moved.empty()) {
        grabber.setNearest(false);
        drawMesh(grabber.texture(), positions, texCoords, moved);
    }
}

// The default camera, which leaves the mesh where it is.
bool cameraAtRest(const CCCamera* camera) {
    float eye[3], center[3], up[3];
    camera->getEyeXYZ(&eye[0], &eye[1], &eye[2]);
    camera->getCenterXYZ(&center[0], &center[1], &center[2]);
    camera->getUpXYZ(&up[0], &up[1], &up[2]);
    return eye[0] == 0 && eye[1] == 0 && eye[2] == CCCamera::getZEye() && center[0] == 0 && center[1] == 0 &&
           center[2] == 0 && up[0] == 0 && up[1] == 1 && up[2] == 0;
}

}  // namespace

// ---- CCGridBase ----

CCGridBase::CCGridBase() : m_pGrabber(std::make_unique<detail::FrameGrabber>()) {}

CCGridBase::~CCGridBase() { CC_SAFE_RELEASE(m_pTexture); }

CCGridBase* CCGridBase::create(const CCSize& gridSize) {
    return madeGrid<CCGrid3D>(gridSize, nullptr, false, false);
}

CCGridBase* CCGridBase::create(const CCSize& gridSize, CCTexture2D* texture, bool flipped) {
    return madeGrid<CCGrid3D>(gridSize, texture, flipped, true);
}

bool CCGridBase::initWithSize(const CCSize& gridSize) { return initWithSize(gridSize, nullptr, false); }

bool CCGridBase::initWithSize(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped) {
    const int w = gridSide(gridSize.width);
    const int h = gridSide(gridSize.height);
    if (!w || !h) {
        CCLog("cocos2d: grid: the grid size %g x %g is refused", gridSize.width, gridSize.height);
        return false;
    }
    m_sGridSize = CCSize(static_cast<float>(w), static_cast<float>(h));
    m_bIsTextureFlipped = bFlipped;
    ccSetRetained(m_pTexture, pTexture);
    if (pTexture) {
        m_obTextureSize = pTexture->getContentSize();
        m_pGrabber->useTexture(pTexture->getName(), static_cast<int>(pTexture->getPixelsWide()),
                               static_cast<int>(pTexture->getPixelsHigh()));
    } else {
        m_obTextureSize = CCDirector::sharedDirector()->getWinSize();
    }
    m_obStep = CCPoint(m_obTextureSize.width / w, m_obTextureSize.height / h);
    calculateVertexPoints();
    return true;
}

void CCGridBase::setGridSize(const CCSize& gridSize) {
    const int w = gridSide(gridSize.width);
    const int h = gridSide(gridSize.height);
    if (!w || !h) {
        CCLog("cocos2d: grid: the grid size %g x %g is refused", gridSize.width, gridSize.height);
        return;
    }
    m_sGridSize = CCSize(static_cast<float>(w), static_cast<float>(h));
    m_obStep = CCPoint(m_obTextureSize.width / w, m_obTextureSize.height / h);
    calculateVertexPoints();
}

void CCGridBase::setTextureFlipped(bool bFlipped) {
    if (m_bIsTextureFlipped != bFlipped) {
        m_bIsTextureFlipped = bFlipped;
        calculateVertexPoints();
    }
}

unsigned int CCGridBase::textureName() const { return m_pGrabber->texture(); }

void CCGridBase::set2DProjection() {
    const CCSize size = CCDirector::sharedDirector()->getWinSize();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLLoadIdentity();
    kmMat4 ortho;
    kmMat4OrthographicProjection(&ortho, 0, size.width, 0, size.height, -1024, 1024);
    kmGLMultMatrix(&ortho);
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLLoadIdentity();
}

void CCGridBase::beforeDraw() {
    // The subtree draws as it would on the window, into the texture.
    m_bGrabbing = m_pGrabber->begin();
}

void CCGridBase::afterDraw(CCNode* pTarget) {
    if (!m_bGrabbing) return;
    m_bGrabbing = false;
    m_pGrabber->end();

    // The mesh is in window points: drawn from the director's own
    // projection, whatever transform the target's ancestors left.
    CCDirector* director = CCDirector::sharedDirector();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    director->setProjection(director->getProjection());
    // The target's camera, which its own transform skips while the grid draws.
    CCCamera* camera = pTarget ? pTarget->getCamera() : nullptr;
    // The mesh over the window as grabbed: each texel can land on its own
    // pixel (the mesh decides in blit).
    m_bDrawnAsGrabbed = !m_pTexture && !m_bIsTextureFlipped && (!camera || cameraAtRest(camera));
    if (camera) {
        const CCPoint offset = pTarget->getAnchorPointInPoints();
        kmGLTranslatef(offset.x, offset.y, 0);
        camera->locate();
        kmGLTranslatef(-offset.x, -offset.y, 0);
    }
    blit();
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

// ---- CCGrid3D ----

CCGrid3D* CCGrid3D::create(const CCSize& gridSize) { return madeGrid<CCGrid3D>(gridSize, nullptr, false, false); }

CCGrid3D* CCGrid3D::create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped) {
    return madeGrid<CCGrid3D>(gridSize, pTexture, bFlipped, true);
}

bool CCGrid3D::index(const CCPoint& pos, size_t* out) const {
    const int w = static_cast<int>(m_sGridSize.width);
    const int h = static_cast<int>(m_sGridSize.height);
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x <= w && pos.y <= h)) return false;
    *out = static_cast<size_t>(pos.x) * static_cast<size_t>(h + 1) + static_cast<size_t>(pos.y);
    return *out < m_vertices.size();
}

ccVertex3F CCGrid3D::vertex(const CCPoint& pos) {
    size_t i = 0;
    return index(pos, &i) ? m_vertices[i] : ccVertex3F{0, 0, 0};
}

ccVertex3F CCGrid3D::originalVertex(const CCPoint& pos) {
    size_t i = 0;
    return index(pos, &i) ? m_originalVertices[i] : ccVertex3F{0, 0, 0};
}

void CCGrid3D::setVertex(const CCPoint& pos, const ccVertex3F& vertex) {
    size_t i = 0;
    if (index(pos, &i)) m_vertices[i] = vertex;
}

void CCGrid3D::calculateVertexPoints() {
    const int w = static_cast<int>(m_sGridSize.width);
    const int h = static_cast<int>(m_sGridSize.height);
    const size_t count = static_cast<size_t>(w + 1) * static_cast<size_t>(h + 1);
    m_vertices.assign(count, ccVertex3F{0, 0, 0});
    m_texCoordinates.assign(count, ccVertex2F{0, 0});
    m_indices.clear();
    if (count > 65536) {
        // Beyond 16-bit indices: nothing is drawn.
        CCLog("cocos2d: grid: %d x %d has too many vertices to draw", w, h);
        m_vertices.clear();
        m_texCoordinates.clear();
        m_originalVertices.clear();
        return;
    }
    for (int x = 0; x <= w; ++x) {
        for (int y = 0; y <= h; ++y) {
            const size_t i = static_cast<size_t>(x) * static_cast<size_t>(h + 1) + static_cast<size_t>(y);
            const float px = m_obStep.x * x;
            const float py = m_obStep.y * y;
            m_vertices[i] = ccVertex3F{px, py, 0};
            const float u = m_obTextureSize.width > 0 ? px / m_obTextureSize.width : 0;
            const float v = m_obTextureSize.height > 0 ? py / m_obTextureSize.height : 0;
            m_texCoordinates[i] = ccVertex2F{u, m_bIsTextureFlipped ? 1 - v : v};
        }
    }
    m_indices.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 6);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const auto a = static_cast<GLushort>(x * (h + 1) + y);
            const auto b = static_cast<GLushort>((x + 1) * (h + 1) + y);
            const auto c = static_cast<GLushort>((x + 1) * (h + 1) + y + 1);
            const auto d = static_cast<GLushort>(x * (h + 1) + y + 1);
            m_indices.insert(m_indices.end(), {a, b, d, b, c, d});
        }
    }
    m_originalVertices = m_vertices;
}

void CCGrid3D::blit() {
    if (!m_bDrawnAsGrabbed) {
        m_pGrabber->setNearest(false);
        drawMesh(textureName(), m_vertices.data(), m_texCoordinates.data(), m_indices);
        return;
    }
    // Each vertex where calculateVertexPoints laid it (the same arithmetic).
    const int h = static_cast<int>(m_sGridSize.height);
    m_inPlace.resize(m_vertices.size());
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        const ccVertex3F& v = m_vertices[i];
        const float x = m_obStep.x * static_cast<float>(static_cast<int>(i) / (h + 1));
        const float y = m_obStep.y * static_cast<float>(static_cast<int>(i) % (h + 1));
        m_inPlace[i] = v.x == x && v.y == y && v.z == 0;
    }
    m_placed.clear();
    m_moved.clear();
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        const GLushort* t = &m_indices[i];
        std::vector<GLushort>& part = m_inPlace[t[0]] && m_inPlace[t[1]] && m_inPlace[t[2]] ? m_placed : m_moved;
        part.insert(part.end(), t, t + 3);
    }
    drawSplit(*m_pGrabber, m_vertices.data(), m_texCoordinates.data(), m_placed, m_moved);
}

void CCGrid3D::reuse() {
    if (m_nReuseGrid > 0) {
        m_originalVertices = m_vertices;
        --m_nReuseGrid;
    }
}

// ---- CCTiledGrid3D ----

CCTiledGrid3D* CCTiledGrid3D::create(const CCSize& gridSize) {
    return madeGrid<CCTiledGrid3D>(gridSize, nullptr, false, false);
}

CCTiledGrid3D* CCTiledGrid3D::create(const CCSize& gridSize, CCTexture2D* pTexture, bool bFlipped) {
    return madeGrid<CCTiledGrid3D>(gridSize, pTexture, bFlipped, true);
}

bool CCTiledGrid3D::index(const CCPoint& pos, size_t* out) const {
    const int w = static_cast<int>(m_sGridSize.width);
    const int h = static_cast<int>(m_sGridSize.height);
    if (!(pos.x >= 0 && pos.y >= 0 && pos.x < w && pos.y < h)) return false;
    *out = static_cast<size_t>(pos.x) * static_cast<size_t>(h) + static_cast<size_t>(pos.y);
    return *out < m_tiles.size();
}

ccQuad3 CCTiledGrid3D::tile(const CCPoint& pos) {
    size_t i = 0;
    return index(pos, &i) ? m_tiles[i] : ccQuad3{};
}

ccQuad3 CCTiledGrid3D::originalTile(const CCPoint& pos) {
    size_t i = 0;
    return index(pos, &i) ? m_originalTiles[i] : ccQuad3{};
}

void CCTiledGrid3D::setTile(const CCPoint& pos, const ccQuad3& coords) {
    size_t i = 0;
    if (index(pos, &i)) m_tiles[i] = coords;
}

void CCTiledGrid3D::calculateVertexPoints() {
    const int w = static_cast<int>(m_sGridSize.width);
    const int h = static_cast<int>(m_sGridSize.height);
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    m_tiles.clear();
    m_texCoordinates.clear();
    m_indices.clear();
    m_originalTiles.clear();
    if (count * 4 > 65536) {
        CCLog("cocos2d: grid: %d x %d has too many tiles to draw", w, h);
        return;
    }
    m_tiles.reserve(count);
    m_texCoordinates.reserve(count * 4);
    m_indices.reserve(count * 6);
    auto texCoord = [this](float px, float py) {
        const float u = m_obTextureSize.width > 0 ? px / m_obTextureSize.width : 0;
        const float v = m_obTextureSize.height > 0 ? py / m_obTextureSize.height : 0;
        return ccVertex2F{u, m_bIsTextureFlipped ? 1 - v : v};
    };
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const float x1 = m_obStep.x * x;
            const float x2 = x1 + m_obStep.x;
            const float y1 = m_obStep.y * y;
            const float y2 = y1 + m_obStep.y;
            m_tiles.push_back(ccQuad3{{x1, y1, 0}, {x2, y1, 0}, {x1, y2, 0}, {x2, y2, 0}});
            m_texCoordinates.insert(m_texCoordinates.end(),
                                    {texCoord(x1, y1), texCoord(x2, y1), texCoord(x1, y2), texCoord(x2, y2)});
            const auto base = static_cast<GLushort>((m_tiles.size() - 1) * 4);
            m_indices.insert(m_indices.end(), {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                               static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 3),
                                               static_cast<GLushort>(base + 2)});
        }
    }
    m_originalTiles = m_tiles;
}

bool CCTiledGrid3D::tileInPlace(size_t i) const {
    // Where calculateVertexPoints laid it (the same arithmetic) or collapsed
    // to a point.
    const int h = static_cast<int>(m_sGridSize.height);
    const ccQuad3& q = m_tiles[i];
    const bool collapsed = q.bl.x == q.tr.x && q.bl.y == q.tr.y && q.br.x == q.tl.x && q.br.y == q.tl.y &&
                           q.bl.x == q.br.x && q.bl.y == q.br.y;
    if (collapsed) return true;
    const float x1 = m_obStep.x * static_cast<float>(static_cast<int>(i) / h);
    const float x2 = x1 + m_obStep.x;
    const float y1 = m_obStep.y * static_cast<float>(static_cast<int>(i) % h);
    const float y2 = y1 + m_obStep.y;
    return q.bl.x == x1 && q.bl.y == y1 && q.br.x == x2 && q.br.y == y1 && q.tl.x == x1 && q.tl.y == y2 &&
           q.tr.x == x2 && q.tr.y == y2 && q.bl.z == 0 && q.br.z == 0 && q.tl.z == 0 && q.tr.z == 0;
}

void CCTiledGrid3D::blit() {
    if (!m_bDrawnAsGrabbed) {
        m_pGrabber->setNearest(false);
        drawMesh(textureName(), m_tiles.data(), m_texCoordinates.data(), m_indices);
        return;
    }
    // Six indices a tile, in the tiles' order.
    m_placed.clear();
    m_moved.clear();
    for (size_t i = 0; i < m_tiles.size() && (i + 1) * 6 <= m_indices.size(); ++i) {
        std::vector<GLushort>& part = tileInPlace(i) ? m_placed : m_moved;
        part.insert(part.end(), m_indices.begin() + static_cast<std::ptrdiff_t>(i * 6),
                    m_indices.begin() + static_cast<std::ptrdiff_t>((i + 1) * 6));
    }
    drawSplit(*m_pGrabber, m_tiles.data(), m_texCoordinates.data(), m_placed, m_moved);
}

void CCTiledGrid3D::reuse() {
    if (m_nReuseGrid > 0) {
        m_originalTiles = m_tiles;
        --m_nReuseGrid;
    }
}

}  // namespace cocos2d
