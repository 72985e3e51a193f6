// The engine's hand-written bindings: functions that take script handlers or
// tables and so do not fit the generated shape. Each set grows with the
// classes it serves.
#include "bindings/kit.h"
#include "bindings/units.h"

int register_all_cocos2dx_manual(lua_State* L) {
    (void)L;
    return 0;
}

int register_all_cocos2dx_extension_manual(lua_State* L) {
    (void)L;
    return 0;
}

int register_all_cocos2dx_studio_manual(lua_State* L) {
    (void)L;
    return 0;
}

namespace bindings {

cocos2d::LuaRegistrationUnits registrationUnits() {
    cocos2d::LuaRegistrationUnits units;
    units.cocos2d = tolua_Cocos2d_open;
    units.cocoStudio = tolua_CocoStudio_open;
    units.manual = register_all_cocos2dx_manual;
    units.extensionManual = register_all_cocos2dx_extension_manual;
    units.studioManual = register_all_cocos2dx_studio_manual;
    units.classesComplete = toluafix_index_classes;
    return units;
}

}  // namespace bindings
