#include "platform/keyboard_ime.h"

#include "engine/CCIMEDispatcher.h"

namespace cocos2d {
namespace keyboard_ime {

void typeCharacter(uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0x20) return;
    char text[4];
    int n = 0;
    if (cp < 0x80) {
        text[n++] = static_cast<char>(cp);
    } else if (cp < 0x800) {
        text[n++] = static_cast<char>(0xC0 | (cp >> 6));
        text[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        text[n++] = static_cast<char>(0xE0 | (cp >> 12));
        text[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        text[n++] = static_cast<char>(0xF0 | (cp >> 18));
        text[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        text[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        text[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, n);
}

void pressBackspace() { CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }

void pressReturn() { CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1); }

}  // namespace keyboard_ime
}  // namespace cocos2d
