// An animation drawn as one child sprite per frame, of which only the
// current one draws (CCAnimateWithMixedSprite moves the index), optionally
// through a scissor rectangle. With a mixed sprite the children are
// MixedSpriteShader sprites mixing it in.
//
// The clip rectangle is in the content box's space (its origin at the box's
// bottom left, the box centred on the node's origin as init lays the frames
// out) and follows the node's world position and scale. Inside an ancestor's
// scissor the box is cut to that one, which is put back afterwards.
#pragma once

#include "engine/CCNode.h"

namespace cocos2d {

class CCAnimation;
class CCSprite;

class AniMixedSprite : public CCNode {
public:
    CREATE_FUNC(AniMixedSprite)
    static AniMixedSprite* create(CCAnimation* animation, CCSprite* mixedSprite);

    AniMixedSprite() = default;
    ~AniMixedSprite() override;

    // Without an animation: no frames, no children.
    bool init() override;
    // Rebuilds the children: one sprite per frame in order, the node's
    // content size the last one's.
    virtual bool init(CCAnimation* animation, CCSprite* mixedSprite);
    void visit() override;

    // Retained; null for none.
    void setAnimation(CCAnimation* animation);
    CCAnimation* getAnimation() { return m_pAnimation; }
    void setMixedSprite(CCSprite* mixedSprite);
    CCSprite* getMixedSprite() { return m_pMixedSprite; }
    // The child drawn; none for an index beyond the children.
    void setCurrentFrameIdx(int index) { m_nCurrentFrameIdx = index; }
    int getCurrentFrameIdx() const { return m_nCurrentFrameIdx; }

    // Every child sprite shows that much of its texture from its rectangle's
    // origin and sits at half that size (children that are not sprites are
    // left alone).
    void setSize(const CCSize& size);
    void setWidth(float width);
    void setHeight(float height);

    // Switches clipping on, for good.
    void setClippingRect(const CCRect& rect);
    const CCRect& getClippingRect() const { return m_obClipRect; }
    bool isClipping() const { return m_bClipping; }
    // The scissor box this node sets, in world points.
    CCRect clippingBoxInWorld();

protected:
    void resizeChildren(const float* width, const float* height);

    CCSprite* m_pMixedSprite = nullptr;
    CCAnimation* m_pAnimation = nullptr;
    int m_nCurrentFrameIdx = 0;
    bool m_bClipping = false;
    CCRect m_obClipRect;
};

}  // namespace cocos2d
