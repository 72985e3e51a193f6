// A sprite shown in part: radially (a sweep from twelve o'clock around the
// midpoint, clockwise, counter-clockwise when reversed) or as a bar (grown
// from the midpoint at the bar change rate: (1, 0) grows in x only, (0, 1)
// in y only; reversed, the bar shows what lies outside it). The percentage
// is held between 0 and 100, the midpoint inside the sprite (0 to 1 each
// way). Vertices come from the sprite's quad, so its frame, flips and
// colour show; the sprite's own place is not used.
#pragma once

#include <vector>

#include "engine/CCActionInterval.h"
#include "engine/CCNode.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCSprite;

typedef enum {
    kCCProgressTimerTypeRadial,
    kCCProgressTimerTypeBar,
} CCProgressTimerType;

class CCProgressTimer : public CCNodeRGBA {
public:
    // Null for a null sprite.
    static CCProgressTimer* create(CCSprite* sp);

    CCProgressTimer();
    ~CCProgressTimer() override;
    bool initWithSprite(CCSprite* sp);

    CCProgressTimerType getType() const { return m_eType; }
    void setType(CCProgressTimerType type);
    float getPercentage() const { return m_fPercentage; }
    void setPercentage(float fPercentage);
    CCSprite* getSprite() { return m_pSprite; }
    void setSprite(CCSprite* pSprite);
    bool isReverseDirection() const { return m_bReverseDirection; }
    void setReverseDirection(bool value);
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    CCPoint getMidpoint() const { return m_tMidpoint; }
    void setMidpoint(CCPoint point);
    CCPoint getBarChangeRate() const { return m_tBarChangeRate; }
    void setBarChangeRate(CCPoint rate) {
        m_tBarChangeRate = rate;
        updateProgress();
    }

    // The vertices drawn: a fan from the midpoint (radial), one strip or,
    // reversed, two strips of four (bar).
    const std::vector<ccV2F_C4B_T2F>& getVertexData() const { return m_vertexData; }
    // The vertices' places as fractions of the sprite (0 to 1 each way).
    const std::vector<CCPoint>& getAlphaPoints() const { return m_alphaPoints; }

    void draw() override;
    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    void setOpacity(GLubyte opacity) override;
    GLubyte getOpacity() override;
    void updateDisplayedColor(const ccColor3B& parentColor) override;
    void updateDisplayedOpacity(GLubyte parentOpacity) override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }

private:
    void updateProgress();
    void updateRadial();
    void updateBar();
    // Fills the vertices from m_alphaPoints.
    void updateVertices();

    CCProgressTimerType m_eType = kCCProgressTimerTypeRadial;
    float m_fPercentage = 0;
    CCSprite* m_pSprite = nullptr;
    bool m_bReverseDirection = false;
    CCPoint m_tMidpoint;
    CCPoint m_tBarChangeRate;
    std::vector<CCPoint> m_alphaPoints;
    std::vector<ccV2F_C4B_T2F> m_vertexData;
};

// The target's percentage moved to a value (from where it is, or from 0
// when it stands at 100, so that a repeat runs again).
class CCProgressTo : public CCActionInterval {
public:
    static CCProgressTo* create(float duration, float fPercent);
    bool initWithDuration(float duration, float fPercent);

    CCObject* copyWithZone(CCZone* pZone) override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    float m_fTo = 0;
    float m_fFrom = 0;
};

// The target's percentage moved from one value to another.
class CCProgressFromTo : public CCActionInterval {
public:
    static CCProgressFromTo* create(float duration, float fFromPercentage, float fToPercentage);
    bool initWithDuration(float duration, float fFromPercentage, float fToPercentage);

    CCObject* copyWithZone(CCZone* pZone) override;
    CCActionInterval* reverse() override;
    void startWithTarget(CCNode* pTarget) override;
    void update(float time) override;

protected:
    float m_fTo = 0;
    float m_fFrom = 0;
};

}  // namespace cocos2d
