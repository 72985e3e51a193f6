#include "sample_bindings.h"

#include "bindings/kit.h"

using bindings::Args;
using bindings::push;
using bindings::toSelf;
using cocos2d::CCSize;

namespace sample {

namespace {
int s_live = 0;
}

Sample* Sample::create() {
    auto* s = new Sample();
    ++s_live;
    s->autorelease();
    return s;
}

Sample::~Sample() { --s_live; }

Other* Other::create() {
    auto* o = new Other();
    o->autorelease();
    return o;
}

int liveSamples() { return s_live; }

namespace {

int tolua_Sample_base00(lua_State* L) {
    Args args(L);
    if (!args.self("const SampleBase").end()) return args.raise("base");
    return push(L, toSelf<const SampleBase>(L, "base")->base());
}

int tolua_Sample_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("Sample").end()) return args.raise("create");
    return bindings::pushObject(L, Sample::create(), "Sample");
}

int tolua_Sample_setInt00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").number().end()) return args.raise("setInt");
    toSelf<Sample>(L, "setInt")->value = bindings::toInt(L, 2);
    return 0;
}

int tolua_Sample_getInt00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getInt");
    return push(L, toSelf<const Sample>(L, "getInt")->value);
}

int tolua_Sample_setScale00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").number().end()) return args.raise("setScale");
    toSelf<Sample>(L, "setScale")->scale = bindings::toFloat(L, 2);
    return 0;
}

int tolua_Sample_getScale00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getScale");
    return push(L, toSelf<const Sample>(L, "getScale")->scale);
}

int tolua_Sample_setName00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").text().end()) return args.raise("setName");
    Sample* self = toSelf<Sample>(L, "setName");
    const std::string name = bindings::toString(L, 2);
    self->name = name;
    return push(L, name);
}

int tolua_Sample_getName00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getName");
    return push(L, toSelf<const Sample>(L, "getName")->name);
}

int tolua_Sample_setText00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").text().end()) return args.raise("setText");
    Sample* self = toSelf<Sample>(L, "setText");
    const char* text = bindings::toText(L, 2);
    self->textWasNull = text == nullptr;
    self->text = text ? text : "";
    return 0;
}

int tolua_Sample_textWasNull00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("textWasNull");
    return push(L, toSelf<const Sample>(L, "textWasNull")->textWasNull);
}

int tolua_Sample_setSize00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").value("const CCSize").end()) return args.raise("setSize");
    toSelf<Sample>(L, "setSize")->size = bindings::toValue<CCSize>(L, 2);
    return 0;
}

int tolua_Sample_getSize00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getSize");
    return bindings::pushCopy(L, toSelf<const Sample>(L, "getSize")->size, "CCSize");
}

int tolua_Sample_getSizeRef00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getSizeRef");
    return bindings::pushConstRef(L, toSelf<const Sample>(L, "getSizeRef")->size, "const CCSize");
}

int tolua_Sample_setFlag00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").optBoolean().end()) return args.raise("setFlag");
    toSelf<Sample>(L, "setFlag")->flag = bindings::toBool(L, 2, true);
    return 0;
}

int tolua_Sample_getFlag00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getFlag");
    return push(L, toSelf<const Sample>(L, "getFlag")->flag);
}

int tolua_Sample_setOpt00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").optNumber().end()) return args.raise("setOpt");
    toSelf<Sample>(L, "setOpt")->opt = bindings::toNumber(L, 2, 7);
    return 0;
}

int tolua_Sample_getOpt00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getOpt");
    return push(L, toSelf<const Sample>(L, "getOpt")->opt);
}

int tolua_Sample_setColour00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").number().end()) return args.raise("setColour");
    toSelf<Sample>(L, "setColour")->colour = bindings::toUInt32(L, 2);
    return 0;
}

int tolua_Sample_getColour00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getColour");
    return push(L, toSelf<const Sample>(L, "getColour")->colour);
}

int tolua_Sample_registerHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").function().end()) return args.raise("registerHandler");
    toSelf<Sample>(L, "registerHandler")->handler.reset(bindings::toHandler(L, 2));
    return 0;
}

int tolua_Sample_getHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("const Sample").end()) return args.raise("getHandler");
    return push(L, toSelf<const Sample>(L, "getHandler")->handler.get());
}

