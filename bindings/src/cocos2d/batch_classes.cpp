// Batch nodes and atlas-drawn labels: CCTextureAtlas, CCSpriteBatchNode,
// CCAtlasNode, CCLabelAtlas, CCLabelBMFont, and CCSprite's batch calls.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCAtlasNode.h"
#include "engine/CCLabelAtlas.h"
#include "engine/CCLabelBMFont.h"
#include "engine/CCSprite.h"
#include "engine/CCSpriteBatchNode.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureAtlas.h"
#include "rgba_bindings.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toBool;
using bindings::toFloat;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using bindings::toUInt32;
using bindings::toValue;

namespace {

// ---- CCTextureAtlas ----

int tolua_Cocos2d_CCTextureAtlas_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTextureAtlas").text().number().end()) return args.raise("create");
    return pushObject(L, CCTextureAtlas::create(toText(L, 2), toUInt32(L, 3)), "CCTextureAtlas");
}

int tolua_Cocos2d_CCTextureAtlas_createWithTexture00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTextureAtlas").object("CCTexture2D").number().end()) return args.raise("createWithTexture");
    return pushObject(L, CCTextureAtlas::createWithTexture(toObject<CCTexture2D>(L, 2), toUInt32(L, 3)),
                      "CCTextureAtlas");
}

// (self, n, n...) calls of unsigned arguments.
template <int N, class Call>
int counts(lua_State* L, const char* name, Call call) {
    Args args(L);
    args.self("CCTextureAtlas");
    for (int i = 0; i < N; ++i) args.number();
    if (!args.end()) return args.raise(name);
    call(toSelf<CCTextureAtlas>(L, name), [L](int n) { return toUInt32(L, n); });
    return 0;
}

int tolua_Cocos2d_CCTextureAtlas_removeQuadAtIndex00(lua_State* L) {
    return counts<1>(L, "removeQuadAtIndex", [](CCTextureAtlas* s, auto n) { s->removeQuadAtIndex(n(2)); });
}
int tolua_Cocos2d_CCTextureAtlas_removeQuadsAtIndex00(lua_State* L) {
    return counts<2>(L, "removeQuadsAtIndex", [](CCTextureAtlas* s, auto n) { s->removeQuadsAtIndex(n(2), n(3)); });
}
int tolua_Cocos2d_CCTextureAtlas_insertQuadFromIndex00(lua_State* L) {
    return counts<2>(L, "insertQuadFromIndex", [](CCTextureAtlas* s, auto n) { s->insertQuadFromIndex(n(2), n(3)); });
}
int tolua_Cocos2d_CCTextureAtlas_increaseTotalQuadsWith00(lua_State* L) {
    return counts<1>(L, "increaseTotalQuadsWith", [](CCTextureAtlas* s, auto n) { s->increaseTotalQuadsWith(n(2)); });
}
int tolua_Cocos2d_CCTextureAtlas_moveQuadsFromIndex00(lua_State* L) {
    return counts<2>(L, "moveQuadsFromIndex", [](CCTextureAtlas* s, auto n) { s->moveQuadsFromIndex(n(2), n(3)); });
}
int tolua_Cocos2d_CCTextureAtlas_moveQuadsFromIndex01(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureAtlas").number().number().number().end()) {
        return tolua_Cocos2d_CCTextureAtlas_moveQuadsFromIndex00(L);
    }
    toSelf<CCTextureAtlas>(L, "moveQuadsFromIndex")->moveQuadsFromIndex(toUInt32(L, 2), toUInt32(L, 3), toUInt32(L, 4));
    return 0;
}
int tolua_Cocos2d_CCTextureAtlas_fillWithEmptyQuadsFromIndex00(lua_State* L) {
    return counts<2>(L, "fillWithEmptyQuadsFromIndex",
                     [](CCTextureAtlas* s, auto n) { s->fillWithEmptyQuadsFromIndex(n(2), n(3)); });
}
int tolua_Cocos2d_CCTextureAtlas_drawNumberOfQuads00(lua_State* L) {
    return counts<1>(L, "drawNumberOfQuads", [](CCTextureAtlas* s, auto n) { s->drawNumberOfQuads(n(2)); });
}
int tolua_Cocos2d_CCTextureAtlas_drawNumberOfQuads01(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureAtlas").number().number().end())
        return tolua_Cocos2d_CCTextureAtlas_drawNumberOfQuads00(L);
    toSelf<CCTextureAtlas>(L, "drawNumberOfQuads")->drawNumberOfQuads(toUInt32(L, 2), toUInt32(L, 3));
    return 0;
}

