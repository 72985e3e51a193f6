// RichText and its elements. What a script passes is bounded here: places
// within the list, opacity a byte, font sizes and texts of sane size, the
// vertical space finite; anything else raises a Lua error.
#define BIND_UNIT CocoStudio
#include <cmath>
#include <cstring>

#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/gui/UIRichText.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using bindings::Args;
using bindings::pushObject;
using bindings::toInt;
using bindings::toNumber;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using bindings::toValue;

namespace {

constexpr double kMaxFontSize = 1024;
constexpr size_t kMaxTextBytes = 16384;
constexpr size_t kMaxPathBytes = 4096;
constexpr double kMaxVerticalSpace = 4096;

GLubyte checkedOpacity(lua_State* L, int n, const char* name) {
    const double v = toNumber(L, n);
    if (!(v >= 0 && v <= 255)) luaL_error(L, "%s: opacity %f is not within 0..255", name, v);
    return static_cast<GLubyte>(v);
}

const char* checkedText(lua_State* L, int n, size_t limit, const char* name, const char* what) {
    const char* text = toText(L, n);
    if (!text) text = "";
    if (std::strlen(text) > limit) luaL_error(L, "%s: the %s is longer than %d bytes", name, what, int(limit));
    return text;
}

// ---- the elements ----

int tolua_CocoStudio_RichElementText_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("RichElementText").number().value("const ccColor3B").number().text().text().number().end()) {
        return args.raise("create");
    }
    const GLubyte opacity = checkedOpacity(L, 4, "RichElementText.create");
    const char* text = checkedText(L, 5, kMaxTextBytes, "RichElementText.create", "text");
    const char* font = checkedText(L, 6, kMaxPathBytes, "RichElementText.create", "font name");
    const double size = toNumber(L, 7);
    if (!(size > 0 && size <= kMaxFontSize)) {
        return luaL_error(L, "RichElementText.create: font size %f is not within (0, %d]", size, int(kMaxFontSize));
    }
    return pushObject(
        L,
        RichElementText::create(toInt(L, 2), toValue<ccColor3B>(L, 3), opacity, text, font, static_cast<float>(size)),
        "RichElementText");
}

int tolua_CocoStudio_RichElementImage_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("RichElementImage").number().value("const ccColor3B").number().text().end()) {
        return args.raise("create");
    }
    const GLubyte opacity = checkedOpacity(L, 4, "RichElementImage.create");
    const char* path = checkedText(L, 5, kMaxPathBytes, "RichElementImage.create", "file path");
    return pushObject(L, RichElementImage::create(toInt(L, 2), toValue<ccColor3B>(L, 3), opacity, path),
                      "RichElementImage");
}

int tolua_CocoStudio_RichElementCustomNode_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("RichElementCustomNode").number().value("const ccColor3B").number().object("CCNode").end()) {
        return args.raise("create");
    }
    const GLubyte opacity = checkedOpacity(L, 4, "RichElementCustomNode.create");
    CCNode* node = toObject<CCNode>(L, 5);
    if (!node) return luaL_error(L, "RichElementCustomNode.create: the node is nil");
    return pushObject(L, RichElementCustomNode::create(toInt(L, 2), toValue<ccColor3B>(L, 3), opacity, node),
                      "RichElementCustomNode");
}

// ---- RichText ----

BIND_CREATE(RichText)
BIND_DESCRIPTION(RichText)
BIND_CALL(RichText, formatText)

int tolua_CocoStudio_RichText_pushBackElement00(lua_State* L) {
    Args args(L);
    if (!args.self("RichText").object("RichElement").end()) return args.raise("pushBackElement");
    RichElement* element = toObject<RichElement>(L, 2);
    if (!element) return luaL_error(L, "RichText:pushBackElement: the element is nil");
    toSelf<RichText>(L, "pushBackElement")->pushBackElement(element);
    return 0;
}

