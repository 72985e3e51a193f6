#include "engine/CCTouchDispatcher.h"

#include <algorithm>

#include "engine/CCSet.h"
#include "engine/CCTouch.h"
#include "engine/CCTouchDelegateProtocol.h"

namespace cocos2d {

namespace {

CCObject* objectOf(CCTouchDelegate* pDelegate) { return dynamic_cast<CCObject*>(pDelegate); }

}  // namespace

// ---- handlers ----

CCTouchHandler::~CCTouchHandler() {
    if (CCObject* object = objectOf(m_pDelegate)) object->release();
}

void CCTouchHandler::setDelegate(CCTouchDelegate* pDelegate) {
    if (CCObject* object = objectOf(pDelegate)) object->retain();
    if (CCObject* object = objectOf(m_pDelegate)) object->release();
    m_pDelegate = pDelegate;
}

CCTouchHandler* CCTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    CCTouchHandler* handler = new CCTouchHandler();
    handler->initWithDelegate(pDelegate, nPriority);
    handler->autorelease();
    return handler;
}

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    setDelegate(pDelegate);
    m_nPriority = nPriority;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    CCStandardTouchHandler* handler = new CCStandardTouchHandler();
    handler->initWithDelegate(pDelegate, nPriority);
    handler->autorelease();
    return handler;
}

CCTargetedTouchHandler::~CCTargetedTouchHandler() { CC_SAFE_RELEASE(m_pClaimedTouches); }

CCTargetedTouchHandler* CCTargetedTouchHandler::handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority,
                                                                    bool bSwallow) {
    CCTargetedTouchHandler* handler = new CCTargetedTouchHandler();
    handler->initWithDelegate(pDelegate, nPriority, bSwallow);
    handler->autorelease();
    return handler;
}

bool CCTargetedTouchHandler::initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow) {
    CCTouchHandler::initWithDelegate(pDelegate, nPriority);
    if (!m_pClaimedTouches) m_pClaimedTouches = new CCSet();
    m_bSwallowsTouches = bSwallow;
    return true;
}

// ---- dispatcher ----

CCTouchDispatcher::~CCTouchDispatcher() {
    forceRemoveAllDelegates();
    for (CCTouchHandler* handler : m_handlersToAdd) handler->release();
    m_handlersToAdd.clear();
}

bool CCTouchDispatcher::init() {
    m_bDispatchEvents = true;
    return true;
}

CCTouchHandler* CCTouchDispatcher::findIn(const std::vector<CCTouchHandler*>& handlers, CCTouchDelegate* pDelegate) {
    for (CCTouchHandler* handler : handlers) {
        if (handler->getDelegate() == pDelegate && !handler->isRemoved()) return handler;
    }
    return nullptr;
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCTouchDelegate* pDelegate) {
    if (CCTouchHandler* handler = findIn(m_targetedHandlers, pDelegate)) return handler;
    if (CCTouchHandler* handler = findIn(m_standardHandlers, pDelegate)) return handler;
    return findIn(m_handlersToAdd, pDelegate);
}

void CCTouchDispatcher::forceAddHandler(CCTouchHandler* pHandler, std::vector<CCTouchHandler*>& handlers) {
    if (findIn(handlers, pHandler->getDelegate())) {
        CCLog("cocos2d: CCTouchDispatcher: the delegate is already registered");
        return;
    }
    // Before the handlers of the same priority: the latest comes first.
    auto pos = std::find_if(handlers.begin(), handlers.end(),
                            [&](CCTouchHandler* h) { return h->getPriority() >= pHandler->getPriority(); });
    pHandler->retain();
    handlers.insert(pos, pHandler);
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority) {
    if (!pDelegate || findHandler(pDelegate)) return;
    CCTouchHandler* handler = CCStandardTouchHandler::handlerWithDelegate(pDelegate, nPriority);
    if (m_nLocked == 0) {
        forceAddHandler(handler, m_standardHandlers);
    } else {
        handler->retain();
        m_handlersToAdd.push_back(handler);
    }
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches) {
    if (!pDelegate || findHandler(pDelegate)) return;
    CCTouchHandler* handler = CCTargetedTouchHandler::handlerWithDelegate(pDelegate, nPriority, bSwallowsTouches);
    if (m_nLocked == 0) {
        forceAddHandler(handler, m_targetedHandlers);
    } else {
        handler->retain();
        m_handlersToAdd.push_back(handler);
    }
}

