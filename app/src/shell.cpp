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
#include "engine/CCScriptSupport.h"
#include "engine/lua/script_error.h"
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

bool openView(const ShellOptions& options, bool headless) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    const bool sized = options.width > 0 && options.height > 0;
    if (!headless) {
        if (view->initWithWindow("Lumira", sized ? static_cast<int>(options.width) : kWindowWidth,
                                 sized ? static_cast<int>(options.height) : kWindowHeight)) {
            forwardLifeCycle();
            return true;
        }
        std::fprintf(stderr, "lumira: no window, running headless\n");
    }
    return view->initHeadless(sized ? static_cast<int>(options.width) : kHeadlessWidth,
                              sized ? static_cast<int>(options.height) : kHeadlessHeight);
}

// The last frame drawn, whether the run ended at the frame limit, by the
// window closing or by the scripts ending the director; else why not.
void saveScreenshot(const std::string& path) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    if (!view->hasKeptFrame()) {
        std::fprintf(stderr, "lumira: no screenshot: no frame was drawn\n");
    } else if (!view->saveKeptFrameToPNG(path.c_str())) {
        std::fprintf(stderr, "lumira: cannot write the screenshot to '%s'\n", path.c_str());
    }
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

    if (!openView(options, options.headless || !hasDisplay())) {
        std::fprintf(stderr, "lumira: cannot make a GLES2 surface\n");
        return 1;
    }

    app->setFrameLimit(options.frames);
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->keepLastFrame(!options.screenshot.empty());

    int status = app->run();
    if (status != 0) {
        std::fprintf(stderr, "lumira: the first script (luaScript/controller) did not run; see the error above\n");
    } else if (options.failOnScriptError && scriptErrorCount() > 0) {
        std::fprintf(stderr, "lumira: %u script error(s) during the run\n", scriptErrorCount());
        status = 3;
    }

    if (!options.screenshot.empty()) {
        saveScreenshot(std::filesystem::absolute(options.screenshot, ec).string());
        view->keepLastFrame(false);
    }
    // Closing the Lua state lets its collectors free what scripts held.
    CCScriptEngineManager::sharedManager()->removeScriptEngine();
    CCPoolManager::sharedPoolManager()->pop();
    return status;
}

}  // namespace lumira
