// Grids and grid actions: the vertex and tile values, CCGridBase, CCGrid3D
// and CCTiledGrid3D, every grid effect with its create forms, the amplitude
// ramps, CCStopGrid and CCReuseGrid, and CCNode's grid.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCActionGrid.h"
#include "engine/CCActionGrid3D.h"
#include "engine/CCActionTiledGrid.h"
#include "engine/CCNode.h"
#include "engine/CCTexture2D.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::pushObject;
using bindings::toBool;
using bindings::toFloat;
using bindings::toInt;
using bindings::toObject;
using bindings::toSelf;
using bindings::toUInt32;
using bindings::toValue;

namespace {

constexpr char kX[] = "x";
constexpr char kY[] = "y";
constexpr char kZ[] = "z";
constexpr char kBL[] = "bl";
constexpr char kBR[] = "br";
constexpr char kTL[] = "tl";
constexpr char kTR[] = "tr";
constexpr char kVertexType[] = "ccVertex3F";

// ---- ccVertex3F, ccQuad3 ----

int tolua_Cocos2d_ccVertex3F_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("ccVertex3F").end()) return args.raise("new_local");
    return pushCopy(L, ccVertex3F{0, 0, 0}, "ccVertex3F");
}

int tolua_Cocos2d_ccQuad3_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("ccQuad3").end()) return args.raise("new_local");
    return pushCopy(L, ccQuad3{}, "ccQuad3");
}

int tolua_Cocos2d_vertex300(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().end()) return args.raise("vertex3");
    return pushCopy(L, vertex3(toFloat(L, 1), toFloat(L, 2), toFloat(L, 3)), "ccVertex3F");
}

template <float ccVertex3F::*M, const char* Name>
void vertexField(lua_State* L) {
    tolua_variable(L, Name, bindings::getField<ccVertex3F, float, M>,
                   bindings::setNumberField<ccVertex3F, float, M, Name>);
}

template <ccVertex3F ccQuad3::*M, const char* Name>
void cornerField(lua_State* L) {
    tolua_variable(L, Name, bindings::getValueField<ccQuad3, ccVertex3F, M, kVertexType>,
                   bindings::setValueField<ccQuad3, ccVertex3F, M, Name, kVertexType>);
}

// ---- grids ----

