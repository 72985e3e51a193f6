// A horizontal slider: a background, a progress bar cut to the value and a
// thumb at the value's place. A touch anywhere on the track (or on the thumb
// hanging past its ends) moves the value there and drags it; every value set
// sends a value-changed event. Values set are held within the minimum and
// maximum, values touched within the minimum and maximum allowed; a NaN
// value or bound is ignored.
#pragma once

#include "engine/extensions/CCControl.h"

namespace cocos2d {

class CCSprite;

namespace extension {

class CCControlSlider : public CCControl {
public:
    CCControlSlider();
    ~CCControlSlider() override;

    static CCControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile);
    static CCControlSlider* create(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite);
    virtual bool initWithSprites(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite);

    virtual void setValue(float value);
    float getValue() const { return m_value; }
    // Moving the minimum past the maximum pushes the maximum (and its allowed
    // bound) to one above it, and the other way round; each also resets its
    // own allowed bound.
    virtual void setMinimumValue(float value);
    float getMinimumValue() const { return m_minimumValue; }
    virtual void setMaximumValue(float value);
    float getMaximumValue() const { return m_maximumValue; }
    void setMinimumAllowedValue(float value) { m_minimumAllowedValue = value; }
    float getMinimumAllowedValue() const { return m_minimumAllowedValue; }
    void setMaximumAllowedValue(float value) { m_maximumAllowedValue = value; }
    float getMaximumAllowedValue() const { return m_maximumAllowedValue; }

    CCSprite* getThumbSprite() { return m_thumbSprite; }
    CCSprite* getProgressSprite() { return m_progressSprite; }
    CCSprite* getBackgroundSprite() { return m_backgroundSprite; }

    void setEnabled(bool enabled) override;
    bool isTouchInside(CCTouch* touch) override;
    // The touch in the slider's space, its x held on the track.
    CCPoint locationFromTouch(CCTouch* touch);
    void needsLayout() override;

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

protected:
    float valueForLocation(const CCPoint& location) const;

    float m_value = 0;
    float m_minimumValue = 0;
    float m_maximumValue = 1;
    float m_minimumAllowedValue = 0;
    float m_maximumAllowedValue = 1;
    CCSprite* m_thumbSprite = nullptr;       // retained child
    CCSprite* m_progressSprite = nullptr;    // retained child
    CCSprite* m_backgroundSprite = nullptr;  // retained child
    CCRect m_progressRect;                   // the progress sprite's whole texture rect
};

}  // namespace extension
}  // namespace cocos2d
