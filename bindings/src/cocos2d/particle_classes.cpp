// Particle systems: CCParticleSystem (after CCNode), CCParticleSystemQuad,
// the eleven presets, CCParticleBatchNode, and their constants.
#include "bindings/shapes.h"
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "engine/CCParticleBatchNode.h"
#include "engine/CCParticleExamples.h"
#include "engine/CCParticleSystemQuad.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCTexture2D.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toBool;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toText;
using bindings::toValue;

namespace {

// A particle count from a script: negative counts are none.
unsigned int toCount(lua_State* L, int n) {
    const int v = toInt(L, n);
    return v < 0 ? 0u : static_cast<unsigned int>(v);
}

// ---- CCParticleSystem ----

int tolua_Cocos2d_CCParticleSystem_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCParticleSystem").text().end()) return args.raise("create");
    return pushObject(L, CCParticleSystem::create(toText(L, 2)), "CCParticleSystem");
}

int tolua_Cocos2d_CCParticleSystem_createWithTotalParticles00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCParticleSystem").number().end()) return args.raise("createWithTotalParticles");
    return pushObject(L, CCParticleSystem::createWithTotalParticles(toCount(L, 2)), "CCParticleSystem");
}

BIND_GET(CCParticleSystem, "CCParticleSystem", addParticle)
BIND_CALL(CCParticleSystem, stopSystem)
BIND_CALL(CCParticleSystem, resetSystem)
BIND_CALL(CCParticleSystem, updateWithNoTime)
BIND_GET(CCParticleSystem, "CCParticleSystem", isFull)
BIND_GET(CCParticleSystem, "const CCParticleSystem", isActive)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getParticleCount)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getDuration)
BIND_SET_FLOAT(CCParticleSystem, setDuration)
BIND_GET_VIEW(CCParticleSystem, "const CCParticleSystem", getSourcePosition, "const CCPoint")
BIND_SET_VALUE(CCParticleSystem, setSourcePosition, CCPoint)
BIND_GET_VIEW(CCParticleSystem, "const CCParticleSystem", getPosVar, "const CCPoint")
BIND_SET_VALUE(CCParticleSystem, setPosVar, CCPoint)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getLife)
BIND_SET_FLOAT(CCParticleSystem, setLife)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getLifeVar)
BIND_SET_FLOAT(CCParticleSystem, setLifeVar)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getAngle)
BIND_SET_FLOAT(CCParticleSystem, setAngle)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getAngleVar)
BIND_SET_FLOAT(CCParticleSystem, setAngleVar)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getEmitterMode)
BIND_SET_INT(CCParticleSystem, setEmitterMode)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getStartSize)
BIND_SET_FLOAT(CCParticleSystem, setStartSize)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getStartSizeVar)
BIND_SET_FLOAT(CCParticleSystem, setStartSizeVar)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getEndSize)
BIND_SET_FLOAT(CCParticleSystem, setEndSize)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getEndSizeVar)
BIND_SET_FLOAT(CCParticleSystem, setEndSizeVar)
BIND_GET_VIEW(CCParticleSystem, "const CCParticleSystem", getStartColor, "const ccColor4F")
BIND_SET_VALUE(CCParticleSystem, setStartColor, ccColor4F)
BIND_GET_VIEW(CCParticleSystem, "const CCParticleSystem", getStartColorVar, "const ccColor4F")
BIND_SET_VALUE(CCParticleSystem, setStartColorVar, ccColor4F)
BIND_GET_VIEW(CCParticleSystem, "const CCParticleSystem", getEndColor, "const ccColor4F")
BIND_SET_VALUE(CCParticleSystem, setEndColor, ccColor4F)
BIND_GET_VIEW(CCParticleSystem, "const CCParticleSystem", getEndColorVar, "const ccColor4F")
BIND_SET_VALUE(CCParticleSystem, setEndColorVar, ccColor4F)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getStartSpin)
BIND_SET_FLOAT(CCParticleSystem, setStartSpin)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getStartSpinVar)
BIND_SET_FLOAT(CCParticleSystem, setStartSpinVar)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getEndSpin)
BIND_SET_FLOAT(CCParticleSystem, setEndSpin)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getEndSpinVar)
BIND_SET_FLOAT(CCParticleSystem, setEndSpinVar)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getEmissionRate)
BIND_SET_FLOAT(CCParticleSystem, setEmissionRate)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getTotalParticles)
BIND_GET(CCParticleSystem, "const CCParticleSystem", getPositionType)
BIND_GET(CCParticleSystem, "const CCParticleSystem", isAutoRemoveOnFinish)
BIND_SET_BOOL(CCParticleSystem, setAutoRemoveOnFinish)
BIND_GET(CCParticleSystem, "CCParticleSystem", isBlendAdditive)
BIND_SET_BOOL(CCParticleSystem, setBlendAdditive)
BIND_GET_OBJECT(CCParticleSystem, getTexture, "CCTexture2D")
BIND_GET_COPY(CCParticleSystem, "CCParticleSystem", getBlendFunc, "ccBlendFunc")
// Gravity mode.
BIND_GET_VIEW(CCParticleSystem, "CCParticleSystem", getGravity, "const CCPoint")
BIND_SET_VALUE(CCParticleSystem, setGravity, CCPoint)
BIND_GET(CCParticleSystem, "CCParticleSystem", getSpeed)
BIND_SET_FLOAT(CCParticleSystem, setSpeed)
BIND_GET(CCParticleSystem, "CCParticleSystem", getSpeedVar)
BIND_SET_FLOAT(CCParticleSystem, setSpeedVar)
BIND_GET(CCParticleSystem, "CCParticleSystem", getTangentialAccel)
BIND_SET_FLOAT(CCParticleSystem, setTangentialAccel)
BIND_GET(CCParticleSystem, "CCParticleSystem", getTangentialAccelVar)
BIND_SET_FLOAT(CCParticleSystem, setTangentialAccelVar)
BIND_GET(CCParticleSystem, "CCParticleSystem", getRadialAccel)
BIND_SET_FLOAT(CCParticleSystem, setRadialAccel)
BIND_GET(CCParticleSystem, "CCParticleSystem", getRadialAccelVar)
BIND_SET_FLOAT(CCParticleSystem, setRadialAccelVar)
BIND_GET(CCParticleSystem, "CCParticleSystem", getRotationIsDir)
BIND_SET_BOOL(CCParticleSystem, setRotationIsDir)
// Radius mode.
BIND_GET(CCParticleSystem, "CCParticleSystem", getStartRadius)
BIND_SET_FLOAT(CCParticleSystem, setStartRadius)
BIND_GET(CCParticleSystem, "CCParticleSystem", getStartRadiusVar)
BIND_SET_FLOAT(CCParticleSystem, setStartRadiusVar)
BIND_GET(CCParticleSystem, "CCParticleSystem", getEndRadius)
BIND_SET_FLOAT(CCParticleSystem, setEndRadius)
BIND_GET(CCParticleSystem, "CCParticleSystem", getEndRadiusVar)
BIND_SET_FLOAT(CCParticleSystem, setEndRadiusVar)
BIND_GET(CCParticleSystem, "CCParticleSystem", getRotatePerSecond)
BIND_SET_FLOAT(CCParticleSystem, setRotatePerSecond)
BIND_GET(CCParticleSystem, "CCParticleSystem", getRotatePerSecondVar)
BIND_SET_FLOAT(CCParticleSystem, setRotatePerSecondVar)

