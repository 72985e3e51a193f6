// Immediate drawing of points, lines, rectangles, polygons, circles and
// Bézier curves in one colour, under the model-view matrix in force: called
// while a node draws, they draw in that node's space.
#pragma once

#include "engine/CCGeometry.h"
#include "engine/ccTypes.h"

namespace cocos2d {

// The shader's uniforms, read again (after the GL context was remade).
void ccDrawInit();
void ccDrawFree();

void ccDrawPoint(const CCPoint& point);
void ccDrawPoints(const CCPoint* points, unsigned int numberOfPoints);
void ccDrawLine(const CCPoint& origin, const CCPoint& destination);
// The outline of the rectangle between two opposite corners.
void ccDrawRect(CCPoint origin, CCPoint destination);
// Filled in the colour given; the current drawing colour is left as it was.
void ccDrawSolidRect(CCPoint origin, CCPoint destination, ccColor4F color);
void ccDrawPoly(const CCPoint* vertices, unsigned int numOfVertices, bool closePolygon);
// A convex polygon, filled.
void ccDrawSolidPoly(const CCPoint* poli, unsigned int numberOfPoints, ccColor4F color);
// angle turns the segments' start (radians); drawLineToCenter adds a radius.
void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                  float scaleX, float scaleY);
void ccDrawCircle(const CCPoint& center, float radius, float angle, unsigned int segments, bool drawLineToCenter);
void ccDrawQuadBezier(const CCPoint& origin, const CCPoint& control, const CCPoint& destination,
                      unsigned int segments);
void ccDrawCubicBezier(const CCPoint& origin, const CCPoint& control1, const CCPoint& control2,
                       const CCPoint& destination, unsigned int segments);

// The colour of the primitives that follow (white at first).
void ccDrawColor4F(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void ccDrawColor4B(GLubyte r, GLubyte g, GLubyte b, GLubyte a);
// The size of points, in points (1 at first).
void ccPointSize(GLfloat pointSize);

// Segments of a circle or curve, and vertices of a point list or polygon,
// past these are not drawn (the call draws nothing).
constexpr unsigned int kCCDrawMaxSegments = 1u << 14;
constexpr unsigned int kCCDrawMaxVertices = 1u << 16;

}  // namespace cocos2d
