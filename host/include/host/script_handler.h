// The one way a host service holds, calls and releases a script function.
// Calls go through the engine's script protocol (or, for an event shaped as a
// table, through the caller the bindings install), so the host never touches
// a script runtime itself.
#pragma once

#include <initializer_list>
#include <string>

namespace cocos2d {
class CCObject;
}

namespace host {

// A script function reference (a handler id of the script engine) that a
// service calls back. The reference is released through the script engine
// when it is replaced or when the holder goes. Main thread only.
class ScriptHandler {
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
    // Makes a table event's call; the protocol's argument lists carry no
    // tables, so the bindings install it when they are opened.
    using TableEventCaller = void (*)(int handler, const TableEvent& event);
    static void installTableEventCaller(TableEventCaller caller);

    ScriptHandler() = default;
    explicit ScriptHandler(int handler) : m_handler(handler) {}
    ~ScriptHandler() { reset(); }
    ScriptHandler(const ScriptHandler&) = delete;
    ScriptHandler& operator=(const ScriptHandler&) = delete;

    // Releases the function held, if any, and holds `handler` (0: none).
    void reset(int handler = 0);
    int get() const { return m_handler; }
    explicit operator bool() const { return m_handler > 0; }

    // Calls the function with the arguments in order; nothing without a
    // function or a script engine.
    void call(std::initializer_list<Arg> args) const;
    // Calls the function with one table; nothing without a function or a
    // table-event caller.
    void call(const TableEvent& event) const;

private:
    int m_handler = 0;
};

}  // namespace host
