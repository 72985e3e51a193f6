// Sets the director's content scale factor for a scope.
#pragma once

#include "engine/CCDirector.h"

namespace ui_testing {

class ScaleFactor {
public:
    explicit ScaleFactor(float scale) { cocos2d::CCDirector::sharedDirector()->setContentScaleFactor(scale); }
    ~ScaleFactor() { cocos2d::CCDirector::sharedDirector()->setContentScaleFactor(1); }
    ScaleFactor(const ScaleFactor&) = delete;
    ScaleFactor& operator=(const ScaleFactor&) = delete;
};

}  // namespace ui_testing