int tolua_Cocos2d_CCParticleSystem_setTotalParticles00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleSystem").number().end()) return args.raise("setTotalParticles");
    toSelf<CCParticleSystem>(L, "setTotalParticles")->setTotalParticles(toCount(L, 2));
    return 0;
}

int tolua_Cocos2d_CCParticleSystem_setPositionType00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleSystem").number().end()) return args.raise("setPositionType");
    CCParticleSystem* self = toSelf<CCParticleSystem>(L, "setPositionType");
    const int type = toInt(L, 2);
    // Numbers that name no position type change nothing.
    if (type >= kCCPositionTypeFree && type <= kCCPositionTypeGrouped) {
        self->setPositionType(static_cast<tCCPositionType>(type));
    }
    return 0;
}

int tolua_Cocos2d_CCParticleSystem_setTexture00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleSystem").object("CCTexture2D").end()) return args.raise("setTexture");
    toSelf<CCParticleSystem>(L, "setTexture")->setTexture(toObject<CCTexture2D>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCParticleSystem_setBlendFunc00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleSystem").copy("ccBlendFunc").end()) return args.raise("setBlendFunc");
    toSelf<CCParticleSystem>(L, "setBlendFunc")->setBlendFunc(toValue<ccBlendFunc>(L, 2));
    return 0;
}

// ---- CCParticleSystemQuad ----

BIND_CREATE(CCParticleSystemQuad)

int tolua_Cocos2d_CCParticleSystemQuad_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCParticleSystemQuad").text().end()) return tolua_Cocos2d_CCParticleSystemQuad_create00(L);
    return pushObject(L, CCParticleSystemQuad::create(toText(L, 2)), "CCParticleSystemQuad");
}

