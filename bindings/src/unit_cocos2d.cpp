// tolua_Cocos2d_open: the engine's classes, then the program's own block, all
// into the global table. Later work adds its classes at the places marked.
#include "bindings/classes.h"
#include "bindings/units.h"
#include "ui/CustomWidgetReaders.h"

namespace {

// The custom widgets join the layout reader before main, whichever file's
// initialiser runs first.
[[maybe_unused]] const bool s_widgetTypesRegistered = (RegisterWidgetType(), true);

constexpr const char* kTypes[] = {
    // engine
    "CCObject", "CCString", "CCArray", "CCDictionary", "CCInteger", "CCDouble", "CCBool",
    "CCPoint", "CCSize", "CCRect", "ccColor3B", "ccColor4B", "ccColor4F", "ccBlendFunc",
    "CCNode", "CCNodeRGBA", "CCComponent", "CCCamera", "CCScene", "CCLayer", "CCLayerRGBA", "CCLayerColor",
    "CCLayerGradient", "CCSprite", "CCSpriteFrame", "CCSpriteFrameCache", "CCAnimationFrame", "CCAnimation",
    "CCAnimationCache", "CCTexture2D", "CCTextureCache", "CCGLProgram", "CCShaderCache", "CCActionInterval",
    "CCParticleSystem", "CCParticleSystemQuad",
    "CCDirector", "CCScheduler", "CCFileUtils", "CCNotificationCenter", "CCLabelTTF", "ccFontDefinition",
    "ccFontShadow", "ccFontStroke",
    "CCAction", "CCFiniteTimeAction", "CCActionInstant", "CCSequence", "CCSpawn", "CCRepeat", "CCRepeatForever",
    "CCDelayTime", "CCMoveBy", "CCMoveTo", "CCScaleTo", "CCScaleBy", "CCRotateTo", "CCRotateBy", "CCFadeIn",
    "CCFadeOut", "CCFadeTo", "CCTintTo", "CCTintBy", "CCAnimate", "CCShow", "CCHide", "CCPlace", "CCRemoveSelf",
    "CCCallFunc", "CCCallFuncN", "CCActionEase", "CCEaseRateAction", "CCEaseIn", "CCEaseOut", "CCEaseInOut",
    "CCEaseExponentialIn", "CCEaseExponentialOut", "CCEaseExponentialInOut", "CCEaseSineIn", "CCEaseSineOut",
    "CCEaseSineInOut", "CCEaseBounceIn", "CCEaseBounceOut", "CCEaseBounceInOut", "CCEaseBackIn", "CCEaseBackOut",
    "CCEaseBackInOut", "CCEaseElastic", "CCEaseElasticIn", "CCEaseElasticOut", "CCEaseElasticInOut",
    "CCActionManager", "CCTouch", "CCEvent", "CCSet", "CCTouchDispatcher", "CCEGLViewProtocol", "CCEGLView",
    "CCMenu", "CCMenuItem", "CCMenuItemLabel", "CCMenuItemSprite", "CCMenuItemImage",
    // own block
    "CCClippingNode", "CCFloat", "CCDrawNode", "SpriteBlur", "CCGradientSprite", "CCRichLabelTTF",
    "CCLabelProtocol", "CCParticleEmiiter", "CCRotateWithXAxis", "CCRotateWithYAxis",
    "CCAnimateWithMixedSprite", "MixedSpriteShader", "AniMixedSprite", "ZipUtilsHelper", "Download",
    "CFileBase", "distributionSdkI", "CNetWorkSocket", "CCHTTPRequest", "LUA_STRING",
};

constexpr bindings::Constant kZipAndDownloadMessages[] = {
    {"ZIPUTILSHELPER_MESSAGE_SUCCEED", 0}, {"ZIPUTILSHELPER_MESSAGE_ANALYSIS_FILES", 1},
    {"ZIPUTILSHELPER_MESSAGE_PROGRESS", 2}, {"ZIPUTILSHELPER_MESSAGE_ERROR", 3},
    {"DOWNLOAD_MESSAGE_SUCCEED", 0},        {"DOWNLOAD_MESSAGE_STORAGEFILE", 1},
    {"DOWNLOAD_MESSAGE_PROGRESS", 2},       {"DOWNLOAD_MESSAGE_ERROR", 3},
    {"kCreateFile", 0},                     {"kNetwork", 1},
    {"kFileNoExist", 2},                    {"kNoMemeory", 3},
};

constexpr bindings::Constant kDistributionSdk[] = {
    {"DSDK_EVENT_INIT", 0}, {"DSDK_EVENT_LOGIN", 1}, {"DSDK_EVENT_LOGOUT", 2}, {"DSDK_EVENT_CHGACCOUNT", 3},
    {"dsdk_none", 0},       {"dsdk_uc", 1},          {"dsdk_dj", 2},
};

constexpr bindings::Constant kPomelo[] = {
    {"PC_ST_NOT_INITED", 0},        {"PC_ST_INITED", 1},
    {"PC_ST_CONNECTING", 2},        {"PC_ST_CONNECTED", 3},
    {"PC_ST_DISCONNECTING", 4},     {"PC_ST_UNKNOWN", 5},
    {"PC_ST_COUNT", 6},             {"PC_EV_USER_DEFINED_PUSH", 0},
    {"PC_EV_CONNECTED", 1},         {"PC_EV_CONNECT_ERROR", 2},
    {"PC_EV_CONNECT_FAILED", 3},    {"PC_EV_DISCONNECT", 4},
    {"PC_EV_KICKED_BY_SERVER", 5},  {"PC_EV_UNEXPECTED_DISCONNECT", 6},
    {"PC_EV_PROTO_ERROR", 7},       {"PC_EV_COUNT", 8},
};

constexpr bindings::Constant kHttpRequest[] = {
    {"kCCHTTPRequestMethodGET", 0},
    {"kCCHTTPRequestMethodPOST", 1},
    {"kCCHTTPRequestAcceptEncodingIdentity", 0},
    {"kCCHTTPRequestAcceptEncodingGzip", 1},
    {"kCCHTTPRequestAcceptEncodingDeflate", 2},
    {"kCCHTTPRequestStateIdle", 0},
    {"kCCHTTPRequestStateCleared", 1},
    {"kCCHTTPRequestStateInProgress", 2},
    {"kCCHTTPRequestStateCompleted", 3},
    {"kCCHTTPRequestStateCancelled", 4},
    {"kCCHTTPRequestStateFailed", 5},
    {"kCCHTTPRequestCURLStateIdle", 0},
    {"kCCHTTPRequestCURLStateBusy", 1},
    {"kCCHTTPRequestCURLStateClosed", 2},
};

}  // namespace

