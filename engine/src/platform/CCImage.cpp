#include "engine/CCImage.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"

namespace cocos2d {

namespace {

// Largest side we accept: the texture limit of the devices the game runs on.
// A larger image could never be drawn, and a PNG header of a few bytes must
// not make us allocate gigabytes for its pixels.
constexpr png_uint_32 kMaxSide = 8192;

}  // namespace

CCImage::~CCImage() = default;

bool CCImage::initWithImageFile(const char* strPath, EImageFormat imageType) {
    if (!strPath) {
        return false;
    }
    const std::string fullPath = CCFileUtils::sharedFileUtils()->fullPathForFilename(strPath);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(fullPath.c_str(), "rb", &size));
    if (!data || size == 0 || size > 0x7FFFFFFF) {
        return false;
    }
    return initWithImageData(data.get(), static_cast<int>(size), imageType, 0, 0, 8);
}

bool CCImage::initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType) {
    if (!fullpath) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(fullpath, "rb"), &std::fclose);
    if (!file) {
        return false;
    }
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) {
        return false;
    }
    return initWithImageData(bytes.data(), static_cast<int>(bytes.size()), imageType, 0, 0, 8);
}

bool CCImage::initWithImageData(void* pData, int nDataLen, EImageFormat eFmt, int nWidth, int nHeight,
                                int nBitsPerComponent) {
    if (!pData || nDataLen <= 0) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(pData);
    if (eFmt == kFmtRawData) {
        return initWithRawData(bytes, nDataLen, nWidth, nHeight, nBitsPerComponent);
    }
    const bool pngSignature = nDataLen >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
    if (eFmt == kFmtPng || (eFmt == kFmtUnKnown && pngSignature)) {
        return pngSignature && initWithPngData(bytes, nDataLen);
    }
    return false;
}

bool CCImage::initWithRawData(const unsigned char* pData, int nDataLen, int nWidth, int nHeight,
                              int nBitsPerComponent) {
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 0xFFFF || nHeight > 0xFFFF || nBitsPerComponent != 8) {
        return false;
    }
    const size_t size = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) * 4;
    if (static_cast<size_t>(nDataLen) < size) {
        return false;
    }
    m_pData = std::make_unique<unsigned char[]>(size);
    std::memcpy(m_pData.get(), pData, size);
    m_nWidth = static_cast<unsigned short>(nWidth);
    m_nHeight = static_cast<unsigned short>(nHeight);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = true;
    m_bPreMulti = false;
    return true;
}

bool CCImage::initWithPngData(const unsigned char* pData, int nDataLen) {
    // libpng's simplified interface: no setjmp in our code.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, pData, static_cast<size_t>(nDataLen))) {
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Decoded in place and not cleared first: a file that ends early touches
    // only the rows it has.
    std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[PNG_IMAGE_SIZE(image)]);
    if (!pixels || !png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    m_pData = std::move(pixels);
    m_nWidth = static_cast<unsigned short>(image.width);
    m_nHeight = static_cast<unsigned short>(image.height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = alpha;
    m_bPreMulti = false;
    if (m_bHasAlpha) {
        // Textures are drawn with premultiplied alpha.
        const size_t count = static_cast<size_t>(m_nWidth) * m_nHeight;
        for (size_t i = 0; i < count; ++i) {
            unsigned char* p = m_pData.get() + i * 4;
            const unsigned a = p[3];
            p[0] = static_cast<unsigned char>((p[0] * a + 127) / 255);
            p[1] = static_cast<unsigned char>((p[1] * a + 127) / 255);
            p[2] = static_cast<unsigned char>((p[2] * a + 127) / 255);
        }
        m_bPreMulti = true;
    }
    return true;
}

bool CCImage::saveToFile(const char* pszFilePath, bool bIsToRGB) {
    if (!pszFilePath || !m_pData || m_nWidth == 0 || m_nHeight == 0) {
        return false;
    }
    const int inChannels = m_bHasAlpha ? 4 : 3;
    const bool writeAlpha = m_bHasAlpha && !bIsToRGB;
    const int outChannels = writeAlpha ? 4 : 3;
    std::vector<unsigned char> pixels(static_cast<size_t>(m_nWidth) * m_nHeight * outChannels);
    const size_t count = static_cast<size_t>(m_nWidth) * m_nHeight;
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(&pixels[i * outChannels], m_pData.get() + i * inChannels, static_cast<size_t>(outChannels));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = m_nWidth;
    image.height = m_nHeight;
    image.format = writeAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const int ok = png_image_write_to_file(&image, pszFilePath, 0, pixels.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace cocos2d
