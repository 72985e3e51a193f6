// WebSocket for scripts: create(url[, protocols]), sendString, close,
// getReadyState and a script handler per event kind (open, message, close,
// error), called on the main thread as the scheduler hands the events out.
// The open, close and error handlers get no argument, the message handler
// the message as a string (binary messages too, every byte of them).
//
// A script's socket lives while it is connecting, open or closing (the Lua
// registry holds its handle, so a socket the script forgot still reports),
// and after its close for as long as the script holds the handle; the
// handle's collector then deletes it. A state that closes deletes every
// socket it has, stopping their threads, without calling any handler.
#include <array>

#include "bindings/classes.h"
#include "bindings/shapes.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/extensions/WebSocket.h"
#include "engine/lua/CCLuaEngine.h"

using bindings::Args;
using cocos2d::extension::WebSocket;

namespace {

constexpr const char* kType = "WebSocket";

enum HandlerKind { kOpen = 0, kMessage = 1, kClose = 2, kError = 3, kKinds = 4 };
// The most sub-protocols one create may offer.
constexpr int kMaxProtocols = 32;

class ScriptWebSocket : public WebSocket, public WebSocket::Delegate {
public:
    // The handle on the stack keeps the socket until its close.
    void keepHandle(lua_State* L) {
        lua_pushvalue(L, -1);
        m_state = L;
        m_self = luaL_ref(L, LUA_REGISTRYINDEX);
    }

    // After the close no event follows: a handler is released at once.
    void setHandler(int kind, int handler) { m_handlers[kind].reset(m_closed ? 0 : handler); }

    void onOpen(WebSocket*) override { call(kOpen, nullptr, 0); }
    void onMessage(WebSocket*, const Data& data) override { call(kMessage, data.bytes, data.len); }
    void onError(WebSocket*, const ErrorCode&) override { call(kError, nullptr, 0); }
    void onClose(WebSocket*) override {
        call(kClose, nullptr, 0);
        // From here the script's hold alone keeps the socket: the handlers,
        // which often hold the socket themselves, go too.
        m_closed = true;
        for (cocos2d::CCScriptHandlerRef& handler : m_handlers) handler.reset();
        if (m_state) luaL_unref(m_state, LUA_REGISTRYINDEX, m_self);
        m_state = nullptr;
    }

private:
    void call(int kind, const char* data, int size) {
        const cocos2d::CCScriptHandlerRef& handler = m_handlers[kind];
        cocos2d::CCScriptEngineProtocol* engine = handler.engine();
        if (!engine || engine->getScriptType() != cocos2d::kScriptTypeLua) return;
        cocos2d::CCLuaStack* stack = static_cast<cocos2d::CCLuaEngine*>(engine)->getLuaStack();
        stack->clean();
        if (data) stack->pushString(data, size);
        stack->executeFunctionByHandler(handler.get(), data ? 1 : 0);
        stack->clean();
    }

    std::array<cocos2d::CCScriptHandlerRef, kKinds> m_handlers;
    lua_State* m_state = nullptr;
    int m_self = LUA_NOREF;
    bool m_closed = false;
};

ScriptWebSocket* self(lua_State* L, const char* name) { return bindings::toSelf<ScriptWebSocket>(L, name); }

// WebSocket:create(url[, {protocol, ...}]); nil when the URL or a protocol
// name is refused.
int tolua_web_socket_WebSocket_create00(lua_State* L) {
    Args args(L);
    Args withProtocols(L);
    const bool plain = args.cls(kType).text().end();
    if (!plain && !withProtocols.cls(kType).text().table().end()) {
        return (lua_gettop(L) >= 3 ? withProtocols : args).raise("create");
    }
    std::vector<std::string> protocols;
    if (!plain) {
        const int n = static_cast<int>(lua_objlen(L, 3));
        if (n > kMaxProtocols) return luaL_error(L, "WebSocket:create offers at most %d sub-protocols", kMaxProtocols);
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L, 3, i);
            if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "WebSocket:create: sub-protocol %d is not a string", i);
            protocols.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
    }
    auto socket = std::make_unique<ScriptWebSocket>();
    if (!socket->init(*socket, bindings::toString(L, 2), plain ? nullptr : &protocols)) {
        lua_pushnil(L);
        return 1;
    }
    tolua_pushusertype(L, socket.get(), kType);
    tolua_register_gc(L, lua_gettop(L));
    socket.release()->keepHandle(L);
    return 1;
}

