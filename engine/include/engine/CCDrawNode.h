// A node that draws dots, segments and polygons, all of them in one batch
// of triangles with the engine's length-texture program.
//
// Colours are straight 0-1 values; they are stored premultiplied, so the
// default blend function (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) blends them as
// their alpha says. A polygon's border lies inside its corners, so the
// polygon covers exactly the area the corners enclose whatever its border.
#pragma once

#include <vector>

#include "engine/CCNode.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCDrawNode : public CCNode {
public:
    CREATE_FUNC(CCDrawNode)

    CCDrawNode();
    ~CCDrawNode() override;

    bool init() override;
    void draw() override;

    // A disc; nothing for a radius that is not above 0.
    void drawDot(const CCPoint& pos, float radius, const ccColor4F& color);
    // A band of half-width radius with round ends; a dot when the ends meet.
    void drawSegment(const CCPoint& from, const CCPoint& to, float radius, const ccColor4F& color);
    // A simple polygon (either winding, convex or not) filled with fillColor
    // and, when borderWidth is above 0, a band of that width along the inside
    // of its edges in borderColor. Nothing for fewer than 3 corners.
    void drawPolygon(const CCPoint* verts, unsigned int count, const ccColor4F& fillColor, float borderWidth,
                     const ccColor4F& borderColor);
    // Drops everything drawn so far.
    void clear();

    ccBlendFunc getBlendFunc() const { return m_sBlendFunc; }
    void setBlendFunc(const ccBlendFunc& blendFunc) { m_sBlendFunc = blendFunc; }

    // Vertices held (three per triangle).
    unsigned int getVertexCount() const { return static_cast<unsigned int>(m_buffer.size()); }

private:
    void addTriangle(const ccV2F_C4B_T2F& a, const ccV2F_C4B_T2F& b, const ccV2F_C4B_T2F& c);

    std::vector<ccV2F_C4B_T2F> m_buffer;
    ccBlendFunc m_sBlendFunc;
};

}  // namespace cocos2d
