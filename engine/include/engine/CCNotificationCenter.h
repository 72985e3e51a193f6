// Named notifications: observers register a selector (or a script function)
// under a name and are called when the name is posted.
#pragma once

#include <string>

#include "engine/CCObject.h"
#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {

class CCArray;

class CCNotificationObserver : public CCObject {
public:
    CCNotificationObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    void performSelector(CCObject* obj);

    CCObject* getTarget() const { return m_target; }
    SEL_CallFuncO getSelector() const { return m_selector; }
    const char* getName() const { return m_name.c_str(); }
    CCObject* getObject() const { return m_object; }
    // A script observer holds its handler, and releases it when it goes.
    int getHandler() const { return m_handler.get(); }
    const CCScriptHandlerRef& getHandlerRef() const { return m_handler; }
    void setHandler(int var) { m_handler.reset(var); }

private:
    CCObject* m_target;
    SEL_CallFuncO m_selector;
    std::string m_name;
    CCObject* m_object;
    CCScriptHandlerRef m_handler;
};

class CCNotificationCenter : public CCObject {
public:
    CCNotificationCenter();
    ~CCNotificationCenter() override;

    static CCNotificationCenter* sharedNotificationCenter();
    static void purgeNotificationCenter();

    // Neither target nor obj is retained. obj, when given, filters posts:
    // only posts with that object (or none) reach the observer. A target
    // already observing the name is not added twice.
    void addObserver(CCObject* target, SEL_CallFuncO selector, const char* name, CCObject* obj);
    void removeObserver(CCObject* target, const char* name);
    int removeAllObservers(CCObject* target);

    // One script observer per (target, name); posts call the script engine.
    void registerScriptObserver(CCObject* target, int handler, const char* name);
    void unregisterScriptObserver(CCObject* target, const char* name);

    // Observers added or removed by an observer take effect from the next post.
    void postNotification(const char* name);
    void postNotification(const char* name, CCObject* object);

    int getScriptHandler() const { return m_scriptHandler.get(); }
    // While a post calls a script observer: that observer's handler (each
    // script observer of a name is called with its own); otherwise the
    // handler of the first script observer of the name, or 0.
    int getObserverHandlerByName(const char* name);
    // The object of the post calling a script observer now, or null.
    CCObject* getPostingObject() const { return m_postingObject; }

private:
    bool observerExisted(CCObject* target, const char* name);

    CCArray* m_observers;
    CCScriptHandlerRef m_scriptHandler;
    CCNotificationObserver* m_postingObserver = nullptr;
    CCObject* m_postingObject = nullptr;
};

}  // namespace cocos2d
