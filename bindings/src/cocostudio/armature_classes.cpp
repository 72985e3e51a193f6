// Armatures: CCArmatureDataManager, CCProcessBase, CCArmatureAnimation (with
// its script handler last), CCBone, CCArmature, CCBatchNode.
#define BIND_UNIT CocoStudio
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCComponent.h"
#include "engine/CCDictionary.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/lua/CCLuaEngine.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCArmatureDataManager.h"
#include "engine/studio/CCBatchNode.h"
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

// The script functions an armature's animation reports to through its native
// listeners, as the engine's Lua support registers them: movement events as
// (armature, movement type, movement name), frame events as (bone, event
// name, the keyframe's frame, the frame played). The armature keeps it as a
// component, so it goes with the armature; a new function replaces (and
// releases) the one of its kind.
class ScriptArmatureListener : public CCComponent {
public:
    static constexpr const char* kName = "ScriptArmatureListener";

    // The armature's listener, made and attached when it has none.
    static ScriptArmatureListener* of(CCArmature* armature) {
        if (auto* found = dynamic_cast<ScriptArmatureListener*>(armature->getComponent(kName))) return found;
        auto* listener = new ScriptArmatureListener();
        listener->setName(kName);
        armature->addComponent(listener);
        listener->release();
        return listener;
    }

    void setMovementHandler(int handler) { m_movement.reset(handler); }
    void setFrameHandler(int handler) { m_frame.reset(handler); }

    void onMovement(CCArmature* armature, MovementEventType type, const char* movementID) {
        call(m_movement, [&](CCLuaStack* stack) {
            stack->pushCCObject(armature, "CCArmature");
            stack->pushInt(type);
            stack->pushString(movementID ? movementID : "");
            return 3;
        });
    }
    void onFrame(CCBone* bone, const char* name, int originFrameIndex, int currentFrameIndex) {
        call(m_frame, [&](CCLuaStack* stack) {
            stack->pushCCObject(bone, "CCBone");
            stack->pushString(name ? name : "");
            stack->pushInt(originFrameIndex);
            stack->pushInt(currentFrameIndex);
            return 4;
        });
    }

private:
    template <typename Push>
    void call(const CCScriptHandlerRef& handler, Push push) {
        CCScriptEngineProtocol* engine = handler.engine();
        if (!engine || engine->getScriptType() != kScriptTypeLua) return;
        // The function may replace this listener (and so release it).
        retain();
        CCLuaStack* stack = static_cast<CCLuaEngine*>(engine)->getLuaStack();
        stack->clean();
        const int count = push(stack);
        stack->executeFunctionByHandler(handler.get(), count);
        stack->clean();
        release();
    }

    CCScriptHandlerRef m_movement;
    CCScriptHandlerRef m_frame;
};

// The animation's armature, or a Lua error for an animation without one.
CCArmature* armatureOf(lua_State* L, CCArmatureAnimation* animation, const char* method) {
    CCArmature* armature = animation->getArmature();
    if (!armature) {
        luaL_error(L, "error in function '%s': the animation has no armature", method);
    }
    return armature;
}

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

// (configFilePath, handler): the handler is called with the progress.
int tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfoAsync00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureDataManager").text().function().end()) return args.raise("addArmatureFileInfoAsync");
    CCArmatureDataManager* self = toSelf<CCArmatureDataManager>(L, "addArmatureFileInfoAsync");
    self->addArmatureFileInfoAsync(toText(L, 2), bindings::toHandler(L, 3));
    return 0;
}

// (imagePath, plistPath, configFilePath, handler)
int tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfoAsync01(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureDataManager").text().text().text().function().end()) {
        return tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfoAsync00(L);
    }
    CCArmatureDataManager* self = toSelf<CCArmatureDataManager>(L, "addArmatureFileInfoAsync");
    self->addArmatureFileInfoAsync(toText(L, 2), toText(L, 3), toText(L, 4), bindings::toHandler(L, 5));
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

