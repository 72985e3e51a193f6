#include "engine/CCTexture2D.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/CCGLProgram.h"
#include "engine/CCImage.h"
#include "engine/CCShaderCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "gl/texture_pvr.h"
#include "labels/label_bitmap.h"

namespace cocos2d {

namespace {

CCTexture2DPixelFormat s_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_Default;
bool s_PVRHaveAlphaPremultiplied = false;

// GL_IMG_texture_compression_pvrtc's formats.
constexpr GLenum kPVRTC4RGB = 0x8C00;
constexpr GLenum kPVRTC2RGB = 0x8C01;
constexpr GLenum kPVRTC4RGBA = 0x8C02;
constexpr GLenum kPVRTC2RGBA = 0x8C03;

bool glHasExtension(const char* name) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!extensions) return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name)) {
        if ((p == extensions || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    }
    return false;
}

bool isPowerOfTwo(unsigned int v) { return v != 0 && (v & (v - 1)) == 0; }

// The GL format and type of an uncompressed pixel format.
bool glFormatFor(CCTexture2DPixelFormat pixelFormat, GLenum* format, GLenum* type) {
    *type = GL_UNSIGNED_BYTE;
    switch (pixelFormat) {
        case kCCTexture2DPixelFormat_RGBA8888:
            *format = GL_RGBA;
            return true;
        case kCCTexture2DPixelFormat_RGB888:
            *format = GL_RGB;
            return true;
        case kCCTexture2DPixelFormat_RGBA4444:
            *format = GL_RGBA;
            *type = GL_UNSIGNED_SHORT_4_4_4_4;
            return true;
        case kCCTexture2DPixelFormat_RGB5A1:
            *format = GL_RGBA;
            *type = GL_UNSIGNED_SHORT_5_5_5_1;
            return true;
        case kCCTexture2DPixelFormat_RGB565:
            *format = GL_RGB;
            *type = GL_UNSIGNED_SHORT_5_6_5;
            return true;
        case kCCTexture2DPixelFormat_AI88:
            *format = GL_LUMINANCE_ALPHA;
            return true;
        case kCCTexture2DPixelFormat_A8:
            *format = GL_ALPHA;
            return true;
        case kCCTexture2DPixelFormat_I8:
            *format = GL_LUMINANCE;
            return true;
        default:
            return false;
    }
}

// Converts 8-bit RGBA (channels 4) or RGB (channels 3) pixels to a format.
std::vector<unsigned char> convertPixels(const unsigned char* in, size_t count, int channels,
                                         CCTexture2DPixelFormat format) {
    std::vector<unsigned char> out;
    auto pixel = [&](size_t i, unsigned char* rgba) {
        const unsigned char* p = in + i * static_cast<size_t>(channels);
        rgba[0] = p[0];
        rgba[1] = p[1];
        rgba[2] = p[2];
        rgba[3] = channels == 4 ? p[3] : 255;
    };
    unsigned char c[4];
    switch (format) {
        case kCCTexture2DPixelFormat_RGBA8888:
            out.resize(count * 4);
            for (size_t i = 0; i < count; ++i) {
                pixel(i, &out[i * 4]);
            }
            break;
        case kCCTexture2DPixelFormat_RGB888:
            out.resize(count * 3);
            for (size_t i = 0; i < count; ++i) {
                pixel(i, c);
                out[i * 3] = c[0];
                out[i * 3 + 1] = c[1];
                out[i * 3 + 2] = c[2];
            }
            break;
        case kCCTexture2DPixelFormat_RGB565:
        case kCCTexture2DPixelFormat_RGBA4444:
        case kCCTexture2DPixelFormat_RGB5A1:
            out.resize(count * 2);
            for (size_t i = 0; i < count; ++i) {
                pixel(i, c);
                uint16_t v;
                if (format == kCCTexture2DPixelFormat_RGB565) {
                    v = static_cast<uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3));
                } else if (format == kCCTexture2DPixelFormat_RGBA4444) {
                    v = static_cast<uint16_t>(((c[0] >> 4) << 12) | ((c[1] >> 4) << 8) | ((c[2] >> 4) << 4) |
                                              (c[3] >> 4));
                } else {
                    v = static_cast<uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 3) << 6) | ((c[2] >> 3) << 1) |
                                              (c[3] >> 7));
                }
                out[i * 2] = static_cast<unsigned char>(v & 0xFF);  // GL reads native (little-endian) shorts
                out[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
            }
            break;
        case kCCTexture2DPixelFormat_A8:
            out.resize(count);
            for (size_t i = 0; i < count; ++i) {
                pixel(i, c);
                out[i] = c[3];
            }
            break;
        case kCCTexture2DPixelFormat_I8:
        case kCCTexture2DPixelFormat_AI88:
            out.resize(count * (format == kCCTexture2DPixelFormat_I8 ? 1 : 2));
            for (size_t i = 0; i < count; ++i) {
                pixel(i, c);
                const unsigned char luminance =
                    static_cast<unsigned char>((c[0] * 299 + c[1] * 587 + c[2] * 114) / 1000);
                if (format == kCCTexture2DPixelFormat_I8) {
                    out[i] = luminance;
                } else {
                    out[i * 2] = luminance;
                    out[i * 2 + 1] = c[3];
                }
            }
            break;
        default:
            break;
    }
    return out;
}

}  // namespace

