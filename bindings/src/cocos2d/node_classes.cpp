// The scene graph: CCNode, CCNodeRGBA, CCComponent, CCCamera, CCScene and
// the layers, each after its base.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCCamera.h"
#include "engine/CCDirector.h"
#include "engine/CCTexture2D.h"
#include "engine/CCComponent.h"
#include "engine/CCGLProgram.h"
#include "engine/CCAction.h"
#include "engine/CCLayer.h"
#include "engine/CCMenu.h"
#include "engine/CCNode.h"
#include "engine/CCScene.h"
#include "engine/CCScheduler.h"
#include "engine/CCTouchDispatcher.h"
#include "rgba_bindings.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;

namespace {

// ---- CCNode ----

BIND_CREATE(CCNode)

int tolua_Cocos2d_CCNode_addChild00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCNode").end()) return args.raise("addChild");
    CCNode* self = toSelf<CCNode>(L, "addChild");
    self->addChild(toObject<CCNode>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCNode_addChild01(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCNode").number().end()) return tolua_Cocos2d_CCNode_addChild00(L);
    CCNode* self = toSelf<CCNode>(L, "addChild");
    self->addChild(toObject<CCNode>(L, 2), toInt(L, 3));
    return 0;
}

int tolua_Cocos2d_CCNode_addChild02(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCNode").number().number().end()) return tolua_Cocos2d_CCNode_addChild01(L);
    CCNode* self = toSelf<CCNode>(L, "addChild");
    self->addChild(toObject<CCNode>(L, 2), toInt(L, 3), toInt(L, 4));
    return 0;
}

BIND_SET_BOOL(CCNode, removeFromParentAndCleanup)

int tolua_Cocos2d_CCNode_removeChild00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCNode").optBoolean().end()) return args.raise("removeChild");
    CCNode* self = toSelf<CCNode>(L, "removeChild");
    self->removeChild(toObject<CCNode>(L, 2), bindings::toBool(L, 3, true));
    return 0;
}

int tolua_Cocos2d_CCNode_removeChildByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").number().optBoolean().end()) return args.raise("removeChildByTag");
    CCNode* self = toSelf<CCNode>(L, "removeChildByTag");
    self->removeChildByTag(toInt(L, 2), bindings::toBool(L, 3, true));
    return 0;
}

int tolua_Cocos2d_CCNode_removeAllChildrenWithCleanup00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").optBoolean().end()) return args.raise("removeAllChildrenWithCleanup");
    toSelf<CCNode>(L, "removeAllChildrenWithCleanup")->removeAllChildrenWithCleanup(bindings::toBool(L, 2, true));
    return 0;
}

int tolua_Cocos2d_CCNode_getChildByTag00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").number().end()) return args.raise("getChildByTag");
    return pushObject(L, toSelf<CCNode>(L, "getChildByTag")->getChildByTag(toInt(L, 2)), "CCNode");
}

int tolua_Cocos2d_CCNode_reorderChild00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCNode").number().end()) return args.raise("reorderChild");
    toSelf<CCNode>(L, "reorderChild")->reorderChild(toObject<CCNode>(L, 2), toInt(L, 3));
    return 0;
}

BIND_GET_OBJECT(CCNode, getChildren, "const CCArray")
BIND_GET(CCNode, "const CCNode", getChildrenCount)
BIND_GET_OBJECT(CCNode, getParent, "CCNode")
BIND_CALL(CCNode, removeFromParent)
BIND_CALL(CCNode, removeAllChildren)
BIND_GET(CCNode, "CCNode", getZOrder)
BIND_SET_INT(CCNode, setTag)
BIND_GET(CCNode, "const CCNode", getTag)

int tolua_Cocos2d_CCNode_setPosition00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").value("const CCPoint").end()) return args.raise("setPosition");
    toSelf<CCNode>(L, "setPosition")->setPosition(bindings::toValue<CCPoint>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCNode_setPosition01(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").number().number().end()) return tolua_Cocos2d_CCNode_setPosition00(L);
    toSelf<CCNode>(L, "setPosition")->setPosition(toFloat(L, 2), toFloat(L, 3));
    return 0;
}

int tolua_Cocos2d_CCNode_getPosition00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").end()) return args.raise("getPosition");
    CCNode* self = toSelf<CCNode>(L, "getPosition");
    return bindings::pushView(L, self, self->getPosition(), "const CCPoint");
}

