// The create functions' one way to make an action: a new action of class T,
// given to initWithDuration with the arguments (when there are any), and
// autoreleased. Interval actions' initialisation cannot fail.
#pragma once

namespace cocos2d {
namespace actions {

template <class T, class... Args>
T* made(Args... args) {
    T* action = new T();
    if constexpr (sizeof...(Args) > 0) action->initWithDuration(args...);
    action->autorelease();
    return action;
}

}  // namespace actions
}  // namespace cocos2d
