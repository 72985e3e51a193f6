// The shapes of the second unit's bindings: those of the engine-class
// bindings under the CocoStudio prefix, a class's create, and the script
// listeners that stand in for native widget listeners.
#pragma once

#define BIND_UNIT CocoStudio
#include "../cocos2d/bind_macros.h"
#include "engine/CCComponent.h"
#include "engine/gui/UICheckBox.h"
#include "engine/gui/UIListView.h"
#include "engine/gui/UIPageView.h"
#include "engine/gui/UIScrollView.h"
#include "engine/gui/UISlider.h"
#include "engine/gui/UITextField.h"
#include "engine/gui/UIWidget.h"

// Class:create() of an engine class.
#define BIND_CREATE(Class)                                                      \
    int BIND_NAME(Class, create)(lua_State* L) {                                \
        bindings::Args args(L);                                                 \
        if (!args.cls(#Class).end()) return args.raise("create");               \
        return bindings::pushObject(L, Class::create(), #Class);                \
    }

// getDescription() const: the widget's class name as the engine gives it.
#define BIND_DESCRIPTION(Class)                                                             \
    int BIND_NAME(Class, getDescription)(lua_State* L) {                                    \
        bindings::Args args(L);                                                             \
        if (!args.self("const " #Class).end()) return args.raise("getDescription");         \
        return bindings::push(L, bindings::toSelf<const Class>(L, "getDescription")->getDescription()); \
    }

// A method taking a text (nil passes as null).
#define BIND_SET_TEXT(Class, method)                                                \
    int BIND_NAME(Class, method)(lua_State* L) {                                    \
        bindings::Args args(L);                                                     \
        if (!args.self(#Class).text().end()) return args.raise(#method);            \
        bindings::toSelf<Class>(L, #method)->method(bindings::toText(L, 2));        \
        return 0;                                                                   \
    }

// A method taking a string object (nil is ""); the text is pushed back.
#define BIND_SET_STRING(Class, method)                                                     \
    int BIND_NAME(Class, method)(lua_State* L) {                                           \
        bindings::Args args(L);                                                            \
        if (!args.self(#Class).text().end()) return args.raise(#method);                   \
        const std::string value = bindings::toString(L, 2);                                \
        bindings::toSelf<Class>(L, #method)->method(value);                                \
        return bindings::push(L, value);                                                   \
    }

// A method taking an enumeration.
#define BIND_SET_ENUM(Class, method, Enum)                                          \
    int BIND_NAME(Class, method)(lua_State* L) {                                    \
        bindings::Args args(L);                                                     \
        if (!args.self(#Class).number().end()) return args.raise(#method);          \
        bindings::toSelf<Class>(L, #method)->method(bindings::toEnum<Enum>(L, 2));  \
        return 0;                                                                   \
    }

namespace bindings {

// A script function standing in for a widget's native listener: it is
// called with (sender, event type), as the native listener would be. The
// widget keeps it as a component under one name per event kind, so a new
// registration replaces (and releases) the old one.
class ScriptWidgetListener : public cocos2d::CCComponent {
public:
    static ScriptWidgetListener* create(int handler, const char* name);
    ~ScriptWidgetListener() override;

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
    explicit ScriptWidgetListener(int handler) : m_nHandler(handler) {}
    void call(cocos2d::CCObject* sender, int type);
    int m_nHandler;
};

}  // namespace bindings