CCTexture2D::CCTexture2D() = default;

CCTexture2D::~CCTexture2D() {
    CC_SAFE_RELEASE(m_pShaderProgram);
    if (m_uName) {
        ccGLDeleteTexture(m_uName);
    }
}

int CCTexture2D::maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

const char* CCTexture2D::description() {
    char text[128];
    std::snprintf(text, sizeof text, "<CCTexture2D | Name = %u | Dimensions = %u x %u | Coordinates = (%.2f, %.2f)>",
                  m_uName, m_uPixelsWide, m_uPixelsHigh, m_fMaxS, m_fMaxT);
    m_description = text;
    return m_description.c_str();
}

CCSize CCTexture2D::getContentSize() { return CC_SIZE_PIXELS_TO_POINTS(m_tContentSize); }

void CCTexture2D::setShaderProgram(CCGLProgram* program) { ccSetRetained(m_pShaderProgram, program); }

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
    if (m_uName) {
        CCLog("cocos2d: CCTexture2D: already initialised");
        return false;
    }
    if (!data) {
        return false;
    }
    const unsigned int maxSize = static_cast<unsigned int>(maxTextureSize());
    if (pixelsWide == 0 || pixelsHigh == 0 || pixelsWide > maxSize || pixelsHigh > maxSize) {
        CCLog("cocos2d: WARNING: texture size %ux%u refused (limit %u)", pixelsWide, pixelsHigh, maxSize);
        return false;
    }
    GLenum format = 0;
    GLenum type = 0;
    if (!glFormatFor(pixelFormat, &format, &type)) {
        CCLog("cocos2d: CCTexture2D: pixel format %d cannot be uploaded", static_cast<int>(pixelFormat));
        return false;
    }
    const unsigned int bytesPerRow = pixelsWide * bitsPerPixelForFormat(pixelFormat) / 8;
    GLint alignment = 1;
    if (bytesPerRow % 8 == 0) {
        alignment = 8;
    } else if (bytesPerRow % 4 == 0) {
        alignment = 4;
    } else if (bytesPerRow % 2 == 0) {
        alignment = 2;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    glGenTextures(1, &m_uName);
    if (!m_uName) {
        return false;
    }
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        // drop errors of earlier calls
    }
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(pixelsWide),
                 static_cast<GLsizei>(pixelsHigh), 0, format, type, data);
    if (glGetError() != GL_NO_ERROR) {
        CCLog("cocos2d: CCTexture2D: GL refused a %ux%u texture", pixelsWide, pixelsHigh);
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
        return false;
    }

    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    m_fMaxS = contentSize.width / static_cast<float>(pixelsWide);
    m_fMaxT = contentSize.height / static_cast<float>(pixelsHigh);
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize, const CCSize& dimensions,
                                 CCTextAlignment hAlignment, CCVerticalTextAlignment vAlignment) {
    ccFontDefinition definition;
    definition.m_fontName = fontName ? fontName : "";
    definition.m_dimensions = dimensions;
    definition.m_alignment = hAlignment;
    definition.m_vertAlignment = vAlignment;
    return initWithText(text, definition, fontSize);
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize) {
    return initWithString(text, fontName, fontSize, CCSizeZero, kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop);
}

