// What the reference lists for classes bound elsewhere and they lacked:
// CCBone's display, child-bone, parent, data, tween and display-manager
// calls (the deprecated By forms as the With ones), Button's cap-inset
// getters under the reference's spelling, the UI animations' scale,
// rotation, fade and tint keyframes (found through
// ActionNode:getFrameArray()), and CCSkin with the nodes a bone takes as
// displays. Opened after the classes they extend.
#define BIND_UNIT CocoStudio
#include "display_index.h"
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/gui/UIButton.h"
#include "engine/studio/CCActionFrame.h"
#include "engine/studio/CCArmature.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCDisplayManager.h"
#include "engine/studio/CCSkin.h"
#include "engine/studio/CCTween.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::pushObject;
using bindings::toBool;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using cocos2d::ui::Button;

namespace {

// ---- CCBone ----

BIND_SET_INT(CCBone, removeDisplay)

int tolua_CocoStudio_CCBone_changeDisplayByIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").number().boolean().end()) return args.raise("changeDisplayByIndex");
    toSelf<CCBone>(L, "changeDisplayByIndex")->changeDisplayWithIndex(toInt(L, 2), toBool(L, 3));
    return 0;
}

int tolua_CocoStudio_CCBone_changeDisplayByName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").text().boolean().end()) return args.raise("changeDisplayByName");
    toSelf<CCBone>(L, "changeDisplayByName")->changeDisplayWithName(toText(L, 2), toBool(L, 3));
    return 0;
}

// Moves the bone under the parent (null: to no parent bone) so the parent
// holds it and an armature's top bones stay in step (its changeBoneParent);
// a bone under itself or one of its own children (a cycle), or under a bone
// of another armature, is refused with an error naming `method`.
void moveUnder(lua_State* L, CCBone* bone, CCBone* parent, const char* method) {
    if (parent == bone->getParentBone()) return;
    for (CCBone* up = parent; up; up = up->getParentBone()) {
        if (up == bone) luaL_error(L, "%s: a bone cannot go under itself or its own child", method);
    }
    CCArmature* armature = bone->getArmature();
    if (parent && parent->getArmature() != armature) {
        luaL_error(L, "%s: the parent bone belongs to another armature", method);
    }
    if (armature) {
        armature->changeBoneParent(bone, parent ? parent->getName().c_str() : "");
    } else if (parent) {
        parent->addChildBone(bone);
    } else {
        bone->getParentBone()->removeChildBone(bone, false);
    }
}

int tolua_CocoStudio_CCBone_addChildBone00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").object("CCBone").end()) return args.raise("addChildBone");
    CCBone* self = toSelf<CCBone>(L, "addChildBone");
    CCBone* child = toObject<CCBone>(L, 2);
    if (child) moveUnder(L, child, self, "addChildBone");
    return 0;
}

int tolua_CocoStudio_CCBone_removeChildBone00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").object("CCBone").boolean().end()) return args.raise("removeChildBone");
    toSelf<CCBone>(L, "removeChildBone")->removeChildBone(toObject<CCBone>(L, 2), toBool(L, 3));
    return 0;
}

// A node drawn elsewhere, one holding the bone, or armatures nested too
// deep raise an error rather than leave a loop to draw.
int tolua_CocoStudio_CCBone_addDisplay00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").object("CCNode").number().end()) return args.raise("addDisplay");
    CCNode* display = toObject<CCNode>(L, 2);
    if (!display) return luaL_error(L, "addDisplay: the display is nil");
    const int index = bindings::displayIndex(L, 3, "addDisplay");
    if (!toSelf<CCBone>(L, "addDisplay")->addDisplay(display, index)) {
        return luaL_error(L, "addDisplay: the node is drawn elsewhere, holds the bone or nests armatures too deep");
    }
    return 0;
}

// (displayData, index): the display made from the data.
int tolua_CocoStudio_CCBone_addDisplay01(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").object("CCDisplayData").number().end()) return tolua_CocoStudio_CCBone_addDisplay00(L);
    CCDisplayData* data = toObject<CCDisplayData>(L, 2);
    if (!data) return luaL_error(L, "addDisplay: the display data is nil");
    toSelf<CCBone>(L, "addDisplay")->addDisplay(data, bindings::displayIndex(L, 3, "addDisplay"));
    return 0;
}

// nil takes the bone from its parent bone.
int tolua_CocoStudio_CCBone_setParentBone00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").object("CCBone").end()) return args.raise("setParentBone");
    moveUnder(L, toSelf<CCBone>(L, "setParentBone"), toObject<CCBone>(L, 2), "setParentBone");
    return 0;
}

BIND_GET_OBJECT(CCBone, getDisplayManager, "CCDisplayManager")
BIND_GET_OBJECT(CCBone, getTween, "CCTween")
BIND_GET_OBJECT(CCBone, getBoneData, "CCBoneData")

// The bone's displays are made again from the data; nil is refused.
int tolua_CocoStudio_CCBone_setBoneData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCBone").object("CCBoneData").end()) return args.raise("setBoneData");
    CCBoneData* data = toObject<CCBoneData>(L, 2);
    if (!data) return luaL_error(L, "setBoneData: the bone data is nil");
    toSelf<CCBone>(L, "setBoneData")->setBoneData(data);
    return 0;
}

