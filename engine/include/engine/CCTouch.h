// One finger on the screen: where it started, where it was and where it is,
// in the view's coordinates (design points, y downward) and in GL points
// (y upward). The id is the view's slot of the touch, 0 to 4.
#pragma once

#include "engine/CCGeometry.h"
#include "engine/CCObject.h"

namespace cocos2d {

class CCTouch : public CCObject {
public:
    CCTouch() = default;

    // GL points.
    CCPoint getLocation() const;
    CCPoint getPreviousLocation() const;
    CCPoint getStartLocation() const;
    // The location minus the previous one, in GL points.
    CCPoint getDelta() const;
    // View points.
    CCPoint getLocationInView() const { return m_point; }
    CCPoint getPreviousLocationInView() const { return m_prevPoint; }
    CCPoint getStartLocationInView() const { return m_startPoint; }

    // The new location in view points; the old one becomes the previous. The
    // first call also sets the start, and the previous to the same point.
    void setTouchInfo(int id, float x, float y);
    int getID() const { return m_nId; }

private:
    int m_nId = 0;
    bool m_startPointCaptured = false;
    CCPoint m_startPoint;
    CCPoint m_point;
    CCPoint m_prevPoint;
};

// What touch delegates receive beside the touches; carries nothing.
class CCEvent : public CCObject {};

}  // namespace cocos2d
