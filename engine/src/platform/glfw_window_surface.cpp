// A window with a GLES2 context through GLFW (EGL context API): RGBA8, depth
// 24, stencil 8, double-buffered. Its mouse is the view's touch 0, its
// keyboard the input method of the attached text field and the keypad's
// back and menu keys.
#include <GLFW/glfw3.h>

#include <memory>

#include "engine/CCPlatformMacros.h"
#include "platform/gl_surface.h"
#include "platform/keyboard_ime.h"
#include "platform/keyboard_keypad.h"
#include "platform/mouse_touch.h"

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
        glfwSetWindowUserPointer(window_, this);
        glfwSetMouseButtonCallback(window_, onMouseButton);
        glfwSetCursorPosCallback(window_, onCursorPos);
        glfwSetCharCallback(window_, onChar);
        glfwSetKeyCallback(window_, onKey);
        return true;
    }

    void setTouchView(CCEGLViewProtocol* view) override {
        mouse_ = view ? std::make_unique<MouseTouch>(view) : nullptr;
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
    // The cursor in frame pixels (window coordinates scale on dense screens).
    void cursorInPixels(double cx, double cy, float* x, float* y) const {
        int ww = 0;
        int wh = 0;
        glfwGetWindowSize(window_, &ww, &wh);
        const double sx = ww > 0 ? static_cast<double>(width()) / ww : 1.0;
        const double sy = wh > 0 ? static_cast<double>(height()) / wh : 1.0;
        *x = static_cast<float>(cx * sx);
        *y = static_cast<float>(cy * sy);
    }

    static WindowSurface* of(GLFWwindow* window) {
        return static_cast<WindowSurface*>(glfwGetWindowUserPointer(window));
    }

    static void onMouseButton(GLFWwindow* window, int button, int action, int mods) {
        (void)mods;
        WindowSurface* self = of(window);
        if (!self || !self->mouse_ || button != GLFW_MOUSE_BUTTON_LEFT) return;
        double cx = 0;
        double cy = 0;
        glfwGetCursorPos(window, &cx, &cy);
        float x = 0;
        float y = 0;
        self->cursorInPixels(cx, cy, &x, &y);
        if (action == GLFW_PRESS) {
            self->mouse_->press(x, y);
        } else if (action == GLFW_RELEASE) {
            self->mouse_->release(x, y);
        }
    }

    static void onCursorPos(GLFWwindow* window, double cx, double cy) {
        WindowSurface* self = of(window);
        if (!self || !self->mouse_ || !self->mouse_->isDown()) return;
        float x = 0;
        float y = 0;
        self->cursorInPixels(cx, cy, &x, &y);
        self->mouse_->move(x, y);
    }

    static void onChar(GLFWwindow*, unsigned int codepoint) { keyboard_ime::typeCharacter(codepoint); }

    static void onKey(GLFWwindow*, int key, int scancode, int action, int mods) {
        (void)scancode;
        (void)mods;
        if (action == GLFW_PRESS) keyboard_keypad::pressKey(key);
        if (action != GLFW_PRESS && action != GLFW_REPEAT) return;
        if (key == GLFW_KEY_BACKSPACE) keyboard_ime::pressBackspace();
        if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER) keyboard_ime::pressReturn();
    }

    GLFWwindow* window_ = nullptr;
    std::unique_ptr<MouseTouch> mouse_;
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
