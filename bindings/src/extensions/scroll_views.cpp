// The extensions' scroll and table views for scripts: CCScrollView,
// CCTableView and CCTableViewCell, with the kCCScrollViewDirection* and
// kCCTableViewFill* globals and the handler kinds as class constants.
//
// A script's table (CCTableView:create(size)) is its own data source: its
// handlers of kind kNumberOfCellsInTableView (called with the table; answers
// the count), kTableCellSizeForIndex (table, index; answers height, width)
// and kTableCellSizeAtIndex (table, index; answers the cell) are asked as the
// table lays out and scrolls. An answer that is not a number counts as 0, a
// size that is not two numbers as no size, a cell that is not a
// CCTableViewCell as none.
#include <cmath>

#include "bindings/classes.h"
#include "bindings/shapes.h"
#include "engine/CCArray.h"
#include "engine/CCDouble.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/extensions/CCScrollView.h"
#include "engine/extensions/CCTableView.h"
#include "engine/lua/CCLuaEngine.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::pushObject;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toValue;

namespace {

// The table a script makes: the data source is its own script handlers.
class ScriptTableView : public CCTableView, public CCTableViewDataSource {
public:
    static ScriptTableView* create(CCSize size, CCNode* container) {
        auto* table = new ScriptTableView();
        if (!table->initWithViewSize(size, container)) {
            delete table;
            return nullptr;
        }
        table->autorelease();
        table->setDataSource(table);
        table->updateCellPositions();
        table->updateContentSize();
        return table;
    }

    CCSize tableCellSizeForIndex(CCTableView*, unsigned int idx) override {
        CCArray* results = ask(kTableCellSizeForIndex, &idx, 2);
        // The answers come last first: (height, width) gives width, height.
        if (!results || results->count() != 2) return CCSizeZero;
        return CCSize(length(results->objectAtIndex(0)), length(results->objectAtIndex(1)));
    }

    CCTableViewCell* tableCellAtIndex(CCTableView*, unsigned int idx) override {
        CCArray* results = ask(kTableCellSizeAtIndex, &idx, 1);
        if (!results || results->count() != 1) return nullptr;
        return dynamic_cast<CCTableViewCell*>(results->objectAtIndex(0));
    }

    unsigned int numberOfCellsInTableView(CCTableView*) override {
        CCArray* results = ask(kNumberOfCellsInTableView, nullptr, 1);
        auto* n = results && results->count() == 1 ? dynamic_cast<CCDouble*>(results->objectAtIndex(0)) : nullptr;
        return n ? luaNumberToUInt32(n->getValue()) : 0;
    }

private:
    // The handler's answers (an autoreleased array), or null without one.
    CCArray* ask(int kind, const unsigned int* idx, int answers) {
        const CCScriptHandlerRef* handler = scriptHandlerRef(kind);
        CCScriptEngineProtocol* engine = handler ? handler->engine() : nullptr;
        if (!engine || engine->getScriptType() != kScriptTypeLua) return nullptr;
        CCLuaStack* stack = static_cast<CCLuaEngine*>(engine)->getLuaStack();
        stack->pushCCObject(this, "CCTableView");
        if (idx) lua_pushnumber(stack->getLuaState(), *idx);
        CCArray* results = CCArray::createWithCapacity(answers);
        return stack->executeFunctionReturnArray(handler->get(), idx ? 2 : 1, answers, results) ? results : nullptr;
    }

