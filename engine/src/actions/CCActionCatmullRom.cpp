// Control point lists and the cardinal-spline actions along them.
#include "engine/CCActionCatmullRom.h"

#include <algorithm>

#include "engine/CCNode.h"

namespace cocos2d {

// ---- CCPointArray ----

CCPointArray* CCPointArray::create(unsigned int capacity) {
    CCPointArray* points = new CCPointArray();
    return ccAutoreleased(points, points->initWithCapacity(capacity));
}

bool CCPointArray::initWithCapacity(unsigned int capacity) {
    // A script's capacity is a hint: it never reserves more than a modest
    // list.
    m_points.clear();
    m_points.reserve(std::min(capacity, 1024u));
    return true;
}

void CCPointArray::addControlPoint(CCPoint controlPoint) { m_points.push_back(controlPoint); }

void CCPointArray::insertControlPoint(CCPoint& controlPoint, unsigned int index) {
    const size_t at = std::min<size_t>(index, m_points.size());
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), controlPoint);
}

void CCPointArray::replaceControlPoint(CCPoint& controlPoint, unsigned int index) {
    if (index < m_points.size()) m_points[index] = controlPoint;
}

CCPoint CCPointArray::getControlPointAtIndex(unsigned int index) {
    if (m_points.empty()) return CCPoint();
    return m_points[std::min<size_t>(index, m_points.size() - 1)];
}

void CCPointArray::removeControlPointAtIndex(unsigned int index) {
    if (index < m_points.size()) m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(index));
}

unsigned int CCPointArray::count() { return static_cast<unsigned int>(m_points.size()); }

CCPointArray* CCPointArray::reverse() {
    CCPointArray* reversed = CCPointArray::create(0);
    reversed->m_points.assign(m_points.rbegin(), m_points.rend());
    return reversed;
}

void CCPointArray::reverseInline() { std::reverse(m_points.begin(), m_points.end()); }

CCObject* CCPointArray::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    CCPointArray* copy = new CCPointArray();
    copy->m_points = m_points;
    return copy;
}

// ---- the spline ----

