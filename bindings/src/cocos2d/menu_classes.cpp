// Menus: CCMenu, CCMenuItem with its script tap handler, and the label,
// sprite and image items. Each class after its base.
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCArray.h"
#include "engine/CCMenu.h"
#include "engine/CCMenuItem.h"
#include "engine/CCSpriteFrame.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;

namespace {

// ---- CCMenu ----

BIND_CREATE(CCMenu)

int tolua_Cocos2d_CCMenu_createWithArray00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenu").object("CCArray").end()) return args.raise("createWithArray");
    return pushObject(L, CCMenu::createWithArray(toObject<CCArray>(L, 2)), "CCMenu");
}

int tolua_Cocos2d_CCMenu_createWithItem00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenu").object("CCMenuItem").end()) return args.raise("createWithItem");
    return pushObject(L, CCMenu::createWithItem(toObject<CCMenuItem>(L, 2)), "CCMenu");
}

BIND_CALL(CCMenu, alignItemsVertically)
BIND_SET_FLOAT(CCMenu, alignItemsVerticallyWithPadding)
BIND_CALL(CCMenu, alignItemsHorizontally)
BIND_SET_FLOAT(CCMenu, alignItemsHorizontallyWithPadding)
BIND_SET_INT(CCMenu, setHandlerPriority)
BIND_GET(CCMenu, "CCMenu", isEnabled)
BIND_SET_BOOL(CCMenu, setEnabled)

// ---- CCMenuItem ----

BIND_CREATE(CCMenuItem)

int tolua_Cocos2d_CCMenuItem_registerScriptTapHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCMenuItem").function().end()) return args.raise("registerScriptTapHandler");
    CCMenuItem* self = toSelf<CCMenuItem>(L, "registerScriptTapHandler");
    self->registerScriptTapHandler(bindings::toHandler(L, 2));
    return 0;
}

BIND_CALL(CCMenuItem, unregisterScriptTapHandler)
BIND_GET(CCMenuItem, "const CCMenuItem", getScriptTapHandler)
BIND_CALL(CCMenuItem, activate)
BIND_CALL(CCMenuItem, selected)
BIND_CALL(CCMenuItem, unselected)
BIND_GET(CCMenuItem, "CCMenuItem", isEnabled)
BIND_SET_BOOL(CCMenuItem, setEnabled)
BIND_GET(CCMenuItem, "CCMenuItem", isSelected)
BIND_GET_COPY(CCMenuItem, "CCMenuItem", rect, "CCRect")

// ---- CCMenuItemLabel ----

int tolua_Cocos2d_CCMenuItemLabel_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemLabel").object("CCNode").end()) return args.raise("create");
    return pushObject(L, CCMenuItemLabel::create(toObject<CCNode>(L, 2)), "CCMenuItemLabel");
}

int tolua_Cocos2d_CCMenuItemLabel_setString00(lua_State* L) {
    Args args(L);
    if (!args.self("CCMenuItemLabel").text().end()) return args.raise("setString");
    const char* text = toText(L, 2);
    toSelf<CCMenuItemLabel>(L, "setString")->setString(text ? text : "");
    return 0;
}

BIND_GET_OBJECT(CCMenuItemLabel, getLabel, "CCNode")

int tolua_Cocos2d_CCMenuItemLabel_setLabel00(lua_State* L) {
    Args args(L);
    if (!args.self("CCMenuItemLabel").object("CCNode").end()) return args.raise("setLabel");
    toSelf<CCMenuItemLabel>(L, "setLabel")->setLabel(toObject<CCNode>(L, 2));
    return 0;
}

BIND_GET_VIEW(CCMenuItemLabel, "CCMenuItemLabel", getDisabledColor, "const ccColor3B")
BIND_SET_VALUE(CCMenuItemLabel, setDisabledColor, ccColor3B)

// ---- CCMenuItemSprite ----

int tolua_Cocos2d_CCMenuItemSprite_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemSprite").object("CCNode").object("CCNode").end()) return args.raise("create");
    CCMenuItemSprite* item = CCMenuItemSprite::create(toObject<CCNode>(L, 2), toObject<CCNode>(L, 3));
    return pushObject(L, item, "CCMenuItemSprite");
}

int tolua_Cocos2d_CCMenuItemSprite_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemSprite").object("CCNode").object("CCNode").object("CCNode").end()) {
        return tolua_Cocos2d_CCMenuItemSprite_create00(L);
    }
    CCMenuItemSprite* item =
        CCMenuItemSprite::create(toObject<CCNode>(L, 2), toObject<CCNode>(L, 3), toObject<CCNode>(L, 4));
    return pushObject(L, item, "CCMenuItemSprite");
}

