// CocosBuilder for scripts: CCBProxy (a reader, a file read with the proxy
// as its owner, a node's class name, a script function bound to a menu item
// or a control), CCBReader (the owner's and every document's names and
// nodes that CCBReaderLoad hands to the ccb tables), CCBAnimationManager
// (sequences run by name, keyframe callbacks, the completion handler) and
// CCBSequence.
#define BIND_UNIT Extensions
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCArray.h"
#include "engine/CCScene.h"
#include "engine/extensions/CCBAnimationManager.h"
#include "engine/extensions/CCBProxy.h"
#include "engine/extensions/CCBReader.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toObject;
using bindings::toText;

namespace {

constexpr const char* kProxy = "CCBProxy";
constexpr const char* kReader = "CCBReader";
constexpr const char* kManager = "CCBAnimationManager";
constexpr const char* kSequence = "CCBSequence";

// ---- CCBProxy ----

int tolua_Extensions_CCBProxy_create00(lua_State* L) { return bindings::create<CCBProxy>(L, kProxy); }

BIND_GET_OBJECT(CCBProxy, createCCBReader, kReader)

// readCCBFromFile(file, reader[, setOwner]): the tree, nil when unreadable.
int tolua_Extensions_CCBProxy_readCCBFromFile00(lua_State* L) {
    Args args(L);
    if (!args.self(kProxy).text().object(kReader).optBoolean().end()) return args.raise("readCCBFromFile");
    CCBProxy* self = bindings::toSelf<CCBProxy>(L, "readCCBFromFile");
    CCBReader* reader = toObject<CCBReader>(L, 3);
    if (!reader) return luaL_error(L, "CCBProxy:readCCBFromFile needs a reader");
    return pushObject(L, self->readCCBFromFile(toText(L, 2), reader, bindings::toBool(L, 4)), "CCNode");
}

int tolua_Extensions_CCBProxy_getNodeTypeName00(lua_State* L) {
    Args args(L);
    if (!args.self(kProxy).object("CCNode").end()) return args.raise("getNodeTypeName");
    return push(L, bindings::toSelf<CCBProxy>(L, "getNodeTypeName")->getNodeTypeName(toObject<CCNode>(L, 2)));
}

// setCallback(node, function[, controlEvents]).
int tolua_Extensions_CCBProxy_setCallback00(lua_State* L) {
    Args args(L);
    if (!args.self(kProxy).object("CCNode").function().optNumber().end()) return args.raise("setCallback");
    CCBProxy* self = bindings::toSelf<CCBProxy>(L, "setCallback");
    CCNode* node = toObject<CCNode>(L, 2);
    if (!node) return luaL_error(L, "CCBProxy:setCallback needs a node");
    self->setCallback(node, bindings::toHandler(L, 3), bindings::toInt(L, 4));
    return 0;
}

// ---- CCBReader ----

int tolua_Extensions_CCBReader_new00(lua_State* L) {
    Args args(L);
    if (!args.cls(kReader).end()) return args.raise("new");
    auto* reader = new CCBReader();
    reader->autorelease();
    return pushObject(L, reader, kReader);
}

// load(file[, owner]) and readNodeGraphFromFile(file[, owner]): the tree.
int readWith(lua_State* L, const char* name) {
    Args args(L);
    if (!args.self(kReader).text().optObject("CCObject").end()) return args.raise(name);
    CCBReader* self = bindings::toSelf<CCBReader>(L, name);
    return pushObject(L, self->readNodeGraphFromFile(toText(L, 2), toObject<CCObject>(L, 3)), "CCNode");
}
int tolua_Extensions_CCBReader_load00(lua_State* L) { return readWith(L, "load"); }
int tolua_Extensions_CCBReader_readNodeGraphFromFile00(lua_State* L) { return readWith(L, "readNodeGraphFromFile"); }

int tolua_Extensions_CCBReader_createSceneWithNodeGraphFromFile00(lua_State* L) {
    Args args(L);
    if (!args.self(kReader).text().optObject("CCObject").end()) return args.raise("createSceneWithNodeGraphFromFile");
    CCBReader* self = bindings::toSelf<CCBReader>(L, "createSceneWithNodeGraphFromFile");
    return pushObject(L, self->createSceneWithNodeGraphFromFile(toText(L, 2), toObject<CCObject>(L, 3)), "CCScene");
}

BIND_GET_OBJECT(CCBReader, getOwner, "CCObject")
BIND_GET_OBJECT(CCBReader, getAnimationManager, kManager)
BIND_GET_OBJECT(CCBReader, getAnimationManagersForNodes, "CCArray")
BIND_GET_OBJECT(CCBReader, getNodesWithAnimationManagers, "CCArray")
BIND_GET_OBJECT(CCBReader, getOwnerCallbackNames, "CCArray")
BIND_GET_OBJECT(CCBReader, getOwnerCallbackNodes, "CCArray")
BIND_GET_OBJECT(CCBReader, getOwnerCallbackControlEvents, "CCArray")
BIND_GET_OBJECT(CCBReader, getOwnerOutletNames, "CCArray")
BIND_GET_OBJECT(CCBReader, getOwnerOutletNodes, "CCArray")
BIND_GET(CCBReader, kReader, isJSControlled)

// ---- CCBAnimationManager ----

BIND_SET_TEXT(CCBAnimationManager, runAnimationsForSequenceNamed)

int tolua_Extensions_CCBAnimationManager_runAnimationsForSequenceNamedTweenDuration00(lua_State* L) {
    Args args(L);
    if (!args.self(kManager).text().number().end()) return args.raise("runAnimationsForSequenceNamedTweenDuration");
    bindings::toSelf<CCBAnimationManager>(L, "runAnimationsForSequenceNamedTweenDuration")
        ->runAnimationsForSequenceNamedTweenDuration(toText(L, 2), bindings::toFloat(L, 3));
    return 0;
}

int tolua_Extensions_CCBAnimationManager_runAnimationsForSequenceIdTweenDuration00(lua_State* L) {
    Args args(L);
    if (!args.self(kManager).number().number().end()) return args.raise("runAnimationsForSequenceIdTweenDuration");
    bindings::toSelf<CCBAnimationManager>(L, "runAnimationsForSequenceIdTweenDuration")
        ->runAnimationsForSequenceIdTweenDuration(bindings::toInt(L, 2), bindings::toFloat(L, 3));
    return 0;
}

int tolua_Extensions_CCBAnimationManager_getSequenceDuration00(lua_State* L) {
    Args args(L);
    if (!args.self(kManager).text().end()) return args.raise("getSequenceDuration");
    return push(L, bindings::toSelf<CCBAnimationManager>(L, "getSequenceDuration")->getSequenceDuration(toText(L, 2)));
}

int tolua_Extensions_CCBAnimationManager_getContainerSize00(lua_State* L) {
    Args args(L);
    if (!args.self(kManager).object("CCNode").end()) return args.raise("getContainerSize");
    CCBAnimationManager* self = bindings::toSelf<CCBAnimationManager>(L, "getContainerSize");
    return bindings::pushCopy(L, self->getContainerSize(toObject<CCNode>(L, 2)), "CCSize");
}

// setCallFuncForLuaCallbackNamed(callFunc, "target:name").
int tolua_Extensions_CCBAnimationManager_setCallFuncForLuaCallbackNamed00(lua_State* L) {
    Args args(L);
    if (!args.self(kManager).object("CCCallFunc").text().end()) return args.raise("setCallFuncForLuaCallbackNamed");
    bindings::toSelf<CCBAnimationManager>(L, "setCallFuncForLuaCallbackNamed")
        ->setCallFuncForLuaCallbackNamed(toObject<CCCallFunc>(L, 2), bindings::toString(L, 3));
    return 0;
}

// registerScriptHandler(function): called with each completed sequence's name.
int tolua_Extensions_CCBAnimationManager_registerScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self(kManager).function().end()) return args.raise("registerScriptHandler");
    bindings::toSelf<CCBAnimationManager>(L, "registerScriptHandler")->registerScriptHandler(bindings::toHandler(L, 2));
    return 0;
}