// (indexes [, durationTo = −1 [, loop = true]]): numbers of the list; other
// entries are left out.
int tolua_CocoStudio_CCArmatureAnimation_playWithIndexes00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureAnimation").table().optNumber().optBoolean().end()) {
        return args.raise("playWithIndexes");
    }
    CCArmatureAnimation* self = toSelf<CCArmatureAnimation>(L, "playWithIndexes");
    std::vector<int> indexes;
    const size_t count = lua_objlen(L, 2);
    for (size_t i = 1; i <= count; ++i) {
        lua_rawgeti(L, 2, static_cast<int>(i));
        if (lua_type(L, -1) == LUA_TNUMBER) indexes.push_back(toInt(L, -1));
        lua_pop(L, 1);
    }
    self->playWithIndexes(indexes, toInt(L, 3, -1), toBool(L, 4, true));
    return 0;
}

int tolua_CocoStudio_CCArmatureAnimation_setMovementEventCallFunc00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureAnimation").function().end()) return args.raise("setMovementEventCallFunc");
    CCArmatureAnimation* self = toSelf<CCArmatureAnimation>(L, "setMovementEventCallFunc");
    ScriptArmatureListener* listener = ScriptArmatureListener::of(armatureOf(L, self, "setMovementEventCallFunc"));
    listener->setMovementHandler(bindings::toHandler(L, 2));
    self->setMovementEventCallFunc(listener, movementEvent_selector(ScriptArmatureListener::onMovement));
    return 0;
}

int tolua_CocoStudio_CCArmatureAnimation_setFrameEventCallFunc00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArmatureAnimation").function().end()) return args.raise("setFrameEventCallFunc");
    CCArmatureAnimation* self = toSelf<CCArmatureAnimation>(L, "setFrameEventCallFunc");
    ScriptArmatureListener* listener = ScriptArmatureListener::of(armatureOf(L, self, "setFrameEventCallFunc"));
    listener->setFrameHandler(bindings::toHandler(L, 2));
    self->setFrameEventCallFunc(listener, frameEvent_selector(ScriptArmatureListener::onFrame));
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
BIND_GET_OBJECT(CCBone, getChildArmature, "CCArmature")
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
BIND_GET_OBJECT(CCArmature, getParentBone, "CCBone")
BIND_GET_OBJECT(CCArmature, getBoneDic, "CCDictionary")
BIND_GET(CCArmature, "const CCArmature", getName)
BIND_GET_COPY(CCArmature, "CCArmature", getBoundingBox, "CCRect")
BIND_GET_OBJECT(CCArmature, getBatchNode, "CCBatchNode")

// ---- CCBatchNode ----

BIND_CREATE(CCBatchNode)

}  // namespace

namespace bindings {

void openArmatureClasses(lua_State* L) {
    engineClass<CCArmatureDataManager>(L, "CCArmatureDataManager", "CCObject");
    tolua_beginmodule(L, "CCArmatureDataManager");
    REG(CCArmatureDataManager, sharedArmatureDataManager);
    REG(CCArmatureDataManager, purge);
    REG(CCArmatureDataManager, addArmatureFileInfo);
    tolua_function(L, "addArmatureFileInfo", tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfo01);
    REG(CCArmatureDataManager, addArmatureFileInfoAsync);
    tolua_function(L, "addArmatureFileInfoAsync", tolua_CocoStudio_CCArmatureDataManager_addArmatureFileInfoAsync01);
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
    REG(CCArmatureAnimation, playWithIndexes);
    REG(CCArmatureAnimation, setMovementEventCallFunc);
    REG(CCArmatureAnimation, setFrameEventCallFunc);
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
    REG(CCBone, getChildArmature);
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
    REG(CCArmature, getParentBone);
    REG(CCArmature, getName);
    REG(CCArmature, getBoundingBox);
    REG(CCArmature, getBatchNode);
    tolua_endmodule(L);

    // addChild and the rest come from CCNode.
    engineClass<CCBatchNode>(L, "CCBatchNode", "CCNode");
    tolua_beginmodule(L, "CCBatchNode");
    REG(CCBatchNode, create);
    tolua_endmodule(L);
}

}  // namespace bindings
