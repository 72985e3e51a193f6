#include "engine/extensions/CCControl.h"

#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCInteger.h"
#include "engine/CCString.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDispatcher.h"

namespace cocos2d {
namespace extension {

CCControl::CCControl() = default;

CCControl::~CCControl() = default;

CCControl* CCControl::create() {
    auto* control = new CCControl();
    return ccAutoreleased(control, control->init());
}

bool CCControl::init() {
    if (!CCLayerRGBA::init()) return false;
    m_bEnabled = true;
    m_bSelected = false;
    m_bHighlighted = false;
    updateState();
    setTouchPriority(m_nDefaultTouchPriority);
    return true;
}

void CCControl::updateState() {
    if (!m_bEnabled) {
        m_eState = CCControlStateDisabled;
    } else if (m_bHighlighted) {
        m_eState = CCControlStateHighlighted;
    } else if (m_bSelected) {
        m_eState = CCControlStateSelected;
    } else {
        m_eState = CCControlStateNormal;
    }
}

void CCControl::setEnabled(bool bEnabled) {
    m_bEnabled = bEnabled;
    updateState();
    needsLayout();
}

void CCControl::setSelected(bool bSelected) {
    m_bSelected = bSelected;
    updateState();
    needsLayout();
}

void CCControl::setHighlighted(bool bHighlighted) {
    m_bHighlighted = bHighlighted;
    updateState();
    needsLayout();
}

bool CCControl::hasVisibleParents() {
    for (CCNode* parent = getParent(); parent; parent = parent->getParent()) {
        if (!parent->isVisible()) return false;
    }
    return true;
}

CCPoint CCControl::getTouchLocation(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool CCControl::isTouchInside(CCTouch* touch) {
    CCPoint location = touch->getLocation();
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    return boundingBox().containsPoint(location);
}

void CCControl::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CCControl::addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                    CCControlEvent events) {
    if (!target || !action || !events) return;
    for (Target& t : m_targets) {
        if (t.target == target && t.action == action) {
            t.events |= events;
            return;
        }
    }
    m_targets.push_back(Target{target, action, events});
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                       CCControlEvent events) {
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        if (it->target == target && (!action || it->action == action)) it->events &= ~events;
        it = it->events ? it + 1 : m_targets.erase(it);
    }
}

void CCControl::sendActionsForControlEvents(CCControlEvent events) {
    // A handler may remove the control from its parent: it stays until the
    // last event of the mask has gone out.
    retain();
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        const CCControlEvent event = 1u << i;
        if (!(events & event)) continue;
        // A copy: a target may add or remove targets while it runs.
        const std::vector<Target> targets = m_targets;
        for (const Target& t : targets) {
            if (t.events & event) (t.target->*t.action)(this, event);
        }
        const CCScriptHandlerRef& handler = m_handlers[static_cast<size_t>(i)];
        if (handler) {
            CCArray* args = CCArray::createWithCapacity(3);
            args->addObject(CCString::create(""));
            args->addObject(this);
            args->addObject(CCInteger::create(static_cast<int>(event)));
            handler.executeEventWithArgs(args);
        }
    }
    release();
}

void CCControl::addHandleOfControlEvent(int nFunID, CCControlEvent events) {
    CCScriptHandlerRef given(nFunID);
    int first = -1;
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if (!(events & (1u << i))) continue;
        // The first event takes the script's reference, the others copies.
        if (first < 0) {
            first = i;
            m_handlers[static_cast<size_t>(i)] = std::move(given);
        } else {
            m_handlers[static_cast<size_t>(i)] = m_handlers[static_cast<size_t>(first)].reallocated();
        }
    }
}

void CCControl::removeHandleOfControlEvent(CCControlEvent events) {
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if (events & (1u << i)) m_handlers[static_cast<size_t>(i)].reset();
    }
}

int CCControl::getHandleOfControlEvent(CCControlEvent event) {
    for (int i = 0; i < kControlEventTotalNumber; ++i) {
        if (event == (1u << i)) return m_handlers[static_cast<size_t>(i)].get();
    }
    return 0;
}

namespace {

template <class F>
void forEachRGBAChild(CCNode* node, F f) {
    CCObject* child = nullptr;
    CCARRAY_FOREACH(node->getChildren(), child) {
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(child)) f(rgba);
    }
}

}  // namespace

void CCControl::setOpacityModifyRGB(bool bOpacityModifyRGB) {
    m_bIsOpacityModifyRGB = bOpacityModifyRGB;
    forEachRGBAChild(this, [&](CCRGBAProtocol* c) { c->setOpacityModifyRGB(bOpacityModifyRGB); });
}

void CCControl::setColor(const ccColor3B& color) {
    CCLayerRGBA::setColor(color);
    forEachRGBAChild(this, [&](CCRGBAProtocol* c) { c->setColor(color); });
}

void CCControl::setOpacity(GLubyte opacity) {
    CCLayerRGBA::setOpacity(opacity);
    forEachRGBAChild(this, [&](CCRGBAProtocol* c) { c->setOpacity(opacity); });
}

}  // namespace extension
}  // namespace cocos2d
