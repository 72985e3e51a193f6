// The armature data model for scripts: CCBaseData, CCDisplayData and
// CCArmatureDisplayData, CCBoneData, CCArmatureData, CCMovementBoneData,
// CCMovementData and CCAnimationData, with the data manager's calls that
// hand them out and take them in.
//
// Data is reference-counted like every engine object: a handle to data a
// manager, an armature or a bone holds is emptied when the last holder lets
// it go. Numbers and names are script-writable fields; the display type, the
// movements' timing (which the clocks run by) and the containers are
// read-only, the containers as const views, so only the add calls put
// objects in them and every entry keeps the class the runtime reads it as.
#define BIND_UNIT CocoStudio
#include <algorithm>
#include <string>
#include <type_traits>

#include "bindings/classes.h"
#include "bindings/handles.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCDatas.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::getField;
using bindings::push;
using bindings::pushObject;
using bindings::setBoolField;
using bindings::setNumberField;
using bindings::setStringField;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;

namespace {

constexpr char kX[] = "x";
constexpr char kY[] = "y";
constexpr char kZOrder[] = "zOrder";
constexpr char kSkewX[] = "skewX";
constexpr char kSkewY[] = "skewY";
constexpr char kScaleX[] = "scaleX";
constexpr char kScaleY[] = "scaleY";
constexpr char kTweenRotate[] = "tweenRotate";
constexpr char kIsUseColorInfo[] = "isUseColorInfo";
constexpr char kA[] = "a";
constexpr char kR[] = "r";
constexpr char kG[] = "g";
constexpr char kB[] = "b";
constexpr char kName[] = "name";
constexpr char kParentName[] = "parentName";
constexpr char kDisplayName[] = "displayName";
constexpr char kDataVersion[] = "dataVersion";

// The object argument at n, raising the argument error of `name` for nil.
template <class T>
T* required(lua_State* L, int n, const char* type, const char* name) {
    T* p = toObject<T>(L, n);
    if (!p) bindings::nullArgument(L, n, type, name);
    return p;
}

// A signed field kept within [Low, High]: the runtime adds and subtracts
// these (z orders, colour channels) and must not overflow.
template <class T, int T::*Member, const char* Name, int Low, int High>
int setIntField(lua_State* L) {
    tolua_Error err;
    T* self = toObject<T>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, Name);
    if (!tolua_isnumber(L, 2, 0, &err)) bindings::invalidAssignment(L, &err);
    self->*Member = std::clamp(toInt(L, 2), Low, High);
    return 0;
}

// ---- CCBaseData ----

BIND_CREATE(CCBaseData)

int tolua_CocoStudio_CCBaseData_copy00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBaseData").object("CCBaseData").end()) return args.raise("copy");
    CCBaseData* self = toSelf<CCBaseData>(L, "copy");
    self->copy(required<CCBaseData>(L, 2, "CCBaseData", "copy"));
    return 0;
}

// (from, to, limit): this becomes to − from.
int tolua_CocoStudio_CCBaseData_subtract00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBaseData").object("CCBaseData").object("CCBaseData").boolean().end()) {
        return args.raise("subtract");
    }
    CCBaseData* self = toSelf<CCBaseData>(L, "subtract");
    self->subtract(required<CCBaseData>(L, 2, "CCBaseData", "subtract"),
                   required<CCBaseData>(L, 3, "CCBaseData", "subtract"), bindings::toBool(L, 4));
    return 0;
}

BIND_SET_VALUE(CCBaseData, setColor, ccColor4B)
BIND_GET_COPY(CCBaseData, "CCBaseData", getColor, "ccColor4B")

template <float CCBaseData::*M, const char* Name>
void floatField(lua_State* L) {
    tolua_variable(L, Name, getField<CCBaseData, float, M>, setNumberField<CCBaseData, float, M, Name>);
}
template <int CCBaseData::*M, const char* Name, int Low, int High>
void intField(lua_State* L) {
    tolua_variable(L, Name, getField<CCBaseData, int, M>, setIntField<CCBaseData, M, Name, Low, High>);
}
constexpr int kZOrderBound = 1 << 24;

// ---- CCDisplayData, CCArmatureDisplayData ----

BIND_CREATE(CCDisplayData)
BIND_CREATE(CCArmatureDisplayData)

int tolua_CocoStudio_CCDisplayData_changeDisplayToTexture00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCDisplayData").text().end()) return args.raise("changeDisplayToTexture");
    return push(L, CCDisplayData::changeDisplayToTexture(toText(L, 2)));
}

int tolua_CocoStudio_CCDisplayData_copy00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayData").object("CCDisplayData").end()) return args.raise("copy");
    CCDisplayData* self = toSelf<CCDisplayData>(L, "copy");
    self->copy(required<CCDisplayData>(L, 2, "CCDisplayData", "copy"));
    return 0;
}

