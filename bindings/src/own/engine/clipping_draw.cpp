// The first unit's own block: the engine's clipping and draw nodes as the
// program binds them, and drawPolygon.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCArray.h"
#include "engine/CCClippingNode.h"
#include "engine/CCDrawNode.h"
#include "ui/DrawHelpers.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toObject;
using bindings::toSelf;
using bindings::toValue;

namespace {

// ---- CCClippingNode ----

BIND_CREATE(CCClippingNode)

int tolua_Cocos2d_CCClippingNode_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCClippingNode").object("CCNode").end()) return tolua_Cocos2d_CCClippingNode_create00(L);
    return pushObject(L, CCClippingNode::create(toObject<CCNode>(L, 2)), "CCClippingNode");
}

BIND_GET(CCClippingNode, "CCClippingNode", init)

int tolua_Cocos2d_CCClippingNode_init01(lua_State* L) {
    Args args(L);
    if (!args.self("CCClippingNode").object("CCNode").end()) return tolua_Cocos2d_CCClippingNode_init00(L);
    CCClippingNode* self = toSelf<CCClippingNode>(L, "init");
    return push(L, self->init(toObject<CCNode>(L, 2)));
}

int tolua_Cocos2d_CCClippingNode_getStencil00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCClippingNode").end()) return args.raise("getStencil");
    return pushObject(L, toSelf<const CCClippingNode>(L, "getStencil")->getStencil(), "CCNode");
}

int tolua_Cocos2d_CCClippingNode_setStencil00(lua_State* L) {
    Args args(L);
    if (!args.self("CCClippingNode").object("CCNode").end()) return args.raise("setStencil");
    toSelf<CCClippingNode>(L, "setStencil")->setStencil(toObject<CCNode>(L, 2));
    return 0;
}

BIND_GET(CCClippingNode, "const CCClippingNode", getAlphaThreshold)
BIND_SET_FLOAT(CCClippingNode, setAlphaThreshold)
BIND_GET(CCClippingNode, "const CCClippingNode", isInverted)
BIND_SET_BOOL(CCClippingNode, setInverted)

// ---- CCDrawNode ----

BIND_CREATE(CCDrawNode)

int tolua_Cocos2d_CCDrawNode_drawDot00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDrawNode").value("const CCPoint").number().value("const ccColor4F").end()) {
        return args.raise("drawDot");
    }
    CCDrawNode* self = toSelf<CCDrawNode>(L, "drawDot");
    self->drawDot(toValue<CCPoint>(L, 2), toFloat(L, 3), toValue<ccColor4F>(L, 4));
    return 0;
}

int tolua_Cocos2d_CCDrawNode_drawSegment00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDrawNode")
             .value("const CCPoint")
             .value("const CCPoint")
             .number()
             .value("const ccColor4F")
             .end()) {
        return args.raise("drawSegment");
    }
    CCDrawNode* self = toSelf<CCDrawNode>(L, "drawSegment");
    self->drawSegment(toValue<CCPoint>(L, 2), toValue<CCPoint>(L, 3), toFloat(L, 4), toValue<ccColor4F>(L, 5));
    return 0;
}

// ---- drawPolygon ----

int tolua_Cocos2d_drawPolygon00(lua_State* L) {
    Args args(L);
    if (!args.object("CCDrawNode").object("CCArray").value("const ccColor4F").number().value("const ccColor4F").end()) {
        return args.raise("drawPolygon");
    }
    drawPolygon(toObject<CCDrawNode>(L, 1), toObject<CCArray>(L, 2), toValue<ccColor4F>(L, 3), toFloat(L, 4),
                toValue<ccColor4F>(L, 5));
    return 0;
}

}  // namespace

namespace bindings {

void openCCClippingNode(lua_State* L) {
    engineClass<CCClippingNode>(L, "CCClippingNode", "CCNode");
    tolua_beginmodule(L, "CCClippingNode");
    REG(CCClippingNode, create);
    tolua_function(L, "create", tolua_Cocos2d_CCClippingNode_create01);
    REG(CCClippingNode, init);
    tolua_function(L, "init", tolua_Cocos2d_CCClippingNode_init01);
    REG(CCClippingNode, getStencil);
    REG(CCClippingNode, setStencil);
    REG(CCClippingNode, getAlphaThreshold);
    REG(CCClippingNode, setAlphaThreshold);
    REG(CCClippingNode, isInverted);
    REG(CCClippingNode, setInverted);
    tolua_endmodule(L);
}

void openCCDrawNode(lua_State* L) {
    engineClass<CCDrawNode>(L, "CCDrawNode", "CCNode");
    tolua_beginmodule(L, "CCDrawNode");
    REG(CCDrawNode, create);
    REG(CCDrawNode, drawDot);
    REG(CCDrawNode, drawSegment);
    tolua_endmodule(L);
}

void openDrawPolygon(lua_State* L) { tolua_function(L, "drawPolygon", tolua_Cocos2d_drawPolygon00); }

}  // namespace bindings