// create(gridSize) and create(gridSize, texture, flipped)
#define GRID_CREATE(Class)                                                                                       \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                        \
        Args args(L);                                                                                           \
        if (!args.cls(#Class).value("const CCSize").end()) return args.raise("create");                        \
        return pushObject(L, Class::create(toValue<CCSize>(L, 2)), #Class);                                    \
    }                                                                                                           \
    int tolua_Cocos2d_##Class##_create01(lua_State* L) {                                                        \
        Args args(L);                                                                                           \
        if (!args.cls(#Class).value("const CCSize").object("CCTexture2D").boolean().end()) {                    \
            return tolua_Cocos2d_##Class##_create00(L);                                                         \
        }                                                                                                       \
        return pushObject(L, Class::create(toValue<CCSize>(L, 2), toObject<CCTexture2D>(L, 3), toBool(L, 4)), \
                          #Class);                                                                              \
    }
GRID_CREATE(CCGridBase)
GRID_CREATE(CCGrid3D)
GRID_CREATE(CCTiledGrid3D)
#undef GRID_CREATE

BIND_GET(CCGridBase, "CCGridBase", isActive)
BIND_SET_BOOL(CCGridBase, setActive)
BIND_GET(CCGridBase, "CCGridBase", getReuseGrid)
BIND_SET_INT(CCGridBase, setReuseGrid)
BIND_GET_VIEW(CCGridBase, "CCGridBase", getGridSize, "const CCSize")
BIND_SET_VALUE(CCGridBase, setGridSize, CCSize)
BIND_GET_VIEW(CCGridBase, "CCGridBase", getStep, "const CCPoint")
BIND_SET_VALUE(CCGridBase, setStep, CCPoint)
BIND_GET(CCGridBase, "CCGridBase", isTextureFlipped)
BIND_SET_BOOL(CCGridBase, setTextureFlipped)
BIND_CALL(CCGridBase, blit)
BIND_CALL(CCGridBase, reuse)
BIND_CALL(CCGridBase, calculateVertexPoints)
BIND_CALL(CCGridBase, set2DProjection)

// vertex(pos), originalVertex(pos), setVertex(pos, vertex) on a grid or an action.
#define VERTEX_CALLS(Class)                                                                                     \
    int tolua_Cocos2d_##Class##_vertex00(lua_State* L) {                                                       \
        Args args(L);                                                                                          \
        if (!args.self(#Class).value("const CCPoint").end()) return args.raise("vertex");                      \
        return pushCopy(L, toSelf<Class>(L, "vertex")->vertex(toValue<CCPoint>(L, 2)), "ccVertex3F");          \
    }                                                                                                          \
    int tolua_Cocos2d_##Class##_originalVertex00(lua_State* L) {                                               \
        Args args(L);                                                                                          \
        if (!args.self(#Class).value("const CCPoint").end()) return args.raise("originalVertex");              \
        return pushCopy(L, toSelf<Class>(L, "originalVertex")->originalVertex(toValue<CCPoint>(L, 2)),         \
                        "ccVertex3F");                                                                         \
    }                                                                                                          \
    int tolua_Cocos2d_##Class##_setVertex00(lua_State* L) {                                                    \
        Args args(L);                                                                                          \
        if (!args.self(#Class).value("const CCPoint").value("const ccVertex3F").end()) {                       \
            return args.raise("setVertex");                                                                    \
        }                                                                                                      \
        toSelf<Class>(L, "setVertex")->setVertex(toValue<CCPoint>(L, 2), toValue<ccVertex3F>(L, 3));           \
        return 0;                                                                                              \
    }
VERTEX_CALLS(CCGrid3D)
VERTEX_CALLS(CCGrid3DAction)
#undef VERTEX_CALLS

// tile(pos), originalTile(pos), setTile(pos, quad) on a grid or an action.
#define TILE_CALLS(Class)                                                                                        \
    int tolua_Cocos2d_##Class##_tile00(lua_State* L) {                                                          \
        Args args(L);                                                                                           \
        if (!args.self(#Class).value("const CCPoint").end()) return args.raise("tile");                         \
        return pushCopy(L, toSelf<Class>(L, "tile")->tile(toValue<CCPoint>(L, 2)), "ccQuad3");                  \
    }                                                                                                           \
    int tolua_Cocos2d_##Class##_originalTile00(lua_State* L) {                                                  \
        Args args(L);                                                                                           \
        if (!args.self(#Class).value("const CCPoint").end()) return args.raise("originalTile");                 \
        return pushCopy(L, toSelf<Class>(L, "originalTile")->originalTile(toValue<CCPoint>(L, 2)), "ccQuad3");  \
    }                                                                                                           \
    int tolua_Cocos2d_##Class##_setTile00(lua_State* L) {                                                       \
        Args args(L);                                                                                           \
        if (!args.self(#Class).value("const CCPoint").value("const ccQuad3").end()) return args.raise("setTile"); \
        toSelf<Class>(L, "setTile")->setTile(toValue<CCPoint>(L, 2), toValue<ccQuad3>(L, 3));                   \
        return 0;                                                                                               \
    }
TILE_CALLS(CCTiledGrid3D)
TILE_CALLS(CCTiledGrid3DAction)
#undef TILE_CALLS

// ---- grid actions ----

BIND_GET_OBJECT(CCGridAction, getGrid, "CCGridBase")

int tolua_Cocos2d_CCTiledGrid3DAction_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTiledGrid3DAction").number().value("const CCSize").end()) return args.raise("create");
    return pushObject(L, CCTiledGrid3DAction::create(toFloat(L, 2), toValue<CCSize>(L, 3)), "CCTiledGrid3DAction");
}

// create(duration, gridSize, waves, amplitude)
#define CREATE_WAVES(Class)                                                                                   \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                     \
        Args args(L);                                                                                        \
        if (!args.cls(#Class).number().value("const CCSize").number().number().end()) {                     \
            return args.raise("create");                                                                     \
        }                                                                                                    \
        return pushObject(                                                                                   \
            L, Class::create(toFloat(L, 2), toValue<CCSize>(L, 3), toUInt32(L, 4), toFloat(L, 5)), #Class); \
    }
CREATE_WAVES(CCWaves3D)
CREATE_WAVES(CCLiquid)
CREATE_WAVES(CCWavesTiles3D)
CREATE_WAVES(CCJumpTiles3D)
#undef CREATE_WAVES

// create(duration, gridSize, range, shakeZ)
#define CREATE_SHAKE(Class)                                                                                          \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                            \
        Args args(L);                                                                                               \
        if (!args.cls(#Class).number().value("const CCSize").number().boolean().end()) return args.raise("create"); \
        return pushObject(L, Class::create(toFloat(L, 2), toValue<CCSize>(L, 3), toInt(L, 4), toBool(L, 5)),       \
                          #Class);                                                                                  \
    }
CREATE_SHAKE(CCShaky3D)
CREATE_SHAKE(CCShakyTiles3D)
CREATE_SHAKE(CCShatteredTiles3D)
#undef CREATE_SHAKE

// create(duration, gridSize)
#define CREATE_SIZED(Class)                                                                                    \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                                      \
        Args args(L);                                                                                         \
        if (!args.cls(#Class).number().value("const CCSize").end()) return args.raise("create");              \
        return pushObject(L, Class::create(toFloat(L, 2), toValue<CCSize>(L, 3)), #Class);                    \
    }
CREATE_SIZED(CCPageTurn3D)
CREATE_SIZED(CCFadeOutTRTiles)
CREATE_SIZED(CCFadeOutBLTiles)
CREATE_SIZED(CCFadeOutUpTiles)
CREATE_SIZED(CCFadeOutDownTiles)
#undef CREATE_SIZED

// create(duration)
#define CREATE_TIMED(Class)                                                          \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                            \
        Args args(L);                                                               \
        if (!args.cls(#Class).number().end()) return args.raise("create");          \
        return pushObject(L, Class::create(toFloat(L, 2)), #Class);                 \
    }
CREATE_TIMED(CCFlipX3D)
CREATE_TIMED(CCFlipY3D)
#undef CREATE_TIMED

// create(duration, count)
#define CREATE_SPLIT(Class)                                                                  \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                    \
        Args args(L);                                                                       \
        if (!args.cls(#Class).number().number().end()) return args.raise("create");         \
        return pushObject(L, Class::create(toFloat(L, 2), toUInt32(L, 3)), #Class);         \
    }
CREATE_SPLIT(CCSplitRows)
CREATE_SPLIT(CCSplitCols)
#undef CREATE_SPLIT

int tolua_Cocos2d_CCLens3D_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCLens3D").number().value("const CCSize").value("const CCPoint").number().end()) {
        return args.raise("create");
    }
    return pushObject(
        L, CCLens3D::create(toFloat(L, 2), toValue<CCSize>(L, 3), toValue<CCPoint>(L, 4), toFloat(L, 5)), "CCLens3D");
}

int tolua_Cocos2d_CCRipple3D_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRipple3D").number().value("const CCSize").value("const CCPoint").number().number().number().end()) {
        return args.raise("create");
    }
    return pushObject(L,
                      CCRipple3D::create(toFloat(L, 2), toValue<CCSize>(L, 3), toValue<CCPoint>(L, 4), toFloat(L, 5),
                                         toUInt32(L, 6), toFloat(L, 7)),
                      "CCRipple3D");
}

int tolua_Cocos2d_CCWaves_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCWaves").number().value("const CCSize").number().number().boolean().boolean().end()) {
        return args.raise("create");
    }
    return pushObject(L,
                      CCWaves::create(toFloat(L, 2), toValue<CCSize>(L, 3), toUInt32(L, 4), toFloat(L, 5),
                                      toBool(L, 6), toBool(L, 7)),
                      "CCWaves");
}

int tolua_Cocos2d_CCTwirl_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTwirl").number().value("const CCSize").value("const CCPoint").number().number().end()) {
        return args.raise("create");
    }
    return pushObject(L,
                      CCTwirl::create(toFloat(L, 2), toValue<CCSize>(L, 3), toValue<CCPoint>(L, 4), toUInt32(L, 5),
                                      toFloat(L, 6)),
                      "CCTwirl");
}

int tolua_Cocos2d_CCShuffleTiles_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCShuffleTiles").number().value("const CCSize").number().end()) return args.raise("create");
    return pushObject(L, CCShuffleTiles::create(toFloat(L, 2), toValue<CCSize>(L, 3), toUInt32(L, 4)),
                      "CCShuffleTiles");
}

int tolua_Cocos2d_CCShuffleTiles_getDelta00(lua_State* L) {
    Args args(L);
    if (!args.self("CCShuffleTiles").value("const CCSize").end()) return args.raise("getDelta");
    return pushCopy(L, toSelf<CCShuffleTiles>(L, "getDelta")->getDelta(toValue<CCSize>(L, 2)), "CCSize");
}

int tolua_Cocos2d_CCTurnOffTiles_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTurnOffTiles").number().value("const CCSize").end()) return args.raise("create");
    return pushObject(L, CCTurnOffTiles::create(toFloat(L, 2), toValue<CCSize>(L, 3)), "CCTurnOffTiles");
}

int tolua_Cocos2d_CCTurnOffTiles_create01(lua_State* L) {
    Args args(L);
    if (!args.cls("CCTurnOffTiles").number().value("const CCSize").number().end()) {
        return tolua_Cocos2d_CCTurnOffTiles_create00(L);
    }
    return pushObject(L, CCTurnOffTiles::create(toFloat(L, 2), toValue<CCSize>(L, 3), toUInt32(L, 4)),
                      "CCTurnOffTiles");
}

// turnOnTile(pos), turnOffTile(pos)
#define TILE_SWITCHES(Class)                                                                        \
    int tolua_Cocos2d_##Class##_turnOnTile00(lua_State* L) {                                       \
        Args args(L);                                                                              \
        if (!args.self(#Class).value("const CCPoint").end()) return args.raise("turnOnTile");      \
        toSelf<Class>(L, "turnOnTile")->turnOnTile(toValue<CCPoint>(L, 2));                        \
        return 0;                                                                                  \
    }                                                                                              \
    int tolua_Cocos2d_##Class##_turnOffTile00(lua_State* L) {                                      \
        Args args(L);                                                                              \
        if (!args.self(#Class).value("const CCPoint").end()) return args.raise("turnOffTile");     \
        toSelf<Class>(L, "turnOffTile")->turnOffTile(toValue<CCPoint>(L, 2));                      \
        return 0;                                                                                  \
    }
TILE_SWITCHES(CCTurnOffTiles)
TILE_SWITCHES(CCFadeOutTRTiles)
#undef TILE_SWITCHES

int tolua_Cocos2d_CCFadeOutTRTiles_testFunc00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFadeOutTRTiles").value("const CCSize").number().end()) return args.raise("testFunc");
    return push(L, toSelf<CCFadeOutTRTiles>(L, "testFunc")->testFunc(toValue<CCSize>(L, 2), toFloat(L, 3)));
}

int tolua_Cocos2d_CCFadeOutTRTiles_transformTile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFadeOutTRTiles").value("const CCPoint").number().end()) return args.raise("transformTile");
    toSelf<CCFadeOutTRTiles>(L, "transformTile")->transformTile(toValue<CCPoint>(L, 2), toFloat(L, 3));
    return 0;
}

// The amplitude of the effects that have one.
#define AMPLITUDE(Class)                         \
    BIND_GET(Class, #Class, getAmplitude)        \
    BIND_SET_FLOAT(Class, setAmplitude)
AMPLITUDE(CCWaves3D)
AMPLITUDE(CCRipple3D)
AMPLITUDE(CCLiquid)
AMPLITUDE(CCWaves)
AMPLITUDE(CCTwirl)
AMPLITUDE(CCWavesTiles3D)
AMPLITUDE(CCJumpTiles3D)
#undef AMPLITUDE

// getPosition() and setPosition(point) of the effects with a centre.
#define CENTRE(Class)                                                 \
    BIND_GET_VIEW(Class, #Class, getPosition, "const CCPoint")        \
    BIND_SET_VALUE(Class, setPosition, CCPoint)
CENTRE(CCLens3D)
CENTRE(CCRipple3D)
CENTRE(CCTwirl)
#undef CENTRE

BIND_GET(CCLens3D, "CCLens3D", getLensEffect)
BIND_SET_FLOAT(CCLens3D, setLensEffect)
BIND_SET_BOOL(CCLens3D, setConcave)

// ---- amplitude ramps, stop and reuse ----

#define RAMP(Class)                                                                                  \
    int tolua_Cocos2d_##Class##_create00(lua_State* L) {                                            \
        Args args(L);                                                                               \
        if (!args.cls(#Class).object("CCAction").number().end()) return args.raise("create");      \
        return pushObject(L, Class::create(toObject<CCAction>(L, 2), toFloat(L, 3)), #Class);       \
    }
RAMP(CCAccelDeccelAmplitude)
RAMP(CCAccelAmplitude)
RAMP(CCDeccelAmplitude)
#undef RAMP

#define RATE(Class)                     \
    BIND_GET(Class, #Class, getRate)    \
    BIND_SET_FLOAT(Class, setRate)
RATE(CCAccelDeccelAmplitude)
RATE(CCAccelAmplitude)
RATE(CCDeccelAmplitude)
#undef RATE

BIND_CREATE(CCStopGrid)

int tolua_Cocos2d_CCReuseGrid_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCReuseGrid").number().end()) return args.raise("create");
    return pushObject(L, CCReuseGrid::create(toInt(L, 2)), "CCReuseGrid");
}

// ---- CCNode's grid ----

BIND_GET_OBJECT(CCNode, getGrid, "CCGridBase")
BIND_SET_OBJECT(CCNode, setGrid, CCGridBase)

// Opens a class with its create (and its second form when it has one).
template <class T>
void open(lua_State* L, const char* name, const char* base, lua_CFunction create, lua_CFunction create01 = nullptr) {
    bindings::engineClass<T>(L, name, base);
    tolua_beginmodule(L, name);
    tolua_function(L, "create", create);
    if (create01) tolua_function(L, "create", create01);
}

}  // namespace

namespace bindings {

void openGridClasses(lua_State* L) {
    tolua_cclass(L, "ccVertex3F", "ccVertex3F", "", collect<ccVertex3F>);
    tolua_beginmodule(L, "ccVertex3F");
    vertexField<&ccVertex3F::x, kX>(L);
    vertexField<&ccVertex3F::y, kY>(L);
    vertexField<&ccVertex3F::z, kZ>(L);
    tolua_function(L, "new", tolua_Cocos2d_ccVertex3F_new00_local);
    tolua_function(L, "new_local", tolua_Cocos2d_ccVertex3F_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_ccVertex3F_new00_local);
    tolua_endmodule(L);
    tolua_function(L, "vertex3", tolua_Cocos2d_vertex300);

    tolua_cclass(L, "ccQuad3", "ccQuad3", "", collect<ccQuad3>);
    tolua_beginmodule(L, "ccQuad3");
    cornerField<&ccQuad3::bl, kBL>(L);
    cornerField<&ccQuad3::br, kBR>(L);
    cornerField<&ccQuad3::tl, kTL>(L);
    cornerField<&ccQuad3::tr, kTR>(L);
    tolua_function(L, "new", tolua_Cocos2d_ccQuad3_new00_local);
    tolua_function(L, "new_local", tolua_Cocos2d_ccQuad3_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_ccQuad3_new00_local);
    tolua_endmodule(L);

    open<CCGridBase>(L, "CCGridBase", "CCObject", tolua_Cocos2d_CCGridBase_create00,
                     tolua_Cocos2d_CCGridBase_create01);
    REG(CCGridBase, isActive);
    REG(CCGridBase, setActive);
    REG(CCGridBase, getReuseGrid);
    REG(CCGridBase, setReuseGrid);
    REG(CCGridBase, getGridSize);
    REG(CCGridBase, setGridSize);
    REG(CCGridBase, getStep);
    REG(CCGridBase, setStep);
    REG(CCGridBase, isTextureFlipped);
    REG(CCGridBase, setTextureFlipped);
    REG(CCGridBase, blit);
    REG(CCGridBase, reuse);
    REG(CCGridBase, calculateVertexPoints);
    REG(CCGridBase, set2DProjection);
    tolua_endmodule(L);

    open<CCGrid3D>(L, "CCGrid3D", "CCGridBase", tolua_Cocos2d_CCGrid3D_create00, tolua_Cocos2d_CCGrid3D_create01);
    REG(CCGrid3D, vertex);
    REG(CCGrid3D, originalVertex);
    REG(CCGrid3D, setVertex);
    tolua_endmodule(L);

    open<CCTiledGrid3D>(L, "CCTiledGrid3D", "CCGridBase", tolua_Cocos2d_CCTiledGrid3D_create00,
                        tolua_Cocos2d_CCTiledGrid3D_create01);
    REG(CCTiledGrid3D, tile);
    REG(CCTiledGrid3D, originalTile);
    REG(CCTiledGrid3D, setTile);
    tolua_endmodule(L);

    engineClass<CCGridAction>(L, "CCGridAction", "CCActionInterval");
    tolua_beginmodule(L, "CCGridAction");
    REG(CCGridAction, getGrid);
    tolua_endmodule(L);

    engineClass<CCGrid3DAction>(L, "CCGrid3DAction", "CCGridAction");
    tolua_beginmodule(L, "CCGrid3DAction");
    REG(CCGrid3DAction, vertex);
    REG(CCGrid3DAction, originalVertex);
    REG(CCGrid3DAction, setVertex);
    tolua_endmodule(L);

    open<CCTiledGrid3DAction>(L, "CCTiledGrid3DAction", "CCGridAction", tolua_Cocos2d_CCTiledGrid3DAction_create00);
    REG(CCTiledGrid3DAction, tile);
    REG(CCTiledGrid3DAction, originalTile);
    REG(CCTiledGrid3DAction, setTile);
    tolua_endmodule(L);

#define AMPLITUDE_REG(Class) \
    REG(Class, getAmplitude); \
    REG(Class, setAmplitude)
#define CENTRE_REG(Class)    \
    REG(Class, getPosition); \
    REG(Class, setPosition)

    open<CCWaves3D>(L, "CCWaves3D", "CCGrid3DAction", tolua_Cocos2d_CCWaves3D_create00);
    AMPLITUDE_REG(CCWaves3D);
    tolua_endmodule(L);
    open<CCFlipX3D>(L, "CCFlipX3D", "CCGrid3DAction", tolua_Cocos2d_CCFlipX3D_create00);
    tolua_endmodule(L);
    open<CCFlipY3D>(L, "CCFlipY3D", "CCFlipX3D", tolua_Cocos2d_CCFlipY3D_create00);
    tolua_endmodule(L);
    open<CCLens3D>(L, "CCLens3D", "CCGrid3DAction", tolua_Cocos2d_CCLens3D_create00);
    CENTRE_REG(CCLens3D);
    REG(CCLens3D, getLensEffect);
    REG(CCLens3D, setLensEffect);
    REG(CCLens3D, setConcave);
    tolua_endmodule(L);
    open<CCRipple3D>(L, "CCRipple3D", "CCGrid3DAction", tolua_Cocos2d_CCRipple3D_create00);
    CENTRE_REG(CCRipple3D);
    AMPLITUDE_REG(CCRipple3D);
    tolua_endmodule(L);
    open<CCShaky3D>(L, "CCShaky3D", "CCGrid3DAction", tolua_Cocos2d_CCShaky3D_create00);
    tolua_endmodule(L);
    open<CCLiquid>(L, "CCLiquid", "CCGrid3DAction", tolua_Cocos2d_CCLiquid_create00);
    AMPLITUDE_REG(CCLiquid);
    tolua_endmodule(L);
    open<CCWaves>(L, "CCWaves", "CCGrid3DAction", tolua_Cocos2d_CCWaves_create00);
    AMPLITUDE_REG(CCWaves);
    tolua_endmodule(L);
    open<CCTwirl>(L, "CCTwirl", "CCGrid3DAction", tolua_Cocos2d_CCTwirl_create00);
    CENTRE_REG(CCTwirl);
    AMPLITUDE_REG(CCTwirl);
    tolua_endmodule(L);
    open<CCPageTurn3D>(L, "CCPageTurn3D", "CCGrid3DAction", tolua_Cocos2d_CCPageTurn3D_create00);
    tolua_endmodule(L);

    open<CCShakyTiles3D>(L, "CCShakyTiles3D", "CCTiledGrid3DAction", tolua_Cocos2d_CCShakyTiles3D_create00);
    tolua_endmodule(L);
    open<CCShatteredTiles3D>(L, "CCShatteredTiles3D", "CCTiledGrid3DAction",
                             tolua_Cocos2d_CCShatteredTiles3D_create00);
    tolua_endmodule(L);
    open<CCShuffleTiles>(L, "CCShuffleTiles", "CCTiledGrid3DAction", tolua_Cocos2d_CCShuffleTiles_create00);
    REG(CCShuffleTiles, getDelta);
    tolua_endmodule(L);
    open<CCFadeOutTRTiles>(L, "CCFadeOutTRTiles", "CCTiledGrid3DAction", tolua_Cocos2d_CCFadeOutTRTiles_create00);
    REG(CCFadeOutTRTiles, testFunc);
    REG(CCFadeOutTRTiles, turnOnTile);
    REG(CCFadeOutTRTiles, turnOffTile);
    REG(CCFadeOutTRTiles, transformTile);
    tolua_endmodule(L);
    open<CCFadeOutBLTiles>(L, "CCFadeOutBLTiles", "CCFadeOutTRTiles", tolua_Cocos2d_CCFadeOutBLTiles_create00);
    tolua_endmodule(L);
    open<CCFadeOutUpTiles>(L, "CCFadeOutUpTiles", "CCFadeOutTRTiles", tolua_Cocos2d_CCFadeOutUpTiles_create00);
    tolua_endmodule(L);
    open<CCFadeOutDownTiles>(L, "CCFadeOutDownTiles", "CCFadeOutUpTiles", tolua_Cocos2d_CCFadeOutDownTiles_create00);
    tolua_endmodule(L);
    open<CCTurnOffTiles>(L, "CCTurnOffTiles", "CCTiledGrid3DAction", tolua_Cocos2d_CCTurnOffTiles_create00,
                         tolua_Cocos2d_CCTurnOffTiles_create01);
    REG(CCTurnOffTiles, turnOnTile);
    REG(CCTurnOffTiles, turnOffTile);
    tolua_endmodule(L);
    open<CCWavesTiles3D>(L, "CCWavesTiles3D", "CCTiledGrid3DAction", tolua_Cocos2d_CCWavesTiles3D_create00);
    AMPLITUDE_REG(CCWavesTiles3D);
    tolua_endmodule(L);
    open<CCJumpTiles3D>(L, "CCJumpTiles3D", "CCTiledGrid3DAction", tolua_Cocos2d_CCJumpTiles3D_create00);
    AMPLITUDE_REG(CCJumpTiles3D);
    tolua_endmodule(L);
    open<CCSplitRows>(L, "CCSplitRows", "CCTiledGrid3DAction", tolua_Cocos2d_CCSplitRows_create00);
    tolua_endmodule(L);
    open<CCSplitCols>(L, "CCSplitCols", "CCTiledGrid3DAction", tolua_Cocos2d_CCSplitCols_create00);
    tolua_endmodule(L);
#undef AMPLITUDE_REG
#undef CENTRE_REG

    open<CCAccelDeccelAmplitude>(L, "CCAccelDeccelAmplitude", "CCActionInterval",
                                 tolua_Cocos2d_CCAccelDeccelAmplitude_create00);
    REG(CCAccelDeccelAmplitude, getRate);
    REG(CCAccelDeccelAmplitude, setRate);
    tolua_endmodule(L);
    // Each stands on CCActionInterval, as the engine's classes do.
    open<CCAccelAmplitude>(L, "CCAccelAmplitude", "CCActionInterval", tolua_Cocos2d_CCAccelAmplitude_create00);
    REG(CCAccelAmplitude, getRate);
    REG(CCAccelAmplitude, setRate);
    tolua_endmodule(L);
    open<CCDeccelAmplitude>(L, "CCDeccelAmplitude", "CCActionInterval", tolua_Cocos2d_CCDeccelAmplitude_create00);
    REG(CCDeccelAmplitude, getRate);
    REG(CCDeccelAmplitude, setRate);
    tolua_endmodule(L);

    open<CCStopGrid>(L, "CCStopGrid", "CCActionInstant", tolua_Cocos2d_CCStopGrid_create00);
    tolua_endmodule(L);
    open<CCReuseGrid>(L, "CCReuseGrid", "CCActionInstant", tolua_Cocos2d_CCReuseGrid_create00);
    tolua_endmodule(L);

    tolua_beginmodule(L, "CCNode");
    REG(CCNode, getGrid);
    REG(CCNode, setGrid);
    tolua_endmodule(L);
}

}  // namespace bindings
