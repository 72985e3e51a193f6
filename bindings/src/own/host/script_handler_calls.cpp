// A host service's event shaped as one table ({name = ..., <source> = ...}),
// built on the Lua engine's main stack and handed to the handler.
#include "script_handler_calls.h"

#include "engine/lua/CCLuaEngine.h"
#include "host/script_handler.h"

namespace {

void callTableEvent(cocos2d::CCScriptEngineProtocol* engine, int handler,
                    const host::ScriptHandler::TableEvent& event) {
    if (engine->getScriptType() != cocos2d::kScriptTypeLua) return;
    cocos2d::CCLuaStack* stack = static_cast<cocos2d::CCLuaEngine*>(engine)->getLuaStack();
    lua_State* L = stack->getLuaState();
    stack->clean();
    lua_createtable(L, 0, 2);
    lua_pushstring(L, event.name);
    lua_setfield(L, -2, "name");
    stack->pushCCObject(event.source, event.sourceClass);
    lua_setfield(L, -2, event.sourceKey);
    stack->executeFunctionByHandler(handler, 1);
}

}  // namespace

namespace bindings {

void installHostScriptCalls() { host::ScriptHandler::installTableEventCaller(callTableEvent); }

}  // namespace bindings
