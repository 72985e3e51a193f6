// The scrolling containers: ScrollView, ListView and PageView, with the
// focus-cancel and direct-touch settings and their script listeners.
#define BIND_UNIT CocoStudio
#include "widget_listener.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/gui/UIListView.h"
#include "engine/gui/UIPageView.h"
#include "engine/gui/UIScrollView.h"

using namespace cocos2d;
using namespace cocos2d::ui;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;

namespace {

// (time, attenuated)
#define BIND_SCROLL_TO(method)                                                             \
    int BIND_NAME(ScrollView, method)(lua_State * L) {                                     \
        Args args(L);                                                                      \
        if (!args.self("ScrollView").number().boolean().end()) return args.raise(#method); \
        toSelf<ScrollView>(L, #method)->method(toFloat(L, 2), bindings::toBool(L, 3));     \
        return 0;                                                                          \
    }

// (percent, time, attenuated)
#define BIND_SCROLL_TO_PERCENT(method)                                                                \
    int BIND_NAME(ScrollView, method)(lua_State * L) {                                                \
        Args args(L);                                                                                 \
        if (!args.self("ScrollView").number().number().boolean().end()) return args.raise(#method);   \
        toSelf<ScrollView>(L, #method)->method(toFloat(L, 2), toFloat(L, 3), bindings::toBool(L, 4)); \
        return 0;                                                                                     \
    }

// ---- ScrollView ----

BIND_CREATE(ScrollView)
BIND_DESCRIPTION(ScrollView)
BIND_SET_ENUM(ScrollView, setDirection, SCROLLVIEW_DIR)
BIND_GET(ScrollView, "const ScrollView", getDirection)
BIND_GET_OBJECT(ScrollView, getInnerContainer, "ScrollInnerContainer")
BIND_SCROLL_TO(scrollToBottom)
BIND_SCROLL_TO(scrollToTop)
BIND_SCROLL_TO(scrollToLeft)
BIND_SCROLL_TO(scrollToRight)
BIND_SCROLL_TO(scrollToTopLeft)
BIND_SCROLL_TO(scrollToTopRight)
BIND_SCROLL_TO(scrollToBottomLeft)
BIND_SCROLL_TO(scrollToBottomRight)
BIND_SCROLL_TO_PERCENT(scrollToPercentVertical)
BIND_SCROLL_TO_PERCENT(scrollToPercentHorizontal)
BIND_CALL(ScrollView, jumpToBottom)
BIND_CALL(ScrollView, jumpToTop)
BIND_CALL(ScrollView, jumpToLeft)
BIND_CALL(ScrollView, jumpToRight)
BIND_CALL(ScrollView, jumpToTopLeft)
BIND_CALL(ScrollView, jumpToTopRight)
BIND_CALL(ScrollView, jumpToBottomLeft)
BIND_CALL(ScrollView, jumpToBottomRight)
BIND_SET_FLOAT(ScrollView, jumpToPercentVertical)
BIND_SET_FLOAT(ScrollView, jumpToPercentHorizontal)
BIND_SET_VALUE(ScrollView, jumpToPercentBothDirection, CCPoint)
BIND_SET_VALUE(ScrollView, setInnerContainerSize, CCSize)
BIND_GET_VIEW(ScrollView, "const ScrollView", getInnerContainerSize, "const CCSize")
BIND_SET_BOOL(ScrollView, setBounceEnabled)
BIND_GET(ScrollView, "const ScrollView", isBounceEnabled)
BIND_SET_BOOL(ScrollView, setInertiaScrollEnabled)
BIND_GET(ScrollView, "const ScrollView", isInertiaScrollEnabled)
BIND_SET_ENUM(ScrollView, setLayoutType, LayoutType)
BIND_GET(ScrollView, "const ScrollView", getLayoutType)
BIND_GET(ScrollView, "const ScrollView", getChildrenCount)
BIND_SET_INT(ScrollView, setChildFocusCancelOffset)
BIND_SET_VALUE(ScrollView, setChildFocusCancelOffsetPoint, CCPoint)
BIND_CALL(ScrollView, checkChildrenVisibility)
BIND_SET_BOOL(ScrollView, setDirtectTouchDirection)
BIND_LISTENER(ScrollView, addEventListenerScrollView, SEL_ScrollViewEvent, onScrollView, "__scrollViewEventListener")

int tolua_CocoStudio_ScrollView_scrollToPercentBothDirection00(lua_State* L) {
    Args args(L);
    if (!args.self("ScrollView").value("const CCPoint").number().boolean().end()) {
        return args.raise("scrollToPercentBothDirection");
    }
    toSelf<ScrollView>(L, "scrollToPercentBothDirection")
        ->scrollToPercentBothDirection(bindings::toValue<CCPoint>(L, 2), toFloat(L, 3), bindings::toBool(L, 4));
    return 0;
}

// The scroll interface the view is as well: a view that dies with the view.
template <class T>
int getScrollInterface(lua_State* L) {
    T* self = bindings::toObject<T>(L, 1);
    if (!self) bindings::invalidSelfVariable(L, "__UIScrollInterface__");
    return bindings::pushView(L, self, *static_cast<UIScrollInterface*>(self), "UIScrollInterface");
}

// ---- ListView ----

BIND_CREATE(ListView)
BIND_DESCRIPTION(ListView)
BIND_CALL(ListView, pushBackDefaultItem)
BIND_SET_INT(ListView, insertDefaultItem)
BIND_CALL(ListView, removeLastItem)
BIND_SET_INT(ListView, removeItem)
BIND_CALL(ListView, removeAllItems)
BIND_GET_OBJECT(ListView, getItems, "const CCArray")
BIND_SET_ENUM(ListView, setGravity, ListViewGravity)
BIND_SET_FLOAT(ListView, setItemsMargin)
BIND_GET(ListView, "const ListView", getItemsMargin)
BIND_CALL(ListView, refreshView)
BIND_CALL(ListView, requestRefreshView)
BIND_GET(ListView, "const ListView", getCurSelectedIndex)
BIND_LISTENER(ListView, addEventListenerListView, SEL_ListViewEvent, onListView, "__listViewEventListener")

int tolua_CocoStudio_ListView_setItemModel00(lua_State* L) {
    Args args(L);
    if (!args.self("ListView").object("Widget").end()) return args.raise("setItemModel");
    toSelf<ListView>(L, "setItemModel")->setItemModel(toObject<Widget>(L, 2));
    return 0;
}

int tolua_CocoStudio_ListView_pushBackCustomItem00(lua_State* L) {
    Args args(L);
    if (!args.self("ListView").object("Widget").end()) return args.raise("pushBackCustomItem");
    toSelf<ListView>(L, "pushBackCustomItem")->pushBackCustomItem(toObject<Widget>(L, 2));
    return 0;
}

int tolua_CocoStudio_ListView_insertCustomItem00(lua_State* L) {
    Args args(L);
    if (!args.self("ListView").object("Widget").number().end()) return args.raise("insertCustomItem");
    toSelf<ListView>(L, "insertCustomItem")->insertCustomItem(toObject<Widget>(L, 2), toInt(L, 3));
    return 0;
}

int tolua_CocoStudio_ListView_getItem00(lua_State* L) {
    Args args(L);
    if (!args.self("ListView").number().end()) return args.raise("getItem");
    return pushObject(L, toSelf<ListView>(L, "getItem")->getItem(bindings::toUInt32(L, 2)), "Widget");
}

// -1 for a widget not in the list.
int tolua_CocoStudio_ListView_getIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("const ListView").object("Widget").end()) return args.raise("getIndex");
    const unsigned index = toSelf<const ListView>(L, "getIndex")->getIndex(toObject<Widget>(L, 2));
    return push(L, index == CC_INVALID_INDEX ? -1 : static_cast<int>(index));
}

// ---- PageView ----

BIND_CREATE(PageView)
BIND_DESCRIPTION(PageView)
BIND_SET_INT(PageView, scrollToPage)
BIND_GET(PageView, "const PageView", getCurPageIndex)
BIND_GET_OBJECT(PageView, getPages, "const CCArray")
BIND_SET_INT(PageView, removePageAtIndex)
BIND_CALL(PageView, removeAllPages)
BIND_SET_INT(PageView, setChildFocusCancelOffset)
BIND_SET_VALUE(PageView, setChildFocusCancelOffsetLimit, CCPoint)
BIND_LISTENER(PageView, addEventListenerPageView, SEL_PageViewEvent, onPageView, "__pageViewEventListener")

int tolua_CocoStudio_PageView_getPage00(lua_State* L) {
    Args args(L);
    if (!args.self("PageView").number().end()) return args.raise("getPage");
    return pushObject(L, toSelf<PageView>(L, "getPage")->getPage(toInt(L, 2)), "Layout");
}

int tolua_CocoStudio_PageView_addWidgetToPage00(lua_State* L) {
    Args args(L);
    if (!args.self("PageView").object("Widget").number().boolean().end()) return args.raise("addWidgetToPage");
    toSelf<PageView>(L, "addWidgetToPage")
        ->addWidgetToPage(toObject<Widget>(L, 2), toInt(L, 3), bindings::toBool(L, 4));
    return 0;
}

int tolua_CocoStudio_PageView_addPage00(lua_State* L) {
    Args args(L);
    if (!args.self("PageView").object("Layout").end()) return args.raise("addPage");
    toSelf<PageView>(L, "addPage")->addPage(toObject<Layout>(L, 2));
    return 0;
}

int tolua_CocoStudio_PageView_insertPage00(lua_State* L) {
    Args args(L);
    if (!args.self("PageView").object("Layout").number().end()) return args.raise("insertPage");
    toSelf<PageView>(L, "insertPage")->insertPage(toObject<Layout>(L, 2), toInt(L, 3));
    return 0;
}

int tolua_CocoStudio_PageView_removePage00(lua_State* L) {
    Args args(L);
    if (!args.self("PageView").object("Layout").end()) return args.raise("removePage");
    toSelf<PageView>(L, "removePage")->removePage(toObject<Layout>(L, 2));
    return 0;
}

}  // namespace

namespace bindings {

void openScrollClasses(lua_State* L) {
    engineClass<ScrollView>(L, "ScrollView", "Layout");
    tolua_beginmodule(L, "ScrollView");
    REG(ScrollView, create);
    REG(ScrollView, setDirection);
    REG(ScrollView, getDirection);
    REG(ScrollView, getInnerContainer);
    REG(ScrollView, scrollToBottom);
    REG(ScrollView, scrollToTop);
    REG(ScrollView, scrollToLeft);
    REG(ScrollView, scrollToRight);
    REG(ScrollView, scrollToTopLeft);
    REG(ScrollView, scrollToTopRight);
    REG(ScrollView, scrollToBottomLeft);
    REG(ScrollView, scrollToBottomRight);
    REG(ScrollView, scrollToPercentVertical);
    REG(ScrollView, scrollToPercentHorizontal);
    REG(ScrollView, scrollToPercentBothDirection);
    REG(ScrollView, jumpToBottom);
    REG(ScrollView, jumpToTop);
    REG(ScrollView, jumpToLeft);
    REG(ScrollView, jumpToRight);
    REG(ScrollView, jumpToTopLeft);
    REG(ScrollView, jumpToTopRight);
    REG(ScrollView, jumpToBottomLeft);
    REG(ScrollView, jumpToBottomRight);
    REG(ScrollView, jumpToPercentVertical);
    REG(ScrollView, jumpToPercentHorizontal);
    REG(ScrollView, jumpToPercentBothDirection);
    REG(ScrollView, setInnerContainerSize);
    REG(ScrollView, getInnerContainerSize);
    REG(ScrollView, addEventListenerScrollView);
    REG(ScrollView, setBounceEnabled);
    REG(ScrollView, isBounceEnabled);
    REG(ScrollView, setInertiaScrollEnabled);
    REG(ScrollView, isInertiaScrollEnabled);
    REG(ScrollView, setLayoutType);
    REG(ScrollView, getLayoutType);
    REG(ScrollView, getChildrenCount);
    REG(ScrollView, getDescription);
    REG(ScrollView, setChildFocusCancelOffset);
    REG(ScrollView, setChildFocusCancelOffsetPoint);
    REG(ScrollView, checkChildrenVisibility);
    REG(ScrollView, setDirtectTouchDirection);
    tolua_variable(L, "__UIScrollInterface__", getScrollInterface<ScrollView>, nullptr);
    tolua_endmodule(L);

    engineClass<ListView>(L, "ListView", "ScrollView");
    tolua_beginmodule(L, "ListView");
    REG(ListView, create);
    REG(ListView, setItemModel);
    REG(ListView, pushBackDefaultItem);
    REG(ListView, insertDefaultItem);
    REG(ListView, pushBackCustomItem);
    REG(ListView, insertCustomItem);
    REG(ListView, removeLastItem);
    REG(ListView, removeItem);
    REG(ListView, removeAllItems);
    REG(ListView, getItem);
    REG(ListView, getItems);
    REG(ListView, getIndex);
    REG(ListView, setGravity);
    REG(ListView, setItemsMargin);
    REG(ListView, getItemsMargin);
    REG(ListView, refreshView);
    REG(ListView, requestRefreshView);
    REG(ListView, getCurSelectedIndex);
    REG(ListView, addEventListenerListView);
    REG(ListView, getDescription);
    tolua_endmodule(L);

    engineClass<PageView>(L, "PageView", "Layout");
    tolua_beginmodule(L, "PageView");
    REG(PageView, create);
    REG(PageView, addWidgetToPage);
    REG(PageView, addPage);
    REG(PageView, insertPage);
    REG(PageView, removePage);
    REG(PageView, removePageAtIndex);
    REG(PageView, removeAllPages);
    REG(PageView, scrollToPage);
    REG(PageView, getCurPageIndex);
    REG(PageView, getPages);
    REG(PageView, getPage);
    REG(PageView, addEventListenerPageView);
    REG(PageView, getDescription);
    REG(PageView, setChildFocusCancelOffset);
    REG(PageView, setChildFocusCancelOffsetLimit);
    tolua_variable(L, "__UIScrollInterface__", getScrollInterface<PageView>, nullptr);
    tolua_endmodule(L);
}

}  // namespace bindings
