// The engine's matrix stacks in place of GL's fixed-function ones: the
// model-view, projection and texture stacks, each starting at identity.
// Drawing code reads them through kmGLGetMatrix (CCGLProgram's built-in
// uniforms do).
#pragma once

#include "engine/kazmath.h"

typedef unsigned int kmGLEnum;

#define KM_GL_MODELVIEW 0x1700
#define KM_GL_PROJECTION 0x1701
#define KM_GL_TEXTURE 0x1702

void kmGLMatrixMode(kmGLEnum mode);
void kmGLPushMatrix();
// Popping the last matrix of a stack leaves it at identity.
void kmGLPopMatrix();
void kmGLLoadIdentity();
void kmGLLoadMatrix(const kmMat4* pIn);
// current = current * pIn.
void kmGLMultMatrix(const kmMat4* pIn);
void kmGLTranslatef(float x, float y, float z);
// Degrees about the axis (x, y, z).
void kmGLRotatef(float angle, float x, float y, float z);
void kmGLScalef(float x, float y, float z);
void kmGLGetMatrix(kmGLEnum mode, kmMat4* pOut);
// Every stack back to a single identity matrix, current mode model-view.
void kmGLFreeAll();
