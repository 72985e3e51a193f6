// What the GL view draws into: a window or a headless framebuffer.
#pragma once

#include <memory>

namespace cocos2d {

class CCEGLViewProtocol;

class GLSurface {
public:
    virtual ~GLSurface() = default;
    virtual bool headless() const = 0;
    virtual void makeCurrent() = 0;
    virtual void swapBuffers() = 0;
    // Resizes the drawing area; false when it could not be done.
    virtual bool resize(int width, int height) = 0;
    virtual void pollEvents() {}
    virtual bool shouldClose() const { return false; }
    // The view the pointer's touches go to (a window's mouse).
    virtual void setTouchView(CCEGLViewProtocol* view) { (void)view; }
    virtual int width() const = 0;
    virtual int height() const = 0;
};

// Null (after a console message) when the surface cannot be made.
std::unique_ptr<GLSurface> createHeadlessSurface(int width, int height);
std::unique_ptr<GLSurface> createWindowSurface(const char* title, int width, int height);

}  // namespace cocos2d
