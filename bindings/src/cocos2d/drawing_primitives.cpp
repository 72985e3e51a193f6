// The drawing primitives as global functions. They draw at once, under the
// matrices in force, so they belong in code that runs while a frame draws.
#include <vector>

#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCDrawingPrimitives.h"

using namespace cocos2d;
using bindings::Args;
using bindings::toFloat;
using bindings::toValue;

namespace {

// A list of corners: a table whose entries 1 to count are CCPoint values;
// a longer count than the table, or a count past the limit, raises.
std::vector<CCPoint> toPoints(lua_State* L, int n, unsigned int count, const char* name) {
    if (count > kCCDrawMaxVertices) {
        luaL_error(L, "%s draws at most %d points", name, static_cast<int>(kCCDrawMaxVertices));
    }
    if (count > lua_objlen(L, n)) {
        luaL_error(L, "%s: %d points asked of a list of %d", name, static_cast<int>(count),
                   static_cast<int>(lua_objlen(L, n)));
    }
    std::vector<CCPoint> points;
    points.reserve(count);
    for (unsigned int i = 1; i <= count; ++i) {
        lua_rawgeti(L, n, static_cast<int>(i));
        const int entry = lua_gettop(L);  // tolua's checks take absolute positions
        tolua_Error err{};
        if (tolua_isvaluenil(L, entry, &err) || !tolua_isusertype(L, entry, "const CCPoint", 0, &err)) {
            luaL_error(L, "%s: point %d is not a CCPoint", name, static_cast<int>(i));
        }
        points.push_back(toValue<CCPoint>(L, entry));
        lua_pop(L, 1);
    }
    return points;
}

// Segment counts are taken as given up to the limit the engine draws.
unsigned int toSegments(lua_State* L, int n) { return bindings::toUInt32(L, n); }

int tolua_Cocos2d_ccDrawInit00(lua_State* L) {
    Args args(L);
    if (!args.end()) return args.raise("ccDrawInit");
    ccDrawInit();
    return 0;
}

int tolua_Cocos2d_ccDrawFree00(lua_State* L) {
    Args args(L);
    if (!args.end()) return args.raise("ccDrawFree");
    ccDrawFree();
    return 0;
}

int tolua_Cocos2d_ccDrawPoint00(lua_State* L) {
    Args args(L);
    if (!args.value("const CCPoint").end()) return args.raise("ccDrawPoint");
    ccDrawPoint(toValue<CCPoint>(L, 1));
    return 0;
}

int tolua_Cocos2d_ccDrawPoints00(lua_State* L) {
    Args args(L);
    if (!args.table().number().end()) return args.raise("ccDrawPoints");
    const std::vector<CCPoint> points = toPoints(L, 1, bindings::toUInt32(L, 2), "ccDrawPoints");
    ccDrawPoints(points.data(), static_cast<unsigned int>(points.size()));
    return 0;
}

// ccDrawLine and ccDrawRect: two corners.
#define TWO_POINTS(function)                                                                           \
    int tolua_Cocos2d_##function##00(lua_State* L) {                                                   \
        Args args(L);                                                                                  \
        if (!args.value("const CCPoint").value("const CCPoint").end()) return args.raise(#function);   \
        function(toValue<CCPoint>(L, 1), toValue<CCPoint>(L, 2));                                      \
        return 0;                                                                                      \
    }
TWO_POINTS(ccDrawLine)
TWO_POINTS(ccDrawRect)
#undef TWO_POINTS

int tolua_Cocos2d_ccDrawSolidRect00(lua_State* L) {
    Args args(L);
    if (!args.value("const CCPoint").value("const CCPoint").value("const ccColor4F").end()) {
        return args.raise("ccDrawSolidRect");
    }
    ccDrawSolidRect(toValue<CCPoint>(L, 1), toValue<CCPoint>(L, 2), toValue<ccColor4F>(L, 3));
    return 0;
}

int tolua_Cocos2d_ccDrawPoly00(lua_State* L) {
    Args args(L);
    if (!args.table().number().boolean().end()) return args.raise("ccDrawPoly");
    const std::vector<CCPoint> points = toPoints(L, 1, bindings::toUInt32(L, 2), "ccDrawPoly");
    ccDrawPoly(points.data(), static_cast<unsigned int>(points.size()), bindings::toBool(L, 3));
    return 0;
}

int tolua_Cocos2d_ccDrawSolidPoly00(lua_State* L) {
    Args args(L);
    if (!args.table().number().value("const ccColor4F").end()) return args.raise("ccDrawSolidPoly");
    const std::vector<CCPoint> points = toPoints(L, 1, bindings::toUInt32(L, 2), "ccDrawSolidPoly");
    ccDrawSolidPoly(points.data(), static_cast<unsigned int>(points.size()), toValue<ccColor4F>(L, 3));
    return 0;
}

// ccDrawCircle(center, radius, angle, segments, drawLineToCenter[, scaleX, scaleY])
int tolua_Cocos2d_ccDrawCircle00(lua_State* L) {
    Args args(L);
    if (!args.value("const CCPoint").number().number().number().boolean().end()) {
        return args.raise("ccDrawCircle");
    }
    ccDrawCircle(toValue<CCPoint>(L, 1), toFloat(L, 2), toFloat(L, 3), toSegments(L, 4), bindings::toBool(L, 5));
    return 0;
}

int tolua_Cocos2d_ccDrawCircle01(lua_State* L) {
    Args args(L);
    if (!args.value("const CCPoint").number().number().number().boolean().number().number().end()) {
        return tolua_Cocos2d_ccDrawCircle00(L);
    }
    ccDrawCircle(toValue<CCPoint>(L, 1), toFloat(L, 2), toFloat(L, 3), toSegments(L, 4), bindings::toBool(L, 5),
                 toFloat(L, 6), toFloat(L, 7));
    return 0;
}

int tolua_Cocos2d_ccDrawQuadBezier00(lua_State* L) {
    Args args(L);
    if (!args.value("const CCPoint").value("const CCPoint").value("const CCPoint").number().end()) {
        return args.raise("ccDrawQuadBezier");
    }
    ccDrawQuadBezier(toValue<CCPoint>(L, 1), toValue<CCPoint>(L, 2), toValue<CCPoint>(L, 3), toSegments(L, 4));
    return 0;
}

int tolua_Cocos2d_ccDrawCubicBezier00(lua_State* L) {
    Args args(L);
    if (!args.value("const CCPoint").value("const CCPoint").value("const CCPoint").value("const CCPoint").number().end()) {
        return args.raise("ccDrawCubicBezier");
    }
    ccDrawCubicBezier(toValue<CCPoint>(L, 1), toValue<CCPoint>(L, 2), toValue<CCPoint>(L, 3), toValue<CCPoint>(L, 4),
                      toSegments(L, 5));
    return 0;
}

int tolua_Cocos2d_ccDrawColor4B00(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().number().end()) return args.raise("ccDrawColor4B");
    ccDrawColor4B(bindings::toByte(L, 1), bindings::toByte(L, 2), bindings::toByte(L, 3), bindings::toByte(L, 4));
    return 0;
}

