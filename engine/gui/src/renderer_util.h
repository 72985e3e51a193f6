// Loading the images widgets draw: an image file (found along the search
// paths) or a sprite frame of the frame cache, into a sprite or a
// nine-slice sprite. A name that cannot be loaded leaves the renderer as it
// was (the texture cache or the frame cache says so on the console).
#pragma once

#include "engine/gui/UIWidget.h"

namespace cocos2d {

class CCSprite;

namespace extension {
class CCScale9Sprite;
}

namespace ui {
namespace detail {

bool loadTexture(CCSprite* sprite, const char* name, TextureResType type);
bool loadTexture(extension::CCScale9Sprite* sprite, const char* name, TextureResType type);
// Either of the two, by the renderer's class.
bool loadTexture(CCNode* renderer, const char* name, TextureResType type);

// The renderer as a sprite, a nine-slice sprite or a colour node, null when it
// is none. The two renderer classes widgets make are told by their exact
// class first: a layout of a few hundred widgets asks this thousands of
// times, and a cross cast through the class tree costs several string
// compares each time.
CCSprite* spriteOf(CCNode* renderer);
extension::CCScale9Sprite* scale9Of(CCNode* renderer);
CCRGBAProtocol* rgbaOf(CCObject* object);

// A new sprite or nine-slice sprite renderer (autoreleased).
CCNode* makeRenderer(bool scale9);

// The renderer's natural size: its content size (a nine-slice sprite's
// original size).
CCSize textureSizeOf(CCNode* renderer);

// Gives a nine-slice renderer its cap insets; false (and nothing done) for
// any other renderer.
bool setRendererCapInsets(CCNode* renderer, const CCRect& capInsets);

// A node's flip when it is a sprite (nine-slice sprites do not flip).
void setRendererFlipX(CCNode* renderer, bool flip);
void setRendererFlipY(CCNode* renderer, bool flip);

}  // namespace detail
}  // namespace ui
}  // namespace cocos2d
