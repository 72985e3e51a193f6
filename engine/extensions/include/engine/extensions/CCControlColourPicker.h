// A colour picker: a hue ring around a saturation-brightness square, each a
// control of its own, drawn from textures the picker makes itself. Picking
// in either sets the picker's colour and sends its value-changed event;
// setColor moves both to the colour without an event.
//
// The hue ring: hue 0 (red) at twelve o'clock, growing clockwise; a touch
// on the ring (between its inner and outer circle) picks the hue at its
// angle. The square: saturation grows to the right, brightness upward.
#pragma once

#include "engine/extensions/CCControl.h"

namespace cocos2d {

class CCSprite;
class CCTexture2D;

namespace extension {

class CCControlHuePicker : public CCControl {
public:
    ~CCControlHuePicker() override;
    // Joins target (when given) at pos.
    static CCControlHuePicker* create(CCNode* target, CCPoint pos);
    virtual bool initWithTargetAndPos(CCNode* target, CCPoint pos);

    // Degrees, 0 to 360.
    virtual void setHue(float hueValue);
    float getHue() const { return m_hue; }
    // 0 to 1.
    virtual void setHuePercentage(float hueValueInPercent);
    float getHuePercentage() const { return m_huePercentage; }
    CCSprite* getBackground() { return m_background; }
    CCSprite* getSlider() { return m_slider; }
    CCPoint getStartPos() const { return m_startPos; }
    void setEnabled(bool enabled) override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;

    static constexpr float kOuterRadius = 50;
    static constexpr float kInnerRadius = 38;

protected:
    bool pick(CCTouch* touch, bool mustBeOnRing);

    float m_hue = 0;
    float m_huePercentage = 0;
    CCSprite* m_background = nullptr;  // children
    CCSprite* m_slider = nullptr;
    CCPoint m_startPos;
};

class CCControlSaturationBrightnessPicker : public CCControl {
public:
    ~CCControlSaturationBrightnessPicker() override;
    static CCControlSaturationBrightnessPicker* create(CCNode* target, CCPoint pos);
    virtual bool initWithTargetAndPos(CCNode* target, CCPoint pos);

    // 0 to 1 each.
    float getSaturation() const { return m_saturation; }
    float getBrightness() const { return m_brightness; }
    // Tints the square with the hue (degrees) and moves the slider to the
    // saturation and brightness, without an event.
    virtual void updateWithHSV(float hue, float saturation, float brightness);
    CCSprite* getBackground() { return m_background; }
    CCSprite* getOverlay() { return m_overlay; }
    CCSprite* getShadow() { return m_shadow; }
    CCSprite* getSlider() { return m_slider; }
    CCPoint getStartPos() const { return m_startPos; }
    void setEnabled(bool enabled) override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;

    static constexpr float kSide = 52;

protected:
    void pick(CCTouch* touch);
    void placeSlider();

    float m_saturation = 0;
    float m_brightness = 0;
    CCSprite* m_background = nullptr;  // children
    CCSprite* m_overlay = nullptr;
    CCSprite* m_shadow = nullptr;
    CCSprite* m_slider = nullptr;
    CCPoint m_startPos;
};

class CCControlColourPicker : public CCControl {
public:
    CCControlColourPicker();
    ~CCControlColourPicker() override;
    static CCControlColourPicker* create();
    bool init() override;

    void setColor(const ccColor3B& colorValue) override;
    void setEnabled(bool enabled) override;
    CCControlHuePicker* getHuePicker() { return m_huePicker; }
    CCControlSaturationBrightnessPicker* getcolourPicker() { return m_colourPicker; }
    CCSprite* getBackground() { return m_background; }

    // The children pick; the picker itself claims no touch.
    bool ccTouchBegan(CCTouch*, CCEvent*) override { return false; }

protected:
    void hueSliderValueChanged(CCObject* sender, CCControlEvent event);
    void colourSliderValueChanged(CCObject* sender, CCControlEvent event);
    void updateColourFromPickers();

    float m_hue = 0;
    CCControlHuePicker* m_huePicker = nullptr;                       // children
    CCControlSaturationBrightnessPicker* m_colourPicker = nullptr;
    CCSprite* m_background = nullptr;
};

}  // namespace extension
}  // namespace cocos2d
