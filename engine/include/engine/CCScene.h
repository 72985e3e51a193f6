// The root of what the director draws: a node the size of the window,
// placed by its bottom left corner.
#pragma once

#include "engine/CCNode.h"

namespace cocos2d {

class CCScene : public CCNode {
public:
    CCScene();
    ~CCScene() override;
    bool init() override;
    static CCScene* create();
};

}  // namespace cocos2d
