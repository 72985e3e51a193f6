// How a host service holds and calls a script function: the engine's handler
// reference with the argument shapes the services call with. Calls go
// through the engine's script protocol (or, for an event shaped as a table,
// through the caller the bindings install), so the host never touches a
// script runtime itself.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/CCScriptHandlerRef.h"

namespace cocos2d {
class CCObject;
class CCScriptEngineProtocol;
}  // namespace cocos2d

namespace host {

// A script function reference that a service calls back; held, released and
// called as cocos2d::CCScriptHandlerRef is. Main thread only.
class ScriptHandler : public cocos2d::CCScriptHandlerRef {
public:
    // One argument of a call: an integer (a number to the script) or a text
    // (a string; null reads as ""). It lives as long as the call's
    // expression, which copies the text.
    class Arg {
    public:
        Arg(int number) : m_number(number) {}
        Arg(const char* text) : m_text(text ? text : "") {}
        Arg(const std::string& text) : m_text(text.c_str()) {}

    private:
        friend class ScriptHandler;
        int m_number = 0;
        const char* m_text = nullptr;  // null for a number
    };

    // A call whose one argument is a table {name = <name>, <sourceKey> =
    // <source>}, the source pushed as an object of class `sourceClass`.
    struct TableEvent {
        const char* name;
        const char* sourceKey;
        cocos2d::CCObject* source;
        const char* sourceClass;
    };
    // Makes a table event's call on the engine that issued the handler; the
    // protocol's argument lists carry no tables, so the bindings install it
    // when they are opened.
    using TableEventCaller = void (*)(cocos2d::CCScriptEngineProtocol* engine, int handler, const TableEvent& event);
    static void installTableEventCaller(TableEventCaller caller);

    ScriptHandler() = default;
    using CCScriptHandlerRef::CCScriptHandlerRef;

    // Calls the function with the arguments in order; nothing without a
    // function or the engine that issued it.
    void call(std::initializer_list<Arg> args) const;
    // Calls the function with one table; nothing without a function, the
    // engine that issued it or a table-event caller.
    void call(const TableEvent& event) const;
};

}  // namespace host
