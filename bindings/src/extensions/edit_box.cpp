// CCEditBox for scripts, with its input modes, input flags and return types
// as globals. The script handler gets (event, box) for "began", "changed",
// "ended" and "return".
#define BIND_UNIT Extensions
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/extensions/CCEditBox.h"
#include "engine/gui/CCScale9Sprite.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::toObject;
using bindings::toText;
using bindings::toValue;

namespace {

constexpr const char* kType = "CCEditBox";

CCEditBox* box(lua_State* L, const char* name) { return bindings::toSelf<CCEditBox>(L, name); }

// create(size, normal[, pressed[, disabled]]): nil without a normal background.
int tolua_Extensions_CCEditBox_create00(lua_State* L) {
    Args args(L);
    if (!args.cls(kType)
             .value("const CCSize")
             .object("CCScale9Sprite")
             .optObject("CCScale9Sprite")
             .optObject("CCScale9Sprite")
             .end()) {
        return args.raise("create");
    }
    CCEditBox* created = CCEditBox::create(toValue<CCSize>(L, 2), toObject<CCScale9Sprite>(L, 3),
                                           lua_gettop(L) >= 4 ? toObject<CCScale9Sprite>(L, 4) : nullptr,
                                           lua_gettop(L) >= 5 ? toObject<CCScale9Sprite>(L, 5) : nullptr);
    return bindings::pushObject(L, created, kType);
}

BIND_SET_TEXT(CCEditBox, setText)
BIND_GET(CCEditBox, kType, getText)
BIND_SET_TEXT(CCEditBox, setFontName)
BIND_SET_INT(CCEditBox, setFontSize)
BIND_SET_VALUE(CCEditBox, setFontColor, ccColor3B)
BIND_SET_TEXT(CCEditBox, setPlaceholderFontName)
BIND_SET_INT(CCEditBox, setPlaceholderFontSize)
BIND_SET_VALUE(CCEditBox, setPlaceholderFontColor, ccColor3B)
BIND_SET_TEXT(CCEditBox, setPlaceHolder)
BIND_GET(CCEditBox, kType, getPlaceHolder)
BIND_SET_INT(CCEditBox, setMaxLength)
BIND_GET(CCEditBox, kType, getMaxLength)

// An enumeration from 0 to last; another number raises an error.
template <class E, class Set>
int setEnum(lua_State* L, const char* name, int last, Set set) {
    Args args(L);
    if (!args.self(kType).number().end()) return args.raise(name);
    const int value = bindings::toInt(L, 2);
    if (value < 0 || value > last) return luaL_error(L, "CCEditBox:%s: no value %d", name, value);
    set(box(L, name), static_cast<E>(value));
    return 0;
}

int tolua_Extensions_CCEditBox_setInputMode00(lua_State* L) {
    return setEnum<EditBoxInputMode>(L, "setInputMode", kEditBoxInputModeSingleLine,
                                     [](CCEditBox* b, EditBoxInputMode v) { b->setInputMode(v); });
}

int tolua_Extensions_CCEditBox_setInputFlag00(lua_State* L) {
    return setEnum<EditBoxInputFlag>(L, "setInputFlag", kEditBoxInputFlagInitialCapsAllCharacters,
                                     [](CCEditBox* b, EditBoxInputFlag v) { b->setInputFlag(v); });
}

int tolua_Extensions_CCEditBox_setReturnType00(lua_State* L) {
    return setEnum<KeyboardReturnType>(L, "setReturnType", kKeyboardReturnTypeGo,
                                       [](CCEditBox* b, KeyboardReturnType v) { b->setReturnType(v); });
}
BIND_CALL(CCEditBox, unregisterScriptEditBoxHandler)
BIND_GET(CCEditBox, kType, getScriptEditBoxHandler)

int tolua_Extensions_CCEditBox_attachWithIME00(lua_State* L) {
    return bindings::getter<CCEditBox>(L, "attachWithIME", kType, [](CCEditBox* s) { return s->attachWithIME(); });
}

int tolua_Extensions_CCEditBox_detachWithIME00(lua_State* L) {
    return bindings::getter<CCEditBox>(L, "detachWithIME", kType, [](CCEditBox* s) { return s->detachWithIME(); });
}

int tolua_Extensions_CCEditBox_setFont00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().number().end()) return args.raise("setFont");
    box(L, "setFont")->setFont(toText(L, 2), bindings::toInt(L, 3));
    return 0;
}

