// A bare Lua stack for the stack's own tests (no binding units), and a
// recorder for what reaches the remote error log.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/CCAutoreleasePool.h"
#include "engine/lua/CCLuaStack.h"
#include "engine/lua/script_error.h"

namespace lua_testing {

inline std::vector<std::string>& remoteLines() {
    static std::vector<std::string> lines;
    return lines;
}

inline void recordRemoteLog(const char* format, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    remoteLines().push_back(text);
}

class BareStack {
public:
    BareStack() {
        remoteLines().clear();
        cocos2d::setRemoteLogFunction(recordRemoteLog);
        stack_ = cocos2d::CCLuaStack::create();
        stack_->retain();
    }
    ~BareStack() {
        stack_->release();
        cocos2d::setRemoteLogFunction(nullptr);
        cocos2d::CCPoolManager::sharedPoolManager()->pop();
    }
    cocos2d::CCLuaStack* operator->() { return stack_; }
    cocos2d::CCLuaStack* get() { return stack_; }
    lua_State* L() { return stack_->getLuaState(); }

    // Runs code unprotected-free: "" or the error text.
    std::string run(const std::string& code) {
        const int top = lua_gettop(L());
        std::string error;
        if (luaL_dostring(L(), code.c_str()) != 0) error = lua_tostring(L(), -1);
        lua_settop(L(), top);
        return error;
    }
    std::string global(const char* name) {
        lua_getglobal(L(), name);
        const char* s = lua_tostring(L(), -1);
        std::string out = s ? s : (lua_isnil(L(), -1) ? "nil" : "?");
        lua_pop(L(), 1);
        return out;
    }

private:
    cocos2d::CCLuaStack* stack_;
};

}  // namespace lua_testing
