#include "engine/lua/CCLuaStack.h"

#include <memory>
#include <string>

#include "engine/CCArray.h"
#include "engine/CCBool.h"
#include "engine/CCDouble.h"
#include "engine/CCFileUtils.h"
#include "engine/CCString.h"
#include "engine/lua/CCLuaObjcBridge.h"
#include "engine/ccNumber.h"
#include "engine/lua/script_error.h"
#include "engine/lua/tolua_fix.h"

namespace cocos2d {

namespace {

constexpr const char* kStackKey = "lumira_lua_stack";

LuaRegistrationUnits& units() {
    static LuaRegistrationUnits s_units;
    return s_units;
}

// Runs one registration step and drops whatever it left on the stack.
void runStep(lua_State* L, lua_CFunction step) {
    if (!step) return;
    step(L);
    lua_settop(L, 0);
}

// A script function's result as the host reads it: numbers (and numeric
// strings) as integers, booleans as 0 or 1, anything else 0.
int resultAsInt(lua_State* L, int index) {
    if (lua_isnumber(L, index)) return luaNumberToInt(lua_tonumber(L, index));
    if (lua_isboolean(L, index)) return lua_toboolean(L, index) ? 1 : 0;
    return 0;
}

// The message handler used when scripts define no __G__TRACKBACK__: the
// error with the stack it came from, reported once by the caller.
int addTraceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    luaL_traceback(L, L, message ? message : "(error object is not a string)", 1);
    return 1;
}

// Pushes the message handler below the function and its numArgs arguments:
// the script's __G__TRACKBACK__ when it is a function (it reports the error
// itself), else addTraceback. Returns the handler's position.
int pushTraceback(lua_State* L, int numArgs, bool* scriptReports) {
    const int functionIndex = -(numArgs + 1);
    lua_getglobal(L, "__G__TRACKBACK__");
    *scriptReports = lua_isfunction(L, -1);
    if (!*scriptReports) {
        lua_pop(L, 1);
        lua_pushcfunction(L, addTraceback);
    }
    lua_insert(L, functionIndex - 1);
    return lua_gettop(L) - numArgs - 1;
}

}  // namespace

void CCLuaStack::setRegistrationUnits(const LuaRegistrationUnits& u) { units() = u; }

CCLuaStack* CCLuaStack::create() {
    CCLuaStack* stack = new CCLuaStack();
    stack->init();
    stack->autorelease();
    return stack;
}

CCLuaStack* CCLuaStack::stackOf(lua_State* L) {
    lua_pushstring(L, kStackKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* stack = static_cast<CCLuaStack*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return stack;
}

CCLuaStack::~CCLuaStack() {
    if (m_state) lua_close(m_state);
}

bool CCLuaStack::init() {
    m_state = luaL_newstate();
    lua_State* L = m_state;
    // Registration only adds what stays reachable: collecting while it runs
    // would mark and sweep the growing class tables again and again.
    lua_gc(L, LUA_GCSTOP, 0);
    lua_pushstring(L, kStackKey);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);

    luaL_openlibs(L);
    const LuaRegistrationUnits& u = units();
    runStep(L, u.cocos2d);
    tolua_open(L);  // already open when the first unit ran
    toluafix_open(L);

    static const luaL_Reg globalFunctions[] = {{"print", lua_print}, {nullptr, nullptr}};
    luaL_register(L, "_G", globalFunctions);
    lua_settop(L, 0);

    runStep(L, u.cocoStudio);
    CCLuaObjcBridge::luaopen_luaoc(L);
    runStep(L, u.manual);
    runStep(L, u.extensionManual);
    runStep(L, u.studioManual);
    // The socket core is linked in: require finds it in package.loaded and
    // never looks for a shared module built for another Lua.
    luaopen_socket_core(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    lua_pushvalue(L, 1);
    lua_setfield(L, -2, "socket.core");
    lua_settop(L, 0);
    addLuaLoader(cocos2dx_lua_loader);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
        const int last = static_cast<int>(lua_objlen(L, -1));
        lua_pushcfunction(L, cocos2dx_builtin_module_loader);
        lua_rawseti(L, -2, last + 1);
    }
    lua_settop(L, 0);
    runStep(L, u.classesComplete);
    lua_gc(L, LUA_GCRESTART, 0);
    return true;
}