int tolua_Extensions_CCEditBox_setPlaceholderFont00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().number().end()) return args.raise("setPlaceholderFont");
    box(L, "setPlaceholderFont")->setPlaceholderFont(toText(L, 2), bindings::toInt(L, 3));
    return 0;
}

// A later registration replaces (and releases) the earlier.
int tolua_Extensions_CCEditBox_registerScriptEditBoxHandler00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).function().end()) return args.raise("registerScriptEditBoxHandler");
    box(L, "registerScriptEditBoxHandler")->registerScriptEditBoxHandler(bindings::toHandler(L, 2));
    return 0;
}

constexpr bindings::Constant kEditBoxConstants[] = {
    BIND_CONSTANT(kKeyboardReturnTypeDefault),
    BIND_CONSTANT(kKeyboardReturnTypeDone),
    BIND_CONSTANT(kKeyboardReturnTypeSend),
    BIND_CONSTANT(kKeyboardReturnTypeSearch),
    BIND_CONSTANT(kKeyboardReturnTypeGo),
    BIND_CONSTANT(kEditBoxInputModeAny),
    BIND_CONSTANT(kEditBoxInputModeEmailAddr),
    BIND_CONSTANT(kEditBoxInputModeNumeric),
    BIND_CONSTANT(kEditBoxInputModePhoneNumber),
    BIND_CONSTANT(kEditBoxInputModeUrl),
    BIND_CONSTANT(kEditBoxInputModeDecimal),
    BIND_CONSTANT(kEditBoxInputModeSingleLine),
    BIND_CONSTANT(kEditBoxInputFlagPassword),
    BIND_CONSTANT(kEditBoxInputFlagSensitive),
    BIND_CONSTANT(kEditBoxInputFlagInitialCapsWord),
    BIND_CONSTANT(kEditBoxInputFlagInitialCapsSentence),
    BIND_CONSTANT(kEditBoxInputFlagInitialCapsAllCharacters),
};

}  // namespace

namespace bindings {

void openEditBox(lua_State* L) {
    openConstants(L, kEditBoxConstants);
    engineClass<CCEditBox>(L, kType, "CCControlButton");
    tolua_beginmodule(L, kType);
    REG(CCEditBox, create);
    REG(CCEditBox, setText);
    REG(CCEditBox, getText);
    REG(CCEditBox, setFont);
    REG(CCEditBox, setFontName);
    REG(CCEditBox, setFontSize);
    REG(CCEditBox, setFontColor);
    REG(CCEditBox, setPlaceholderFont);
    REG(CCEditBox, setPlaceholderFontName);
    REG(CCEditBox, setPlaceholderFontSize);
    REG(CCEditBox, setPlaceholderFontColor);
    REG(CCEditBox, setPlaceHolder);
    REG(CCEditBox, getPlaceHolder);
    REG(CCEditBox, setInputMode);
    REG(CCEditBox, setMaxLength);
    REG(CCEditBox, getMaxLength);
    REG(CCEditBox, setInputFlag);
    REG(CCEditBox, setReturnType);
    REG(CCEditBox, registerScriptEditBoxHandler);
    REG(CCEditBox, unregisterScriptEditBoxHandler);
    REG(CCEditBox, getScriptEditBoxHandler);
    REG(CCEditBox, attachWithIME);
    REG(CCEditBox, detachWithIME);
    tolua_endmodule(L);
}

}  // namespace bindings
