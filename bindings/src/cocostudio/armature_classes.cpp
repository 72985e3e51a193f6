// Armatures: CCArmatureDataManager, CCProcessBase, CCArmatureAnimation (with
// its script handler last), CCBone, CCArmature.
#define BIND_UNIT CocoStudio
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCDictionary.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCBone.h"

#include <string>
#include <vector>

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toBool;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;

namespace {

// ---- CCArmatureDataManager ----

BIND_SHARED(CCArmatureDataManager, sharedArmatureDataManager)

int tolua_CocoStudio_CCArmatureDataManager_purge00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCArmatureDataManager").end()) return args.raise("purge");
    CCArmatureDataManager::purge();
    return 0;
}

int tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfo00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureDataManager").text().end()) return args.raise("addArmatureFileInfo");
    toSelf<CCArmatureDataManager>(L, "addArmatureFileInfo")->addArmatureFileInfo(toText(L, 2));
    return 0;
}

int tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfo01(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureDataManager").text().text().text().end()) {
        return tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfo00(L);
    }
    CCArmatureDataManager* self = toSelf<CCArmatureDataManager>(L, "addArmatureFileInfo");
    self->addArmatureFileInfo(toText(L, 2), toText(L, 3), toText(L, 4));
    return 0;
}

int tolua_CocoStudio_CCArmatureDataManager_removeArmatureFileInfo00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureDataManager").text().end()) return args.raise("removeArmatureFileInfo");
    toSelf<CCArmatureDataManager>(L, "removeArmatureFileInfo")->removeArmatureFileInfo(toText(L, 2));
    return 0;
}

// ---- CCProcessBase ----

BIND_CALL(CCProcessBase, pause)
BIND_CALL(CCProcessBase, resume)
BIND_CALL(CCProcessBase, stop)
BIND_SET_INT(CCProcessBase, gotoFrame)
BIND_GET(CCProcessBase, "CCProcessBase", getCurrentFrameIndex)
BIND_GET(CCProcessBase, "const CCProcessBase", isPause)
BIND_GET(CCProcessBase, "const CCProcessBase", isComplete)
BIND_GET(CCProcessBase, "const CCProcessBase", isPlaying)
BIND_GET(CCProcessBase, "const CCProcessBase", getCurrentPercent)
BIND_GET(CCProcessBase, "const CCProcessBase", getRawDuration)
BIND_GET(CCProcessBase, "const CCProcessBase", getProcessScale)
BIND_SET_FLOAT(CCProcessBase, setProcessScale)
BIND_GET(CCProcessBase, "const CCProcessBase", getAnimationInternal)
BIND_SET_FLOAT(CCProcessBase, setAnimationInternal)

// ---- CCArmatureAnimation ----

int tolua_CocoStudio_CCArmatureAnimation_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCArmatureAnimation").object("CCArmature").end()) return args.raise("create");
    return pushObject(L, CCArmatureAnimation::create(toObject<CCArmature>(L, 2)), "CCArmatureAnimation");
}

BIND_GET(CCArmatureAnimation, "const CCArmatureAnimation", getSpeedScale)
BIND_SET_FLOAT(CCArmatureAnimation, setSpeedScale)
BIND_GET(CCArmatureAnimation, "const CCArmatureAnimation", getAnimationScale)
BIND_SET_FLOAT(CCArmatureAnimation, setAnimationScale)

// (name [, durationTo = −1 [, durationTween = −1 [, loop = −1 [, tweenEasing = TWEEN_EASING_MAX]]]])
int tolua_CocoStudio_CCArmatureAnimation_play00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureAnimation").text().optNumber().optNumber().optNumber().optNumber().end()) {
        return args.raise("play");
    }
    CCArmatureAnimation* self = toSelf<CCArmatureAnimation>(L, "play");
    self->play(toText(L, 2), toInt(L, 3, -1), toInt(L, 4, -1), toInt(L, 5, -1), toInt(L, 6, TWEEN_EASING_MAX));
    return 0;
}

