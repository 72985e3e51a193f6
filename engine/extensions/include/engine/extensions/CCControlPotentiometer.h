// A dial: a track, a progress image shown as a wedge from twelve o'clock
// clockwise to the value, and a thumb turned with it. A touch inside the
// dial's circle turns the value by the angle it sweeps around the centre
// (clockwise up, a full turn the whole range); every value set sends a
// value-changed event. A NaN value or bound is ignored.
#pragma once

#include "engine/extensions/CCControl.h"

namespace cocos2d {

class CCClippingNode;
class CCDrawNode;
class CCSprite;

namespace extension {

class CCControlPotentiometer : public CCControl {
public:
    CCControlPotentiometer();
    ~CCControlPotentiometer() override;

    static CCControlPotentiometer* create(const char* backgroundFile, const char* progressFile, const char* thumbFile);
    bool initWithTrackSprite(CCSprite* trackSprite, CCSprite* progressSprite, CCSprite* thumbSprite);

    void setValue(float value);
    float getValue() const { return m_fValue; }
    // Moving the minimum past the maximum pushes the maximum to one above it
    // (and the other way round).
    void setMinimumValue(float value);
    float getMinimumValue() const { return m_fMinimumValue; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return m_fMaximumValue; }
    void setEnabled(bool enabled) override;
    bool isTouchInside(CCTouch* touch) override;

    CCSprite* getThumbSprite() { return m_pThumbSprite; }
    CCSprite* getProgressSprite() { return m_pProgressSprite; }
    CCSprite* getTrackSprite() { return m_pTrackSprite; }

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

protected:
    void drawWedge(float percent);

    float m_fValue = 0;
    float m_fMinimumValue = 0;
    float m_fMaximumValue = 1;
    CCPoint m_tPreviousLocation;
    CCSprite* m_pTrackSprite = nullptr;  // children
    CCSprite* m_pProgressSprite = nullptr;
    CCSprite* m_pThumbSprite = nullptr;
    CCDrawNode* m_pWedge = nullptr;  // the clipper's stencil
};

}  // namespace extension
}  // namespace cocos2d
