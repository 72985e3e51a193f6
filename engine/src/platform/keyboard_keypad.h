// The window's keyboard as the keypad: Escape is the back key, F1 and the
// Menu key the menu key; pressing one dispatches it through the director's
// keypad dispatcher.
#pragma once

namespace cocos2d {
namespace keyboard_keypad {

// The keypad message of a GLFW key (kTypeBackClicked, kTypeMenuClicked), or
// 0 for a key that is not on the keypad.
int messageForKey(int glfwKey);
// A key went down (not a repeat): dispatches its message, if it has one.
void pressKey(int glfwKey);

}  // namespace keyboard_keypad
}  // namespace cocos2d
