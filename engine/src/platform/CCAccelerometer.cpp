#include "engine/CCAccelerometer.h"

#include <cmath>

namespace cocos2d {

void CCAccelerometer::setAccelerometerInterval(float interval) {
    if (!std::isfinite(interval) || interval < 0) return;
    m_fInterval = interval;
}

void CCAccelerometer::update(double x, double y, double z, double timestamp) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(timestamp)) return;
    if (!m_pDelegate) return;
    m_obAccelerationValue.x = x;
    m_obAccelerationValue.y = y;
    m_obAccelerationValue.z = z;
    m_obAccelerationValue.timestamp = timestamp;
    m_pDelegate->didAccelerate(&m_obAccelerationValue);
}

}  // namespace cocos2d
