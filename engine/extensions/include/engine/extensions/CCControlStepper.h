// A stepper: a minus part and a plus part side by side, each with its sign.
// A tap on a part steps the value down or up (wrapping past an end when
// wrapping is on); holding a part steps it again every 0.15 s after the
// first 0.45 s while autorepeat is on. Each value set sends a value-changed
// event (continuous or not: a desktop has no other cadence to offer). A NaN
// value or bound is ignored.
#pragma once

#include "engine/extensions/CCControl.h"

namespace cocos2d {

class CCLabelTTF;
class CCSprite;

namespace extension {

enum CCControlStepperPart { kCCControlStepperPartMinus, kCCControlStepperPartPlus, kCCControlStepperPartNone };

class CCControlStepper : public CCControl {
public:
    CCControlStepper();
    ~CCControlStepper() override;

    static CCControlStepper* create(CCSprite* minusSprite, CCSprite* plusSprite);
    virtual bool initWithMinusSpriteAndPlusSprite(CCSprite* minusSprite, CCSprite* plusSprite);

    virtual void setWraps(bool wraps) { m_bWraps = wraps; }
    bool getWraps() const { return m_bWraps; }
    // Ignored when not below the maximum, as is a maximum not above the
    // minimum; a value outside the new bounds moves to the bound.
    virtual void setMinimumValue(double minimumValue);
    double getMinimumValue() const { return m_dMinimumValue; }
    virtual void setMaximumValue(double maximumValue);
    double getMaximumValue() const { return m_dMaximumValue; }
    virtual void setValue(double value);
    double getValue() const { return m_dValue; }
    // Ignored unless positive.
    virtual void setStepValue(double stepValue);
    double getStepValue() const { return m_dStepValue; }
    virtual void setValueWithSendingEvent(double value, bool send);
    bool isContinuous() const { return m_bContinuous; }
    void setContinuous(bool continuous) { m_bContinuous = continuous; }
    bool getAutorepeat() const { return m_bAutorepeat; }
    void setAutorepeat(bool autorepeat) { m_bAutorepeat = autorepeat; }

    CCSprite* getMinusSprite() { return m_pMinusSprite; }
    CCSprite* getPlusSprite() { return m_pPlusSprite; }
    CCLabelTTF* getMinusLabel() { return m_pMinusLabel; }
    CCLabelTTF* getPlusLabel() { return m_pPlusLabel; }
    CCControlStepperPart getTouchedPart() const { return m_eTouchedPart; }

    bool ccTouchBegan(CCTouch* touch, CCEvent* event) override;
    void ccTouchMoved(CCTouch* touch, CCEvent* event) override;
    void ccTouchEnded(CCTouch* touch, CCEvent* event) override;
    void ccTouchCancelled(CCTouch* touch, CCEvent* event) override;

    // The autorepeat's tick.
    void update(float dt) override;

protected:
    void updateLayoutUsingTouchLocation(const CCPoint& location);
    void startAutorepeat();
    void stopAutorepeat();
    void step();

    double m_dValue = 0;
    double m_dMinimumValue = 0;
    double m_dMaximumValue = 100;
    double m_dStepValue = 1;
    bool m_bWraps = false;
    bool m_bContinuous = true;
    bool m_bAutorepeat = true;
    bool m_bTouchInsideFlag = false;
    bool m_bRepeating = false;
    float m_fHeld = 0;
    float m_fNextStep = 0;
    CCControlStepperPart m_eTouchedPart = kCCControlStepperPartNone;
    CCSprite* m_pMinusSprite = nullptr;  // children
    CCSprite* m_pPlusSprite = nullptr;
    CCLabelTTF* m_pMinusLabel = nullptr;
    CCLabelTTF* m_pPlusLabel = nullptr;
};

}  // namespace extension
}  // namespace cocos2d
