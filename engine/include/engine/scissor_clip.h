// Drawing limited to a rectangle of the window by the GL scissor box: the
// layouts that clip by scissor and the scroll view share it.
#pragma once

#include "engine/CCGeometry.h"

namespace cocos2d {

class CCNode;

// Runs `visit` with the scissor box set to the rectangle (world points),
// cut by the scissor box already in force; restores the previous state.
void visitScissorClipped(CCNode* node, const CCRect& worldRect, void (*visit)(CCNode*));

}  // namespace cocos2d
