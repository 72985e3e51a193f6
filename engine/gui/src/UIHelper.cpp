#include "engine/gui/UIHelper.h"

#include <cstring>

namespace cocos2d {
namespace ui {

namespace {

template <class Match>
Widget* seek(Widget* root, const Match& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (CCObject* object : root->getChildren()->objects()) {
        if (Widget* found = seek(static_cast<Widget*>(object), match)) return found;
    }
    return nullptr;
}

}  // namespace

Widget* UIHelper::seekWidgetByTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getTag() == tag; });
}

Widget* UIHelper::seekWidgetByName(Widget* root, const char* name) {
    if (!name) return nullptr;
    return seek(root, [name](Widget* w) { return std::strcmp(w->getName(), name) == 0; });
}

Widget* UIHelper::seekWidgetByRelativeName(Widget* root, const char* name) {
    if (!root || !name) return nullptr;
    for (CCObject* object : root->getChildren()->objects()) {
        Widget* child = static_cast<Widget*>(object);
        auto* parameter = dynamic_cast<RelativeLayoutParameter*>(child->getLayoutParameter(LAYOUT_PARAMETER_RELATIVE));
        if (parameter && std::strcmp(parameter->getRelativeName(), name) == 0) return child;
    }
    return nullptr;
}

Widget* UIHelper::seekActionWidgetByActionTag(Widget* root, int tag) {
    return seek(root, [tag](Widget* w) { return w->getActionTag() == tag; });
}

}  // namespace ui
}  // namespace cocos2d
