// Hands the keypad's keys (back and menu) to every registered delegate, in
// the order they were added. The window's keyboard feeds it: Escape is the
// back key, F1 and the Menu key the menu key.
//
// Adds and removes made while a key is dispatched (by a delegate) take
// effect when the dispatch ends: a delegate added meanwhile hears nothing of
// that key, one removed meanwhile is not called again. Each delegate that is
// an engine object is retained while it is registered.
#pragma once

#include <vector>

#include "engine/CCObject.h"

namespace cocos2d {

class CCKeypadDelegate;

enum ccKeypadMSGType {
    kTypeBackClicked = 1,
    kTypeMenuClicked,
};

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher() = default;
    ~CCKeypadDispatcher() override;

    // A delegate is registered once: adding it again changes nothing.
    void addDelegate(CCKeypadDelegate* pDelegate);
    void removeDelegate(CCKeypadDelegate* pDelegate);
    // At once, even while a key is dispatched.
    void forceAddDelegate(CCKeypadDelegate* pDelegate);
    void forceRemoveDelegate(CCKeypadDelegate* pDelegate);
    void removeAllDelegates();

    // True when a delegate heard the key; unknown messages are dropped.
    bool dispatchKeypadMSG(ccKeypadMSGType nMsgType);

    unsigned int delegateCount() const;

private:
    struct Entry {
        CCKeypadDelegate* delegate;
        bool removed;
    };
    std::vector<Entry> m_delegates;
    std::vector<CCKeypadDelegate*> m_toAdd;
    int m_nLocked = 0;
};

}  // namespace cocos2d
