#include "script_host.h"

#include "engine/CCAutoreleasePool.h"

namespace bindings_testing {

ScriptHost::ScriptHost() {
    cocos2d::CCLuaStack::setRegistrationUnits(bindings::registrationUnits());
    engine_ = cocos2d::CCLuaEngine::defaultEngine();
    cocos2d::CCScriptEngineManager::sharedManager()->setScriptEngine(engine_);
}

ScriptHost::~ScriptHost() {
    endFrame();
    cocos2d::CCScriptEngineManager::sharedManager()->removeScriptEngine();
}

std::string ScriptHost::run(const std::string& code) {
    lua_State* L = this->L();
    const int top = lua_gettop(L);
    std::string error;
    if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        const char* text = lua_tostring(L, -1);
        error = text ? text : "(non-string error)";
    }
    lua_settop(L, top);
    return error;
}

std::string ScriptHost::eval(const std::string& expression) {
    lua_State* L = this->L();
    const int top = lua_gettop(L);
    const std::string code = "return tostring(" + expression + ")";
    std::string out;
    if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        const char* text = lua_tostring(L, -1);
        out = std::string("error: ") + (text ? text : "");
    } else {
        out = lua_tostring(L, -1);
    }
    lua_settop(L, top);
    return out;
}

void ScriptHost::endFrame() { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }

}  // namespace bindings_testing
