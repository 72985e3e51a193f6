// Draws into a texture instead of the frame: the grids' (and the
// transitions') way to catch what a subtree draws. Small on purpose: one
// framebuffer object, one colour texture, the previous binding, viewport and
// clear colour put back at the end.
#pragma once

#include <GLES2/gl2.h>

namespace cocos2d::detail {

class FrameGrabber {
public:
    FrameGrabber() = default;
    ~FrameGrabber();
    FrameGrabber(const FrameGrabber&) = delete;
    FrameGrabber& operator=(const FrameGrabber&) = delete;

    // Grab into a texture the grabber does not own, of that many pixels
    // (0 goes back to a texture of its own).
    void useTexture(GLuint name, int width, int height);

    // Binds the framebuffer, sized like the present viewport (an own
    // texture is made or remade to that size), and clears it to transparent.
    // False, with one console line, when GL refuses the framebuffer.
    bool begin();
    // Back to the framebuffer, viewport and clear colour begin() found.
    void end();

    // Whether the own texture is sampled nearest instead of linear: for
    // draws that put every texel back on its own pixel, where both give the
    // same colours and nearest costs less. Left linear for a texture given.
    void setNearest(bool nearest);

    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    GLuint fbo_ = 0;
    GLuint texture_ = 0;
    bool ownsTexture_ = true;
    int width_ = 0;
    int height_ = 0;
    GLint previousFbo_ = 0;
    GLint previousViewport_[4] = {0, 0, 0, 0};
    GLfloat previousClear_[4] = {0, 0, 0, 0};
    bool active_ = false;
    bool nearest_ = false;
    // The filter the own texture has (its parameters are set when it changes).
    bool textureNearest_ = false;
};

}  // namespace cocos2d::detail
