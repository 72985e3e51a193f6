// The GL view of this platform: a GLFW window with a GLES2 context (RGBA8,
// depth 24, stencil 8) when a display exists, or, headless, a GLES2 context
// on Mesa's surfaceless EGL platform drawing into a framebuffer object of the
// frame size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/CCEGLViewProtocol.h"

namespace cocos2d {

class GLSurface;

class CCEGLView : public CCEGLViewProtocol {
public:
    // The one view; created (without a surface) on first use.
    static CCEGLView* sharedOpenGLView();
    static void purgeSharedOpenGLView();

    CCEGLView();
    ~CCEGLView() override;

    // Makes a headless surface of the given size in pixels. False (with a
    // console message) when EGL or GLES2 cannot be had.
    bool initHeadless(int width, int height);
    // Opens a window of the given size. False when there is no display.
    bool initWithWindow(const char* title, int width, int height);

    bool isOpenGLReady() override;
    void swapBuffers() override;
    // Releases the surface; the loop stops at its next turn.
    void end() override;
    void setFrameSize(float width, float height) override;

    // Window events; true once the window was asked to close or end() ran.
    void pollEvents();
    bool windowShouldClose() const;
    bool isHeadless() const;

    // The current drawing as RGBA rows, top row first. Call before
    // swapBuffers for a window (its back buffer is undefined afterwards).
    bool readPixels(std::vector<unsigned char>* rgba, int* width, int* height);
    // Reads the frame into a PNG file.
    bool saveFrameToPNG(const char* path);
    // Saves the next frame to the PNG file just before it is swapped.
    void captureNextFrame(const std::string& path) { m_capturePath = path; }
    // Keeps a copy of each frame just before it is swapped, so the last frame
    // drawn can be saved after the view or the director has ended.
    void keepLastFrame(bool keep);
    bool hasKeptFrame() const { return m_keptWidth > 0; }
    bool saveKeptFrameToPNG(const char* path) const;

private:
    std::unique_ptr<GLSurface> m_surface;
    bool m_bEnded = false;
    std::string m_capturePath;
    bool m_bKeepLastFrame = false;
    std::vector<unsigned char> m_keptFrame;
    int m_keptWidth = 0;
    int m_keptHeight = 0;
};

}  // namespace cocos2d
