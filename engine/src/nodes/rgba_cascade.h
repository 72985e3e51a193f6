// Colour and opacity cascading, shared by the RGBA node classes: a value
// set on a node combines with its parent's displayed value (when the parent
// cascades) and passes down to the children that take it.
#pragma once

#include "engine/CCNode.h"

namespace cocos2d {
namespace rgba {

// The parent's displayed opacity when it cascades, else 255.
GLubyte parentOpacity(CCNode* node);
ccColor3B parentColor(CCNode* node);
// displayed = real x parent / 255, then to the children when cascading.
void updateOpacity(CCNode* node, GLubyte real, GLubyte parent, GLubyte* displayed, bool cascade);
void updateColor(CCNode* node, const ccColor3B& real, const ccColor3B& parent, ccColor3B* displayed, bool cascade);

}  // namespace rgba
}  // namespace cocos2d
