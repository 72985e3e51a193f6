#include "engine/CCMotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"

namespace cocos2d {

namespace {

constexpr size_t kMaxPoints = 10000;

}  // namespace

CCMotionStreak* CCMotionStreak::create(float fade, float minSeg, float stroke, const ccColor3B& color,
                                       const char* path) {
    auto* streak = new CCMotionStreak();
    return ccAutoreleased(streak, streak->initWithFade(fade, minSeg, stroke, color, path));
}

CCMotionStreak* CCMotionStreak::create(float fade, float minSeg, float stroke, const ccColor3B& color,
                                       CCTexture2D* texture) {
    auto* streak = new CCMotionStreak();
    return ccAutoreleased(streak, streak->initWithFade(fade, minSeg, stroke, color, texture));
}

CCMotionStreak::CCMotionStreak() : m_tBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA} {}

CCMotionStreak::~CCMotionStreak() { CC_SAFE_RELEASE(m_pTexture); }

bool CCMotionStreak::initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color, const char* path) {
    CCTexture2D* texture = path ? CCTextureCache::sharedTextureCache()->addImage(path) : nullptr;
    if (!texture) {
        CCLog("cocos2d: CCMotionStreak: could not load '%s'", path ? path : "(null)");
        return false;
    }
    return initWithFade(fade, minSeg, stroke, color, texture);
}

bool CCMotionStreak::initWithFade(float fade, float minSeg, float stroke, const ccColor3B& color,
                                  CCTexture2D* texture) {
    if (!(std::isfinite(fade) && fade > 0 && std::isfinite(stroke) && stroke > 0) || !texture) return false;
    if (!CCNodeRGBA::init()) return false;
    CCNode::setPosition(CCPointZero);
    setAnchorPoint(CCPointZero);
    ignoreAnchorPointForPosition(true);
    m_bStartingPositionInitialized = false;
    m_tPositionR = CCPointZero;
    m_bFastMode = true;
    m_fMinSeg = std::isfinite(minSeg) && minSeg >= 0 ? minSeg : stroke / 5;
    m_fStroke = stroke;
    m_fFadeDelta = 1.0f / fade;
    m_uMaxPoints = std::min(kMaxPoints, static_cast<size_t>(std::min(fade * 60.0f + 2, 1e6f)));
    m_points.clear();
    m_vertices.clear();
    m_tBlendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    setTexture(texture);
    setColor(color);
    scheduleUpdate();
    return true;
}

void CCMotionStreak::setTexture(CCTexture2D* texture) { ccSetRetained(m_pTexture, texture); }

void CCMotionStreak::setPosition(const CCPoint& position) {
    m_bStartingPositionInitialized = true;
    m_tPositionR = position;
}

void CCMotionStreak::tintWithColor(const ccColor3B& colors) {
    setColor(colors);
    buildVertices();
}

void CCMotionStreak::reset() {
    m_points.clear();
    m_vertices.clear();
}

void CCMotionStreak::update(float delta) {
    if (!m_bStartingPositionInitialized) return;
    const float fade = std::isfinite(delta) && delta > 0 ? delta * m_fFadeDelta : 0;
    for (Point& point : m_points) point.life -= fade;
    m_points.erase(std::remove_if(m_points.begin(), m_points.end(), [](const Point& p) { return p.life <= 0; }),
                   m_points.end());
    bool add = m_points.empty();
    if (!add) {
        const CCPoint last = m_points.back().position;
        const float dx = m_tPositionR.x - last.x;
        const float dy = m_tPositionR.y - last.y;
        add = std::sqrt(dx * dx + dy * dy) >= m_fMinSeg && (dx != 0 || dy != 0);
    }
    if (add) {
        if (m_points.size() >= m_uMaxPoints) m_points.erase(m_points.begin());
        m_points.push_back(Point{m_tPositionR, 1});
    }
    buildVertices();
}

void CCMotionStreak::buildVertices() {
    m_vertices.clear();
    const size_t n = m_points.size();
    if (n < 2) return;
    const ccColor3B color = getDisplayedColor();
    const float half = m_fStroke / 2;
    for (size_t i = 0; i < n; ++i) {
        // The ribbon's direction here: from the previous point to the next.
        const CCPoint& a = m_points[i == 0 ? 0 : i - 1].position;
        const CCPoint& b = m_points[i + 1 < n ? i + 1 : n - 1].position;
        float dx = b.x - a.x;
        float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0) {
            dx /= length;
            dy /= length;
        }
        // The normal, to the left of the direction.
        const CCPoint normal(-dy * half, dx * half);
        const CCPoint& p = m_points[i].position;
        const auto alpha = static_cast<GLubyte>(std::clamp(m_points[i].life, 0.0f, 1.0f) * 255);
        const ccColor4B c{color.r, color.g, color.b, alpha};
        const float v = static_cast<float>(i) / static_cast<float>(n - 1);
        m_vertices.push_back(ccV2F_C4B_T2F{vertex2(p.x + normal.x, p.y + normal.y), c, tex2(0, v)});
        m_vertices.push_back(ccV2F_C4B_T2F{vertex2(p.x - normal.x, p.y - normal.y), c, tex2(1, v)});
    }
}

void CCMotionStreak::draw() {
    if (m_vertices.size() < 4 || !m_pTexture) return;
    CCGLProgram* program = getShaderProgram();
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(m_tBlendFunc.src, m_tBlendFunc.dst);
    ccGLBindTexture2D(m_pTexture->getName());
    ccGLVertexAttribPointers(m_vertices.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(m_vertices.size()));
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace cocos2d