CCPoint ccCardinalSplineAt(CCPoint& p0, CCPoint& p1, CCPoint& p2, CCPoint& p3, float tension, float t) {
    // The Hermite curve from p1 to p2 whose tangents are the chords around
    // each end scaled by s = (1 - tension) / 2, written per control point.
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float s = (1 - tension) / 2;
    const float b1 = s * (-t3 + 2 * t2 - t);
    const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    const float b4 = s * (t3 - t2);
    return CCPoint(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

// ---- CCCardinalSplineTo ----

CCCardinalSplineTo::~CCCardinalSplineTo() { CC_SAFE_RELEASE(m_pPoints); }

CCCardinalSplineTo* CCCardinalSplineTo::create(float duration, CCPointArray* points, float tension) {
    CCCardinalSplineTo* action = new CCCardinalSplineTo();
    return ccAutoreleased(action, action->initWithDuration(duration, points, tension));
}

bool CCCardinalSplineTo::initWithDuration(float duration, CCPointArray* points, float tension) {
    if (!points || points->count() == 0) {
        CCLog("cocos2d: a spline action needs at least one control point");
        return false;
    }
    CCActionInterval::initWithDuration(duration);
    setPoints(points);
    m_fTension = tension;
    return true;
}

void CCCardinalSplineTo::setPoints(CCPointArray* points) {
    if (!points || points->count() == 0 || points == m_pPoints) return;
    ccSetRetained(m_pPoints, points);
}

CCObject* CCCardinalSplineTo::copyWithZone(CCZone* pZone) {
    CCCardinalSplineTo* copy = action_copy::target<CCCardinalSplineTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    // The copy walks a list of its own.
    auto* points = static_cast<CCPointArray*>(m_pPoints->copy());
    copy->CCCardinalSplineTo::initWithDuration(m_fDuration, points, m_fTension);
    points->release();
    return copy;
}

void CCCardinalSplineTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    // The list may have changed since the action was made (a script holds
    // it too): counted again at each start.
    const unsigned int count = m_pPoints->count();
    m_fDeltaT = count > 1 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
    m_previousPosition = pTarget ? pTarget->getPosition() : CCPoint();
    m_accumulatedDiff = CCPoint();
}

void CCCardinalSplineTo::update(float time) {
    if (!m_pTarget) return;
    const unsigned int count = m_pPoints->count();
    // The segment t falls in and the time within it; t = 1 ends on the
    // last point.
    unsigned int p = 0;
    float lt = 1;
    if (count > 1 && time < 1) {
        const float at = time > 0 ? time / m_fDeltaT : 0;
        p = std::min(static_cast<unsigned int>(at), count - 2);
        lt = at - static_cast<float>(p);
    } else if (count > 1) {
        p = count - 2;
    }
    // Points before the first and after the last repeat the end ones.
    CCPoint pp0 = m_pPoints->getControlPointAtIndex(p == 0 ? 0 : p - 1);
    CCPoint pp1 = m_pPoints->getControlPointAtIndex(p);
    CCPoint pp2 = m_pPoints->getControlPointAtIndex(p + 1);
    CCPoint pp3 = m_pPoints->getControlPointAtIndex(p + 2);
    CCPoint newPos = ccCardinalSplineAt(pp0, pp1, pp2, pp3, m_fTension, lt);
    // Whatever moved the target since the last update moves the path too.
    const CCPoint diff = m_pTarget->getPosition() - m_previousPosition;
    m_accumulatedDiff = m_accumulatedDiff + diff;
    newPos = newPos + m_accumulatedDiff;
    updatePosition(newPos);
}

void CCCardinalSplineTo::updatePosition(CCPoint& newPos) {
    m_pTarget->setPosition(newPos);
    m_previousPosition = newPos;
}

CCActionInterval* CCCardinalSplineTo::reverse() {
    return CCCardinalSplineTo::create(m_fDuration, m_pPoints->reverse(), m_fTension);
}

// ---- CCCardinalSplineBy ----

CCCardinalSplineBy* CCCardinalSplineBy::create(float duration, CCPointArray* points, float tension) {
    CCCardinalSplineBy* action = new CCCardinalSplineBy();
    return ccAutoreleased(action, action->initWithDuration(duration, points, tension));
}

CCObject* CCCardinalSplineBy::copyWithZone(CCZone* pZone) {
    CCCardinalSplineBy* copy = action_copy::target<CCCardinalSplineBy>(pZone);
    CCZone zone(copy);
    CCCardinalSplineTo::copyWithZone(&zone);
    return copy;
}

void CCCardinalSplineBy::startWithTarget(CCNode* pTarget) {
    CCCardinalSplineTo::startWithTarget(pTarget);
    if (pTarget) m_startPosition = pTarget->getPosition();
}

void CCCardinalSplineBy::updatePosition(CCPoint& newPos) {
    const CCPoint position = newPos + m_startPosition;
    m_pTarget->setPosition(position);
    m_previousPosition = position;
}

CCActionInterval* CCCardinalSplineBy::reverse() {
    // The same path walked from its last point: each point relative to the
    // last, in the opposite order, so the way back starts where the node is.
    const std::vector<CCPoint>& points = m_pPoints->getControlPoints();
    if (points.empty()) return nullptr;
    const CCPoint last = points.back();
    CCPointArray* back = CCPointArray::create(m_pPoints->count());
    for (auto it = points.rbegin(); it != points.rend(); ++it) back->addControlPoint(*it - last);
    return CCCardinalSplineBy::create(m_fDuration, back, m_fTension);
}

// ---- Catmull-Rom: tension 0.5 ----

namespace {
constexpr float kCatmullRomTension = 0.5f;
}  // namespace

CCCatmullRomTo* CCCatmullRomTo::create(float dt, CCPointArray* points) {
    CCCatmullRomTo* action = new CCCatmullRomTo();
    return ccAutoreleased(action, action->initWithDuration(dt, points));
}

bool CCCatmullRomTo::initWithDuration(float dt, CCPointArray* points) {
    return CCCardinalSplineTo::initWithDuration(dt, points, kCatmullRomTension);
}

CCObject* CCCatmullRomTo::copyWithZone(CCZone* pZone) {
    CCCatmullRomTo* copy = action_copy::target<CCCatmullRomTo>(pZone);
    CCZone zone(copy);
    CCCardinalSplineTo::copyWithZone(&zone);
    return copy;
}

CCCatmullRomBy* CCCatmullRomBy::create(float dt, CCPointArray* points) {
    CCCatmullRomBy* action = new CCCatmullRomBy();
    return ccAutoreleased(action, action->initWithDuration(dt, points));
}

bool CCCatmullRomBy::initWithDuration(float dt, CCPointArray* points) {
    return CCCardinalSplineTo::initWithDuration(dt, points, kCatmullRomTension);
}

CCObject* CCCatmullRomBy::copyWithZone(CCZone* pZone) {
    CCCatmullRomBy* copy = action_copy::target<CCCatmullRomBy>(pZone);
    CCZone zone(copy);
    CCCardinalSplineBy::copyWithZone(&zone);
    return copy;
}

}  // namespace cocos2d
