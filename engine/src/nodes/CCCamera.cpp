#include "engine/CCCamera.h"

#include <cfloat>
#include <cstdio>

#include "engine/kazmath_GL.h"

namespace cocos2d {

CCCamera::CCCamera() { init(); }

CCCamera::~CCCamera() = default;

void CCCamera::init() { restore(); }

const char* CCCamera::description() {
    std::snprintf(m_description, sizeof m_description, "<CCCamera | center = (%.2f,%.2f,%.2f)>", m_fCenterX, m_fCenterY,
                  m_fCenterZ);
    return m_description;
}

void CCCamera::restore() {
    m_fEyeX = m_fEyeY = 0.0f;
    m_fEyeZ = getZEye();
    m_fCenterX = m_fCenterY = m_fCenterZ = 0.0f;
    m_fUpX = 0.0f;
    m_fUpY = 1.0f;
    m_fUpZ = 0.0f;
    kmMat4Identity(&m_lookupMatrix);
    m_bDirty = false;
}

void CCCamera::locate() {
    if (m_bDirty) {
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, m_fEyeX, m_fEyeY, m_fEyeZ);
        kmVec3Fill(&center, m_fCenterX, m_fCenterY, m_fCenterZ);
        kmVec3Fill(&up, m_fUpX, m_fUpY, m_fUpZ);
        kmMat4LookAt(&m_lookupMatrix, &eye, &center, &up);
        m_bDirty = false;
    }
    kmGLMultMatrix(&m_lookupMatrix);
}

float CCCamera::getZEye() { return FLT_EPSILON; }

void CCCamera::setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ) {
    m_fEyeX = fEyeX;
    m_fEyeY = fEyeY;
    m_fEyeZ = fEyeZ;
    m_bDirty = true;
}

void CCCamera::setCenterXYZ(float fCenterX, float fCenterY, float fCenterZ) {
    m_fCenterX = fCenterX;
    m_fCenterY = fCenterY;
    m_fCenterZ = fCenterZ;
    m_bDirty = true;
}

void CCCamera::setUpXYZ(float fUpX, float fUpY, float fUpZ) {
    m_fUpX = fUpX;
    m_fUpY = fUpY;
    m_fUpZ = fUpZ;
    m_bDirty = true;
}

void CCCamera::getEyeXYZ(float* pEyeX, float* pEyeY, float* pEyeZ) const {
    if (pEyeX) *pEyeX = m_fEyeX;
    if (pEyeY) *pEyeY = m_fEyeY;
    if (pEyeZ) *pEyeZ = m_fEyeZ;
}

void CCCamera::getCenterXYZ(float* pCenterX, float* pCenterY, float* pCenterZ) const {
    if (pCenterX) *pCenterX = m_fCenterX;
    if (pCenterY) *pCenterY = m_fCenterY;
    if (pCenterZ) *pCenterZ = m_fCenterZ;
}

void CCCamera::getUpXYZ(float* pUpX, float* pUpY, float* pUpZ) const {
    if (pUpX) *pUpX = m_fUpX;
    if (pUpY) *pUpY = m_fUpY;
    if (pUpZ) *pUpZ = m_fUpZ;
}

}  // namespace cocos2d
