#include "engine/extensions/CCControlStepper.h"

#include <algorithm>
#include <cmath>

#include "engine/CCLabelTTF.h"
#include "engine/CCSprite.h"
#include "engine/CCTouch.h"

namespace cocos2d {
namespace extension {

namespace {

constexpr float kFirstRepeat = 0.45f;
constexpr float kRepeatInterval = 0.15f;
constexpr float kSignFontSize = 40;
const ccColor3B kSignColour{55, 55, 55};
const ccColor3B kSignDisabledColour{147, 147, 147};

}  // namespace

CCControlStepper::CCControlStepper() = default;

CCControlStepper::~CCControlStepper() { unscheduleUpdate(); }

CCControlStepper* CCControlStepper::create(CCSprite* minusSprite, CCSprite* plusSprite) {
    auto* stepper = new CCControlStepper();
    return ccAutoreleased(stepper, stepper->initWithMinusSpriteAndPlusSprite(minusSprite, plusSprite));
}

bool CCControlStepper::initWithMinusSpriteAndPlusSprite(CCSprite* minusSprite, CCSprite* plusSprite) {
    if (!minusSprite || !plusSprite) {
        CCLOG("CCControlStepper: a minus and a plus sprite are needed");
        return false;
    }
    if (!CCControl::init()) return false;
    setTouchEnabled(true);
    ignoreAnchorPointForPosition(false);
    const CCSize minus = minusSprite->getContentSize();
    const CCSize plus = plusSprite->getContentSize();
    const float height = std::max(minus.height, plus.height);

    m_pMinusSprite = minusSprite;
    m_pMinusSprite->setPosition(CCPoint(minus.width / 2, height / 2));
    addChild(m_pMinusSprite);
    m_pMinusLabel = CCLabelTTF::create("-", "Courier New", kSignFontSize);
    m_pMinusLabel->setColor(kSignColour);
    m_pMinusLabel->setPosition(CCPoint(minus.width / 2, minus.height / 2));
    m_pMinusSprite->addChild(m_pMinusLabel);

    m_pPlusSprite = plusSprite;
    m_pPlusSprite->setPosition(CCPoint(minus.width + plus.width / 2, height / 2));
    addChild(m_pPlusSprite);
    m_pPlusLabel = CCLabelTTF::create("+", "Courier New", kSignFontSize);
    m_pPlusLabel->setColor(kSignColour);
    m_pPlusLabel->setPosition(CCPoint(plus.width / 2, plus.height / 2));
    m_pPlusSprite->addChild(m_pPlusLabel);

    setContentSize(CCSize(minus.width + plus.width, height));
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    setValueWithSendingEvent(0, false);
    return true;
}

void CCControlStepper::setMinimumValue(double minimumValue) {
    if (!(minimumValue < m_dMaximumValue)) return;
    m_dMinimumValue = minimumValue;
    // The value changes (and says so) only when the new bound excludes it.
    if (m_dValue < m_dMinimumValue) setValue(m_dMinimumValue);
}

void CCControlStepper::setMaximumValue(double maximumValue) {
    if (!(maximumValue > m_dMinimumValue)) return;
    m_dMaximumValue = maximumValue;
    if (m_dValue > m_dMaximumValue) setValue(m_dMaximumValue);
}

void CCControlStepper::setStepValue(double stepValue) {
    if (stepValue > 0) m_dStepValue = stepValue;
}

void CCControlStepper::setValue(double value) { setValueWithSendingEvent(value, true); }

void CCControlStepper::setValueWithSendingEvent(double value, bool send) {
    if (std::isnan(value)) return;
    if (value < m_dMinimumValue) {
        value = m_bWraps ? m_dMaximumValue : m_dMinimumValue;
    } else if (value > m_dMaximumValue) {
        value = m_bWraps ? m_dMinimumValue : m_dMaximumValue;
    }
    m_dValue = value;
    if (!m_bWraps && m_pMinusLabel) {
        m_pMinusLabel->setColor(value == m_dMinimumValue ? kSignDisabledColour : kSignColour);
        m_pPlusLabel->setColor(value == m_dMaximumValue ? kSignDisabledColour : kSignColour);
    }
    if (send) sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlStepper::updateLayoutUsingTouchLocation(const CCPoint& location) {
    const float split = m_pMinusSprite->getContentSize().width;
    if (location.x < split && (m_bWraps || m_dValue > m_dMinimumValue)) {
        m_eTouchedPart = kCCControlStepperPartMinus;
        m_pMinusSprite->setColor(ccGRAY);
        m_pPlusSprite->setColor(ccWHITE);
    } else if (location.x >= split && (m_bWraps || m_dValue < m_dMaximumValue)) {
        m_eTouchedPart = kCCControlStepperPartPlus;
        m_pMinusSprite->setColor(ccWHITE);
        m_pPlusSprite->setColor(ccGRAY);
    } else {
        m_eTouchedPart = kCCControlStepperPartNone;
        m_pMinusSprite->setColor(ccWHITE);
        m_pPlusSprite->setColor(ccWHITE);
    }
}

void CCControlStepper::step() {
    if (m_eTouchedPart == kCCControlStepperPartMinus) {
        setValue(m_dValue - m_dStepValue);
    } else if (m_eTouchedPart == kCCControlStepperPartPlus) {
        setValue(m_dValue + m_dStepValue);
    }
}

void CCControlStepper::startAutorepeat() {
    if (m_bRepeating) return;
    m_bRepeating = true;
    m_fHeld = 0;
    m_fNextStep = kFirstRepeat;
    scheduleUpdate();
}

void CCControlStepper::stopAutorepeat() {
    if (!m_bRepeating) return;
    m_bRepeating = false;
    unscheduleUpdate();
}

void CCControlStepper::update(float dt) {
    if (!m_bRepeating) return;
    m_fHeld += dt;
    while (m_bRepeating && m_fHeld >= m_fNextStep) {
        m_fNextStep += kRepeatInterval;
        step();
    }
}

bool CCControlStepper::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    updateLayoutUsingTouchLocation(getTouchLocation(touch));
    m_bTouchInsideFlag = true;
    if (m_bAutorepeat) startAutorepeat();
    return true;
}

void CCControlStepper::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (isTouchInside(touch)) {
        updateLayoutUsingTouchLocation(getTouchLocation(touch));
        m_bTouchInsideFlag = true;
        if (m_bAutorepeat) startAutorepeat();
    } else {
        m_bTouchInsideFlag = false;
        m_eTouchedPart = kCCControlStepperPartNone;
        m_pMinusSprite->setColor(ccWHITE);
        m_pPlusSprite->setColor(ccWHITE);
        stopAutorepeat();
    }
}

void CCControlStepper::ccTouchEnded(CCTouch* touch, CCEvent*) {
    m_pMinusSprite->setColor(ccWHITE);
    m_pPlusSprite->setColor(ccWHITE);
    // A hold that already stepped does not step once more on release.
    const bool repeated = m_bRepeating && m_fHeld >= kFirstRepeat;
    stopAutorepeat();
    if (isTouchInside(touch) && !repeated) {
        const CCPoint location = getTouchLocation(touch);
        updateLayoutUsingTouchLocation(location);
        step();
    }
    m_eTouchedPart = kCCControlStepperPartNone;
}

void CCControlStepper::ccTouchCancelled(CCTouch*, CCEvent*) {
    m_pMinusSprite->setColor(ccWHITE);
    m_pPlusSprite->setColor(ccWHITE);
    stopAutorepeat();
    m_eTouchedPart = kCCControlStepperPartNone;
}

}  // namespace extension
}  // namespace cocos2d
