// Interval actions along paths and on skew and visibility: skews, jumps,
// bezier curves, blinks.
#include <cmath>

#include "engine/CCActionInterval.h"
#include "engine/CCNode.h"
#include "actions/made_action.h"

namespace cocos2d {

using actions::made;

namespace {

// The start angle within half a turn (skews repeat every 180 degrees) and
// the short way to the destination.
void shortSkew(float current, float destination, float* start, float* delta) {
    *start = current > 0 ? std::fmod(current, 180.0f) : std::fmod(current, -180.0f);
    *delta = destination - *start;
    if (*delta > 180) *delta -= 360;
    if (*delta < -180) *delta += 360;
}

// One coordinate of a cubic bezier from a through b and c to d.
float bezierAt(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// The target's position moved by whatever moved it since the last update:
// the path's start follows it.
CCPoint followedStart(CCNode* target, const CCPoint& start, const CCPoint& previous) {
    return start + (target->getPosition() - previous);
}

}  // namespace

// ---- CCSkewTo, CCSkewBy ----

CCSkewTo* CCSkewTo::create(float t, float sx, float sy) { return made<CCSkewTo>(t, sx, sy); }

bool CCSkewTo::initWithDuration(float t, float sx, float sy) {
    CCActionInterval::initWithDuration(t);
    m_fEndSkewX = sx;
    m_fEndSkewY = sy;
    return true;
}

CCObject* CCSkewTo::copyWithZone(CCZone* pZone) {
    CCSkewTo* copy = action_copy::target<CCSkewTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->CCSkewTo::initWithDuration(m_fDuration, m_fEndSkewX, m_fEndSkewY);
    return copy;
}

void CCSkewTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    shortSkew(pTarget->getSkewX(), m_fEndSkewX, &m_fStartSkewX, &m_fDeltaX);
    shortSkew(pTarget->getSkewY(), m_fEndSkewY, &m_fStartSkewY, &m_fDeltaY);
}

void CCSkewTo::update(float time) {
    if (!m_pTarget) return;
    m_pTarget->setSkewX(m_fStartSkewX + m_fDeltaX * time);
    m_pTarget->setSkewY(m_fStartSkewY + m_fDeltaY * time);
}

CCSkewBy* CCSkewBy::create(float t, float deltaSkewX, float deltaSkewY) {
    return made<CCSkewBy>(t, deltaSkewX, deltaSkewY);
}

bool CCSkewBy::initWithDuration(float t, float sx, float sy) {
    CCActionInterval::initWithDuration(t);
    m_fSkewX = sx;
    m_fSkewY = sy;
    return true;
}

CCObject* CCSkewBy::copyWithZone(CCZone* pZone) {
    CCSkewBy* copy = action_copy::target<CCSkewBy>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fSkewX, m_fSkewY);
    return copy;
}

void CCSkewBy::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    // From the skew as it is: a skew by never takes the short way round.
    m_fStartSkewX = pTarget->getSkewX();
    m_fStartSkewY = pTarget->getSkewY();
    m_fDeltaX = m_fSkewX;
    m_fDeltaY = m_fSkewY;
    m_fEndSkewX = m_fStartSkewX + m_fDeltaX;
    m_fEndSkewY = m_fStartSkewY + m_fDeltaY;
}

CCActionInterval* CCSkewBy::reverse() { return CCSkewBy::create(m_fDuration, -m_fSkewX, -m_fSkewY); }

// ---- CCJumpBy, CCJumpTo ----

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& position, float height, unsigned int jumps) {
    return made<CCJumpBy>(duration, position, height, jumps);
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCActionInterval::initWithDuration(duration);
    m_delta = position;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

CCObject* CCJumpBy::copyWithZone(CCZone* pZone) {
    CCJumpBy* copy = action_copy::target<CCJumpBy>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return copy;
}

void CCJumpBy::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget) m_previousPos = m_startPosition = pTarget->getPosition();
}

void CCJumpBy::update(float t) {
    if (!m_pTarget) return;
    // Each hop is the parabola 4h f (1 - f) over its share f of the time.
    const float hops = t * static_cast<float>(m_nJumps);
    const float frac = hops - std::floor(hops);
    const float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
    const float x = m_delta.x * t;
    m_startPosition = followedStart(m_pTarget, m_startPosition, m_previousPos);
    const CCPoint position = m_startPosition + CCPoint(x, y);
    m_pTarget->setPosition(position);
    m_previousPos = position;
}

CCActionInterval* CCJumpBy::reverse() { return CCJumpBy::create(m_fDuration, -m_delta, m_height, m_nJumps); }

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, unsigned int jumps) {
    CCJumpTo* action = made<CCJumpTo>(duration, position, height, jumps);
    action->m_endPosition = position;
    return action;
}

