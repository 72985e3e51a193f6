// Interval actions on one property of the target: position, rotation,
// scale, opacity, colour.
#include <cmath>

#include "engine/CCActionInterval.h"
#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "actions/made_action.h"

namespace cocos2d {

using actions::made;

namespace {

// A channel from a value computed in floating point: truncated, held
// between 0 and 255 (an overshooting ease goes past either end), NaN 0.
GLubyte channel(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<GLubyte>(v);
}

}  // namespace

CCRGBAProtocol* CCActionRGBATarget::of(CCAction* action) {
    const unsigned int serial = action->getTargetSerial();
    if (serial != m_uSerial) {
        m_uSerial = serial;
        m_pRGBA = dynamic_cast<CCRGBAProtocol*>(action->getTarget());
    }
    return m_pRGBA;
}

// ---- CCMoveBy, CCMoveTo ----

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& deltaPosition) {
    return made<CCMoveBy>(duration, deltaPosition);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& deltaPosition) {
    CCActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* pZone) {
    CCMoveBy* copy = action_copy::target<CCMoveBy>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_positionDelta);
    return copy;
}

void CCMoveBy::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget) m_previousPosition = m_startPosition = pTarget->getPosition();
}

CCActionInterval* CCMoveBy::reverse() { return CCMoveBy::create(m_fDuration, -m_positionDelta); }

void CCMoveBy::update(float t) {
    if (!m_pTarget) return;
    // Whatever moved the target since the last update moves the path too.
    const CCPoint current = m_pTarget->getPosition();
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const CCPoint position = m_startPosition + m_positionDelta * t;
    m_pTarget->setPosition(position);
    m_previousPosition = position;
}

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position) { return made<CCMoveTo>(duration, position); }

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position) {
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* pZone) {
    CCMoveTo* copy = action_copy::target<CCMoveTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy;
}

void CCMoveTo::startWithTarget(CCNode* pTarget) {
    CCMoveBy::startWithTarget(pTarget);
    if (pTarget) m_positionDelta = m_endPosition - pTarget->getPosition();
}

CCActionInterval* CCMoveTo::reverse() { return CCActionInterval::reverse(); }

// ---- CCRotateTo, CCRotateBy ----

CCRotateTo* CCRotateTo::create(float fDuration, float fDeltaAngle) { return made<CCRotateTo>(fDuration, fDeltaAngle); }

CCRotateTo* CCRotateTo::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
    return made<CCRotateTo>(fDuration, fDeltaAngleX, fDeltaAngleY);
}

bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngle) {
    return initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
}

bool CCRotateTo::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
    CCActionInterval::initWithDuration(fDuration);
    m_fDstAngleX = fDeltaAngleX;
    m_fDstAngleY = fDeltaAngleY;
    return true;
}

CCObject* CCRotateTo::copyWithZone(CCZone* pZone) {
    CCRotateTo* copy = action_copy::target<CCRotateTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fDstAngleX, m_fDstAngleY);
    return copy;
}

namespace {

// The start angle within one turn (keeping its sign) and the short way to
// the destination.
void shortTurn(float current, float destination, float* start, float* diff) {
    *start = current > 0 ? std::fmod(current, 360.0f) : std::fmod(current, -360.0f);
    *diff = destination - *start;
    if (*diff > 180) *diff -= 360;
    if (*diff < -180) *diff += 360;
}

}  // namespace

void CCRotateTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    shortTurn(pTarget->getRotationX(), m_fDstAngleX, &m_fStartAngleX, &m_fDiffAngleX);
    shortTurn(pTarget->getRotationY(), m_fDstAngleY, &m_fStartAngleY, &m_fDiffAngleY);
}

void CCRotateTo::update(float time) {
    if (!m_pTarget) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fDiffAngleX * time);
    m_pTarget->setRotationY(m_fStartAngleY + m_fDiffAngleY * time);
}

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngle) { return made<CCRotateBy>(fDuration, fDeltaAngle); }

CCRotateBy* CCRotateBy::create(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
    return made<CCRotateBy>(fDuration, fDeltaAngleX, fDeltaAngleY);
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngle) {
    return initWithDuration(fDuration, fDeltaAngle, fDeltaAngle);
}

bool CCRotateBy::initWithDuration(float fDuration, float fDeltaAngleX, float fDeltaAngleY) {
    CCActionInterval::initWithDuration(fDuration);
    m_fAngleX = fDeltaAngleX;
    m_fAngleY = fDeltaAngleY;
    return true;
}

CCObject* CCRotateBy::copyWithZone(CCZone* pZone) {
    CCRotateBy* copy = action_copy::target<CCRotateBy>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fAngleX, m_fAngleY);
    return copy;
}

void CCRotateBy::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    m_fStartAngleX = pTarget->getRotationX();
    m_fStartAngleY = pTarget->getRotationY();
}

void CCRotateBy::update(float time) {
    if (!m_pTarget) return;
    m_pTarget->setRotationX(m_fStartAngleX + m_fAngleX * time);
    m_pTarget->setRotationY(m_fStartAngleY + m_fAngleY * time);
}

CCActionInterval* CCRotateBy::reverse() { return CCRotateBy::create(m_fDuration, -m_fAngleX, -m_fAngleY); }

// ---- CCScaleTo, CCScaleBy ----

CCScaleTo* CCScaleTo::create(float duration, float s) { return made<CCScaleTo>(duration, s); }

CCScaleTo* CCScaleTo::create(float duration, float sx, float sy) { return made<CCScaleTo>(duration, sx, sy); }

