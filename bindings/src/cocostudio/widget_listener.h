// The script listeners that stand in for the widgets' native listeners, and
// BIND_LISTENER, the binding that registers one. A file including this
// defines BIND_UNIT as CocoStudio first.
#pragma once

#include "bindings/shapes.h"
#include "engine/CCComponent.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/gui/UICheckBox.h"
#include "engine/gui/UIListView.h"
#include "engine/gui/UIPageView.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISlider.h"
#include "engine/gui/UITextField.h"
#include "engine/gui/UIWidget.h"

namespace bindings {

// A script function standing in for a widget's native listener: it is
// called with (sender, event type), as the native listener would be. The
// widget keeps it as a component under one name per event kind, so a new
// registration replaces (and releases) the old one.
class ScriptWidgetListener : public cocos2d::CCComponent {
public:
    static ScriptWidgetListener* create(int handler, const char* name);

    // Attaches to the node under the listener's name, replacing another.
    void attachTo(cocos2d::CCNode* node);

    // One per listener type of the widgets.
    void onTouch(cocos2d::CCObject* sender, cocos2d::ui::TouchEventType type) { call(sender, type); }
    void onCheckBox(cocos2d::CCObject* sender, cocos2d::ui::CheckBoxEventType type) { call(sender, type); }
    void onSlider(cocos2d::CCObject* sender, cocos2d::ui::SliderEventType type) { call(sender, type); }
    void onScrollView(cocos2d::CCObject* sender, cocos2d::ui::ScrollviewEventType type) { call(sender, type); }
    void onPageView(cocos2d::CCObject* sender, cocos2d::ui::PageViewEventType type) { call(sender, type); }
    void onListView(cocos2d::CCObject* sender, cocos2d::ui::ListViewEventType type) { call(sender, type); }
    void onTextField(cocos2d::CCObject* sender, cocos2d::ui::TextFiledEventType type) { call(sender, type); }

private:
    explicit ScriptWidgetListener(int handler) : m_handler(handler) {}
    void call(cocos2d::CCObject* sender, int type);
    cocos2d::CCScriptHandlerRef m_handler;  // released with the listener
};

}  // namespace bindings

// Registers a script listener of the given kind through the class's
// addEventListener method.
#define BIND_LISTENER(Class, method, Selector, callback, name)                                    \
    int BIND_NAME(Class, method)(lua_State * L) {                                                 \
        bindings::Args args(L);                                                                   \
        if (!args.self(#Class).function().end()) return args.raise(#method);                      \
        Class* self = bindings::toSelf<Class>(L, #method);                                        \
        auto* listener = bindings::ScriptWidgetListener::create(bindings::toHandler(L, 2), name); \
        listener->attachTo(self);                                                                 \
        self->method(listener, (Selector)(&bindings::ScriptWidgetListener::callback));            \
        return 0;                                                                                 \
    }