#define SPRITE_IMAGE(get, set)                                                              \
    BIND_GET_OBJECT(CCMenuItemSprite, get, "CCNode")                                        \
    int tolua_Cocos2d_CCMenuItemSprite_##set##00(lua_State * L) {                           \
        Args args(L);                                                                       \
        if (!args.self("CCMenuItemSprite").object("CCNode").end()) return args.raise(#set); \
        toSelf<CCMenuItemSprite>(L, #set)->set(toObject<CCNode>(L, 2));                     \
        return 0;                                                                           \
    }
SPRITE_IMAGE(getNormalImage, setNormalImage)
SPRITE_IMAGE(getSelectedImage, setSelectedImage)
SPRITE_IMAGE(getDisabledImage, setDisabledImage)
#undef SPRITE_IMAGE

// ---- CCMenuItemImage ----

BIND_CREATE(CCMenuItemImage)

int tolua_Cocos2d_CCMenuItemImage_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemImage").text().text().end()) return tolua_Cocos2d_CCMenuItemImage_create00(L);
    return pushObject(L, CCMenuItemImage::create(toText(L, 2), toText(L, 3)), "CCMenuItemImage");
}

int tolua_Cocos2d_CCMenuItemImage_create02(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemImage").text().text().text().end()) return tolua_Cocos2d_CCMenuItemImage_create01(L);
    return pushObject(L, CCMenuItemImage::create(toText(L, 2), toText(L, 3), toText(L, 4)), "CCMenuItemImage");
}

BIND_SET_OBJECT(CCMenuItemImage, setNormalSpriteFrame, CCSpriteFrame)
BIND_SET_OBJECT(CCMenuItemImage, setSelectedSpriteFrame, CCSpriteFrame)
BIND_SET_OBJECT(CCMenuItemImage, setDisabledSpriteFrame, CCSpriteFrame)

// ---- CCMenuItemAtlasFont, CCMenuItemFont, CCMenuItemToggle ----

int tolua_Cocos2d_CCMenuItemAtlasFont_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemAtlasFont").text().text().number().number().number().end()) return args.raise("create");
    return pushObject(L,
                      CCMenuItemAtlasFont::create(toText(L, 2), toText(L, 3), bindings::toInt(L, 4),
                                                  bindings::toInt(L, 5), static_cast<char>(bindings::toInt(L, 6))),
                      "CCMenuItemAtlasFont");
}

int tolua_Cocos2d_CCMenuItemFont_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemFont").text().end()) return args.raise("create");
    return pushObject(L, CCMenuItemFont::create(toText(L, 2)), "CCMenuItemFont");
}

int tolua_Cocos2d_CCMenuItemFont_setFontSize00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemFont").number().end()) return args.raise("setFontSize");
    CCMenuItemFont::setFontSize(bindings::toUInt32(L, 2));
    return 0;
}

int tolua_Cocos2d_CCMenuItemFont_fontSize00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemFont").end()) return args.raise("fontSize");
    return bindings::push(L, CCMenuItemFont::fontSize());
}

int tolua_Cocos2d_CCMenuItemFont_setFontName00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemFont").text().end()) return args.raise("setFontName");
    CCMenuItemFont::setFontName(toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCMenuItemFont_fontName00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemFont").end()) return args.raise("fontName");
    return bindings::push(L, CCMenuItemFont::fontName());
}

int tolua_Cocos2d_CCMenuItemFont_setFontSizeObj00(lua_State* L) {
    Args args(L);
    if (!args.self("CCMenuItemFont").number().end()) return args.raise("setFontSizeObj");
    toSelf<CCMenuItemFont>(L, "setFontSizeObj")->setFontSizeObj(bindings::toUInt32(L, 2));
    return 0;
}

BIND_GET(CCMenuItemFont, "CCMenuItemFont", fontSizeObj)
BIND_SET_TEXT(CCMenuItemFont, setFontNameObj)
BIND_GET(CCMenuItemFont, "CCMenuItemFont", fontNameObj)

int tolua_Cocos2d_CCMenuItemToggle_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemToggle").end()) return args.raise("create");
    return pushObject(L, CCMenuItemToggle::create(), "CCMenuItemToggle");
}

// create(item): the engine's createWithItem as its Lua support names it.
int tolua_Cocos2d_CCMenuItemToggle_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCMenuItemToggle").object("CCMenuItem").end()) return tolua_Cocos2d_CCMenuItemToggle_create00(L);
    return pushObject(L, CCMenuItemToggle::create(toObject<CCMenuItem>(L, 2)), "CCMenuItemToggle");
}

int tolua_Cocos2d_CCMenuItemToggle_setSelectedIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCMenuItemToggle").number().end()) return args.raise("setSelectedIndex");
    toSelf<CCMenuItemToggle>(L, "setSelectedIndex")->setSelectedIndex(bindings::toUInt32(L, 2));
    return 0;
}

BIND_SET_OBJECT(CCMenuItemToggle, addSubItem, CCMenuItem)
BIND_GET_OBJECT(CCMenuItemToggle, selectedItem, "CCMenuItem")
BIND_GET(CCMenuItemToggle, "CCMenuItemToggle", getSelectedIndex)
BIND_GET_OBJECT(CCMenuItemToggle, getSubItems, "CCArray")
BIND_SET_OBJECT(CCMenuItemToggle, setSubItems, CCArray)

}  // namespace