#define PLAY_BY_INDEX(method)                                                                                        \
    int tolua_CocoStudio_CCArmatureAnimation_##method##00(lua_State * L) {                                           \
        Args args(L);                                                                                                \
        if (!args.self("CCArmatureAnimation").number().optNumber().optNumber().optNumber().optNumber().end()) {      \
            return args.raise(#method);                                                                              \
        }                                                                                                            \
        CCArmatureAnimation* self = toSelf<CCArmatureAnimation>(L, #method);                                         \
        self->method(toInt(L, 2), toInt(L, 3, -1), toInt(L, 4, -1), toInt(L, 5, -1), toInt(L, 6, TWEEN_EASING_MAX)); \
        return 0;                                                                                                    \
    }
PLAY_BY_INDEX(playWithIndex)
PLAY_BY_INDEX(playByIndex)
#undef PLAY_BY_INDEX

// (names [, durationTo = −1 [, loop = true]]): names is a list of strings;
// other entries are left out.
int tolua_CocoStudio_CCArmatureAnimation_playWithNames00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureAnimation").table().optNumber().optBoolean().end()) {
        return args.raise("playWithNames");
    }
    CCArmatureAnimation* self = toSelf<CCArmatureAnimation>(L, "playWithNames");
    std::vector<std::string> names;
    const size_t count = lua_objlen(L, 2);
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, 2, static_cast<int>(i));
        if (lua_type(L, -1) == LUA_TSTRING) names.emplace_back(lua_tostring(L, -1));
        lua_pop(L, 1);
    }
    self->playWithNames(names, toInt(L, 3, -1), toBool(L, 4, true));
    return 0;
}

BIND_SET_INT(CCArmatureAnimation, gotoAndPlay)
BIND_SET_INT(CCArmatureAnimation, gotoAndPause)
BIND_CALL(CCArmatureAnimation, pause)
BIND_CALL(CCArmatureAnimation, resume)
BIND_CALL(CCArmatureAnimation, stop)
BIND_GET(CCArmatureAnimation, "CCArmatureAnimation", getMovementCount)
BIND_GET(CCArmatureAnimation, "CCArmatureAnimation", getCurrentMovementID)
BIND_GET_OBJECT(CCArmatureAnimation, getArmature, "CCArmature")

int tolua_CocoStudio_CCArmatureAnimation_registerEventScript00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureAnimation").function().end()) return args.raise("registerEventScript");
    CCArmatureAnimation* self = toSelf<CCArmatureAnimation>(L, "registerEventScript");
    self->registerEventScript(bindings::toHandler(L, 2));
    return 0;
}

BIND_CALL(CCArmatureAnimation, unregisterEventScript)

// The stored reference, read directly.
BIND_GET(CCArmatureAnimation, "CCArmatureAnimation", getScriptHandler)

// ---- CCBone ----

BIND_CREATE(CCBone)

int tolua_CocoStudio_CCBone_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCBone").text().end()) return tolua_CocoStudio_CCBone_create00(L);
    return pushObject(L, CCBone::create(toText(L, 2)), "CCBone");
}

BIND_GET(CCBone, "const CCBone", getName)
BIND_GET_OBJECT(CCBone, getArmature, "CCArmature")
BIND_GET_OBJECT(CCBone, getParentBone, "CCBone")
BIND_GET_OBJECT(CCBone, getDisplayRenderNode, "CCNode")
BIND_SET_BOOL(CCBone, setIgnoreMovementBoneData)
BIND_GET(CCBone, "const CCBone", getIgnoreMovementBoneData)

int tolua_CocoStudio_CCBone_changeDisplayWithIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").number().boolean().end()) return args.raise("changeDisplayWithIndex");
    toSelf<CCBone>(L, "changeDisplayWithIndex")->changeDisplayWithIndex(toInt(L, 2), toBool(L, 3));
    return 0;
}

int tolua_CocoStudio_CCBone_changeDisplayWithName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").text().boolean().end()) return args.raise("changeDisplayWithName");
    toSelf<CCBone>(L, "changeDisplayWithName")->changeDisplayWithName(toText(L, 2), toBool(L, 3));
    return 0;
}

// ---- CCArmature ----

BIND_CREATE(CCArmature)

int tolua_CocoStudio_CCArmature_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCArmature").text().end()) return tolua_CocoStudio_CCArmature_create00(L);
    return pushObject(L, CCArmature::create(toText(L, 2)), "CCArmature");
}

int tolua_CocoStudio_CCArmature_getBone00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCArmature").text().end()) return args.raise("getBone");
    return pushObject(L, toSelf<CCArmature>(L, "getBone")->getBone(toText(L, 2)), "CCBone");
}

int tolua_CocoStudio_CCArmature_addBone00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmature").object("CCBone").text().end()) return args.raise("addBone");
    toSelf<CCArmature>(L, "addBone")->addBone(toObject<CCBone>(L, 2), toText(L, 3));
    return 0;
}

int tolua_CocoStudio_CCArmature_removeBone00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmature").object("CCBone").boolean().end()) return args.raise("removeBone");
    toSelf<CCArmature>(L, "removeBone")->removeBone(toObject<CCBone>(L, 2), toBool(L, 3));
    return 0;
}