int tolua_Cocos2d_CCTextureAtlas_resizeCapacity00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTextureAtlas").number().end()) return args.raise("resizeCapacity");
    return push(L, toSelf<CCTextureAtlas>(L, "resizeCapacity")->resizeCapacity(toUInt32(L, 2)));
}

BIND_CALL(CCTextureAtlas, removeAllQuads)
BIND_CALL(CCTextureAtlas, drawQuads)
BIND_GET(CCTextureAtlas, "CCTextureAtlas", getTotalQuads)
BIND_GET(CCTextureAtlas, "CCTextureAtlas", getCapacity)
BIND_GET(CCTextureAtlas, "CCTextureAtlas", isDirty)
BIND_SET_BOOL(CCTextureAtlas, setDirty)
BIND_GET(CCTextureAtlas, "CCTextureAtlas", description)
BIND_GET_OBJECT(CCTextureAtlas, getTexture, "CCTexture2D")
BIND_SET_OBJECT(CCTextureAtlas, setTexture, CCTexture2D)

// ---- CCSpriteBatchNode ----

int tolua_Cocos2d_CCSpriteBatchNode_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSpriteBatchNode").text().optNumber().end()) return args.raise("create");
    return pushObject(L, CCSpriteBatchNode::create(toText(L, 2), toUInt32(L, 3, kDefaultSpriteBatchCapacity)),
                      "CCSpriteBatchNode");
}

int tolua_Cocos2d_CCSpriteBatchNode_createWithTexture00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSpriteBatchNode").object("CCTexture2D").optNumber().end()) return args.raise("createWithTexture");
    return pushObject(
        L,
        CCSpriteBatchNode::createWithTexture(toObject<CCTexture2D>(L, 2), toUInt32(L, 3, kDefaultSpriteBatchCapacity)),
        "CCSpriteBatchNode");
}

int tolua_Cocos2d_CCSpriteBatchNode_removeChildAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSpriteBatchNode").number().boolean().end()) return args.raise("removeChildAtIndex");
    toSelf<CCSpriteBatchNode>(L, "removeChildAtIndex")->removeChildAtIndex(toUInt32(L, 2), toBool(L, 3));
    return 0;
}

BIND_GET_OBJECT(CCSpriteBatchNode, getTextureAtlas, "CCTextureAtlas")
BIND_SET_OBJECT(CCSpriteBatchNode, setTextureAtlas, CCTextureAtlas)
BIND_GET_OBJECT(CCSpriteBatchNode, getDescendants, "CCArray")
BIND_CALL(CCSpriteBatchNode, increaseAtlasCapacity)
BIND_GET_OBJECT(CCSpriteBatchNode, getTexture, "CCTexture2D")
BIND_SET_OBJECT(CCSpriteBatchNode, setTexture, CCTexture2D)
BIND_GET_COPY(CCSpriteBatchNode, "CCSpriteBatchNode", getBlendFunc, "ccBlendFunc")
BIND_SET_VALUE(CCSpriteBatchNode, setBlendFunc, ccBlendFunc)

// ---- CCSprite's batch calls ----

BIND_GET_OBJECT(CCSprite, getBatchNode, "CCSpriteBatchNode")
BIND_GET(CCSprite, "CCSprite", getAtlasIndex)

int tolua_Cocos2d_CCSprite_setAtlasIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCSprite").number().end()) return args.raise("setAtlasIndex");
    toSelf<CCSprite>(L, "setAtlasIndex")->setAtlasIndex(toUInt32(L, 2));
    return 0;
}

// ---- CCAtlasNode, CCLabelAtlas ----

int tolua_Cocos2d_CCAtlasNode_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCAtlasNode").text().number().number().number().end()) return args.raise("create");
    return pushObject(L, CCAtlasNode::create(toText(L, 2), toUInt32(L, 3), toUInt32(L, 4), toUInt32(L, 5)),
                      "CCAtlasNode");
}

int tolua_Cocos2d_CCAtlasNode_setQuadsToDraw00(lua_State* L) {
    Args args(L);
    if (!args.self("CCAtlasNode").number().end()) return args.raise("setQuadsToDraw");
    toSelf<CCAtlasNode>(L, "setQuadsToDraw")->setQuadsToDraw(toUInt32(L, 2));
    return 0;
}

