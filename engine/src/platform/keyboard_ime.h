// The window's keyboard as the input method: typed characters go to the
// attached text field as UTF-8, backspace deletes backward and return
// inserts a line feed (which ends a field's input).
#pragma once

#include <cstdint>

namespace cocos2d {

namespace keyboard_ime {

// A typed character (a Unicode code point); surrogates and values beyond
// U+10FFFF are dropped.
void typeCharacter(uint32_t codepoint);
void pressBackspace();
void pressReturn();

}  // namespace keyboard_ime

}  // namespace cocos2d
