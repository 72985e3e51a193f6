// A slider: a bar, a progress bar over it up to the percentage and a ball
// (normal, pressed, disabled) at that point. Pressing or dragging on it
// moves the ball and raises "percentChanged".
#pragma once

#include <string>

#include "engine/gui/UIWidget.h"

namespace cocos2d {

class CCSprite;

namespace ui {

typedef enum : int {
    SLIDER_PERCENTCHANGED,
} SliderEventType;

typedef void (CCObject::*SEL_SlidPercentChangedEvent)(CCObject*, SliderEventType);
#define sliderpercentchangedselector(_SELECTOR) (::cocos2d::ui::SEL_SlidPercentChangedEvent)(&_SELECTOR)

// Script names of the slider events, by SliderEventType.
extern const char* const SliderScriptEvent[1];

class Slider : public Widget {
public:
    Slider();
    ~Slider() override;
    CREATE_FUNC(Slider)
    bool init() override;

    void loadBarTexture(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return m_bScale9Enabled; }
    void setCapInsets(const CCRect& capInsets);
    void setCapInsetsBarRenderer(const CCRect& capInsets);
    const CCRect& getCapInsetsBarRenderer() const { return m_capInsetsBarRenderer; }
    void setCapInsetProgressBarRebderer(const CCRect& capInsets);
    const CCRect& getCapInsetsProgressBarRebderer() const { return m_capInsetsProgressBarRenderer; }
    void loadSlidBallTextures(const char* normal, const char* pressed, const char* disabled,
                              TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadSlidBallTextureNormal(const char* normal, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadSlidBallTexturePressed(const char* pressed, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadSlidBallTextureDisabled(const char* disabled, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void loadProgressBarTexture(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    // Clamped to 0..100; moves the ball, raises nothing.
    void setPercent(int percent);
    int getPercent() const { return m_nPercent; }
    void addEventListenerSlider(CCObject* target, SEL_SlidPercentChangedEvent selector);

    // Pressed with a hit, or dragged: the ball goes to the touch and
    // "percentChanged" is raised (a drag raises nothing else).
    bool onTouchBegan(CCTouch* touch, CCEvent* event) override;
    void onTouchMoved(CCTouch* touch, CCEvent* event) override;

    void setAnchorPoint(const CCPoint& pt) override;
    const CCSize& getContentSize() const override;
    CCNode* getVirtualRenderer() override { return m_pBarRenderer; }
    std::string getDescription() const override;

    // The percentage of a point on the bar, x in the widget's node space.
    float getPercentWithBallPos(float px);

protected:
    void initRenderer() override;
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateTextureColor() override;
    void updateTextureOpacity() override;
    void updateTextureRGBA() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

    // The raiser: native listener, then the script ("Slider").
    void percentChangedEvent();
    // Moves the ball to x (node space) and raises "percentChanged".
    void slideTo(float x);
    void barRendererScaleChangedWithSize();
    void placeProgressBar();
    void progressBarRendererScaleChangedWithSize();

    CCNode* m_pBarRenderer = nullptr;
    CCNode* m_pProgressBarRenderer = nullptr;
    CCSize m_progressBarTextureSize;
    CCSprite* m_pSlidBallNormalRenderer = nullptr;
    CCSprite* m_pSlidBallPressedRenderer = nullptr;
    CCSprite* m_pSlidBallDisabledRenderer = nullptr;
    CCNode* m_pSlidBallRenderer = nullptr;
    float m_fBarLength = 0;
    int m_nPercent = 0;
    std::string m_strTextureFile;
    std::string m_strProgressBarTextureFile;
    std::string m_strSlidBallNormalTextureFile;
    std::string m_strSlidBallPressedTextureFile;
    std::string m_strSlidBallDisabledTextureFile;
    CCRect m_capInsetsBarRenderer;
    CCRect m_capInsetsProgressBarRenderer;
    CCObject* m_pSliderEventListener = nullptr;
    SEL_SlidPercentChangedEvent m_pfnSliderEventSelector = nullptr;
    TextureResType m_eBarTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eProgressBarTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eBallNTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eBallPTexType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eBallDTexType = UI_TEX_TYPE_LOCAL;
};

}  // namespace ui
}  // namespace cocos2d
