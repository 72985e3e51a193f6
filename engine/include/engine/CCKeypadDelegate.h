// What hears the keypad: the back key and the menu key.
#pragma once

namespace cocos2d {

class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace cocos2d