// x and y as two numbers (the two optional arguments are ignored).
int tolua_Cocos2d_CCNode_getPosition01(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").optNumber().optNumber().end()) return tolua_Cocos2d_CCNode_getPosition00(L);
    float x = toFloat(L, 2);
    float y = toFloat(L, 3);
    toSelf<CCNode>(L, "getPosition")->getPosition(&x, &y);
    push(L, x);
    return 1 + push(L, y);
}

BIND_SET_FLOAT(CCNode, setPositionX)
BIND_GET(CCNode, "CCNode", getPositionX)
BIND_SET_FLOAT(CCNode, setPositionY)
BIND_GET(CCNode, "CCNode", getPositionY)
BIND_SET_VALUE(CCNode, setAnchorPoint, CCPoint)
BIND_GET_VIEW(CCNode, "CCNode", getAnchorPoint, "const CCPoint")
BIND_GET_VIEW(CCNode, "CCNode", getAnchorPointInPoints, "const CCPoint")
BIND_SET_VALUE(CCNode, setContentSize, CCSize)
BIND_GET_VIEW(CCNode, "const CCNode", getContentSize, "const CCSize")

BIND_SET_FLOAT(CCNode, setScale)

int tolua_Cocos2d_CCNode_setScale01(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").number().number().end()) return tolua_Cocos2d_CCNode_setScale00(L);
    toSelf<CCNode>(L, "setScale")->setScale(toFloat(L, 2), toFloat(L, 3));
    return 0;
}

BIND_GET(CCNode, "CCNode", getScale)
BIND_SET_FLOAT(CCNode, setScaleX)
BIND_GET(CCNode, "CCNode", getScaleX)
BIND_SET_FLOAT(CCNode, setScaleY)
BIND_GET(CCNode, "CCNode", getScaleY)
BIND_SET_FLOAT(CCNode, setRotation)
BIND_GET(CCNode, "CCNode", getRotation)
BIND_SET_FLOAT(CCNode, setRotationX)
BIND_GET(CCNode, "CCNode", getRotationX)
BIND_SET_FLOAT(CCNode, setRotationY)
BIND_GET(CCNode, "CCNode", getRotationY)
BIND_SET_FLOAT(CCNode, setSkewX)
BIND_GET(CCNode, "CCNode", getSkewX)
BIND_SET_FLOAT(CCNode, setSkewY)
BIND_GET(CCNode, "CCNode", getSkewY)
BIND_SET_FLOAT(CCNode, setVertexZ)
BIND_GET(CCNode, "CCNode", getVertexZ)
BIND_SET_BOOL(CCNode, setVisible)
BIND_GET(CCNode, "CCNode", isVisible)
BIND_SET_BOOL(CCNode, ignoreAnchorPointForPosition)
BIND_GET(CCNode, "CCNode", isIgnoreAnchorPointForPosition)
BIND_GET(CCNode, "CCNode", isRunning)

