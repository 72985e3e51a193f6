#include "shell.h"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/CCApplication.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/CCScheduler.h"
#include "engine/CCScriptSupport.h"
#include "engine/text/text_engine.h"
#include "host/CNetWorkSocket.h"

using namespace cocos2d;

namespace lumira {

namespace {

// Portrait frames: a window that fits common screens, and a headless
// surface at a phone's pixel size.
constexpr int kWindowWidth = 360;
constexpr int kWindowHeight = 640;
constexpr int kHeadlessWidth = 640;
constexpr int kHeadlessHeight = 1136;

bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

// Focus lost and regained pause and resume the director; iconified and
// restored send the application to the background and back.
void onFocus(GLFWwindow*, int focused) {
    if (focused) {
        CCDirector::sharedDirector()->resume();
    } else {
        CCDirector::sharedDirector()->pause();
    }
}

void onIconify(GLFWwindow*, int iconified) {
    CCApplication* app = CCApplication::sharedApplication();
    if (iconified) {
        app->applicationDidEnterBackground();
    } else {
        app->applicationWillEnterForeground();
    }
}

void forwardLifeCycle() {
    GLFWwindow* window = glfwGetCurrentContext();
    if (!window) return;
    // Portrait only: the window keeps the shape it opened with.
    glfwSetWindowAttrib(window, GLFW_RESIZABLE, GLFW_FALSE);
    glfwSetWindowFocusCallback(window, onFocus);
    glfwSetWindowIconifyCallback(window, onIconify);
}

// Saves the frame being drawn when the frame count reaches the limit: the
// scheduler ticks before the frame is drawn and swapped.
class LastFrameCapture : public CCObject {
public:
    LastFrameCapture(std::string path, unsigned int lastFrame) : path_(std::move(path)), lastFrame_(lastFrame) {}
    void update(float) override {
        if (++frames_ == lastFrame_) {
            CCEGLView::sharedOpenGLView()->captureNextFrame(path_);
        }
    }
    unsigned int frames() const { return frames_; }

private:
    std::string path_;
    unsigned int lastFrame_;
    unsigned int frames_ = 0;
};

bool openView(bool headless) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!headless) {
        if (view->initWithWindow("Lumira", kWindowWidth, kWindowHeight)) {
            forwardLifeCycle();
            return true;
        }
        std::fprintf(stderr, "lumira: no window, running headless\n");
    }
    return view->initHeadless(kHeadlessWidth, kHeadlessHeight);
}

}  // namespace

int runShell(const ShellOptions& options) {
    std::error_code ec;
    const std::filesystem::path bundle = std::filesystem::absolute(options.bundle, ec);
    if (ec || !std::filesystem::is_directory(bundle)) {
        std::fprintf(stderr, "lumira: no bundle directory at '%s'\n", options.bundle.c_str());
        return 1;
    }
    CCApplication* app = CCApplication::sharedApplication();
    if (!app) {
        std::fprintf(stderr, "lumira: no application object\n");
        return 1;
    }
    CCFileUtils* fileUtils = CCFileUtils::sharedFileUtils();
    if (!options.writable.empty()) {
        fileUtils->setWritablePath(std::filesystem::absolute(options.writable, ec).string());
    }
    app->setResourceRootPath(bundle.string());
    // Fonts the bundle ships are found by name like the system's, once the
    // first text is drawn.
    cocos2d::text::addFontDirectoryOnFirstUse((bundle / "fonts").string());
    if (!options.caFile.empty()) {
        const std::filesystem::path caFile = std::filesystem::absolute(options.caFile, ec);
        if (ec || !std::filesystem::is_regular_file(caFile)) {
            std::fprintf(stderr, "lumira: no CA file at '%s'\n", options.caFile.c_str());
            return 1;
        }
        // The program's one trust setting: WebSocket reads it too.
        CNetWorkSocket::setTrustedCAFile(caFile.string());
    }

    if (!openView(options.headless || !hasDisplay())) {
        std::fprintf(stderr, "lumira: cannot make a GLES2 surface\n");
        return 1;
    }

    app->setFrameLimit(options.frames);
    LastFrameCapture* capture = nullptr;
    if (!options.screenshot.empty() && options.frames > 0) {
        capture = new LastFrameCapture(std::filesystem::absolute(options.screenshot, ec).string(), options.frames);
        CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(capture, 0, false);
    }

    const int status = app->run();

    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!options.screenshot.empty() && !capture && view->isOpenGLReady()) {
        // Run until the window closed: draw the last frame once more to save it.
        view->captureNextFrame(options.screenshot);
        CCDirector::sharedDirector()->drawScene();
    }
    if (capture) {
        CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(capture);
        capture->release();
    }
    // Closing the Lua state lets its collectors free what scripts held.
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
    CCPoolManager::sharedPoolManager()->pop();
    return status;
}

}  // namespace lumira
