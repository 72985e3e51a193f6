// The accelerometer: one delegate hears each acceleration. A desktop has no
// sensor, so values arrive only through update(), the entry point a
// platform (or a test) feeds.
#pragma once

namespace cocos2d {

struct CCAcceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate(CCAcceleration* pAccelerationValue) = 0;
};

class CCAccelerometer {
public:
    CCAccelerometer() = default;
    CCAccelerometer(const CCAccelerometer&) = delete;
    CCAccelerometer& operator=(const CCAccelerometer&) = delete;

    // Not owned; null for none.
    void setDelegate(CCAccelerometerDelegate* pDelegate) { m_pDelegate = pDelegate; }
    CCAccelerometerDelegate* getDelegate() const { return m_pDelegate; }
    // Drops the delegate only when it is this one, so that one layer leaving
    // does not silence another that took its place.
    void removeDelegate(CCAccelerometerDelegate* pDelegate) {
        if (m_pDelegate == pDelegate) m_pDelegate = nullptr;
    }

    // Seconds between samples a sensor would deliver; negative and
    // non-finite values are refused.
    void setAccelerometerInterval(float interval);
    float getAccelerometerInterval() const { return m_fInterval; }

    // One sample, to the delegate (in units of g, timestamp in seconds).
    // Non-finite values are dropped.
    void update(double x, double y, double z, double timestamp);

private:
    CCAccelerometerDelegate* m_pDelegate = nullptr;
    float m_fInterval = 1.0f / 60;
    CCAcceleration m_obAccelerationValue;
};

}  // namespace cocos2d
