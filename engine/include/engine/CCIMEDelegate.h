// Something that takes text from the input method: at most one delegate is
// attached at a time, and the dispatcher hands it the typed text and the
// backward deletes. A delegate joins the dispatcher when made and leaves it
// when destroyed.
#pragma once

#include "engine/CCGeometry.h"

namespace cocos2d {

struct CCIMEKeyboardNotificationInfo {
    CCRect begin;
    CCRect end;
    float duration = 0;
};

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate();

    // Becomes (or stops being) the attached delegate when both sides agree.
    virtual bool attachWithIME();
    virtual bool detachWithIME();

protected:
    friend class CCIMEDispatcher;

    virtual bool canAttachWithIME() { return false; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return false; }
    virtual void didDetachWithIME() {}
    // len bytes of UTF-8 text.
    virtual void insertText(const char* text, int len) {
        (void)text;
        (void)len;
    }
    virtual void deleteBackward() {}
    virtual const char* getContentText() { return nullptr; }
    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& info) { (void)info; }

    CCIMEDelegate();
};

}  // namespace cocos2d
