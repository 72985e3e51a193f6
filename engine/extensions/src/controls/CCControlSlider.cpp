#include "engine/extensions/CCControlSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/CCSprite.h"
#include "engine/CCTouch.h"

namespace cocos2d {
namespace extension {

CCControlSlider::CCControlSlider() = default;

CCControlSlider::~CCControlSlider() {
    CC_SAFE_RELEASE(m_thumbSprite);
    CC_SAFE_RELEASE(m_progressSprite);
    CC_SAFE_RELEASE(m_backgroundSprite);
}

CCControlSlider* CCControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile) {
    return create(CCSprite::create(bgFile), CCSprite::create(progressFile), CCSprite::create(thumbFile));
}

CCControlSlider* CCControlSlider::create(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite) {
    auto* slider = new CCControlSlider();
    return ccAutoreleased(slider, slider->initWithSprites(backgroundSprite, progressSprite, thumbSprite));
}

bool CCControlSlider::initWithSprites(CCSprite* backgroundSprite, CCSprite* progressSprite, CCSprite* thumbSprite) {
    if (!backgroundSprite || !progressSprite || !thumbSprite) {
        CCLOG("CCControlSlider: a background, a progress and a thumb sprite are needed");
        return false;
    }
    if (!CCControl::init()) return false;
    ignoreAnchorPointForPosition(false);
    setTouchEnabled(true);
    m_backgroundSprite = backgroundSprite;
    m_progressSprite = progressSprite;
    m_thumbSprite = thumbSprite;
    m_backgroundSprite->retain();
    m_progressSprite->retain();
    m_thumbSprite->retain();
    m_progressRect = m_progressSprite->getTextureRect();

    const CCRect box = m_backgroundSprite->boundingBox();
    setContentSize(CCSize(box.size.width, box.size.height));
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_backgroundSprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_backgroundSprite->setPosition(CCPoint(box.size.width / 2, box.size.height / 2));
    addChild(m_backgroundSprite);
    m_progressSprite->setAnchorPoint(CCPoint(0, 0.5f));
    m_progressSprite->setPosition(CCPoint(0, box.size.height / 2));
    addChild(m_progressSprite);
    m_thumbSprite->setPosition(CCPoint(0, box.size.height / 2));
    addChild(m_thumbSprite);

    m_minimumValue = m_minimumAllowedValue = 0;
    m_maximumValue = m_maximumAllowedValue = 1;
    m_value = m_minimumValue;
    needsLayout();
    return true;
}

void CCControlSlider::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    if (m_thumbSprite) m_thumbSprite->setOpacity(enabled ? 255 : 128);
}

void CCControlSlider::setValue(float value) {
    if (std::isnan(value)) return;
    m_value = std::min(std::max(value, m_minimumValue), m_maximumValue);
    needsLayout();
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlSlider::setMinimumValue(float value) {
    if (std::isnan(value)) return;
    m_minimumValue = value;
    m_minimumAllowedValue = value;
    // A maximum pushed past its allowed bound takes the bound along.
    if (m_minimumValue >= m_maximumValue) m_maximumValue = m_maximumAllowedValue = m_minimumValue + 1.0f;
    setValue(m_value);
}

void CCControlSlider::setMaximumValue(float value) {
    if (std::isnan(value)) return;
    m_maximumValue = value;
    m_maximumAllowedValue = value;
    if (m_maximumValue <= m_minimumValue) m_minimumValue = m_minimumAllowedValue = m_maximumValue - 1.0f;
    setValue(m_value);
}

bool CCControlSlider::isTouchInside(CCTouch* touch) {
    CCPoint location = touch->getLocation();
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    // The thumb may hang past either end of the track.
    CCRect rect = boundingBox();
    const float thumb = m_thumbSprite ? m_thumbSprite->getContentSize().width : 0;
    rect.size.width += thumb;
    rect.origin.x -= thumb / 2;
    return rect.containsPoint(location);
}

CCPoint CCControlSlider::locationFromTouch(CCTouch* touch) {
    CCPoint location = convertToNodeSpace(touch->getLocation());
    const float width = m_backgroundSprite ? m_backgroundSprite->getContentSize().width : 0;
    location.x = std::min(std::max(location.x, 0.0f), width);
    return location;
}

float CCControlSlider::valueForLocation(const CCPoint& location) const {
    const float width = m_backgroundSprite->getContentSize().width;
    const float percent = width > 0 ? location.x / width : 0;
    const float value = m_minimumValue + percent * (m_maximumValue - m_minimumValue);
    return std::max(std::min(value, m_maximumAllowedValue), m_minimumAllowedValue);
}

void CCControlSlider::needsLayout() {
    if (!m_thumbSprite || !m_backgroundSprite || !m_progressSprite) return;
    const float range = m_maximumValue - m_minimumValue;
    const float percent = range != 0 ? (m_value - m_minimumValue) / range : 0;
    const float width = m_backgroundSprite->getContentSize().width;
    CCPoint thumb = m_thumbSprite->getPosition();
    thumb.x = percent * width;
    m_thumbSprite->setPosition(thumb);
    // The bar shows its texture up to the thumb, never stretched.
    CCRect rect = m_progressRect;
    rect.size.width = std::min(thumb.x, m_progressRect.size.width);
    m_progressSprite->setTextureRect(rect);
}

bool CCControlSlider::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    setSelected(true);
    m_thumbSprite->setColor(ccGRAY);
    setValue(valueForLocation(locationFromTouch(touch)));
    return true;
}

void CCControlSlider::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (isSelected()) setValue(valueForLocation(locationFromTouch(touch)));
}

void CCControlSlider::ccTouchEnded(CCTouch*, CCEvent*) {
    if (isSelected()) setValue(valueForLocation(m_thumbSprite->getPosition()));
    m_thumbSprite->setColor(ccWHITE);
    setSelected(false);
}

void CCControlSlider::ccTouchCancelled(CCTouch* touch, CCEvent* event) { ccTouchEnded(touch, event); }

}  // namespace extension
}  // namespace cocos2d
