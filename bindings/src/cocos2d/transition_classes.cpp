// Scene transitions: CCTransitionScene, CCTransitionSceneOriented with the
// orientation constants, and every transition with its create forms, the
// progress transitions among them.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCActionInterval.h"
#include "engine/CCTransition.h"
#include "engine/CCTransitionProgress.h"

using namespace cocos2d;
using bindings::Args;
using bindings::pushObject;
using bindings::toBool;
using bindings::toEnum;
using bindings::toFloat;
using bindings::toObject;
using bindings::toValue;

namespace {

// create(t, scene)
#define CREATE_TS(Class)                                                                          \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                         \
        Args args(L);                                                                            \
        if (!args.cls(#Class).number().object("CCScene").end()) return args.raise("create");     \
        return pushObject(L, Class::create(toFloat(L, 2), toObject<CCScene>(L, 3)), #Class);     \
    }
// create(t, scene, orientation) and create(t, scene)
#define CREATE_ORIENTED(Class)                                                                                     \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                          \
        Args args(L);                                                                                             \
        if (!args.cls(#Class).number().object("CCScene").number().end()) return args.raise("create");             \
        return pushObject(                                                                                        \
            L, Class::create(toFloat(L, 2), toObject<CCScene>(L, 3), toEnum<tOrientation>(L, 4)), #Class);       \
    }                                                                                                             \
    int tolua_Cocos2d_##Class##_create01(lua_State* L) {                                                          \
        Args args(L);                                                                                             \
        if (!args.cls(#Class).number().object("CCScene").end()) return tolua_Cocos2d_##Class##_create00(L);       \
        return pushObject(L, Class::create(toFloat(L, 2), toObject<CCScene>(L, 3)), #Class);                      \
    }

CREATE_TS(CCTransitionScene)
CREATE_TS(CCTransitionRotoZoom)
CREATE_TS(CCTransitionJumpZoom)
CREATE_TS(CCTransitionMoveInL)
CREATE_TS(CCTransitionMoveInR)
CREATE_TS(CCTransitionMoveInT)
CREATE_TS(CCTransitionMoveInB)
CREATE_TS(CCTransitionSlideInL)
CREATE_TS(CCTransitionSlideInR)
CREATE_TS(CCTransitionSlideInB)
CREATE_TS(CCTransitionSlideInT)
CREATE_TS(CCTransitionShrinkGrow)
CREATE_TS(CCTransitionCrossFade)
CREATE_TS(CCTransitionTurnOffTiles)
CREATE_TS(CCTransitionSplitCols)
CREATE_TS(CCTransitionSplitRows)
CREATE_TS(CCTransitionFadeTR)
CREATE_TS(CCTransitionFadeBL)
CREATE_TS(CCTransitionFadeUp)
CREATE_TS(CCTransitionFadeDown)
CREATE_TS(CCTransitionProgress)
CREATE_TS(CCTransitionProgressRadialCCW)
CREATE_TS(CCTransitionProgressRadialCW)
CREATE_TS(CCTransitionProgressHorizontal)
CREATE_TS(CCTransitionProgressVertical)
CREATE_TS(CCTransitionProgressInOut)
CREATE_TS(CCTransitionProgressOutIn)
CREATE_ORIENTED(CCTransitionFlipX)
CREATE_ORIENTED(CCTransitionFlipY)
CREATE_ORIENTED(CCTransitionFlipAngular)
CREATE_ORIENTED(CCTransitionZoomFlipX)
CREATE_ORIENTED(CCTransitionZoomFlipY)
CREATE_ORIENTED(CCTransitionZoomFlipAngular)
#undef CREATE_TS
#undef CREATE_ORIENTED

int tolua_Cocos2d_CCTransitionSceneOriented_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTransitionSceneOriented").number().object("CCScene").number().end()) {
        return args.raise("create");
    }
    return pushObject(L,
                      CCTransitionSceneOriented::create(toFloat(L, 2), toObject<CCScene>(L, 3),
                                                        toEnum<tOrientation>(L, 4)),
                      "CCTransitionSceneOriented");
}

// create(duration, scene) and create(duration, scene, colour)
int tolua_Cocos2d_CCTransitionFade_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTransitionFade").number().object("CCScene").end()) return args.raise("create");
    return pushObject(L, CCTransitionFade::create(toFloat(L, 2), toObject<CCScene>(L, 3)), "CCTransitionFade");
}

int tolua_Cocos2d_CCTransitionFade_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTransitionFade").number().object("CCScene").value("const ccColor3B").end()) {
        return tolua_Cocos2d_CCTransitionFade_create00(L);
    }
    return pushObject(L,
                      CCTransitionFade::create(toFloat(L, 2), toObject<CCScene>(L, 3), toValue<ccColor3B>(L, 4)),
                      "CCTransitionFade");
}

int tolua_Cocos2d_CCTransitionPageTurn_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTransitionPageTurn").number().object("CCScene").boolean().end()) return args.raise("create");
    return pushObject(L, CCTransitionPageTurn::create(toFloat(L, 2), toObject<CCScene>(L, 3), toBool(L, 4)),
                      "CCTransitionPageTurn");
}

int tolua_Cocos2d_CCTransitionPageTurn_actionWithSize00(lua_State* L) {
    Args args(L);
    if (!args.self("CCTransitionPageTurn").value("const CCSize").end()) return args.raise("actionWithSize");
    CCTransitionPageTurn* self = bindings::toSelf<CCTransitionPageTurn>(L, "actionWithSize");
    return pushObject(L, self->actionWithSize(toValue<CCSize>(L, 2)), "CCActionInterval");
}

BIND_CALL(CCTransitionScene, finish)
BIND_CALL(CCTransitionScene, hideOutShowIn)
BIND_GET_OBJECT(CCTransitionScene, getInScene, "CCScene")
BIND_GET(CCTransitionScene, "CCTransitionScene", getDuration)

constexpr bindings::Constant kOrientations[] = {
    BIND_CONSTANT(kCCTransitionOrientationLeftOver),
    BIND_CONSTANT(kCCTransitionOrientationRightOver),
    BIND_CONSTANT(kCCTransitionOrientationUpOver),
    BIND_CONSTANT(kCCTransitionOrientationDownOver),
};

template <class T>
void open(lua_State* L, const char* name, const char* base, lua_CFunction create, lua_CFunction create01 = nullptr) {
    bindings::engineClass<T>(L, name, base);
    tolua_beginmodule(L, name);
    tolua_function(L, "create", create);
    if (create01) tolua_function(L, "create", create01);
    tolua_endmodule(L);
}

}  // namespace

