// A text widget drawn by a CCLabelTTF: stretched to the widget size unless
// it ignores it (then its size is the text's), and, with touch scale
// change on, grown by 0.5 while pressed.
#pragma once

#include <string>

#include "engine/ccTypes.h"
#include "engine/gui/UIWidget.h"

namespace cocos2d {

class CCLabelTTF;

namespace ui {

class Label : public Widget {
public:
    Label();
    ~Label() override;
    CREATE_FUNC(Label)
    bool init() override;

    // The text operations are virtual: a label drawn by another renderer
    // (the rich-text label) takes them over, so the layout reader and the
    // scripts reach its renderer through a Label too.
    virtual void setText(const std::string& text);
    virtual const char* getStringValue();
    // In bytes.
    virtual int getStringLength();
    virtual void setFontSize(int size);
    int getFontSize() const { return m_nFontSize; }
    virtual void setFontName(const std::string& name);
    const char* getFontName() const { return m_strFontName.c_str(); }
    void setTouchScaleChangeEnabled(bool enabled) { m_bTouchScaleChangeEnabled = enabled; }
    bool isTouchScaleChangeEnabled() const { return m_bTouchScaleChangeEnabled; }
    virtual void setTextAreaSize(const CCSize& size);
    virtual CCSize getTextAreaSize();
    virtual void setTextHorizontalAlignment(CCTextAlignment alignment);
    virtual CCTextAlignment getTextHorizontalAlignment();
    virtual void setTextVerticalAlignment(CCVerticalTextAlignment alignment);
    virtual CCVerticalTextAlignment getTextVerticalAlignment();

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void clickScale(float scaleX, float scaleY);
    void labelScaleChangedWithSize();

    bool m_bTouchScaleChangeEnabled = false;
    float m_fNormalScaleValueX = 1;
    float m_fNormalScaleValueY = 1;
    std::string m_strFontName = "Thonburi";
    int m_nFontSize = 10;
    float m_fOnSelectedScaleOffset = 0.5f;
    CCLabelTTF* m_pLabelRenderer = nullptr;
};

}  // namespace ui
}  // namespace cocos2d
