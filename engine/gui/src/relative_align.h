// The placement of a widget by a relative layout parameter, shared by
// Widget::doLayoutPosition and the relative layout so both agree exactly.
#pragma once

#include "engine/CCGeometry.h"
#include "engine/gui/UILayoutParameter.h"

namespace cocos2d {
namespace ui {
namespace detail {

// The sibling a widget is placed against: its edges in the parent.
struct RelativeBox {
    float left;
    float bottom;
    float width;
    float height;
};

// The position (of the widget's anchor) in its parent's space for the align,
// the parent's size, the widget's size and anchor, the sibling (null when
// there is none) and the widget's own margin.
CCPoint relativePosition(int align, const CCSize& parent, const CCSize& size, const CCPoint& anchor,
                         const RelativeBox* relative, const Margin& margin);

}  // namespace detail
}  // namespace ui
}  // namespace cocos2d