int tolua_Cocos2d_CCParticleSystemQuad_createWithTotalParticles00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCParticleSystemQuad").number().end()) return args.raise("createWithTotalParticles");
    return pushObject(L, CCParticleSystemQuad::createWithTotalParticles(toCount(L, 2)), "CCParticleSystemQuad");
}

int tolua_Cocos2d_CCParticleSystemQuad_setDisplayFrame00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleSystemQuad").object("CCSpriteFrame").end()) return args.raise("setDisplayFrame");
    toSelf<CCParticleSystemQuad>(L, "setDisplayFrame")->setDisplayFrame(toObject<CCSpriteFrame>(L, 2));
    return 0;
}

int tolua_Cocos2d_CCParticleSystemQuad_setTextureWithRect00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleSystemQuad").object("CCTexture2D").value("const CCRect").end()) {
        return args.raise("setTextureWithRect");
    }
    toSelf<CCParticleSystemQuad>(L, "setTextureWithRect")
        ->setTextureWithRect(toObject<CCTexture2D>(L, 2), toValue<CCRect>(L, 3));
    return 0;
}

// ---- the presets ----

#define PRESET_BINDINGS(Class)                                                               \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                     \
        Args args(L);                                                                        \
        if (!args.cls(#Class).end()) return args.raise("create");                            \
        return pushObject(L, Class::create(), #Class);                                       \
    }                                                                                        \
    int tolua_Cocos2d_##Class##_createWithTotalParticles00(lua_State* L) {                   \
        Args args(L);                                                                        \
        if (!args.cls(#Class).number().end()) return args.raise("createWithTotalParticles"); \
        return pushObject(L, Class::createWithTotalParticles(toCount(L, 2)), #Class);        \
    }
PRESET_BINDINGS(CCParticleFire)
PRESET_BINDINGS(CCParticleFireworks)
PRESET_BINDINGS(CCParticleSun)
PRESET_BINDINGS(CCParticleGalaxy)
PRESET_BINDINGS(CCParticleFlower)
PRESET_BINDINGS(CCParticleMeteor)
PRESET_BINDINGS(CCParticleSpiral)
PRESET_BINDINGS(CCParticleExplosion)
PRESET_BINDINGS(CCParticleSmoke)
PRESET_BINDINGS(CCParticleSnow)
PRESET_BINDINGS(CCParticleRain)
#undef PRESET_BINDINGS

// ---- CCParticleBatchNode ----

int tolua_Cocos2d_CCParticleBatchNode_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCParticleBatchNode").text().optNumber().end()) return args.raise("create");
    const unsigned int capacity = lua_gettop(L) >= 3 ? toCount(L, 3) : kCCParticleDefaultCapacity;
    return pushObject(L, CCParticleBatchNode::create(toText(L, 2), capacity), "CCParticleBatchNode");
}

int tolua_Cocos2d_CCParticleBatchNode_createWithTexture00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCParticleBatchNode").object("CCTexture2D").optNumber().end()) {
        return args.raise("createWithTexture");
    }
    const unsigned int capacity = lua_gettop(L) >= 3 ? toCount(L, 3) : kCCParticleDefaultCapacity;
    return pushObject(L, CCParticleBatchNode::createWithTexture(toObject<CCTexture2D>(L, 2), capacity),
                      "CCParticleBatchNode");
}

int tolua_Cocos2d_CCParticleBatchNode_insertChild00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleBatchNode").object("CCParticleSystem").number().end()) {
        return args.raise("insertChild");
    }
    toSelf<CCParticleBatchNode>(L, "insertChild")->insertChild(toObject<CCParticleSystem>(L, 2), toCount(L, 3));
    return 0;
}

int tolua_Cocos2d_CCParticleBatchNode_removeChildAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleBatchNode").number().boolean().end()) return args.raise("removeChildAtIndex");
    toSelf<CCParticleBatchNode>(L, "removeChildAtIndex")->removeChildAtIndex(toCount(L, 2), toBool(L, 3));
    return 0;
}

int tolua_Cocos2d_CCParticleBatchNode_disableParticle00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleBatchNode").number().end()) return args.raise("disableParticle");
    toSelf<CCParticleBatchNode>(L, "disableParticle")->disableParticle(toCount(L, 2));
    return 0;
}