#define NODE_POINT_CONVERSION(method)                                                            \
    int tolua_Cocos2d_CCNode_##method##00(lua_State * L) {                                       \
        Args args(L);                                                                            \
        if (!args.self("CCNode").value("const CCPoint").end()) return args.raise(#method);       \
        CCNode* self = toSelf<CCNode>(L, #method);                                               \
        return bindings::pushCopy(L, self->method(bindings::toValue<CCPoint>(L, 2)), "CCPoint"); \
    }
NODE_POINT_CONVERSION(convertToWorldSpace)
NODE_POINT_CONVERSION(convertToNodeSpace)
NODE_POINT_CONVERSION(convertToWorldSpaceAR)
NODE_POINT_CONVERSION(convertToNodeSpaceAR)
#undef NODE_POINT_CONVERSION

BIND_GET_COPY(CCNode, "CCNode", boundingBox, "CCRect")
BIND_GET_OBJECT(CCNode, getCamera, "CCCamera")
BIND_GET_OBJECT(CCNode, getUserObject, "CCObject")
BIND_GET_OBJECT(CCNode, getShaderProgram, "CCGLProgram")
BIND_GET_OBJECT(CCNode, getScheduler, "CCScheduler")

int tolua_Cocos2d_CCNode_setUserObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCObject").end()) return args.raise("setUserObject");
    toSelf<CCNode>(L, "setUserObject")->setUserObject(toObject<CCObject>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCNode_setShaderProgram00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCGLProgram").end()) return args.raise("setShaderProgram");
    toSelf<CCNode>(L, "setShaderProgram")->setShaderProgram(toObject<CCGLProgram>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCNode_registerScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").function().end()) return args.raise("registerScriptHandler");
    CCNode* self = toSelf<CCNode>(L, "registerScriptHandler");
    self->registerScriptHandler(bindings::toHandler(L, 2));
    return 0;
}

BIND_CALL(CCNode, unregisterScriptHandler)
BIND_GET(CCNode, "const CCNode", getScriptHandler)

int tolua_Cocos2d_CCNode_scheduleUpdateWithPriorityLua00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").function().number().end()) return args.raise("scheduleUpdateWithPriorityLua");
    CCNode* self = toSelf<CCNode>(L, "scheduleUpdateWithPriorityLua");
    const int handler = bindings::toHandler(L, 2);
    self->scheduleUpdateWithPriorityLua(handler, toInt(L, 3));
    return 0;
}

BIND_CALL(CCNode, unscheduleUpdate)
BIND_CALL(CCNode, unscheduleAllSelectors)
BIND_CALL(CCNode, pauseSchedulerAndActions)
BIND_CALL(CCNode, resumeSchedulerAndActions)
BIND_CALL(CCNode, cleanup)
BIND_CALL(CCNode, onEnter)
BIND_CALL(CCNode, onExit)
BIND_CALL(CCNode, onEnterTransitionDidFinish)
BIND_CALL(CCNode, onExitTransitionDidStart)

int tolua_Cocos2d_CCNode_addComponent00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCComponent").end()) return args.raise("addComponent");
    return push(L, toSelf<CCNode>(L, "addComponent")->addComponent(toObject<CCComponent>(L, 2)));
}

int tolua_Cocos2d_CCNode_removeComponent00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").text().end()) return args.raise("removeComponent");
    return push(L, toSelf<CCNode>(L, "removeComponent")->removeComponent(bindings::toText(L, 2)));
}

BIND_CALL(CCNode, removeAllComponents)
BIND_SET_INT(CCNode, setZOrder)

// A nil name finds nothing.
int tolua_Cocos2d_CCNode_getComponent00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCNode").text().end()) return args.raise("getComponent");
    const CCNode* self = toSelf<const CCNode>(L, "getComponent");
    return pushObject(L, self->getComponent(bindings::toText(L, 2)), "CCComponent");
}

// ---- colour and opacity (CCNodeRGBA, CCLayerRGBA) ----

BIND_RGBA(CCNodeRGBA)
BIND_RGBA(CCLayerRGBA)

BIND_CREATE(CCNodeRGBA)

// ---- CCComponent ----

BIND_CREATE(CCComponent)

BIND_GET(CCComponent, "const CCComponent", getName)

int tolua_Cocos2d_CCComponent_setName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCComponent").text().end()) return args.raise("setName");
    toSelf<CCComponent>(L, "setName")->setName(bindings::toText(L, 2));
    return 0;
}

BIND_GET(CCComponent, "const CCComponent", isEnabled)
BIND_SET_FLOAT(CCComponent, update)
BIND_SET_BOOL(CCComponent, setEnabled)

int tolua_Cocos2d_CCComponent_getOwner00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCComponent").end()) return args.raise("getOwner");
    return pushObject(L, toSelf<const CCComponent>(L, "getOwner")->getOwner(), "CCNode");
}

// ---- CCCamera ----

