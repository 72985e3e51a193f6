// A text widget drawn with a bitmap font (see CCLabelBMFont): the widget takes
// its label's size, stretched to the widget size unless it ignores it.
#pragma once

#include <string>

#include "engine/gui/UIWidget.h"

namespace cocos2d {

class CCLabelBMFont;

namespace ui {

class LabelBMFont : public Widget {
public:
    LabelBMFont();
    ~LabelBMFont() override;
    CREATE_FUNC(LabelBMFont)

    // The font description (AngelCode's text form); one that cannot be read
    // leaves the label as it was. The text set before shows in the new font.
    void setFntFile(const char* fileName);
    void setText(const char* value);
    const char* getStringValue();

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void labelBMFontScaleChangedWithSize();

    CCLabelBMFont* m_pLabelBMFontRenderer = nullptr;
    bool m_bFntFileHasInit = false;
    std::string m_strFntFileName;
    std::string m_strStringValue;
};

}  // namespace ui
}  // namespace cocos2d
