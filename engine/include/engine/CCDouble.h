#pragma once

#include "engine/CCObject.h"

namespace cocos2d {

class CCDouble : public CCObject {
public:
    explicit CCDouble(double v) : m_dValue(v) {}
    double getValue() const { return m_dValue; }
    static CCDouble* create(double v) {
        CCDouble* p = new CCDouble(v);
        p->autorelease();
        return p;
    }

private:
    double m_dValue;
};

}  // namespace cocos2d