namespace bindings {

void openMenuClasses(lua_State* L) {
    engineClass<CCMenu>(L, "CCMenu", "CCLayerRGBA");
    tolua_beginmodule(L, "CCMenu");
    REG(CCMenu, create);
    REG(CCMenu, createWithArray);
    REG(CCMenu, createWithItem);
    REG(CCMenu, alignItemsVertically);
    REG(CCMenu, alignItemsVerticallyWithPadding);
    REG(CCMenu, alignItemsHorizontally);
    REG(CCMenu, alignItemsHorizontallyWithPadding);
    REG(CCMenu, setHandlerPriority);
    REG(CCMenu, isEnabled);
    REG(CCMenu, setEnabled);
    tolua_endmodule(L);

    engineClass<CCMenuItem>(L, "CCMenuItem", "CCNodeRGBA");
    tolua_beginmodule(L, "CCMenuItem");
    REG(CCMenuItem, create);
    REG(CCMenuItem, registerScriptTapHandler);
    REG(CCMenuItem, unregisterScriptTapHandler);
    REG(CCMenuItem, getScriptTapHandler);
    REG(CCMenuItem, activate);
    REG(CCMenuItem, selected);
    REG(CCMenuItem, unselected);
    REG(CCMenuItem, isEnabled);
    REG(CCMenuItem, setEnabled);
    REG(CCMenuItem, isSelected);
    REG(CCMenuItem, rect);
    tolua_endmodule(L);

    engineClass<CCMenuItemLabel>(L, "CCMenuItemLabel", "CCMenuItem");
    tolua_beginmodule(L, "CCMenuItemLabel");
    REG(CCMenuItemLabel, create);
    REG(CCMenuItemLabel, setString);
    REG(CCMenuItemLabel, getLabel);
    REG(CCMenuItemLabel, setLabel);
    REG(CCMenuItemLabel, getDisabledColor);
    REG(CCMenuItemLabel, setDisabledColor);
    tolua_endmodule(L);

    engineClass<CCMenuItemSprite>(L, "CCMenuItemSprite", "CCMenuItem");
    tolua_beginmodule(L, "CCMenuItemSprite");
    REG(CCMenuItemSprite, create);
    tolua_function(L, "create", tolua_Cocos2d_CCMenuItemSprite_create01);
    REG(CCMenuItemSprite, getNormalImage);
    REG(CCMenuItemSprite, setNormalImage);
    REG(CCMenuItemSprite, getSelectedImage);
    REG(CCMenuItemSprite, setSelectedImage);
    REG(CCMenuItemSprite, getDisabledImage);
    REG(CCMenuItemSprite, setDisabledImage);
    tolua_endmodule(L);

    engineClass<CCMenuItemImage>(L, "CCMenuItemImage", "CCMenuItemSprite");
    tolua_beginmodule(L, "CCMenuItemImage");
    REG(CCMenuItemImage, create);
    tolua_function(L, "create", tolua_Cocos2d_CCMenuItemImage_create01);
    tolua_function(L, "create", tolua_Cocos2d_CCMenuItemImage_create02);
    REG(CCMenuItemImage, setNormalSpriteFrame);
    REG(CCMenuItemImage, setSelectedSpriteFrame);
    REG(CCMenuItemImage, setDisabledSpriteFrame);
    tolua_endmodule(L);

    engineClass<CCMenuItemAtlasFont>(L, "CCMenuItemAtlasFont", "CCMenuItemLabel");
    tolua_beginmodule(L, "CCMenuItemAtlasFont");
    REG(CCMenuItemAtlasFont, create);
    tolua_endmodule(L);

    engineClass<CCMenuItemFont>(L, "CCMenuItemFont", "CCMenuItemLabel");
    tolua_beginmodule(L, "CCMenuItemFont");
    REG(CCMenuItemFont, create);
    REG(CCMenuItemFont, setFontSize);
    REG(CCMenuItemFont, fontSize);
    REG(CCMenuItemFont, setFontName);
    REG(CCMenuItemFont, fontName);
    REG(CCMenuItemFont, setFontSizeObj);
    REG(CCMenuItemFont, fontSizeObj);
    REG(CCMenuItemFont, setFontNameObj);
    REG(CCMenuItemFont, fontNameObj);
    tolua_endmodule(L);

    engineClass<CCMenuItemToggle>(L, "CCMenuItemToggle", "CCMenuItem");
    tolua_beginmodule(L, "CCMenuItemToggle");
    REG(CCMenuItemToggle, create);
    tolua_function(L, "create", tolua_Cocos2d_CCMenuItemToggle_create01);
    REG(CCMenuItemToggle, addSubItem);
    REG(CCMenuItemToggle, selectedItem);
    REG(CCMenuItemToggle, getSelectedIndex);
    REG(CCMenuItemToggle, setSelectedIndex);
    REG(CCMenuItemToggle, getSubItems);
    REG(CCMenuItemToggle, setSubItems);
    tolua_endmodule(L);
}

}  // namespace bindings
