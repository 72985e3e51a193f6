#pragma once

#include "engine/CCObject.h"

namespace cocos2d {

class CCBool : public CCObject {
public:
    explicit CCBool(bool v) : m_bValue(v) {}
    bool getValue() const { return m_bValue; }
    static CCBool* create(bool v) {
        CCBool* p = new CCBool(v);
        p->autorelease();
        return p;
    }

private:
    bool m_bValue;
};

}  // namespace cocos2d
