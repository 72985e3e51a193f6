// The director and its scheduler.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCDirector.h"
#include "engine/CCLabelTTF.h"
#include "engine/CCNode.h"
#include "engine/CCScene.h"
#include "engine/CCScheduler.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toSelf;

namespace {

// ---- CCScheduler ----

BIND_GET(CCScheduler, "const CCScheduler", getTimeScale)

BIND_SET_FLOAT(CCScheduler, setTimeScale)

int tolua_Cocos2d_CCScheduler_scheduleScriptFunc00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScheduler").function().number().boolean().end()) return args.raise("scheduleScriptFunc");
    CCScheduler* self = toSelf<CCScheduler>(L, "scheduleScriptFunc");
    const int handler = bindings::toHandler(L, 2);
    const float interval = bindings::toFloat(L, 3);
    const bool paused = bindings::toBool(L, 4);
    return push(L, self->scheduleScriptFunc(static_cast<unsigned int>(handler), interval, paused));
}

int tolua_Cocos2d_CCScheduler_unscheduleScriptEntry00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScheduler").number().end()) return args.raise("unscheduleScriptEntry");
    toSelf<CCScheduler>(L, "unscheduleScriptEntry")->unscheduleScriptEntry(bindings::toUInt32(L, 2));
    return 0;
}

// ---- CCDirector ----

BIND_SHARED(CCDirector, sharedDirector)

int tolua_Cocos2d_CCDirector_getScheduler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getScheduler");
    return pushObject(L, toSelf<CCDirector>(L, "getScheduler")->getScheduler(), "CCScheduler");
}

int tolua_Cocos2d_CCDirector_getWinSize00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getWinSize");
    return bindings::pushCopy(L, toSelf<CCDirector>(L, "getWinSize")->getWinSize(), "CCSize");
}

int tolua_Cocos2d_CCDirector_getVisibleSize00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getVisibleSize");
    return bindings::pushCopy(L, toSelf<CCDirector>(L, "getVisibleSize")->getVisibleSize(), "CCSize");
}

int tolua_Cocos2d_CCDirector_getVisibleOrigin00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getVisibleOrigin");
    return bindings::pushCopy(L, toSelf<CCDirector>(L, "getVisibleOrigin")->getVisibleOrigin(), "CCPoint");
}

BIND_GET(CCDirector, "const CCDirector", getAnimationInterval)

int tolua_Cocos2d_CCDirector_setAnimationInterval00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").number().end()) return args.raise("setAnimationInterval");
    toSelf<CCDirector>(L, "setAnimationInterval")->setAnimationInterval(bindings::toNumber(L, 2));
    return 0;
}

BIND_GET(CCDirector, "const CCDirector", getTotalFrames)

BIND_GET(CCDirector, "const CCDirector", getDeltaTime)

BIND_GET(CCDirector, "const CCDirector", isPaused)

BIND_CALL(CCDirector, pause)

BIND_CALL(CCDirector, resume)

BIND_GET(CCDirector, "const CCDirector", getContentScaleFactor)

int tolua_Cocos2d_CCDirector_endToLua00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("endToLua");
    toSelf<CCDirector>(L, "endToLua")->end();
    return 0;
}

BIND_SET_OBJECT(CCDirector, runWithScene, CCScene)
BIND_SET_OBJECT(CCDirector, replaceScene, CCScene)
BIND_SET_OBJECT(CCDirector, pushScene, CCScene)

BIND_CALL(CCDirector, popScene)

BIND_CALL(CCDirector, popToRootScene)

int tolua_Cocos2d_CCDirector_getRunningScene00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getRunningScene");
    return pushObject(L, toSelf<CCDirector>(L, "getRunningScene")->getRunningScene(), "CCScene");
}

int tolua_Cocos2d_CCDirector_getNotificationNode00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getNotificationNode");
    return pushObject(L, toSelf<CCDirector>(L, "getNotificationNode")->getNotificationNode(), "CCNode");
}

int tolua_Cocos2d_CCDirector_setNotificationNode00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").object("CCNode").end()) return args.raise("setNotificationNode");
    toSelf<CCDirector>(L, "setNotificationNode")->setNotificationNode(bindings::toObject<CCNode>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCDirector_getWinSizeInPixels00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getWinSizeInPixels");
    return bindings::pushCopy(L, toSelf<CCDirector>(L, "getWinSizeInPixels")->getWinSizeInPixels(), "CCSize");
}

// The statistics display's text label, one handle while it lives.
int tolua_Cocos2d_CCDirector_getCustomLabel00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getCustomLabel");
    return pushObject(L, toSelf<CCDirector>(L, "getCustomLabel")->getCustomLabel(), "CCLabelTTF");
}

BIND_GET(CCDirector, "const CCDirector", isDisplayStats)

BIND_SET_BOOL(CCDirector, setDisplayStats)

BIND_GET(CCDirector, "const CCDirector", getProjection)

// Projections other than 2D, 3D and custom are refused.
int tolua_Cocos2d_CCDirector_setProjection00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").number().end()) return args.raise("setProjection");
    CCDirector* self = toSelf<CCDirector>(L, "setProjection");
    const int projection = bindings::toInt(L, 2);
    if (projection >= kCCDirectorProjection2D && projection <= kCCDirectorProjectionCustom) {
        self->setProjection(static_cast<ccDirectorProjection>(projection));
    }
    return 0;
}