int tolua_Sample_fire00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").text().end()) return args.raise("fire");
    Sample* self = toSelf<Sample>(L, "fire");
    return push(L, self->handler.executeEvent(bindings::toText(L, 2), self, "Sample"));
}

int tolua_Sample_make00(lua_State* L) {
    Args args(L);
    if (!args.cls("Sample").end()) return args.raise("make");
    return push(L, "00");
}

int tolua_Sample_make01(lua_State* L) {
    Args args(L);
    if (!args.cls("Sample").text().end()) return tolua_Sample_make00(L);
    return push(L, "01");
}

int tolua_Sample_make02(lua_State* L) {
    Args args(L);
    if (!args.cls("Sample").number().number().end()) return tolua_Sample_make01(L);
    return push(L, "02");
}

int tolua_Sample_self00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").end()) return args.raise("self");
    return bindings::pushObject(L, toSelf<Sample>(L, "self"), "SampleBase");
}

int tolua_Sample_isNull00(lua_State* L) {
    Args args(L);
    if (!args.self("Sample").object("SampleBase").end()) return args.raise("isNull");
    toSelf<Sample>(L, "isNull");
    return push(L, bindings::toObject<SampleBase>(L, 2) == nullptr);
}

int tolua_get_Sample_label(lua_State* L) {
    Sample* self = bindings::toObject<Sample>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, "__label__");
    return push(L, self->name);
}

int tolua_Other_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("Other").end()) return args.raise("create");
    return bindings::pushObject(L, Other::create(), "Other");
}

}  // namespace

void openSampleClasses(lua_State* L, bool indexClasses) {
    const int top = lua_gettop(L);
    tolua_usertype(L, "SampleBase");
    tolua_usertype(L, "Sample");
    tolua_usertype(L, "Other");
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    bindings::engineClass<SampleBase>(L, "SampleBase", "CCObject");
    tolua_beginmodule(L, "SampleBase");
    tolua_function(L, "base", tolua_Sample_base00);
    tolua_endmodule(L);
    bindings::engineClass<Sample>(L, "Sample", "SampleBase");
    tolua_beginmodule(L, "Sample");
    tolua_function(L, "create", tolua_Sample_create00);
    tolua_function(L, "setInt", tolua_Sample_setInt00);
    tolua_function(L, "getInt", tolua_Sample_getInt00);
    tolua_function(L, "setScale", tolua_Sample_setScale00);
    tolua_function(L, "getScale", tolua_Sample_getScale00);
    tolua_function(L, "setName", tolua_Sample_setName00);
    tolua_function(L, "getName", tolua_Sample_getName00);
    tolua_function(L, "setText", tolua_Sample_setText00);
    tolua_function(L, "textWasNull", tolua_Sample_textWasNull00);
    tolua_function(L, "setSize", tolua_Sample_setSize00);
    tolua_function(L, "getSize", tolua_Sample_getSize00);
    tolua_function(L, "getSizeRef", tolua_Sample_getSizeRef00);
    tolua_function(L, "setFlag", tolua_Sample_setFlag00);
    tolua_function(L, "getFlag", tolua_Sample_getFlag00);
    tolua_function(L, "setOpt", tolua_Sample_setOpt00);
    tolua_function(L, "getOpt", tolua_Sample_getOpt00);
    tolua_function(L, "setColour", tolua_Sample_setColour00);
    tolua_function(L, "getColour", tolua_Sample_getColour00);
    tolua_function(L, "registerHandler", tolua_Sample_registerHandler00);
    tolua_function(L, "getHandler", tolua_Sample_getHandler00);
    tolua_function(L, "fire", tolua_Sample_fire00);
    tolua_function(L, "make", tolua_Sample_make00);
    tolua_function(L, "make", tolua_Sample_make01);
    tolua_function(L, "make", tolua_Sample_make02);
    tolua_function(L, "self", tolua_Sample_self00);
    tolua_function(L, "isNull", tolua_Sample_isNull00);
    tolua_variable(L, "__label__", tolua_get_Sample_label, nullptr);
    tolua_endmodule(L);
    bindings::engineClass<Other>(L, "Other", "CCObject");
    tolua_beginmodule(L, "Other");
    tolua_function(L, "create", tolua_Other_create00);
    tolua_endmodule(L);
    tolua_endmodule(L);
    if (indexClasses) toluafix_index_classes(L);
    lua_settop(L, top);
}

}  // namespace sample
