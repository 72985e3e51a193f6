#include "engine/CCEGLViewProtocol.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCSet.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"

namespace cocos2d {

CCEGLViewProtocol::CCEGLViewProtocol() = default;

CCEGLViewProtocol::~CCEGLViewProtocol() {
    for (CCTouch*& touch : m_pTouches) CC_SAFE_RELEASE_NULL(touch);
}

void CCEGLViewProtocol::setFrameSize(float width, float height) {
    m_obScreenSize = CCSize(width, height);
    // Without a design size the frame is the design size.
    if (m_eResolutionPolicy == kResolutionUnKnown) {
        m_obDesignResolutionSize = m_obScreenSize;
        m_obViewPortRect = CCRect(0, 0, width, height);
    } else {
        updateDesignResolutionSize();
    }
}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    // Negative and non-finite sides would give negative or NaN scales.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height) ||
        resolutionPolicy == kResolutionUnKnown || resolutionPolicy < kResolutionExactFit ||
        resolutionPolicy > kResolutionUnKnown) {
        return;
    }
    m_obRequestedDesignSize = CCSize(width, height);
    m_eResolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

void CCEGLViewProtocol::updateDesignResolutionSize() {
    if (m_obRequestedDesignSize.width == 0 || m_obRequestedDesignSize.height == 0) {
        return;
    }
    m_obDesignResolutionSize = m_obRequestedDesignSize;
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;
    switch (m_eResolutionPolicy) {
        case kResolutionNoBorder:
            m_fScaleX = m_fScaleY = std::max(m_fScaleX, m_fScaleY);
            break;
        case kResolutionShowAll:
            m_fScaleX = m_fScaleY = std::min(m_fScaleX, m_fScaleY);
            break;
        case kResolutionFixedHeight:
            m_fScaleX = m_fScaleY;
            if (m_fScaleX > 0) {
                m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
            }
            break;
        case kResolutionFixedWidth:
            m_fScaleY = m_fScaleX;
            if (m_fScaleY > 0) {
                m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
            }
            break;
        default:
            break;
    }
    const float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    m_obViewPortRect =
        CCRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2, viewPortW, viewPortH);
    CCDirector* director = CCDirector::sharedDirector();
    if (isOpenGLReady() && static_cast<CCEGLViewProtocol*>(director->getOpenGLView()) == this) {
        // The statistics labels stand where the new design size puts them.
        director->remakeStatsLabels();
        director->setGLDefaultValues();
    }
}

CCSize CCEGLViewProtocol::getVisibleSize() const {
    if (m_eResolutionPolicy == kResolutionNoBorder && m_fScaleX > 0 && m_fScaleY > 0) {
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const {
    if (m_eResolutionPolicy == kResolutionNoBorder && m_fScaleX > 0 && m_fScaleY > 0) {
        return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPoint(0, 0);
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h) {
    if (!isOpenGLReady()) {
        return;
    }
    glViewport(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
               static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
               static_cast<GLsizei>(h * m_fScaleY));
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h) {
    if (!isOpenGLReady()) {
        return;
    }
    glScissor(static_cast<GLint>(x * m_fScaleX + m_obViewPortRect.origin.x),
              static_cast<GLint>(y * m_fScaleY + m_obViewPortRect.origin.y), static_cast<GLsizei>(w * m_fScaleX),
              static_cast<GLsizei>(h * m_fScaleY));
}

bool CCEGLViewProtocol::isScissorEnabled() { return isOpenGLReady() && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }

CCRect CCEGLViewProtocol::getScissorRect() {
    if (!isOpenGLReady() || m_fScaleX == 0 || m_fScaleY == 0) {
        return CCRect();
    }
    GLint params[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, params);
    const float x = (params[0] - m_obViewPortRect.origin.x) / m_fScaleX;
    const float y = (params[1] - m_obViewPortRect.origin.y) / m_fScaleY;
    return CCRect(x, y, params[2] / m_fScaleX, params[3] / m_fScaleY);
}

// ---- touches ----

CCPoint CCEGLViewProtocol::frameToViewPoint(float x, float y) const {
    const float sx = m_fScaleX != 0 ? m_fScaleX : 1;
    const float sy = m_fScaleY != 0 ? m_fScaleY : 1;
    // The viewport is centred in the frame, so its offset is the same
    // whether y counts up or down.
    return CCPoint((x - m_obViewPortRect.origin.x) / sx, (y - m_obViewPortRect.origin.y) / sy);
}

int CCEGLViewProtocol::takeFreeSlot() {
    for (int i = 0; i < CC_MAX_TOUCHES; ++i) {
        if (!m_pTouches[i]) return i;
    }
    return -1;
}

void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    CCSet* set = new CCSet();
    for (int i = 0; i < num; ++i) {
        if (m_touchSlots.count(ids[i])) continue;  // already down
        const int slot = takeFreeSlot();
        if (slot < 0) {
            CCLOG("cocos2d: more than %d touches; the touch %d is ignored", CC_MAX_TOUCHES, ids[i]);
            continue;
        }
        CCTouch* touch = new CCTouch();
        m_pTouches[slot] = touch;
        const CCPoint p = frameToViewPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, p.x, p.y);
        m_touchSlots[ids[i]] = slot;
        set->addObject(touch);
    }
    if (set->count() > 0 && m_pDelegate) m_pDelegate->touchesBegan(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    CCSet* set = new CCSet();
    for (int i = 0; i < num; ++i) {
        auto it = m_touchSlots.find(ids[i]);
        if (it == m_touchSlots.end()) continue;
        CCTouch* touch = m_pTouches[it->second];
        if (!touch) continue;
        const CCPoint p = frameToViewPoint(xs[i], ys[i]);
        touch->setTouchInfo(it->second, p.x, p.y);
        set->addObject(touch);
    }
    if (set->count() > 0 && m_pDelegate) m_pDelegate->touchesMoved(set, nullptr);
    set->release();
}

bool CCEGLViewProtocol::takeEndedTouches(CCSet* set, int num, int ids[], float xs[], float ys[]) {
    for (int i = 0; i < num; ++i) {
        auto it = m_touchSlots.find(ids[i]);
        if (it == m_touchSlots.end()) continue;
        const int slot = it->second;
        m_touchSlots.erase(it);
        CCTouch* touch = m_pTouches[slot];
        if (!touch) continue;
        const CCPoint p = frameToViewPoint(xs[i], ys[i]);
        touch->setTouchInfo(slot, p.x, p.y);
        // The set keeps the touch through the dispatch; the slot is free.
        set->addObject(touch);
        touch->release();
        m_pTouches[slot] = nullptr;
    }
    return set->count() > 0;
}

void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    CCSet* set = new CCSet();
    if (takeEndedTouches(set, num, ids, xs, ys) && m_pDelegate) m_pDelegate->touchesEnded(set, nullptr);
    set->release();
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    CCSet* set = new CCSet();
    if (takeEndedTouches(set, num, ids, xs, ys) && m_pDelegate) m_pDelegate->touchesCancelled(set, nullptr);
    set->release();
}

}  // namespace cocos2d
