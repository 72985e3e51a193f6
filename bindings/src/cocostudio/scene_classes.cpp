// The scene editor's files: SceneReader (a plain handle to the one
// instance) and the components it adds, CCComRender, CCComAttribute,
// CCComAudio and CCComController with its script handlers.
#define BIND_UNIT CocoStudio
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCNode.h"
#include "engine/studio/CCComAttribute.h"
#include "engine/studio/CCComAudio.h"
#include "engine/studio/CCComController.h"
#include "engine/studio/CCComRender.h"
#include "engine/studio/CCSSceneReader.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toBool;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;

namespace {

// ---- SceneReader ----

int tolua_CocoStudio_SceneReader_sharedSceneReader00(lua_State* L) {
    Args args(L);
    if (!args.cls("SceneReader").end()) return args.raise("sharedSceneReader");
    return bindings::pushPlain(L, SceneReader::sharedSceneReader(), "SceneReader");
}

int tolua_CocoStudio_SceneReader_purge00(lua_State* L) {
    Args onClass(L);
    if (!onClass.cls("SceneReader").end()) {
        Args onInstance(L);
        if (!onInstance.self("SceneReader").end()) return onClass.raise("purge");
    }
    SceneReader::purge();
    return 0;
}

int tolua_CocoStudio_SceneReader_sceneReaderVersion00(lua_State* L) {
    Args args(L);
    if (!args.cls("SceneReader").end()) return args.raise("sceneReaderVersion");
    return push(L, SceneReader::sceneReaderVersion());
}

int tolua_CocoStudio_SceneReader_createNodeWithSceneFile00(lua_State* L) {
    Args args(L);
    if (!args.self("SceneReader").text().end()) return args.raise("createNodeWithSceneFile");
    SceneReader* self = toSelf<SceneReader>(L, "createNodeWithSceneFile");
    return pushObject(L, self->createNodeWithSceneFile(toText(L, 2)), "CCNode");
}

int tolua_CocoStudio_SceneReader_getNodeByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("SceneReader").number().end()) return args.raise("getNodeByTag");
    return pushObject(L, toSelf<SceneReader>(L, "getNodeByTag")->getNodeByTag(toInt(L, 2)), "CCNode");
}

// ---- CCComRender ----

int tolua_CocoStudio_CCComRender_create00(lua_State* L) {
    Args plain(L);
    if (plain.cls("CCComRender").end()) return pushObject(L, CCComRender::create(), "CCComRender");
    Args args(L);
    if (!args.cls("CCComRender").object("CCNode").text().end()) return args.raise("create");
    return pushObject(L, CCComRender::create(toObject<CCNode>(L, 2), toText(L, 3)), "CCComRender");
}

BIND_GET_OBJECT(CCComRender, getNode, "CCNode")
BIND_SET_OBJECT(CCComRender, setNode, CCNode)

// ---- CCComAttribute ----

BIND_CREATE(CCComAttribute)

