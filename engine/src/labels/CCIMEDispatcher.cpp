#include "engine/CCIMEDispatcher.h"

#include <algorithm>

namespace cocos2d {

CCIMEDelegate::CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->addDelegate(this); }

CCIMEDelegate::~CCIMEDelegate() { CCIMEDispatcher::sharedDispatcher()->removeDelegate(this); }

bool CCIMEDelegate::attachWithIME() { return CCIMEDispatcher::sharedDispatcher()->attachDelegateWithIME(this); }

bool CCIMEDelegate::detachWithIME() { return CCIMEDispatcher::sharedDispatcher()->detachDelegateWithIME(this); }

CCIMEDispatcher* CCIMEDispatcher::sharedDispatcher() {
    static CCIMEDispatcher dispatcher;
    return &dispatcher;
}

void CCIMEDispatcher::addDelegate(CCIMEDelegate* delegate) {
    if (delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) {
        m_delegates.push_back(delegate);
    }
}

void CCIMEDispatcher::removeDelegate(CCIMEDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate), m_delegates.end());
    if (m_pAttached == delegate) m_pAttached = nullptr;
}

bool CCIMEDispatcher::attachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate || std::find(m_delegates.begin(), m_delegates.end(), delegate) == m_delegates.end()) return false;
    if (delegate == m_pAttached) return true;
    if (m_pAttached) {
        if (!m_pAttached->canDetachWithIME() || !delegate->canAttachWithIME()) return false;
        CCIMEDelegate* old = m_pAttached;
        m_pAttached = nullptr;
        old->didDetachWithIME();
    } else if (!delegate->canAttachWithIME()) {
        return false;
    }
    m_pAttached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool CCIMEDispatcher::detachDelegateWithIME(CCIMEDelegate* delegate) {
    if (!delegate || delegate != m_pAttached || !delegate->canDetachWithIME()) return false;
    m_pAttached = nullptr;
    delegate->didDetachWithIME();
    return true;
}

template <class F>
void CCIMEDispatcher::forEachDelegate(F f) {
    // On a copy; a delegate that leaves meanwhile is skipped.
    const std::vector<CCIMEDelegate*> delegates = m_delegates;
    for (CCIMEDelegate* delegate : delegates) {
        if (std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end()) f(delegate);
    }
}

void CCIMEDispatcher::dispatchInsertText(const char* text, int len) {
    if (m_pAttached && text && len > 0) m_pAttached->insertText(text, len);
}

void CCIMEDispatcher::dispatchDeleteBackward() {
    if (m_pAttached) m_pAttached->deleteBackward();
}

const char* CCIMEDispatcher::getContentText() {
    const char* text = m_pAttached ? m_pAttached->getContentText() : nullptr;
    return text ? text : "";
}

void CCIMEDispatcher::dispatchKeyboardWillShow(CCIMEKeyboardNotificationInfo& info) {
    forEachDelegate([&](CCIMEDelegate* delegate) { delegate->keyboardWillShow(info); });
}

void CCIMEDispatcher::dispatchKeyboardDidShow(CCIMEKeyboardNotificationInfo& info) {
    forEachDelegate([&](CCIMEDelegate* delegate) { delegate->keyboardDidShow(info); });
}

void CCIMEDispatcher::dispatchKeyboardWillHide(CCIMEKeyboardNotificationInfo& info) {
    forEachDelegate([&](CCIMEDelegate* delegate) { delegate->keyboardWillHide(info); });
}

void CCIMEDispatcher::dispatchKeyboardDidHide(CCIMEKeyboardNotificationInfo& info) {
    forEachDelegate([&](CCIMEDelegate* delegate) { delegate->keyboardDidHide(info); });
}

}  // namespace cocos2d
