// The grid a node may draw through (for grid effects): the node's visit
// brackets its drawing with the active grid's beforeDraw and afterDraw.
// Grid effects themselves are not part of this engine; the slot is.
#pragma once

#include "engine/CCObject.h"

namespace cocos2d {

class CCNode;

class CCGridBase : public CCObject {
public:
    bool isActive() const { return m_bActive; }
    virtual void setActive(bool bActive) { m_bActive = bActive; }
    virtual void beforeDraw() {}
    virtual void afterDraw(CCNode* pTarget) { CC_UNUSED_PARAM(pTarget); }

protected:
    bool m_bActive = false;
};

}  // namespace cocos2d
