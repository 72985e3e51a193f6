#include "engine/CCProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "actions/made_action.h"
#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCSprite.h"
#include "engine/CCTexture2D.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The angle from twelve o'clock to the direction, clockwise (or counter-
// clockwise), in [0, 2 pi).
float sweepOf(CCPoint d, bool counterClockwise) {
    float angle = std::atan2(counterClockwise ? -d.x : d.x, d.y);
    if (angle < 0) angle += kTwoPi;
    return angle;
}

}  // namespace

CCProgressTimer* CCProgressTimer::create(CCSprite* sp) {
    auto* timer = new CCProgressTimer();
    return ccAutoreleased(timer, timer->initWithSprite(sp));
}

CCProgressTimer::CCProgressTimer() = default;

CCProgressTimer::~CCProgressTimer() { CC_SAFE_RELEASE(m_pSprite); }

bool CCProgressTimer::initWithSprite(CCSprite* sp) {
    if (!sp || !CCNodeRGBA::init()) return false;
    m_fPercentage = 0;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_eType = kCCProgressTimerTypeRadial;
    m_bReverseDirection = false;
    m_tMidpoint = CCPoint(0.5f, 0.5f);
    m_tBarChangeRate = CCPoint(1, 1);
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setSprite(sp);
    return true;
}

void CCProgressTimer::setSprite(CCSprite* pSprite) {
    if (!pSprite || pSprite == m_pSprite) return;
    ccSetRetained(m_pSprite, pSprite);
    setContentSize(m_pSprite->getContentSize());
    updateProgress();
}

void CCProgressTimer::setType(CCProgressTimerType type) {
    if (type != kCCProgressTimerTypeRadial && type != kCCProgressTimerTypeBar) return;
    m_eType = type;
    updateProgress();
}

void CCProgressTimer::setPercentage(float fPercentage) {
    m_fPercentage = std::isfinite(fPercentage) ? std::clamp(fPercentage, 0.0f, 100.0f) : 0.0f;
    updateProgress();
}

void CCProgressTimer::setReverseDirection(bool value) {
    m_bReverseDirection = value;
    updateProgress();
}

void CCProgressTimer::setMidpoint(CCPoint point) {
    m_tMidpoint = CCPoint(clamp01(point.x), clamp01(point.y));
    updateProgress();
}

void CCProgressTimer::updateProgress() {
    m_alphaPoints.clear();
    if (m_pSprite) {
        if (m_eType == kCCProgressTimerTypeRadial) {
            updateRadial();
        } else {
            updateBar();
        }
    }
    updateVertices();
}

void CCProgressTimer::updateRadial() {
    const float alpha = m_fPercentage / 100;
    if (alpha <= 0) return;
    const CCPoint mid = m_tMidpoint;
    const CCPoint top(mid.x, 1);
    const bool ccw = m_bReverseDirection;
    const float sweep = alpha * kTwoPi;
    // The boundary point the sweep ends at: the ray from the midpoint.
    const CCPoint d(ccw ? -std::sin(sweep) : std::sin(sweep), std::cos(sweep));
    float t = 2;  // the square's diagonal is below 2
    if (d.x > 1e-6f) t = std::min(t, (1 - mid.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -mid.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - mid.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -mid.y / d.y);
    const CCPoint hit(clamp01(mid.x + t * d.x), clamp01(mid.y + t * d.y));

    m_alphaPoints.push_back(mid);
    m_alphaPoints.push_back(top);
    // The corners the sweep passes, in its order.
    const CCPoint clockwise[4] = {CCPoint(1, 1), CCPoint(1, 0), CCPoint(0, 0), CCPoint(0, 1)};
    const CCPoint counter[4] = {CCPoint(0, 1), CCPoint(0, 0), CCPoint(1, 0), CCPoint(1, 1)};
    for (const CCPoint& corner : ccw ? counter : clockwise) {
        const CCPoint toCorner(corner.x - mid.x, corner.y - mid.y);
        if (toCorner.x == 0 && toCorner.y == 0) continue;
        // A corner straight above the midpoint lies on the start line.
        if (toCorner.x == 0 && toCorner.y > 0) continue;
        if (sweepOf(toCorner, ccw) < sweep) m_alphaPoints.push_back(corner);
    }
    m_alphaPoints.push_back(hit);
}

void CCProgressTimer::updateBar() {
    const float alpha = m_fPercentage / 100;
    const CCPoint rate(clamp01(m_tBarChangeRate.x), clamp01(m_tBarChangeRate.y));
    // Half the bar's extent each way: full where the rate is 0.
    const CCPoint half((1 - rate.x + alpha * rate.x) / 2, (1 - rate.y + alpha * rate.y) / 2);
    CCPoint lo(m_tMidpoint.x - half.x, m_tMidpoint.y - half.y);
    CCPoint hi(m_tMidpoint.x + half.x, m_tMidpoint.y + half.y);
    // Kept inside the sprite by sliding, not by cutting.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    lo = CCPoint(clamp01(lo.x), clamp01(lo.y));
    hi = CCPoint(clamp01(hi.x), clamp01(hi.y));
    if (!m_bReverseDirection) {
        m_alphaPoints = {CCPoint(lo.x, lo.y), CCPoint(lo.x, hi.y), CCPoint(hi.x, lo.y), CCPoint(hi.x, hi.y)};
    } else {
        // What lies left and right of the bar, the sprite's whole height.
        m_alphaPoints = {CCPoint(0, 0),    CCPoint(0, 1),    CCPoint(lo.x, 0), CCPoint(lo.x, 1),
                         CCPoint(hi.x, 0), CCPoint(hi.x, 1), CCPoint(1, 0),    CCPoint(1, 1)};
    }
}

void CCProgressTimer::updateVertices() {
    m_vertexData.clear();
    if (!m_pSprite) return;
    const ccV3F_C4B_T2F_Quad& quad = m_pSprite->getQuad();
    const float x0 = quad.bl.vertices.x;
    const float y0 = quad.bl.vertices.y;
    const float x1 = quad.tr.vertices.x;
    const float y1 = quad.tr.vertices.y;
    const ccColor4B color = quad.bl.colors;
    for (const CCPoint& a : m_alphaPoints) {
        ccV2F_C4B_T2F v;
        v.vertices = vertex2(x0 + (x1 - x0) * a.x, y0 + (y1 - y0) * a.y);
        // The texture place between the four corners' (turned or flipped
        // frames included).
        const float wbl = (1 - a.x) * (1 - a.y);
        const float wbr = a.x * (1 - a.y);
        const float wtl = (1 - a.x) * a.y;
        const float wtr = a.x * a.y;
        v.texCoords = tex2(quad.bl.texCoords.u * wbl + quad.br.texCoords.u * wbr + quad.tl.texCoords.u * wtl +
                               quad.tr.texCoords.u * wtr,
                           quad.bl.texCoords.v * wbl + quad.br.texCoords.v * wbr + quad.tl.texCoords.v * wtl +
                               quad.tr.texCoords.v * wtr);
        v.colors = color;
        m_vertexData.push_back(v);
    }
}

// ---- colour: the sprite's ----

void CCProgressTimer::setColor(const ccColor3B& color) {
    if (m_pSprite) m_pSprite->setColor(color);
    updateVertices();
}

const ccColor3B& CCProgressTimer::getColor() { return m_pSprite ? m_pSprite->getColor() : CCNodeRGBA::getColor(); }

void CCProgressTimer::setOpacity(GLubyte opacity) {
    if (m_pSprite) m_pSprite->setOpacity(opacity);
    updateVertices();
}

GLubyte CCProgressTimer::getOpacity() { return m_pSprite ? m_pSprite->getOpacity() : CCNodeRGBA::getOpacity(); }

void CCProgressTimer::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    if (m_pSprite) m_pSprite->updateDisplayedColor(parentColor);
    updateVertices();
}

