// Finding widgets in a widget tree.
#pragma once

#include "engine/gui/UIWidget.h"

namespace cocos2d {
namespace ui {

class UIHelper {
public:
    // Depth first, the root included; null when none matches or root is null.
    static Widget* seekWidgetByTag(Widget* root, int tag);
    static Widget* seekWidgetByName(Widget* root, const char* name);
    // Among root's direct children: the one whose relative layout parameter
    // carries the relative name.
    static Widget* seekWidgetByRelativeName(Widget* root, const char* name);
    // Depth first, the root included: the widget of the UI-action tag.
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);
};

}  // namespace ui
}  // namespace cocos2d
