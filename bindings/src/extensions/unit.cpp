// The extension units the launch opens: CocosBuilder's reader with the
// extension classes scripts use beside it, and WebSocket (web_socket.cpp).
#include <initializer_list>

#include "bindings/classes.h"
#include "bindings/extensions.h"

namespace {

// Scale-9 sprites, controls and the edit box.
constexpr const char* kControlTypes[] = {"CCScale9Sprite",
                                         "CCControl",
                                         "CCControlButton",
                                         "CCControlSlider",
                                         "CCControlSwitch",
                                         "CCControlStepper",
                                         "CCControlPotentiometer",
                                         "CCControlHuePicker",
                                         "CCControlSaturationBrightnessPicker",
                                         "CCControlColourPicker",
                                         "CCEditBox"};

}  // namespace

int tolua_extensions_ccb_open(lua_State* L) {
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    // Scale-9 sprites, controls and the edit box.
    for (const char* type : kControlTypes) tolua_usertype(L, type);
    bindings::openScale9Sprite(L);
    bindings::openControlClasses(L);
    bindings::openControlKinds(L);
    bindings::openEditBox(L);
    // Scroll and table views.
    bindings::openScrollViews(L);
    // CocosBuilder's reader.
    for (const char* type : {"CCBProxy", "CCBReader", "CCBAnimationManager", "CCBSequence"}) tolua_usertype(L, type);
    bindings::openCCBReader(L);
    tolua_endmodule(L);
    return 0;
}

int tolua_web_socket_open(lua_State* L) {
    tolua_open(L);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    bindings::openWebSocket(L);
    tolua_endmodule(L);
    return 0;
}