int tolua_CocoStudio_RichText_insertElement00(lua_State* L) {
    Args args(L);
    if (!args.self("RichText").object("RichElement").number().end()) return args.raise("insertElement");
    RichText* self = toSelf<RichText>(L, "insertElement");
    RichElement* element = toObject<RichElement>(L, 2);
    if (!element) return luaL_error(L, "RichText:insertElement: the element is nil");
    const double index = toNumber(L, 3);
    if (!(index >= 0 && index <= self->getElementCount()) || index != std::floor(index)) {
        return luaL_error(L, "RichText:insertElement: place %f is not within 0..%u", index, self->getElementCount());
    }
    self->insertElement(element, static_cast<int>(index));
    return 0;
}

int tolua_CocoStudio_RichText_removeElement00(lua_State* L) {
    Args args(L);
    if (!args.self("RichText").number().end()) return args.raise("removeElement");
    RichText* self = toSelf<RichText>(L, "removeElement");
    const double index = toNumber(L, 2);
    if (!(index >= 0 && index < self->getElementCount()) || index != std::floor(index)) {
        return luaL_error(L, "RichText:removeElement: element %f is not among the %u", index, self->getElementCount());
    }
    self->removeElement(static_cast<int>(index));
    return 0;
}

int tolua_CocoStudio_RichText_removeElement01(lua_State* L) {
    Args args(L);
    if (!args.self("RichText").object("RichElement").end()) return tolua_CocoStudio_RichText_removeElement00(L);
    toSelf<RichText>(L, "removeElement")->removeElement(toObject<RichElement>(L, 2));
    return 0;
}

int tolua_CocoStudio_RichText_setVerticalSpace00(lua_State* L) {
    Args args(L);
    if (!args.self("RichText").number().end()) return args.raise("setVerticalSpace");
    const double space = toNumber(L, 2);
    if (!(std::fabs(space) <= kMaxVerticalSpace)) {
        return luaL_error(L, "RichText:setVerticalSpace: %f is not within -%d..%d", space, int(kMaxVerticalSpace),
                          int(kMaxVerticalSpace));
    }
    toSelf<RichText>(L, "setVerticalSpace")->setVerticalSpace(static_cast<float>(space));
    return 0;
}

BIND_SET_BOOL(RichText, ignoreContentAdaptWithSize)
BIND_GET(RichText, "const RichText", getVerticalSpace)
BIND_GET(RichText, "const RichText", getElementCount)
BIND_GET(RichText, "const RichText", getLineCount)

}  // namespace

namespace bindings {

void openRichTextClasses(lua_State* L) {
    engineClass<RichElement>(L, "RichElement", "CCObject");
    engineClass<RichElementText>(L, "RichElementText", "RichElement");
    tolua_beginmodule(L, "RichElementText");
    REG(RichElementText, create);
    tolua_endmodule(L);
    engineClass<RichElementImage>(L, "RichElementImage", "RichElement");
    tolua_beginmodule(L, "RichElementImage");
    REG(RichElementImage, create);
    tolua_endmodule(L);
    engineClass<RichElementCustomNode>(L, "RichElementCustomNode", "RichElement");
    tolua_beginmodule(L, "RichElementCustomNode");
    REG(RichElementCustomNode, create);
    tolua_endmodule(L);

    engineClass<RichText>(L, "RichText", "Widget");
    tolua_beginmodule(L, "RichText");
    REG(RichText, create);
    REG(RichText, pushBackElement);
    REG(RichText, insertElement);
    REG(RichText, removeElement);
    tolua_function(L, "removeElement", tolua_CocoStudio_RichText_removeElement01);
    REG(RichText, setVerticalSpace);
    REG(RichText, getVerticalSpace);
    REG(RichText, formatText);
    REG(RichText, ignoreContentAdaptWithSize);
    REG(RichText, getElementCount);
    REG(RichText, getLineCount);
    REG(RichText, getDescription);
    tolua_endmodule(L);
}

}  // namespace bindings