// The three coordinates as numbers (the optional arguments are ignored).
#define CAMERA_GET3(method)                                                           \
    int tolua_Cocos2d_CCCamera_##method##00(lua_State * L) {                          \
        Args args(L);                                                                 \
        if (!args.self("const CCCamera").optNumber().optNumber().optNumber().end()) { \
            return args.raise(#method);                                               \
        }                                                                             \
        float x = 0, y = 0, z = 0;                                                    \
        toSelf<const CCCamera>(L, #method)->method(&x, &y, &z);                       \
        push(L, x);                                                                   \
        push(L, y);                                                                   \
        return 2 + push(L, z);                                                        \
    }
#define CAMERA_SET3(method)                                                                      \
    int tolua_Cocos2d_CCCamera_##method##00(lua_State * L) {                                     \
        Args args(L);                                                                            \
        if (!args.self("CCCamera").number().number().number().end()) return args.raise(#method); \
        toSelf<CCCamera>(L, #method)->method(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4));       \
        return 0;                                                                                \
    }
CAMERA_GET3(getEyeXYZ)
CAMERA_GET3(getCenterXYZ)
CAMERA_GET3(getUpXYZ)
CAMERA_SET3(setEyeXYZ)
CAMERA_SET3(setCenterXYZ)
CAMERA_SET3(setUpXYZ)
#undef CAMERA_GET3
#undef CAMERA_SET3

BIND_CALL(CCCamera, restore)
BIND_SET_BOOL(CCCamera, setDirty)
BIND_GET(CCCamera, "const CCCamera", isDirty)

int tolua_Cocos2d_CCCamera_getZEye00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCCamera").end()) return args.raise("getZEye");
    return push(L, CCCamera::getZEye());
}

// ---- CCScene, CCLayer, CCLayerRGBA ----

BIND_CREATE(CCScene)

BIND_CREATE(CCLayer)

BIND_CREATE(CCLayerRGBA)

// ---- CCLayerColor ----

BIND_CREATE(CCLayerColor)

int tolua_Cocos2d_CCLayerColor_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLayerColor").value("const ccColor4B").end()) return tolua_Cocos2d_CCLayerColor_create00(L);
    return pushObject(L, CCLayerColor::create(bindings::toValue<ccColor4B>(L, 2)), "CCLayerColor");
}

int tolua_Cocos2d_CCLayerColor_create02(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLayerColor").value("const ccColor4B").number().number().end()) {
        return tolua_Cocos2d_CCLayerColor_create01(L);
    }
    CCLayerColor* layer = CCLayerColor::create(bindings::toValue<ccColor4B>(L, 2), toFloat(L, 3), toFloat(L, 4));
    return pushObject(L, layer, "CCLayerColor");
}

BIND_SET_FLOAT(CCLayerColor, changeWidth)
BIND_SET_FLOAT(CCLayerColor, changeHeight)

int tolua_Cocos2d_CCLayerColor_changeWidthAndHeight00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLayerColor").number().number().end()) return args.raise("changeWidthAndHeight");
    toSelf<CCLayerColor>(L, "changeWidthAndHeight")->changeWidthAndHeight(toFloat(L, 2), toFloat(L, 3));
    return 0;
}

BIND_GET_COPY(CCLayerColor, "CCLayerColor", getBlendFunc, "ccBlendFunc")

int tolua_Cocos2d_CCLayerColor_setBlendFunc00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLayerColor").copy("ccBlendFunc").end()) return args.raise("setBlendFunc");
    toSelf<CCLayerColor>(L, "setBlendFunc")->setBlendFunc(bindings::toValue<ccBlendFunc>(L, 2));
    return 0;
}

// ---- CCLayerGradient ----

BIND_CREATE(CCLayerGradient)

int tolua_Cocos2d_CCLayerGradient_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLayerGradient").value("const ccColor4B").value("const ccColor4B").end()) {
        return tolua_Cocos2d_CCLayerGradient_create00(L);
    }
    CCLayerGradient* layer =
        CCLayerGradient::create(bindings::toValue<ccColor4B>(L, 2), bindings::toValue<ccColor4B>(L, 3));
    return pushObject(L, layer, "CCLayerGradient");
}