bool CCTexture2D::initWithString(const char* text, ccFontDefinition* textDefinition) {
    return textDefinition && initWithText(text, *textDefinition, static_cast<float>(textDefinition->m_fontSize));
}

bool CCTexture2D::initWithText(const char* text, const ccFontDefinition& definition, float fontSize) {
    if (!text || !*text || m_uName) {
        return false;
    }
    // Without a GL context there is nothing to draw the text for.
    const int maxSide = maxTextureSize();
    if (maxSide <= 0) {
        return false;
    }
    detail::LabelBitmap bitmap;
    if (!detail::renderLabelBitmap(text, definition, fontSize, maxSide, bitmap)) {
        return false;
    }
    const auto width = static_cast<unsigned int>(bitmap.width);
    const auto height = static_cast<unsigned int>(bitmap.height);
    if (!initWithData(bitmap.pixels.get(), kCCTexture2DPixelFormat_RGBA8888, width, height,
                      CCSize(static_cast<float>(width), static_cast<float>(height)))) {
        return false;
    }
    m_bHasPremultipliedAlpha = true;
    return true;
}

bool CCTexture2D::initWithImage(CCImage* uiImage) {
    if (!uiImage || !uiImage->getData()) {
        CCLog("cocos2d: CCTexture2D: no image");
        return false;
    }
    const unsigned int width = uiImage->getWidth();
    const unsigned int height = uiImage->getHeight();
    const unsigned int maxSize = static_cast<unsigned int>(maxTextureSize());
    if (width == 0 || height == 0 || width > maxSize || height > maxSize) {
        CCLog("cocos2d: WARNING: image (%u x %u) is bigger than the supported %u x %u", width, height, maxSize,
              maxSize);
        return false;
    }
    const CCTexture2DPixelFormat format =
        uiImage->hasAlpha() ? s_defaultAlphaPixelFormat : kCCTexture2DPixelFormat_RGB888;
    const int channels = uiImage->hasAlpha() ? 4 : 3;
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<unsigned char> converted;
    const void* pixels = uiImage->getData();
    if (!((channels == 4 && format == kCCTexture2DPixelFormat_RGBA8888) ||
          (channels == 3 && format == kCCTexture2DPixelFormat_RGB888))) {
        converted = convertPixels(uiImage->getData(), count, channels, format);
        if (converted.empty()) {
            CCLog("cocos2d: CCTexture2D: cannot convert an image to format %d", static_cast<int>(format));
            return false;
        }
        pixels = converted.data();
    }
    if (!initWithData(pixels, format, width, height, CCSize(static_cast<float>(width), static_cast<float>(height)))) {
        return false;
    }
    m_bHasPremultipliedAlpha = uiImage->isPremultipliedAlpha();
    return true;
}

bool CCTexture2D::initWithPVRFile(const char* file) {
    if (!file || !*file) return false;
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(file);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    if (!data || size == 0) {
        CCLog("cocos2d: CCTexture2D: cannot read %s", file);
        return false;
    }
    std::vector<unsigned char> bytes(data.get(), data.get() + size);
    data.reset();
    detail::PvrTexture pvr;
    return detail::unwrapCompressed(bytes) && detail::parsePvr(std::move(bytes), pvr) && initWithPVRTexture(pvr);
}

