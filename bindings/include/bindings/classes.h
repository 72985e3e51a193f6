// The registration of each class group, called by the two units in their
// order. Each registers its classes (tolua_cclass, members, endmodule) into
// the module on top of the stack and leaves the stack as it found it.
#pragma once

#include <cstddef>

#include "engine/lua/lua_headers.h"

namespace bindings {

// Engine classes.
void openObjectClasses(lua_State* L);    // CCObject, CCString, CCArray, CCDictionary, CCInteger, CCDouble, CCBool
void openGeometryClasses(lua_State* L);  // CCPoint, CCSize, CCRect, the colours, ccBlendFunc and their makers
void openDirectorClasses(lua_State* L);  // CCScheduler, CCDirector
void openGLClasses(lua_State* L);        // CCTexture2D, CCTextureCache, CCGLProgram, CCShaderCache
void openNodeClasses(lua_State* L);      // CCNode, CCNodeRGBA, CCComponent, CCCamera, CCScene, the layers
void openSpriteClasses(lua_State* L);    // CCSpriteFrame(Cache), CCSprite, CCAnimation(Frame), CCAnimationCache
void openLabelClasses(
    lua_State* L);  // text alignments, ccFontShadow, ccFontStroke, ccFontDefinition, CCLabelProtocol, CCLabelTTF
void openActionClasses(
    lua_State* L);  // CCAction ... the eases, CCActionManager; CCNode's and CCDirector's action calls
// CCSkewTo ... CCFlipY, ccBezierConfig, CCPointArray, CCAction:copy
void openActionMotionClasses(lua_State* L);
void openTouchClasses(
    lua_State* L);  // CCTouch, CCEvent, CCSet, CCTouchDispatcher, CCEGLView; layer and node touch calls
void openMenuClasses(lua_State* L);  // CCMenu, CCMenuItem and its label, sprite, image, font and toggle kinds
void openDrawingConstants(
    lua_State* L);  // node events, projections, pixel formats, blend factors, touch and menu values
void openParticleClasses(
    lua_State* L);  // CCParticleSystem, CCParticleSystemQuad, the presets, CCParticleBatchNode, constants
void openTileMapClasses(lua_State* L);  // CCTMXTilesetInfo ... CCTMXTiledMap, CCTileMapAtlas, constants
void openAudioClasses(lua_State* L);     // SimpleAudioEngine
// Grids, grid actions and scene transitions.
void openGridClasses(lua_State* L);        // ccVertex3F, ccQuad3, the grids, the grid effects, CCNode's grid
void openTransitionClasses(lua_State* L);  // CCTransitionScene ... CCTransitionPageTurn, the orientations

// Batch nodes, atlas-drawn labels, progress timers, render textures, streaks and parallax nodes.
void openBatchClasses(lua_State* L);        // CCTextureAtlas, CCSpriteBatchNode, CCAtlasNode and the labels
void openSpecialNodeClasses(lua_State* L);  // CCProgressTimer and its actions, CCRenderTexture, CCMotionStreak...

// The director's, view's, scheduler's and input surface.
void openViewClasses(lua_State* L);        // CCEGLView's calls, resolution policies, the director's loop and view
void openSchedulingClasses(lua_State* L);  // CCScheduler's target calls, CCNode's order, scheduler and drawing
void openInputClasses(lua_State* L);       // keypad, accelerometer, layer handlers, touch dispatcher, CCLayerMultiplex
// CCFileUtils, CCUserDefault, CCNotificationCenter, CCApplication, kTarget*, kLanguage*
void openPlatformClasses(lua_State* L);
void openDrawingPrimitives(lua_State* L);  // ccDrawLine ... ccPointSize, as globals

// The engine's ccc3(r, g, b), which the own block's variant falls back to.
int tolua_Cocos2d_ccc300(lua_State* L);

// The second unit's engine classes.
void openWidgetConstants(lua_State* L);  // BRIGHT_*, TOUCH_EVENT_*, LAYOUT_*, RELATIVE_*, ...
void openWidgetClasses(lua_State* L);    // Widget, Layout, LayoutParameter and its two kinds
void openButton(lua_State* L);
void openButtonTitle(lua_State* L);          // inside Button: setTitleText ... getTitleFontName
void openButtonTitleRenderer(lua_State* L);  // inside Button: getTitleRenderer
void openTextClasses(lua_State* L);          // Label, LabelAtlas, TextField
void openCheckBox(lua_State* L);
void openImageView(lua_State* L);
void openLoadingBarAndSlider(lua_State* L);
void openScrollClasses(lua_State* L);  // ScrollView, ListView, PageView
void openUIHelper(lua_State* L);
void openWidgetTouchPhases(lua_State* L);  // inside Widget: onTouchBegan ... onTouchCancelled
void openTouchGroup(lua_State* L);
void openGUIReader(lua_State* L);

// The second unit's armature and UI-animation classes.
void openArmatureClasses(
    lua_State* L);  // CCArmatureDataManager, CCProcessBase, CCArmatureAnimation, CCBone, CCArmature
void openUIActionClasses(lua_State* L);  // ActionManager, ActionObject, ActionNode, ActionFrame, ActionMoveFrame
void openSceneClasses(lua_State* L);  // SceneReader, CCComRender, CCComAttribute, CCComAudio, CCComController
void openReferenceExtras(lua_State* L);  // CCBone's and Button's missing calls, the scale, rotation, fade, tint keyframes, CCSkin
void openMarginClass(lua_State* L);  // Margin, the layout parameters' value class
void openArmatureDataClasses(lua_State* L);  // CCBaseData ... CCAnimationData, the data manager's data calls
void openArmatureRuntimeClasses(lua_State* L);  // CCDisplayManager, CCDecorativeDisplay, CCTween, setOwner...
void openWidgetRendererClasses(lua_State* L);  // UIScrollInterface, ScrollInnerContainer, UICCLabelAtlas...
void openRichTextClasses(lua_State* L);  // RichElement, RichElementText, RichElementImage, RichElementCustomNode, RichText

// The second unit's own block.
void openCustomWidgets(lua_State* L);  // CustomLabelRich, CustomLabel, CustomLabelShader, CustomParticleWidget

// The first unit's own block.
void openCCClippingNode(lua_State* L);
void openCCDrawNode(lua_State* L);
void openDrawPolygon(lua_State* L);
void openSpriteBlur(lua_State* L);
void openMixedSpriteShader(lua_State* L);
void openCustomActions(
    lua_State* L);  // CCParticleEmiiter, CCRotateWithXAxis, CCRotateWithYAxis, CCAnimateWithMixedSprite
void openAniMixedSprite(lua_State* L);
void openShaderAndClipperFunctions(lua_State* L);  // addShader, setShader, createRectClipper, resizeRectClipper
void openSetAnimationSize(lua_State* L);
void openCCFloat(lua_State* L);
void openBaseFunctions(lua_State* L);  // TimeGet ... getUTF8CharaterByteLen, loadXML, loadPlist
void openMD5(lua_State* L);
void openCcc3Variant(lua_State* L);  // ccc3 of one AARRGGBB number
void openCCGradientSprite(lua_State* L);
void openCCRichLabelTTF(lua_State* L);
void openCFileBase(lua_State* L);
void openDistributionSdk(lua_State* L);        // class distributionSdkI
void openCreateDistributionSdk(lua_State* L);  // createdistributionSdk
void openClearDir(lua_State* L);               // ClearDir
void openStringPacking(lua_State* L);          // compressStringData, uncompressStringData
void openOpenURL(lua_State* L);                // openURL
void openZipUtilsHelper(lua_State* L);
void openDownload(lua_State* L);
void openGameVersion(lua_State* L);  // GameVersion
void openRemoteLog(lua_State* L);    // remoteLog, enableRemoteLog; also the script host's error reports
void openCCHTTPRequest(lua_State* L);
void openTnLuaLog(lua_State* L);
void openCNetWorkSocket(lua_State* L);

// The extensions' unit.
void openWebSocket(lua_State* L);  // WebSocket and its kWebSocketScriptHandler* and kState* constants
void openScrollViews(lua_State* L);  // CCScrollView, CCTableView, CCTableViewCell and their constants
// Scale-9 sprites, controls and the edit box.
void openScale9Sprite(lua_State* L);
void openControlClasses(lua_State* L);  // CCControl, CCControlButton; CCControlEvent* and CCControlState*
void openControlKinds(lua_State* L);  // slider, switch, stepper, potentiometer, the colour pickers; kCCControlStepperPart*
void openEditBox(lua_State* L);         // CCEditBox; kEditBoxInputMode*, kEditBoxInputFlag*, kKeyboardReturnType*
void openCCBReader(lua_State* L);  // CCBProxy, CCBReader, CCBAnimationManager, CCBSequence

// Registers number constants into the module on top of the stack.
struct Constant {
    const char* name;
    double value;
};
// A constant under the name it has in the header that defines it, so the
// script's value cannot drift from the native one.
#define BIND_CONSTANT(name) \
    bindings::Constant { #name, static_cast < double>(name) }
// The same for an enumerator declared inside a class.
#define BIND_SCOPED_CONSTANT(Scope, name) \
    bindings::Constant { #name, static_cast < double>(Scope::name) }
template <std::size_t N>
void openConstants(lua_State* L, const Constant (&constants)[N]) {
    for (const Constant& c : constants) tolua_constant(L, c.name, c.value);
}

}  // namespace bindings
