// The armature runtime's remaining classes and calls: CCDisplayManager and
// CCDecorativeDisplay (reached through CCBone:getDisplayManager()), CCTween
// (CCBone:getTween(), or made for a bone), CCArmatureAnimation's data and
// user object, CCComponent:setOwner and ActionObject:simulationActionUpdate.
//
// A bone owns its display manager and its tween: a script may keep either
// past the bone, but a manager whose bone is gone refuses every call, and
// neither is ever moved to another bone.
#define BIND_UNIT CocoStudio
#include "display_index.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCComponent.h"
#include "engine/CCNode.h"
#include "engine/studio/CCActionObject.h"
#include "engine/studio/CCArmatureAnimation.h"
#include "engine/studio/CCBone.h"
#include "engine/studio/CCDisplayManager.h"
#include "engine/studio/CCTween.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toBool;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;

namespace {

// ---- CCDisplayManager ----

// The receiver, raising an error once its bone is gone.
CCDisplayManager* manager(lua_State* L, const char* method) {
    CCDisplayManager* self = toSelf<CCDisplayManager>(L, method);
    if (!self->getBone()) luaL_error(L, "error in function '%s': the display manager's bone is gone", method);
    return self;
}

// Only the bone the manager serves: a manager never moves to another bone.
int tolua_CocoStudio_CCDisplayManager_init00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").object("CCBone").end()) return args.raise("init");
    CCDisplayManager* self = manager(L, "init");
    if (toObject<CCBone>(L, 2) != self->getBone()) {
        return luaL_error(L, "init: a display manager serves only the bone that owns it");
    }
    return push(L, true);
}

// nil clears the list.
int tolua_CocoStudio_CCDisplayManager_initDisplayList00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").object("CCBoneData").end()) return args.raise("initDisplayList");
    manager(L, "initDisplayList")->initDisplayList(toObject<CCBoneData>(L, 2));
    return 0;
}

// (node, index): refused as CCBone:addDisplay refuses it.
int tolua_CocoStudio_CCDisplayManager_addDisplay00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").object("CCNode").number().end()) return args.raise("addDisplay");
    CCDisplayManager* self = manager(L, "addDisplay");
    CCNode* display = toObject<CCNode>(L, 2);
    if (!display) return luaL_error(L, "addDisplay: the display is nil");
    if (!self->addDisplay(display, bindings::displayIndex(L, 3, "addDisplay"))) {
        return luaL_error(L, "addDisplay: the node is drawn elsewhere, holds the bone or nests armatures too deep");
    }
    return 0;
}

// (displayData, index)
int tolua_CocoStudio_CCDisplayManager_addDisplay01(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").object("CCDisplayData").number().end()) {
        return tolua_CocoStudio_CCDisplayManager_addDisplay00(L);
    }
    CCDisplayManager* self = manager(L, "addDisplay");
    CCDisplayData* data = toObject<CCDisplayData>(L, 2);
    if (!data) return luaL_error(L, "addDisplay: the display data is nil");
    self->addDisplay(data, bindings::displayIndex(L, 3, "addDisplay"));
    return 0;
}

// An index without a display removes nothing.
int tolua_CocoStudio_CCDisplayManager_removeDisplay00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").number().end()) return args.raise("removeDisplay");
    manager(L, "removeDisplay")->removeDisplay(toInt(L, 2));
    return 0;
}

int tolua_CocoStudio_CCDisplayManager_getDecorativeDisplayList00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").end()) return args.raise("getDecorativeDisplayList");
    return pushObject(L, manager(L, "getDecorativeDisplayList")->getDecorativeDisplayList(), "const CCArray");
}