#define ATTRIBUTE_SET(method, check, convert)                                                  \
    int tolua_CocoStudio_CCComAttribute_##method##00(lua_State * L) {                         \
        Args args(L);                                                                          \
        if (!args.self("CCComAttribute").text().check().end()) return args.raise(#method);     \
        toSelf<CCComAttribute>(L, #method)->method(toText(L, 2), convert(L, 3));               \
        return 0;                                                                              \
    }
ATTRIBUTE_SET(setInt, number, toInt)
ATTRIBUTE_SET(setFloat, number, toFloat)
ATTRIBUTE_SET(setBool, boolean, toBool)
ATTRIBUTE_SET(setCString, text, toText)
#undef ATTRIBUTE_SET

// (key [, default])
#define ATTRIBUTE_GET(method, check, def)                                                            \
    int tolua_CocoStudio_CCComAttribute_##method##00(lua_State * L) {                               \
        Args args(L);                                                                                \
        if (!args.self("const CCComAttribute").text().check().end()) return args.raise(#method);     \
        return push(L, toSelf<const CCComAttribute>(L, #method)->method(toText(L, 2), def));         \
    }
ATTRIBUTE_GET(getInt, optNumber, toInt(L, 3))
ATTRIBUTE_GET(getFloat, optNumber, toFloat(L, 3))
ATTRIBUTE_GET(getBool, optBoolean, toBool(L, 3))
#undef ATTRIBUTE_GET

int tolua_CocoStudio_CCComAttribute_getCString00(lua_State* L) {
    Args withDefault(L);
    const bool hasDefault = withDefault.self("const CCComAttribute").text().text().end();
    Args args(L);
    if (!hasDefault && !args.self("const CCComAttribute").text().end()) return args.raise("getCString");
    const char* def = hasDefault ? toText(L, 3) : nullptr;
    return push(L, toSelf<const CCComAttribute>(L, "getCString")->getCString(toText(L, 2), def));
}

int tolua_CocoStudio_CCComAttribute_parse00(lua_State* L) {
    Args args(L);
    if (!args.self("CCComAttribute").text().end()) return args.raise("parse");
    return push(L, toSelf<CCComAttribute>(L, "parse")->parse(toText(L, 2)));
}

// ---- CCComAudio ----

BIND_CREATE(CCComAudio)
BIND_CALL(CCComAudio, end)
BIND_SET_TEXT(CCComAudio, preloadBackgroundMusic)

// () plays the component's own file; (path [, loop]) another.
int tolua_CocoStudio_CCComAudio_playBackgroundMusic00(lua_State* L) {
    Args own(L);
    if (own.self("CCComAudio").end()) {
        toSelf<CCComAudio>(L, "playBackgroundMusic")->playBackgroundMusic();
        return 0;
    }
    Args args(L);
    if (!args.self("CCComAudio").text().optBoolean().end()) return args.raise("playBackgroundMusic");
    toSelf<CCComAudio>(L, "playBackgroundMusic")->playBackgroundMusic(toText(L, 2), toBool(L, 3, false));
    return 0;
}

int tolua_CocoStudio_CCComAudio_stopBackgroundMusic00(lua_State* L) {
    Args args(L);
    if (!args.self("CCComAudio").optBoolean().end()) return args.raise("stopBackgroundMusic");
    toSelf<CCComAudio>(L, "stopBackgroundMusic")->stopBackgroundMusic(toBool(L, 2, false));
    return 0;
}

BIND_CALL(CCComAudio, pauseBackgroundMusic)
BIND_CALL(CCComAudio, resumeBackgroundMusic)
BIND_CALL(CCComAudio, rewindBackgroundMusic)
BIND_GET(CCComAudio, "CCComAudio", willPlayBackgroundMusic)
BIND_GET(CCComAudio, "CCComAudio", isBackgroundMusicPlaying)
BIND_GET(CCComAudio, "CCComAudio", getBackgroundMusicVolume)
BIND_SET_FLOAT(CCComAudio, setBackgroundMusicVolume)
BIND_GET(CCComAudio, "CCComAudio", getEffectsVolume)
BIND_SET_FLOAT(CCComAudio, setEffectsVolume)

// () plays the component's own file; (path [, loop]) another. -> id
int tolua_CocoStudio_CCComAudio_playEffect00(lua_State* L) {
    Args own(L);
    if (own.self("CCComAudio").end()) return push(L, toSelf<CCComAudio>(L, "playEffect")->playEffect());
    Args args(L);
    if (!args.self("CCComAudio").text().optBoolean().end()) return args.raise("playEffect");
    return push(L, toSelf<CCComAudio>(L, "playEffect")->playEffect(toText(L, 2), toBool(L, 3, false)));
}

template <void (CCComAudio::*Act)(unsigned int)>
int effectCall(lua_State* L, const char* name) {
    Args args(L);
    if (!args.self("CCComAudio").number().end()) return args.raise(name);
    (toSelf<CCComAudio>(L, name)->*Act)(bindings::toUInt32(L, 2));
    return 0;
}
int tolua_CocoStudio_CCComAudio_pauseEffect00(lua_State* L) {
    return effectCall<&CCComAudio::pauseEffect>(L, "pauseEffect");
}
int tolua_CocoStudio_CCComAudio_resumeEffect00(lua_State* L) {
    return effectCall<&CCComAudio::resumeEffect>(L, "resumeEffect");
}
int tolua_CocoStudio_CCComAudio_stopEffect00(lua_State* L) {
    return effectCall<&CCComAudio::stopEffect>(L, "stopEffect");
}

BIND_CALL(CCComAudio, pauseAllEffects)
BIND_CALL(CCComAudio, resumeAllEffects)
BIND_CALL(CCComAudio, stopAllEffects)
BIND_SET_TEXT(CCComAudio, preloadEffect)
BIND_SET_TEXT(CCComAudio, unloadEffect)
BIND_SET_TEXT(CCComAudio, setFile)
BIND_GET(CCComAudio, "const CCComAudio", getFile)
BIND_SET_BOOL(CCComAudio, setLoop)
BIND_GET(CCComAudio, "const CCComAudio", isLoop)

// ---- CCComController ----

BIND_CREATE(CCComController)

int tolua_CocoStudio_CCComController_registerScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCComController").function().end()) return args.raise("registerScriptHandler");
    toSelf<CCComController>(L, "registerScriptHandler")->registerScriptHandler(bindings::toHandler(L, 2));
    return 0;
}

int tolua_CocoStudio_CCComController_registerScriptUpdateHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCComController").function().end()) return args.raise("registerScriptUpdateHandler");
    toSelf<CCComController>(L, "registerScriptUpdateHandler")->registerScriptUpdateHandler(bindings::toHandler(L, 2));
    return 0;
}

BIND_CALL(CCComController, unregisterScriptHandler)
BIND_CALL(CCComController, unregisterScriptUpdateHandler)

}  // namespace

