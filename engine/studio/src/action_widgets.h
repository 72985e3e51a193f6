// What the UI animations ask of the layout widgets: the widget of an action
// tag under a root, and where a widget's relative layout puts it.
#pragma once

#include "engine/CCGeometry.h"

namespace cocos2d {

class CCNode;
class CCObject;

namespace extension {
namespace action_widgets {

// The widget under root (a widget itself) whose action tag is tag, or null.
CCNode* findByActionTag(CCObject* root, int tag);
// False for an object that is not a widget; otherwise *placed is the
// position the widget's layout gives a widget asked to stand at p.
bool layoutPosition(CCObject* object, const CCPoint& p, CCPoint* placed);

}  // namespace action_widgets
}  // namespace extension
}  // namespace cocos2d
