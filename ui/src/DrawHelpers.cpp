#include "ui/DrawHelpers.h"

#include <vector>

#include "engine/CCAnimation.h"
#include "engine/CCAnimationCache.h"
#include "engine/CCArray.h"
#include "engine/CCClippingNode.h"
#include "engine/CCDrawNode.h"
#include "engine/CCFloat.h"
#include "engine/CCSpriteFrame.h"

namespace cocos2d {

namespace {

const ccColor4F kStencilGreen{0, 1, 0, 1};

void drawRect(CCDrawNode* node, const CCSize& size, int x, int y) {
    const float left = static_cast<float>(x);
    const float bottom = static_cast<float>(y) - size.height / 2;
    const float top = static_cast<float>(y) + size.height / 2;
    const CCPoint corners[] = {CCPoint(left, bottom), CCPoint(left + size.width, bottom),
                               CCPoint(left + size.width, top), CCPoint(left, top)};
    node->drawPolygon(corners, 4, kStencilGreen, 2, kStencilGreen);
}

}  // namespace

CCClippingNode* createRectClipper(const CCSize& size, int x, int y) {
    CCDrawNode* stencil = CCDrawNode::create();
    drawRect(stencil, size, x, y);
    CCClippingNode* clipper = CCClippingNode::create();
    clipper->setAlphaThreshold(1);
    clipper->setStencil(stencil);
    return clipper;
}

void resizeRectClipper(CCClippingNode* clipper, const CCSize& size, int x, int y) {
    if (!clipper) return;
    auto* stencil = dynamic_cast<CCDrawNode*>(clipper->getStencil());
    if (!stencil) return;
    stencil->clear();
    drawRect(stencil, size, x, y);
}

void drawPolygon(CCDrawNode* drawNode, CCArray* numbers, const ccColor4F& fillColor, float borderWidth,
                 const ccColor4F& borderColor) {
    if (!drawNode || !numbers) return;
    const unsigned int corners = numbers->count() / 2;
    if (corners < 3) return;
    std::vector<CCPoint> points(corners);
    for (unsigned int i = 0; i < corners; ++i) {
        auto* x = dynamic_cast<CCFloat*>(numbers->objectAtIndex(2 * i));
        auto* y = dynamic_cast<CCFloat*>(numbers->objectAtIndex(2 * i + 1));
        if (!x || !y) return;
        points[i] = CCPoint(x->getValue(), y->getValue());
    }
    drawNode->drawPolygon(points.data(), corners, fillColor, borderWidth, borderColor);
}

void setAnimationSize(const char* animationName, const CCSize& size) {
    if (!animationName) return;
    CCAnimation* animation = CCAnimationCache::sharedAnimationCache()->animationByName(animationName);
    if (!animation || !animation->getFrames()) return;
    for (CCObject* object : animation->getFrames()->objects()) {
        auto* frame = dynamic_cast<CCAnimationFrame*>(object);
        CCSpriteFrame* spriteFrame = frame ? frame->getSpriteFrame() : nullptr;
        if (!spriteFrame) continue;
        const CCRect& rect = spriteFrame->getRect();
        spriteFrame->setRect(CCRect(rect.origin.x, rect.origin.y, size.width, size.height));
    }
}

}  // namespace cocos2d