namespace bindings {

void openSceneClasses(lua_State* L) {
    tolua_cclass(L, "SceneReader", "SceneReader", "", nullptr);
    tolua_beginmodule(L, "SceneReader");
    REG(SceneReader, sharedSceneReader);
    REG(SceneReader, purge);
    tolua_function(L, "purgeSceneReader", BIND_NAME(SceneReader, purge));  // the older name
    REG(SceneReader, sceneReaderVersion);
    REG(SceneReader, createNodeWithSceneFile);
    REG(SceneReader, getNodeByTag);
    tolua_endmodule(L);

    engineClass<CCComRender>(L, "CCComRender", "CCComponent");
    tolua_beginmodule(L, "CCComRender");
    REG(CCComRender, create);
    REG(CCComRender, getNode);
    REG(CCComRender, setNode);
    tolua_endmodule(L);

    engineClass<CCComAttribute>(L, "CCComAttribute", "CCComponent");
    tolua_beginmodule(L, "CCComAttribute");
    REG(CCComAttribute, create);
    REG(CCComAttribute, setInt);
    REG(CCComAttribute, setFloat);
    REG(CCComAttribute, setBool);
    REG(CCComAttribute, setCString);
    REG(CCComAttribute, getInt);
    REG(CCComAttribute, getFloat);
    REG(CCComAttribute, getBool);
    REG(CCComAttribute, getCString);
    REG(CCComAttribute, parse);
    tolua_endmodule(L);

    engineClass<CCComAudio>(L, "CCComAudio", "CCComponent");
    tolua_beginmodule(L, "CCComAudio");
    REG(CCComAudio, create);
    REG(CCComAudio, end);
    REG(CCComAudio, preloadBackgroundMusic);
    REG(CCComAudio, playBackgroundMusic);
    REG(CCComAudio, stopBackgroundMusic);
    REG(CCComAudio, pauseBackgroundMusic);
    REG(CCComAudio, resumeBackgroundMusic);
    REG(CCComAudio, rewindBackgroundMusic);
    REG(CCComAudio, willPlayBackgroundMusic);
    REG(CCComAudio, isBackgroundMusicPlaying);
    REG(CCComAudio, getBackgroundMusicVolume);
    REG(CCComAudio, setBackgroundMusicVolume);
    REG(CCComAudio, getEffectsVolume);
    REG(CCComAudio, setEffectsVolume);
    REG(CCComAudio, playEffect);
    REG(CCComAudio, pauseEffect);
    REG(CCComAudio, pauseAllEffects);
    REG(CCComAudio, resumeEffect);
    REG(CCComAudio, resumeAllEffects);
    REG(CCComAudio, stopEffect);
    REG(CCComAudio, stopAllEffects);
    REG(CCComAudio, preloadEffect);
    REG(CCComAudio, unloadEffect);
    REG(CCComAudio, setFile);
    REG(CCComAudio, getFile);
    REG(CCComAudio, setLoop);
    REG(CCComAudio, isLoop);
    tolua_endmodule(L);

    engineClass<CCComController>(L, "CCComController", "CCComponent");
    tolua_beginmodule(L, "CCComController");
    REG(CCComController, create);
    REG(CCComController, registerScriptHandler);
    REG(CCComController, unregisterScriptHandler);
    REG(CCComController, registerScriptUpdateHandler);
    REG(CCComController, unregisterScriptUpdateHandler);
    tolua_endmodule(L);
}

}  // namespace bindings
