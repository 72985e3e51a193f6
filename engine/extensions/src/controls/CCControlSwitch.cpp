#include "engine/extensions/CCControlSwitch.h"

#include <algorithm>

#include "engine/CCClippingNode.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCSprite.h"
#include "engine/CCTouch.h"

namespace cocos2d {
namespace extension {

namespace {

// The mask's pixels below this alpha hide the track.
constexpr float kMaskAlphaThreshold = 0.5f;

}  // namespace

CCControlSwitch::CCControlSwitch() = default;

CCControlSwitch::~CCControlSwitch() = default;

CCControlSwitch* CCControlSwitch::create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite) {
    return create(maskSprite, onSprite, offSprite, thumbSprite, nullptr, nullptr);
}

CCControlSwitch* CCControlSwitch::create(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel) {
    auto* control = new CCControlSwitch();
    return ccAutoreleased(
        control, control->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel));
}

bool CCControlSwitch::initWithMaskSprite(CCSprite* maskSprite, CCSprite* onSprite, CCSprite* offSprite,
                                         CCSprite* thumbSprite, CCLabelTTF* onLabel, CCLabelTTF* offLabel) {
    if (!maskSprite || !onSprite || !offSprite || !thumbSprite) {
        CCLOG("CCControlSwitch: a mask, an on, an off and a thumb sprite are needed");
        return false;
    }
    if (!CCControl::init()) return false;
    setTouchEnabled(true);
    ignoreAnchorPointForPosition(false);
    const CCSize size = maskSprite->getContentSize();
    setContentSize(size);
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    maskSprite->setAnchorPoint(CCPointZero);
    maskSprite->setPosition(CCPointZero);
    CCClippingNode* clipper = CCClippingNode::create(maskSprite);
    clipper->setAlphaThreshold(kMaskAlphaThreshold);
    addChild(clipper);

    m_onSprite = onSprite;
    m_offSprite = offSprite;
    m_thumbSprite = thumbSprite;
    m_onLabel = onLabel;
    m_offLabel = offLabel;
    m_onSprite->setAnchorPoint(CCPoint(1, 0.5f));
    m_offSprite->setAnchorPoint(CCPoint(0, 0.5f));
    clipper->addChild(m_onSprite);
    clipper->addChild(m_offSprite);
    if (m_onLabel) clipper->addChild(m_onLabel);
    if (m_offLabel) clipper->addChild(m_offLabel);
    clipper->addChild(m_thumbSprite);
    m_bOn = true;
    placeTrack(onX());
    return true;
}

float CCControlSwitch::onX() const {
    return getContentSize().width - m_thumbSprite->getContentSize().width / 2;
}

float CCControlSwitch::offX() const { return m_thumbSprite->getContentSize().width / 2; }

void CCControlSwitch::placeTrack(float thumbX) {
    m_thumbX = std::min(std::max(thumbX, offX()), std::max(offX(), onX()));
    const CCSize size = getContentSize();
    const float y = size.height / 2;
    m_onSprite->setPosition(CCPoint(m_thumbX, y));
    m_offSprite->setPosition(CCPoint(m_thumbX, y));
    m_thumbSprite->setPosition(CCPoint(m_thumbX, y));
    // Each label in the middle of its side's part as the switch shows it.
    if (m_onLabel) m_onLabel->setPosition(CCPoint(m_thumbX - size.width / 2, y));
    if (m_offLabel) m_offLabel->setPosition(CCPoint(m_thumbX + size.width / 2, y));
}

void CCControlSwitch::setOn(bool isOn) { setOn(isOn, false); }

void CCControlSwitch::setOn(bool isOn, bool) {
    m_bOn = isOn;
    placeTrack(isOn ? onX() : offX());
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlSwitch::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    if (m_thumbSprite) m_thumbSprite->setOpacity(enabled ? 255 : 128);
}

CCPoint CCControlSwitch::locationFromTouch(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool CCControlSwitch::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    m_bMoved = false;
    m_initialTouchX = locationFromTouch(touch).x - m_thumbX;
    m_thumbSprite->setColor(ccGRAY);
    return true;
}

void CCControlSwitch::ccTouchMoved(CCTouch* touch, CCEvent*) {
    m_bMoved = true;
    placeTrack(locationFromTouch(touch).x - m_initialTouchX);
}

void CCControlSwitch::ccTouchEnded(CCTouch*, CCEvent*) {
    m_thumbSprite->setColor(ccWHITE);
    if (m_bMoved) {
        setOn(m_thumbX >= getContentSize().width / 2, true);
    } else {
        setOn(!m_bOn, true);
    }
}

void CCControlSwitch::ccTouchCancelled(CCTouch* touch, CCEvent* event) { ccTouchEnded(touch, event); }

}  // namespace extension
}  // namespace cocos2d