// Every byte of the string goes out, as one text message.
int tolua_web_socket_WebSocket_sendString00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).text().end()) return args.raise("sendString");
    ScriptWebSocket* socket = self(L, "sendString");
    size_t size = 0;
    const char* text = lua_tolstring(L, 2, &size);
    socket->send(text ? std::string(text, size) : std::string());
    return 0;
}

int tolua_web_socket_WebSocket_close00(lua_State* L) {
    return bindings::action<ScriptWebSocket>(L, "close", kType, [](ScriptWebSocket* s) { s->close(); });
}

int tolua_web_socket_WebSocket_getReadyState00(lua_State* L) {
    return bindings::getter<ScriptWebSocket>(L, "getReadyState", kType,
                                             [](ScriptWebSocket* s) { return static_cast<int>(s->getReadyState()); });
}

int handlerKind(lua_State* L, int n, const char* name) {
    const int kind = bindings::toInt(L, n);
    if (kind < 0 || kind >= kKinds) luaL_error(L, "WebSocket:%s: no handler kind %d", name, kind);
    return kind;
}

// A later registration of the same kind replaces (and releases) the earlier.
int tolua_web_socket_WebSocket_registerScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).function().number().end()) return args.raise("registerScriptHandler");
    ScriptWebSocket* socket = self(L, "registerScriptHandler");
    const int kind = handlerKind(L, 3, "registerScriptHandler");
    socket->setHandler(kind, bindings::toHandler(L, 2));
    return 0;
}

int tolua_web_socket_WebSocket_unregisterScriptHandler00(lua_State* L) {
    Args args(L);
    if (!args.self(kType).number().end()) return args.raise("unregisterScriptHandler");
    ScriptWebSocket* socket = self(L, "unregisterScriptHandler");
    socket->setHandler(handlerKind(L, 2, "unregisterScriptHandler"), 0);
    return 0;
}

// The ready states, as globals and as the class's own.
constexpr bindings::Constant kStates[] = {
    BIND_SCOPED_CONSTANT(WebSocket, kStateConnecting),
    BIND_SCOPED_CONSTANT(WebSocket, kStateOpen),
    BIND_SCOPED_CONSTANT(WebSocket, kStateClosing),
    BIND_SCOPED_CONSTANT(WebSocket, kStateClosed),
};
constexpr bindings::Constant kHandlerKinds[] = {
    {"kWebSocketScriptHandlerOpen", kOpen},
    {"kWebSocketScriptHandlerMessage", kMessage},
    {"kWebSocketScriptHandlerClose", kClose},
    {"kWebSocketScriptHandlerError", kError},
};

}  // namespace

namespace bindings {

void openWebSocket(lua_State* L) {
    tolua_usertype(L, kType);
    bindings::openConstants(L, kHandlerKinds);
    bindings::openConstants(L, kStates);
    tolua_cclass(L, kType, kType, "", bindings::collect<ScriptWebSocket>);
    tolua_beginmodule(L, kType);
    tolua_function(L, "create", tolua_web_socket_WebSocket_create00);
    tolua_function(L, "sendString", tolua_web_socket_WebSocket_sendString00);
    tolua_function(L, "close", tolua_web_socket_WebSocket_close00);
    tolua_function(L, "getReadyState", tolua_web_socket_WebSocket_getReadyState00);
    tolua_function(L, "registerScriptHandler", tolua_web_socket_WebSocket_registerScriptHandler00);
    tolua_function(L, "unregisterScriptHandler", tolua_web_socket_WebSocket_unregisterScriptHandler00);
    bindings::openConstants(L, kStates);
    tolua_endmodule(L);
}

}  // namespace bindings
