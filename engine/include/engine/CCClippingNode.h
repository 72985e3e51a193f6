// A node whose children draw only where its stencil node draws (or, when
// inverted, only where it does not). The stencil is drawn into one bit of
// the stencil buffer and never shows; clipping nodes inside clipping nodes
// each take the next bit, so content is clipped by all of them.
//
// With an alpha threshold below 1 the stencil's nodes draw with the
// alpha-test program: only texels whose alpha is above the threshold count.
// Without a stencil (or with an invisible one) nothing of the content draws,
// or all of it when inverted.
#pragma once

#include "engine/CCNode.h"

namespace cocos2d {

class CCClippingNode : public CCNode {
public:
    CREATE_FUNC(CCClippingNode)
    static CCClippingNode* create(CCNode* pStencil);

    ~CCClippingNode() override;

    bool init() override;
    virtual bool init(CCNode* pStencil);

    // The stencil enters and leaves the stage with the clipping node.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    // The stencil's schedules and actions stop with the node's.
    void cleanup() override;
    void visit() override;

    // Retained; not a child. A stencil set while the node runs enters the
    // stage at once (and the old one leaves it).
    CCNode* getStencil() const { return m_pStencil; }
    void setStencil(CCNode* pStencil);
    // 1 (the default) counts every pixel the stencil draws.
    GLfloat getAlphaThreshold() const { return m_fAlphaThreshold; }
    void setAlphaThreshold(GLfloat fAlphaThreshold) { m_fAlphaThreshold = fAlphaThreshold; }
    bool isInverted() const { return m_bInverted; }
    void setInverted(bool bInverted) { m_bInverted = bInverted; }

protected:
    CCClippingNode() = default;

    CCNode* m_pStencil = nullptr;
    GLfloat m_fAlphaThreshold = 1.0f;
    bool m_bInverted = false;
};

}  // namespace cocos2d