BIND_GET(CCDirector, "CCDirector", getZEye)

BIND_SET_BOOL(CCDirector, setDepthTest)

#define DIRECTOR_POINT(method)                                                                   \
    int tolua_Cocos2d_CCDirector_##method##00(lua_State * L) {                                   \
        Args args(L);                                                                            \
        if (!args.self("CCDirector").value("const CCPoint").end()) return args.raise(#method);   \
        CCDirector* self = toSelf<CCDirector>(L, #method);                                       \
        return bindings::pushCopy(L, self->method(bindings::toValue<CCPoint>(L, 2)), "CCPoint"); \
    }
DIRECTOR_POINT(convertToGL)
DIRECTOR_POINT(convertToUI)
#undef DIRECTOR_POINT

BIND_CALL(CCDirector, purgeCachedData)

}  // namespace

namespace bindings {

void openDirectorClasses(lua_State* L) {
    engineClass<CCScheduler>(L, "CCScheduler", "CCObject");
    tolua_beginmodule(L, "CCScheduler");
    tolua_function(L, "getTimeScale", tolua_Cocos2d_CCScheduler_getTimeScale00);
    tolua_function(L, "setTimeScale", tolua_Cocos2d_CCScheduler_setTimeScale00);
    tolua_function(L, "scheduleScriptFunc", tolua_Cocos2d_CCScheduler_scheduleScriptFunc00);
    tolua_function(L, "unscheduleScriptEntry", tolua_Cocos2d_CCScheduler_unscheduleScriptEntry00);
    tolua_endmodule(L);

    engineClass<CCDirector>(L, "CCDirector", "CCObject");
    tolua_beginmodule(L, "CCDirector");
    tolua_function(L, "getAnimationInterval", tolua_Cocos2d_CCDirector_getAnimationInterval00);
    tolua_function(L, "setAnimationInterval", tolua_Cocos2d_CCDirector_setAnimationInterval00);
    tolua_function(L, "isPaused", tolua_Cocos2d_CCDirector_isPaused00);
    tolua_function(L, "getTotalFrames", tolua_Cocos2d_CCDirector_getTotalFrames00);
    tolua_function(L, "getDeltaTime", tolua_Cocos2d_CCDirector_getDeltaTime00);
    tolua_function(L, "getWinSize", tolua_Cocos2d_CCDirector_getWinSize00);
    tolua_function(L, "getVisibleSize", tolua_Cocos2d_CCDirector_getVisibleSize00);
    tolua_function(L, "getVisibleOrigin", tolua_Cocos2d_CCDirector_getVisibleOrigin00);
    tolua_function(L, "endToLua", tolua_Cocos2d_CCDirector_endToLua00);
    tolua_function(L, "pause", tolua_Cocos2d_CCDirector_pause00);
    tolua_function(L, "resume", tolua_Cocos2d_CCDirector_resume00);
    tolua_function(L, "getContentScaleFactor", tolua_Cocos2d_CCDirector_getContentScaleFactor00);
    tolua_function(L, "getScheduler", tolua_Cocos2d_CCDirector_getScheduler00);
    tolua_function(L, "runWithScene", tolua_Cocos2d_CCDirector_runWithScene00);
    tolua_function(L, "replaceScene", tolua_Cocos2d_CCDirector_replaceScene00);
    tolua_function(L, "pushScene", tolua_Cocos2d_CCDirector_pushScene00);
    tolua_function(L, "popScene", tolua_Cocos2d_CCDirector_popScene00);
    tolua_function(L, "popToRootScene", tolua_Cocos2d_CCDirector_popToRootScene00);
    tolua_function(L, "getRunningScene", tolua_Cocos2d_CCDirector_getRunningScene00);
    tolua_function(L, "getNotificationNode", tolua_Cocos2d_CCDirector_getNotificationNode00);
    tolua_function(L, "setNotificationNode", tolua_Cocos2d_CCDirector_setNotificationNode00);
    tolua_function(L, "getWinSizeInPixels", tolua_Cocos2d_CCDirector_getWinSizeInPixels00);
    tolua_function(L, "isDisplayStats", tolua_Cocos2d_CCDirector_isDisplayStats00);
    tolua_function(L, "setDisplayStats", tolua_Cocos2d_CCDirector_setDisplayStats00);
    tolua_function(L, "getProjection", tolua_Cocos2d_CCDirector_getProjection00);
    tolua_function(L, "setProjection", tolua_Cocos2d_CCDirector_setProjection00);
    tolua_function(L, "getZEye", tolua_Cocos2d_CCDirector_getZEye00);
    tolua_function(L, "setDepthTest", tolua_Cocos2d_CCDirector_setDepthTest00);
    tolua_function(L, "convertToGL", tolua_Cocos2d_CCDirector_convertToGL00);
    tolua_function(L, "convertToUI", tolua_Cocos2d_CCDirector_convertToUI00);
    tolua_function(L, "purgeCachedData", tolua_Cocos2d_CCDirector_purgeCachedData00);
    tolua_function(L, "sharedDirector", tolua_Cocos2d_CCDirector_sharedDirector00);
    tolua_function(L, "getCustomLabel", tolua_Cocos2d_CCDirector_getCustomLabel00);
    tolua_endmodule(L);
}

}  // namespace bindings
