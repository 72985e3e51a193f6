// The value controls for scripts: CCControlSlider, CCControlSwitch,
// CCControlStepper, CCControlPotentiometer and CCControlColourPicker with its
// hue and saturation-brightness pickers, and the stepper's part constants.
#define BIND_UNIT Extensions
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCSprite.h"
#include "engine/extensions/CCControlColourPicker.h"
#include "engine/extensions/CCControlPotentiometer.h"
#include "engine/extensions/CCControlSlider.h"
#include "engine/extensions/CCControlStepper.h"
#include "engine/extensions/CCControlSwitch.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::pushObject;
using bindings::toBool;
using bindings::toFloat;
using bindings::toNumber;
using bindings::toObject;
using bindings::toText;
using bindings::toValue;

namespace {

constexpr const char* kSlider = "CCControlSlider";
constexpr const char* kSwitch = "CCControlSwitch";
constexpr const char* kStepper = "CCControlStepper";
constexpr const char* kPotentiometer = "CCControlPotentiometer";
constexpr const char* kColourPicker = "CCControlColourPicker";
constexpr const char* kHuePicker = "CCControlHuePicker";
constexpr const char* kSBPicker = "CCControlSaturationBrightnessPicker";

// ---- CCControlSlider ----

// create(bgFile, progressFile, thumbFile); nil when an image is missing.
int tolua_Extensions_CCControlSlider_create00(lua_State* L) {
    Args args(L);
    if (!args.cls(kSlider).text().text().text().end()) return args.raise("create");
    return pushObject(L, CCControlSlider::create(toText(L, 2), toText(L, 3), toText(L, 4)), kSlider);
}

// create(backgroundSprite, progressSprite, thumbSprite)
int tolua_Extensions_CCControlSlider_create01(lua_State* L) {
    Args args(L);
    if (!args.cls(kSlider).object("CCSprite").object("CCSprite").object("CCSprite").end()) {
        return tolua_Extensions_CCControlSlider_create00(L);
    }
    CCControlSlider* slider =
        CCControlSlider::create(toObject<CCSprite>(L, 2), toObject<CCSprite>(L, 3), toObject<CCSprite>(L, 4));
    return pushObject(L, slider, kSlider);
}

BIND_SET_FLOAT(CCControlSlider, setValue)
BIND_GET(CCControlSlider, kSlider, getValue)
BIND_SET_FLOAT(CCControlSlider, setMinimumValue)
BIND_GET(CCControlSlider, kSlider, getMinimumValue)
BIND_SET_FLOAT(CCControlSlider, setMaximumValue)
BIND_GET(CCControlSlider, kSlider, getMaximumValue)
BIND_SET_FLOAT(CCControlSlider, setMinimumAllowedValue)
BIND_GET(CCControlSlider, kSlider, getMinimumAllowedValue)
BIND_SET_FLOAT(CCControlSlider, setMaximumAllowedValue)
BIND_GET(CCControlSlider, kSlider, getMaximumAllowedValue)
BIND_GET_OBJECT(CCControlSlider, getThumbSprite, "CCSprite")
BIND_GET_OBJECT(CCControlSlider, getProgressSprite, "CCSprite")
BIND_GET_OBJECT(CCControlSlider, getBackgroundSprite, "CCSprite")

// ---- CCControlSwitch ----

int tolua_Extensions_CCControlSwitch_create00(lua_State* L) {
    Args args(L);
    if (!args.cls(kSwitch).object("CCSprite").object("CCSprite").object("CCSprite").object("CCSprite").end()) {
        return args.raise("create");
    }
    CCControlSwitch* control = CCControlSwitch::create(toObject<CCSprite>(L, 2), toObject<CCSprite>(L, 3),
                                                       toObject<CCSprite>(L, 4), toObject<CCSprite>(L, 5));
    return pushObject(L, control, kSwitch);
}

// create(mask, on, off, thumb, onLabel, offLabel)
int tolua_Extensions_CCControlSwitch_create01(lua_State* L) {
    Args args(L);
    if (!args.cls(kSwitch)
             .object("CCSprite")
             .object("CCSprite")
             .object("CCSprite")
             .object("CCSprite")
             .object("CCLabelTTF")
             .object("CCLabelTTF")
             .end()) {
        return tolua_Extensions_CCControlSwitch_create00(L);
    }
    CCControlSwitch* control =
        CCControlSwitch::create(toObject<CCSprite>(L, 2), toObject<CCSprite>(L, 3), toObject<CCSprite>(L, 4),
                                toObject<CCSprite>(L, 5), toObject<CCLabelTTF>(L, 6), toObject<CCLabelTTF>(L, 7));
    return pushObject(L, control, kSwitch);
}

// setOn(on[, animated])
int tolua_Extensions_CCControlSwitch_setOn00(lua_State* L) {
    Args args(L);
    if (!args.self(kSwitch).boolean().optBoolean().end()) return args.raise("setOn");
    bindings::toSelf<CCControlSwitch>(L, "setOn")->setOn(toBool(L, 2), toBool(L, 3));
    return 0;
}

BIND_GET(CCControlSwitch, kSwitch, isOn)
BIND_GET(CCControlSwitch, kSwitch, hasMoved)

// ---- CCControlStepper ----

int tolua_Extensions_CCControlStepper_create00(lua_State* L) {
    Args args(L);
    if (!args.cls(kStepper).object("CCSprite").object("CCSprite").end()) return args.raise("create");
    return pushObject(L, CCControlStepper::create(toObject<CCSprite>(L, 2), toObject<CCSprite>(L, 3)), kStepper);
}

// A double argument.
template <class Set>
int setDouble(lua_State* L, const char* name, Set set) {
    Args args(L);
    if (!args.self(kStepper).number().end()) return args.raise(name);
    set(bindings::toSelf<CCControlStepper>(L, name), toNumber(L, 2));
    return 0;
}

int tolua_Extensions_CCControlStepper_setValue00(lua_State* L) {
    return setDouble(L, "setValue", [](CCControlStepper* s, double v) { s->setValue(v); });
}
int tolua_Extensions_CCControlStepper_setMinimumValue00(lua_State* L) {
    return setDouble(L, "setMinimumValue", [](CCControlStepper* s, double v) { s->setMinimumValue(v); });
}
int tolua_Extensions_CCControlStepper_setMaximumValue00(lua_State* L) {
    return setDouble(L, "setMaximumValue", [](CCControlStepper* s, double v) { s->setMaximumValue(v); });
}
int tolua_Extensions_CCControlStepper_setStepValue00(lua_State* L) {
    return setDouble(L, "setStepValue", [](CCControlStepper* s, double v) { s->setStepValue(v); });
}

int tolua_Extensions_CCControlStepper_setValueWithSendingEvent00(lua_State* L) {
    Args args(L);
    if (!args.self(kStepper).number().boolean().end()) return args.raise("setValueWithSendingEvent");
    bindings::toSelf<CCControlStepper>(L, "setValueWithSendingEvent")
        ->setValueWithSendingEvent(toNumber(L, 2), toBool(L, 3));
    return 0;
}

BIND_GET(CCControlStepper, kStepper, getValue)
BIND_GET(CCControlStepper, kStepper, getMinimumValue)
BIND_GET(CCControlStepper, kStepper, getMaximumValue)
BIND_GET(CCControlStepper, kStepper, getStepValue)
BIND_SET_BOOL(CCControlStepper, setWraps)
BIND_GET(CCControlStepper, kStepper, getWraps)
BIND_SET_BOOL(CCControlStepper, setContinuous)
BIND_GET(CCControlStepper, kStepper, isContinuous)
BIND_SET_BOOL(CCControlStepper, setAutorepeat)
BIND_GET(CCControlStepper, kStepper, getAutorepeat)
BIND_GET_OBJECT(CCControlStepper, getMinusSprite, "CCSprite")
BIND_GET_OBJECT(CCControlStepper, getPlusSprite, "CCSprite")
BIND_GET_OBJECT(CCControlStepper, getMinusLabel, "CCLabelTTF")
BIND_GET_OBJECT(CCControlStepper, getPlusLabel, "CCLabelTTF")

// ---- CCControlPotentiometer ----

int tolua_Extensions_CCControlPotentiometer_create00(lua_State* L) {
    Args args(L);
    if (!args.cls(kPotentiometer).text().text().text().end()) return args.raise("create");
    return pushObject(L, CCControlPotentiometer::create(toText(L, 2), toText(L, 3), toText(L, 4)), kPotentiometer);
}

BIND_SET_FLOAT(CCControlPotentiometer, setValue)
BIND_GET(CCControlPotentiometer, kPotentiometer, getValue)
BIND_SET_FLOAT(CCControlPotentiometer, setMinimumValue)
BIND_GET(CCControlPotentiometer, kPotentiometer, getMinimumValue)
BIND_SET_FLOAT(CCControlPotentiometer, setMaximumValue)
BIND_GET(CCControlPotentiometer, kPotentiometer, getMaximumValue)
BIND_GET_OBJECT(CCControlPotentiometer, getThumbSprite, "CCSprite")
BIND_GET_OBJECT(CCControlPotentiometer, getProgressSprite, "CCSprite")
BIND_GET_OBJECT(CCControlPotentiometer, getTrackSprite, "CCSprite")

// ---- the colour pickers ----

int tolua_Extensions_CCControlColourPicker_create00(lua_State* L) {
    return bindings::create<CCControlColourPicker>(L, kColourPicker);
}

BIND_GET_OBJECT(CCControlColourPicker, getHuePicker, kHuePicker)
BIND_GET_OBJECT(CCControlColourPicker, getcolourPicker, kSBPicker)
BIND_GET_OBJECT(CCControlColourPicker, getBackground, "CCSprite")

// create(target, pos): the picker joins target (when not nil) at pos.
template <class Picker>
int createPicker(lua_State* L, const char* type) {
    Args args(L);
    if (!args.cls(type).object("CCNode").value("const CCPoint").end()) return args.raise("create");
    return pushObject(L, Picker::create(toObject<CCNode>(L, 2), toValue<CCPoint>(L, 3)), type);
}

int tolua_Extensions_CCControlHuePicker_create00(lua_State* L) {
    return createPicker<CCControlHuePicker>(L, kHuePicker);
}

BIND_SET_FLOAT(CCControlHuePicker, setHue)
BIND_GET(CCControlHuePicker, kHuePicker, getHue)
BIND_SET_FLOAT(CCControlHuePicker, setHuePercentage)
BIND_GET(CCControlHuePicker, kHuePicker, getHuePercentage)
BIND_GET_OBJECT(CCControlHuePicker, getBackground, "CCSprite")
BIND_GET_OBJECT(CCControlHuePicker, getSlider, "CCSprite")
BIND_GET_COPY(CCControlHuePicker, kHuePicker, getStartPos, "CCPoint")

int tolua_Extensions_CCControlSaturationBrightnessPicker_create00(lua_State* L) {
    return createPicker<CCControlSaturationBrightnessPicker>(L, kSBPicker);
}

BIND_GET(CCControlSaturationBrightnessPicker, kSBPicker, getSaturation)
BIND_GET(CCControlSaturationBrightnessPicker, kSBPicker, getBrightness)
BIND_GET_OBJECT(CCControlSaturationBrightnessPicker, getBackground, "CCSprite")
BIND_GET_OBJECT(CCControlSaturationBrightnessPicker, getOverlay, "CCSprite")
BIND_GET_OBJECT(CCControlSaturationBrightnessPicker, getShadow, "CCSprite")
BIND_GET_OBJECT(CCControlSaturationBrightnessPicker, getSlider, "CCSprite")
BIND_GET_COPY(CCControlSaturationBrightnessPicker, kSBPicker, getStartPos, "CCPoint")

constexpr bindings::Constant kStepperParts[] = {
    BIND_CONSTANT(kCCControlStepperPartMinus),
    BIND_CONSTANT(kCCControlStepperPartPlus),
    BIND_CONSTANT(kCCControlStepperPartNone),
};

}  // namespace

