// The GL view's script surface (frame size, design resolution and its
// policies, viewport, scissor, name, keyboard), the resolution policies as
// globals, and the director's calls on the view and the animation loop.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::toFloat;
using bindings::toSelf;

namespace {

// ---- CCEGLView (a plain handle of the one view) ----

BIND_GET_COPY(CCEGLView, "CCEGLView", getFrameSize, "CCSize")
BIND_GET_COPY(CCEGLView, "CCEGLView", getVisibleSize, "CCSize")
BIND_GET_COPY(CCEGLView, "CCEGLView", getVisibleOrigin, "CCPoint")
BIND_GET_COPY(CCEGLView, "CCEGLView", getDesignResolutionSize, "CCSize")
BIND_GET_COPY(CCEGLView, "CCEGLView", getViewPortRect, "CCRect")
BIND_GET_COPY(CCEGLView, "CCEGLView", getScissorRect, "CCRect")
BIND_GET(CCEGLView, "CCEGLView", getScaleX)
BIND_GET(CCEGLView, "CCEGLView", getScaleY)
BIND_GET(CCEGLView, "CCEGLView", isScissorEnabled)
BIND_GET(CCEGLView, "CCEGLView", getResolutionPolicy)
BIND_GET(CCEGLView, "CCEGLView", getViewName)
BIND_GET(CCEGLView, "CCEGLView", isOpenGLReady)
BIND_SET_TEXT(CCEGLView, setViewName)
BIND_SET_BOOL(CCEGLView, setIMEKeyboardState)

// Frame sides that are not positive are refused (they would give the design
// policies infinite or negative scales), and so are sides past 4096 pixels
// (a 4K screen's): a headless frame allocates its buffers at once.
bool isSide(float v) { return v >= 1 && v <= 4096; }

int tolua_Cocos2d_CCEGLView_setFrameSize00(lua_State* L) {
    Args args(L);
    if (!args.self("CCEGLView").number().number().end()) return args.raise("setFrameSize");
    CCEGLView* self = toSelf<CCEGLView>(L, "setFrameSize");
    const float w = toFloat(L, 2);
    const float h = toFloat(L, 3);
    if (isSide(w) && isSide(h)) self->setFrameSize(w, h);
    return 0;
}

// Policies other than the five are refused, as the view refuses sides that
// are not above 0.
int tolua_Cocos2d_CCEGLView_setDesignResolutionSize00(lua_State* L) {
    Args args(L);
    if (!args.self("CCEGLView").number().number().number().end()) return args.raise("setDesignResolutionSize");
    CCEGLView* self = toSelf<CCEGLView>(L, "setDesignResolutionSize");
    const float w = toFloat(L, 2);
    const float h = toFloat(L, 3);
    const int policy = bindings::toInt(L, 4);
    if (policy < kResolutionExactFit || policy > kResolutionFixedWidth) return 0;
    self->setDesignResolutionSize(w, h, static_cast<ResolutionPolicy>(policy));
    return 0;
}

#define VIEW_RECT(method)                                                                                  \
    int tolua_Cocos2d_CCEGLView_##method##00(lua_State * L) {                                              \
        Args args(L);                                                                                      \
        if (!args.self("CCEGLView").number().number().number().number().end()) return args.raise(#method); \
        toSelf<CCEGLView>(L, #method)->method(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5)); \
        return 0;                                                                                          \
    }
VIEW_RECT(setViewPortInPoints)
VIEW_RECT(setScissorInPoints)
#undef VIEW_RECT

// ---- the director's view and loop ----

int tolua_Cocos2d_CCDirector_getOpenGLView00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").end()) return args.raise("getOpenGLView");
    CCEGLView* view = toSelf<CCDirector>(L, "getOpenGLView")->getOpenGLView();
    if (!view) {
        lua_pushnil(L);
        return 1;
    }
    return bindings::pushPlain(L, view, "CCEGLView");
}

BIND_CALL(CCDirector, startAnimation)
BIND_CALL(CCDirector, stopAnimation)
BIND_CALL(CCDirector, setViewport)
BIND_SET_BOOL(CCDirector, setAlphaBlending)
BIND_GET(CCDirector, "const CCDirector", getSecondsPerFrame)
BIND_GET(CCDirector, "const CCDirector", isNextDeltaTimeZero)
BIND_SET_BOOL(CCDirector, setNextDeltaTimeZero)
BIND_GET(CCDirector, "const CCDirector", isSendCleanupToScene)
BIND_GET(CCDirector, "const CCDirector", isAnimationRunning)

// Scale factors that are not finite and positive are refused.
int tolua_Cocos2d_CCDirector_setContentScaleFactor00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").number().end()) return args.raise("setContentScaleFactor");
    const float factor = toFloat(L, 2);
    if (factor > 0 && factor <= 1e3f) toSelf<CCDirector>(L, "setContentScaleFactor")->setContentScaleFactor(factor);
    return 0;
}

int tolua_Cocos2d_CCDirector_popToSceneStackLevel00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDirector").number().end()) return args.raise("popToSceneStackLevel");
    toSelf<CCDirector>(L, "popToSceneStackLevel")->popToSceneStackLevel(bindings::toInt(L, 2));
    return 0;
}

}  // namespace

namespace bindings {

void openViewClasses(lua_State* L) {
    static const Constant kPolicies[] = {
        BIND_CONSTANT(kResolutionExactFit),    BIND_CONSTANT(kResolutionNoBorder),   BIND_CONSTANT(kResolutionShowAll),
        BIND_CONSTANT(kResolutionFixedHeight), BIND_CONSTANT(kResolutionFixedWidth), BIND_CONSTANT(kResolutionUnKnown),
    };
    openConstants(L, kPolicies);

    tolua_beginmodule(L, "CCEGLView");
    REG(CCEGLView, getFrameSize);
    REG(CCEGLView, setFrameSize);
    REG(CCEGLView, getVisibleSize);
    REG(CCEGLView, getVisibleOrigin);
    REG(CCEGLView, setDesignResolutionSize);
    REG(CCEGLView, getDesignResolutionSize);
    REG(CCEGLView, getResolutionPolicy);
    REG(CCEGLView, getViewPortRect);
    REG(CCEGLView, getScaleX);
    REG(CCEGLView, getScaleY);
    REG(CCEGLView, setViewPortInPoints);
    REG(CCEGLView, setScissorInPoints);
    REG(CCEGLView, isScissorEnabled);
    REG(CCEGLView, getScissorRect);
    REG(CCEGLView, setViewName);
    REG(CCEGLView, getViewName);
    REG(CCEGLView, setIMEKeyboardState);
    REG(CCEGLView, isOpenGLReady);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCDirector");
    REG(CCDirector, getOpenGLView);
    REG(CCDirector, startAnimation);
    REG(CCDirector, stopAnimation);
    REG(CCDirector, setViewport);
    REG(CCDirector, setAlphaBlending);
    REG(CCDirector, getSecondsPerFrame);
    REG(CCDirector, isNextDeltaTimeZero);
    REG(CCDirector, setNextDeltaTimeZero);
    REG(CCDirector, isSendCleanupToScene);
    REG(CCDirector, isAnimationRunning);
    REG(CCDirector, setContentScaleFactor);
    REG(CCDirector, popToSceneStackLevel);
    tolua_endmodule(L);
}

}  // namespace bindings
