// Which action classes the action manager and repeat-forever may step
// directly: repeat-forever itself, and the engine's interval actions that
// keep the interval's step and isDone, checked here by the compiler, so a
// class that comes to override either drops out of the list by itself.
// Classes not listed (a game's own subclasses among them) are stepped
// through their own step and isDone.
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/CCAction.h"
#include "engine/CCActionCamera.h"
#include "engine/CCActionCatmullRom.h"
#include "engine/CCActionEase.h"
#include "engine/CCActionGrid.h"
#include "engine/CCActionGrid3D.h"
#include "engine/CCActionInterval.h"
#include "engine/CCActionTiledGrid.h"
#include "engine/CCActionTween.h"
#include "engine/CCProgressTimer.h"

namespace cocos2d {

namespace {

template <class T>
constexpr bool keepsIntervalStep() {
    return std::is_same_v<decltype(&T::step), void (CCActionInterval::*)(float)> &&
           std::is_same_v<decltype(&T::isDone), bool (CCActionInterval::*)()>;
}

// Kept by the address of the class's type name: the same within one program
// image, and cheap to look up the first time each action steps. A class whose
// name lives elsewhere (another library's copy) is only not found, so it
// takes the general path.
using Classes = std::unordered_map<const char*, CCAction::Stepping>;

template <class... T>
Classes steppedDirectly() {
    Classes classes{{typeid(CCRepeatForever).name(), CCAction::Stepping::Forever}};
    ((keepsIntervalStep<T>() ? static_cast<void>(classes.emplace(typeid(T).name(), CCAction::Stepping::ByElapsed))
                             : static_cast<void>(0)),
     ...);
    return classes;
}

}  // namespace

CCAction::Stepping CCAction::findStepping() {
    static const Classes classes = steppedDirectly<
        // composites and the interval base
        CCActionInterval, CCSequence, CCSpawn, CCDelayTime, CCReverseTime, CCTargetedAction,
        // properties of the target
        CCMoveBy, CCMoveTo, CCRotateTo, CCRotateBy, CCScaleTo, CCScaleBy, CCFadeIn, CCFadeOut, CCFadeTo, CCTintTo,
        CCTintBy, CCAnimate, CCSkewTo, CCSkewBy, CCJumpBy, CCJumpTo, CCBezierBy, CCBezierTo, CCBlink,
        CCCardinalSplineTo, CCCardinalSplineBy, CCCatmullRomTo, CCCatmullRomBy, CCActionTween, CCOrbitCamera,
        CCProgressTo, CCProgressFromTo,
        // eases
        CCActionEase, CCEaseRateAction, CCEaseIn, CCEaseOut, CCEaseInOut, CCEaseExponentialIn, CCEaseExponentialOut,
        CCEaseExponentialInOut, CCEaseSineIn, CCEaseSineOut, CCEaseSineInOut, CCEaseElasticIn, CCEaseElasticOut,
        CCEaseElasticInOut, CCEaseBounceIn, CCEaseBounceOut, CCEaseBounceInOut, CCEaseBackIn, CCEaseBackOut,
        CCEaseBackInOut, CCEaseBounce, CCEaseElastic,
        // grids
        CCGridAction, CCGrid3DAction, CCTiledGrid3DAction, CCAccelDeccelAmplitude, CCAccelAmplitude, CCDeccelAmplitude,
        CCWaves3D, CCFlipX3D, CCFlipY3D, CCLens3D, CCRipple3D, CCShaky3D, CCLiquid, CCWaves, CCTwirl, CCPageTurn3D,
        CCShakyTiles3D, CCShatteredTiles3D, CCShuffleTiles, CCFadeOutTRTiles, CCFadeOutBLTiles, CCFadeOutUpTiles,
        CCFadeOutDownTiles, CCTurnOffTiles, CCWavesTiles3D, CCJumpTiles3D, CCSplitRows, CCSplitCols>();
    const auto it = classes.find(typeid(*this).name());
    return it != classes.end() ? it->second : Stepping::General;
}

}  // namespace cocos2d