// ---- CCBoneData ----

BIND_CREATE(CCBoneData)
BIND_GET(CCBoneData, "CCBoneData", init)

int tolua_CocoStudio_CCBoneData_addDisplayData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBoneData").object("CCDisplayData").end()) return args.raise("addDisplayData");
    CCBoneData* self = toSelf<CCBoneData>(L, "addDisplayData");
    self->addDisplayData(required<CCDisplayData>(L, 2, "CCDisplayData", "addDisplayData"));
    return 0;
}

// nil outside [0, count).
int tolua_CocoStudio_CCBoneData_getDisplayData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBoneData").number().end()) return args.raise("getDisplayData");
    return pushObject(L, toSelf<CCBoneData>(L, "getDisplayData")->getDisplayData(toInt(L, 2)), "CCDisplayData");
}

// A container field: a const view of the container (its entries are only
// put there through the add calls).
template <class T, class C, C T::*Member>
int getContainer(lua_State* L) {
    T* self = toObject<T>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, lua_tostring(L, 2));
    return pushObject(L, &(self->*Member), std::is_same<C, CCArray>::value ? "const CCArray" : "const CCDictionary");
}

// ---- CCArmatureData ----

BIND_CREATE(CCArmatureData)
BIND_GET(CCArmatureData, "CCArmatureData", init)

int tolua_CocoStudio_CCArmatureData_addBoneData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureData").object("CCBoneData").end()) return args.raise("addBoneData");
    CCArmatureData* self = toSelf<CCArmatureData>(L, "addBoneData");
    self->addBoneData(required<CCBoneData>(L, 2, "CCBoneData", "addBoneData"));
    return 0;
}

int tolua_CocoStudio_CCArmatureData_getBoneData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureData").text().end()) return args.raise("getBoneData");
    return pushObject(L, toSelf<CCArmatureData>(L, "getBoneData")->getBoneData(toText(L, 2)), "CCBoneData");
}

// ---- CCMovementBoneData, CCMovementData ----

BIND_CREATE(CCMovementBoneData)
BIND_CREATE(CCMovementData)

int tolua_CocoStudio_CCMovementData_addMovementBoneData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCMovementData").object("CCMovementBoneData").end()) return args.raise("addMovementBoneData");
    CCMovementData* self = toSelf<CCMovementData>(L, "addMovementBoneData");
    self->addMovementBoneData(required<CCMovementBoneData>(L, 2, "CCMovementBoneData", "addMovementBoneData"));
    return 0;
}

int tolua_CocoStudio_CCMovementData_getMovementBoneData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCMovementData").text().end()) return args.raise("getMovementBoneData");
    CCMovementData* self = toSelf<CCMovementData>(L, "getMovementBoneData");
    return pushObject(L, self->getMovementBoneData(toText(L, 2)), "CCMovementBoneData");
}

// ---- CCAnimationData ----

BIND_CREATE(CCAnimationData)
BIND_GET(CCAnimationData, "CCAnimationData", getMovementCount)

int tolua_CocoStudio_CCAnimationData_addMovement00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationData").object("CCMovementData").end()) return args.raise("addMovement");
    CCAnimationData* self = toSelf<CCAnimationData>(L, "addMovement");
    self->addMovement(required<CCMovementData>(L, 2, "CCMovementData", "addMovement"));
    return 0;
}

int tolua_CocoStudio_CCAnimationData_getMovement00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAnimationData").text().end()) return args.raise("getMovement");
    return pushObject(L, toSelf<CCAnimationData>(L, "getMovement")->getMovement(toText(L, 2)), "CCMovementData");
}

// The movements' names in the export's order, as a new table each read.
int getMovementNames(lua_State* L) {
    auto* self = toObject<CCAnimationData>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, "movementNames");
    lua_createtable(L, static_cast<int>(self->movementNames.size()), 0);
    int i = 0;
    for (const std::string& name : self->movementNames) {
        push(L, name);
        lua_rawseti(L, -2, ++i);
    }
    return 1;
}

// ---- CCArmatureDataManager ----

