// The small actions the transitions move their scenes with, kept inside the
// engine: a callback fed the time and a camera turn about the target's
// middle (CCOrbitCamera keeps the camera's up, which a turn over the
// vertical axis needs turned with the eye).
#pragma once

#include <functional>

#include "engine/CCActionInterval.h"
#include "engine/CCGeometry.h"

namespace cocos2d::detail {

// Calls the function with the action's time, 0 to 1.
class TimeAction : public CCActionInterval {
public:
    static TimeAction* create(float duration, std::function<void(float)> onTime);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

private:
    std::function<void(float)> m_onTime;
};

// Moves the target's camera on a sphere about its middle: the zenith and
// azimuth (degrees) from their start by their deltas. The eye on the z axis
// (zenith 0) leaves the target as it is; zenith 90 shows it edge on.
class OrbitTurn : public CCActionInterval {
public:
    static OrbitTurn* create(float duration, float angleZ, float deltaAngleZ, float angleX, float deltaAngleX);
    void update(float time) override;
    CCObject* copyWithZone(CCZone* pZone) override;

private:
    float m_fAngleZ = 0, m_fDeltaAngleZ = 0, m_fAngleX = 0, m_fDeltaAngleX = 0;
};

}  // namespace cocos2d::detail
