// A rectangle of a texture that a sprite shows: where it lies in the
// texture (possibly turned 90 degrees clockwise, as sheet packers store
// frames), and where the trimmed rectangle sits in the original image.
// Rectangles, offsets and sizes come in points and in pixels.
#pragma once

#include <string>

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"

namespace cocos2d {

class CCTexture2D;

class CCSpriteFrame : public CCObject {
public:
    CCSpriteFrame() = default;
    ~CCSpriteFrame() override;

    // A frame of an image file, loaded when the texture is first asked for.
    // rect in points.
    static CCSpriteFrame* create(const char* filename, const CCRect& rect);
    // rect, offset and originalSize in pixels.
    static CCSpriteFrame* create(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);
    static CCSpriteFrame* createWithTexture(CCTexture2D* pobTexture, const CCRect& rect);
    static CCSpriteFrame* createWithTexture(CCTexture2D* pobTexture, const CCRect& rect, bool rotated,
                                            const CCPoint& offset, const CCSize& originalSize);

    bool initWithTexture(CCTexture2D* pobTexture, const CCRect& rect);
    bool initWithTextureFilename(const char* filename, const CCRect& rect);
    bool initWithTexture(CCTexture2D* pobTexture, const CCRect& rect, bool rotated, const CCPoint& offset,
                         const CCSize& originalSize);
    bool initWithTextureFilename(const char* filename, const CCRect& rect, bool rotated, const CCPoint& offset,
                                 const CCSize& originalSize);

    const CCRect& getRectInPixels() const { return m_obRectInPixels; }
    void setRectInPixels(const CCRect& rectInPixels);
    bool isRotated() const { return m_bRotated; }
    void setRotated(bool bRotated) { m_bRotated = bRotated; }
    const CCRect& getRect() const { return m_obRect; }
    void setRect(const CCRect& rect);
    const CCPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    void setOffsetInPixels(const CCPoint& offsetInPixels);
    const CCSize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    void setOriginalSizeInPixels(const CCSize& sizeInPixels) { m_obOriginalSizeInPixels = sizeInPixels; }
    const CCSize& getOriginalSize() const { return m_obOriginalSize; }
    void setOriginalSize(const CCSize& sizeInPixels) { m_obOriginalSize = sizeInPixels; }
    // The frame's texture; a frame made from a file name loads it here
    // (null when the image cannot be loaded).
    CCTexture2D* getTexture();
    void setTexture(CCTexture2D* pobTexture);
    const CCPoint& getOffset() const { return m_obOffset; }
    void setOffset(const CCPoint& offsets);

    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    CCPoint m_obOffset;
    CCSize m_obOriginalSize;
    CCRect m_obRectInPixels;
    bool m_bRotated = false;
    CCRect m_obRect;
    CCPoint m_obOffsetInPixels;
    CCSize m_obOriginalSizeInPixels;
    CCTexture2D* m_pobTexture = nullptr;
    std::string m_strTextureFilename;
};

}  // namespace cocos2d
