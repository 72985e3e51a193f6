#include "action_widgets.h"

#include "engine/CCObject.h"

namespace cocos2d {
namespace extension {
namespace action_widgets {

// No widget library yet: every object is a plain node.
CCNode* findByActionTag(CCObject* root, int tag) {
    CC_UNUSED_PARAM(root);
    CC_UNUSED_PARAM(tag);
    return nullptr;
}

bool layoutPosition(CCObject* object, const CCPoint& p, CCPoint* placed) {
    CC_UNUSED_PARAM(object);
    CC_UNUSED_PARAM(p);
    CC_UNUSED_PARAM(placed);
    return false;
}

}  // namespace action_widgets
}  // namespace extension
}  // namespace cocos2d
