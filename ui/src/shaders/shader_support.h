// What the shader sprites share: shader files read as text, programs built
// with the engine's attribute names.
#pragma once

#include <string>

#include "engine/CCGLProgram.h"
#include "engine/ccTypes.h"

namespace cocos2d {
namespace shaders {

// The text of a shader file found along the search paths (read through the
// decrypting reader); empty when it is missing or empty.
std::string readSource(const char* fileName);

// A linked program of the two sources with a_position, a_color and
// a_texCoord at the engine's indices (and the extra attributes given),
// its built-in uniforms found; autoreleased. Null, with a console line,
// when a source is empty (naming `what`) or does not compile or link.
struct ExtraAttribute {
    const char* name;
    GLuint index;
};
CCGLProgram* buildProgram(const std::string& vertex, const std::string& fragment, const char* what,
                          const ExtraAttribute* extra = nullptr, int extraCount = 0);

}  // namespace shaders
}  // namespace cocos2d
