// A node's camera: a look-at from an eye toward a centre with an up vector,
// applied after the node's transform and around its anchor point. The
// default camera (eye on the z axis at getZEye(), looking at the origin)
// changes nothing; moving the eye turns the node in 3-D.
#pragma once

#include "engine/CCObject.h"
#include "engine/kazmath.h"

namespace cocos2d {

class CCCamera : public CCObject {
public:
    CCCamera();
    ~CCCamera() override;

    void init();
    const char* description();

    void setDirty(bool bValue) { m_bDirty = bValue; }
    bool isDirty() const { return m_bDirty; }
    // Back to the default camera.
    void restore();
    // Multiplies the look-at matrix into the current model-view matrix.
    void locate();

    void setEyeXYZ(float fEyeX, float fEyeY, float fEyeZ);
    void setCenterXYZ(float fCenterX, float fCenterY, float fCenterZ);
    void setUpXYZ(float fUpX, float fUpY, float fUpZ);
    void getEyeXYZ(float* pEyeX, float* pEyeY, float* pEyeZ) const;
    void getCenterXYZ(float* pCenterX, float* pCenterY, float* pCenterZ) const;
    void getUpXYZ(float* pUpX, float* pUpY, float* pUpZ) const;

    // The default eye distance: tiny, so the default view is the plain one.
    static float getZEye();

protected:
    float m_fEyeX = 0, m_fEyeY = 0, m_fEyeZ = 0;
    float m_fCenterX = 0, m_fCenterY = 0, m_fCenterZ = 0;
    float m_fUpX = 0, m_fUpY = 1, m_fUpZ = 0;
    bool m_bDirty = false;
    kmMat4 m_lookupMatrix;
    char m_description[160] = {0};
};

}  // namespace cocos2d
