// The engine's value classes: points, sizes, rectangles and colours. Scripts
// make them with their constructors or the global makers; every value pushed
// from here is a copy that the script runtime owns and collects. `new` gives
// a collected copy too: there is no script-side delete to forget.
#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCGeometry.h"
#include "engine/ccTypes.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushCopy;
using bindings::toFloat;

namespace {

constexpr char kCCPoint[] = "CCPoint";
constexpr char kCCSize[] = "CCSize";
constexpr char kX[] = "x";
constexpr char kY[] = "y";
constexpr char kWidth[] = "width";
constexpr char kHeight[] = "height";
constexpr char kOrigin[] = "origin";
constexpr char kSize[] = "size";
constexpr char kConstCCPoint[] = "const CCPoint";
constexpr char kConstCCSize[] = "const CCSize";
constexpr char kR[] = "r";
constexpr char kG[] = "g";
constexpr char kB[] = "b";
constexpr char kA[] = "a";

GLubyte toByte(lua_State* L, int n) {
    const uint32_t v = bindings::toUInt32(L, n);
    return static_cast<GLubyte>(v > 255u ? 255u : v);
}

// ---- CCPoint ----

int tolua_Cocos2d_CCPoint_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("CCPoint").end()) return args.raise("new_local");
    return pushCopy(L, CCPoint(), "CCPoint");
}

int tolua_Cocos2d_CCPoint_new01_local(lua_State* L) {
    Args args(L);
    if (!args.cls("CCPoint").number().number().end()) return tolua_Cocos2d_CCPoint_new00_local(L);
    return pushCopy(L, CCPoint(toFloat(L, 2), toFloat(L, 3)), "CCPoint");
}

int tolua_Cocos2d_CCPoint_equals00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCPoint").value("const CCPoint").end()) return args.raise("equals");
    const CCPoint* self = bindings::toSelf<const CCPoint>(L, "equals");
    return push(L, self->equals(bindings::toValue<CCPoint>(L, 2)));
}

int tolua_Cocos2d_CCPoint_getDistance00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCPoint").value("const CCPoint").end()) return args.raise("getDistance");
    const CCPoint* self = bindings::toSelf<const CCPoint>(L, "getDistance");
    return push(L, self->getDistance(bindings::toValue<CCPoint>(L, 2)));
}

// ---- CCSize ----

int tolua_Cocos2d_CCSize_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSize").end()) return args.raise("new_local");
    return pushCopy(L, CCSize(), "CCSize");
}

int tolua_Cocos2d_CCSize_new01_local(lua_State* L) {
    Args args(L);
    if (!args.cls("CCSize").number().number().end()) return tolua_Cocos2d_CCSize_new00_local(L);
    return pushCopy(L, CCSize(toFloat(L, 2), toFloat(L, 3)), "CCSize");
}

int tolua_Cocos2d_CCSize_equals00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCSize").value("const CCSize").end()) return args.raise("equals");
    const CCSize* self = bindings::toSelf<const CCSize>(L, "equals");
    return push(L, self->equals(bindings::toValue<CCSize>(L, 2)));
}

// ---- CCRect ----

int tolua_Cocos2d_CCRect_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRect").end()) return args.raise("new_local");
    return pushCopy(L, CCRect(), "CCRect");
}

int tolua_Cocos2d_CCRect_new01_local(lua_State* L) {
    Args args(L);
    if (!args.cls("CCRect").number().number().number().number().end()) return tolua_Cocos2d_CCRect_new00_local(L);
    return pushCopy(L, CCRect(toFloat(L, 2), toFloat(L, 3), toFloat(L, 4), toFloat(L, 5)), "CCRect");
}

BIND_GET(CCRect, "const CCRect", getMinX)
BIND_GET(CCRect, "const CCRect", getMidX)
BIND_GET(CCRect, "const CCRect", getMaxX)
BIND_GET(CCRect, "const CCRect", getMinY)
BIND_GET(CCRect, "const CCRect", getMidY)
BIND_GET(CCRect, "const CCRect", getMaxY)

