#include "engine/CCImage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "crypto/xxtea.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "platform/image_codecs.h"

namespace cocos2d {

namespace {

// The file's extension in lower case, with its dot ("" without one).
std::string lowerExtension(const char* path) {
    const std::string name(path);
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string extension = name.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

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
    std::vector<unsigned char> bytes;
    if (!detail::readFileDecrypted(fullpath, CCFileCrypto::sharedFileCrypto()->getKeyAndSign(), bytes) ||
        bytes.size() > 0x7FFFFFFF) {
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
    // The bytes tell the format: a JPEG named .png loads all the same.
    detail::DecodedImage decoded;
    return detail::decodeImage(bytes, static_cast<size_t>(nDataLen), decoded) && initWithDecodedImage(decoded);
}

bool CCImage::initWithDecodedImage(detail::DecodedImage& decoded) {
    if (!decoded.pixels || decoded.width == 0 || decoded.height == 0 || decoded.width > detail::kMaxImageSide ||
        decoded.height > detail::kMaxImageSide) {
        return false;
    }
    m_pData = std::move(decoded.pixels);
    m_nWidth = static_cast<unsigned short>(decoded.width);
    m_nHeight = static_cast<unsigned short>(decoded.height);
    m_nBitsPerComponent = 8;
    m_bHasAlpha = decoded.hasAlpha;
    m_bPreMulti = decoded.hasAlpha && decoded.premultiplied;
    return true;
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

bool CCImage::saveToFile(const char* pszFilePath, bool bIsToRGB) {
    if (!pszFilePath || !m_pData || m_nWidth == 0 || m_nHeight == 0) {
        return false;
    }
    const std::string extension = lowerExtension(pszFilePath);
    const bool jpeg = extension == ".jpg" || extension == ".jpeg";
    if (!jpeg && extension != ".png") {
        CCLog("cocos2d: CCImage: cannot save %s: only .png, .jpg and .jpeg are written", pszFilePath);
        return false;
    }
    const int inChannels = m_bHasAlpha ? 4 : 3;
    // A JPEG has no alpha.
    const bool writeAlpha = m_bHasAlpha && !bIsToRGB && !jpeg;
    const int outChannels = writeAlpha ? 4 : 3;
    const size_t count = static_cast<size_t>(m_nWidth) * m_nHeight;
    std::vector<unsigned char> pixels(count * static_cast<size_t>(outChannels));
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(&pixels[i * outChannels], m_pData.get() + i * inChannels, static_cast<size_t>(outChannels));
    }
    // Files hold straight alpha: a premultiplied image written with its alpha
    // would come back darker at every edge. Without alpha the colour is the
    // image over black, which premultiplied pixels already are.
    if (writeAlpha && m_bPreMulti) {
        for (size_t i = 0; i < count; ++i) {
            unsigned char* p = &pixels[i * 4];
            const unsigned a = p[3];
            for (int c = 0; c < 3; ++c) {
                p[c] = a == 0 ? 0 : static_cast<unsigned char>(std::min(255u, (p[c] * 255u + a / 2) / a));
            }
        }
    }
    // Quality 90 keeps flat colours and gradients within a few steps.
    return jpeg ? detail::writeJpeg(pszFilePath, pixels.data(), m_nWidth, m_nHeight, outChannels, 90)
                : detail::writePng(pszFilePath, pixels.data(), m_nWidth, m_nHeight, outChannels);
}

}  // namespace cocos2d
