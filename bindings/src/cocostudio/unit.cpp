// tolua_CocoStudio_open: the engine's widget, layout-reader and animation
// classes, then the custom widgets, all into the global table.
#include "bindings/classes.h"
#include "bindings/units.h"

namespace {

constexpr const char* kTypes[] = {
    // engine
    "Widget",
    "const Widget",
    "Layout",
    "LayoutParameter",
    "LinearLayoutParameter",
    "RelativeLayoutParameter",
    "Button",
    "CheckBox",
    "ImageView",
    "Label",
    "LabelAtlas",
    "LoadingBar",
    "Slider",
    "TextField",
    "ScrollView",
    "ListView",
    "PageView",
    "UIScrollInterface",
    "UIHelper",
    "TouchGroup",
    "GUIReader",
    "CCArmatureDataManager",
    "CCProcessBase",
    "CCArmatureAnimation",
    "CCBone",
    "CCArmature",
    "ActionManager",
    "ActionObject",
    "RichText",
    // inserted after ActionObject, and the own block
    "ActionNode",
    "ActionFrame",
    "ActionMoveFrame",
    "CustomLabelRich",
    "CustomLabel",
    "CustomLabelShader",
    "CustomParticleWidget",
    // the scene reader and its components
    "SceneReader",
    "CCComRender",
    "CCComAttribute",
    "const CCComAttribute",
    "CCComAudio",
    "const CCComAudio",
    "CCComController",
    "ActionScaleFrame",
    "const ActionScaleFrame",
    "ActionRotationFrame",
    "const ActionRotationFrame",
    "ActionFadeFrame",
    "const ActionFadeFrame",
    "ActionTintFrame",
    "const ActionTintFrame",
    // the armatures' batch node and the bitmap-font widget
    "CCBatchNode",
    "LabelBMFont",
    // the rich text and its elements
    "const RichText",
    "RichElement",
    "RichElementText",
    "RichElementImage",
    "RichElementCustomNode",
    "Margin",
    "const Margin",
    "CCSkin",
    // the armature data, display manager and tween; the widgets' inner classes
    "CCBaseData",
    "CCDisplayData",
    "CCArmatureDisplayData",
    "CCBoneData",
    "CCArmatureData",
    "CCMovementBoneData",
    "CCMovementData",
    "CCAnimationData",
    "CCDecorativeDisplay",
    "CCDisplayManager",
    "CCTween",
    "ScrollInnerContainer",
    "UICCLabelAtlas",
    "UICCTextField",
};

}  // namespace

int tolua_CocoStudio_open(lua_State* L) {
    tolua_open(L);
    for (const char* type : kTypes) tolua_usertype(L, type);
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);

    // The engine's classes, each after its base.
    bindings::openWidgetConstants(L);
    bindings::openWidgetClasses(L);  // Widget, Layout, the layout parameters
    bindings::openButton(L);
    bindings::openCheckBox(L);
    bindings::openImageView(L);
    bindings::openTextClasses(L);  // Label, LabelAtlas, TextField
    bindings::openLoadingBarAndSlider(L);
    bindings::openScrollClasses(L);  // ScrollView, ListView, PageView
    bindings::openUIHelper(L);
    bindings::openTouchGroup(L);
    bindings::openGUIReader(L);
    // The armatures; the UI animations (ActionObject, then ActionNode,
    // ActionFrame and ActionMoveFrame); then RichText. Own block after
    // RichText: CustomLabelRich, CustomLabel, CustomLabelShader,
    // CustomParticleWidget.
    bindings::openArmatureClasses(L);
    bindings::openUIActionClasses(L);
    bindings::openSceneClasses(L);
    bindings::openReferenceExtras(L);
    bindings::openRichTextClasses(L);
    bindings::openMarginClass(L);
    bindings::openArmatureDataClasses(L);
    bindings::openArmatureRuntimeClasses(L);
    bindings::openWidgetRendererClasses(L);

    // The own block.
    bindings::openCustomWidgets(L);

    tolua_endmodule(L);
    return 1;
}