int tolua_Cocos2d_CCLayerGradient_create02(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLayerGradient").value("const ccColor4B").value("const ccColor4B").value("const CCPoint").end()) {
        return tolua_Cocos2d_CCLayerGradient_create01(L);
    }
    CCLayerGradient* layer = CCLayerGradient::create(
        bindings::toValue<ccColor4B>(L, 2), bindings::toValue<ccColor4B>(L, 3), bindings::toValue<CCPoint>(L, 4));
    return pushObject(L, layer, "CCLayerGradient");
}

BIND_GET_VIEW(CCLayerGradient, "CCLayerGradient", getStartColor, "const ccColor3B")
BIND_SET_VALUE(CCLayerGradient, setStartColor, ccColor3B)
BIND_GET_VIEW(CCLayerGradient, "CCLayerGradient", getEndColor, "const ccColor3B")
BIND_SET_VALUE(CCLayerGradient, setEndColor, ccColor3B)
BIND_GET(CCLayerGradient, "CCLayerGradient", getStartOpacity)
BIND_SET_BYTE(CCLayerGradient, setStartOpacity)
BIND_GET(CCLayerGradient, "CCLayerGradient", getEndOpacity)
BIND_SET_BYTE(CCLayerGradient, setEndOpacity)
BIND_GET_VIEW(CCLayerGradient, "CCLayerGradient", getVector, "const CCPoint")
BIND_SET_VALUE(CCLayerGradient, setVector, CCPoint)
BIND_GET(CCLayerGradient, "CCLayerGradient", isCompressedInterpolation)
BIND_SET_BOOL(CCLayerGradient, setCompressedInterpolation)

}  // namespace