namespace bindings {

void openControlKinds(lua_State* L) {
    openConstants(L, kStepperParts);

    engineClass<CCControlSlider>(L, kSlider, "CCControl");
    tolua_beginmodule(L, kSlider);
    REG(CCControlSlider, create);
    tolua_function(L, "create", tolua_Extensions_CCControlSlider_create01);
    REG(CCControlSlider, setValue);
    REG(CCControlSlider, getValue);
    REG(CCControlSlider, setMinimumValue);
    REG(CCControlSlider, getMinimumValue);
    REG(CCControlSlider, setMaximumValue);
    REG(CCControlSlider, getMaximumValue);
    REG(CCControlSlider, setMinimumAllowedValue);
    REG(CCControlSlider, getMinimumAllowedValue);
    REG(CCControlSlider, setMaximumAllowedValue);
    REG(CCControlSlider, getMaximumAllowedValue);
    REG(CCControlSlider, getThumbSprite);
    REG(CCControlSlider, getProgressSprite);
    REG(CCControlSlider, getBackgroundSprite);
    tolua_endmodule(L);

    engineClass<CCControlSwitch>(L, kSwitch, "CCControl");
    tolua_beginmodule(L, kSwitch);
    REG(CCControlSwitch, create);
    tolua_function(L, "create", tolua_Extensions_CCControlSwitch_create01);
    REG(CCControlSwitch, setOn);
    REG(CCControlSwitch, isOn);
    REG(CCControlSwitch, hasMoved);
    tolua_endmodule(L);

    engineClass<CCControlStepper>(L, kStepper, "CCControl");
    tolua_beginmodule(L, kStepper);
    REG(CCControlStepper, create);
    REG(CCControlStepper, setValue);
    REG(CCControlStepper, getValue);
    REG(CCControlStepper, setMinimumValue);
    REG(CCControlStepper, getMinimumValue);
    REG(CCControlStepper, setMaximumValue);
    REG(CCControlStepper, getMaximumValue);
    REG(CCControlStepper, setStepValue);
    REG(CCControlStepper, getStepValue);
    REG(CCControlStepper, setValueWithSendingEvent);
    REG(CCControlStepper, setWraps);
    REG(CCControlStepper, getWraps);
    REG(CCControlStepper, setContinuous);
    REG(CCControlStepper, isContinuous);
    REG(CCControlStepper, setAutorepeat);
    REG(CCControlStepper, getAutorepeat);
    REG(CCControlStepper, getMinusSprite);
    REG(CCControlStepper, getPlusSprite);
    REG(CCControlStepper, getMinusLabel);
    REG(CCControlStepper, getPlusLabel);
    tolua_endmodule(L);

    engineClass<CCControlPotentiometer>(L, kPotentiometer, "CCControl");
    tolua_beginmodule(L, kPotentiometer);
    REG(CCControlPotentiometer, create);
    REG(CCControlPotentiometer, setValue);
    REG(CCControlPotentiometer, getValue);
    REG(CCControlPotentiometer, setMinimumValue);
    REG(CCControlPotentiometer, getMinimumValue);
    REG(CCControlPotentiometer, setMaximumValue);
    REG(CCControlPotentiometer, getMaximumValue);
    REG(CCControlPotentiometer, getThumbSprite);
    REG(CCControlPotentiometer, getProgressSprite);
    REG(CCControlPotentiometer, getTrackSprite);
    tolua_endmodule(L);

    engineClass<CCControlHuePicker>(L, kHuePicker, "CCControl");
    tolua_beginmodule(L, kHuePicker);
    REG(CCControlHuePicker, create);
    REG(CCControlHuePicker, setHue);
    REG(CCControlHuePicker, getHue);
    REG(CCControlHuePicker, setHuePercentage);
    REG(CCControlHuePicker, getHuePercentage);
    REG(CCControlHuePicker, getBackground);
    REG(CCControlHuePicker, getSlider);
    REG(CCControlHuePicker, getStartPos);
    tolua_endmodule(L);

    engineClass<CCControlSaturationBrightnessPicker>(L, kSBPicker, "CCControl");
    tolua_beginmodule(L, kSBPicker);
    REG(CCControlSaturationBrightnessPicker, create);
    REG(CCControlSaturationBrightnessPicker, getSaturation);
    REG(CCControlSaturationBrightnessPicker, getBrightness);
    REG(CCControlSaturationBrightnessPicker, getBackground);
    REG(CCControlSaturationBrightnessPicker, getOverlay);
    REG(CCControlSaturationBrightnessPicker, getShadow);
    REG(CCControlSaturationBrightnessPicker, getSlider);
    REG(CCControlSaturationBrightnessPicker, getStartPos);
    tolua_endmodule(L);

    engineClass<CCControlColourPicker>(L, kColourPicker, "CCControl");
    tolua_beginmodule(L, kColourPicker);
    REG(CCControlColourPicker, create);
    REG(CCControlColourPicker, getHuePicker);
    REG(CCControlColourPicker, getcolourPicker);
    REG(CCControlColourPicker, getBackground);
    tolua_endmodule(L);
}

}  // namespace bindings
