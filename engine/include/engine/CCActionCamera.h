// Actions on a node's camera (CCNode::getCamera): the camera's eye, centre
// and up vector as they were at the start, and the orbit of the eye around
// the centre.
#pragma once

#include "engine/CCActionInterval.h"

namespace cocos2d {

class CCCamera;

class CCActionCamera : public CCActionInterval {
public:
    CCActionCamera() = default;

    void startWithTarget(CCNode* pTarget) override;
    // The same action backwards in time.
    CCActionInterval* reverse() override;
    CCObject* copyWithZone(CCZone* pZone) override;

protected:
    float m_fCenterXOrig = 0, m_fCenterYOrig = 0, m_fCenterZOrig = 0;
    float m_fEyeXOrig = 0, m_fEyeYOrig = 0, m_fEyeZOrig = 0;
    float m_fUpXOrig = 0, m_fUpYOrig = 0, m_fUpZOrig = 0;
};

// Moves the camera's eye on a sphere around its centre: the radius, the
// zenith angle (from the z axis) and the azimuth (around it) each go from a
// start to start + delta, angles in degrees. The radius is in units of the
// camera's default eye distance (CCCamera::getZEye()).
class CCOrbitCamera : public CCActionCamera {
public:
    static CCOrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX);
    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float angleX,
                          float deltaAngleX);

    // The eye's place now: radius (in eye-distance units), zenith and
    // azimuth (radians).
    void sphericalRadius(float* r, float* zenith, float* azimuth);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    float m_fRadius = 0;
    float m_fDeltaRadius = 0;
    float m_fAngleZ = 0;
    float m_fDeltaAngleZ = 0;
    float m_fAngleX = 0;
    float m_fDeltaAngleX = 0;
    float m_fRadZ = 0;
    float m_fRadDeltaZ = 0;
    float m_fRadX = 0;
    float m_fRadDeltaX = 0;
};

}  // namespace cocos2d