int tolua_Cocos2d_CCRect_equals00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCRect").value("const CCRect").end()) return args.raise("equals");
    const CCRect* self = bindings::toSelf<const CCRect>(L, "equals");
    return push(L, self->equals(bindings::toValue<CCRect>(L, 2)));
}

int tolua_Cocos2d_CCRect_containsPoint00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCRect").value("const CCPoint").end()) return args.raise("containsPoint");
    const CCRect* self = bindings::toSelf<const CCRect>(L, "containsPoint");
    return push(L, self->containsPoint(bindings::toValue<CCPoint>(L, 2)));
}

int tolua_Cocos2d_CCRect_intersectsRect00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCRect").value("const CCRect").end()) return args.raise("intersectsRect");
    const CCRect* self = bindings::toSelf<const CCRect>(L, "intersectsRect");
    return push(L, self->intersectsRect(bindings::toValue<CCRect>(L, 2)));
}

// ---- colours ----

int tolua_Cocos2d_ccColor3B_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("ccColor3B").end()) return args.raise("new_local");
    return pushCopy(L, ccColor3B{0, 0, 0}, "ccColor3B");
}

int tolua_Cocos2d_ccColor4B_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("ccColor4B").end()) return args.raise("new_local");
    return pushCopy(L, ccColor4B{0, 0, 0, 0}, "ccColor4B");
}

int tolua_Cocos2d_ccBlendFunc_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("ccBlendFunc").end()) return args.raise("new_local");
    return pushCopy(L, ccBlendFunc{CC_BLEND_SRC, CC_BLEND_DST}, "ccBlendFunc");
}

int tolua_Cocos2d_ccColor4F_new00_local(lua_State* L) {
    Args args(L);
    if (!args.cls("ccColor4F").end()) return args.raise("new_local");
    return pushCopy(L, ccColor4F{0, 0, 0, 0}, "ccColor4F");
}

// ---- makers ----

int tolua_Cocos2d_ccp00(lua_State* L) {
    Args args(L);
    if (!args.number().number().end()) return args.raise("ccp");
    return pushCopy(L, CCPoint(toFloat(L, 1), toFloat(L, 2)), "CCPoint");
}

int tolua_Cocos2d_CCPointMake00(lua_State* L) {
    Args args(L);
    if (!args.number().number().end()) return args.raise("CCPointMake");
    return pushCopy(L, CCPoint(toFloat(L, 1), toFloat(L, 2)), "CCPoint");
}

int tolua_Cocos2d_CCSizeMake00(lua_State* L) {
    Args args(L);
    if (!args.number().number().end()) return args.raise("CCSizeMake");
    return pushCopy(L, CCSize(toFloat(L, 1), toFloat(L, 2)), "CCSize");
}

int tolua_Cocos2d_CCRectMake00(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().number().end()) return args.raise("CCRectMake");
    return pushCopy(L, CCRect(toFloat(L, 1), toFloat(L, 2), toFloat(L, 3), toFloat(L, 4)), "CCRect");
}

int tolua_Cocos2d_ccc400(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().number().end()) return args.raise("ccc4");
    return pushCopy(L, ccc4(toByte(L, 1), toByte(L, 2), toByte(L, 3), toByte(L, 4)), "ccColor4B");
}

int tolua_Cocos2d_ccc4f00(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().number().end()) return args.raise("ccc4f");
    return pushCopy(L, ccc4f(toFloat(L, 1), toFloat(L, 2), toFloat(L, 3), toFloat(L, 4)), "ccColor4F");
}

template <class T, float T::*M, const char* Name>
void floatField(lua_State* L) {
    tolua_variable(L, Name, bindings::getField<T, float, M>, bindings::setNumberField<T, float, M, Name>);
}

