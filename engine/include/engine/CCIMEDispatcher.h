// The input method's side: the platform (or a test) dispatches typed text
// and backward deletes here, and they reach the attached delegate.
#pragma once

#include <vector>

#include "engine/CCIMEDelegate.h"

namespace cocos2d {

class CCIMEDispatcher {
public:
    static CCIMEDispatcher* sharedDispatcher();

    // len bytes of UTF-8 text to the attached delegate; nothing without one.
    void dispatchInsertText(const char* text, int len);
    void dispatchDeleteBackward();
    // The attached delegate's text, or "".
    const char* getContentText();
    void dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info);

    bool hasAttachedDelegate() const { return m_pAttached != nullptr; }

protected:
    friend class CCIMEDelegate;

    void addDelegate(CCIMEDelegate* delegate);
    void removeDelegate(CCIMEDelegate* delegate);
    bool attachDelegateWithIME(CCIMEDelegate* delegate);
    bool detachDelegateWithIME(CCIMEDelegate* delegate);

private:
    CCIMEDispatcher() = default;
    template <class F>
    void forEachDelegate(F f);
    std::vector<CCIMEDelegate*> m_delegates;
    CCIMEDelegate* m_pAttached = nullptr;
};

}  // namespace cocos2d