void CCLuaStack::addSearchPath(const char* path) {
    lua_getglobal(m_state, "package");
    lua_getfield(m_state, -1, "path");
    const char* current = lua_tostring(m_state, -1);
    lua_pushfstring(m_state, "%s;%s/?.lua", current ? current : "", path ? path : "");
    lua_setfield(m_state, -3, "path");
    lua_pop(m_state, 2);
}

void CCLuaStack::addLuaLoader(lua_CFunction func) {
    if (!func) return;
    lua_getglobal(m_state, "package");
    lua_getfield(m_state, -1, "loaders");
    if (lua_istable(m_state, -1)) {
        // Shift the loaders after the preload loader up by one.
        const int n = static_cast<int>(lua_objlen(m_state, -1));
        for (int i = n + 1; i > 2; --i) {
            lua_rawgeti(m_state, -1, i - 1);
            lua_rawseti(m_state, -2, i);
        }
        lua_pushcfunction(m_state, func);
        lua_rawseti(m_state, -2, 2);
    }
    lua_pop(m_state, 2);
}

void CCLuaStack::removeScriptObjectByCCObject(CCObject* pObj) {
    if (pObj) toluafix_remove_ccobject(m_state, pObj, pObj->m_nLuaID);
}

void CCLuaStack::removeScriptHandler(int nHandler) { toluafix_remove_function_by_refid(m_state, nHandler); }

int CCLuaStack::reallocateScriptHandler(int nHandler) {
    toluafix_get_function_by_refid(m_state, nHandler);
    const int ref = toluafix_ref_function(m_state, -1, 0);
    lua_pop(m_state, 1);
    return ref;
}

int CCLuaStack::callProtected(int numArgs, int numResults) {
    lua_State* L = m_state;
    bool scriptReports = false;
    const int traceback = pushTraceback(L, numArgs, &scriptReports);
    ++m_callFromLua;
    const int status = lua_pcall(L, numArgs, numResults, traceback);
    --m_callFromLua;
    if (status != 0) {
        if (scriptReports) {
            countScriptError();
        } else {
            reportScriptError("[LUA ERROR] %s", lua_tostring(L, -1));
        }
        lua_pop(L, 2);  // the error and the handler
        return status;
    }
    lua_remove(L, traceback);
    return 0;
}

int CCLuaStack::executeString(const char* codes) {
    if (luaL_loadstring(m_state, codes ? codes : "") != 0) {
        // A chunk that does not compile is an error too, not a silent 0.
        reportScriptError("[LUA ERROR] %s", lua_tostring(m_state, -1));
        lua_pop(m_state, 1);
        return 1;
    }
    return executeFunction(0);
}

int CCLuaStack::executeScriptFile(const char* filename) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string path = files->fullPathForFilename(filename ? filename : "");
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(files->getFileData(path.c_str(), "rb", &size));
    if (!data) {
        if (!files->isFileExist(path)) {
            reportScriptError("[LUA ERROR] cannot open %s", filename ? filename : "");
            return 1;
        }
        data.reset(new unsigned char[1]{0});  // an empty file is an empty chunk
        size = 0;
    }
    // Run as it is on disk, never decrypted (as the engine's file runner is);
    // named as the bundle knows it.
    const std::string chunkName = scriptChunkName(path);
    if (luaL_loadbuffer(m_state, reinterpret_cast<const char*>(data.get()), size, chunkName.c_str()) != 0) {
        reportScriptError("[LUA ERROR] %s", lua_tostring(m_state, -1));
        lua_pop(m_state, 1);
        return 1;
    }
    return callProtected(0, 0) == 0 ? 0 : 1;
}

int CCLuaStack::executeGlobalFunction(const char* functionName) {
    lua_getglobal(m_state, functionName);
    if (!lua_isfunction(m_state, -1)) {
        reportScriptError("[LUA ERROR] name '%s' does not represent a Lua function", functionName);
        lua_pop(m_state, 1);
        return 0;
    }
    return executeFunction(0);
}

