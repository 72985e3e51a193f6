#include "grids/frame_grabber.h"

#include "engine/CCPlatformMacros.h"
#include "engine/ccGLStateCache.h"

namespace cocos2d::detail {

FrameGrabber::~FrameGrabber() { release(); }

void FrameGrabber::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
    if (texture_ && ownsTexture_) ccGLDeleteTexture(texture_);
    texture_ = 0;
    width_ = height_ = 0;
}

void FrameGrabber::useTexture(GLuint name, int width, int height) {
    release();
    ownsTexture_ = name == 0;
    if (!ownsTexture_) {
        texture_ = name;
        width_ = width;
        height_ = height;
    }
}

void FrameGrabber::setNearest(bool nearest) {
    nearest_ = nearest;
    if (!texture_ || !ownsTexture_ || textureNearest_ == nearest) return;
    ccGLBindTexture2D(texture_);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    textureNearest_ = nearest;
}

bool FrameGrabber::begin() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFbo_);
    glGetIntegerv(GL_VIEWPORT, previousViewport_);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previousClear_);
    if (ownsTexture_) {
        const int w = previousViewport_[2] > 0 ? previousViewport_[2] : 1;
        const int h = previousViewport_[3] > 0 ? previousViewport_[3] : 1;
        if (!texture_ || w != width_ || h != height_) {
            if (texture_) ccGLDeleteTexture(texture_);
            glGenTextures(1, &texture_);
            ccGLBindTexture2D(texture_);
            const GLint filter = nearest_ ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            textureNearest_ = nearest_;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            width_ = w;
            height_ = h;
            if (fbo_) glDeleteFramebuffers(1, &fbo_);
            fbo_ = 0;
        }
    }
    if (!texture_) return false;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            CCLog("cocos2d: grid: the render target was refused");
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo_));
            glDeleteFramebuffers(1, &fbo_);
            fbo_ = 0;
            return false;
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    active_ = true;
    return true;
}

void FrameGrabber::end() {
    if (!active_) return;
    active_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFbo_));
    glViewport(previousViewport_[0], previousViewport_[1], previousViewport_[2], previousViewport_[3]);
    glClearColor(previousClear_[0], previousClear_[1], previousClear_[2], previousClear_[3]);
}

}  // namespace cocos2d::detail