// (index, force): an index without a display shows none.
#define CHANGE_BY_INDEX(method)                                                                  \
    int tolua_CocoStudio_CCDisplayManager_##method##00(lua_State * L) {                          \
        Args args(L);                                                                            \
        if (!args.self("CCDisplayManager").number().boolean().end()) return args.raise(#method); \
        manager(L, #method)->changeDisplayWithIndex(toInt(L, 2), toBool(L, 3));                  \
        return 0;                                                                                \
    }
CHANGE_BY_INDEX(changeDisplayByIndex)
CHANGE_BY_INDEX(changeDisplayWithIndex)
#undef CHANGE_BY_INDEX

// (name, force): a name without a display changes nothing.
#define CHANGE_BY_NAME(method)                                                                 \
    int tolua_CocoStudio_CCDisplayManager_##method##00(lua_State * L) {                        \
        Args args(L);                                                                          \
        if (!args.self("CCDisplayManager").text().boolean().end()) return args.raise(#method); \
        manager(L, #method)->changeDisplayWithName(toText(L, 2), toBool(L, 3));                \
        return 0;                                                                              \
    }
CHANGE_BY_NAME(changeDisplayByName)
CHANGE_BY_NAME(changeDisplayWithName)
#undef CHANGE_BY_NAME

#define MANAGER_GET(method)                                                   \
    int tolua_CocoStudio_CCDisplayManager_##method##00(lua_State * L) {       \
        Args args(L);                                                         \
        if (!args.self("CCDisplayManager").end()) return args.raise(#method); \
        return push(L, manager(L, #method)->method());                        \
    }
MANAGER_GET(getDisplayRenderNodeType)
MANAGER_GET(getCurrentDisplayIndex)
MANAGER_GET(isVisible)
#undef MANAGER_GET

int tolua_CocoStudio_CCDisplayManager_getDisplayRenderNode00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").end()) return args.raise("getDisplayRenderNode");
    return pushObject(L, manager(L, "getDisplayRenderNode")->getDisplayRenderNode(), "CCNode");
}

int tolua_CocoStudio_CCDisplayManager_getCurrentDecorativeDisplay00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").end()) return args.raise("getCurrentDecorativeDisplay");
    CCDisplayManager* self = manager(L, "getCurrentDecorativeDisplay");
    return pushObject(L, self->getCurrentDecorativeDisplay(), "CCDecorativeDisplay");
}

// nil outside the list.
int tolua_CocoStudio_CCDisplayManager_getDecorativeDisplayByIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").number().end()) return args.raise("getDecorativeDisplayByIndex");
    CCDisplayManager* self = manager(L, "getDecorativeDisplayByIndex");
    return pushObject(L, self->getDecorativeDisplayByIndex(toInt(L, 2)), "CCDecorativeDisplay");
}

// One of the manager's own displays, or nil for none.
int tolua_CocoStudio_CCDisplayManager_setCurrentDecorativeDisplay00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").object("CCDecorativeDisplay").end()) {
        return args.raise("setCurrentDecorativeDisplay");
    }
    CCDisplayManager* self = manager(L, "setCurrentDecorativeDisplay");
    auto* deco = toObject<CCDecorativeDisplay>(L, 2);
    if (deco && !self->getDecorativeDisplayList()->containsObject(deco)) {
        return luaL_error(L, "setCurrentDecorativeDisplay: the display is not one of this manager's");
    }
    self->setCurrentDecorativeDisplay(deco);
    return 0;
}

int tolua_CocoStudio_CCDisplayManager_setVisible00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDisplayManager").boolean().end()) return args.raise("setVisible");
    manager(L, "setVisible")->setVisible(toBool(L, 2));
    return 0;
}

// ---- CCDecorativeDisplay: read-only (its manager keeps its bone's
// pointers in step with what it holds) ----

BIND_GET_OBJECT(CCDecorativeDisplay, getDisplay, "CCNode")
BIND_GET_OBJECT(CCDecorativeDisplay, getDisplayData, "CCDisplayData")

// ---- CCTween ----

// A tween made for the bone, which it holds.
int tolua_CocoStudio_CCTween_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTween").object("CCBone").end()) return args.raise("create");
    CCBone* bone = toObject<CCBone>(L, 2);
    if (!bone) return luaL_error(L, "create: the bone is nil");
    return pushObject(L, CCTween::create(bone), "CCTween");
}

// A bone's own tween stays with its bone; one made by create takes another.
int tolua_CocoStudio_CCTween_init00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTween").object("CCBone").end()) return args.raise("init");
    CCTween* self = toSelf<CCTween>(L, "init");
    CCBone* bone = toObject<CCBone>(L, 2);
    if (!self->holdsBone() && bone != self->getBone()) {
        return luaL_error(L, "init: a bone's own tween stays with its bone");
    }
    return push(L, self->init(bone));
}

// (movementBoneData, durationTo, durationTween, loop, tweenEasing); nil stops.
int tolua_CocoStudio_CCTween_play00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTween").object("CCMovementBoneData").number().number().number().number().end()) {
        return args.raise("play");
    }
    CCTween* self = toSelf<CCTween>(L, "play");
    self->play(toObject<CCMovementBoneData>(L, 2), toInt(L, 3), toInt(L, 4), toInt(L, 5), toInt(L, 6));
    return 0;
}

BIND_SET_INT(CCTween, gotoAndPlay)
BIND_SET_INT(CCTween, gotoAndPause)
BIND_GET_OBJECT(CCTween, getAnimation, "CCArmatureAnimation")