bool CCTexture2D::initWithPVRTexture(detail::PvrTexture& pvr) {
    if (m_uName || pvr.levels.empty()) return false;
    const bool pvrtc =
        pvr.format == kCCTexture2DPixelFormat_PVRTC4 || pvr.format == kCCTexture2DPixelFormat_PVRTC2;
    if (pvrtc && !glHasExtension("GL_IMG_texture_compression_pvrtc")) {
        CCLog("cocos2d: CCTexture2D: PVRTC textures need GL_IMG_texture_compression_pvrtc, which this GL lacks");
        return false;
    }
    const CCSize size(static_cast<float>(pvr.width), static_cast<float>(pvr.height));
    const detail::PvrLevel& top = pvr.levels.front();
    if (!pvrtc) {
        if (!initWithData(pvr.bytes.data() + top.offset, pvr.format, pvr.width, pvr.height, size)) return false;
    } else {
        const unsigned int maxSize = static_cast<unsigned int>(maxTextureSize());
        if (pvr.width > maxSize || pvr.height > maxSize) {
            CCLog("cocos2d: WARNING: texture size %ux%u refused (limit %u)", pvr.width, pvr.height, maxSize);
            return false;
        }
        glGenTextures(1, &m_uName);
        if (!m_uName) return false;
        ccGLBindTexture2D(m_uName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_tContentSize = size;
        m_uPixelsWide = pvr.width;
        m_uPixelsHigh = pvr.height;
        m_ePixelFormat = pvr.format;
        m_fMaxS = 1;
        m_fMaxT = 1;
        setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
        for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
            // drop errors of earlier calls
        }
    }
    // Mipmaps only where GLES 2 takes them: power-of-two sides and every
    // level down to 1x1 (a texture whose chain stops short samples black).
    const bool pot = isPowerOfTwo(pvr.width) && isPowerOfTwo(pvr.height);
    const detail::PvrLevel& last = pvr.levels.back();
    const bool fullChain = pot && pvr.levels.size() > 1 && last.width == 1 && last.height == 1;
    const size_t levels = fullChain ? pvr.levels.size() : 1;
    // Smaller levels have shorter rows than the top level's alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ccGLBindTexture2D(m_uName);
    for (size_t i = pvrtc ? 0 : 1; i < levels; ++i) {
        const detail::PvrLevel& level = pvr.levels[i];
        const unsigned char* bytes = pvr.bytes.data() + level.offset;
        if (pvrtc) {
            const GLenum format = pvr.format == kCCTexture2DPixelFormat_PVRTC4
                                      ? (pvr.hasAlpha ? kPVRTC4RGBA : kPVRTC4RGB)
                                      : (pvr.hasAlpha ? kPVRTC2RGBA : kPVRTC2RGB);
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), format, static_cast<GLsizei>(level.width),
                                   static_cast<GLsizei>(level.height), 0, static_cast<GLsizei>(level.size), bytes);
        } else {
            GLenum format = 0;
            GLenum type = 0;
            glFormatFor(pvr.format, &format, &type);
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(format),
                         static_cast<GLsizei>(level.width), static_cast<GLsizei>(level.height), 0, format, type,
                         bytes);
        }
    }
    if (glGetError() != GL_NO_ERROR) {
        CCLog("cocos2d: CCTexture2D: GL refused a PVR texture of %ux%u", pvr.width, pvr.height);
        ccGLDeleteTexture(m_uName);
        m_uName = 0;
        return false;
    }
    m_bHasMipmaps = levels > 1;
    if (m_bHasMipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
    m_bHasPremultipliedAlpha = pvr.premultiplied < 0 ? s_PVRHaveAlphaPremultiplied : pvr.premultiplied == 1;
    return true;
}

void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    s_PVRHaveAlphaPremultiplied = haveAlphaPremultiplied;
}

void CCTexture2D::drawAtPoint(const CCPoint& point) {
    const float width = m_uPixelsWide * m_fMaxS;
    const float height = m_uPixelsHigh * m_fMaxT;
    drawInRect(CCRect(point.x, point.y, width, height));
}

