#include "ui_draw.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCGLProgram.h"
#include "engine/CCNode.h"
#include "engine/CCShaderCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "engine/kazmath_GL.h"

namespace cocos2d {
namespace ui {
namespace detail {

namespace {

// The stencil bit the innermost clip in progress uses; -1 for none.
int s_layer = -1;

int stencilBits() {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    return bits;
}

// A rectangle in the current model-view space, in the program's colour.
void drawRect(float x0, float y0, float x1, float y1) {
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformLocationWith4f(program->getUniformLocationForName("u_color"), 1, 1, 1, 1);
    program->setUniformLocationWith1f(program->getUniformLocationForName("u_pointSize"), 1);
    const GLfloat vertices[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    CC_INCREMENT_GL_DRAWS(1);
}

// The whole viewport, with identity matrices.
void drawFullScreen() {
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPushMatrix();
    kmGLLoadIdentity();
    drawRect(-1, -1, 1, 1);
    kmGLMatrixMode(KM_GL_PROJECTION);
    kmGLPopMatrix();
    kmGLMatrixMode(KM_GL_MODELVIEW);
    kmGLPopMatrix();
}

}  // namespace

void visitStencilClipped(CCNode* node, const CCSize& size, void (*visit)(CCNode*)) {
    static const int bits = stencilBits();
    if (bits < 1 || s_layer + 1 >= bits) {
        visit(node);
        return;
    }
    ++s_layer;
    const GLint maskLayer = 1 << s_layer;
    const GLint maskLayerL = maskLayer - 1;
    const GLint maskLayerLE = maskLayer | maskLayerL;

    ccGLStencilState saved;
    saved.save();

    glEnable(GL_STENCIL_TEST);
    glStencilMask(static_cast<GLuint>(maskLayer));
    glDepthMask(GL_FALSE);
    // This layer's bit cleared everywhere, then set inside the rectangle;
    // nothing reaches the colour buffer (the test never passes).
    glStencilFunc(GL_NEVER, maskLayer, static_cast<GLuint>(maskLayer));
    glStencilOp(GL_ZERO, GL_KEEP, GL_KEEP);
    drawFullScreen();
    glStencilFunc(GL_NEVER, maskLayer, static_cast<GLuint>(maskLayer));
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    kmGLPushMatrix();
    node->transform();
    drawRect(0, 0, size.width, size.height);
    kmGLPopMatrix();

    // Draw where this bit and every outer clip's bit are set.
    glDepthMask(saved.depthWriteMask);
    glStencilFunc(GL_EQUAL, maskLayerLE, static_cast<GLuint>(maskLayerLE));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    visit(node);

    saved.restore();
    --s_layer;
}

}  // namespace detail
}  // namespace ui
}  // namespace cocos2d