BIND_GET_OBJECT(CCParticleBatchNode, getTexture, "CCTexture2D")
BIND_SET_OBJECT(CCParticleBatchNode, setTexture, CCTexture2D)
BIND_GET_COPY(CCParticleBatchNode, "CCParticleBatchNode", getBlendFunc, "ccBlendFunc")

int tolua_Cocos2d_CCParticleBatchNode_setBlendFunc00(lua_State* L) {
    Args args(L);
    if (!args.self("CCParticleBatchNode").copy("ccBlendFunc").end()) return args.raise("setBlendFunc");
    toSelf<CCParticleBatchNode>(L, "setBlendFunc")->setBlendFunc(toValue<ccBlendFunc>(L, 2));
    return 0;
}

}  // namespace

namespace bindings {

namespace {

template <class T>
void openPreset(lua_State* L, const char* name, lua_CFunction create, lua_CFunction createWithTotalParticles) {
    engineClass<T>(L, name, "CCParticleSystemQuad");
    tolua_beginmodule(L, name);
    tolua_function(L, "create", create);
    tolua_function(L, "createWithTotalParticles", createWithTotalParticles);
    tolua_endmodule(L);
}

}  // namespace

void openParticleClasses(lua_State* L) {
    engineClass<CCParticleSystem>(L, "CCParticleSystem", "CCNode");
    tolua_beginmodule(L, "CCParticleSystem");
    REG(CCParticleSystem, create);
    REG(CCParticleSystem, createWithTotalParticles);
    REG(CCParticleSystem, addParticle);
    REG(CCParticleSystem, stopSystem);
    REG(CCParticleSystem, resetSystem);
    REG(CCParticleSystem, isFull);
    REG(CCParticleSystem, updateWithNoTime);
    REG(CCParticleSystem, getGravity);
    REG(CCParticleSystem, setGravity);
    REG(CCParticleSystem, getSpeed);
    REG(CCParticleSystem, setSpeed);
    REG(CCParticleSystem, getSpeedVar);
    REG(CCParticleSystem, setSpeedVar);
    REG(CCParticleSystem, getTangentialAccel);
    REG(CCParticleSystem, setTangentialAccel);
    REG(CCParticleSystem, getTangentialAccelVar);
    REG(CCParticleSystem, setTangentialAccelVar);
    REG(CCParticleSystem, getRadialAccel);
    REG(CCParticleSystem, setRadialAccel);
    REG(CCParticleSystem, getRadialAccelVar);
    REG(CCParticleSystem, setRadialAccelVar);
    REG(CCParticleSystem, getRotationIsDir);
    REG(CCParticleSystem, setRotationIsDir);
    REG(CCParticleSystem, getStartRadius);
    REG(CCParticleSystem, setStartRadius);
    REG(CCParticleSystem, getStartRadiusVar);
    REG(CCParticleSystem, setStartRadiusVar);
    REG(CCParticleSystem, getEndRadius);
    REG(CCParticleSystem, setEndRadius);
    REG(CCParticleSystem, getEndRadiusVar);
    REG(CCParticleSystem, setEndRadiusVar);
    REG(CCParticleSystem, getRotatePerSecond);
    REG(CCParticleSystem, setRotatePerSecond);
    REG(CCParticleSystem, getRotatePerSecondVar);
    REG(CCParticleSystem, setRotatePerSecondVar);
    REG(CCParticleSystem, isActive);
    REG(CCParticleSystem, isBlendAdditive);
    REG(CCParticleSystem, setBlendAdditive);
    REG(CCParticleSystem, getParticleCount);
    REG(CCParticleSystem, getDuration);
    REG(CCParticleSystem, setDuration);
    REG(CCParticleSystem, getSourcePosition);
    REG(CCParticleSystem, setSourcePosition);
    REG(CCParticleSystem, getPosVar);
    REG(CCParticleSystem, setPosVar);
    REG(CCParticleSystem, getLife);
    REG(CCParticleSystem, setLife);
    REG(CCParticleSystem, getLifeVar);
    REG(CCParticleSystem, setLifeVar);
    REG(CCParticleSystem, getAngle);
    REG(CCParticleSystem, setAngle);
    REG(CCParticleSystem, getAngleVar);
    REG(CCParticleSystem, setAngleVar);
    REG(CCParticleSystem, getEmitterMode);
    REG(CCParticleSystem, setEmitterMode);
    REG(CCParticleSystem, getStartSize);
    REG(CCParticleSystem, setStartSize);
    REG(CCParticleSystem, getStartSizeVar);
    REG(CCParticleSystem, setStartSizeVar);
    REG(CCParticleSystem, getEndSize);
    REG(CCParticleSystem, setEndSize);
    REG(CCParticleSystem, getEndSizeVar);
    REG(CCParticleSystem, setEndSizeVar);
    REG(CCParticleSystem, getStartColor);
    REG(CCParticleSystem, setStartColor);
    REG(CCParticleSystem, getStartColorVar);
    REG(CCParticleSystem, setStartColorVar);
    REG(CCParticleSystem, getEndColor);
    REG(CCParticleSystem, setEndColor);
    REG(CCParticleSystem, getEndColorVar);
    REG(CCParticleSystem, setEndColorVar);
    REG(CCParticleSystem, getStartSpin);
    REG(CCParticleSystem, setStartSpin);
    REG(CCParticleSystem, getStartSpinVar);
    REG(CCParticleSystem, setStartSpinVar);
    REG(CCParticleSystem, getEndSpin);
    REG(CCParticleSystem, setEndSpin);
    REG(CCParticleSystem, getEndSpinVar);
    REG(CCParticleSystem, setEndSpinVar);
    REG(CCParticleSystem, getEmissionRate);
    REG(CCParticleSystem, setEmissionRate);
    REG(CCParticleSystem, getTotalParticles);
    REG(CCParticleSystem, setTotalParticles);
    REG(CCParticleSystem, getPositionType);
    REG(CCParticleSystem, setPositionType);
    REG(CCParticleSystem, isAutoRemoveOnFinish);
    REG(CCParticleSystem, setAutoRemoveOnFinish);
    REG(CCParticleSystem, getTexture);
    REG(CCParticleSystem, setTexture);
    REG(CCParticleSystem, getBlendFunc);
    REG(CCParticleSystem, setBlendFunc);
    tolua_endmodule(L);

    engineClass<CCParticleSystemQuad>(L, "CCParticleSystemQuad", "CCParticleSystem");
    tolua_beginmodule(L, "CCParticleSystemQuad");
    REG(CCParticleSystemQuad, create);
    tolua_function(L, "create", tolua_Cocos2d_CCParticleSystemQuad_create01);
    REG(CCParticleSystemQuad, createWithTotalParticles);
    REG(CCParticleSystemQuad, setDisplayFrame);
    REG(CCParticleSystemQuad, setTextureWithRect);
    tolua_endmodule(L);

#define OPEN_PRESET(Class) \
    openPreset<Class>(L, #Class, tolua_Cocos2d_##Class##_create00, tolua_Cocos2d_##Class##_createWithTotalParticles00)
    OPEN_PRESET(CCParticleFire);
    OPEN_PRESET(CCParticleFireworks);
    OPEN_PRESET(CCParticleSun);
    OPEN_PRESET(CCParticleGalaxy);
    OPEN_PRESET(CCParticleFlower);
    OPEN_PRESET(CCParticleMeteor);
    OPEN_PRESET(CCParticleSpiral);
    OPEN_PRESET(CCParticleExplosion);
    OPEN_PRESET(CCParticleSmoke);
    OPEN_PRESET(CCParticleSnow);
    OPEN_PRESET(CCParticleRain);
#undef OPEN_PRESET

    engineClass<CCParticleBatchNode>(L, "CCParticleBatchNode", "CCNode");
    tolua_beginmodule(L, "CCParticleBatchNode");
    REG(CCParticleBatchNode, create);
    REG(CCParticleBatchNode, createWithTexture);
    REG(CCParticleBatchNode, insertChild);
    REG(CCParticleBatchNode, removeChildAtIndex);
    REG(CCParticleBatchNode, disableParticle);
    REG(CCParticleBatchNode, getTexture);
    REG(CCParticleBatchNode, setTexture);
    REG(CCParticleBatchNode, getBlendFunc);
    REG(CCParticleBatchNode, setBlendFunc);
    tolua_endmodule(L);

    static const Constant kConstants[] = {
        BIND_CONSTANT(kCCParticleDefaultCapacity),
        BIND_CONSTANT(kCCParticleDurationInfinity),
        BIND_CONSTANT(kCCParticleStartSizeEqualToEndSize),
        BIND_CONSTANT(kCCParticleStartRadiusEqualToEndRadius),
        BIND_CONSTANT(kCCParticleModeGravity),
        BIND_CONSTANT(kCCParticleModeRadius),
        BIND_CONSTANT(kCCPositionTypeFree),
        BIND_CONSTANT(kCCPositionTypeRelative),
        BIND_CONSTANT(kCCPositionTypeGrouped),
    };
    openConstants(L, kConstants);
}

}  // namespace bindings
