// The sources of the engine's built-in programs (GLSL ES 1.00, without the
// preamble CCGLProgram puts in front). Programs of the application may reuse
// them, e.g. ccPositionTextureColor_vert with a fragment shader of its own:
// it passes v_fragmentColor (lowp vec4) and v_texCoord (mediump vec2).
#pragma once

#include <GLES2/gl2.h>

namespace cocos2d {

extern const GLchar* ccPosition_uColor_frag;
extern const GLchar* ccPosition_uColor_vert;
extern const GLchar* ccPositionColor_frag;
extern const GLchar* ccPositionColor_vert;
extern const GLchar* ccPositionTexture_frag;
extern const GLchar* ccPositionTexture_vert;
extern const GLchar* ccPositionTextureA8Color_frag;
extern const GLchar* ccPositionTextureA8Color_vert;
extern const GLchar* ccPositionTextureColor_frag;
extern const GLchar* ccPositionTextureColor_vert;
extern const GLchar* ccPositionTextureColorAlphaTest_frag;
extern const GLchar* ccPositionTexture_uColor_frag;
extern const GLchar* ccPositionTexture_uColor_vert;
extern const GLchar* ccPositionColorLengthTexture_frag;
extern const GLchar* ccPositionColorLengthTexture_vert;

}  // namespace cocos2d