    static float length(CCObject* answer) {
        auto* n = dynamic_cast<CCDouble*>(answer);
        const double v = n ? n->getValue() : 0;
        return std::isfinite(v) && v > 0 ? static_cast<float>(v) : 0.0f;
    }
};

// An index from a script: a negative or fractional-free NaN is no index.
unsigned int toIndex(lua_State* L, int n) {
    const double v = bindings::toNumber(L, n);
    return std::isnan(v) || v < 0 ? CC_INVALID_INDEX : luaNumberToUInt32(v);
}

// ---- CCScrollView ----

// create() or create(size[, container])
int tolua_Cocos2d_CCScrollView_create00(lua_State* L) {
    Args plain(L);
    if (plain.cls("CCScrollView").end()) return pushObject(L, CCScrollView::create(), "CCScrollView");
    Args args(L);
    if (!args.cls("CCScrollView").value("const CCSize").optObject("CCNode").end()) return args.raise("create");
    return pushObject(L, CCScrollView::create(toValue<CCSize>(L, 2), toObject<CCNode>(L, 3)), "CCScrollView");
}

BIND_GET_COPY(CCScrollView, "CCScrollView", getViewSize, "CCSize")
BIND_SET_VALUE(CCScrollView, setViewSize, CCSize)
BIND_GET_OBJECT(CCScrollView, getContainer, "CCNode")
BIND_SET_OBJECT(CCScrollView, setContainer, CCNode)
BIND_GET_COPY(CCScrollView, "CCScrollView", getContentOffset, "CCPoint")
BIND_GET_COPY(CCScrollView, "CCScrollView", minContainerOffset, "CCPoint")
BIND_GET_COPY(CCScrollView, "CCScrollView", maxContainerOffset, "CCPoint")
BIND_GET(CCScrollView, "CCScrollView", getZoomScale)
BIND_GET(CCScrollView, "CCScrollView", isDragging)
BIND_GET(CCScrollView, "CCScrollView", isTouchMoved)
BIND_GET(CCScrollView, "CCScrollView", isBounceable)
BIND_SET_BOOL(CCScrollView, setBounceable)
BIND_GET(CCScrollView, "CCScrollView", isClippingToBounds)
BIND_SET_BOOL(CCScrollView, setClippingToBounds)

// The direction as a signed number (none is -1).
int tolua_Cocos2d_CCScrollView_getDirection00(lua_State* L) {
    return bindings::getter<CCScrollView>(L, "getDirection", "CCScrollView",
                                          [](CCScrollView* s) { return static_cast<int>(s->getDirection()); });
}

// setContentOffset(offset[, animated])
int tolua_Cocos2d_CCScrollView_setContentOffset00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").value("const CCPoint").optBoolean().end()) return args.raise("setContentOffset");
    toSelf<CCScrollView>(L, "setContentOffset")->setContentOffset(toValue<CCPoint>(L, 2), bindings::toBool(L, 3));
    return 0;
}

int tolua_Cocos2d_CCScrollView_setContentOffsetInDuration00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").value("const CCPoint").number().end()) {
        return args.raise("setContentOffsetInDuration");
    }
    toSelf<CCScrollView>(L, "setContentOffsetInDuration")
        ->setContentOffsetInDuration(toValue<CCPoint>(L, 2), toFloat(L, 3));
    return 0;
}

// setZoomScale(scale[, animated])
int tolua_Cocos2d_CCScrollView_setZoomScale00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").number().optBoolean().end()) return args.raise("setZoomScale");
    CCScrollView* self = toSelf<CCScrollView>(L, "setZoomScale");
    if (lua_gettop(L) >= 3) {
        self->setZoomScale(toFloat(L, 2), bindings::toBool(L, 3));
    } else {
        self->setZoomScale(toFloat(L, 2));
    }
    return 0;
}

int tolua_Cocos2d_CCScrollView_setZoomScaleInDuration00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").number().number().end()) return args.raise("setZoomScaleInDuration");
    toSelf<CCScrollView>(L, "setZoomScaleInDuration")->setZoomScaleInDuration(toFloat(L, 2), toFloat(L, 3));
    return 0;
}

// A direction that is none of the four is ignored.
int tolua_Cocos2d_CCScrollView_setDirection00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").number().end()) return args.raise("setDirection");
    toSelf<CCScrollView>(L, "setDirection")->setDirection(static_cast<CCScrollViewDirection>(toInt(L, 2)));
    return 0;
}

int tolua_Cocos2d_CCScrollView_isNodeVisible00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").object("CCNode").end()) return args.raise("isNodeVisible");
    return push(L, toSelf<CCScrollView>(L, "isNodeVisible")->isNodeVisible(toObject<CCNode>(L, 2)));
}

int tolua_Cocos2d_CCScrollView_pause00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").optObject("CCObject").end()) return args.raise("pause");
    toSelf<CCScrollView>(L, "pause")->pause(toObject<CCObject>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCScrollView_resume00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").optObject("CCObject").end()) return args.raise("resume");
    toSelf<CCScrollView>(L, "resume")->resume(toObject<CCObject>(L, 2));
    return 0;
}

// A handler kind: one of the table view's (a plain scroll view calls the
// scroll and zoom kinds only).
int handlerKind(lua_State* L, int n, const char* name) {
    const int kind = toInt(L, n);
    if (kind < CCTableView::kTableViewScroll || kind > CCTableView::kNumberOfCellsInTableView) {
        luaL_error(L, "CCScrollView:%s: no handler kind %d", name, kind);
    }
    return kind;
}

