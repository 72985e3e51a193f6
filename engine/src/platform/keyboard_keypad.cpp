#include "platform/keyboard_keypad.h"

#include <GLFW/glfw3.h>

#include "engine/CCDirector.h"
#include "engine/CCKeypadDispatcher.h"

namespace cocos2d {
namespace keyboard_keypad {

int messageForKey(int glfwKey) {
    switch (glfwKey) {
        case GLFW_KEY_ESCAPE:
            return kTypeBackClicked;
        case GLFW_KEY_F1:
        case GLFW_KEY_MENU:
            return kTypeMenuClicked;
        default:
            return 0;
    }
}

void pressKey(int glfwKey) {
    const int message = messageForKey(glfwKey);
    if (!message) return;
    if (CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher()) {
        dispatcher->dispatchKeypadMSG(static_cast<ccKeypadMSGType>(message));
    }
}

}  // namespace keyboard_keypad
}  // namespace cocos2d
