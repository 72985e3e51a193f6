// An on/off switch: a track of the "on" image, the thumb and the "off" image
// side by side (with optional labels), seen through the mask's opaque area.
// A tap flips it; a drag moves the thumb along and, on release, leaves the
// switch on when the thumb ends in the right half. Each setOn sends a
// value-changed event.
#pragma once

#include "engine/extensions/CCControl.h"

namespace cocos2d {

class CCClippingNode;
class CCLabelTTF;
class CCSprite;

namespace extension {

class CCControlSwitch : public CCControl {
public:
    CCControlSwitch();
    ~CCControlSwitch() override;

    static CCControlSwitch* create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                   CCSprite* thumbSprite);
    static CCControlSwitch* create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite, CCSprite* thumbSprite,
                                   CCLabelTTF* onLabel, CCLabelTTF* offLabel);
    bool initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite, CCSprite* thumbSprite,
                            CCLabelTTF* onLabel, CCLabelTTF* offLabel);

    void setOn(bool isOn);
    // The thumb is placed at once either way: the frame loop shows no slide.
    void setOn(bool isOn, bool animated);
    bool isOn() const { return m_bOn; }
    bool hasMoved() const { return m_bMoved; }
    void setEnabled(bool enabled) override;
    // The touch in the switch's space.
    CCPoint locationFromTouch(CCTouch* touch);
    // Where the thumb's centre is, from the left edge.
    float getThumbX() const { return m_thumbX; }

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

protected:
    void placeTrack(float thumbX);
    float onX() const;
    float offX() const;

    CCSprite* m_onSprite = nullptr;  // children of the clipper's track
    CCSprite* m_offSprite = nullptr;
    CCSprite* m_thumbSprite = nullptr;
    CCLabelTTF* m_onLabel = nullptr;
    CCLabelTTF* m_offLabel = nullptr;
    bool m_bOn = true;
    bool m_bMoved = false;
    float m_thumbX = 0;
    float m_initialTouchX = 0;
};

}  // namespace extension
}  // namespace cocos2d
