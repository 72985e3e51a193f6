#include "engine/studio/CCBatchNode.h"

#include "engine/CCGLProgram.h"
#include "engine/CCGrid.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTextureAtlas.h"
#include "engine/kazmath_GL.h"
#include "engine/studio/CCArmature.h"
#include "quad_batch.h"

namespace cocos2d {
namespace extension {

CCBatchNode* CCBatchNode::create() {
    auto* node = new CCBatchNode();
    return ccAutoreleased(node, node->init());
}

CCBatchNode::~CCBatchNode() { CC_SAFE_RELEASE(m_pAtlas); }

bool CCBatchNode::init() {
    if (!CCNode::init()) return false;
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    return true;
}

void CCBatchNode::visit() {
    if (!m_bVisible) return;
    kmGLPushMatrix();
    const bool grid = m_pGrid && m_pGrid->isActive();
    if (grid) m_pGrid->beforeDraw();
    updateAncestorTransformDirty();
    transform();
    updateWorldTransform();
    sortAllChildren();
    draw();
    m_bWorldTransformDirty = false;
    m_uOrderOfArrival = 0;
    if (grid) m_pGrid->afterDraw(this);
    kmGLPopMatrix();
}

void CCBatchNode::draw() {
    CCGLProgram* program = getShaderProgram();
    if (!program || !m_pChildren || m_pChildren->count() == 0) return;
    // Drawing runs no script, so the children stay as they are meanwhile.
    const std::vector<CCObject*>& children = m_pChildren->objects();
    if (!m_pAtlas) m_pAtlas = new CCTextureAtlas();
    QuadBatch& batch = QuadBatch::shared();
    batch.begin(program, m_pAtlas);
    for (CCObject* object : children) {
        auto* child = static_cast<CCNode*>(object);
        if (auto* armature = dynamic_cast<CCArmature*>(child)) {
            armature->drawInBatch(batch, program);
            continue;
        }
        batch.end();
        child->visit();
        batch.begin(program, m_pAtlas);
    }
    batch.end();
}

}  // namespace extension
}  // namespace cocos2d
