// UI animations: ActionManager, ActionObject (its script handler and node
// list last), then ActionNode, ActionFrame and ActionMoveFrame.
#define BIND_UNIT CocoStudio
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCActionInstant.h"
#include "engine/CCArray.h"
#include "engine/studio/CCActionFrame.h"
#include "engine/studio/CCActionManagerEx.h"
#include "engine/studio/CCActionNode.h"
#include "engine/studio/CCActionObject.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toBool;
using bindings::toFloat;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;

namespace {

// ---- ActionManager ----

BIND_SHARED(ActionManager, shareManager)

int tolua_CocoStudio_ActionManager_purgeActionManager00(lua_State* L) {
    Args args(L);
    if (!args.cls("ActionManager").end()) return args.raise("purgeActionManager");
    ActionManager::purgeActionManager();
    return 0;
}

int tolua_CocoStudio_ActionManager_getActionByName00(lua_State* L) {
    Args args(L);
    if (!args.self("ActionManager").text().text().end()) return args.raise("getActionByName");
    ActionManager* self = toSelf<ActionManager>(L, "getActionByName");
    return pushObject(L, self->getActionByName(toText(L, 2), toText(L, 3)), "ActionObject");
}

int tolua_CocoStudio_ActionManager_playActionByName00(lua_State* L) {
    Args args(L);
    if (!args.self("ActionManager").text().text().end()) return args.raise("playActionByName");
    ActionManager* self = toSelf<ActionManager>(L, "playActionByName");
    return pushObject(L, self->playActionByName(toText(L, 2), toText(L, 3)), "ActionObject");
}

int tolua_CocoStudio_ActionManager_playActionByName01(lua_State* L) {
    Args args(L);
    if (!args.self("ActionManager").text().text().object("CCCallFunc").end()) {
        return tolua_CocoStudio_ActionManager_playActionByName00(L);
    }
    ActionManager* self = toSelf<ActionManager>(L, "playActionByName");
    ActionObject* action = self->playActionByName(toText(L, 2), toText(L, 3), toObject<CCCallFunc>(L, 4));
    return pushObject(L, action, "ActionObject");
}

BIND_CALL(ActionManager, releaseActions)

// The by-name stop, pause and resume forms: the animation, or nil when unknown.
#define BY_NAME(method)                                                                      \
    int tolua_CocoStudio_ActionManager_##method##00(lua_State * L) {                        \
        Args args(L);                                                                        \
        if (!args.self("ActionManager").text().text().end()) return args.raise(#method);     \
        ActionManager* self = toSelf<ActionManager>(L, #method);                             \
        return pushObject(L, self->method(toText(L, 2), toText(L, 3)), "ActionObject");     \
    }
BY_NAME(stopActionByName)
BY_NAME(pauseActionByName)
BY_NAME(resumeActionByName)
#undef BY_NAME

// ---- ActionObject ----

int tolua_CocoStudio_ActionObject_setName00(lua_State* L) {
    Args args(L);
    if (!args.self("ActionObject").text().end()) return args.raise("setName");
    toSelf<ActionObject>(L, "setName")->setName(toText(L, 2));
    return 0;
}

BIND_GET(ActionObject, "const ActionObject", getName)
BIND_SET_BOOL(ActionObject, setLoop)
BIND_GET(ActionObject, "const ActionObject", getLoop)
BIND_SET_FLOAT(ActionObject, setUnitTime)
BIND_GET(ActionObject, "const ActionObject", getUnitTime)
BIND_SET_FLOAT(ActionObject, setCurrentTime)
BIND_GET(ActionObject, "const ActionObject", getCurrentTime)
BIND_GET(ActionObject, "const ActionObject", getTotalTime)
BIND_GET(ActionObject, "const ActionObject", isPlaying)
BIND_CALL(ActionObject, play)

int tolua_CocoStudio_ActionObject_play01(lua_State* L) {
    Args args(L);
    if (!args.self("ActionObject").object("CCCallFunc").end()) return tolua_CocoStudio_ActionObject_play00(L);
    toSelf<ActionObject>(L, "play")->play(toObject<CCCallFunc>(L, 2));
    return 0;
}

BIND_CALL(ActionObject, stop)
BIND_CALL(ActionObject, pause)
BIND_CALL(ActionObject, resume)
BIND_GET(ActionObject, "const ActionObject", isPause)
BIND_SET_FLOAT(ActionObject, updateToFrameByTime)

int tolua_CocoStudio_ActionObject_addActionNode00(lua_State* L) {
    Args args(L);
    if (!args.self("ActionObject").object("ActionNode").end()) return args.raise("addActionNode");
    toSelf<ActionObject>(L, "addActionNode")->addActionNode(toObject<ActionNode>(L, 2));
    return 0;
}

int tolua_CocoStudio_ActionObject_removeActionNode00(lua_State* L) {
    Args args(L);
    if (!args.self("ActionObject").object("ActionNode").end()) return args.raise("removeActionNode");
    toSelf<ActionObject>(L, "removeActionNode")->removeActionNode(toObject<ActionNode>(L, 2));
    return 0;
}

BIND_GET_OBJECT(ActionObject, getActionNodeList, "const CCArray")

int tolua_CocoStudio_ActionObject_registerEventScript00(lua_State* L) {
    Args args(L);
    if (!args.self("ActionObject").function().end()) return args.raise("registerEventScript");
    toSelf<ActionObject>(L, "registerEventScript")->registerEventScript(bindings::toHandler(L, 2));
    return 0;
}

BIND_CALL(ActionObject, unregisterEventScript)

// ---- ActionNode ----

BIND_GET(ActionNode, "ActionNode", getActionTag)

int tolua_CocoStudio_ActionNode_setObject00(lua_State* L) {
    Args args(L);
    if (!args.self("ActionNode").object("CCObject").end()) return args.raise("setObject");
    toSelf<ActionNode>(L, "setObject")->setObject(toObject<CCObject>(L, 2));
    return 0;
}

BIND_SET_FLOAT(ActionNode, setUnitTime)
BIND_GET(ActionNode, "ActionNode", getUnitTime)
BIND_GET_OBJECT(ActionNode, getFrameArray, "const CCArray")

// ---- ActionMoveFrame ----

// The point is taken by value: a plain handle, not a read-only view.
int tolua_CocoStudio_ActionMoveFrame_setPosition00(lua_State* L) {
    Args args(L);
    if (!args.self("ActionMoveFrame").copy("CCPoint").end()) return args.raise("setPosition");
    toSelf<ActionMoveFrame>(L, "setPosition")->setPosition(bindings::toValue<CCPoint>(L, 2));
    return 0;
}

BIND_GET_COPY(ActionMoveFrame, "ActionMoveFrame", getPosition, "CCPoint")

}  // namespace

namespace bindings {

void openUIActionClasses(lua_State* L) {
    engineClass<ActionManager>(L, "ActionManager", "CCObject");
    tolua_beginmodule(L, "ActionManager");
    REG(ActionManager, shareManager);
    REG(ActionManager, purgeActionManager);
    REG(ActionManager, getActionByName);
    REG(ActionManager, playActionByName);
    tolua_function(L, "playActionByName", tolua_CocoStudio_ActionManager_playActionByName01);
    REG(ActionManager, releaseActions);
    REG(ActionManager, stopActionByName);
    REG(ActionManager, pauseActionByName);
    REG(ActionManager, resumeActionByName);
    tolua_endmodule(L);

    engineClass<ActionObject>(L, "ActionObject", "CCObject");
    tolua_beginmodule(L, "ActionObject");
    REG(ActionObject, setName);
    REG(ActionObject, getName);
    REG(ActionObject, setLoop);
    REG(ActionObject, getLoop);
    REG(ActionObject, setUnitTime);
    REG(ActionObject, getUnitTime);
    REG(ActionObject, setCurrentTime);
    REG(ActionObject, getCurrentTime);
    REG(ActionObject, getTotalTime);
    REG(ActionObject, isPlaying);
    REG(ActionObject, play);
    tolua_function(L, "play", tolua_CocoStudio_ActionObject_play01);
    REG(ActionObject, stop);
    REG(ActionObject, pause);
    REG(ActionObject, resume);
    REG(ActionObject, isPause);
    REG(ActionObject, updateToFrameByTime);
    REG(ActionObject, addActionNode);
    REG(ActionObject, removeActionNode);
    REG(ActionObject, getActionNodeList);
    REG(ActionObject, registerEventScript);
    REG(ActionObject, unregisterEventScript);
    tolua_endmodule(L);

    engineClass<ActionNode>(L, "ActionNode", "CCObject");
    tolua_beginmodule(L, "ActionNode");
    REG(ActionNode, getActionTag);
    REG(ActionNode, setObject);
    REG(ActionNode, setUnitTime);
    REG(ActionNode, getUnitTime);
    REG(ActionNode, getFrameArray);
    tolua_endmodule(L);

    engineClass<ActionFrame>(L, "ActionFrame", "CCObject");
    tolua_beginmodule(L, "ActionFrame");
    tolua_endmodule(L);

    engineClass<ActionMoveFrame>(L, "ActionMoveFrame", "ActionFrame");
    tolua_beginmodule(L, "ActionMoveFrame");
    REG(ActionMoveFrame, setPosition);
    REG(ActionMoveFrame, getPosition);
    tolua_endmodule(L);
}

}  // namespace bindings
