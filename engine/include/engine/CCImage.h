// Decoded images: 8 bits per component, RGBA (or RGB) rows from the top.
#pragma once

#include <memory>

#include "engine/CCObject.h"

namespace cocos2d {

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
    // Reads a full path plainly (for loading off the main thread).
    bool initWithImageFileThreadSafe(const char* fullpath, EImageFormat imageType = kFmtPng);
    // Decodes PNG data (kFmtPng, or kFmtUnKnown with a PNG signature), or takes
    // raw RGBA8 pixels of nWidth x nHeight (kFmtRawData). Other formats are
    // not supported and give false.
    bool initWithImageData(void* pData, int nDataLen, EImageFormat eFmt = kFmtUnKnown, int nWidth = 0, int nHeight = 0,
                           int nBitsPerComponent = 8);

    unsigned char* getData() { return m_pData.get(); }
    int getDataLen() const { return m_nWidth * m_nHeight; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }
    unsigned short getWidth() const { return m_nWidth; }
    unsigned short getHeight() const { return m_nHeight; }
    int getBitsPerComponent() const { return m_nBitsPerComponent; }

    // Writes a PNG file (RGB when bIsToRGB, else RGBA when the image has alpha).
    bool saveToFile(const char* pszFilePath, bool bIsToRGB = true);

protected:
    bool initWithPngData(const unsigned char* pData, int nDataLen);
    bool initWithRawData(const unsigned char* pData, int nDataLen, int nWidth, int nHeight, int nBitsPerComponent);

    std::unique_ptr<unsigned char[]> m_pData;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
};

}  // namespace cocos2d
