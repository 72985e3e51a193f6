#include "relative_align.h"

namespace cocos2d {
namespace ui {
namespace detail {

CCPoint relativePosition(int align, const CCSize& parent, const CCSize& size, const CCPoint& anchor,
                         const RelativeBox* r, const Margin& m) {
    const float PW = parent.width;
    const float PH = parent.height;
    const float w = size.width;
    const float h = size.height;
    const float ax = anchor.x;
    const float ay = anchor.y;
    float x = 0;
    float y = 0;
    if (align < RELATIVE_ALIGN_NONE || align > RELATIVE_LOCATION_BELOW_RIGHTALIGN) return CCPoint(0, 0);
    if (align <= RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM) {
        // Against the parent: columns left, centre, right; rows top, centre, bottom.
        const float left = ax * w;
        const float centreX = PW / 2 - (0.5f - ax) * w;
        const float right = PW - (1 - ax) * w;
        const float top = PH - (1 - ay) * h;
        const float centreY = PH / 2 - (0.5f - ay) * h;
        const float bottom = ay * h;
        switch (align) {
            case RELATIVE_ALIGN_NONE:
            case RELATIVE_ALIGN_PARENT_TOP_LEFT:
                x = left;
                y = top;
                break;
            case RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL:
                x = centreX;
                y = top;
                break;
            case RELATIVE_ALIGN_PARENT_TOP_RIGHT:
                x = right;
                y = top;
                break;
            case RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL:
                x = left;
                y = centreY;
                break;
            case RELATIVE_CENTER_IN_PARENT:
                x = centreX;
                y = centreY;
                break;
            case RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL:
                x = right;
                y = centreY;
                break;
            case RELATIVE_ALIGN_PARENT_LEFT_BOTTOM:
                x = left;
                y = bottom;
                break;
            case RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL:
                x = centreX;
                y = bottom;
                break;
            default:
                x = right;
                y = bottom;
                break;  // RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM
        }
    } else if (r) {
        const float L = r->left;
        const float B = r->bottom;
        const float R = L + r->width;
        const float T = B + r->height;
        switch (align) {
            case RELATIVE_LOCATION_ABOVE_LEFTALIGN:
                x = L + ax * w;
                y = T + ay * h;
                break;
            case RELATIVE_LOCATION_ABOVE_CENTER:
                x = L + r->width / 2 - w / 2 + ax * w;
                y = T + ay * h;
                break;
            case RELATIVE_LOCATION_ABOVE_RIGHTALIGN:
                x = R - (1 - ax) * w;
                y = T + ay * h;
                break;
            case RELATIVE_LOCATION_LEFT_OF_TOPALIGN:
                x = L - (1 - ax) * w;
                y = T - (1 - ay) * h;
                break;
            case RELATIVE_LOCATION_LEFT_OF_CENTER:
                x = L - (1 - ax) * w;
                y = B + r->height / 2 - h / 2 + ay * h;
                break;
            case RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN:
                x = L - (1 - ax) * w;
                y = B + ay * h;
                break;
            case RELATIVE_LOCATION_RIGHT_OF_TOPALIGN:
                x = R + ax * w;
                y = T - (1 - ay) * h;
                break;
            case RELATIVE_LOCATION_RIGHT_OF_CENTER:
                x = R + ax * w;
                y = B + r->height / 2 - h / 2 + ay * h;
                break;
            case RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN:
                x = R + ax * w;
                y = B + ay * h;
                break;
            case RELATIVE_LOCATION_BELOW_LEFTALIGN:
                x = L + ax * w;
                y = B - (1 - ay) * h;
                break;
            case RELATIVE_LOCATION_BELOW_CENTER:
                x = L + r->width / 2 - w / 2 + ax * w;
                y = B - (1 - ay) * h;
                break;
            default:
                x = R - (1 - ax) * w;
                y = B - (1 - ay) * h;
                break;  // RELATIVE_LOCATION_BELOW_RIGHTALIGN
        }
    }

    // The widget's own margin, on the sides the align leans against.
    switch (align) {
        case RELATIVE_ALIGN_NONE:
        case RELATIVE_ALIGN_PARENT_TOP_LEFT:
        case RELATIVE_LOCATION_RIGHT_OF_TOPALIGN:
        case RELATIVE_LOCATION_BELOW_LEFTALIGN:
            x += m.left;
            y -= m.top;
            break;
        case RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL:
        case RELATIVE_LOCATION_BELOW_CENTER:
            y -= m.top;
            break;
        case RELATIVE_ALIGN_PARENT_TOP_RIGHT:
        case RELATIVE_LOCATION_LEFT_OF_TOPALIGN:
        case RELATIVE_LOCATION_BELOW_RIGHTALIGN:
            x -= m.right;
            y -= m.top;
            break;
        case RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL:
        case RELATIVE_LOCATION_RIGHT_OF_CENTER:
            x += m.left;
            break;
        case RELATIVE_CENTER_IN_PARENT:
            break;
        case RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL:
        case RELATIVE_LOCATION_LEFT_OF_CENTER:
            x -= m.right;
            break;
        case RELATIVE_ALIGN_PARENT_LEFT_BOTTOM:
        case RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN:
        case RELATIVE_LOCATION_ABOVE_LEFTALIGN:
            x += m.left;
            y += m.bottom;
            break;
        case RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL:
        case RELATIVE_LOCATION_ABOVE_CENTER:
            y += m.bottom;
            break;
        case RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM:
        case RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN:
        case RELATIVE_LOCATION_ABOVE_RIGHTALIGN:
            x -= m.right;
            y += m.bottom;
            break;
        default:
            break;
    }
    return CCPoint(x, y);
}

}  // namespace detail
}  // namespace ui
}  // namespace cocos2d
