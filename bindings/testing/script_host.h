// A headless script host for tests: the Lua engine built in init's order
// with both registration units, registered with the script-engine manager so
// destroyed objects empty their handles.
#pragma once

#include <string>

#include "bindings/units.h"
#include "engine/lua/CCLuaEngine.h"

namespace bindings_testing {

class ScriptHost {
public:
    ScriptHost();
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    cocos2d::CCLuaEngine* engine() { return engine_; }
    cocos2d::CCLuaStack* stack() { return engine_->getLuaStack(); }
    lua_State* L() { return stack()->getLuaState(); }

    // Runs a chunk in a protected call: "" on success, else the error text.
    std::string run(const std::string& code);
    // tostring() of an expression's value, or "error: <text>".
    std::string eval(const std::string& expression);
    // Runs a chunk body: tostring() of what it returns, or "error: <text>".
    std::string outcome(const std::string& body) { return eval("(function() " + body + " end)()"); }
    // Drains the autorelease pool, as the end of a frame does.
    void endFrame();

private:
    cocos2d::CCLuaEngine* engine_ = nullptr;
};

}  // namespace bindings_testing
