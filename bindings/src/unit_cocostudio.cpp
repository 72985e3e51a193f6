// tolua_CocoStudio_open: the engine's widget and animation classes, then the
// custom widgets. The unit registers the type names of those still to come,
// so the first unit's checks and later classes find them.
#include "bindings/classes.h"
#include "bindings/units.h"

namespace {

constexpr const char* kTypes[] = {
    "Widget", "Label", "Button", "CheckBox", "Slider", "TextField", "ScrollView", "PageView",
    "CCArmatureDataManager", "CCProcessBase", "CCArmatureAnimation", "CCBone", "CCArmature",
    "ActionManager", "ActionObject", "RichText",
    "CustomLabelRich", "CustomLabel", "CustomLabelShader", "CustomParticleWidget",
    "ActionNode", "ActionFrame", "ActionMoveFrame",
};

}  // namespace

int tolua_CocoStudio_open(lua_State* L) {
    tolua_open(L);
    for (const char* type : kTypes) tolua_usertype(L, type);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    // The engine's classes; ActionNode, ActionFrame and ActionMoveFrame come
    // right after ActionObject. Own block after RichText: CustomLabelRich,
    // CustomLabel, CustomLabelShader, CustomParticleWidget.
    bindings::openArmatureClasses(L);
    bindings::openUIActionClasses(L);
    tolua_endmodule(L);
    return 1;
}
