// A node whose children move at their own rates as it moves: a child added
// with a ratio and an offset stands, in the parallax node's parent's space,
// at the node's absolute position (its position plus its ancestors') times
// the ratio, plus the offset. Children must come with a ratio: the plain
// addChild forms refuse them with one console line.
#pragma once

#include <vector>

#include "engine/CCNode.h"

namespace cocos2d {

class CCParallaxNode : public CCNode {
public:
    static CCParallaxNode* create();

    CCParallaxNode();
    ~CCParallaxNode() override;

    void addChild(CCNode* child, unsigned int z, const CCPoint& parallaxRatio, const CCPoint& positionOffset);
    using CCNode::addChild;
    void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    void removeChild(CCNode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit() override;

    // Places the children for the node's absolute position (visit does).
    void updateChildren();

private:
    struct Entry {
        CCNode* child;  // a child, so held by the node
        CCPoint ratio;
        CCPoint offset;
    };
    CCPoint absolutePosition();

    std::vector<Entry> m_entries;
    CCPoint m_tLastPosition;
    bool m_bPlaced = false;
};

}  // namespace cocos2d
