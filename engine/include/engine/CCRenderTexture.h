// A texture that nodes are drawn into: between begin and end, visits draw
// into the texture instead of the screen, a node at (x, y) landing at (x, y)
// points of the texture from its bottom left. The texture shows through a
// sprite, the node's child, centred on the node.
//
// Sides are points, each at least 1 and at most what the GL takes (8192 at
// most); larger ones are refused. A begin inside a begin, and an end
// without one, change nothing and print one console line.
#pragma once

#include <GLES2/gl2.h>

#include <string>

#include "engine/CCNode.h"
#include "engine/CCTexture2D.h"

namespace cocos2d {

class CCImage;
class CCSprite;

typedef enum eImageFormat {
    kCCImageFormatJPEG = 0,
    kCCImageFormatPNG = 1,
} tCCImageFormat;

class CCRenderTexture : public CCNode {
public:
    // depthStencilFormat 0 gives no depth or stencil buffer; else a GL
    // renderbuffer format (GL_DEPTH_COMPONENT16, GL_DEPTH24_STENCIL8...).
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat);
    static CCRenderTexture* create(int w, int h, CCTexture2DPixelFormat eFormat);
    static CCRenderTexture* create(int w, int h);

    CCRenderTexture();
    ~CCRenderTexture() override;
    bool initWithWidthAndHeight(int w, int h, CCTexture2DPixelFormat eFormat, GLuint uDepthStencilFormat = 0);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depthValue);
    void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    void end();
    // The whole texture cleared to the colour.
    void clear(float r, float g, float b, float a);
    void clearDepth(float depthValue);
    void clearStencil(int stencilValue);

    CCSprite* getSprite() { return m_pSprite; }
    void setSprite(CCSprite* sprite);

    // The texture's pixels, rows from the top when flipImage (as files hold
    // them), else from the bottom; the caller owns the image. Null without a
    // texture.
    CCImage* newCCImage(bool flipImage = true);
    // PNG or JPEG by the name's extension. A relative name is written in the
    // writable folder.
    bool saveToFile(const char* szFilePath);
    // The format must match the name's extension (.png, .jpg or .jpeg).
    bool saveToFile(const char* name, tCCImageFormat format);

private:
    void releaseGL();
    // Where a name is written.
    std::string outputPath(const char* name);

    GLuint m_uFBO = 0;
    GLuint m_uDepthRenderBuffer = 0;
    GLint m_nOldFBO = 0;
    GLint m_oldViewport[4] = {0, 0, 0, 0};
    int m_nPixelsWide = 0;
    int m_nPixelsHigh = 0;
    bool m_bBegun = false;
    bool m_bHasStencil = false;
    CCTexture2D* m_pTexture = nullptr;
    CCSprite* m_pSprite = nullptr;
    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
};

}  // namespace cocos2d