int tolua_CocoStudio_CCArmature_changeBoneParent00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmature").object("CCBone").text().end()) return args.raise("changeBoneParent");
    toSelf<CCArmature>(L, "changeBoneParent")->changeBoneParent(toObject<CCBone>(L, 2), toText(L, 3));
    return 0;
}

BIND_GET_OBJECT(CCArmature, getAnimation, "CCArmatureAnimation")
BIND_GET_OBJECT(CCArmature, getBoneDic, "CCDictionary")
BIND_GET(CCArmature, "const CCArmature", getName)
BIND_GET_COPY(CCArmature, "CCArmature", getBoundingBox, "CCRect")

}  // namespace

namespace bindings {

void openArmatureClasses(lua_State* L) {
    engineClass<CCArmatureDataManager>(L, "CCArmatureDataManager", "CCObject");
    tolua_beginmodule(L, "CCArmatureDataManager");
    REG(CCArmatureDataManager, sharedArmatureDataManager);
    REG(CCArmatureDataManager, purge);
    REG(CCArmatureDataManager, addArmatureFileInfo);
    tolua_function(L, "addArmatureFileInfo", tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfo01);
    REG(CCArmatureDataManager, removeArmatureFileInfo);
    tolua_endmodule(L);

    engineClass<CCProcessBase>(L, "CCProcessBase", "CCObject");
    tolua_beginmodule(L, "CCProcessBase");
    REG(CCProcessBase, pause);
    REG(CCProcessBase, resume);
    REG(CCProcessBase, stop);
    REG(CCProcessBase, gotoFrame);
    REG(CCProcessBase, getCurrentFrameIndex);
    REG(CCProcessBase, isPause);
    REG(CCProcessBase, isComplete);
    REG(CCProcessBase, isPlaying);
    REG(CCProcessBase, getCurrentPercent);
    REG(CCProcessBase, getRawDuration);
    REG(CCProcessBase, getProcessScale);
    REG(CCProcessBase, setProcessScale);
    REG(CCProcessBase, getAnimationInternal);
    REG(CCProcessBase, setAnimationInternal);
    tolua_endmodule(L);

    engineClass<CCArmatureAnimation>(L, "CCArmatureAnimation", "CCProcessBase");
    tolua_beginmodule(L, "CCArmatureAnimation");
    REG(CCArmatureAnimation, create);
    REG(CCArmatureAnimation, getSpeedScale);
    REG(CCArmatureAnimation, setSpeedScale);
    REG(CCArmatureAnimation, getAnimationScale);
    REG(CCArmatureAnimation, setAnimationScale);
    REG(CCArmatureAnimation, play);
    REG(CCArmatureAnimation, playByIndex);
    REG(CCArmatureAnimation, playWithIndex);
    REG(CCArmatureAnimation, playWithNames);
    REG(CCArmatureAnimation, gotoAndPlay);
    REG(CCArmatureAnimation, gotoAndPause);
    REG(CCArmatureAnimation, pause);
    REG(CCArmatureAnimation, resume);
    REG(CCArmatureAnimation, stop);
    REG(CCArmatureAnimation, getMovementCount);
    REG(CCArmatureAnimation, getCurrentMovementID);
    REG(CCArmatureAnimation, getArmature);
    REG(CCArmatureAnimation, registerEventScript);
    REG(CCArmatureAnimation, unregisterEventScript);
    REG(CCArmatureAnimation, getScriptHandler);
    tolua_endmodule(L);

    engineClass<CCBone>(L, "CCBone", "CCNodeRGBA");
    tolua_beginmodule(L, "CCBone");
    REG(CCBone, create);
    tolua_function(L, "create", tolua_CocoStudio_CCBone_create01);
    REG(CCBone, getName);
    REG(CCBone, getArmature);
    REG(CCBone, getParentBone);
    REG(CCBone, getDisplayRenderNode);
    REG(CCBone, changeDisplayWithIndex);
    REG(CCBone, changeDisplayWithName);
    REG(CCBone, setIgnoreMovementBoneData);
    REG(CCBone, getIgnoreMovementBoneData);
    tolua_endmodule(L);

    engineClass<CCArmature>(L, "CCArmature", "CCNodeRGBA");
    tolua_beginmodule(L, "CCArmature");
    REG(CCArmature, create);
    tolua_function(L, "create", tolua_CocoStudio_CCArmature_create01);
    REG(CCArmature, getBone);
    REG(CCArmature, addBone);
    REG(CCArmature, removeBone);
    REG(CCArmature, changeBoneParent);
    REG(CCArmature, getBoneDic);
    REG(CCArmature, getAnimation);
    REG(CCArmature, getName);
    REG(CCArmature, getBoundingBox);
    tolua_endmodule(L);
}

}  // namespace bindings