namespace bindings {

void openNodeClasses(lua_State* L) {
    engineClass<CCNode>(L, "CCNode", "CCObject");
    tolua_beginmodule(L, "CCNode");
    REG(CCNode, addChild);
    tolua_function(L, "addChild", tolua_Cocos2d_CCNode_addChild01);
    tolua_function(L, "addChild", tolua_Cocos2d_CCNode_addChild02);
    REG(CCNode, removeFromParent);
    REG(CCNode, removeFromParentAndCleanup);
    REG(CCNode, removeChild);
    REG(CCNode, removeChildByTag);
    REG(CCNode, removeAllChildren);
    REG(CCNode, removeAllChildrenWithCleanup);
    REG(CCNode, reorderChild);
    REG(CCNode, getChildByTag);
    REG(CCNode, getChildren);
    REG(CCNode, getChildrenCount);
    REG(CCNode, getParent);
    REG(CCNode, getZOrder);
    REG(CCNode, setTag);
    REG(CCNode, getTag);
    REG(CCNode, setPosition);
    tolua_function(L, "setPosition", tolua_Cocos2d_CCNode_setPosition01);
    REG(CCNode, getPosition);
    tolua_function(L, "getPosition", tolua_Cocos2d_CCNode_getPosition01);
    REG(CCNode, setPositionX);
    REG(CCNode, getPositionX);
    REG(CCNode, setPositionY);
    REG(CCNode, getPositionY);
    REG(CCNode, setAnchorPoint);
    REG(CCNode, getAnchorPoint);
    REG(CCNode, getAnchorPointInPoints);
    REG(CCNode, setContentSize);
    REG(CCNode, getContentSize);
    REG(CCNode, setScale);
    tolua_function(L, "setScale", tolua_Cocos2d_CCNode_setScale01);
    REG(CCNode, getScale);
    REG(CCNode, setScaleX);
    REG(CCNode, getScaleX);
    REG(CCNode, setScaleY);
    REG(CCNode, getScaleY);
    REG(CCNode, setRotation);
    REG(CCNode, getRotation);
    REG(CCNode, setRotationX);
    REG(CCNode, getRotationX);
    REG(CCNode, setRotationY);
    REG(CCNode, getRotationY);
    REG(CCNode, setSkewX);
    REG(CCNode, getSkewX);
    REG(CCNode, setSkewY);
    REG(CCNode, getSkewY);
    REG(CCNode, setVertexZ);
    REG(CCNode, getVertexZ);
    REG(CCNode, setVisible);
    REG(CCNode, isVisible);
    REG(CCNode, ignoreAnchorPointForPosition);
    REG(CCNode, isIgnoreAnchorPointForPosition);
    REG(CCNode, isRunning);
    REG(CCNode, convertToWorldSpace);
    REG(CCNode, convertToNodeSpace);
    REG(CCNode, convertToWorldSpaceAR);
    REG(CCNode, convertToNodeSpaceAR);
    REG(CCNode, boundingBox);
    REG(CCNode, getCamera);
    REG(CCNode, setUserObject);
    REG(CCNode, getUserObject);
    REG(CCNode, setShaderProgram);
    REG(CCNode, getShaderProgram);
    REG(CCNode, getScheduler);
    REG(CCNode, registerScriptHandler);
    REG(CCNode, unregisterScriptHandler);
    REG(CCNode, getScriptHandler);
    REG(CCNode, scheduleUpdateWithPriorityLua);
    REG(CCNode, unscheduleUpdate);
    REG(CCNode, unscheduleAllSelectors);
    REG(CCNode, pauseSchedulerAndActions);
    REG(CCNode, resumeSchedulerAndActions);
    REG(CCNode, cleanup);
    REG(CCNode, onEnter);
    REG(CCNode, onExit);
    REG(CCNode, onEnterTransitionDidFinish);
    REG(CCNode, onExitTransitionDidStart);
    REG(CCNode, addComponent);
    REG(CCNode, removeComponent);
    REG(CCNode, removeAllComponents);
    REG(CCNode, create);
    // The program's additions, after create.
    REG(CCNode, setZOrder);
    REG(CCNode, getComponent);
    tolua_endmodule(L);

    engineClass<CCNodeRGBA>(L, "CCNodeRGBA", "CCNode");
    tolua_beginmodule(L, "CCNodeRGBA");
    REG(CCNodeRGBA, create);
    REG_RGBA(CCNodeRGBA);
    tolua_endmodule(L);

    engineClass<CCComponent>(L, "CCComponent", "CCObject");
    tolua_beginmodule(L, "CCComponent");
    REG(CCComponent, create);
    REG(CCComponent, getName);
    REG(CCComponent, setName);
    REG(CCComponent, isEnabled);
    REG(CCComponent, setEnabled);
    REG(CCComponent, getOwner);
    REG(CCComponent, update);
    tolua_endmodule(L);

    engineClass<CCCamera>(L, "CCCamera", "CCObject");
    tolua_beginmodule(L, "CCCamera");
    REG(CCCamera, getEyeXYZ);
    REG(CCCamera, getCenterXYZ);
    REG(CCCamera, getUpXYZ);
    REG(CCCamera, setEyeXYZ);
    REG(CCCamera, setCenterXYZ);
    REG(CCCamera, setUpXYZ);
    REG(CCCamera, restore);
    REG(CCCamera, setDirty);
    REG(CCCamera, isDirty);
    REG(CCCamera, getZEye);
    tolua_endmodule(L);

    engineClass<CCScene>(L, "CCScene", "CCNode");
    tolua_beginmodule(L, "CCScene");
    REG(CCScene, create);
    tolua_endmodule(L);

    engineClass<CCLayer>(L, "CCLayer", "CCNode");
    tolua_beginmodule(L, "CCLayer");
    REG(CCLayer, create);
    tolua_endmodule(L);

    engineClass<CCLayerRGBA>(L, "CCLayerRGBA", "CCLayer");
    tolua_beginmodule(L, "CCLayerRGBA");
    REG(CCLayerRGBA, create);
    REG_RGBA(CCLayerRGBA);
    tolua_endmodule(L);

    engineClass<CCLayerColor>(L, "CCLayerColor", "CCLayerRGBA");
    tolua_beginmodule(L, "CCLayerColor");
    REG(CCLayerColor, create);
    tolua_function(L, "create", tolua_Cocos2d_CCLayerColor_create01);
    tolua_function(L, "create", tolua_Cocos2d_CCLayerColor_create02);
    REG(CCLayerColor, changeWidth);
    REG(CCLayerColor, changeHeight);
    REG(CCLayerColor, changeWidthAndHeight);
    REG(CCLayerColor, getBlendFunc);
    REG(CCLayerColor, setBlendFunc);
    tolua_endmodule(L);

    engineClass<CCLayerGradient>(L, "CCLayerGradient", "CCLayerColor");
    tolua_beginmodule(L, "CCLayerGradient");
    REG(CCLayerGradient, create);
    tolua_function(L, "create", tolua_Cocos2d_CCLayerGradient_create01);
    tolua_function(L, "create", tolua_Cocos2d_CCLayerGradient_create02);
    REG(CCLayerGradient, getStartColor);
    REG(CCLayerGradient, setStartColor);
    REG(CCLayerGradient, getEndColor);
    REG(CCLayerGradient, setEndColor);
    REG(CCLayerGradient, getStartOpacity);
    REG(CCLayerGradient, setStartOpacity);
    REG(CCLayerGradient, getEndOpacity);
    REG(CCLayerGradient, setEndOpacity);
    REG(CCLayerGradient, getVector);
    REG(CCLayerGradient, setVector);
    REG(CCLayerGradient, isCompressedInterpolation);
    REG(CCLayerGradient, setCompressedInterpolation);
    tolua_endmodule(L);
}

}  // namespace bindings

