// A scene drawn once into a texture, as the cross fade and the progress
// transitions take their scenes when they start and then only show that
// picture. The texture is the size of the window's viewport, so a node
// covering the window (coverWindow) puts each texel back on its own pixel:
// it is sampled nearest.
#pragma once

namespace cocos2d {
class CCNode;
class CCSprite;
}  // namespace cocos2d

namespace cocos2d::detail {

// The scene as it would draw on the window now, through a sprite of the
// picture (premultiplied, blended so); null with one console line when GL
// refuses the texture, and null without GL.
CCSprite* snapshotOf(CCNode* scene);

// Places a node showing a snapshot's sprite (the sprite or a progress timer
// of it) over the whole window.
void coverWindow(CCNode* node);

}  // namespace cocos2d::detail
