// tolua_Cocos2d_open: the engine's classes, then the program's own block, all
// into the global table, in the order scripts see them registered.
#include "bindings/classes.h"
#include "bindings/units.h"
#include "host/CCHTTPRequest.h"
#include "host/Download.h"
#include "host/ZipUtilsHelper.h"
#include "host/distribution_sdk.h"
#include "pomelo/pomelo.h"
#include "ui/CustomWidgetReaders.h"

namespace {

// The custom widgets join the layout reader before main, whichever file's
// initialiser runs first.
[[maybe_unused]] const bool s_widgetTypesRegistered = (RegisterWidgetType(), true);

constexpr const char* kTypes[] = {
    // engine
    "CCObject",
    "CCString",
    "CCArray",
    "CCDictionary",
    "CCInteger",
    "CCDouble",
    "CCBool",
    "CCPoint",
    "CCSize",
    "CCRect",
    "ccColor3B",
    "ccColor4B",
    "ccColor4F",
    "ccBlendFunc",
    "CCNode",
    "CCNodeRGBA",
    "CCComponent",
    "CCCamera",
    "CCScene",
    "CCLayer",
    "CCLayerRGBA",
    "CCLayerColor",
    "CCLayerGradient",
    "CCSprite",
    "CCSpriteFrame",
    "CCSpriteFrameCache",
    "CCAnimationFrame",
    "CCAnimation",
    "CCAnimationCache",
    "CCImage",
    "CCTexture2D",
    "CCTextureCache",
    "CCGLProgram",
    "CCShaderCache",
    "CCActionInterval",
    "CCParticleSystem",
    "CCParticleSystemQuad",
    "CCDirector",
    "CCScheduler",
    "CCFileUtils",
    "CCNotificationCenter",
    "CCLabelTTF",
    "ccFontDefinition",
    "ccFontShadow",
    "ccFontStroke",
    "CCAction",
    "CCFiniteTimeAction",
    "CCActionInstant",
    "CCSequence",
    "CCSpawn",
    "CCRepeat",
    "CCRepeatForever",
    "CCDelayTime",
    "CCMoveBy",
    "CCMoveTo",
    "CCScaleTo",
    "CCScaleBy",
    "CCRotateTo",
    "CCRotateBy",
    "CCFadeIn",
    "CCFadeOut",
    "CCFadeTo",
    "CCTintTo",
    "CCTintBy",
    "CCAnimate",
    "CCShow",
    "CCHide",
    "CCPlace",
    "CCRemoveSelf",
    "CCCallFunc",
    "CCCallFuncN",
    "CCActionEase",
    "CCEaseRateAction",
    "CCEaseIn",
    "CCEaseOut",
    "CCEaseInOut",
    "CCEaseExponentialIn",
    "CCEaseExponentialOut",
    "CCEaseExponentialInOut",
    "CCEaseSineIn",
    "CCEaseSineOut",
    "CCEaseSineInOut",
    "CCEaseBounceIn",
    "CCEaseBounceOut",
    "CCEaseBounceInOut",
    "CCEaseBackIn",
    "CCEaseBackOut",
    "CCEaseBackInOut",
    "CCEaseElastic",
    "CCEaseElasticIn",
    "CCEaseElasticOut",
    "CCEaseElasticInOut",
    "CCActionManager",
    "CCTouch",
    "CCEvent",
    "CCSet",
    "CCTouchDispatcher",
    "CCEGLViewProtocol",
    "CCEGLView",
    "CCMenu",
    "CCMenuItem",
    "CCMenuItemLabel",
    "CCMenuItemSprite",
    "CCMenuItemImage",
    "SimpleAudioEngine",
    "CCParticleFire",
    "CCParticleFireworks",
    "CCParticleSun",
    "CCParticleGalaxy",
    "CCParticleFlower",
    "CCParticleMeteor",
    "CCParticleSpiral",
    "CCParticleExplosion",
    "CCParticleSmoke",
    "CCParticleSnow",
    "CCParticleRain",
    "CCParticleBatchNode",
    "CCTMXTilesetInfo",
    "CCTMXLayerInfo",
    "CCTMXMapInfo",
    "CCTMXObjectGroup",
    "CCTMXLayer",
    "CCTMXTiledMap",
    "CCTileMapAtlas",
    // batch nodes, bitmap-font labels, progress timers, render textures
    "CCTextureAtlas",
    "CCSpriteBatchNode",
    "CCAtlasNode",
    "CCLabelAtlas",
    "CCLabelBMFont",
    "CCProgressTimer",
    "CCProgressTo",
    "CCProgressFromTo",
    "CCRenderTexture",
    "CCMenuItemAtlasFont",
    "CCMenuItemFont",
    "CCMenuItemToggle",
    "CCMotionStreak",
    "CCParallaxNode",
    // grids, grid actions and transitions
    "ccVertex3F",
    "ccQuad3",
    "CCGridBase",
    "CCGrid3D",
    "CCTiledGrid3D",
    "CCGridAction",
    "CCGrid3DAction",
    "CCTiledGrid3DAction",
    "CCWaves3D",
    "CCFlipX3D",
    "CCFlipY3D",
    "CCLens3D",
    "CCRipple3D",
    "CCShaky3D",
    "CCLiquid",
    "CCWaves",
    "CCTwirl",
    "CCPageTurn3D",
    "CCShakyTiles3D",
    "CCShatteredTiles3D",
    "CCShuffleTiles",
    "CCFadeOutTRTiles",
    "CCFadeOutBLTiles",
    "CCFadeOutUpTiles",
    "CCFadeOutDownTiles",
    "CCTurnOffTiles",
    "CCWavesTiles3D",
    "CCJumpTiles3D",
    "CCSplitRows",
    "CCSplitCols",
    "CCAccelDeccelAmplitude",
    "CCAccelAmplitude",
    "CCDeccelAmplitude",
    "CCStopGrid",
    "CCReuseGrid",
    "CCTransitionScene",
    "CCTransitionSceneOriented",
    "CCTransitionRotoZoom",
    "CCTransitionJumpZoom",
    "CCTransitionMoveInL",
    "CCTransitionMoveInR",
    "CCTransitionMoveInT",
    "CCTransitionMoveInB",
    "CCTransitionSlideInL",
    "CCTransitionSlideInR",
    "CCTransitionSlideInB",
    "CCTransitionSlideInT",
    "CCTransitionShrinkGrow",
    "CCTransitionFlipX",
    "CCTransitionFlipY",
    "CCTransitionFlipAngular",
    "CCTransitionZoomFlipX",
    "CCTransitionZoomFlipY",
    "CCTransitionZoomFlipAngular",
    "CCTransitionFade",
    "CCTransitionCrossFade",
    "CCTransitionTurnOffTiles",
    "CCTransitionSplitCols",
    "CCTransitionSplitRows",
    "CCTransitionFadeTR",
    "CCTransitionFadeBL",
    "CCTransitionFadeUp",
    "CCTransitionFadeDown",
    "CCTransitionPageTurn",
    "CCTransitionProgress",
    "CCTransitionProgressRadialCCW",
    "CCTransitionProgressRadialCW",
    "CCTransitionProgressHorizontal",
    "CCTransitionProgressVertical",
    "CCTransitionProgressInOut",
    "CCTransitionProgressOutIn",
    // the rest of the actions
    "CCSkewTo",
    "CCSkewBy",
    "CCJumpBy",
    "CCJumpTo",
    "ccBezierConfig",
    "CCBezierBy",
    "CCBezierTo",
    "CCBlink",
    "CCReverseTime",
    "CCTargetedAction",
    "CCPointArray",
    "CCCardinalSplineTo",
    "CCCardinalSplineBy",
    "CCCatmullRomTo",
    "CCCatmullRomBy",
    "CCActionTween",
    "CCActionCamera",
    "CCOrbitCamera",
    "CCSpeed",
    "CCFollow",
    "CCToggleVisibility",
    "CCFlipX",
    "CCFlipY",
    "CCEaseBounce",
    // files, user defaults, the application
    "CCUserDefault",
    "CCApplication",
    // own block
    "CCClippingNode",
    "CCFloat",
    "CCDrawNode",
    "SpriteBlur",
    "CCGradientSprite",
    "CCRichLabelTTF",
    "CCLabelProtocol",
    "CCParticleEmiiter",
    "CCRotateWithXAxis",
    "CCRotateWithYAxis",
    "CCAnimateWithMixedSprite",
    "MixedSpriteShader",
    "AniMixedSprite",
    "ZipUtilsHelper",
    "Download",
    "CFileBase",
    "distributionSdkI",
    "CNetWorkSocket",
    "CCHTTPRequest",
    "LUA_STRING",
    // The director's, view's, scheduler's and input surface.
    "CCLayerMultiplex",
    "CCKeypadDispatcher",
    "CCAccelerometer",
};

constexpr bindings::Constant kZipAndDownloadMessages[] = {
    BIND_CONSTANT(ZIPUTILSHELPER_MESSAGE_SUCCEED),  BIND_CONSTANT(ZIPUTILSHELPER_MESSAGE_ANALYSIS_FILES),
    BIND_CONSTANT(ZIPUTILSHELPER_MESSAGE_PROGRESS), BIND_CONSTANT(ZIPUTILSHELPER_MESSAGE_ERROR),
    BIND_CONSTANT(DOWNLOAD_MESSAGE_SUCCEED),        BIND_CONSTANT(DOWNLOAD_MESSAGE_STORAGEFILE),
    BIND_CONSTANT(DOWNLOAD_MESSAGE_PROGRESS),       BIND_CONSTANT(DOWNLOAD_MESSAGE_ERROR),
    BIND_SCOPED_CONSTANT(Download, kCreateFile),    BIND_SCOPED_CONSTANT(Download, kNetwork),
    BIND_SCOPED_CONSTANT(Download, kFileNoExist),   BIND_SCOPED_CONSTANT(Download, kNoMemeory),
};

constexpr bindings::Constant kDistributionSdk[] = {
    BIND_CONSTANT(DSDK_EVENT_INIT),   BIND_CONSTANT(DSDK_EVENT_LOGIN),
    BIND_CONSTANT(DSDK_EVENT_LOGOUT), BIND_CONSTANT(DSDK_EVENT_CHGACCOUNT),
    BIND_CONSTANT(dsdk_none),         BIND_CONSTANT(dsdk_uc),
    BIND_CONSTANT(dsdk_dj),
};

constexpr bindings::Constant kPomelo[] = {
    BIND_CONSTANT(PC_ST_NOT_INITED),
    BIND_CONSTANT(PC_ST_INITED),
    BIND_CONSTANT(PC_ST_CONNECTING),
    BIND_CONSTANT(PC_ST_CONNECTED),
    BIND_CONSTANT(PC_ST_DISCONNECTING),
    BIND_CONSTANT(PC_ST_UNKNOWN),
    BIND_CONSTANT(PC_ST_COUNT),
    BIND_CONSTANT(PC_EV_USER_DEFINED_PUSH),
    BIND_CONSTANT(PC_EV_CONNECTED),
    BIND_CONSTANT(PC_EV_CONNECT_ERROR),
    BIND_CONSTANT(PC_EV_CONNECT_FAILED),
    BIND_CONSTANT(PC_EV_DISCONNECT),
    BIND_CONSTANT(PC_EV_KICKED_BY_SERVER),
    BIND_CONSTANT(PC_EV_UNEXPECTED_DISCONNECT),
    BIND_CONSTANT(PC_EV_PROTO_ERROR),
    BIND_CONSTANT(PC_EV_COUNT),
};

using namespace cocos2d::extra;

constexpr bindings::Constant kHttpRequest[] = {
    BIND_CONSTANT(kCCHTTPRequestMethodGET),
    BIND_CONSTANT(kCCHTTPRequestMethodPOST),
    BIND_CONSTANT(kCCHTTPRequestAcceptEncodingIdentity),
    BIND_CONSTANT(kCCHTTPRequestAcceptEncodingGzip),
    BIND_CONSTANT(kCCHTTPRequestAcceptEncodingDeflate),
    BIND_CONSTANT(kCCHTTPRequestStateIdle),
    BIND_CONSTANT(kCCHTTPRequestStateCleared),
    BIND_CONSTANT(kCCHTTPRequestStateInProgress),
    BIND_CONSTANT(kCCHTTPRequestStateCompleted),
    BIND_CONSTANT(kCCHTTPRequestStateCancelled),
    BIND_CONSTANT(kCCHTTPRequestStateFailed),
    BIND_CONSTANT(kCCHTTPRequestCURLStateIdle),
    BIND_CONSTANT(kCCHTTPRequestCURLStateBusy),
    BIND_CONSTANT(kCCHTTPRequestCURLStateClosed),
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
    bindings::openActionMotionClasses(L);
    bindings::openTouchClasses(L);
    bindings::openMenuClasses(L);
    bindings::openBatchClasses(L);  // batch nodes, bitmap-font labels, progress timers, render textures
    bindings::openSpecialNodeClasses(L);
    bindings::openParticleClasses(L);
    bindings::openTileMapClasses(L);
    bindings::openDrawingConstants(L);
    bindings::openAudioClasses(L);
    // The director's, view's, scheduler's and input surface.
    bindings::openViewClasses(L);
    bindings::openSchedulingClasses(L);
    bindings::openInputClasses(L);
    // grids, grid actions and transitions
    bindings::openGridClasses(L);
    bindings::openTransitionClasses(L);
    // Files, user defaults, notifications, the application, drawing primitives.
    bindings::openPlatformClasses(L);
    bindings::openDrawingPrimitives(L);

    // Own block, after the engine's last class.
    bindings::openCCClippingNode(L);
    bindings::openBaseFunctions(L);
    bindings::openCCFloat(L);
    bindings::openCCDrawNode(L);
    bindings::openDrawPolygon(L);
    bindings::openSpriteBlur(L);
    bindings::openMD5(L);
    bindings::openCcc3Variant(L);
    bindings::openCCGradientSprite(L);
    bindings::openCCRichLabelTTF(L);
    bindings::openClearDir(L);
    bindings::openCustomActions(L);
    bindings::openMixedSpriteShader(L);
    bindings::openAniMixedSprite(L);
    bindings::openShaderAndClipperFunctions(L);
    bindings::openStringPacking(L);
    bindings::openTnLuaLog(L);
    bindings::openOpenURL(L);
    bindings::openConstants(L, kZipAndDownloadMessages);
    bindings::openZipUtilsHelper(L);
    bindings::openDownload(L);
    bindings::openGameVersion(L);
    bindings::openCFileBase(L);
    bindings::openSetAnimationSize(L);
    bindings::openConstants(L, kDistributionSdk);
    bindings::openDistributionSdk(L);
    bindings::openCreateDistributionSdk(L);
    bindings::openCNetWorkSocket(L);
    bindings::openConstants(L, kPomelo);
    bindings::openRemoteLog(L);
    bindings::openConstants(L, kHttpRequest);
    bindings::openCCHTTPRequest(L);

    tolua_endmodule(L);
    return 1;
}
