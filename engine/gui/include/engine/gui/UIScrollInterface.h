// What a scrolling container does with a touch, its own or a child's.
#pragma once

#include "engine/CCGeometry.h"

namespace cocos2d {
namespace ui {

class Widget;

class UIScrollInterface {
public:
    virtual ~UIScrollInterface() = default;

protected:
    virtual void handlePressLogic(const CCPoint& touchPoint) = 0;
    virtual void handleMoveLogic(const CCPoint& touchPoint) = 0;
    virtual void handleReleaseLogic(const CCPoint& touchPoint) = 0;
    // A child's touch phase (0 pressed, 1 moved, 2 released, 3 cancelled).
    virtual void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) = 0;
};

}  // namespace ui
}  // namespace cocos2d