void CCLuaStack::clean() { lua_settop(m_state, 0); }
void CCLuaStack::pushInt(int intValue) { lua_pushinteger(m_state, intValue); }
void CCLuaStack::pushFloat(float floatValue) { lua_pushnumber(m_state, floatValue); }
void CCLuaStack::pushBoolean(bool boolValue) { lua_pushboolean(m_state, boolValue); }
void CCLuaStack::pushString(const char* stringValue) { lua_pushstring(m_state, stringValue); }
void CCLuaStack::pushString(const char* stringValue, int length) {
    lua_pushlstring(m_state, stringValue, length > 0 ? static_cast<size_t>(length) : 0u);
}
void CCLuaStack::pushNil() { lua_pushnil(m_state); }

void CCLuaStack::pushCCObject(CCObject* objectValue, const char* typeName) {
    if (!objectValue) {
        lua_pushnil(m_state);
        return;
    }
    toluafix_pushusertype_ccobject(m_state, static_cast<int>(objectValue->m_uID), &objectValue->m_nLuaID, objectValue,
                                   typeName ? typeName : "CCObject");
}

bool CCLuaStack::pushFunctionByHandler(int nHandler) {
    toluafix_get_function_by_refid(m_state, nHandler);
    if (!lua_isfunction(m_state, -1)) {
        reportScriptError("[LUA ERROR] function refid '%d' does not reference a Lua function", nHandler);
        lua_pop(m_state, 1);
        return false;
    }
    return true;
}

int CCLuaStack::executeFunction(int numArgs) {
    lua_State* L = m_state;
    if (!lua_isfunction(L, -(numArgs + 1))) {
        lua_pop(L, numArgs + 1);
        return 0;
    }
    if (callProtected(numArgs, 1) != 0) return 0;
    const int ret = resultAsInt(L, -1);
    lua_pop(L, 1);
    return ret;
}

int CCLuaStack::executeFunctionByHandler(int nHandler, int numArgs) {
    if (!pushFunctionByHandler(nHandler)) {
        lua_pop(m_state, numArgs);
        return 0;
    }
    if (numArgs > 0) lua_insert(m_state, -(numArgs + 1));
    return executeFunction(numArgs);
}

bool CCLuaStack::executeFunctionReturnArray(int nHandler, int nNumArgs, int nNummResults, CCArray* pResultArray) {
    if (!pResultArray) return false;
    lua_State* L = m_state;
    if (pushFunctionByHandler(nHandler)) {
        if (nNumArgs > 0) lua_insert(L, -(nNumArgs + 1));
        if (!lua_isfunction(L, -(nNumArgs + 1))) {
            lua_pop(L, nNumArgs + 1);
            return false;
        }
        const int results = nNummResults > 0 ? nNummResults : 0;
        if (callProtected(nNumArgs, results) != 0) return false;
        if (results == 0) return false;
        for (int i = 0; i < results; ++i) {
            if (lua_type(L, -1) == LUA_TBOOLEAN) {
                pResultArray->addObject(CCBool::create(lua_toboolean(L, -1) != 0));
            } else if (lua_type(L, -1) == LUA_TNUMBER) {
                pResultArray->addObject(CCDouble::create(lua_tonumber(L, -1)));
            } else if (lua_type(L, -1) == LUA_TSTRING) {
                pResultArray->addObject(CCString::create(lua_tostring(L, -1)));
            } else {
                // Only an engine object's handle holds a CCObject; other
                // userdata (files, light pointers) must not be read as one.
                tolua_Error err;
                const int at = lua_gettop(L);
                if (lua_type(L, at) == LUA_TUSERDATA && tolua_isusertype(L, at, "CCObject", 0, &err)) {
                    if (auto* obj = static_cast<CCObject*>(tolua_tousertype(L, at, nullptr))) {
                        pResultArray->addObject(obj);
                    }
                }
                lua_settop(L, at);  // tolua's check leaves values behind on a miss
            }
            lua_pop(L, 1);
        }
    }
    lua_settop(L, 0);
    return true;
}

}  // namespace cocos2d
