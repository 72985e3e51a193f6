// GL drawing the layouts need beside their renderers: the stencil pass of a
// clipping layout (the scissor box is the engine's visitScissorClipped).
#pragma once

#include "engine/CCGeometry.h"

namespace cocos2d {

class CCNode;

namespace ui {
namespace detail {

// Runs `visit` with drawing limited to the node's rectangle (0, 0, size)
// in its node space, through one bit of the stencil buffer. Nested clips
// take the next bit; without a stencil buffer (or past its last bit) the
// node is drawn unclipped.
void visitStencilClipped(CCNode* node, const CCSize& size, void (*visit)(CCNode*));

}  // namespace detail
}  // namespace ui
}  // namespace cocos2d