BIND_CALL(CCBAnimationManager, unregisterScriptHandler)
BIND_GET(CCBAnimationManager, kManager, getRunningSequenceName)
BIND_GET(CCBAnimationManager, kManager, getLastCompletedSequenceName)
BIND_GET(CCBAnimationManager, kManager, getAutoPlaySequenceId)
BIND_SET_INT(CCBAnimationManager, setAutoPlaySequenceId)
BIND_GET(CCBAnimationManager, kManager, getDocumentControllerName)
BIND_GET_OBJECT(CCBAnimationManager, getRootNode, "CCNode")
BIND_GET_OBJECT(CCBAnimationManager, getSequences, "CCArray")
BIND_GET_OBJECT(CCBAnimationManager, getDocumentCallbackNames, "CCArray")
BIND_GET_OBJECT(CCBAnimationManager, getDocumentCallbackNodes, "CCArray")
BIND_GET_OBJECT(CCBAnimationManager, getDocumentCallbackControlEvents, "CCArray")
BIND_GET_OBJECT(CCBAnimationManager, getDocumentOutletNames, "CCArray")
BIND_GET_OBJECT(CCBAnimationManager, getDocumentOutletNodes, "CCArray")
BIND_GET_OBJECT(CCBAnimationManager, getKeyframeCallbacks, "CCArray")
BIND_GET_VIEW(CCBAnimationManager, kManager, getRootContainerSize, "const CCSize")