namespace bindings {

void openDrawingConstants(lua_State* L) {
    static const Constant kConstants[] = {
        BIND_CONSTANT(kCCNodeTagInvalid),
        BIND_CONSTANT(kCCNodeOnEnter),
        BIND_CONSTANT(kCCNodeOnExit),
        BIND_CONSTANT(kCCNodeOnEnterTransitionDidFinish),
        BIND_CONSTANT(kCCNodeOnExitTransitionDidStart),
        BIND_CONSTANT(kCCNodeOnCleanup),
        BIND_CONSTANT(kCCDirectorProjection2D),
        BIND_CONSTANT(kCCDirectorProjection3D),
        BIND_CONSTANT(kCCDirectorProjectionCustom),
        BIND_CONSTANT(kCCDirectorProjectionDefault),
        BIND_CONSTANT(kCCTexture2DPixelFormat_RGBA8888),
        BIND_CONSTANT(kCCTexture2DPixelFormat_RGB888),
        BIND_CONSTANT(kCCTexture2DPixelFormat_RGB565),
        BIND_CONSTANT(kCCTexture2DPixelFormat_A8),
        BIND_CONSTANT(kCCTexture2DPixelFormat_I8),
        BIND_CONSTANT(kCCTexture2DPixelFormat_AI88),
        BIND_CONSTANT(kCCTexture2DPixelFormat_RGBA4444),
        BIND_CONSTANT(kCCTexture2DPixelFormat_RGB5A1),
        BIND_CONSTANT(kCCTexture2DPixelFormat_PVRTC4),
        BIND_CONSTANT(kCCTexture2DPixelFormat_PVRTC2),
        BIND_CONSTANT(kCCTexture2DPixelFormat_Default),
        BIND_CONSTANT(GL_ZERO),
        BIND_CONSTANT(GL_ONE),
        BIND_CONSTANT(GL_SRC_COLOR),
        BIND_CONSTANT(GL_ONE_MINUS_SRC_COLOR),
        BIND_CONSTANT(GL_SRC_ALPHA),
        BIND_CONSTANT(GL_ONE_MINUS_SRC_ALPHA),
        BIND_CONSTANT(GL_DST_ALPHA),
        BIND_CONSTANT(GL_ONE_MINUS_DST_ALPHA),
        BIND_CONSTANT(GL_DST_COLOR),
        BIND_CONSTANT(GL_ONE_MINUS_DST_COLOR),
        BIND_CONSTANT(kCCActionTagInvalid),
        BIND_CONSTANT(kCCTouchesAllAtOnce),
        BIND_CONSTANT(kCCTouchesOneByOne),
        BIND_CONSTANT(CCTOUCHBEGAN),
        BIND_CONSTANT(CCTOUCHMOVED),
        BIND_CONSTANT(CCTOUCHENDED),
        BIND_CONSTANT(CCTOUCHCANCELLED),
        BIND_CONSTANT(kCCMenuHandlerPriority),
        BIND_CONSTANT(kCCMenuStateWaiting),
        BIND_CONSTANT(kCCMenuStateTrackingTouch),
    };
    openConstants(L, kConstants);
}

}  // namespace bindings