#define DATA_GETTER(method, Type)                                                                    \
    int tolua_CocoStudio_CCArmatureDataManager_##method##00(lua_State * L) {                         \
        Args args(L);                                                                                \
        if (!args.self("CCArmatureDataManager").text().end()) return args.raise(#method);            \
        return pushObject(L, toSelf<CCArmatureDataManager>(L, #method)->method(toText(L, 2)), Type); \
    }
DATA_GETTER(getArmatureData, "CCArmatureData")
DATA_GETTER(getAnimationData, "CCAnimationData")
#undef DATA_GETTER

// (id, data [, configFilePath]): the data is kept under the id (and the
// export, when named, so removing the export lets it go).
#define DATA_ADDER(method, Class)                                                                        \
    int tolua_CocoStudio_CCArmatureDataManager_##method##00(lua_State * L) {                             \
        Args args(L);                                                                                    \
        if (!args.self("CCArmatureDataManager").text().object(#Class).end()) return args.raise(#method); \
        return addData(L, #method, #Class, &CCArmatureDataManager::method);                              \
    }                                                                                                    \
    int tolua_CocoStudio_CCArmatureDataManager_##method##01(lua_State * L) {                             \
        Args args(L);                                                                                    \
        if (!args.self("CCArmatureDataManager").text().object(#Class).text().end()) {                    \
            return tolua_CocoStudio_CCArmatureDataManager_##method##00(L);                               \
        }                                                                                                \
        return addData(L, #method, #Class, &CCArmatureDataManager::method);                              \
    }
template <class Data>
int addData(lua_State* L, const char* method, const char* type,
            void (CCArmatureDataManager::*add)(const char*, Data*, const char*)) {
    const char* id = toText(L, 2);
    if (!id) bindings::nullArgument(L, 2, "string", method);
    Data* data = required<Data>(L, 3, type, method);
    const char* path = lua_gettop(L) >= 4 ? toText(L, 4) : nullptr;
    (toSelf<CCArmatureDataManager>(L, method)->*add)(id, data, path ? path : "");
    return 0;
}
DATA_ADDER(addArmatureData, CCArmatureData)
DATA_ADDER(addAnimationData, CCAnimationData)
#undef DATA_ADDER

int tolua_CocoStudio_CCArmatureDataManager_removeArmatureData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureDataManager").text().end()) return args.raise("removeArmatureData");
    toSelf<CCArmatureDataManager>(L, "removeArmatureData")->removeArmatureData(toText(L, 2));
    return 0;
}

int tolua_CocoStudio_CCArmatureDataManager_removeAnimationData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureDataManager").text().end()) return args.raise("removeAnimationData");
    toSelf<CCArmatureDataManager>(L, "removeAnimationData")->removeAnimationData(toText(L, 2));
    return 0;
}

}  // namespace

namespace bindings {

void openArmatureDataClasses(lua_State* L) {
    engineClass<CCBaseData>(L, "CCBaseData", "CCObject");
    tolua_beginmodule(L, "CCBaseData");
    REG(CCBaseData, create);
    REG(CCBaseData, copy);
    REG(CCBaseData, subtract);
    REG(CCBaseData, setColor);
    REG(CCBaseData, getColor);
    floatField<&CCBaseData::x, kX>(L);
    floatField<&CCBaseData::y, kY>(L);
    intField<&CCBaseData::zOrder, kZOrder, -kZOrderBound, kZOrderBound>(L);
    floatField<&CCBaseData::skewX, kSkewX>(L);
    floatField<&CCBaseData::skewY, kSkewY>(L);
    floatField<&CCBaseData::scaleX, kScaleX>(L);
    floatField<&CCBaseData::scaleY, kScaleY>(L);
    floatField<&CCBaseData::tweenRotate, kTweenRotate>(L);
    tolua_variable(L, kIsUseColorInfo, getField<CCBaseData, bool, &CCBaseData::isUseColorInfo>,
                   setBoolField<CCBaseData, &CCBaseData::isUseColorInfo, kIsUseColorInfo>);
    intField<&CCBaseData::a, kA, 0, 255>(L);
    intField<&CCBaseData::r, kR, 0, 255>(L);
    intField<&CCBaseData::g, kG, 0, 255>(L);
    intField<&CCBaseData::b, kB, 0, 255>(L);
    tolua_endmodule(L);

    engineClass<CCDisplayData>(L, "CCDisplayData", "CCObject");
    tolua_beginmodule(L, "CCDisplayData");
    REG(CCDisplayData, create);
    REG(CCDisplayData, changeDisplayToTexture);
    REG(CCDisplayData, copy);
    tolua_variable(L, "displayType", getField<CCDisplayData, DisplayType, &CCDisplayData::displayType>, nullptr);
    tolua_variable(L, kDisplayName, getField<CCDisplayData, std::string, &CCDisplayData::displayName>,
                   setStringField<CCDisplayData, &CCDisplayData::displayName, kDisplayName>);
    tolua_endmodule(L);

    engineClass<CCArmatureDisplayData>(L, "CCArmatureDisplayData", "CCDisplayData");
    tolua_beginmodule(L, "CCArmatureDisplayData");
    REG(CCArmatureDisplayData, create);
    tolua_endmodule(L);

    engineClass<CCBoneData>(L, "CCBoneData", "CCBaseData");
    tolua_beginmodule(L, "CCBoneData");
    REG(CCBoneData, create);
    REG(CCBoneData, init);
    REG(CCBoneData, addDisplayData);
    REG(CCBoneData, getDisplayData);
    tolua_variable(L, kName, getField<CCBoneData, std::string, &CCBoneData::name>,
                   setStringField<CCBoneData, &CCBoneData::name, kName>);
    tolua_variable(L, kParentName, getField<CCBoneData, std::string, &CCBoneData::parentName>,
                   setStringField<CCBoneData, &CCBoneData::parentName, kParentName>);
    tolua_variable(L, "displayDataList", getContainer<CCBoneData, CCArray, &CCBoneData::displayDataList>, nullptr);
    tolua_endmodule(L);

    engineClass<CCArmatureData>(L, "CCArmatureData", "CCObject");
    tolua_beginmodule(L, "CCArmatureData");
    REG(CCArmatureData, create);
    REG(CCArmatureData, init);
    REG(CCArmatureData, addBoneData);
    REG(CCArmatureData, getBoneData);
    tolua_variable(L, kName, getField<CCArmatureData, std::string, &CCArmatureData::name>,
                   setStringField<CCArmatureData, &CCArmatureData::name, kName>);
    tolua_variable(L, "boneDataDic", getContainer<CCArmatureData, CCDictionary, &CCArmatureData::boneDataDic>, nullptr);
    tolua_variable(L, kDataVersion, getField<CCArmatureData, float, &CCArmatureData::dataVersion>,
                   setNumberField<CCArmatureData, float, &CCArmatureData::dataVersion, kDataVersion>);
    tolua_endmodule(L);

    engineClass<CCMovementBoneData>(L, "CCMovementBoneData", "CCObject");
    tolua_beginmodule(L, "CCMovementBoneData");
    REG(CCMovementBoneData, create);
    tolua_variable(L, kName, getField<CCMovementBoneData, std::string, &CCMovementBoneData::name>,
                   setStringField<CCMovementBoneData, &CCMovementBoneData::name, kName>);
    tolua_variable(L, "delay", getField<CCMovementBoneData, float, &CCMovementBoneData::delay>, nullptr);
    tolua_variable(L, "scale", getField<CCMovementBoneData, float, &CCMovementBoneData::scale>, nullptr);
    tolua_variable(L, "duration", getField<CCMovementBoneData, int, &CCMovementBoneData::duration>, nullptr);
    tolua_endmodule(L);

    engineClass<CCMovementData>(L, "CCMovementData", "CCObject");
    tolua_beginmodule(L, "CCMovementData");
    REG(CCMovementData, create);
    REG(CCMovementData, addMovementBoneData);
    REG(CCMovementData, getMovementBoneData);
    tolua_variable(L, kName, getField<CCMovementData, std::string, &CCMovementData::name>,
                   setStringField<CCMovementData, &CCMovementData::name, kName>);
    tolua_variable(L, "duration", getField<CCMovementData, int, &CCMovementData::duration>, nullptr);
    tolua_variable(L, "scale", getField<CCMovementData, float, &CCMovementData::scale>, nullptr);
    tolua_variable(L, "durationTo", getField<CCMovementData, int, &CCMovementData::durationTo>, nullptr);
    tolua_variable(L, "durationTween", getField<CCMovementData, int, &CCMovementData::durationTween>, nullptr);
    tolua_variable(L, "loop", getField<CCMovementData, bool, &CCMovementData::loop>, nullptr);
    tolua_variable(L, "tweenEasing", getField<CCMovementData, CCTweenType, &CCMovementData::tweenEasing>, nullptr);
    tolua_endmodule(L);

    engineClass<CCAnimationData>(L, "CCAnimationData", "CCObject");
    tolua_beginmodule(L, "CCAnimationData");
    REG(CCAnimationData, create);
    REG(CCAnimationData, addMovement);
    REG(CCAnimationData, getMovement);
    REG(CCAnimationData, getMovementCount);
    tolua_variable(L, kName, getField<CCAnimationData, std::string, &CCAnimationData::name>,
                   setStringField<CCAnimationData, &CCAnimationData::name, kName>);
    tolua_variable(L, "movementDataDic", getContainer<CCAnimationData, CCDictionary, &CCAnimationData::movementDataDic>,
                   nullptr);
    tolua_variable(L, "movementNames", getMovementNames, nullptr);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCArmatureDataManager");
    REG(CCArmatureDataManager, getArmatureData);
    REG(CCArmatureDataManager, getAnimationData);
    REG(CCArmatureDataManager, addArmatureData);
    tolua_function(L, "addArmatureData", tolua_CocoStudio_CCArmatureDataManager_addArmatureData01);
    REG(CCArmatureDataManager, addAnimationData);
    tolua_function(L, "addAnimationData", tolua_CocoStudio_CCArmatureDataManager_addAnimationData01);
    REG(CCArmatureDataManager, removeArmatureData);
    REG(CCArmatureDataManager, removeAnimationData);
    tolua_endmodule(L);
}

}  // namespace bindings
