#include "engine/ccGLStateCache.h"

#include <cstddef>
#include <cstdint>

#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"

namespace cocos2d {

namespace {

constexpr GLuint kUnknown = static_cast<GLuint>(-1);
constexpr GLenum kUnknownEnum = static_cast<GLenum>(-1);

struct StateCache {
    GLuint program = kUnknown;
    GLuint textures[kCCMaxActiveTexture];
    GLuint activeUnit = kUnknown;
    GLenum blendSource = kUnknownEnum;
    GLenum blendDest = kUnknownEnum;
    // Known enabled state of each attribute array; unknown forces a call.
    bool attribKnown = false;
    bool attribEnabled[kCCVertexAttrib_MAX] = {false, false, false};

    StateCache() { reset(); }
    void reset() {
        program = kUnknown;
        for (GLuint& t : textures) t = kUnknown;
        activeUnit = kUnknown;
        blendSource = kUnknownEnum;
        blendDest = kUnknownEnum;
        attribKnown = false;
    }
};

StateCache& cache() {
    static StateCache s;
    return s;
}

void setActiveUnit(GLuint unit) {
    StateCache& c = cache();
    if (c.activeUnit != unit) {
        c.activeUnit = unit;
        glActiveTexture(GL_TEXTURE0 + unit);
    }
}

void applyBlend(GLenum sfactor, GLenum dfactor) {
    if (sfactor == GL_ONE && dfactor == GL_ZERO) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(sfactor, dfactor);
    }
}

}  // namespace

void ccGLInvalidateStateCache() {
    kmGLFreeAll();
    cache().reset();
}

void ccGLUseProgram(GLuint program) {
    StateCache& c = cache();
    if (program != c.program) {
        c.program = program;
        glUseProgram(program);
    }
}

void ccGLDeleteProgram(GLuint program) {
    StateCache& c = cache();
    if (program == c.program) {
        c.program = kUnknown;
    }
    glDeleteProgram(program);
}

void ccGLBlendFunc(GLenum sfactor, GLenum dfactor) {
    StateCache& c = cache();
    if (sfactor != c.blendSource || dfactor != c.blendDest) {
        c.blendSource = sfactor;
        c.blendDest = dfactor;
        applyBlend(sfactor, dfactor);
    }
}

void ccGLBlendResetToCache() {
    StateCache& c = cache();
    if (c.blendSource != kUnknownEnum) {
        applyBlend(c.blendSource, c.blendDest);
    }
}

void ccGLBindTexture2D(GLuint textureId) { ccGLBindTexture2DN(0, textureId); }

void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId) {
    if (textureUnit >= static_cast<GLuint>(kCCMaxActiveTexture)) {
        return;
    }
    StateCache& c = cache();
    // Texture parameters apply to the active unit, so it is always the one
    // asked for, also when the binding is already there.
    setActiveUnit(textureUnit);
    if (c.textures[textureUnit] != textureId) {
        c.textures[textureUnit] = textureId;
        glBindTexture(GL_TEXTURE_2D, textureId);
    }
}

void ccGLDeleteTexture(GLuint textureId) { ccGLDeleteTextureN(0, textureId); }

void ccGLDeleteTextureN(GLuint textureUnit, GLuint textureId) {
    StateCache& c = cache();
    // GL unbinds a deleted texture from every unit.
    for (GLuint& bound : c.textures) {
        if (bound == textureId) {
            bound = kUnknown;
        }
    }
    (void)textureUnit;
    glDeleteTextures(1, &textureId);
}

void ccGLEnableVertexAttribs(unsigned int flags) {
    StateCache& c = cache();
    const bool wanted[kCCVertexAttrib_MAX] = {(flags & kCCVertexAttribFlag_Position) != 0,
                                              (flags & kCCVertexAttribFlag_Color) != 0,
                                              (flags & kCCVertexAttribFlag_TexCoords) != 0};
    for (int i = 0; i < kCCVertexAttrib_MAX; ++i) {
        if (!c.attribKnown || c.attribEnabled[i] != wanted[i]) {
            if (wanted[i]) {
                glEnableVertexAttribArray(static_cast<GLuint>(i));
            } else {
                glDisableVertexAttribArray(static_cast<GLuint>(i));
            }
            c.attribEnabled[i] = wanted[i];
        }
    }
    c.attribKnown = true;
}

}  // namespace cocos2d

namespace cocos2d {

namespace {

// The address of a vertex field: in client memory, or an offset into the
// bound buffer for a null base.
template <class Vertex>
const void* fieldOf(const Vertex* vertices, size_t offset) {
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(vertices) + offset);
}

// Vertices of two or three float coordinates, four colour bytes and two
// texture coordinates.
template <class Vertex>
void pointAtVertices(const Vertex* vertices) {
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    constexpr GLsizei kStride = sizeof(Vertex);
    constexpr GLint kCoordinates = sizeof(Vertex::vertices) / sizeof(GLfloat);
    glVertexAttribPointer(kCCVertexAttrib_Position, kCoordinates, GL_FLOAT, GL_FALSE, kStride,
                          fieldOf(vertices, offsetof(Vertex, vertices)));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          fieldOf(vertices, offsetof(Vertex, colors)));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                          fieldOf(vertices, offsetof(Vertex, texCoords)));
}

}  // namespace

void ccGLVertexAttribPointers(const ccV3F_C4B_T2F* vertices) { pointAtVertices(vertices); }

void ccGLVertexAttribPointers(const ccV2F_C4B_T2F* vertices) { pointAtVertices(vertices); }

void ccGLDrawQuad(const ccV3F_C4B_T2F_Quad& quad) {
    ccGLVertexAttribPointers(&quad.tl);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CC_INCREMENT_GL_DRAWS(1);
}

void ccGLDrawColoredQuad(const ccVertex2F vertices[4], const ccColor4F colors[4]) {
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_FLOAT, GL_FALSE, 0, colors);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace cocos2d