void CCTexture2D::drawInRect(const CCRect& rect) {
    if (!m_uName || !m_pShaderProgram) return;
    const GLfloat coordinates[] = {0.0f, m_fMaxT, m_fMaxS, m_fMaxT, 0.0f, 0.0f, m_fMaxS, 0.0f};
    const GLfloat vertices[] = {rect.getMinX(), rect.getMinY(), rect.getMaxX(), rect.getMinY(),
                                rect.getMinX(), rect.getMaxY(), rect.getMaxX(), rect.getMaxY()};
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    m_pShaderProgram->use();
    m_pShaderProgram->setUniformsForBuiltins();
    ccGLBindTexture2D(m_uName);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CC_INCREMENT_GL_DRAWS(1);
}

void CCTexture2D::setTexParameters(ccTexParams* texParams) {
    if (!texParams || !m_uName) return;
    const bool pot = isPowerOfTwo(m_uPixelsWide) && isPowerOfTwo(m_uPixelsHigh);
    if (!pot && (texParams->wrapS != GL_CLAMP_TO_EDGE || texParams->wrapT != GL_CLAMP_TO_EDGE)) {
        CCLog("cocos2d: CCTexture2D: a texture of %ux%u pixels must be clamped at its edges", m_uPixelsWide,
              m_uPixelsHigh);
        return;
    }
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams->minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams->magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams->wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams->wrapT));
}

void CCTexture2D::setAntiAliasTexParameters() {
    if (!m_uName) return;
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void CCTexture2D::setAliasTexParameters() {
    if (!m_uName) return;
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_bHasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void CCTexture2D::generateMipmap() {
    if (!m_uName || !isPowerOfTwo(m_uPixelsWide) || !isPowerOfTwo(m_uPixelsHigh)) {
        CCLog("cocos2d: CCTexture2D: mipmaps need a power-of-two texture");
        return;
    }
    ccGLBindTexture2D(m_uName);
    glGenerateMipmap(GL_TEXTURE_2D);
    m_bHasMipmaps = true;
}

unsigned int CCTexture2D::bitsPerPixelForFormat(CCTexture2DPixelFormat format) {
    switch (format) {
        case kCCTexture2DPixelFormat_RGBA8888:
            return 32;
        case kCCTexture2DPixelFormat_RGB888:
            return 24;
        case kCCTexture2DPixelFormat_RGB565:
        case kCCTexture2DPixelFormat_RGBA4444:
        case kCCTexture2DPixelFormat_RGB5A1:
        case kCCTexture2DPixelFormat_AI88:
            return 16;
        case kCCTexture2DPixelFormat_A8:
        case kCCTexture2DPixelFormat_I8:
            return 8;
        case kCCTexture2DPixelFormat_PVRTC4:
            return 4;
        case kCCTexture2DPixelFormat_PVRTC2:
            return 2;
    }
    return 0;
}

unsigned int CCTexture2D::bitsPerPixelForFormat() { return bitsPerPixelForFormat(m_ePixelFormat); }

const char* CCTexture2D::stringForFormat() {
    switch (m_ePixelFormat) {
        case kCCTexture2DPixelFormat_RGBA8888:
            return "RGBA8888";
        case kCCTexture2DPixelFormat_RGB888:
            return "RGB888";
        case kCCTexture2DPixelFormat_RGB565:
            return "RGB565";
        case kCCTexture2DPixelFormat_RGBA4444:
            return "RGBA4444";
        case kCCTexture2DPixelFormat_RGB5A1:
            return "RGB5A1";
        case kCCTexture2DPixelFormat_AI88:
            return "AI88";
        case kCCTexture2DPixelFormat_A8:
            return "A8";
        case kCCTexture2DPixelFormat_I8:
            return "I8";
        case kCCTexture2DPixelFormat_PVRTC4:
            return "PVRTC4";
        case kCCTexture2DPixelFormat_PVRTC2:
            return "PVRTC2";
    }
    return nullptr;
}

void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) { s_defaultAlphaPixelFormat = format; }

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() { return s_defaultAlphaPixelFormat; }

}  // namespace cocos2d
