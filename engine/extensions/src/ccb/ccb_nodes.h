// The reader's own node kinds.
#pragma once

#include "engine/CCNode.h"

namespace cocos2d::extension::detail {

// Stands for a nested .ccbi file while its properties are read; the nested
// file's root then takes its place in the tree.
class CCBFileNode : public CCNode {
public:
    ~CCBFileNode() override { CC_SAFE_RELEASE(m_pCCBFileNode); }
    static CCBFileNode* create() {
        auto* node = new CCBFileNode();
        return ccAutoreleased(node, node->init());
    }
    CCNode* getCCBFileNode() { return m_pCCBFileNode; }
    void setCCBFileNode(CCNode* node) {
        CC_SAFE_RETAIN(node);
        CC_SAFE_RELEASE(m_pCCBFileNode);
        m_pCCBFileNode = node;
    }

private:
    CCNode* m_pCCBFileNode = nullptr;
};

}  // namespace cocos2d::extension::detail
