// Camera actions: the camera's state at the start and the orbit.
#include "engine/CCActionCamera.h"

#include <cfloat>
#include <cmath>

#include "engine/CCCamera.h"
#include "engine/CCNode.h"
#include "actions/made_action.h"

namespace cocos2d {

namespace {
constexpr float kPi = 3.14159265358979323846f;
float radians(float degrees) { return degrees * kPi / 180; }
float degrees(float radians) { return radians * 180 / kPi; }
// Rounding may carry a cosine or sine just past 1.
float unit(float v) { return v > 1 ? 1 : (v < -1 ? -1 : v); }
}  // namespace

// ---- CCActionCamera ----

void CCActionCamera::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    if (!pTarget) return;
    CCCamera* camera = pTarget->getCamera();
    camera->getCenterXYZ(&m_fCenterXOrig, &m_fCenterYOrig, &m_fCenterZOrig);
    camera->getEyeXYZ(&m_fEyeXOrig, &m_fEyeYOrig, &m_fEyeZOrig);
    camera->getUpXYZ(&m_fUpXOrig, &m_fUpYOrig, &m_fUpZOrig);
}

CCActionInterval* CCActionCamera::reverse() { return CCReverseTime::create(this); }

CCObject* CCActionCamera::copyWithZone(CCZone* pZone) {
    CCActionCamera* copy = action_copy::target<CCActionCamera>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    return copy;
}

// ---- CCOrbitCamera ----

CCOrbitCamera* CCOrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX) {
    return actions::made<CCOrbitCamera>(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
}

bool CCOrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX) {
    CCActionInterval::initWithDuration(t);
    m_fRadius = radius;
    m_fDeltaRadius = deltaRadius;
    m_fAngleZ = angleZ;
    m_fDeltaAngleZ = deltaAngleZ;
    m_fAngleX = angleX;
    m_fDeltaAngleX = deltaAngleX;
    m_fRadDeltaZ = radians(deltaAngleZ);
    m_fRadDeltaX = radians(deltaAngleX);
    return true;
}

CCObject* CCOrbitCamera::copyWithZone(CCZone* pZone) {
    CCOrbitCamera* copy = action_copy::target<CCOrbitCamera>(pZone);
    CCZone zone(copy);
    CCActionCamera::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fRadius, m_fDeltaRadius, m_fAngleZ, m_fDeltaAngleZ, m_fAngleX,
                           m_fDeltaAngleX);
    return copy;
}

void CCOrbitCamera::startWithTarget(CCNode* pTarget) {
    CCActionCamera::startWithTarget(pTarget);
    if (!pTarget) return;
    // A NaN start takes the camera's own.
    float r = 0, zenith = 0, azimuth = 0;
    sphericalRadius(&r, &zenith, &azimuth);
    if (std::isnan(m_fRadius)) m_fRadius = r;
    if (std::isnan(m_fAngleZ)) m_fAngleZ = degrees(zenith);
    if (std::isnan(m_fAngleX)) m_fAngleX = degrees(azimuth);
    m_fRadZ = radians(m_fAngleZ);
    m_fRadX = radians(m_fAngleX);
}

void CCOrbitCamera::update(float time) {
    if (!m_pTarget) return;
    const float r = (m_fRadius + m_fDeltaRadius * time) * CCCamera::getZEye();
    const float za = m_fRadZ + m_fRadDeltaZ * time;
    const float xa = m_fRadX + m_fRadDeltaX * time;
    const float i = std::sin(za) * std::cos(xa) * r + m_fCenterXOrig;
    const float j = std::sin(za) * std::sin(xa) * r + m_fCenterYOrig;
    const float k = std::cos(za) * r + m_fCenterZOrig;
    m_pTarget->getCamera()->setEyeXYZ(i, j, k);
}

void CCOrbitCamera::sphericalRadius(float* newRadius, float* zenith, float* azimuth) {
    float ex = 0, ey = 0, ez = 0, cx = 0, cy = 0, cz = 0;
    if (m_pTarget) {
        CCCamera* camera = m_pTarget->getCamera();
        camera->getEyeXYZ(&ex, &ey, &ez);
        camera->getCenterXYZ(&cx, &cy, &cz);
    }
    const float x = ex - cx, y = ey - cy, z = ez - cz;
    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    // An eye on the centre or on the axis: no direction to divide by.
    if (s == 0) s = FLT_EPSILON;
    if (r == 0) r = FLT_EPSILON;
    *zenith = std::acos(unit(z / r));
    *azimuth = x < 0 ? kPi - std::asin(unit(y / s)) : std::asin(unit(y / s));
    *newRadius = r / CCCamera::getZEye();
}

}  // namespace cocos2d
