#include "engine/CCGLProgram.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/CCDirector.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/kazmath_GL.h"

namespace cocos2d {

namespace {

// Declared ahead of every shader: the stage's precision, then the built-in
// uniforms. Both stages use the same precision where the device allows, so
// uniforms used by both link.
const char kVertexPrecision[] = "precision highp float;\n";
const char kFragmentPrecision[] =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n";
const char kBuiltinUniforms[] =
    "uniform mat4 CC_PMatrix;\n"
    "uniform mat4 CC_MVMatrix;\n"
    "uniform mat4 CC_MVPMatrix;\n"
    "uniform vec4 CC_Time;\n"
    "uniform vec4 CC_SinTime;\n"
    "uniform vec4 CC_CosTime;\n"
    "uniform vec4 CC_Random01;\n"
    "#line 1\n";

std::string shaderLog(GLuint object, bool program) {
    if (!object) return std::string();
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    if (length <= 0) return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    if (program) {
        glGetProgramInfoLog(object, length, &written, &text[0]);
    } else {
        glGetShaderInfoLog(object, length, &written, &text[0]);
    }
    text.resize(written > 0 ? static_cast<size_t>(written) : 0u);
    return text;
}

// The whole file as text; empty when it is missing or empty.
std::string readShaderFile(const char* name) {
    if (!name || !*name) return std::string();
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(name);
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(path.c_str(), "rb", &size));
    if (!data || size == 0) return std::string();
    return std::string(reinterpret_cast<const char*>(data.get()), size);
}

}  // namespace

CCGLProgram::CCGLProgram() {
    for (GLint& location : m_uUniforms) location = -1;
}

CCGLProgram::~CCGLProgram() {
    if (m_uVertShader) glDeleteShader(m_uVertShader);
    if (m_uFragShader) glDeleteShader(m_uFragShader);
    if (m_uProgram) ccGLDeleteProgram(m_uProgram);
}

bool CCGLProgram::compileShader(GLuint* shader, GLenum type, const GLchar* source) {
    if (!source) return false;
    *shader = glCreateShader(type);
    if (!*shader) {
        CCLog("cocos2d: cannot create a shader (no GL context?)");
        return false;
    }
    const GLchar* sources[] = {type == GL_VERTEX_SHADER ? kVertexPrecision : kFragmentPrecision, kBuiltinUniforms,
                               source};
    glShaderSource(*shader, 3, sources, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        CCLog("cocos2d: ERROR: failed to compile the %s shader: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
              shaderLog(*shader, false).c_str());
        glDeleteShader(*shader);
        *shader = 0;
        return false;
    }
    return true;
}

bool CCGLProgram::initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray) {
    if (m_uProgram) {
        CCLog("cocos2d: CCGLProgram: already initialised");
        return false;
    }
    if (!compileShader(&m_uVertShader, GL_VERTEX_SHADER, vShaderByteArray) ||
        !compileShader(&m_uFragShader, GL_FRAGMENT_SHADER, fShaderByteArray)) {
        if (m_uVertShader) glDeleteShader(m_uVertShader);
        m_uVertShader = 0;
        return false;
    }
    m_uProgram = glCreateProgram();
    if (!m_uProgram) {
        glDeleteShader(m_uVertShader);
        glDeleteShader(m_uFragShader);
        m_uVertShader = m_uFragShader = 0;
        return false;
    }
    glAttachShader(m_uProgram, m_uVertShader);
    glAttachShader(m_uProgram, m_uFragShader);
    m_uniformCache.clear();
    return true;
}

bool CCGLProgram::initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename) {
    const std::string vertex = readShaderFile(vShaderFilename);
    const std::string fragment = readShaderFile(fShaderFilename);
    if (vertex.empty() || fragment.empty()) {
        CCLog("cocos2d: CCGLProgram: cannot read the shader file %s",
              vertex.empty() ? (vShaderFilename ? vShaderFilename : "(null)")
                             : (fShaderFilename ? fShaderFilename : "(null)"));
        return false;
    }
    return initWithVertexShaderByteArray(vertex.c_str(), fragment.c_str());
}

void CCGLProgram::addAttribute(const char* attributeName, GLuint index) {
    if (m_uProgram && attributeName) {
        glBindAttribLocation(m_uProgram, index, attributeName);
    }
}

bool CCGLProgram::link() {
    if (!m_uProgram) return false;
    glLinkProgram(m_uProgram);
    if (m_uVertShader) glDeleteShader(m_uVertShader);
    if (m_uFragShader) glDeleteShader(m_uFragShader);
    m_uVertShader = m_uFragShader = 0;
    GLint status = GL_FALSE;
    glGetProgramiv(m_uProgram, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        CCLog("cocos2d: ERROR: failed to link program %u: %s", m_uProgram, programLog().c_str());
        ccGLDeleteProgram(m_uProgram);
        m_uProgram = 0;
        return false;
    }
    return true;
}

void CCGLProgram::use() { ccGLUseProgram(m_uProgram); }