template <class T, GLubyte T::*M, const char* Name>
void byteField(lua_State* L) {
    tolua_variable(L, Name, bindings::getField<T, GLubyte, M>, bindings::setNumberField<T, GLubyte, M, Name>);
}

template <class T, GLenum T::*M, const char* Name>
void enumField(lua_State* L) {
    tolua_variable(L, Name, bindings::getField<T, GLenum, M>, bindings::setNumberField<T, GLenum, M, Name>);
}

constexpr char kSrc[] = "src";
constexpr char kDst[] = "dst";

}  // namespace

namespace bindings {

// Also the fallback of the own block's one-number variant.
int tolua_Cocos2d_ccc300(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().end()) return args.raise("ccc3");
    return pushCopy(L, ccc3(::toByte(L, 1), ::toByte(L, 2), ::toByte(L, 3)), "ccColor3B");
}

void openGeometryClasses(lua_State* L) {
    tolua_cclass(L, "CCPoint", "CCPoint", "", collect<CCPoint>);
    tolua_beginmodule(L, "CCPoint");
    floatField<CCPoint, &CCPoint::x, kX>(L);
    floatField<CCPoint, &CCPoint::y, kY>(L);
    tolua_function(L, "new", tolua_Cocos2d_CCPoint_new00_local);
    tolua_function(L, "new_local", tolua_Cocos2d_CCPoint_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_CCPoint_new00_local);
    tolua_function(L, "new", tolua_Cocos2d_CCPoint_new01_local);
    tolua_function(L, "new_local", tolua_Cocos2d_CCPoint_new01_local);
    tolua_function(L, ".call", tolua_Cocos2d_CCPoint_new01_local);
    tolua_function(L, "equals", tolua_Cocos2d_CCPoint_equals00);
    tolua_function(L, "getDistance", tolua_Cocos2d_CCPoint_getDistance00);
    tolua_endmodule(L);

    tolua_cclass(L, "CCSize", "CCSize", "", collect<CCSize>);
    tolua_beginmodule(L, "CCSize");
    floatField<CCSize, &CCSize::width, kWidth>(L);
    floatField<CCSize, &CCSize::height, kHeight>(L);
    tolua_function(L, "new", tolua_Cocos2d_CCSize_new00_local);
    tolua_function(L, "new_local", tolua_Cocos2d_CCSize_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_CCSize_new00_local);
    tolua_function(L, "new", tolua_Cocos2d_CCSize_new01_local);
    tolua_function(L, "new_local", tolua_Cocos2d_CCSize_new01_local);
    tolua_function(L, ".call", tolua_Cocos2d_CCSize_new01_local);
    tolua_function(L, "equals", tolua_Cocos2d_CCSize_equals00);
    tolua_endmodule(L);

    tolua_cclass(L, "CCRect", "CCRect", "", collect<CCRect>);
    tolua_beginmodule(L, "CCRect");
    tolua_variable(L, kOrigin, getValueField<CCRect, CCPoint, &CCRect::origin, kCCPoint>,
                   setValueField<CCRect, CCPoint, &CCRect::origin, kOrigin, kConstCCPoint>);
    tolua_variable(L, kSize, getValueField<CCRect, CCSize, &CCRect::size, kCCSize>,
                   setValueField<CCRect, CCSize, &CCRect::size, kSize, kConstCCSize>);
    tolua_function(L, "new", tolua_Cocos2d_CCRect_new00_local);
    tolua_function(L, "new_local", tolua_Cocos2d_CCRect_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_CCRect_new00_local);
    tolua_function(L, "new", tolua_Cocos2d_CCRect_new01_local);
    tolua_function(L, "new_local", tolua_Cocos2d_CCRect_new01_local);
    tolua_function(L, ".call", tolua_Cocos2d_CCRect_new01_local);
    tolua_function(L, "getMinX", tolua_Cocos2d_CCRect_getMinX00);
    tolua_function(L, "getMidX", tolua_Cocos2d_CCRect_getMidX00);
    tolua_function(L, "getMaxX", tolua_Cocos2d_CCRect_getMaxX00);
    tolua_function(L, "getMinY", tolua_Cocos2d_CCRect_getMinY00);
    tolua_function(L, "getMidY", tolua_Cocos2d_CCRect_getMidY00);
    tolua_function(L, "getMaxY", tolua_Cocos2d_CCRect_getMaxY00);
    tolua_function(L, "equals", tolua_Cocos2d_CCRect_equals00);
    tolua_function(L, "containsPoint", tolua_Cocos2d_CCRect_containsPoint00);
    tolua_function(L, "intersectsRect", tolua_Cocos2d_CCRect_intersectsRect00);
    tolua_endmodule(L);

    tolua_cclass(L, "ccColor3B", "ccColor3B", "", collect<ccColor3B>);
    tolua_beginmodule(L, "ccColor3B");
    byteField<ccColor3B, &ccColor3B::r, kR>(L);
    byteField<ccColor3B, &ccColor3B::g, kG>(L);
    byteField<ccColor3B, &ccColor3B::b, kB>(L);
    tolua_function(L, "new_local", tolua_Cocos2d_ccColor3B_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_ccColor3B_new00_local);
    tolua_endmodule(L);

    tolua_cclass(L, "ccColor4B", "ccColor4B", "", collect<ccColor4B>);
    tolua_beginmodule(L, "ccColor4B");
    byteField<ccColor4B, &ccColor4B::r, kR>(L);
    byteField<ccColor4B, &ccColor4B::g, kG>(L);
    byteField<ccColor4B, &ccColor4B::b, kB>(L);
    byteField<ccColor4B, &ccColor4B::a, kA>(L);
    tolua_function(L, "new_local", tolua_Cocos2d_ccColor4B_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_ccColor4B_new00_local);
    tolua_endmodule(L);

    tolua_cclass(L, "ccBlendFunc", "ccBlendFunc", "", collect<ccBlendFunc>);
    tolua_beginmodule(L, "ccBlendFunc");
    enumField<ccBlendFunc, &ccBlendFunc::src, kSrc>(L);
    enumField<ccBlendFunc, &ccBlendFunc::dst, kDst>(L);
    tolua_function(L, "new", tolua_Cocos2d_ccBlendFunc_new00_local);
    tolua_function(L, "new_local", tolua_Cocos2d_ccBlendFunc_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_ccBlendFunc_new00_local);
    tolua_endmodule(L);

    tolua_cclass(L, "ccColor4F", "ccColor4F", "", collect<ccColor4F>);
    tolua_beginmodule(L, "ccColor4F");
    floatField<ccColor4F, &ccColor4F::r, kR>(L);
    floatField<ccColor4F, &ccColor4F::g, kG>(L);
    floatField<ccColor4F, &ccColor4F::b, kB>(L);
    floatField<ccColor4F, &ccColor4F::a, kA>(L);
    tolua_function(L, "new_local", tolua_Cocos2d_ccColor4F_new00_local);
    tolua_function(L, ".call", tolua_Cocos2d_ccColor4F_new00_local);
    tolua_endmodule(L);

    tolua_function(L, "ccp", tolua_Cocos2d_ccp00);
    tolua_function(L, "CCPointMake", tolua_Cocos2d_CCPointMake00);
    tolua_function(L, "CCSizeMake", tolua_Cocos2d_CCSizeMake00);
    tolua_function(L, "CCRectMake", tolua_Cocos2d_CCRectMake00);
    tolua_function(L, "ccc3", tolua_Cocos2d_ccc300);
    tolua_function(L, "ccc4", tolua_Cocos2d_ccc400);
    tolua_function(L, "ccc4f", tolua_Cocos2d_ccc4f00);
}

}  // namespace bindings
