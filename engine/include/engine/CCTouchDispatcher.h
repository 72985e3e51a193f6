// Hands the view's touches to the touch delegates, in priority order (lower
// numbers first; among equal priorities the delegate added last comes
// first). Targeted delegates come before standard ones: each touch goes to
// the targeted delegates until one that swallows touches claims it; the
// touches nobody swallowed then go, as a set, to every standard delegate.
//
// Adds and removes made while a touch is dispatched (by a delegate's
// callback) take effect when the dispatch ends: a delegate added meanwhile
// gets nothing of the touch in progress; a delegate removed meanwhile gets
// no further calls at all. Each delegate that is an engine object is
// retained while it is registered.
#pragma once

#include <vector>

#include "engine/CCObject.h"
#include "engine/CCTouchDelegateProtocol.h"

namespace cocos2d {

class CCSet;
class CCEvent;
class CCTouch;
class CCTouchDelegate;

enum {
    CCTOUCHBEGAN,
    CCTOUCHMOVED,
    CCTOUCHENDED,
    CCTOUCHCANCELLED,
    ccTouchMax,
};

// How the view passes its touches on (the dispatcher implements it).
class EGLTouchDelegate {
public:
    virtual ~EGLTouchDelegate() = default;
    virtual void touchesBegan(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* pEvent) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* pEvent) = 0;
};

// A delegate with its priority.
class CCTouchHandler : public CCObject {
public:
    ~CCTouchHandler() override;

    CCTouchDelegate* getDelegate() { return m_pDelegate; }
    void setDelegate(CCTouchDelegate* pDelegate);
    int getPriority() const { return m_nPriority; }
    void setPriority(int nPriority) { m_nPriority = nPriority; }
    // Removed while a dispatch ran: skipped until the dispatch ends.
    bool isRemoved() const { return m_bRemoved; }
    void setRemoved(bool removed) { m_bRemoved = removed; }

    static CCTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);
    virtual bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority);

protected:
    CCTouchDelegate* m_pDelegate = nullptr;
    int m_nPriority = 0;
    bool m_bRemoved = false;
};

class CCStandardTouchHandler : public CCTouchHandler {
public:
    static CCStandardTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority);
};

// A targeted delegate, whether it swallows the touches it claims, and the
// touches it claimed.
class CCTargetedTouchHandler : public CCTouchHandler {
public:
    ~CCTargetedTouchHandler() override;

    static CCTargetedTouchHandler* handlerWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);
    bool initWithDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallow);

    bool isSwallowsTouches() const { return m_bSwallowsTouches; }
    void setSwallowsTouches(bool bSwallowsTouches) { m_bSwallowsTouches = bSwallowsTouches; }
    CCSet* getClaimedTouches() { return m_pClaimedTouches; }

protected:
    using CCTouchHandler::initWithDelegate;
    bool m_bSwallowsTouches = false;
    CCSet* m_pClaimedTouches = nullptr;
};

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher() = default;
    ~CCTouchDispatcher() override;
    bool init();

    // Whether touches are passed on at all.
    bool isDispatchEvents() const { return m_bDispatchEvents; }
    void setDispatchEvents(bool bDispatchEvents) { m_bDispatchEvents = bDispatchEvents; }

    // A delegate is registered once: adding one that is already registered
    // changes nothing.
    void addStandardDelegate(CCTouchDelegate* pDelegate, int nPriority);
    void addTargetedDelegate(CCTouchDelegate* pDelegate, int nPriority, bool bSwallowsTouches);
    void removeDelegate(CCTouchDelegate* pDelegate);
    void removeAllDelegates();
    // A new priority for a registered delegate.
    void setPriority(int nPriority, CCTouchDelegate* pDelegate);
    // The delegate's handler, or null.
    CCTouchHandler* findHandler(CCTouchDelegate* pDelegate);

    // One phase of the touches (CCTOUCHBEGAN ... CCTOUCHCANCELLED).
    void touches(CCSet* pTouches, CCEvent* pEvent, unsigned int uIndex);

    void touchesBegan(CCSet* touches, CCEvent* pEvent) override;
    void touchesMoved(CCSet* touches, CCEvent* pEvent) override;
    void touchesEnded(CCSet* touches, CCEvent* pEvent) override;
    void touchesCancelled(CCSet* touches, CCEvent* pEvent) override;

    unsigned int targetedCount() const { return static_cast<unsigned int>(m_targetedHandlers.size()); }
    unsigned int standardCount() const { return static_cast<unsigned int>(m_standardHandlers.size()); }

private:
    void forceAddHandler(CCTouchHandler* pHandler, std::vector<CCTouchHandler*>& handlers);
    void forceRemoveDelegate(CCTouchDelegate* pDelegate);
    void forceRemoveAllDelegates();
    void rearrangeHandlers(std::vector<CCTouchHandler*>& handlers);
    static CCTouchHandler* findIn(const std::vector<CCTouchHandler*>& handlers, CCTouchDelegate* pDelegate);
    void flushPending();

    // Retained handlers, by priority.
    std::vector<CCTouchHandler*> m_targetedHandlers;
    std::vector<CCTouchHandler*> m_standardHandlers;
    // Deferred while locked: handlers to add (retained), delegates to remove.
    std::vector<CCTouchHandler*> m_handlersToAdd;
    std::vector<CCTouchDelegate*> m_handlersToRemove;
    // A priority changed while locked: the lists are sorted again at the end.
    bool m_bToRearrange = false;
    // Dispatches in progress (a callback may inject touches of its own).
    int m_nLocked = 0;
    bool m_bDispatchEvents = true;
};

}  // namespace cocos2d
