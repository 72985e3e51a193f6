// SimpleAudioEngine: the engine's audio layer, a plain handle to the one
// instance (end() keeps the instance, so a kept handle never dangles).
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/SimpleAudioEngine.h"

using bindings::Args;
using bindings::push;
using bindings::toSelf;
using CocosDenshion::SimpleAudioEngine;

namespace {

int tolua_Cocos2d_SimpleAudioEngine_sharedEngine00(lua_State* L) {
    Args args(L);
    if (!args.cls("SimpleAudioEngine").end()) return args.raise("sharedEngine");
    return bindings::pushPlain(L, SimpleAudioEngine::sharedEngine(), "SimpleAudioEngine");
}

// Static, and a Lua keyword: SimpleAudioEngine["end"]() with or without the
// class, or through the instance.
int tolua_Cocos2d_SimpleAudioEngine_end00(lua_State* L) {
    if (lua_gettop(L) > 0) {
        Args onClass(L);
        if (!onClass.cls("SimpleAudioEngine").end()) {
            Args onInstance(L);
            if (!onInstance.self("SimpleAudioEngine").end()) return onClass.raise("end");
        }
    }
    SimpleAudioEngine::end();
    return 0;
}

BIND_SET_TEXT(SimpleAudioEngine, preloadBackgroundMusic)

int tolua_Cocos2d_SimpleAudioEngine_playBackgroundMusic00(lua_State* L) {
    Args args(L);
    if (!args.self("SimpleAudioEngine").text().optBoolean().end()) return args.raise("playBackgroundMusic");
    toSelf<SimpleAudioEngine>(L, "playBackgroundMusic")
        ->playBackgroundMusic(bindings::toText(L, 2), bindings::toBool(L, 3, false));
    return 0;
}

int tolua_Cocos2d_SimpleAudioEngine_stopBackgroundMusic00(lua_State* L) {
    Args args(L);
    if (!args.self("SimpleAudioEngine").optBoolean().end()) return args.raise("stopBackgroundMusic");
    toSelf<SimpleAudioEngine>(L, "stopBackgroundMusic")->stopBackgroundMusic(bindings::toBool(L, 2, false));
    return 0;
}

BIND_CALL(SimpleAudioEngine, pauseBackgroundMusic)
BIND_CALL(SimpleAudioEngine, resumeBackgroundMusic)
BIND_CALL(SimpleAudioEngine, rewindBackgroundMusic)
BIND_GET(SimpleAudioEngine, "SimpleAudioEngine", willPlayBackgroundMusic)
BIND_GET(SimpleAudioEngine, "SimpleAudioEngine", isBackgroundMusicPlaying)
BIND_GET(SimpleAudioEngine, "SimpleAudioEngine", getBackgroundMusicVolume)
BIND_SET_FLOAT(SimpleAudioEngine, setBackgroundMusicVolume)
BIND_GET(SimpleAudioEngine, "SimpleAudioEngine", getEffectsVolume)
BIND_SET_FLOAT(SimpleAudioEngine, setEffectsVolume)

// (path [, loop [, pitch [, pan [, gain]]]]) -> id
int tolua_Cocos2d_SimpleAudioEngine_playEffect00(lua_State* L) {
    Args args(L);
    if (!args.self("SimpleAudioEngine").text().optBoolean().optNumber().optNumber().optNumber().end()) {
        return args.raise("playEffect");
    }
    SimpleAudioEngine* self = toSelf<SimpleAudioEngine>(L, "playEffect");
    return push(L, self->playEffect(bindings::toText(L, 2), bindings::toBool(L, 3, false), bindings::toFloat(L, 4, 1),
                                    bindings::toFloat(L, 5, 0), bindings::toFloat(L, 6, 1)));
}

// An effect id: a number, saturated into the unsigned range.
template <void (SimpleAudioEngine::*Act)(unsigned int)>
int effectCall(lua_State* L, const char* name) {
    Args args(L);
    if (!args.self("SimpleAudioEngine").number().end()) return args.raise(name);
    (toSelf<SimpleAudioEngine>(L, name)->*Act)(bindings::toUInt32(L, 2));
    return 0;
}

int tolua_Cocos2d_SimpleAudioEngine_pauseEffect00(lua_State* L) {
    return effectCall<&SimpleAudioEngine::pauseEffect>(L, "pauseEffect");
}
int tolua_Cocos2d_SimpleAudioEngine_resumeEffect00(lua_State* L) {
    return effectCall<&SimpleAudioEngine::resumeEffect>(L, "resumeEffect");
}
int tolua_Cocos2d_SimpleAudioEngine_stopEffect00(lua_State* L) {
    return effectCall<&SimpleAudioEngine::stopEffect>(L, "stopEffect");
}

BIND_CALL(SimpleAudioEngine, pauseAllEffects)
BIND_CALL(SimpleAudioEngine, resumeAllEffects)
BIND_CALL(SimpleAudioEngine, stopAllEffects)
BIND_SET_TEXT(SimpleAudioEngine, preloadEffect)
BIND_SET_TEXT(SimpleAudioEngine, unloadEffect)

}  // namespace

namespace bindings {

void openAudioClasses(lua_State* L) {
    tolua_cclass(L, "SimpleAudioEngine", "SimpleAudioEngine", "", nullptr);
    tolua_beginmodule(L, "SimpleAudioEngine");
    REG(SimpleAudioEngine, sharedEngine);
    REG(SimpleAudioEngine, end);
    REG(SimpleAudioEngine, preloadBackgroundMusic);
    REG(SimpleAudioEngine, playBackgroundMusic);
    REG(SimpleAudioEngine, stopBackgroundMusic);
    REG(SimpleAudioEngine, pauseBackgroundMusic);
    REG(SimpleAudioEngine, resumeBackgroundMusic);
    REG(SimpleAudioEngine, rewindBackgroundMusic);
    REG(SimpleAudioEngine, willPlayBackgroundMusic);
    REG(SimpleAudioEngine, isBackgroundMusicPlaying);
    REG(SimpleAudioEngine, getBackgroundMusicVolume);
    REG(SimpleAudioEngine, setBackgroundMusicVolume);
    REG(SimpleAudioEngine, getEffectsVolume);
    REG(SimpleAudioEngine, setEffectsVolume);
    REG(SimpleAudioEngine, playEffect);
    REG(SimpleAudioEngine, pauseEffect);
    REG(SimpleAudioEngine, pauseAllEffects);
    REG(SimpleAudioEngine, resumeEffect);
    REG(SimpleAudioEngine, resumeAllEffects);
    REG(SimpleAudioEngine, stopEffect);
    REG(SimpleAudioEngine, stopAllEffects);
    REG(SimpleAudioEngine, preloadEffect);
    REG(SimpleAudioEngine, unloadEffect);
    tolua_endmodule(L);
}

}  // namespace bindings
