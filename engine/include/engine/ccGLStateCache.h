// The GL state the engine caches to skip redundant calls: the program in
// use, the 2-D texture bound per unit, the blend function and the enabled
// vertex attribute arrays. Code that changes these behind the cache's back
// calls ccGLInvalidateStateCache afterwards.
#pragma once

#include <GLES2/gl2.h>

#include "engine/ccTypes.h"

namespace cocos2d {

// The engine's vertex attribute indices and their enable flags.
enum {
    kCCVertexAttrib_Position,
    kCCVertexAttrib_Color,
    kCCVertexAttrib_TexCoords,
    kCCVertexAttrib_MAX,
};

enum {
    kCCVertexAttribFlag_None = 0,
    kCCVertexAttribFlag_Position = 1 << 0,
    kCCVertexAttribFlag_Color = 1 << 1,
    kCCVertexAttribFlag_TexCoords = 1 << 2,
    kCCVertexAttribFlag_PosColorTex =
        (kCCVertexAttribFlag_Position | kCCVertexAttribFlag_Color | kCCVertexAttribFlag_TexCoords),
};

// Texture units the cache tracks.
constexpr int kCCMaxActiveTexture = 16;

// Forgets every cached value (and resets the matrix stacks): the next call
// of each kind goes to GL.
void ccGLInvalidateStateCache();
void ccGLUseProgram(GLuint program);
void ccGLDeleteProgram(GLuint program);
// GL_ONE, GL_ZERO disables blending; anything else enables it.
void ccGLBlendFunc(GLenum sfactor, GLenum dfactor);
// Sets GL's blend function back to the cached one.
void ccGLBlendResetToCache();
// Binds on unit 0 (and makes unit 0 active).
void ccGLBindTexture2D(GLuint textureId);
// Binds on the unit and leaves it active.
void ccGLBindTexture2DN(GLuint textureUnit, GLuint textureId);
void ccGLDeleteTexture(GLuint textureId);
void ccGLDeleteTextureN(GLuint textureUnit, GLuint textureId);
// Enables exactly the position, colour and texture-coordinate arrays the
// flags name, and disables the other two.
void ccGLEnableVertexAttribs(unsigned int flags);
// Enables the position, colour and texture-coordinate arrays and points them
// at interleaved vertices in client memory, or, for null, at the start of the
// bound array buffer.
void ccGLVertexAttribPointers(const ccV3F_C4B_T2F* vertices);
void ccGLVertexAttribPointers(const ccV2F_C4B_T2F* vertices);
// Draws one quad from client memory (a triangle strip: tl, bl, tr, br) with
// the program, textures and blend function in force.
void ccGLDrawQuad(const ccV3F_C4B_T2F_Quad& quad);
// Draws four corners of one colour each (a triangle strip: bottom left,
// bottom right, top left, top right) with the program and blend function in
// force.
void ccGLDrawColoredQuad(const ccVertex2F vertices[4], const ccColor4F colors[4]);

// The stencil and depth-mask state that a stencil clip (a clipping node, a
// clipping layout) changes, read before it draws and put back after.
struct ccGLStencilState {
    GLboolean enabled = GL_FALSE;
    GLint writeMask = 0;
    GLint func = GL_ALWAYS;
    GLint ref = 0;
    GLint valueMask = 0;
    GLint fail = GL_KEEP;
    GLint passDepthFail = GL_KEEP;
    GLint passDepthPass = GL_KEEP;
    GLint clearValue = 0;
    GLboolean depthWriteMask = GL_TRUE;

    void save() {
        enabled = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
        glGetIntegerv(GL_STENCIL_FUNC, &func);
        glGetIntegerv(GL_STENCIL_REF, &ref);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &fail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &passDepthFail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &passDepthPass);
        glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    }
    void restore() const {
        glStencilFunc(static_cast<GLenum>(func), ref, static_cast<GLuint>(valueMask));
        glStencilOp(static_cast<GLenum>(fail), static_cast<GLenum>(passDepthFail), static_cast<GLenum>(passDepthPass));
        glStencilMask(static_cast<GLuint>(writeMask));
        glClearStencil(clearValue);
        glDepthMask(depthWriteMask);
        if (!enabled) glDisable(GL_STENCIL_TEST);
    }
};

}  // namespace cocos2d
