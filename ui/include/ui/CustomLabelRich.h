// A label widget whose text is rich-text markup, drawn by a CCRichLabelTTF
// renderer (see CCRichLabelTTF.h for the markup and its links).
//
// The renderer starts as CCRichLabelTTF::create() makes it ("Helvetica" 12,
// left, top); the widget's own font settings ("Thonburi" 10) reach it only
// through setFontName and setFontSize. The engine label's own renderer is
// never made: every text operation of Label, also called through a Label
// (by the layout reader, or by a script holding the widget as a Label),
// acts on the rich renderer.
//
// Like the engine's label, it stretches its renderer to the widget size
// unless it ignores it, and with touch scale change on grows it by 0.5 on
// each axis while pressed.
#pragma once

#include <string>

#include "engine/gui/UILabel.h"

namespace cocos2d {

class CCRichLabelTTF;

namespace ui {

class CustomLabelRich : public Label {
public:
    static CustomLabelRich* create();
    // The layout reader's factory: create().
    static CCObject* createInstance();
    bool init() override;

    // Markup; a new text rebuilds the links.
    void setText(const std::string& text) override;
    const char* getStringValue() override;
    // In bytes.
    int getStringLength() override;
    void setFontSize(int size) override;
    void setFontName(const std::string& name) override;
    void setTextAreaSize(const CCSize& size) override;
    CCSize getTextAreaSize() override;
    void setTextHorizontalAlignment(CCTextAlignment alignment) override;
    CCTextAlignment getTextHorizontalAlignment() override;
    void setTextVerticalAlignment(CCVerticalTextAlignment alignment) override;
    CCVerticalTextAlignment getTextVerticalAlignment() override;

    void setAnchorPoint(const CCPoint& pt) override;
    // The renderer's.
    const CCSize& getContentSize() const override;
    // The CCRichLabelTTF.
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // Fits the renderer to the widget size (or the widget to the renderer
    // when it ignores its size) and keeps the scales as the normal ones.
    void labelScaleChangedWithSize();

    CCRichLabelTTF* m_pRichLabelRenderer = nullptr;
};

}  // namespace ui
}  // namespace cocos2d
