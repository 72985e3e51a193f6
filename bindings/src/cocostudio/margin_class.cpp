// Margin, the layout parameters' value class: Margin(), Margin(left, top,
// right, bottom) and Margin(other), with its four fields.
#define BIND_UNIT CocoStudio
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/gui/UILayoutParameter.h"

using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::toFloat;
using bindings::toSelf;
using bindings::toValue;
using cocos2d::ui::Margin;

namespace {

constexpr char kLeft[] = "left";
constexpr char kTop[] = "top";
constexpr char kRight[] = "right";
constexpr char kBottom[] = "bottom";

int tolua_CocoStudio_Margin_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("Margin").end()) return args.raise("new_local");
    return pushCopy(L, Margin(), "Margin");
}

int tolua_CocoStudio_Margin_new01_local(lua_State* L) {
    Args args(L);
    if (!args.cls("Margin").number().number().number().number().end()) return tolua_CocoStudio_Margin_new00_local(L);
    return pushCopy(L, Margin(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5)), "Margin");
}

int tolua_CocoStudio_Margin_new02_local(lua_State* L) {
    Args args(L);
    if (!args.cls("Margin").value("const Margin").end()) return tolua_CocoStudio_Margin_new01_local(L);
    return pushCopy(L, toValue<Margin>(L, 2), "Margin");
}

int tolua_CocoStudio_Margin_setMargin00(lua_State* L) {
    Args args(L);
    if (!args.self("Margin").number().number().number().number().end()) return args.raise("setMargin");
    toSelf<Margin>(L, "setMargin")->setMargin(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5));
    return 0;
}

int tolua_CocoStudio_Margin_equals00(lua_State* L) {
    Args args(L);
    if (!args.self("const Margin").value("const Margin").end()) return args.raise("equals");
    return push(L, toSelf<const Margin>(L, "equals")->equals(toValue<Margin>(L, 2)));
}

template <float Margin::*M, const char* Name>
void floatField(lua_State* L) {
    tolua_variable(L, Name, bindings::getField<Margin, float, M>, bindings::setNumberField<Margin, float, M, Name>);
}

}  // namespace

namespace bindings {

void openMarginClass(lua_State* L) {
    tolua_cclass(L, "Margin", "Margin", "", collect<Margin>);
    tolua_beginmodule(L, "Margin");
    floatField<&Margin::left, kLeft>(L);
    floatField<&Margin::top, kTop>(L);
    floatField<&Margin::right, kRight>(L);
    floatField<&Margin::bottom, kBottom>(L);
    for (const char* name : {"new", "new_local", ".call"}) tolua_function(L, name, tolua_CocoStudio_Margin_new02_local);
    tolua_function(L, "setMargin", tolua_CocoStudio_Margin_setMargin00);
    tolua_function(L, "equals", tolua_CocoStudio_Margin_equals00);
    tolua_endmodule(L);
}

}  // namespace bindings
