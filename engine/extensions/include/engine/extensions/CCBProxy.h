// What scripts read CocosBuilder files through: a reader of the default
// node loaders, the file read with the proxy as its owner, a node's class
// name for tolua.cast, and a script function bound to a menu item's tap or
// a control's events.
#pragma once

#include "engine/CCLayer.h"
#include "engine/extensions/CCBReader.h"

namespace cocos2d::extension {

class CCBProxy : public CCLayer {
public:
    CREATE_FUNC(CCBProxy)

    // A reader with the standard node loaders (autoreleased).
    CCBReader* createCCBReader();
    // The file's tree, the proxy its owner when setOwner; null on failure.
    CCNode* readCCBFromFile(const char* pszFileName, CCBReader* pCCBReader, bool bSetOwner = false);
    // The name of the most particular bound class the node is one of.
    const char* getNodeTypeName(CCNode* pNode);
    // Takes over nHandler: a menu item's tap handler, a control's handler for
    // the events (touch up inside when none are given); released otherwise.
    void setCallback(CCNode* pNode, int nHandler, int nControlEvents = 0);
};

}  // namespace cocos2d::extension
