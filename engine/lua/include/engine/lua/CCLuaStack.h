// The one Lua state of the script host and the operations that run script
// code, call script handlers and load chunks (plain or encrypted).
#pragma once

#include <string>
#include <vector>

#include "crypto/xxtea.h"
#include "engine/CCObject.h"
#include "engine/lua/lua_headers.h"

namespace cocos2d {

class CCArray;

// The registration steps of init that the binding layer supplies, in init's
// order. A null step is skipped.
struct LuaRegistrationUnits {
    lua_CFunction cocos2d = nullptr;     // tolua_Cocos2d_open
    lua_CFunction cocoStudio = nullptr;  // tolua_CocoStudio_open
    lua_CFunction manual = nullptr;      // register_all_cocos2dx_manual
    lua_CFunction extensionManual = nullptr;
    lua_CFunction studioManual = nullptr;
    // Runs once every class is registered (last step of init).
    lua_CFunction classesComplete = nullptr;
};

class CCLuaStack : public CCObject {
public:
    // The steps every later init uses; set once before the engine is made.
    static void setRegistrationUnits(const LuaRegistrationUnits& units);

    // An autoreleased stack whose state is built by init.
    static CCLuaStack* create();
    // The stack that owns `L`, or null.
    static CCLuaStack* stackOf(lua_State* L);

    ~CCLuaStack() override;

    // Builds the Lua state in its fixed order; returns true.
    virtual bool init();

    lua_State* getLuaState() { return m_state; }

    // Appends "<path>/?.lua" to package.path.
    virtual void addSearchPath(const char* path);
    // Puts a loader into package.loaders right after the preload loader.
    virtual void addLuaLoader(lua_CFunction func);

    virtual void removeScriptObjectByCCObject(CCObject* pObj);
    virtual void removeScriptHandler(int nHandler);
    virtual int reallocateScriptHandler(int nHandler);

    // Runs a string of code; 0 on success.
    virtual int executeString(const char* codes);
    // Loads (never decrypted) and runs a file; 0 on success, 1 on failure.
    virtual int executeScriptFile(const char* filename);
    virtual int executeGlobalFunction(const char* functionName);

    virtual void clean();
    virtual void pushInt(int intValue);
    virtual void pushFloat(float floatValue);
    virtual void pushBoolean(bool boolValue);
    virtual void pushString(const char* stringValue);
    virtual void pushString(const char* stringValue, int length);
    virtual void pushNil();
    virtual void pushCCObject(CCObject* objectValue, const char* typeName);

    virtual bool pushFunctionByHandler(int nHandler);
    // Calls the function below its numArgs arguments; its result as an int.
    virtual int executeFunction(int numArgs);
    // Calls the handler with the numArgs arguments on top of the stack.
    virtual int executeFunctionByHandler(int nHandler, int numArgs);
    virtual bool executeFunctionReturnArray(int nHandler, int nNumArgs, int nNummResults, CCArray* pResultArray);

    // Chunk decryption, with the decrypting file reader's rules.
    virtual void setXXTEAKeyAndSign(const char* key, int keyLen, const char* sign, int signLen);
    virtual void cleanupXXTEAKeyAndSign();

    // Compiles a chunk, decrypting it first when it carries the sign.
    int luaLoadBuffer(lua_State* L, const char* chunk, int chunkSize, const char* chunkName);

    // How many native-to-Lua calls are in progress.
    int callDepth() const { return m_callFromLua; }

protected:
    CCLuaStack() = default;
    // Calls the function below its numArgs arguments under the script's
    // __G__TRACKBACK__ or a traceback of our own, reporting a failure once.
    // 0 with the numResults results on top, else the call's status with the
    // function and its arguments gone.
    int callProtected(int numArgs, int numResults);

    lua_State* m_state = nullptr;
    int m_callFromLua = 0;
    crypto::KeyAndSign m_xxtea;
    int m_xxteaSignLength = 0;
};

// The engine's script loader: finds a required name along package.path
// (".luac" before ".lua") through the file utilities' search paths.
int cocos2dx_lua_loader(lua_State* L);

// The last loader: the helper modules every bundle can require by name
// (AudioEngine, extern, Cocos2d, ...); a bundle's own file of the same name
// is found first.
int cocos2dx_builtin_module_loader(lua_State* L);
// Their names, in the order they were compiled in.
std::vector<std::string> builtinModuleNames();

// The chunk name a script file loads under: "@" and its path relative to the
// search path or resource root it lies in ("@luaScript/battle.lua"), so
// errors say where as the bundle knows it.
std::string scriptChunkName(const std::string& fullPath);

// The replacement global print: its arguments through tostring, tab-separated,
// to the console.
int lua_print(lua_State* L);

}  // namespace cocos2d