void CCGLProgram::updateUniforms() {
    if (!m_uProgram) return;
    static const char* const kNames[kCCUniform_MAX] = {
        kCCUniformPMatrix_s, kCCUniformMVMatrix_s, kCCUniformMVPMatrix_s, kCCUniformTime_s,
        kCCUniformSinTime_s, kCCUniformCosTime_s,  kCCUniformRandom01_s,  kCCUniformSampler_s};
    for (int i = 0; i < kCCUniform_MAX; ++i) {
        m_uUniforms[i] = glGetUniformLocation(m_uProgram, kNames[i]);
    }
    m_sFlags.usesP = m_uUniforms[kCCUniformPMatrix] != -1;
    m_sFlags.usesMV = m_uUniforms[kCCUniformMVMatrix] != -1;
    m_sFlags.usesMVP = m_uUniforms[kCCUniformMVPMatrix] != -1;
    m_sFlags.usesTime = m_uUniforms[kCCUniformTime] != -1 || m_uUniforms[kCCUniformSinTime] != -1 ||
                        m_uUniforms[kCCUniformCosTime] != -1;
    m_sFlags.usesRandom = m_uUniforms[kCCUniformRandom01] != -1;
    use();
    setUniformLocationWith1i(m_uUniforms[kCCUniformSampler], 0);
}

GLint CCGLProgram::getUniformLocationForName(const char* name) {
    if (!name || !m_uProgram) return -1;
    return glGetUniformLocation(m_uProgram, name);
}

bool CCGLProgram::updateUniformLocation(GLint location, const void* data, size_t bytes) {
    if (location < 0) return false;
    std::vector<unsigned char>& cached = m_uniformCache[location];
    if (cached.size() == bytes && std::memcmp(cached.data(), data, bytes) == 0) {
        return false;
    }
    cached.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + bytes);
    return true;
}

void CCGLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (updateUniformLocation(location, &i1, sizeof i1)) glUniform1i(location, i1);
}

void CCGLProgram::setUniformLocationWith2i(GLint location, GLint i1, GLint i2) {
    const GLint v[2] = {i1, i2};
    if (updateUniformLocation(location, v, sizeof v)) glUniform2i(location, i1, i2);
}

void CCGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (updateUniformLocation(location, &f1, sizeof f1)) glUniform1f(location, f1);
}

void CCGLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    const GLfloat v[2] = {f1, f2};
    if (updateUniformLocation(location, v, sizeof v)) glUniform2f(location, f1, f2);
}

void CCGLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    const GLfloat v[3] = {f1, f2, f3};
    if (updateUniformLocation(location, v, sizeof v)) glUniform3f(location, f1, f2, f3);
}

void CCGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    const GLfloat v[4] = {f1, f2, f3, f4};
    if (updateUniformLocation(location, v, sizeof v)) glUniform4f(location, f1, f2, f3, f4);
}

void CCGLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (floats && numberOfArrays && updateUniformLocation(location, floats, sizeof(GLfloat) * 2 * numberOfArrays)) {
        glUniform2fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    }
}

void CCGLProgram::setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (floats && numberOfArrays && updateUniformLocation(location, floats, sizeof(GLfloat) * 3 * numberOfArrays)) {
        glUniform3fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    }
}

void CCGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    if (floats && numberOfArrays && updateUniformLocation(location, floats, sizeof(GLfloat) * 4 * numberOfArrays)) {
        glUniform4fv(location, static_cast<GLsizei>(numberOfArrays), floats);
    }
}

void CCGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                  unsigned int numberOfMatrices) {
    if (matrixArray && numberOfMatrices &&
        updateUniformLocation(location, matrixArray, sizeof(GLfloat) * 16 * numberOfMatrices)) {
        glUniformMatrix4fv(location, static_cast<GLsizei>(numberOfMatrices), GL_FALSE, matrixArray);
    }
}

void CCGLProgram::setUniformsForBuiltins() {
    kmMat4 matrixP;
    kmMat4 matrixMV;
    kmGLGetMatrix(KM_GL_PROJECTION, &matrixP);
    kmGLGetMatrix(KM_GL_MODELVIEW, &matrixMV);
    if (m_sFlags.usesMVP) {
        kmMat4 matrixMVP;
        kmMat4Multiply(&matrixMVP, &matrixP, &matrixMV);
        setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVPMatrix], matrixMVP.mat, 1);
    }
    if (m_sFlags.usesP) setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformPMatrix], matrixP.mat, 1);
    if (m_sFlags.usesMV) setUniformLocationWithMatrix4fv(m_uUniforms[kCCUniformMVMatrix], matrixMV.mat, 1);
    if (m_sFlags.usesTime) {
        // Time from frames and the frame interval: the same on every run.
        CCDirector* director = CCDirector::sharedDirector();
        const float time = static_cast<float>(director->getTotalFrames() * director->getAnimationInterval());
        setUniformLocationWith4f(m_uUniforms[kCCUniformTime], time / 10.0f, time, time * 2, time * 4);
        setUniformLocationWith4f(m_uUniforms[kCCUniformSinTime], time / 8.0f, time / 4.0f, time / 2.0f, std::sin(time));
        setUniformLocationWith4f(m_uUniforms[kCCUniformCosTime], time / 8.0f, time / 4.0f, time / 2.0f, std::cos(time));
    }
    if (m_sFlags.usesRandom) {
        setUniformLocationWith4f(m_uUniforms[kCCUniformRandom01], std::rand() / static_cast<float>(RAND_MAX),
                                 std::rand() / static_cast<float>(RAND_MAX), std::rand() / static_cast<float>(RAND_MAX),
                                 std::rand() / static_cast<float>(RAND_MAX));
    }
}

std::string CCGLProgram::vertexShaderLog() { return shaderLog(m_uVertShader, false); }
std::string CCGLProgram::fragmentShaderLog() { return shaderLog(m_uFragShader, false); }
std::string CCGLProgram::programLog() { return shaderLog(m_uProgram, true); }

void CCGLProgram::reset() {
    m_uVertShader = m_uFragShader = 0;
    for (GLint& location : m_uUniforms) location = -1;
    m_uProgram = 0;
    m_uniformCache.clear();
}

}  // namespace cocos2d
