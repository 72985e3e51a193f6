// Decoded images: 8 bits per component, RGBA (or RGB) rows from the top,
// from PNG, JPEG, TIFF and WebP files or raw pixels.
#pragma once

#include <memory>

#include "engine/CCObject.h"

namespace cocos2d {

namespace detail {
struct DecodedImage;
}

class CCImage : public CCObject {
public:
    CCImage() = default;
    ~CCImage() override;

    enum EImageFormat { kFmtJpg = 0, kFmtPng, kFmtTiff, kFmtWebp, kFmtRawData, kFmtUnKnown };

    enum ETextAlign {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    // Reads the file found along the search paths through the decrypting
    // reader, so it may be plain or encrypted.
    bool initWithImageFile(const char* strPath, EImageFormat imageType = kFmtPng);
    // Reads a full path, plain or encrypted, without the search paths (for
    // loading off the main thread while the key stays as it is).
    bool initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType = kFmtPng);
    // Decodes PNG, JPEG, TIFF or WebP data, whichever the bytes' signature
    // says (the format given is only a hint), or takes raw RGBA8 pixels of
    // nWidth x nHeight (kFmtRawData). Images with alpha are premultiplied.
    // False, with one console line, for anything else, for broken data, and
    // for a side of 0 or past 8192.
    bool initWithImageData(void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0, int nHeight = 0,
                           int nBitsPerComponent = 8);
    // Takes over pixels decoded elsewhere (the texture cache's loading
    // thread).
    bool initWithDecodedImage(detail::DecodedImage& decoded);

    unsigned char* getData() { return m_pData.get(); }
    int getDataLen() const { return m_nWidth * m_nHeight; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }
    unsigned short getWidth() const { return m_nWidth; }
    unsigned short getHeight() const { return m_nHeight; }
    int getBitsPerComponent() const { return m_nBitsPerComponent; }

    // Writes a PNG (.png) or JPEG (.jpg, .jpeg, quality 90) file by the
    // name's extension, any case; other names are refused. A PNG is RGB when
    // bIsToRGB, else RGBA when the image has alpha (straight alpha, as files
    // hold it); a JPEG is always RGB.
    bool saveToFile(const char* pszFilePath, bool bIsToRGB = true);

protected:
    bool initWithRawData(const unsigned char* pData, int nDataLen, int nWidth, int nHeight, int nBitsPerComponent);

    std::unique_ptr<unsigned char[]> m_pData;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
};

}  // namespace cocos2d