void CCTouchDispatcher::forceRemoveDelegate(CCTouchDelegate* pDelegate) {
    for (std::vector<CCTouchHandler*>* handlers : {&m_standardHandlers, &m_targetedHandlers}) {
        for (auto it = handlers->begin(); it != handlers->end(); ++it) {
            if ((*it)->getDelegate() == pDelegate) {
                CCTouchHandler* handler = *it;
                handlers->erase(it);
                handler->release();
                break;
            }
        }
    }
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* pDelegate) {
    if (!pDelegate) return;
    if (m_nLocked == 0) {
        forceRemoveDelegate(pDelegate);
        return;
    }
    // A delegate added during this dispatch is simply not added.
    for (auto it = m_handlersToAdd.begin(); it != m_handlersToAdd.end(); ++it) {
        if ((*it)->getDelegate() == pDelegate) {
            CCTouchHandler* handler = *it;
            m_handlersToAdd.erase(it);
            handler->release();
            return;
        }
    }
    // Otherwise it hears nothing more now and leaves when the dispatch ends.
    for (std::vector<CCTouchHandler*>* handlers : {&m_standardHandlers, &m_targetedHandlers}) {
        for (CCTouchHandler* handler : *handlers) {
            if (handler->getDelegate() == pDelegate && !handler->isRemoved()) {
                handler->setRemoved(true);
                m_handlersToRemove.push_back(pDelegate);
            }
        }
    }
}

void CCTouchDispatcher::forceRemoveAllDelegates() {
    for (std::vector<CCTouchHandler*>* handlers : {&m_standardHandlers, &m_targetedHandlers}) {
        std::vector<CCTouchHandler*> gone;
        gone.swap(*handlers);
        for (CCTouchHandler* handler : gone) handler->release();
    }
}

void CCTouchDispatcher::removeAllDelegates() {
    if (m_nLocked == 0) {
        forceRemoveAllDelegates();
        return;
    }
    std::vector<CCTouchDelegate*> delegates;
    for (std::vector<CCTouchHandler*>* handlers : {&m_standardHandlers, &m_targetedHandlers}) {
        for (CCTouchHandler* handler : *handlers) delegates.push_back(handler->getDelegate());
    }
    for (CCTouchHandler* handler : m_handlersToAdd) delegates.push_back(handler->getDelegate());
    for (CCTouchDelegate* delegate : delegates) removeDelegate(delegate);
}

void CCTouchDispatcher::rearrangeHandlers(std::vector<CCTouchHandler*>& handlers) {
    std::stable_sort(handlers.begin(), handlers.end(),
                     [](CCTouchHandler* a, CCTouchHandler* b) { return a->getPriority() < b->getPriority(); });
}

void CCTouchDispatcher::setPriority(int nPriority, CCTouchDelegate* pDelegate) {
    CCTouchHandler* handler = pDelegate ? findHandler(pDelegate) : nullptr;
    if (!handler) {
        CCLog("cocos2d: CCTouchDispatcher: setPriority of a delegate that is not registered");
        return;
    }
    if (handler->getPriority() == nPriority) return;
    handler->setPriority(nPriority);
    if (m_nLocked > 0) {
        m_bToRearrange = true;
        return;
    }
    rearrangeHandlers(m_targetedHandlers);
    rearrangeHandlers(m_standardHandlers);
}