void CCProgressTimer::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    if (m_pSprite) m_pSprite->updateDisplayedOpacity(parentOpacity);
    updateVertices();
}

void CCProgressTimer::draw() {
    if (m_vertexData.empty() || !m_pSprite) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    const ccBlendFunc blend = m_pSprite->getBlendFunc();
    ccGLBlendFunc(blend.src, blend.dst);
    CCTexture2D* texture = m_pSprite->getTexture();
    ccGLBindTexture2D(texture ? texture->getName() : 0);
    ccGLVertexAttribPointers(m_vertexData.data());
    if (m_eType == kCCProgressTimerTypeRadial) {
        glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(m_vertexData.size()));
        CC_INCREMENT_GL_DRAWS(1);
    } else if (!m_bReverseDirection) {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        CC_INCREMENT_GL_DRAWS(1);
    } else {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
        CC_INCREMENT_GL_DRAWS(2);
    }
}

// ---- CCProgressTo, CCProgressFromTo ----

CCProgressTo* CCProgressTo::create(float duration, float fPercent) {
    return actions::made<CCProgressTo>(duration, fPercent);
}

bool CCProgressTo::initWithDuration(float duration, float fPercent) {
    CCActionInterval::initWithDuration(duration);
    m_fTo = fPercent;
    return true;
}

CCObject* CCProgressTo::copyWithZone(CCZone* pZone) {
    CCProgressTo* copy = action_copy::target<CCProgressTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fTo);
    return copy;
}

void CCProgressTo::startWithTarget(CCNode* pTarget) {
    CCActionInterval::startWithTarget(pTarget);
    auto* timer = dynamic_cast<CCProgressTimer*>(pTarget);
    m_fFrom = timer ? timer->getPercentage() : 0;
    if (m_fFrom == 100) m_fFrom = 0;
}

void CCProgressTo::update(float time) {
    if (auto* timer = dynamic_cast<CCProgressTimer*>(m_pTarget))
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
}

CCProgressFromTo* CCProgressFromTo::create(float duration, float fFromPercentage, float fToPercentage) {
    return actions::made<CCProgressFromTo>(duration, fFromPercentage, fToPercentage);
}

bool CCProgressFromTo::initWithDuration(float duration, float fFromPercentage, float fToPercentage) {
    CCActionInterval::initWithDuration(duration);
    m_fFrom = fFromPercentage;
    m_fTo = fToPercentage;
    return true;
}

CCObject* CCProgressFromTo::copyWithZone(CCZone* pZone) {
    CCProgressFromTo* copy = action_copy::target<CCProgressFromTo>(pZone);
    CCZone zone(copy);
    CCActionInterval::copyWithZone(&zone);
    copy->initWithDuration(m_fDuration, m_fFrom, m_fTo);
    return copy;
}

CCActionInterval* CCProgressFromTo::reverse() { return CCProgressFromTo::create(m_fDuration, m_fTo, m_fFrom); }

void CCProgressFromTo::startWithTarget(CCNode* pTarget) { CCActionInterval::startWithTarget(pTarget); }

void CCProgressFromTo::update(float time) {
    if (auto* timer = dynamic_cast<CCProgressTimer*>(m_pTarget))
        timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
}

}  // namespace cocos2d
