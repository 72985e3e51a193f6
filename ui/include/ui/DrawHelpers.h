// Script helpers for clipping to a rectangle, drawing a polygon given as a
// flat list of numbers, and resizing the frames of a cached animation.
#pragma once

#include "engine/CCGeometry.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCArray;
class CCClippingNode;
class CCDrawNode;

// A clipping node whose stencil is a draw node holding the rectangle
// x to x + width, y - height / 2 to y + height / 2 (so it starts at x and is
// centred vertically on y), alpha threshold 1.
CCClippingNode* createRectClipper(const CCSize& size, int x, int y);
// Draws the rectangle anew into the clipper's stencil; nothing for a missing
// clipper or one whose stencil is not a draw node.
void resizeRectClipper(CCClippingNode* clipper, const CCSize& size, int x, int y);
// numbers holds CCFloat objects x0, y0, x1, y1, ... (an odd last one is left
// out). Nothing for a missing node or list, an object that is not a
// CCFloat, or fewer than 3 corners.
void drawPolygon(CCDrawNode* drawNode, CCArray* numbers, const ccColor4F& fillColor, float borderWidth,
                 const ccColor4F& borderColor);
// Every frame of the cached animation keeps its rectangle's origin and takes
// the size (for every later use of those sprite frames); nothing for a name
// the cache does not know.
void setAnimationSize(const char* animationName, const CCSize& size);

}  // namespace cocos2d