void CCTouchDispatcher::flushPending() {
    std::vector<CCTouchDelegate*> toRemove;
    toRemove.swap(m_handlersToRemove);
    for (CCTouchDelegate* delegate : toRemove) forceRemoveDelegate(delegate);
    std::vector<CCTouchHandler*> toAdd;
    toAdd.swap(m_handlersToAdd);
    for (CCTouchHandler* handler : toAdd) {
        if (dynamic_cast<CCTargetedTouchHandler*>(handler)) {
            forceAddHandler(handler, m_targetedHandlers);
        } else {
            forceAddHandler(handler, m_standardHandlers);
        }
        handler->release();
    }
    if (m_bToRearrange) {
        m_bToRearrange = false;
        rearrangeHandlers(m_targetedHandlers);
        rearrangeHandlers(m_standardHandlers);
    }
}

void CCTouchDispatcher::touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex) {
    if (!pTouches || uIndex >= ccTouchMax) return;
    ++m_nLocked;
    retain();
    // The touches stay alive through the dispatch, whatever the view does.
    pTouches->retain();

    const bool needsMutableSet = !m_targetedHandlers.empty() && !m_standardHandlers.empty();
    CCSet* mutableTouches = needsMutableSet ? pTouches->mutableCopy() : pTouches;

    // Targeted handlers first, one touch at a time. The lists do not change
    // while locked, so indices stay valid.
    if (!m_targetedHandlers.empty()) {
        for (CCObject* object : *pTouches) {
            auto* touch = static_cast<CCTouch*>(object);
            for (size_t i = 0; i < m_targetedHandlers.size(); ++i) {
                auto* handler = static_cast<CCTargetedTouchHandler*>(m_targetedHandlers[i]);
                if (handler->isRemoved()) continue;
                CCTouchDelegate* delegate = handler->getDelegate();
                bool claimed = false;
                if (uIndex == CCTOUCHBEGAN) {
                    claimed = delegate->ccTouchBegan(touch, pEvent);
                    // A delegate removed by its own answer keeps nothing.
                    if (claimed && !handler->isRemoved()) handler->getClaimedTouches()->addObject(touch);
                } else if (handler->getClaimedTouches()->containsObject(touch)) {
                    claimed = true;
                    switch (uIndex) {
                        case CCTOUCHMOVED:
                            delegate->ccTouchMoved(touch, pEvent);
                            break;
                        case CCTOUCHENDED:
                            delegate->ccTouchEnded(touch, pEvent);
                            handler->getClaimedTouches()->removeObject(touch);
                            break;
                        case CCTOUCHCANCELLED:
                            delegate->ccTouchCancelled(touch, pEvent);
                            handler->getClaimedTouches()->removeObject(touch);
                            break;
                    }
                }
                if (claimed && handler->isSwallowsTouches()) {
                    if (needsMutableSet) mutableTouches->removeObject(touch);
                    break;
                }
            }
        }
    }

    // Then the standard handlers, with the touches nobody swallowed.
    if (!m_standardHandlers.empty() && mutableTouches->count() > 0) {
        for (size_t i = 0; i < m_standardHandlers.size(); ++i) {
            CCTouchHandler* handler = m_standardHandlers[i];
            if (handler->isRemoved()) continue;
            CCTouchDelegate* delegate = handler->getDelegate();
            switch (uIndex) {
                case CCTOUCHBEGAN:
                    delegate->ccTouchesBegan(mutableTouches, pEvent);
                    break;
                case CCTOUCHMOVED:
                    delegate->ccTouchesMoved(mutableTouches, pEvent);
                    break;
                case CCTOUCHENDED:
                    delegate->ccTouchesEnded(mutableTouches, pEvent);
                    break;
                case CCTOUCHCANCELLED:
                    delegate->ccTouchesCancelled(mutableTouches, pEvent);
                    break;
            }
        }
    }

    if (needsMutableSet) mutableTouches->release();
    pTouches->release();
    if (--m_nLocked == 0) flushPending();
    release();
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHBEGAN);
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHMOVED);
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHENDED);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* pEvent) {
    if (m_bDispatchEvents) this->touches(touches, pEvent, CCTOUCHCANCELLED);
}

}  // namespace cocos2d
