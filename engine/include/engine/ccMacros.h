// Drawing macros of the engine: angles, points and pixels, the per-frame
// draw-call counter.
#pragma once

#include "engine/CCDirector.h"
#include "engine/CCGeometry.h"

namespace cocos2d {
// GL draw calls issued since the director last reset the count (once per
// frame, after the statistics display has read it).
extern unsigned int g_uNumberOfDraws;
}  // namespace cocos2d

#define CC_INCREMENT_GL_DRAWS(__n__) (::cocos2d::g_uNumberOfDraws += (__n__))

#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__)*0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__)*57.29577951f)

#define CC_CONTENT_SCALE_FACTOR() ::cocos2d::CCDirector::sharedDirector()->getContentScaleFactor()

#define CC_RECT_PIXELS_TO_POINTS(__rect_in_pixels__)                               \
    ::cocos2d::CCRect((__rect_in_pixels__).origin.x / CC_CONTENT_SCALE_FACTOR(),   \
                      (__rect_in_pixels__).origin.y / CC_CONTENT_SCALE_FACTOR(),   \
                      (__rect_in_pixels__).size.width / CC_CONTENT_SCALE_FACTOR(), \
                      (__rect_in_pixels__).size.height / CC_CONTENT_SCALE_FACTOR())
#define CC_RECT_POINTS_TO_PIXELS(__rect_in_points_points__)                              \
    ::cocos2d::CCRect((__rect_in_points_points__).origin.x* CC_CONTENT_SCALE_FACTOR(),   \
                      (__rect_in_points_points__).origin.y* CC_CONTENT_SCALE_FACTOR(),   \
                      (__rect_in_points_points__).size.width* CC_CONTENT_SCALE_FACTOR(), \
                      (__rect_in_points_points__).size.height* CC_CONTENT_SCALE_FACTOR())
#define CC_POINT_PIXELS_TO_POINTS(__pixels__) \
    ::cocos2d::CCPoint((__pixels__).x / CC_CONTENT_SCALE_FACTOR(), (__pixels__).y / CC_CONTENT_SCALE_FACTOR())
#define CC_POINT_POINTS_TO_PIXELS(__points__) \
    ::cocos2d::CCPoint((__points__).x* CC_CONTENT_SCALE_FACTOR(), (__points__).y* CC_CONTENT_SCALE_FACTOR())
#define CC_SIZE_PIXELS_TO_POINTS(__size_in_pixels__)                          \
    ::cocos2d::CCSize((__size_in_pixels__).width / CC_CONTENT_SCALE_FACTOR(), \
                      (__size_in_pixels__).height / CC_CONTENT_SCALE_FACTOR())
#define CC_SIZE_POINTS_TO_PIXELS(__size_in_points__)                         \
    ::cocos2d::CCSize((__size_in_points__).width* CC_CONTENT_SCALE_FACTOR(), \
                      (__size_in_points__).height* CC_CONTENT_SCALE_FACTOR())

// The start of a node's draw(): its program in use with the current
// matrices as its built-in uniforms.
#define CC_NODE_DRAW_SETUP()                              \
    do {                                                  \
        if (getShaderProgram()) {                         \
            getShaderProgram()->use();                    \
            getShaderProgram()->setUniformsForBuiltins(); \
        }                                                 \
    } while (0)