int tolua_Cocos2d_ccDrawColor4F00(lua_State* L) {
    Args args(L);
    if (!args.number().number().number().number().end()) return args.raise("ccDrawColor4F");
    ccDrawColor4F(toFloat(L, 1), toFloat(L, 2), toFloat(L, 3), toFloat(L, 4));
    return 0;
}

int tolua_Cocos2d_ccPointSize00(lua_State* L) {
    Args args(L);
    if (!args.number().end()) return args.raise("ccPointSize");
    ccPointSize(toFloat(L, 1));
    return 0;
}

}  // namespace

namespace bindings {

void openDrawingPrimitives(lua_State* L) {
    tolua_function(L, "ccDrawInit", tolua_Cocos2d_ccDrawInit00);
    tolua_function(L, "ccDrawFree", tolua_Cocos2d_ccDrawFree00);
    tolua_function(L, "ccDrawPoint", tolua_Cocos2d_ccDrawPoint00);
    tolua_function(L, "ccDrawPoints", tolua_Cocos2d_ccDrawPoints00);
    tolua_function(L, "ccDrawLine", tolua_Cocos2d_ccDrawLine00);
    tolua_function(L, "ccDrawRect", tolua_Cocos2d_ccDrawRect00);
    tolua_function(L, "ccDrawSolidRect", tolua_Cocos2d_ccDrawSolidRect00);
    tolua_function(L, "ccDrawPoly", tolua_Cocos2d_ccDrawPoly00);
    tolua_function(L, "ccDrawSolidPoly", tolua_Cocos2d_ccDrawSolidPoly00);
    tolua_function(L, "ccDrawCircle", tolua_Cocos2d_ccDrawCircle00);
    tolua_function(L, "ccDrawCircle", tolua_Cocos2d_ccDrawCircle01);
    tolua_function(L, "ccDrawQuadBezier", tolua_Cocos2d_ccDrawQuadBezier00);
    tolua_function(L, "ccDrawCubicBezier", tolua_Cocos2d_ccDrawCubicBezier00);
    tolua_function(L, "ccDrawColor4B", tolua_Cocos2d_ccDrawColor4B00);
    tolua_function(L, "ccDrawColor4F", tolua_Cocos2d_ccDrawColor4F00);
    tolua_function(L, "ccPointSize", tolua_Cocos2d_ccPointSize00);
}

}  // namespace bindings
