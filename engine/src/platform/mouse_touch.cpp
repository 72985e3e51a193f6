#include "platform/mouse_touch.h"

#include "engine/CCEGLViewProtocol.h"

namespace cocos2d {

namespace {
// The platform id of the mouse's touch.
int kMouseId = 0;
}  // namespace

void MouseTouch::press(float x, float y) {
    if (down_) return;
    down_ = true;
    view_->handleTouchesBegin(1, &kMouseId, &x, &y);
}

void MouseTouch::move(float x, float y) {
    if (down_) view_->handleTouchesMove(1, &kMouseId, &x, &y);
}

void MouseTouch::release(float x, float y) {
    if (!down_) return;
    down_ = false;
    view_->handleTouchesEnd(1, &kMouseId, &x, &y);
}

}  // namespace cocos2d
