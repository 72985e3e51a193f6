// A check box: a background box (normal, pressed, disabled) and a cross
// shown while selected. Releasing it while focused toggles the selection
// and raises "selected" or "unSelected" after the touch's "releaseUp".
#pragma once

#include <string>

#include "engine/gui/UIWidget.h"

namespace cocos2d {

class CCSprite;

namespace ui {

typedef enum : int {
    CHECKBOX_STATE_EVENT_SELECTED,
    CHECKBOX_STATE_EVENT_UNSELECTED,
} CheckBoxEventType;

typedef void (CCObject::*SEL_SelectedStateEvent)(CCObject*, CheckBoxEventType);
#define checkboxselectedeventselector(_SELECTOR) (::cocos2d::ui::SEL_SelectedStateEvent)(&_SELECTOR)

// Script names of the check box events, by CheckBoxEventType.
extern const char* const CheckBoxScriptEvent[2];

class CheckBox : public Widget {
public:
    CheckBox();
    ~CheckBox() override;
    CREATE_FUNC(CheckBox)
    bool init() override;

    void loadTextures(const char* backGround, const char* backGroundSelected, const char* cross,
                      const char* backGroundDisabled, const char* frontCrossDisabled,
                      TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGround(const char* backGround, TextureResType type = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGroundSelected(const char* backGroundSelected, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureFrontCross(const char* cross, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureBackGroundDisabled(const char* backGroundDisabled, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadTextureFrontCrossDisabled(const char* frontCrossDisabled, TextureResType texType = UI_TEX_TYPE_LOCAL);

    // Shows or hides the cross; raises nothing.
    void setSelectedState(bool selected);
    bool getSelectedState() const { return m_bIsSelected; }
    void addEventListenerCheckBox(CCObject* target, SEL_SelectedStateEvent selector);

    // Released while focused: "releaseUp", then the selection toggles with
    // "selected" or "unSelected". Released elsewhere: nothing.
    void onTouchEnded(CCTouch* touch, CCEvent* event) override;

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override;
    std::string getDescription() const override;

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateFlippedX() override;
    void updateFlippedY() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // The raisers: native listener, then the script ("CheckBox").
    void selectedEvent();
    void unSelectedEvent();
    void textureScaleChangedWithSize(CCNode* renderer);

    CCSprite* m_pBackGroundBoxRenderer = nullptr;
    CCSprite* m_pBackGroundSelectedBoxRenderer = nullptr;
    CCSprite* m_pFrontCrossRenderer = nullptr;
    CCSprite* m_pBackGroundBoxDisabledRenderer = nullptr;
    CCSprite* m_pFrontCrossDisabledRenderer = nullptr;
    bool m_bIsSelected = true;
    CCObject* m_pSelectedStateEventListener = nullptr;
    SEL_SelectedStateEvent m_pfnSelectedStateEventSelector = nullptr;
    TextureResType m_eBackGroundTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eBackGroundSelectedTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eFrontCrossTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eBackGroundDisabledTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eFrontCrossDisabledTexType = UI_TEX_TYPE_LOCAL;
    std::string m_strBackGroundFileName;
    std::string m_strBackGroundSelectedFileName;
    std::string m_strFrontCrossFileName;
    std::string m_strBackGroundDisabledFileName;
    std::string m_strFrontCrossDisabledFileName;
};

}  // namespace ui
}  // namespace cocos2d