BIND_CALL(CCAtlasNode, updateAtlasValues)
BIND_GET_OBJECT(CCAtlasNode, getTextureAtlas, "CCTextureAtlas")
BIND_SET_OBJECT(CCAtlasNode, setTextureAtlas, CCTextureAtlas)
BIND_GET(CCAtlasNode, "CCAtlasNode", getQuadsToDraw)
BIND_GET_OBJECT(CCAtlasNode, getTexture, "CCTexture2D")
BIND_SET_OBJECT(CCAtlasNode, setTexture, CCTexture2D)
BIND_GET_COPY(CCAtlasNode, "CCAtlasNode", getBlendFunc, "ccBlendFunc")
BIND_SET_VALUE(CCAtlasNode, setBlendFunc, ccBlendFunc)

// (text, char map file, item width, item height, first character's code)
int tolua_Cocos2d_CCLabelAtlas_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelAtlas").text().text().number().number().number().end()) return args.raise("create");
    return pushObject(L,
                      CCLabelAtlas::create(toText(L, 2), toText(L, 3), toUInt32(L, 4), toUInt32(L, 5), toUInt32(L, 6)),
                      "CCLabelAtlas");
}

BIND_SET_TEXT(CCLabelAtlas, setString)
BIND_GET(CCLabelAtlas, "CCLabelAtlas", getString)

// ---- CCLabelBMFont ----

int tolua_Cocos2d_CCLabelBMFont_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelBMFont").end()) return args.raise("create");
    return pushObject(L, CCLabelBMFont::create(), "CCLabelBMFont");
}

// (text, font[, width[, alignment]])
int tolua_Cocos2d_CCLabelBMFont_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelBMFont").text().text().optNumber().optNumber().end()) {
        return tolua_Cocos2d_CCLabelBMFont_create00(L);
    }
    return pushObject(L,
                      CCLabelBMFont::create(toText(L, 2), toText(L, 3), toFloat(L, 4),
                                            bindings::toEnum<CCTextAlignment>(L, 5, kCCTextAlignmentLeft)),
                      "CCLabelBMFont");
}

int tolua_Cocos2d_CCLabelBMFont_create02(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelBMFont").text().text().number().number().value("CCPoint").end()) {
        return tolua_Cocos2d_CCLabelBMFont_create01(L);
    }
    return pushObject(L,
                      CCLabelBMFont::create(toText(L, 2), toText(L, 3), toFloat(L, 4),
                                            bindings::toEnum<CCTextAlignment>(L, 5), toValue<CCPoint>(L, 6)),
                      "CCLabelBMFont");
}

int tolua_Cocos2d_CCLabelBMFont_setString00(lua_State* L) {
    Args args(L);
    if (!args.self("CCLabelBMFont").text().optBoolean().end()) return args.raise("setString");
    toSelf<CCLabelBMFont>(L, "setString")->setString(toText(L, 2), toBool(L, 3, true));
    return 0;
}

int tolua_Cocos2d_CCLabelBMFont_purgeCachedData00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLabelBMFont").end()) return args.raise("purgeCachedData");
    CCLabelBMFont::purgeCachedData();
    return 0;
}

BIND_GET(CCLabelBMFont, "CCLabelBMFont", getString)
BIND_SET_TEXT(CCLabelBMFont, setCString)
BIND_SET_ENUM(CCLabelBMFont, setAlignment, CCTextAlignment)
BIND_SET_FLOAT(CCLabelBMFont, setWidth)
BIND_SET_BOOL(CCLabelBMFont, setLineBreakWithoutSpace)
BIND_SET_TEXT(CCLabelBMFont, setFntFile)
BIND_GET(CCLabelBMFont, "CCLabelBMFont", getFntFile)
BIND_CALL(CCLabelBMFont, updateLabel)
BIND_CALL(CCLabelBMFont, createFontChars)
BIND_RGBA(CCLabelBMFont)

// The label seen as its CCLabelProtocol base: a plain handle on that base.
int tolua_get_CCLabelBMFont___CCLabelProtocol__(lua_State* L) {
    auto* self = toObject<CCLabelBMFont>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, "__CCLabelProtocol__");
    return bindings::pushView(L, self, *static_cast<CCLabelProtocol*>(self), "CCLabelProtocol");
}

}  // namespace

