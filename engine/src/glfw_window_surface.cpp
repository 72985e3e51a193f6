// A window with a GLES2 context through GLFW (EGL context API): RGBA8, depth
// 24, stencil 8, double-buffered.
#include <GLFW/glfw3.h>

#include "engine/CCPlatformMacros.h"
#include "gl_surface.h"

namespace cocos2d {
namespace {

class WindowSurface : public GLSurface {
public:
    ~WindowSurface() override {
        if (window_) {
            glfwDestroyWindow(window_);
        }
        glfwTerminate();
    }

    bool init(const char* title, int width, int height) {
        if (!glfwInit()) {
            CCLog("GLFW: no display");
            return false;
        }
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        glfwWindowHint(GLFW_RED_BITS, 8);
        glfwWindowHint(GLFW_GREEN_BITS, 8);
        glfwWindowHint(GLFW_BLUE_BITS, 8);
        glfwWindowHint(GLFW_ALPHA_BITS, 8);
        glfwWindowHint(GLFW_DEPTH_BITS, 24);
        glfwWindowHint(GLFW_STENCIL_BITS, 8);
        window_ = glfwCreateWindow(width, height, title ? title : "", nullptr, nullptr);
        if (!window_) {
            CCLog("GLFW: cannot open a GLES2 window");
            return false;
        }
        glfwMakeContextCurrent(window_);
        glfwSwapInterval(1);
        return true;
    }

    bool headless() const override { return false; }
    void makeCurrent() override { glfwMakeContextCurrent(window_); }
    void swapBuffers() override { glfwSwapBuffers(window_); }
    bool resize(int width, int height) override {
        glfwSetWindowSize(window_, width, height);
        return true;
    }
    void pollEvents() override { glfwPollEvents(); }
    bool shouldClose() const override { return glfwWindowShouldClose(window_) != 0; }
    int width() const override {
        int w = 0;
        int h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        return w;
    }
    int height() const override {
        int w = 0;
        int h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        return h;
    }

private:
    GLFWwindow* window_ = nullptr;
};

}  // namespace

std::unique_ptr<GLSurface> createWindowSurface(const char* title, int width, int height) {
    auto surface = std::make_unique<WindowSurface>();
    if (!surface->init(title, width, height)) {
        return nullptr;
    }
    return surface;
}

}  // namespace cocos2d
