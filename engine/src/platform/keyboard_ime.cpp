#include "platform/keyboard_ime.h"

#include <string>

#include "engine/CCIMEDispatcher.h"
#include "engine/text/text_engine.h"

namespace cocos2d {
namespace keyboard_ime {

void typeCharacter(uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0x20) return;
    std::string text;
    text::appendUtf8(text, cp);
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), static_cast<int>(text.size()));
}

void pressBackspace() { CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward(); }

void pressReturn() { CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1); }

}  // namespace keyboard_ime
}  // namespace cocos2d
