#include "transitions/transition_actions.h"

#include <cmath>

#include "engine/CCCamera.h"
#include "engine/CCNode.h"
#include "engine/ccMacros.h"

namespace cocos2d::detail {

OrbitTurn* OrbitTurn::create(float duration, float angleZ, float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* action = new OrbitTurn();
    action->initWithDuration(duration);
    action->m_fAngleZ = angleZ;
    action->m_fDeltaAngleZ = deltaAngleZ;
    action->m_fAngleX = angleX;
    action->m_fDeltaAngleX = deltaAngleX;
    action->autorelease();
    return action;
}

void OrbitTurn::update(float time) {
    if (!m_pTarget) return;
    const float zenith = CC_DEGREES_TO_RADIANS(m_fAngleZ + m_fDeltaAngleZ * time);
    const float azimuth = CC_DEGREES_TO_RADIANS(m_fAngleX + m_fDeltaAngleX * time);
    const float r = CCCamera::getZEye();
    CCCamera* camera = m_pTarget->getCamera();
    camera->setEyeXYZ(std::sin(zenith) * std::cos(azimuth) * r, std::sin(zenith) * std::sin(azimuth) * r,
                      std::cos(zenith) * r);
    // Up stays square to the eye: along the azimuth circle for a turn about
    // the vertical axis, along the zenith circle for one about the horizontal.
    const float ax = -std::sin(azimuth), ay = std::cos(azimuth);
    const float tx = std::cos(zenith) * std::cos(azimuth), ty = std::cos(zenith) * std::sin(azimuth);
    const float tz = -std::sin(zenith);
    const float c = std::cos(azimuth), s = std::sin(azimuth);
    camera->setUpXYZ(c * ax + s * tx, c * ay + s * ty, s * tz);
}

CCObject* OrbitTurn::copyWithZone(CCZone* pZone) {
    CC_UNUSED_PARAM(pZone);
    auto* copy = new OrbitTurn();
    copy->initWithDuration(m_fDuration);
    copy->m_fAngleZ = m_fAngleZ;
    copy->m_fDeltaAngleZ = m_fDeltaAngleZ;
    copy->m_fAngleX = m_fAngleX;
    copy->m_fDeltaAngleX = m_fDeltaAngleX;
    return copy;
}

}  // namespace cocos2d::detail