// registerScriptHandler(handler, kind); with the handler alone it is the
// node's event handler, as on any node, so the class's own form does not
// hide it.
int tolua_Cocos2d_CCScrollView_registerScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").function().number().end()) {
        Args node(L);
        if (!node.self("CCScrollView").function().end()) return args.raise("registerScriptHandler");
        toSelf<CCScrollView>(L, "registerScriptHandler")->CCNode::registerScriptHandler(bindings::toHandler(L, 2));
        return 0;
    }
    CCScrollView* self = toSelf<CCScrollView>(L, "registerScriptHandler");
    const int kind = handlerKind(L, 3, "registerScriptHandler");
    self->registerScriptHandler(bindings::toHandler(L, 2), kind);
    return 0;
}

// unregisterScriptHandler(kind); without a kind, the node's event handler.
int tolua_Cocos2d_CCScrollView_unregisterScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").number().end()) {
        Args node(L);
        if (!node.self("CCScrollView").end()) return args.raise("unregisterScriptHandler");
        toSelf<CCScrollView>(L, "unregisterScriptHandler")->CCNode::unregisterScriptHandler();
        return 0;
    }
    toSelf<CCScrollView>(L, "unregisterScriptHandler")
        ->unregisterScriptHandler(handlerKind(L, 2, "unregisterScriptHandler"));
    return 0;
}

// getScriptHandler(kind); without a kind, the node's event handler.
int tolua_Cocos2d_CCScrollView_getScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScrollView").number().end()) {
        Args node(L);
        if (!node.self("CCScrollView").end()) return args.raise("getScriptHandler");
        return push(L, toSelf<CCScrollView>(L, "getScriptHandler")->CCNode::getScriptHandler());
    }
    return push(L, toSelf<CCScrollView>(L, "getScriptHandler")->getScriptHandler(handlerKind(L, 2, "getScriptHandler")));
}

// ---- CCTableView ----

// create(size[, container]): the script's handlers are its data source.
int tolua_Cocos2d_CCTableView_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTableView").value("const CCSize").optObject("CCNode").end()) return args.raise("create");
    return pushObject(L, ScriptTableView::create(toValue<CCSize>(L, 2), toObject<CCNode>(L, 3)), "CCTableView");
}

BIND_CALL(CCTableView, reloadData)
BIND_GET_OBJECT(CCTableView, dequeueCell, "CCTableViewCell")
BIND_GET(CCTableView, "CCTableView", getVerticalFillOrder)
BIND_CALL(CCTableView, unregisterAllScriptHandler)

// The three index operations and cellAtIndex: a negative index is none.
#define BIND_INDEX_CALL(method)                                                         \
    int BIND_NAME(CCTableView, method)(lua_State * L) {                                 \
        Args args(L);                                                                   \
        if (!args.self("CCTableView").number().end()) return args.raise(#method);       \
        toSelf<CCTableView>(L, #method)->method(toIndex(L, 2));                         \
        return 0;                                                                       \
    }
BIND_INDEX_CALL(updateCellAtIndex)
BIND_INDEX_CALL(insertCellAtIndex)
BIND_INDEX_CALL(removeCellAtIndex)

int tolua_Cocos2d_CCTableView_cellAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTableView").number().end()) return args.raise("cellAtIndex");
    return pushObject(L, toSelf<CCTableView>(L, "cellAtIndex")->cellAtIndex(toIndex(L, 2)), "CCTableViewCell");
}

int tolua_Cocos2d_CCTableView_setVerticalFillOrder00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTableView").number().end()) return args.raise("setVerticalFillOrder");
    toSelf<CCTableView>(L, "setVerticalFillOrder")
        ->setVerticalFillOrder(static_cast<CCTableViewVerticalFillOrder>(toInt(L, 2)));
    return 0;
}

// ---- CCTableViewCell ----

// CCTableViewCell:new(): the script holds the one reference (and usually
// hands it to the autorelease pool at once).
int tolua_Cocos2d_CCTableViewCell_new00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTableViewCell").end()) return args.raise("new");
    auto* cell = new CCTableViewCell();
    cell->init();
    toluafix_add_script_retains(L, cell, 1);
    return pushObject(L, cell, "CCTableViewCell");
}

BIND_CREATE(CCTableViewCell)
BIND_GET(CCTableViewCell, "CCTableViewCell", getIdx)
BIND_GET(CCTableViewCell, "CCTableViewCell", getObjectID)
BIND_CALL(CCTableViewCell, reset)

int tolua_Cocos2d_CCTableViewCell_setIdx00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTableViewCell").number().end()) return args.raise("setIdx");
    toSelf<CCTableViewCell>(L, "setIdx")->setIdx(toIndex(L, 2));
    return 0;
}

int tolua_Cocos2d_CCTableViewCell_setObjectID00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTableViewCell").number().end()) return args.raise("setObjectID");
    toSelf<CCTableViewCell>(L, "setObjectID")->setObjectID(toIndex(L, 2));
    return 0;
}

