// The small action the flip transitions turn their scenes with, kept inside
// the engine: a camera turn about the target's middle (CCOrbitCamera keeps
// the camera's up, which a turn over the vertical axis needs turned with the
// eye).
#pragma once

#include "engine/CCActionInterval.h"
#include "engine/CCGeometry.h"

namespace cocos2d::detail {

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
