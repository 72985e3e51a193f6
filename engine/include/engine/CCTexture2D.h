// A GL texture made from an image or raw pixels. Sizes are refused when a
// side is 0 or beyond GL_MAX_TEXTURE_SIZE; textures need not be powers of
// two (they are then clamped at the edges and have no mipmaps).
#pragma once

#include <GLES2/gl2.h>

#include <string>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCImage;
class CCGLProgram;

namespace detail {
struct PvrTexture;
}

enum CCTexture2DPixelFormat {
    kCCTexture2DPixelFormat_RGBA8888,
    kCCTexture2DPixelFormat_RGB888,
    kCCTexture2DPixelFormat_RGB565,
    kCCTexture2DPixelFormat_A8,
    kCCTexture2DPixelFormat_I8,
    kCCTexture2DPixelFormat_AI88,
    kCCTexture2DPixelFormat_RGBA4444,
    kCCTexture2DPixelFormat_RGB5A1,
    kCCTexture2DPixelFormat_PVRTC4,
    kCCTexture2DPixelFormat_PVRTC2,
    kCCTexture2DPixelFormat_Default = kCCTexture2DPixelFormat_RGBA8888,
};

struct ccTexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
};

class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    ~CCTexture2D() override;

    const char* description();

    // Uploads pixelsWide x pixelsHigh pixels of the format (rows from the
    // top); contentSize is in points. False for a missing buffer, a format
    // that cannot be uploaded, or a refused size.
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // The image's pixels in the default alpha format (images with alpha) or
    // RGB888 (images without); premultiplied when the image is.
    bool initWithImage(CCImage* uiImage);
    // A PowerVR texture file (.pvr, or one inside CCZ or gzip data) found
    // along the search paths, read through the decrypting reader, with its
    // mipmap levels. Its pixel format is kept: RGBA8888, BGRA8888 (as
    // RGBA8888), RGBA4444, RGB5A1, RGB565, RGB888, A8, I8 and AI88; PVRTC
    // only where the GL has GL_IMG_texture_compression_pvrtc, else it is
    // refused with one console line. False, with one console line, for a
    // broken or unsupported file.
    bool initWithPVRFile(const char* file);
    // Takes over a PVR file read elsewhere (the texture cache's loading
    // thread).
    bool initWithPVRTexture(detail::PvrTexture& pvr);
    // Whether the colours of legacy PVR files (whose header cannot say) are
    // premultiplied; version 3 files say it themselves. Off by default.
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    // Text drawn by the text engine into premultiplied RGBA, each side capped
    // at GL_MAX_TEXTURE_SIZE. Sizes are pixels; dimensions of 0 leave that
    // side to the text; an unknown font name draws in the default face.
    // False for a null or empty text, or when there is nothing to upload to.
    bool initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                        CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment);
    bool initWithString(const char* text, const char* fontName, float fontSize);
    // With the definition's fill, stroke and shadow as well.
    bool initWithString(const char* text, ccFontDefinition* textDefinition);

    // Draws the texture with its own program at a point or over a rectangle
    // of the current model-view space.
    void drawAtPoint(const CCPoint& point);
    void drawInRect(const CCRect& rect);

    void setTexParameters(ccTexParams* texParams);
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    // Only for power-of-two textures; others keep none, with one console
    // line.
    void generateMipmap();

    unsigned int bitsPerPixelForFormat();
    unsigned int bitsPerPixelForFormat(CCTexture2DPixelFormat format);
    const char* stringForFormat();

    // The format initWithImage uses for images with alpha.
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();

    CCTexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
    unsigned int getPixelsWide() const { return m_uPixelsWide; }
    unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    GLuint getName() const { return m_uName; }
    // The content in points and in pixels.
    CCSize getContentSize();
    const CCSize& getContentSizeInPixels() { return m_tContentSize; }
    GLfloat getMaxS() const { return m_fMaxS; }
    void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    GLfloat getMaxT() const { return m_fMaxT; }
    void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() const { return m_bHasMipmaps; }
    CCGLProgram* getShaderProgram() { return m_pShaderProgram; }
    void setShaderProgram(CCGLProgram* program);

    // The largest texture side GL accepts (0 without a GL context).
    static int maxTextureSize();

private:
    bool initWithText(const char* text, const ccFontDefinition& definition, float fontSize);

    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_Default;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    GLuint m_uName = 0;
    GLfloat m_fMaxS = 0;
    GLfloat m_fMaxT = 0;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bHasMipmaps = false;
    CCGLProgram* m_pShaderProgram = nullptr;
    std::string m_description;
};

}  // namespace cocos2d