constexpr bindings::Constant kGlobals[] = {
    BIND_CONSTANT(kCCScrollViewDirectionNone),  BIND_CONSTANT(kCCScrollViewDirectionHorizontal),
    BIND_CONSTANT(kCCScrollViewDirectionVertical), BIND_CONSTANT(kCCScrollViewDirectionBoth),
    BIND_CONSTANT(kCCTableViewFillTopDown),     BIND_CONSTANT(kCCTableViewFillBottomUp),
};
constexpr bindings::Constant kScrollKinds[] = {
    BIND_SCOPED_CONSTANT(CCScrollView, kScrollViewScroll),
    BIND_SCOPED_CONSTANT(CCScrollView, kScrollViewZoom),
};
constexpr bindings::Constant kTableKinds[] = {
    BIND_SCOPED_CONSTANT(CCTableView, kTableViewScroll),
    BIND_SCOPED_CONSTANT(CCTableView, kTableViewZoom),
    BIND_SCOPED_CONSTANT(CCTableView, kTableCellTouched),
    BIND_SCOPED_CONSTANT(CCTableView, kTableCellHighLight),
    BIND_SCOPED_CONSTANT(CCTableView, kTableCellUnhighLight),
    BIND_SCOPED_CONSTANT(CCTableView, kTableCellWillRecycle),
    BIND_SCOPED_CONSTANT(CCTableView, kTableCellSizeForIndex),
    BIND_SCOPED_CONSTANT(CCTableView, kTableCellSizeAtIndex),
    BIND_SCOPED_CONSTANT(CCTableView, kNumberOfCellsInTableView),
};

}  // namespace

namespace bindings {

void openScrollViews(lua_State* L) {
    for (const char* type : {"CCScrollView", "CCTableView", "CCTableViewCell"}) tolua_usertype(L, type);
    openConstants(L, kGlobals);

    engineClass<CCScrollView>(L, "CCScrollView", "CCLayer");
    tolua_beginmodule(L, "CCScrollView");
    REG(CCScrollView, create);
    REG(CCScrollView, getViewSize);
    REG(CCScrollView, setViewSize);
    REG(CCScrollView, getContainer);
    REG(CCScrollView, setContainer);
    REG(CCScrollView, setContentOffset);
    REG(CCScrollView, getContentOffset);
    REG(CCScrollView, setContentOffsetInDuration);
    REG(CCScrollView, minContainerOffset);
    REG(CCScrollView, maxContainerOffset);
    REG(CCScrollView, setZoomScale);
    REG(CCScrollView, getZoomScale);
    REG(CCScrollView, setZoomScaleInDuration);
    REG(CCScrollView, setDirection);
    REG(CCScrollView, getDirection);
    REG(CCScrollView, isBounceable);
    REG(CCScrollView, setBounceable);
    REG(CCScrollView, isClippingToBounds);
    REG(CCScrollView, setClippingToBounds);
    REG(CCScrollView, isDragging);
    REG(CCScrollView, isTouchMoved);
    REG(CCScrollView, isNodeVisible);
    REG(CCScrollView, pause);
    REG(CCScrollView, resume);
    REG(CCScrollView, registerScriptHandler);
    REG(CCScrollView, unregisterScriptHandler);
    REG(CCScrollView, getScriptHandler);
    openConstants(L, kScrollKinds);
    tolua_endmodule(L);

    engineClass<CCTableViewCell>(L, "CCTableViewCell", "CCNode");
    tolua_beginmodule(L, "CCTableViewCell");
    REG(CCTableViewCell, new);
    REG(CCTableViewCell, create);
    REG(CCTableViewCell, getIdx);
    REG(CCTableViewCell, setIdx);
    REG(CCTableViewCell, reset);
    REG(CCTableViewCell, getObjectID);
    REG(CCTableViewCell, setObjectID);
    tolua_endmodule(L);

    engineClass<CCTableView>(L, "CCTableView", "CCScrollView");
    tolua_beginmodule(L, "CCTableView");
    REG(CCTableView, create);
    REG(CCTableView, reloadData);
    REG(CCTableView, dequeueCell);
    REG(CCTableView, cellAtIndex);
    REG(CCTableView, updateCellAtIndex);
    REG(CCTableView, insertCellAtIndex);
    REG(CCTableView, removeCellAtIndex);
    REG(CCTableView, setVerticalFillOrder);
    REG(CCTableView, getVerticalFillOrder);
    REG(CCTableView, unregisterAllScriptHandler);
    openConstants(L, kTableKinds);
    tolua_endmodule(L);
}

}  // namespace bindings
