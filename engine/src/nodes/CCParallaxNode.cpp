#include "engine/CCParallaxNode.h"

#include <algorithm>

#include "engine/ccMacros.h"

namespace cocos2d {

CCParallaxNode* CCParallaxNode::create() {
    auto* node = new CCParallaxNode();
    return ccAutoreleased(node, node->init());
}

CCParallaxNode::CCParallaxNode() = default;

CCParallaxNode::~CCParallaxNode() = default;

void CCParallaxNode::addChild(CCNode* child, int, int) {
    if (!child) return;
    CCLog("cocos2d: CCParallaxNode: a child needs a ratio and an offset: addChild(child, z, ratio, offset)");
}

void CCParallaxNode::addChild(CCNode* child, unsigned int z, const CCPoint& parallaxRatio,
                              const CCPoint& positionOffset) {
    if (!child || child->getParent()) return;
    CCNode::addChild(child, static_cast<int>(std::min(z, 0x7fffffffu)), child->getTag());
    if (child->getParent() != this) return;
    m_entries.push_back(Entry{child, parallaxRatio, positionOffset});
    const CCPoint pos = absolutePosition();
    child->setPosition(CCPoint(pos.x * parallaxRatio.x + positionOffset.x - pos.x,
                               pos.y * parallaxRatio.y + positionOffset.y - pos.y));
}

void CCParallaxNode::removeChild(CCNode* child, bool cleanup) {
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [child](const Entry& entry) { return entry.child == child; }),
                    m_entries.end());
    CCNode::removeChild(child, cleanup);
}

void CCParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    m_entries.clear();
    CCNode::removeAllChildrenWithCleanup(cleanup);
}

CCPoint CCParallaxNode::absolutePosition() {
    CCPoint position = m_obPosition;
    // Bounded like every walk up a tree a script builds.
    int depth = 0;
    for (CCNode* node = m_pParent; node && depth < 1024; node = node->getParent(), ++depth) {
        position = position + node->getPosition();
    }
    return position;
}

void CCParallaxNode::updateChildren() {
    const CCPoint pos = absolutePosition();
    if (m_bPlaced && pos.equals(m_tLastPosition)) return;
    for (const Entry& entry : m_entries) {
        entry.child->setPosition(
            CCPoint(-pos.x + pos.x * entry.ratio.x + entry.offset.x, -pos.y + pos.y * entry.ratio.y + entry.offset.y));
    }
    m_tLastPosition = pos;
    m_bPlaced = true;
}

void CCParallaxNode::visit() {
    updateChildren();
    CCNode::visit();
}

}  // namespace cocos2d