namespace bindings {

void openTransitionClasses(lua_State* L) {
    openConstants(L, kOrientations);

    engineClass<CCTransitionScene>(L, "CCTransitionScene", "CCScene");
    tolua_beginmodule(L, "CCTransitionScene");
    REG(CCTransitionScene, create);
    REG(CCTransitionScene, finish);
    REG(CCTransitionScene, hideOutShowIn);
    REG(CCTransitionScene, getInScene);
    REG(CCTransitionScene, getDuration);
    tolua_endmodule(L);

#define OPEN(Class, Base) open<Class>(L, #Class, Base, tolua_Cocos2d_##Class##_create00)
#define OPEN_ORIENTED(Class) \
    open<Class>(L, #Class, "CCTransitionSceneOriented", tolua_Cocos2d_##Class##_create00, tolua_Cocos2d_##Class##_create01)
    OPEN(CCTransitionSceneOriented, "CCTransitionScene");
    OPEN(CCTransitionRotoZoom, "CCTransitionScene");
    OPEN(CCTransitionJumpZoom, "CCTransitionScene");
    OPEN(CCTransitionMoveInL, "CCTransitionScene");
    OPEN(CCTransitionMoveInR, "CCTransitionMoveInL");
    OPEN(CCTransitionMoveInT, "CCTransitionMoveInL");
    OPEN(CCTransitionMoveInB, "CCTransitionMoveInL");
    OPEN(CCTransitionSlideInL, "CCTransitionScene");
    OPEN(CCTransitionSlideInR, "CCTransitionSlideInL");
    OPEN(CCTransitionSlideInB, "CCTransitionSlideInL");
    OPEN(CCTransitionSlideInT, "CCTransitionSlideInL");
    OPEN(CCTransitionShrinkGrow, "CCTransitionScene");
    OPEN_ORIENTED(CCTransitionFlipX);
    OPEN_ORIENTED(CCTransitionFlipY);
    OPEN_ORIENTED(CCTransitionFlipAngular);
    OPEN_ORIENTED(CCTransitionZoomFlipX);
    OPEN_ORIENTED(CCTransitionZoomFlipY);
    OPEN_ORIENTED(CCTransitionZoomFlipAngular);
    open<CCTransitionFade>(L, "CCTransitionFade", "CCTransitionScene", tolua_Cocos2d_CCTransitionFade_create00,
                           tolua_Cocos2d_CCTransitionFade_create01);
    OPEN(CCTransitionCrossFade, "CCTransitionScene");
    OPEN(CCTransitionTurnOffTiles, "CCTransitionScene");
    OPEN(CCTransitionSplitCols, "CCTransitionScene");
    OPEN(CCTransitionSplitRows, "CCTransitionSplitCols");
    OPEN(CCTransitionFadeTR, "CCTransitionScene");
    OPEN(CCTransitionFadeBL, "CCTransitionFadeTR");
    OPEN(CCTransitionFadeUp, "CCTransitionFadeTR");
    OPEN(CCTransitionFadeDown, "CCTransitionFadeTR");
    OPEN(CCTransitionProgress, "CCTransitionScene");
    OPEN(CCTransitionProgressRadialCCW, "CCTransitionProgress");
    OPEN(CCTransitionProgressRadialCW, "CCTransitionProgress");
    OPEN(CCTransitionProgressHorizontal, "CCTransitionProgress");
    OPEN(CCTransitionProgressVertical, "CCTransitionProgress");
    OPEN(CCTransitionProgressInOut, "CCTransitionProgress");
    OPEN(CCTransitionProgressOutIn, "CCTransitionProgress");
#undef OPEN
#undef OPEN_ORIENTED

    engineClass<CCTransitionPageTurn>(L, "CCTransitionPageTurn", "CCTransitionScene");
    tolua_beginmodule(L, "CCTransitionPageTurn");
    REG(CCTransitionPageTurn, create);
    REG(CCTransitionPageTurn, actionWithSize);
    tolua_endmodule(L);
}

}  // namespace bindings