// ---- CCSkin ----

BIND_CREATE(CCSkin)
BIND_GET_OBJECT(CCSkin, getBone, "CCBone")

int tolua_CocoStudio_CCSkin_createWithSpriteFrameName00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSkin").text().end()) return args.raise("createWithSpriteFrameName");
    return pushObject(L, CCSkin::createWithSpriteFrameName(toText(L, 2)), "CCSkin");
}

// The skin keeps a plain pointer to its bone, so only a bone that shows the
// skin (and clears the pointer when it lets it go) is taken; nil clears it.
int tolua_CocoStudio_CCSkin_setBone00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSkin").object("CCBone").end()) return args.raise("setBone");
    CCSkin* self = toSelf<CCSkin>(L, "setBone");
    CCBone* bone = toObject<CCBone>(L, 2);
    if (bone) {
        bool shows = false;
        for (CCObject* object : bone->getDisplayManager()->getDecorativeDisplayList()->objects()) {
            shows = shows || static_cast<CCDecorativeDisplay*>(object)->getDisplay() == self;
        }
        if (!shows) return luaL_error(L, "setBone: the bone does not show this skin (add it with addDisplay)");
    }
    self->setBone(bone);
    return 0;
}

// ---- Button ----

BIND_GET_COPY(Button, "const Button", getCapInsetsNormalRenderer, "CCRect")
BIND_GET_COPY(Button, "const Button", getCapInsetsPressedRenderer, "CCRect")

// ---- the keyframes ----

BIND_SET_FLOAT(ActionScaleFrame, setScaleX)
BIND_GET(ActionScaleFrame, "const ActionScaleFrame", getScaleX)
BIND_SET_FLOAT(ActionScaleFrame, setScaleY)
BIND_GET(ActionScaleFrame, "const ActionScaleFrame", getScaleY)
BIND_SET_FLOAT(ActionRotationFrame, setRotation)
BIND_GET(ActionRotationFrame, "const ActionRotationFrame", getRotation)
BIND_SET_INT(ActionFadeFrame, setOpacity)
BIND_GET(ActionFadeFrame, "const ActionFadeFrame", getOpacity)
BIND_SET_VALUE(ActionTintFrame, setColor, ccColor3B)
BIND_GET_COPY(ActionTintFrame, "const ActionTintFrame", getColor, "ccColor3B")

}  // namespace

namespace bindings {

void openReferenceExtras(lua_State* L) {
    tolua_beginmodule(L, "CCBone");
    REG(CCBone, removeDisplay);
    REG(CCBone, changeDisplayByIndex);
    REG(CCBone, changeDisplayByName);
    REG(CCBone, addChildBone);
    REG(CCBone, removeChildBone);
    REG(CCBone, addDisplay);
    tolua_function(L, "addDisplay", tolua_CocoStudio_CCBone_addDisplay01);
    REG(CCBone, setParentBone);
    REG(CCBone, getDisplayManager);
    REG(CCBone, getTween);
    REG(CCBone, getBoneData);
    REG(CCBone, setBoneData);
    tolua_endmodule(L);

    engineClass<CCSkin>(L, "CCSkin", "CCSprite");
    tolua_beginmodule(L, "CCSkin");
    REG(CCSkin, create);
    REG(CCSkin, createWithSpriteFrameName);
    REG(CCSkin, getBone);
    REG(CCSkin, setBone);
    tolua_endmodule(L);

    tolua_beginmodule(L, "Button");
    tolua_function(L, "getCapInsetNormalRenderer", BIND_NAME(Button, getCapInsetsNormalRenderer));
    tolua_function(L, "getCapInsetPressedRenderer", BIND_NAME(Button, getCapInsetsPressedRenderer));
    tolua_endmodule(L);

    engineClass<ActionScaleFrame>(L, "ActionScaleFrame", "ActionFrame");
    tolua_beginmodule(L, "ActionScaleFrame");
    REG(ActionScaleFrame, setScaleX);
    REG(ActionScaleFrame, getScaleX);
    REG(ActionScaleFrame, setScaleY);
    REG(ActionScaleFrame, getScaleY);
    tolua_endmodule(L);
    engineClass<ActionRotationFrame>(L, "ActionRotationFrame", "ActionFrame");
    tolua_beginmodule(L, "ActionRotationFrame");
    REG(ActionRotationFrame, setRotation);
    REG(ActionRotationFrame, getRotation);
    tolua_endmodule(L);
    engineClass<ActionFadeFrame>(L, "ActionFadeFrame", "ActionFrame");
    tolua_beginmodule(L, "ActionFadeFrame");
    REG(ActionFadeFrame, setOpacity);
    REG(ActionFadeFrame, getOpacity);
    tolua_endmodule(L);
    engineClass<ActionTintFrame>(L, "ActionTintFrame", "ActionFrame");
    tolua_beginmodule(L, "ActionTintFrame");
    REG(ActionTintFrame, setColor);
    REG(ActionTintFrame, getColor);
    tolua_endmodule(L);
}

}  // namespace bindings
