#include <cmath>

#include "engine/CCCamera.h"
#include "engine/CCNode.h"
#include "ui/CustomActions.h"

namespace cocos2d {

namespace {

template <class T>
T* createRotation(float duration, float fromAngle, float toAngle) {
    T* action = new T();
    action->initWithAngles(duration, fromAngle, toAngle);
    action->autorelease();
    return action;
}

}  // namespace

bool CCRotateWithAxis::initWithAngles(float duration, float fromAngle, float toAngle) {
    if (!initWithDuration(duration)) return false;
    m_fStartAngle = fromAngle;
    m_fEndAngle = toAngle;
    update(0);
    return true;
}

CCObject* CCRotateWithAxis::copyWithZone(CCZone* pZone) {
    // Only the axis classes are made; each passes its own copy down.
    CCRotateWithAxis* copy = static_cast<CCRotateWithAxis*>(pZone->m_pCopyObject);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithAngles(m_fDuration, m_fStartAngle, m_fEndAngle);
    return copy;
}

void CCRotateWithAxis::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    m_fStartAngle = std::fmod(m_fStartAngle, 360.0f);
    m_fAngleDelta = m_fEndAngle - m_fStartAngle;
    if (m_fAngleDelta > 180) m_fAngleDelta -= 360;
    if (m_fAngleDelta < -180) m_fAngleDelta += 360;
}

void CCRotateWithAxis::update(float t) {
    if (!m_pTarget) return;
    const float a = (m_fStartAngle + t * m_fAngleDelta) * 0.017453292f;
    const float z = CCCamera::getZEye();
    CCCamera* camera = m_pTarget->getCamera();
    if (m_eAxis == kAxisX) {
        camera->setEyeXYZ(0, std::sin(a) * z, std::cos(a) * z);
    } else {
        camera->setEyeXYZ(std::sin(a) * z, 0, std::cos(a) * z);
    }
}

CCRotateWithXAxis* CCRotateWithXAxis::create(float duration, float fromAngle, float toAngle) {
    return createRotation<CCRotateWithXAxis>(duration, fromAngle, toAngle);
}

CCObject* CCRotateWithXAxis::copyWithZone(CCZone* pZone) {
    CCZone zone(action_copy::target<CCRotateWithXAxis>(pZone));
    return CCRotateWithAxis::copyWithZone(&zone);
}

CCRotateWithYAxis* CCRotateWithYAxis::create(float duration, float fromAngle, float toAngle) {
    return createRotation<CCRotateWithYAxis>(duration, fromAngle, toAngle);
}

CCObject* CCRotateWithYAxis::copyWithZone(CCZone* pZone) {
    CCZone zone(action_copy::target<CCRotateWithYAxis>(pZone));
    return CCRotateWithAxis::copyWithZone(&zone);
}

}  // namespace cocos2d
