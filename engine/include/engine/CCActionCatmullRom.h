// Spline paths: a list of control points (CCPointArray) walked by a
// cardinal spline of a tension (0.5 gives Catmull-Rom). The To actions move
// through the points as positions; the By actions through points relative
// to the position at the start. Each segment between two points gets an
// equal share of the time; like the moves, the path follows changes made
// to the target's position meanwhile.
#pragma once

#include <vector>

#include "engine/CCActionInterval.h"

namespace cocos2d {

class CCPointArray : public CCObject {
public:
    CCPointArray() = default;

    static CCPointArray* create(unsigned int capacity);
    bool initWithCapacity(unsigned int capacity);

    void addControlPoint(CCPoint controlPoint);
    // Before the point at `index`; at the end past the last.
    void insertControlPoint(CCPoint& controlPoint, unsigned int index);
    // Nothing happens past the last point.
    void replaceControlPoint(CCPoint& controlPoint, unsigned int index);
    // The index is held within the list (the first or the last point); a
    // zero point for an empty list.
    CCPoint getControlPointAtIndex(unsigned int index);
    void removeControlPointAtIndex(unsigned int index);
    unsigned int count();

    // A new list (autoreleased) with the points in the opposite order.
    CCPointArray* reverse();
    void reverseInline();

    CCObject* copyWithZone(CCZone* zone) override;

    const std::vector<CCPoint>& getControlPoints() const { return m_points; }
    void setControlPoints(const std::vector<CCPoint>& points) { m_points = points; }

private:
    std::vector<CCPoint> m_points;
};

// The point at t (0 to 1) between p1 and p2 of the cardinal spline through
// p0, p1, p2, p3.
CCPoint ccCardinalSplineAt(CCPoint& p0, CCPoint& p1, CCPoint& p2, CCPoint& p3, float tension, float t);

class CCCardinalSplineTo : public CCActionInterval {
public:
    CCCardinalSplineTo() = default;
    ~CCCardinalSplineTo() override;

    // Null (with a console line) without points.
    static CCCardinalSplineTo* create(float duration, CCPointArray* points, float tension);
    bool initWithDuration(float duration, CCPointArray* points, float tension);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;
    CCActionInterval* reverse() override;
    virtual void updatePosition(CCPoint& newPos);

    CCPointArray* getPoints() { return m_pPoints; }
    // A list without points is refused.
    void setPoints(CCPointArray* points);

protected:
    CCPointArray* m_pPoints = nullptr;
    float m_fDeltaT = 0;
    float m_fTension = 0;
    CCPoint m_previousPosition;
    CCPoint m_accumulatedDiff;
};

class CCCardinalSplineBy : public CCCardinalSplineTo {
public:
    static CCCardinalSplineBy* create(float duration, CCPointArray* points, float tension);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    CCActionInterval* reverse() override;
    void updatePosition(CCPoint& newPos) override;

protected:
    CCPoint m_startPosition;
};

class CCCatmullRomTo : public CCCardinalSplineTo {
public:
    static CCCatmullRomTo* create(float dt, CCPointArray* points);
    bool initWithDuration(float dt, CCPointArray* points);
    CCObject* copyWithZone(CCZone* pZone) override;
};

class CCCatmullRomBy : public CCCardinalSplineBy {
public:
    static CCCatmullRomBy* create(float dt, CCPointArray* points);
    bool initWithDuration(float dt, CCPointArray* points);
    CCObject* copyWithZone(CCZone* pZone) override;
};

}  // namespace cocos2d
