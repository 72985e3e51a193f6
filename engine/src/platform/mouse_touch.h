// The mouse as touch 0 of the view: the left button pressed begins the
// touch, moves while it is held move it, letting go ends it. Points come in
// frame pixels.
#pragma once

namespace cocos2d {

class CCEGLViewProtocol;

class MouseTouch {
public:
    explicit MouseTouch(CCEGLViewProtocol* view) : view_(view) {}

    void press(float x, float y);
    void move(float x, float y);
    void release(float x, float y);
    bool isDown() const { return down_; }

private:
    CCEGLViewProtocol* view_;
    bool down_ = false;
};

}  // namespace cocos2d
