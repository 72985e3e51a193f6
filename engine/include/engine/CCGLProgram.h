// A GLSL ES program: two shaders compiled with the engine's preamble (the
// default precision and the built-in uniforms CC_PMatrix, CC_MVMatrix,
// CC_MVPMatrix, CC_Time, CC_SinTime, CC_CosTime, CC_Random01), its
// attributes bound by name, linked, and the built-in uniforms fed from the
// matrix stacks. Uniform values are cached per location so an unchanged
// value is not sent again.
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/CCObject.h"
#include "engine/ccGLStateCache.h"

namespace cocos2d {

enum {
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniform_MAX,
};

#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTexureColor "ShaderPositionLengthTexureColor"

#define kCCUniformPMatrix_s "CC_PMatrix"
#define kCCUniformMVMatrix_s "CC_MVMatrix"
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformTime_s "CC_Time"
#define kCCUniformSinTime_s "CC_SinTime"
#define kCCUniformCosTime_s "CC_CosTime"
#define kCCUniformRandom01_s "CC_Random01"
#define kCCUniformSampler_s "CC_Texture0"
#define kCCUniformAlphaTestValue "CC_alpha_value"

#define kCCAttributeNameColor "a_color"
#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameTexCoord "a_texCoord"

class CCGLProgram : public CCObject {
public:
    CCGLProgram();
    ~CCGLProgram() override;

    // Compiles both sources (NUL-terminated) and attaches them. False, with
    // the compiler's log on the console, when either does not compile.
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    // The same from two files found along the search paths (read through the
    // decrypting reader). False when a file is missing or empty.
    bool initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename);

    // Before link: binds an attribute name to an index.
    void addAttribute(const char* attributeName, GLuint index);
    // Links and frees the shaders. False, with the log, when it fails.
    bool link();
    void use();
    // Finds the built-in uniforms, makes the program current and sets
    // CC_Texture0 to texture unit 0.
    void updateUniforms();

    // -1 when the program has no active uniform of that name.
    GLint getUniformLocationForName(const char* name);
    // Each sends its value to the program in use unless the location is -1
    // or the location already holds that value.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    // CC_MVPMatrix (and the others the program uses) from the current
    // projection and model-view matrices; the time uniforms from the
    // director's frame count.
    void setUniformsForBuiltins();

    std::string vertexShaderLog();
    std::string fragmentShaderLog();
    std::string programLog();
    // Forgets the program without deleting it (the GL context went away).
    void reset();

    GLuint getProgram() const { return m_uProgram; }
    GLint getUniformLocation(int builtin) const { return m_uUniforms[builtin]; }

private:
    bool compileShader(GLuint* shader, GLenum type, const GLchar* source);
    // True when the bytes differ from those cached for the location (and
    // caches them).
    bool updateUniformLocation(GLint location, const void* data, size_t bytes);

    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_uUniforms[kCCUniform_MAX];
    struct Flags {
        bool usesTime = false;
        bool usesMVP = false;
        bool usesMV = false;
        bool usesP = false;
        bool usesRandom = false;
    } m_sFlags;
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
};

}  // namespace cocos2d