namespace bindings {

void openBatchClasses(lua_State* L) {
    engineClass<CCTextureAtlas>(L, "CCTextureAtlas", "CCObject");
    tolua_beginmodule(L, "CCTextureAtlas");
    REG(CCTextureAtlas, create);
    REG(CCTextureAtlas, createWithTexture);
    REG(CCTextureAtlas, removeQuadAtIndex);
    REG(CCTextureAtlas, removeQuadsAtIndex);
    REG(CCTextureAtlas, removeAllQuads);
    REG(CCTextureAtlas, insertQuadFromIndex);
    REG(CCTextureAtlas, increaseTotalQuadsWith);
    REG(CCTextureAtlas, moveQuadsFromIndex);
    tolua_function(L, "moveQuadsFromIndex", tolua_Cocos2d_CCTextureAtlas_moveQuadsFromIndex01);
    REG(CCTextureAtlas, fillWithEmptyQuadsFromIndex);
    REG(CCTextureAtlas, resizeCapacity);
    REG(CCTextureAtlas, drawNumberOfQuads);
    tolua_function(L, "drawNumberOfQuads", tolua_Cocos2d_CCTextureAtlas_drawNumberOfQuads01);
    REG(CCTextureAtlas, drawQuads);
    REG(CCTextureAtlas, getTotalQuads);
    REG(CCTextureAtlas, getCapacity);
    REG(CCTextureAtlas, isDirty);
    REG(CCTextureAtlas, setDirty);
    REG(CCTextureAtlas, description);
    REG(CCTextureAtlas, getTexture);
    REG(CCTextureAtlas, setTexture);
    tolua_endmodule(L);

    engineClass<CCSpriteBatchNode>(L, "CCSpriteBatchNode", "CCNode");
    tolua_beginmodule(L, "CCSpriteBatchNode");
    REG(CCSpriteBatchNode, create);
    REG(CCSpriteBatchNode, createWithTexture);
    REG(CCSpriteBatchNode, getTextureAtlas);
    REG(CCSpriteBatchNode, setTextureAtlas);
    REG(CCSpriteBatchNode, getDescendants);
    REG(CCSpriteBatchNode, increaseAtlasCapacity);
    REG(CCSpriteBatchNode, removeChildAtIndex);
    REG(CCSpriteBatchNode, getTexture);
    REG(CCSpriteBatchNode, setTexture);
    REG(CCSpriteBatchNode, getBlendFunc);
    REG(CCSpriteBatchNode, setBlendFunc);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCSprite");
    REG(CCSprite, getBatchNode);
    REG(CCSprite, getAtlasIndex);
    REG(CCSprite, setAtlasIndex);
    tolua_endmodule(L);

    engineClass<CCAtlasNode>(L, "CCAtlasNode", "CCNodeRGBA");
    tolua_beginmodule(L, "CCAtlasNode");
    REG(CCAtlasNode, create);
    REG(CCAtlasNode, updateAtlasValues);
    REG(CCAtlasNode, getTextureAtlas);
    REG(CCAtlasNode, setTextureAtlas);
    REG(CCAtlasNode, getQuadsToDraw);
    REG(CCAtlasNode, setQuadsToDraw);
    REG(CCAtlasNode, getTexture);
    REG(CCAtlasNode, setTexture);
    REG(CCAtlasNode, getBlendFunc);
    REG(CCAtlasNode, setBlendFunc);
    tolua_endmodule(L);

    engineClass<CCLabelAtlas>(L, "CCLabelAtlas", "CCAtlasNode");
    tolua_beginmodule(L, "CCLabelAtlas");
    REG(CCLabelAtlas, create);
    REG(CCLabelAtlas, setString);
    REG(CCLabelAtlas, getString);
    tolua_endmodule(L);

    engineClass<CCLabelBMFont>(L, "CCLabelBMFont", "CCSpriteBatchNode");
    tolua_beginmodule(L, "CCLabelBMFont");
    REG(CCLabelBMFont, create);
    tolua_function(L, "create", tolua_Cocos2d_CCLabelBMFont_create01);
    tolua_function(L, "create", tolua_Cocos2d_CCLabelBMFont_create02);
    REG(CCLabelBMFont, purgeCachedData);
    REG(CCLabelBMFont, setString);
    REG(CCLabelBMFont, getString);
    REG(CCLabelBMFont, setCString);
    REG(CCLabelBMFont, setAlignment);
    REG(CCLabelBMFont, setWidth);
    REG(CCLabelBMFont, setLineBreakWithoutSpace);
    REG(CCLabelBMFont, setFntFile);
    REG(CCLabelBMFont, getFntFile);
    REG(CCLabelBMFont, updateLabel);
    REG(CCLabelBMFont, createFontChars);
    REG_RGBA(CCLabelBMFont);
    tolua_variable(L, "__CCLabelProtocol__", tolua_get_CCLabelBMFont___CCLabelProtocol__, nullptr);
    tolua_endmodule(L);
}

}  // namespace bindings