int tolua_Cocos2d_open(lua_State* L) {
    tolua_open(L);
    for (const char* type : kTypes) tolua_usertype(L, type);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);

    // The engine's classes, each after its base.
    bindings::openObjectClasses(L);
    bindings::openGeometryClasses(L);
    bindings::openDirectorClasses(L);
    bindings::openGLClasses(L);
    bindings::openNodeClasses(L);
    bindings::openSpriteClasses(L);
    bindings::openLabelClasses(L);
    bindings::openActionClasses(L);
    bindings::openTouchClasses(L);
    bindings::openMenuClasses(L);
    bindings::openParticleClasses(L);
    bindings::openDrawingConstants(L);

    // Own block, after the engine's last class.
    bindings::openCCClippingNode(L);  // 1
    bindings::openBaseFunctions(L);   // 2
    bindings::openCCFloat(L);         // 3
    bindings::openCCDrawNode(L);      // 4
    bindings::openDrawPolygon(L);     // 5
    bindings::openSpriteBlur(L);      // 6
    bindings::openMD5(L);  // 7
    bindings::openCcc3Variant(L);       // 8
    bindings::openCCGradientSprite(L);  // 9
    bindings::openCCRichLabelTTF(L);    // 10
    bindings::openClearDir(L);  // 11
    bindings::openCustomActions(L);              // 12
    bindings::openMixedSpriteShader(L);          // 13
    bindings::openAniMixedSprite(L);             // 14
    bindings::openShaderAndClipperFunctions(L);  // 15
    bindings::openStringPacking(L);  // 16 compressStringData, uncompressStringData,
    bindings::openTnLuaLog(L);  // then tnLuaLog
    bindings::openOpenURL(L);  // then openURL
    bindings::openConstants(L, kZipAndDownloadMessages);  // 17
    bindings::openZipUtilsHelper(L);  // 18
    bindings::openDownload(L);        // 19
    bindings::openGameVersion(L);  // 20
    bindings::openCFileBase(L);    // 21
    bindings::openSetAnimationSize(L);  // 22
    bindings::openConstants(L, kDistributionSdk);  // 23
    bindings::openDistributionSdk(L);        // 24
    bindings::openCreateDistributionSdk(L);  // 25
    bindings::openCNetWorkSocket(L);         // 26
    bindings::openConstants(L, kPomelo);  // 27
    bindings::openRemoteLog(L);                // 28
    bindings::openConstants(L, kHttpRequest);  // 29
    bindings::openCCHTTPRequest(L);            // 30

    tolua_endmodule(L);
    return 1;
}
