#include "engine/extensions/CCControlPotentiometer.h"

#include <algorithm>
#include <cmath>

#include "engine/CCClippingNode.h"
#include "engine/CCDrawNode.h"
#include "engine/CCSprite.h"
#include "engine/CCTouch.h"

namespace cocos2d {
namespace extension {

namespace {

constexpr float kPi = 3.14159265358979f;
// Triangles of the wedge per full turn.
constexpr int kWedgeSteps = 72;

}  // namespace

CCControlPotentiometer::CCControlPotentiometer() = default;

CCControlPotentiometer::~CCControlPotentiometer() = default;

CCControlPotentiometer* CCControlPotentiometer::create(const char* backgroundFile, const char* progressFile,
                                                       const char* thumbFile) {
    auto* control = new CCControlPotentiometer();
    return ccAutoreleased(control, control->initWithTrackSprite(CCSprite::create(backgroundFile),
                                                                CCSprite::create(progressFile),
                                                                CCSprite::create(thumbFile)));
}

bool CCControlPotentiometer::initWithTrackSprite(CCSprite* trackSprite, CCSprite* progressSprite,
                                                 CCSprite* thumbSprite) {
    if (!trackSprite || !progressSprite || !thumbSprite) {
        CCLOG("CCControlPotentiometer: a track, a progress and a thumb image are needed");
        return false;
    }
    if (!CCControl::init()) return false;
    setTouchEnabled(true);
    ignoreAnchorPointForPosition(false);
    const CCSize size = trackSprite->getContentSize();
    setContentSize(size);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    const CCPoint centre(size.width / 2, size.height / 2);

    m_pTrackSprite = trackSprite;
    m_pTrackSprite->setPosition(centre);
    addChild(m_pTrackSprite);
    m_pWedge = CCDrawNode::create();
    CCClippingNode* clipper = CCClippingNode::create(m_pWedge);
    addChild(clipper);
    m_pProgressSprite = progressSprite;
    m_pProgressSprite->setPosition(centre);
    clipper->addChild(m_pProgressSprite);
    m_pThumbSprite = thumbSprite;
    m_pThumbSprite->setPosition(centre);
    addChild(m_pThumbSprite);

    m_fMinimumValue = 0;
    m_fMaximumValue = 1;
    m_fValue = 0;
    drawWedge(0);
    return true;
}

void CCControlPotentiometer::drawWedge(float percent) {
    m_pWedge->clear();
    if (!(percent > 0)) return;
    const CCSize size = getContentSize();
    const CCPoint centre(size.width / 2, size.height / 2);
    // Far enough out to cover the progress image's corners.
    const float radius = std::hypot(size.width, size.height) + std::hypot(m_pProgressSprite->getContentSize().width,
                                                                          m_pProgressSprite->getContentSize().height);
    const int steps = std::max(1, static_cast<int>(std::ceil(percent * kWedgeSteps)));
    const ccColor4F white{1, 1, 1, 1};
    for (int i = 0; i < steps; ++i) {
        const float a0 = 2 * kPi * percent * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = 2 * kPi * percent * static_cast<float>(i + 1) / static_cast<float>(steps);
        // From twelve o'clock, clockwise.
        const CCPoint triangle[] = {centre,
                                    CCPoint(centre.x + radius * std::sin(a0), centre.y + radius * std::cos(a0)),
                                    CCPoint(centre.x + radius * std::sin(a1), centre.y + radius * std::cos(a1))};
        m_pWedge->drawPolygon(triangle, 3, white, 0, white);
    }
}

void CCControlPotentiometer::setValue(float value) {
    if (std::isnan(value)) return;
    m_fValue = std::min(std::max(value, m_fMinimumValue), m_fMaximumValue);
    const float range = m_fMaximumValue - m_fMinimumValue;
    const float percent = range > 0 ? (m_fValue - m_fMinimumValue) / range : 0;
    drawWedge(percent);
    m_pThumbSprite->setRotation(percent * 360.0f);
    sendActionsForControlEvents(CCControlEventValueChanged);
}

void CCControlPotentiometer::setMinimumValue(float value) {
    if (std::isnan(value)) return;
    m_fMinimumValue = value;
    if (m_fMinimumValue >= m_fMaximumValue) m_fMaximumValue = m_fMinimumValue + 1.0f;
    setValue(m_fValue);
}

void CCControlPotentiometer::setMaximumValue(float value) {
    if (std::isnan(value)) return;
    m_fMaximumValue = value;
    if (m_fMaximumValue <= m_fMinimumValue) m_fMinimumValue = m_fMaximumValue - 1.0f;
    setValue(m_fValue);
}

void CCControlPotentiometer::setEnabled(bool enabled) {
    CCControl::setEnabled(enabled);
    if (m_pThumbSprite) m_pThumbSprite->setOpacity(enabled ? 255 : 128);
}

bool CCControlPotentiometer::isTouchInside(CCTouch* touch) {
    const CCPoint location = getTouchLocation(touch);
    const CCSize size = getContentSize();
    const float dx = location.x - size.width / 2;
    const float dy = location.y - size.height / 2;
    const float radius = std::min(size.width, size.height) / 2;
    return dx * dx + dy * dy <= radius * radius;
}

bool CCControlPotentiometer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    m_tPreviousLocation = getTouchLocation(touch);
    setSelected(true);
    m_pThumbSprite->setColor(ccGRAY);
    return true;
}

void CCControlPotentiometer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    const CCPoint location = getTouchLocation(touch);
    const CCSize size = getContentSize();
    const CCPoint centre(size.width / 2, size.height / 2);
    const float before = std::atan2(m_tPreviousLocation.y - centre.y, m_tPreviousLocation.x - centre.x);
    const float now = std::atan2(location.y - centre.y, location.x - centre.x);
    // Clockwise is a smaller angle; the short way round.
    float sweep = (before - now) * 180.0f / kPi;
    if (sweep > 180) sweep -= 360;
    if (sweep < -180) sweep += 360;
    m_tPreviousLocation = location;
    setValue(m_fValue + sweep / 360.0f * (m_fMaximumValue - m_fMinimumValue));
}

void CCControlPotentiometer::ccTouchEnded(CCTouch*, CCEvent*) {
    m_pThumbSprite->setColor(ccWHITE);
    setSelected(false);
}

void CCControlPotentiometer::ccTouchCancelled(CCTouch* touch, CCEvent* event) { ccTouchEnded(touch, event); }

}  // namespace extension
}  // namespace cocos2d
