// A nine-slice sprite: an image (or sprite frame) cut by cap insets into
// corners that keep their size, edges that stretch along one axis and a
// centre that stretches along both, drawn at the preferred size (the node's
// content size). The anchor point is the centre by default.
//
// Insets are a rectangle inside the image (from its top left): its left
// and top are the widths of the left column and top row, its size the
// centre's. Empty insets take the middle third on each axis. A preferred
// size smaller than the corners squeezes the centre to nothing, never
// below.
#pragma once

#include "engine/CCNode.h"

namespace cocos2d {

class CCSprite;
class CCSpriteFrame;
class CCTexture2D;

namespace extension {

class CCScale9Sprite : public CCNodeRGBA {
public:
    CCScale9Sprite();
    ~CCScale9Sprite() override;

    static CCScale9Sprite* create();
    // rect in points, from the image's top left; the whole image without one.
    static CCScale9Sprite* create(const char* file, const CCRect& rect, const CCRect& capInsets);
    static CCScale9Sprite* create(const char* file, const CCRect& rect);
    static CCScale9Sprite* create(const CCRect& capInsets, const char* file);
    static CCScale9Sprite* create(const char* file);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame, const CCRect& capInsets);
    static CCScale9Sprite* createWithSpriteFrame(CCSpriteFrame* spriteFrame);
    static CCScale9Sprite* createWithSpriteFrameName(const char* name, const CCRect& capInsets);
    static CCScale9Sprite* createWithSpriteFrameName(const char* name);

    bool init() override;
    // Each (re)builds the slices from the source; the preferred size becomes
    // the source's size. False, leaving the sprite as it was, when the image
    // or frame cannot be had.
    virtual bool initWithFile(const char* file, const CCRect& rect, const CCRect& capInsets);
    virtual bool initWithFile(const char* file, const CCRect& rect);
    virtual bool initWithFile(const CCRect& capInsets, const char* file);
    virtual bool initWithFile(const char* file);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, const CCRect& capInsets);
    virtual bool initWithSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* name, const CCRect& capInsets);
    virtual bool initWithSpriteFrameName(const char* name);
    // rect in points (turned as the texture stores it when rotated).
    virtual bool initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated, const CCRect& capInsets);

    // A new nine-slice sprite of the same source with other insets.
    CCScale9Sprite* resizableSpriteWithCapInsets(const CCRect& capInsets);
    // Shows another frame, keeping the insets.
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);

    void setContentSize(const CCSize& size) override;
    void setPreferredSize(const CCSize& size);
    const CCSize& getPreferredSize() const { return m_preferredSize; }
    void setCapInsets(const CCRect& capInsets);
    const CCRect& getCapInsets() const { return m_capInsets; }
    const CCSize& getOriginalSize() const { return m_originalSize; }
    void setInsetLeft(float value);
    void setInsetTop(float value);
    void setInsetRight(float value);
    void setInsetBottom(float value);
    float getInsetLeft() const { return m_insetLeft; }
    float getInsetTop() const { return m_insetTop; }
    float getInsetRight() const { return m_insetRight; }
    float getInsetBottom() const { return m_insetBottom; }

    void visit() override;
    void setColor(const ccColor3B& color) override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void setOpacity(GLubyte opacity) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override { return m_bOpacityModifyRGB; }

    // Whether slices exist (a source was loaded).
    bool isLoaded() const { return m_slices[4] != nullptr; }
    // The nine slice sprites, row by row from the top left; null before a
    // source is loaded.
    CCSprite* getSlice(int index) const { return index >= 0 && index < 9 ? m_slices[index] : nullptr; }

protected:
    void buildSlices();
    void removeSlices();
    void updatePositions();
    void updateInsetsFromSides();
    void applyColourToSlices();

    CCTexture2D* m_pTexture = nullptr;  // retained
    CCRect m_sourceRect;                // points, as the texture stores it
    bool m_bRotated = false;
    CCSize m_originalSize;
    CCSize m_preferredSize;
    CCRect m_capInsets;
    CCRect m_capInsetsInternal;
    float m_insetLeft = 0;
    float m_insetTop = 0;
    float m_insetRight = 0;
    float m_insetBottom = 0;
    bool m_bPositionsAreDirty = false;
    bool m_bOpacityModifyRGB = false;
    // Row by row from the top left; retained children, null before a source.
    CCSprite* m_slices[9] = {};
};

}  // namespace extension
}  // namespace cocos2d