bool CCScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s); }

bool CCScaleTo::initWithDuration(float duration, float sx, float sy) {
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = sx;
    m_fEndScaleY = sy;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* pZone) {
    CCScaleTo* copy = action_copy::target<CCScaleTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

void CCScaleTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    m_fStartScaleX = pTarget->getScaleX();
    m_fStartScaleY = pTarget->getScaleY();
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float time) {
    if (!m_pTarget) return;
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * time);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * time);
}

CCScaleBy* CCScaleBy::create(float duration, float s) { return made<CCScaleBy>(duration, s); }

CCScaleBy* CCScaleBy::create(float duration, float sx, float sy) { return made<CCScaleBy>(duration, sx, sy); }

CCObject* CCScaleBy::copyWithZone(CCZone* pZone) {
    CCScaleBy* copy = action_copy::target<CCScaleBy>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

void CCScaleBy::startWithTarget(CCNode* pTarget) {
    CCScaleTo::startWithTarget(pTarget);
    m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

CCActionInterval* CCScaleBy::reverse() {
    // The inverse factor; a factor of 0 has none and stays 0.
    const float sx = m_fEndScaleX != 0 ? 1 / m_fEndScaleX : 0;
    const float sy = m_fEndScaleY != 0 ? 1 / m_fEndScaleY : 0;
    return CCScaleBy::create(m_fDuration, sx, sy);
}

// ---- CCFadeIn, CCFadeOut, CCFadeTo ----

CCFadeIn* CCFadeIn::create(float d) { return made<CCFadeIn>(d); }

void CCFadeIn::update(float time) {
    if (CCRGBAProtocol* rgba = m_rgba.of(this)) rgba->setOpacity(channel(255 * time));
}

CCActionInterval* CCFadeIn::reverse() { return CCFadeOut::create(m_fDuration); }

CCObject* CCFadeIn::copyWithZone(CCZone* pZone) {
    CCFadeIn* copy = action_copy::target<CCFadeIn>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    return copy;
}

CCFadeOut* CCFadeOut::create(float d) { return made<CCFadeOut>(d); }

void CCFadeOut::update(float time) {
    if (CCRGBAProtocol* rgba = m_rgba.of(this)) rgba->setOpacity(channel(255 * (1 - time)));
}

CCActionInterval* CCFadeOut::reverse() { return CCFadeIn::create(m_fDuration); }

CCObject* CCFadeOut::copyWithZone(CCZone* pZone) {
    CCFadeOut* copy = action_copy::target<CCFadeOut>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    return copy;
}

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity) { return made<CCFadeTo>(duration, opacity); }

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity) {
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

CCObject* CCFadeTo::copyWithZone(CCZone* pZone) {
    CCFadeTo* copy = action_copy::target<CCFadeTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy;
}

void CCFadeTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (CCRGBAProtocol* rgba = m_rgba.of(this)) m_fromOpacity = rgba->getOpacity();
}

void CCFadeTo::update(float time) {
    if (CCRGBAProtocol* rgba = m_rgba.of(this)) {
        rgba->setOpacity(channel(m_fromOpacity + (m_toOpacity - m_fromOpacity) * time));
    }
}

// ---- CCTintTo, CCTintBy ----

CCTintTo* CCTintTo::create(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    return made<CCTintTo>(duration, red, green, blue);
}

bool CCTintTo::initWithDuration(float duration, GLubyte red, GLubyte green, GLubyte blue) {
    CCActionInterval::initWithDuration(duration);
    m_to = ccc3(red, green, blue);
    return true;
}

CCObject* CCTintTo::copyWithZone(CCZone* pZone) {
    CCTintTo* copy = action_copy::target<CCTintTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_to.r, m_to.g, m_to.b);
    return copy;
}

void CCTintTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (CCRGBAProtocol* rgba = m_rgba.of(this)) m_from = rgba->getColor();
}

void CCTintTo::update(float time) {
    if (CCRGBAProtocol* rgba = m_rgba.of(this)) {
        rgba->setColor(ccc3(channel(m_from.r + (m_to.r - m_from.r) * time),
                            channel(m_from.g + (m_to.g - m_from.g) * time),
                            channel(m_from.b + (m_to.b - m_from.b) * time)));
    }
}

CCTintBy* CCTintBy::create(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    return made<CCTintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool CCTintBy::initWithDuration(float duration, GLshort deltaRed, GLshort deltaGreen, GLshort deltaBlue) {
    CCActionInterval::initWithDuration(duration);
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return true;
}

CCObject* CCTintBy::copyWithZone(CCZone* pZone) {
    CCTintBy* copy = action_copy::target<CCTintBy>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_deltaR, m_deltaG, m_deltaB);
    return copy;
}

void CCTintBy::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (CCRGBAProtocol* rgba = m_rgba.of(this)) {
        const ccColor3B color = rgba->getColor();
        m_fromR = color.r;
        m_fromG = color.g;
        m_fromB = color.b;
    }
}

void CCTintBy::update(float time) {
    if (CCRGBAProtocol* rgba = m_rgba.of(this)) {
        rgba->setColor(ccc3(channel(m_fromR + m_deltaR * time), channel(m_fromG + m_deltaG * time),
                            channel(m_fromB + m_deltaB * time)));
    }
}

CCActionInterval* CCTintBy::reverse() {
    return CCTintBy::create(m_fDuration, static_cast<GLshort>(-m_deltaR), static_cast<GLshort>(-m_deltaG),
                            static_cast<GLshort>(-m_deltaB));
}

}  // namespace cocos2d