// ---- CCBSequence ----

BIND_GET(CCBSequence, kSequence, getName)
BIND_GET(CCBSequence, kSequence, getDuration)
BIND_GET(CCBSequence, kSequence, getSequenceId)
BIND_GET(CCBSequence, kSequence, getChainedSequenceId)

}  // namespace

namespace bindings {

void openCCBReader(lua_State* L) {
    engineClass<CCBProxy>(L, kProxy, "CCLayer");
    tolua_beginmodule(L, kProxy);
    REG(CCBProxy, create);
    REG(CCBProxy, createCCBReader);
    REG(CCBProxy, readCCBFromFile);
    REG(CCBProxy, getNodeTypeName);
    REG(CCBProxy, setCallback);
    tolua_endmodule(L);

    engineClass<CCBReader>(L, kReader, "CCObject");
    tolua_beginmodule(L, kReader);
    REG(CCBReader, new);
    REG(CCBReader, load);
    REG(CCBReader, readNodeGraphFromFile);
    REG(CCBReader, createSceneWithNodeGraphFromFile);
    REG(CCBReader, getOwner);
    REG(CCBReader, getAnimationManager);
    REG(CCBReader, getAnimationManagersForNodes);
    REG(CCBReader, getNodesWithAnimationManagers);
    REG(CCBReader, getOwnerCallbackNames);
    REG(CCBReader, getOwnerCallbackNodes);
    REG(CCBReader, getOwnerCallbackControlEvents);
    REG(CCBReader, getOwnerOutletNames);
    REG(CCBReader, getOwnerOutletNodes);
    REG(CCBReader, isJSControlled);
    tolua_endmodule(L);

    engineClass<CCBAnimationManager>(L, kManager, "CCObject");
    tolua_beginmodule(L, kManager);
    REG(CCBAnimationManager, runAnimationsForSequenceNamed);
    REG(CCBAnimationManager, runAnimationsForSequenceNamedTweenDuration);
    REG(CCBAnimationManager, runAnimationsForSequenceIdTweenDuration);
    REG(CCBAnimationManager, getSequenceDuration);
    REG(CCBAnimationManager, getContainerSize);
    REG(CCBAnimationManager, setCallFuncForLuaCallbackNamed);
    REG(CCBAnimationManager, registerScriptHandler);
    REG(CCBAnimationManager, unregisterScriptHandler);
    REG(CCBAnimationManager, getRunningSequenceName);
    REG(CCBAnimationManager, getLastCompletedSequenceName);
    REG(CCBAnimationManager, getAutoPlaySequenceId);
    REG(CCBAnimationManager, setAutoPlaySequenceId);
    REG(CCBAnimationManager, getDocumentControllerName);
    REG(CCBAnimationManager, getRootNode);
    REG(CCBAnimationManager, getSequences);
    REG(CCBAnimationManager, getDocumentCallbackNames);
    REG(CCBAnimationManager, getDocumentCallbackNodes);
    REG(CCBAnimationManager, getDocumentCallbackControlEvents);
    REG(CCBAnimationManager, getDocumentOutletNames);
    REG(CCBAnimationManager, getDocumentOutletNodes);
    REG(CCBAnimationManager, getKeyframeCallbacks);
    REG(CCBAnimationManager, getRootContainerSize);
    tolua_endmodule(L);

    engineClass<CCBSequence>(L, kSequence, "CCObject");
    tolua_beginmodule(L, kSequence);
    REG(CCBSequence, getName);
    REG(CCBSequence, getDuration);
    REG(CCBSequence, getSequenceId);
    REG(CCBSequence, getChainedSequenceId);
    tolua_endmodule(L);
}

}  // namespace bindings
