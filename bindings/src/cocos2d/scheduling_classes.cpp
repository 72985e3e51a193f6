// The scheduler's calls on targets (per-frame updates, pausing), and the
// node's remaining calls on its order among siblings, its scheduler and its
// drawing.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCNode.h"
#include "engine/CCScheduler.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::toObject;
using bindings::toSelf;

namespace {

// ---- CCScheduler ----

// scheduleUpdateForTarget(target, priority, paused): target:update(dt) each
// frame; lower priorities first.
int tolua_Cocos2d_CCScheduler_scheduleUpdateForTarget00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScheduler").object("CCObject").number().boolean().end()) {
        return args.raise("scheduleUpdateForTarget");
    }
    CCScheduler* self = toSelf<CCScheduler>(L, "scheduleUpdateForTarget");
    self->scheduleUpdateForTarget(toObject<CCObject>(L, 2), bindings::toInt(L, 3), bindings::toBool(L, 4));
    return 0;
}

#define SCHEDULER_TARGET(method)                                                            \
    int tolua_Cocos2d_CCScheduler_##method##00(lua_State * L) {                             \
        Args args(L);                                                                       \
        if (!args.self("CCScheduler").object("CCObject").end()) return args.raise(#method); \
        toSelf<CCScheduler>(L, #method)->method(toObject<CCObject>(L, 2));                  \
        return 0;                                                                           \
    }
SCHEDULER_TARGET(unscheduleUpdateForTarget)
SCHEDULER_TARGET(unscheduleAllForTarget)
SCHEDULER_TARGET(pauseTarget)
SCHEDULER_TARGET(resumeTarget)
#undef SCHEDULER_TARGET

int tolua_Cocos2d_CCScheduler_isTargetPaused00(lua_State* L) {
    Args args(L);
    if (!args.self("CCScheduler").object("CCObject").end()) return args.raise("isTargetPaused");
    return push(L, toSelf<CCScheduler>(L, "isTargetPaused")->isTargetPaused(toObject<CCObject>(L, 2)));
}

// ---- CCNode ----

BIND_GET(CCNode, "const CCNode", getOrderOfArrival)

int tolua_Cocos2d_CCNode_setOrderOfArrival00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").number().end()) return args.raise("setOrderOfArrival");
    toSelf<CCNode>(L, "setOrderOfArrival")->setOrderOfArrival(bindings::toUInt32(L, 2));
    return 0;
}

BIND_CALL(CCNode, sortAllChildren)
// nil is refused: a node keeps a scheduler (natives schedule on it unchecked).
int tolua_Cocos2d_CCNode_setScheduler00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").object("CCScheduler").end()) return args.raise("setScheduler");
    CCScheduler* scheduler = toObject<CCScheduler>(L, 2);
    if (scheduler) toSelf<CCNode>(L, "setScheduler")->setScheduler(scheduler);
    return 0;
}

int tolua_Cocos2d_CCNode_description00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNode").end()) return args.raise("description");
    return push(L, toSelf<CCNode>(L, "description")->description());
}

// Drawing outside the director's frame needs the view's GL context; without
// one the call does nothing.
bool canDraw() {
    CCEGLView* view = CCDirector::sharedDirector()->getOpenGLView();
    return view && view->isOpenGLReady();
}

#define NODE_DRAWING(method)                                        \
    int tolua_Cocos2d_CCNode_##method##00(lua_State * L) {          \
        Args args(L);                                               \
        if (!args.self("CCNode").end()) return args.raise(#method); \
        CCNode* self = toSelf<CCNode>(L, #method);                  \
        if (canDraw()) self->method();                              \
        return 0;                                                   \
    }
NODE_DRAWING(visit)
NODE_DRAWING(draw)
NODE_DRAWING(transform)
NODE_DRAWING(transformAncestors)
#undef NODE_DRAWING

}  // namespace

namespace bindings {

void openSchedulingClasses(lua_State* L) {
    static const Constant kPriorities[] = {
        BIND_CONSTANT(kCCPrioritySystem),
        BIND_CONSTANT(kCCPriorityNonSystemMin),
        BIND_CONSTANT(kCCRepeatForever),
    };
    openConstants(L, kPriorities);

    tolua_beginmodule(L, "CCScheduler");
    REG(CCScheduler, scheduleUpdateForTarget);
    REG(CCScheduler, unscheduleUpdateForTarget);
    REG(CCScheduler, unscheduleAllForTarget);
    REG(CCScheduler, pauseTarget);
    REG(CCScheduler, resumeTarget);
    REG(CCScheduler, isTargetPaused);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCNode");
    REG(CCNode, getOrderOfArrival);
    REG(CCNode, setOrderOfArrival);
    REG(CCNode, sortAllChildren);
    REG(CCNode, setScheduler);
    REG(CCNode, description);
    REG(CCNode, visit);
    REG(CCNode, draw);
    REG(CCNode, transform);
    REG(CCNode, transformAncestors);
    tolua_endmodule(L);
}

}  // namespace bindings