// The animation playing the tween tells it where to report (and forgets it
// when it goes); a script may only keep that one or drop it (nil).
int tolua_CocoStudio_CCTween_setAnimation00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTween").object("CCArmatureAnimation").end()) return args.raise("setAnimation");
    CCTween* self = toSelf<CCTween>(L, "setAnimation");
    auto* animation = toObject<CCArmatureAnimation>(L, 2);
    if (animation && animation != self->getAnimation()) {
        return luaL_error(L, "setAnimation: a tween reports only to the animation that plays it");
    }
    self->setAnimation(animation);
    return 0;
}

// ---- CCArmatureAnimation ----

BIND_GET_OBJECT(CCArmatureAnimation, getAnimationData, "CCAnimationData")
BIND_GET_OBJECT(CCArmatureAnimation, getUserObject, "CCObject")
BIND_SET_OBJECT(CCArmatureAnimation, setUserObject, CCObject)

// ---- CCComponent ----

// Moves the component to the node the way removeComponent and addComponent
// do, so the owner always holds it; nil takes it off its owner. A node that
// already has a component of the name is refused.
int tolua_CocoStudio_CCComponent_setOwner00(lua_State* L) {
    Args args(L);
    if (!args.self("CCComponent").object("CCNode").end()) return args.raise("setOwner");
    CCComponent* self = toSelf<CCComponent>(L, "setOwner");
    CCNode* owner = toObject<CCNode>(L, 2);
    CCNode* old = self->getOwner();
    if (owner == old) return 0;
    if (owner && owner->getComponent(self->getName())) {
        return luaL_error(L, "setOwner: the node already has a component named '%s'", self->getName());
    }
    self->retain();
    if (old) old->removeComponent(self);
    if (owner) owner->addComponent(self);
    self->release();
    return 0;
}

// ---- ActionObject ----

BIND_SET_FLOAT(ActionObject, simulationActionUpdate)

}  // namespace

namespace bindings {

void openArmatureRuntimeClasses(lua_State* L) {
    engineClass<CCDecorativeDisplay>(L, "CCDecorativeDisplay", "CCObject");
    tolua_beginmodule(L, "CCDecorativeDisplay");
    REG(CCDecorativeDisplay, getDisplay);
    REG(CCDecorativeDisplay, getDisplayData);
    tolua_endmodule(L);

    engineClass<CCDisplayManager>(L, "CCDisplayManager", "CCObject");
    tolua_beginmodule(L, "CCDisplayManager");
    REG(CCDisplayManager, init);
    REG(CCDisplayManager, initDisplayList);
    REG(CCDisplayManager, addDisplay);
    tolua_function(L, "addDisplay", tolua_CocoStudio_CCDisplayManager_addDisplay01);
    REG(CCDisplayManager, removeDisplay);
    REG(CCDisplayManager, getDecorativeDisplayList);
    REG(CCDisplayManager, changeDisplayByIndex);
    REG(CCDisplayManager, changeDisplayByName);
    REG(CCDisplayManager, changeDisplayWithIndex);
    REG(CCDisplayManager, changeDisplayWithName);
    REG(CCDisplayManager, getDisplayRenderNode);
    REG(CCDisplayManager, getDisplayRenderNodeType);
    REG(CCDisplayManager, getCurrentDisplayIndex);
    REG(CCDisplayManager, setCurrentDecorativeDisplay);
    REG(CCDisplayManager, getCurrentDecorativeDisplay);
    REG(CCDisplayManager, getDecorativeDisplayByIndex);
    REG(CCDisplayManager, setVisible);
    REG(CCDisplayManager, isVisible);
    tolua_endmodule(L);

    engineClass<CCTween>(L, "CCTween", "CCProcessBase");
    tolua_beginmodule(L, "CCTween");
    REG(CCTween, create);
    REG(CCTween, init);
    REG(CCTween, play);
    REG(CCTween, gotoAndPlay);
    REG(CCTween, gotoAndPause);
    REG(CCTween, setAnimation);
    REG(CCTween, getAnimation);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCArmatureAnimation");
    REG(CCArmatureAnimation, getAnimationData);
    REG(CCArmatureAnimation, getUserObject);
    REG(CCArmatureAnimation, setUserObject);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCComponent");
    REG(CCComponent, setOwner);
    tolua_endmodule(L);

    tolua_beginmodule(L, "ActionObject");
    REG(ActionObject, simulationActionUpdate);
    tolua_endmodule(L);
}

}  // namespace bindings
