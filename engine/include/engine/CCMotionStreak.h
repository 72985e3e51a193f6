// A fading ribbon behind a moving point: setPosition records where the point
// is (in the streak's parent's space; the node itself does not move), a
// point is kept when it lies at least the minimum segment from the last
// one, and each point fades out over fade seconds as the scheduler steps
// the streak. The ribbon is stroke points wide, its texture stretched along
// it and tinted by the streak's colour, each point's alpha its remaining
// life. At most fade x 60 + 2 points are kept (and never more than 10,000).
#pragma once

#include <vector>

#include "engine/CCNode.h"
#include "engine/CCProtocols.h"
#include "engine/ccTypes.h"

namespace cocos2d {

class CCTexture2D;

class CCMotionStreak : public CCNodeRGBA, public CCTextureProtocol {
public:
    // Null when fade or stroke is not above 0, or the image cannot be
    // loaded. A minimum segment below 0 is a fifth of the stroke.
    static CCMotionStreak* create(float fade, float minSeg, float stroke, const ccColor3B& color, const char* path);
    static CCMotionStreak* create(float fade, float minSeg, float stroke, const ccColor3B& color, CCTexture2D* texture);

    CCMotionStreak();
    ~CCMotionStreak() override;
    bool initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color, const char* path);
    bool initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color, CCTexture2D* texture);

    // Every kept point takes the colour.
    void tintWithColor(const ccColor3B& colors);
    // Forgets the points.
    void reset();

    bool isFastMode() const { return m_bFastMode; }
    void setFastMode(bool fastMode) { m_bFastMode = fastMode; }
    bool isStartingPositionInitialized() const { return m_bStartingPositionInitialized; }
    void setStartingPositionInitialized(bool value) { m_bStartingPositionInitialized = value; }

    using CCNode::setPosition;
    void setPosition(const CCPoint& position) override;
    void update(float delta) override;
    void draw() override;

    // ---- CCTextureProtocol ----
    CCTexture2D* getTexture() override { return m_pTexture; }
    void setTexture(CCTexture2D* texture) override;
    void setBlendFunc(ccBlendFunc blendFunc) override { m_tBlendFunc = blendFunc; }
    ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }

    // The points kept, oldest first, and the ribbon's vertices (two a point).
    unsigned int getPointCount() const { return static_cast<unsigned int>(m_points.size()); }
    const std::vector<ccV2F_C4B_T2F>& getVertices() const { return m_vertices; }

private:
    struct Point {
        CCPoint position;
        float life;  // 1 when new, 0 when faded
    };
    void buildVertices();

    bool m_bFastMode = false;
    bool m_bStartingPositionInitialized = false;
    CCTexture2D* m_pTexture = nullptr;
    ccBlendFunc m_tBlendFunc;
    CCPoint m_tPositionR;
    float m_fStroke = 0;
    float m_fFadeDelta = 0;
    float m_fMinSeg = 0;
    size_t m_uMaxPoints = 0;
    std::vector<Point> m_points;
    std::vector<ccV2F_C4B_T2F> m_vertices;
};

}  // namespace cocos2d
