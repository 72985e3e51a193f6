#include "engine/CCClippingNode.h"

#include <GLES2/gl2.h>

#include <utility>
#include <vector>

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/kazmath_GL.h"

namespace cocos2d {

namespace {

// The stencil bit of the clipping node being drawn: -1 outside any.
int s_layer = -1;

// The node and its descendants drawn with the program for the stencil pass;
// their own programs are kept to be put back.
void swapPrograms(CCNode* node, CCGLProgram* program, std::vector<std::pair<CCNode*, CCGLProgram*>>* kept) {
    CCGLProgram* own = node->getShaderProgram();
    if (own) own->retain();
    kept->emplace_back(node, own);
    node->setShaderProgram(program);
    if (CCArray* children = node->getChildren()) {
        for (CCObject* child : children->objects()) swapPrograms(static_cast<CCNode*>(child), program, kept);
    }
}

void restorePrograms(std::vector<std::pair<CCNode*, CCGLProgram*>>* kept) {
    for (auto& entry : *kept) {
        entry.first->setShaderProgram(entry.second);
        if (entry.second) entry.second->release();
    }
    kept->clear();
}

}  // namespace

CCClippingNode* CCClippingNode::create(CCNode* pStencil) {
    CCClippingNode* node = new CCClippingNode();
    return ccAutoreleased(node, node->init(pStencil));
}

CCClippingNode::~CCClippingNode() { CC_SAFE_RELEASE(m_pStencil); }

bool CCClippingNode::init() { return init(nullptr); }

bool CCClippingNode::init(CCNode* pStencil) {
    if (!CCNode::init()) return false;
    setStencil(pStencil);
    m_fAlphaThreshold = 1.0f;
    m_bInverted = false;
    return true;
}

void CCClippingNode::setStencil(CCNode* pStencil) {
    if (pStencil == m_pStencil) return;
    CC_SAFE_RETAIN(pStencil);
    CCNode* old = m_pStencil;
    m_pStencil = pStencil;
    if (m_bRunning) {
        if (old && old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        if (m_pStencil && !m_pStencil->isRunning()) {
            m_pStencil->onEnter();
            m_pStencil->onEnterTransitionDidFinish();
        }
    }
    CC_SAFE_RELEASE(old);
}

void CCClippingNode::onEnter() {
    CCNode::onEnter();
    if (m_pStencil && !m_pStencil->isRunning()) m_pStencil->onEnter();
}

void CCClippingNode::onEnterTransitionDidFinish() {
    CCNode::onEnterTransitionDidFinish();
    if (m_pStencil) m_pStencil->onEnterTransitionDidFinish();
}

void CCClippingNode::onExitTransitionDidStart() {
    if (m_pStencil) m_pStencil->onExitTransitionDidStart();
    CCNode::onExitTransitionDidStart();
}

void CCClippingNode::onExit() {
    if (m_pStencil && m_pStencil->isRunning()) m_pStencil->onExit();
    CCNode::onExit();
}

void CCClippingNode::cleanup() {
    CCNode::cleanup();
    if (m_pStencil) m_pStencil->cleanup();
}

void CCClippingNode::visit() {
    if (!m_bVisible) return;
    if (!m_pStencil || !m_pStencil->isVisible()) {
        if (m_bInverted) CCNode::visit();
        return;
    }
    // The bits of the framebuffer drawn into now (none without a context).
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    if (bits < 1) {
        static bool told = false;
        if (!told) CCLog("cocos2d: CCClippingNode: the framebuffer has no stencil buffer; nothing is clipped");
        told = true;
        CCNode::visit();
        return;
    }
    if (s_layer + 1 >= bits || s_layer + 1 >= 31) {
        static bool told = false;
        if (!told)
            CCLog("cocos2d: CCClippingNode: more than %d clipping nodes nested; the inner ones do not clip", bits);
        told = true;
        CCNode::visit();
        return;
    }

    ++s_layer;
    const GLuint layer = 1u << s_layer;
    const GLuint layerAndBelow = layer | (layer - 1);
    ccGLStencilState saved;
    saved.save();

    glEnable(GL_STENCIL_TEST);
    // Only this node's bit is written; the depth buffer not at all.
    glStencilMask(layer);
    glDepthMask(GL_FALSE);
    // The bit starts set everywhere when inverted (the stencil clears it),
    // clear otherwise (the stencil sets it).
    glClearStencil(m_bInverted ? static_cast<GLint>(layer) : 0);
    glClear(GL_STENCIL_BUFFER_BIT);

    // Every stencil fragment fails the test, so none reaches the colour
    // buffer, and its failing writes the bit.
    glStencilFunc(GL_NEVER, static_cast<GLint>(layer), layer);
    glStencilOp(m_bInverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);

    std::vector<std::pair<CCNode*, CCGLProgram*>> kept;
    if (m_fAlphaThreshold < 1.0f) {
        CCGLProgram* alphaTest =
            CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColorAlphaTest);
        if (alphaTest) {
            alphaTest->use();
            alphaTest->setUniformLocationWith1f(alphaTest->getUniformLocationForName(kCCUniformAlphaTestValue),
                                                m_fAlphaThreshold);
            swapPrograms(m_pStencil, alphaTest, &kept);
        }
    }

    kmGLPushMatrix();
    updateAncestorTransformDirty();
    transform();
    updateWorldTransform();
    m_pStencil->visit();
    kmGLPopMatrix();
    restorePrograms(&kept);

    // The content: where this bit and those of the clipping nodes around
    // this one are all set.
    glStencilFunc(GL_EQUAL, static_cast<GLint>(layerAndBelow), layerAndBelow);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    CCNode::visit();

    saved.restore();
    --s_layer;
}

}  // namespace cocos2d
