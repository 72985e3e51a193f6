// The script side of CCHTTPRequest: the completion call and the body push.
#include "host/CCHTTPRequest.h"

#include "engine/lua/CCLuaEngine.h"

namespace cocos2d {
namespace extra {

namespace {

// Returns null unless the active script engine is Lua, so both functions below do nothing without
// Lua.
CCLuaStack* luaStack() {
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    if (!engine || engine->getScriptType() != kScriptTypeLua) return nullptr;
    return static_cast<CCLuaEngine*>(engine)->getLuaStack();
}

}  // namespace

void CCHTTPRequest::reportToScript(const char* name) {
    CCLuaStack* stack = luaStack();
    if (!stack) return;
    lua_State* L = stack->getLuaState();
    // Leftover stack values are cleared first, so the handler receives only the event table.
    stack->clean();
    lua_createtable(L, 0, 2);
    lua_pushstring(L, name);
    lua_setfield(L, -2, "name");
    stack->pushCCObject(this, "CCHTTPRequest");
    lua_setfield(L, -2, "request");
    // The handler is called with one argument: a table of the event name and the request.
    stack->executeFunctionByHandler(m_nScriptHandler, 1);
}

int CCHTTPRequest::getResponseDataLua() {
    CCLuaStack* stack = luaStack();
    if (!stack) return 0;
    // The body is pushed with its length, so zero bytes survive. The return is the number of
    // values pushed.
    lua_pushlstring(stack->getLuaState(), m_body ? m_body.get() : "", m_bodyLength);
    return 1;
}

}  // namespace extra
}  // namespace cocos2d
