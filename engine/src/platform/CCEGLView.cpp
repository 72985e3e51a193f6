#include "engine/CCEGLView.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/CCDirector.h"
#include "engine/CCImage.h"
#include "platform/gl_surface.h"

namespace cocos2d {

namespace {
CCEGLView* s_pEglView = nullptr;
}

CCEGLView* CCEGLView::sharedOpenGLView() {
    if (!s_pEglView) {
        s_pEglView = new CCEGLView();
    }
    return s_pEglView;
}

void CCEGLView::purgeSharedOpenGLView() {
    CCEGLView* view = s_pEglView;
    s_pEglView = nullptr;
    if (view && CCDirector::sharedDirector()->getOpenGLView() == view) {
        CCDirector::sharedDirector()->setOpenGLView(nullptr);
    }
    delete view;
}

CCEGLView::CCEGLView() { m_szViewName = "Lumira"; }

CCEGLView::~CCEGLView() = default;

bool CCEGLView::initHeadless(int width, int height) {
    m_surface.reset();
    m_surface = createHeadlessSurface(width, height);
    if (!m_surface) {
        return false;
    }
    m_bEnded = false;
    CCEGLViewProtocol::setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

bool CCEGLView::initWithWindow(const char* title, int width, int height) {
    m_surface.reset();
    m_surface = createWindowSurface(title ? title : m_szViewName.c_str(), width, height);
    if (!m_surface) {
        return false;
    }
    m_surface->setTouchView(this);
    m_bEnded = false;
    CCEGLViewProtocol::setFrameSize(static_cast<float>(m_surface->width()), static_cast<float>(m_surface->height()));
    return true;
}

bool CCEGLView::isOpenGLReady() { return m_surface != nullptr; }

bool CCEGLView::isHeadless() const { return m_surface && m_surface->headless(); }

void CCEGLView::swapBuffers() {
    if (!m_surface) {
        return;
    }
    if (!m_capturePath.empty()) {
        const std::string path = m_capturePath;
        m_capturePath.clear();
        if (!saveFrameToPNG(path.c_str())) {
            CCLog("cannot save the frame to %s", path.c_str());
        }
    }
    if (m_bKeepLastFrame && !readPixels(&m_keptFrame, &m_keptWidth, &m_keptHeight)) {
        m_keptWidth = m_keptHeight = 0;
    }
    m_surface->swapBuffers();
}

void CCEGLView::keepLastFrame(bool keep) {
    m_bKeepLastFrame = keep;
    if (!keep) {
        m_keptFrame.clear();
        m_keptWidth = m_keptHeight = 0;
    }
}

void CCEGLView::end() {
    m_surface.reset();
    m_bEnded = true;
}

void CCEGLView::setFrameSize(float width, float height) {
    if (m_surface && !m_surface->resize(static_cast<int>(width), static_cast<int>(height))) {
        return;
    }
    CCEGLViewProtocol::setFrameSize(width, height);
}

void CCEGLView::pollEvents() {
    if (m_surface) {
        m_surface->pollEvents();
    }
}

bool CCEGLView::windowShouldClose() const { return m_bEnded || (m_surface && m_surface->shouldClose()); }

bool CCEGLView::readPixels(std::vector<unsigned char>* rgba, int* width, int* height) {
    if (!m_surface || !rgba) {
        return false;
    }
    const int w = m_surface->width();
    const int h = m_surface->height();
    if (w <= 0 || h <= 0) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    // GL rows start at the bottom; images start at the top.
    rgba->resize(bottomUp.size());
    for (int y = 0; y < h; ++y) {
        std::memcpy(rgba->data() + static_cast<size_t>(y) * rowBytes,
                    bottomUp.data() + static_cast<size_t>(h - 1 - y) * rowBytes, rowBytes);
    }
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
    return true;
}

namespace {

bool savePNG(const std::vector<unsigned char>& pixels, int w, int h, const char* path) {
    CCImage* image = new CCImage();
    const bool ok = image->initWithImageData(const_cast<unsigned char*>(pixels.data()), static_cast<int>(pixels.size()),
                                             CCImage::kFmtRawData, w, h, 8) &&
                    image->saveToFile(path, true);
    image->release();
    return ok;
}

}  // namespace

bool CCEGLView::saveFrameToPNG(const char* path) {
    std::vector<unsigned char> pixels;
    int w = 0;
    int h = 0;
    if (!path || !readPixels(&pixels, &w, &h)) {
        return false;
    }
    return savePNG(pixels, w, h, path);
}

bool CCEGLView::saveKeptFrameToPNG(const char* path) const {
    return path && hasKeptFrame() && savePNG(m_keptFrame, m_keptWidth, m_keptHeight, path);
}

}  // namespace cocos2d
