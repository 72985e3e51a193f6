// Headless drawing: a GLES2 context on Mesa's surfaceless EGL platform, with
// a framebuffer object (RGBA8 colour, 24-bit depth with 8-bit stencil) as the
// drawing target.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "engine/CCPlatformMacros.h"
#include "platform/gl_surface.h"

namespace cocos2d {
namespace {

// One context per process, made at the first headless surface and kept: the
// engine's programs and textures live in it, so every later surface (a test
// case's, a resized frame's) shares them.
struct HeadlessContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;

    bool ensure() {
        if (context != EGL_NO_CONTEXT) {
            return true;
        }
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) {
            CCLog("EGL: no surfaceless display (0x%x)", eglGetError());
            return false;
        }
        EGLint major = 0;
        EGLint minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            CCLog("EGL: cannot initialise the surfaceless display (0x%x)", eglGetError());
            display = EGL_NO_DISPLAY;
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            CCLog("EGL: no OpenGL ES");
            return false;
        }
        const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
            config = nullptr;  // a context without a config still works with surfaceless
        }
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
        if (context == EGL_NO_CONTEXT) {
            CCLog("EGL: cannot create a GLES2 context (0x%x)", eglGetError());
            return false;
        }
        // The driver's threads (drawing, shader cache) end with the display:
        // end them before the process exits, so that nothing is running (or
        // half gone) while exit-time checks such as the leak checker walk
        // the threads.
        std::atexit(&HeadlessContext::terminateAtExit);
        return true;
    }

    static void terminateAtExit();

    bool makeCurrent() {
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            CCLog("EGL: cannot make the context current (0x%x)", eglGetError());
            return false;
        }
        return true;
    }
};

HeadlessContext& headlessContext() {
    static HeadlessContext s;
    return s;
}

// Keeps the loaded GL drivers mapped after the display is terminated: the
// process is ending, and a driver unloaded now would leave what it still
// holds unreachable (the leak checker would report it).
int pinDriver(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

void HeadlessContext::terminateAtExit() {
    HeadlessContext& ctx = headlessContext();
    if (ctx.display == EGL_NO_DISPLAY) return;
    dl_iterate_phdr(&pinDriver, nullptr);
    eglMakeCurrent(ctx.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (ctx.context != EGL_NO_CONTEXT) eglDestroyContext(ctx.display, ctx.context);
    eglTerminate(ctx.display);
    eglReleaseThread();
    ctx.context = EGL_NO_CONTEXT;
    ctx.display = EGL_NO_DISPLAY;
}

class HeadlessSurface : public GLSurface {
public:
    ~HeadlessSurface() override {
        if (headlessContext().makeCurrent()) {
            deleteFramebuffer();
        }
    }

    bool init(int width, int height) {
        HeadlessContext& ctx = headlessContext();
        if (!ctx.ensure() || !ctx.makeCurrent()) {
            return false;
        }
        return resize(width, height);
    }

    bool headless() const override { return true; }

    void makeCurrent() override {
        headlessContext().makeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    }

    // The frame stays in the framebuffer object; finishing makes it readable.
    void swapBuffers() override { glFinish(); }

    bool resize(int width, int height) override {
        if (width <= 0 || height <= 0) {
            return false;
        }
        deleteFramebuffer();
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            CCLog("GL: incomplete headless framebuffer (0x%x)", status);
            return false;
        }
        width_ = width;
        height_ = height;
        glViewport(0, 0, width, height);
        return true;
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

private:
    void deleteFramebuffer() {
        if (framebuffer_) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer_);
            framebuffer_ = 0;
        }
        if (colour_) {
            glDeleteRenderbuffers(1, &colour_);
            colour_ = 0;
        }
        if (depthStencil_) {
            glDeleteRenderbuffers(1, &depthStencil_);
            depthStencil_ = 0;
        }
    }

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace

std::unique_ptr<GLSurface> createHeadlessSurface(int width, int height) {
    auto surface = std::make_unique<HeadlessSurface>();
    if (!surface->init(width, height)) {
        return nullptr;
    }
    return surface;
}

}  // namespace cocos2d