CCObject* CCJumpTo::copyWithZone(CCZone* pZone) {
    CCJumpTo* copy = action_copy::target<CCJumpTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_endPosition, m_height, m_nJumps);
    copy->m_endPosition = m_endPosition;
    return copy;
}

void CCJumpTo::startWithTarget(CCNode* pTarget) {
    CCJumpBy::startWithTarget(pTarget);
    if (pTarget) m_delta = m_endPosition - m_startPosition;
}

CCActionInterval* CCJumpTo::reverse() { return CCActionInterval::reverse(); }

// ---- CCBezierBy, CCBezierTo ----

CCBezierBy* CCBezierBy::create(float t, const ccBezierConfig& c) { return made<CCBezierBy>(t, c); }

bool CCBezierBy::initWithDuration(float t, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(t);
    m_sConfig = c;
    return true;
}

CCObject* CCBezierBy::copyWithZone(CCZone* pZone) {
    CCBezierBy* copy = action_copy::target<CCBezierBy>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->CCBezierBy::initWithDuration(m_fDuration, m_sConfig);
    return copy;
}

void CCBezierBy::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget) m_previousPosition = m_startPosition = pTarget->getPosition();
}

void CCBezierBy::update(float time) {
    if (!m_pTarget) return;
    const ccBezierConfig& c = m_sConfig;
    const float x = bezierAt(0, c.controlPoint_1.x, c.controlPoint_2.x, c.endPosition.x, time);
    const float y = bezierAt(0, c.controlPoint_1.y, c.controlPoint_2.y, c.endPosition.y, time);
    m_startPosition = followedStart(m_pTarget, m_startPosition, m_previousPosition);
    const CCPoint position = m_startPosition + CCPoint(x, y);
    m_pTarget->setPosition(position);
    m_previousPosition = position;
}

CCActionInterval* CCBezierBy::reverse() {
    // The same curve walked from its end: relative to the end, the control
    // points swap and the end becomes the way back.
    ccBezierConfig r;
    r.endPosition = -m_sConfig.endPosition;
    r.controlPoint_1 = m_sConfig.controlPoint_2 - m_sConfig.endPosition;
    r.controlPoint_2 = m_sConfig.controlPoint_1 - m_sConfig.endPosition;
    return CCBezierBy::create(m_fDuration, r);
}

CCBezierTo* CCBezierTo::create(float t, const ccBezierConfig& c) { return made<CCBezierTo>(t, c); }

bool CCBezierTo::initWithDuration(float t, const ccBezierConfig& c) {
    CCActionInterval::initWithDuration(t);
    m_sToConfig = c;
    return true;
}

CCObject* CCBezierTo::copyWithZone(CCZone* pZone) {
    CCBezierTo* copy = action_copy::target<CCBezierTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_sToConfig);
    return copy;
}

void CCBezierTo::startWithTarget(CCNode* pTarget) {
    CCBezierBy::startWithTarget(pTarget);
    if (!pTarget) return;
    m_sConfig.controlPoint_1 = m_sToConfig.controlPoint_1 - m_startPosition;
    m_sConfig.controlPoint_2 = m_sToConfig.controlPoint_2 - m_startPosition;
    m_sConfig.endPosition = m_sToConfig.endPosition - m_startPosition;
}

CCActionInterval* CCBezierTo::reverse() { return CCActionInterval::reverse(); }

// ---- CCBlink ----

CCBlink* CCBlink::create(float duration, unsigned int uBlinks) { return made<CCBlink>(duration, uBlinks); }

bool CCBlink::initWithDuration(float duration, unsigned int uBlinks) {
    CCActionInterval::initWithDuration(duration);
    m_nTimes = uBlinks;
    return true;
}

CCObject* CCBlink::copyWithZone(CCZone* pZone) {
    CCBlink* copy = action_copy::target<CCBlink>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_nTimes);
    return copy;
}

void CCBlink::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (pTarget) m_bOriginalState = pTarget->isVisible();
}

void CCBlink::stop() {
    if (m_pTarget) m_pTarget->setVisible(m_bOriginalState);
    CCActionInterval::stop();
}

void CCBlink::update(float time) {
    // No blinks: nothing to slice, the target stays as it is.
    if (!m_pTarget || m_nTimes == 0 || isDone()) return;
    const float slices = time * static_cast<float>(m_nTimes);
    m_pTarget->setVisible(slices - std::floor(slices) > 0.5f);
}

CCActionInterval* CCBlink::reverse() { return CCBlink::create(m_fDuration, m_nTimes); }

}  // namespace cocos2d
