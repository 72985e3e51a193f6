#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/CCActionInstant.h"
#include "engine/CCActionInterval.h"
#include "engine/CCDirector.h"
#include "engine/CCGLProgram.h"
#include "engine/CCShaderCache.h"
#include "engine/CCTransitionProgress.h"
#include "engine/ccGLStateCache.h"
#include "engine/ccMacros.h"
#include "grids/frame_grabber.h"
#include "transitions/transition_actions.h"

namespace cocos2d {

namespace {

constexpr float kPi = 3.14159265358979f;

template <class T>
T* madeTransition(float t, CCScene* scene) {
    auto* transition = new T();
    if (!transition->initWithDuration(t, scene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

// Where the ray from the middle at the angle leaves the rectangle.
CCPoint onBorder(float angle, const CCSize& s) {
    const float hx = s.width / 2;
    const float hy = s.height / 2;
    const float c = std::cos(angle);
    const float d = std::sin(angle);
    const float tx = std::fabs(c) > 1e-6f ? hx / std::fabs(c) : 1e30f;
    const float ty = std::fabs(d) > 1e-6f ? hy / std::fabs(d) : 1e30f;
    const float t = std::min(tx, ty);
    return CCPoint(hx + c * t, hy + d * t);
}

// A sector from 12 o'clock over the fraction of a turn, counter-clockwise
// (direction 1) or clockwise (-1), as a fan from the middle whose border
// points include the corners it passes, so its edges are straight.
std::vector<CCPoint> sector(float fraction, float direction, const CCSize& s) {
    std::vector<CCPoint> fan;
    if (fraction <= 0) return fan;
    const float start = kPi / 2;
    const float sweep = std::min(fraction, 1.0f) * 2 * kPi;
    std::vector<float> angles{0, sweep};
    const float corners[] = {std::atan2(s.height, s.width), std::atan2(s.height, -s.width),
                             std::atan2(-s.height, -s.width), std::atan2(-s.height, s.width)};
    for (float corner : corners) {
        // The corner's distance along the sweep from the start.
        float along = direction * (corner - start);
        while (along < 0) along += 2 * kPi;
        while (along >= 2 * kPi) along -= 2 * kPi;
        if (along > 0 && along < sweep) angles.push_back(along);
    }
    std::sort(angles.begin(), angles.end());
    fan.push_back(CCPoint(s.width / 2, s.height / 2));
    for (float along : angles) fan.push_back(onBorder(start + direction * along, s));
    return fan;
}

std::vector<CCPoint> rect(float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return {};
    return {CCPoint(x0, y0), CCPoint(x1, y0), CCPoint(x1, y1), CCPoint(x0, y1)};
}

// A rectangle about the middle, the fraction of the window's sides.
std::vector<CCPoint> centred(float f, const CCSize& s) {
    const float hx = s.width * f / 2;
    const float hy = s.height * f / 2;
    return rect(s.width / 2 - hx, s.height / 2 - hy, s.width / 2 + hx, s.height / 2 + hy);
}

}  // namespace

struct CCTransitionProgress::Grab {
    detail::FrameGrabber grabber;
};

CCTransitionProgress::CCTransitionProgress() : m_pGrab(new Grab()) {
    // The shape cuts the grab out where it was taken, texel for pixel:
    // nearest gives the same colours as linear, for less.
    m_pGrab->grabber.setNearest(true);
}

CCTransitionProgress::~CCTransitionProgress() { delete m_pGrab; }

CCTransitionProgress* CCTransitionProgress::create(float t, CCScene* scene) {
    return madeTransition<CCTransitionProgress>(t, scene);
}

void CCTransitionProgress::sceneOrder() { m_bIsInSceneOnTop = false; }

void CCTransitionProgress::setupTransition() {
    m_pSceneToBeModified = m_pOutScene;
    m_fFrom = 100;
    m_fTo = 0;
}

std::vector<CCPoint> CCTransitionProgress::shape(float fraction, const CCSize& size) {
    CC_UNUSED_PARAM(fraction);
    CC_UNUSED_PARAM(size);
    return {};
}

void CCTransitionProgress::onEnter() {
    CCTransitionScene::onEnter();
    setupTransition();
    m_fPercentage = m_fFrom;
    runAction(CCSequence::create(detail::TimeAction::create(m_fDuration,
                                                            [this](float t) {
                                                                m_fPercentage = m_fFrom + (m_fTo - m_fFrom) * t;
                                                            }),
                                 CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), nullptr));
}

void CCTransitionProgress::draw() {
    CCScene* modified = m_pSceneToBeModified ? m_pSceneToBeModified : m_pOutScene;
    CCScene* other = modified == m_pInScene ? m_pOutScene : m_pInScene;
    other->visit();
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    const std::vector<CCPoint> fan = shape(m_fPercentage / 100, s);
    if (fan.size() < 3 || !(s.width > 0 && s.height > 0)) return;
    if (!m_pGrab->grabber.begin()) return;
    modified->visit();
    m_pGrab->grabber.end();

    std::vector<ccVertex2F> positions;
    std::vector<ccVertex2F> texCoords;
    for (const CCPoint& p : fan) {
        positions.push_back(ccVertex2F{p.x, p.y});
        texCoords.push_back(ccVertex2F{p.x / s.width, p.y / s.height});
    }
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture);
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins();
    ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ccGLBindTexture2D(m_pGrab->grabber.texture());
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position | kCCVertexAttribFlag_TexCoords);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions.data());
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(positions.size()));
    CC_INCREMENT_GL_DRAWS(1);
}

#define PROGRESS_CREATE(Name) \
    Name* Name::create(float t, CCScene* scene) { return madeTransition<Name>(t, scene); }
PROGRESS_CREATE(CCTransitionProgressRadialCCW)
PROGRESS_CREATE(CCTransitionProgressRadialCW)
PROGRESS_CREATE(CCTransitionProgressHorizontal)
PROGRESS_CREATE(CCTransitionProgressVertical)
PROGRESS_CREATE(CCTransitionProgressInOut)
PROGRESS_CREATE(CCTransitionProgressOutIn)
#undef PROGRESS_CREATE

void CCTransitionProgressInOut::sceneOrder() { m_bIsInSceneOnTop = true; }

void CCTransitionProgressInOut::setupTransition() {
    m_pSceneToBeModified = m_pInScene;
    m_fFrom = 0;
    m_fTo = 100;
}

std::vector<CCPoint> CCTransitionProgressRadialCCW::shape(float f, const CCSize& s) { return sector(f, -1, s); }

std::vector<CCPoint> CCTransitionProgressRadialCW::shape(float f, const CCSize& s) { return sector(f, 1, s); }

std::vector<CCPoint> CCTransitionProgressHorizontal::shape(float f, const CCSize& s) {
    return rect(s.width * (1 - f), 0, s.width, s.height);
}

std::vector<CCPoint> CCTransitionProgressVertical::shape(float f, const CCSize& s) {
    return rect(0, 0, s.width, s.height * f);
}

std::vector<CCPoint> CCTransitionProgressInOut::shape(float f, const CCSize& s) { return centred(f, s); }

std::vector<CCPoint> CCTransitionProgressOutIn::shape(float f, const CCSize& s) { return centred(f, s); }

}  // namespace cocos2d
