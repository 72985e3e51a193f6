// The application object: takes the process from the shell to the first
// script and forwards background and foreground to the engine.
#pragma once

#include <vector>

#include "engine/CCApplication.h"
#include "engine/lua/lua_headers.h"

class AppDelegate : private cocos2d::CCApplication {
public:
    // Becomes the engine's shared application.
    AppDelegate();
    ~AppDelegate() override;

    // Logging and decryption, the director and its view, the design size from
    // the configuration, the Lua engine with its extra modules, the search
    // paths, then require 'luaScript/controller'. Returns true, also when the
    // script fails.
    bool applicationDidFinishLaunching() override;
    // Stops the animation and pauses the music; returning starts both again,
    // the music only when it was playing when the application left (a track
    // the scripts had paused stays paused).
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    bool m_bMusicPausedByBackground = false;
};

// The launch's first work: level names, the default file logger on "log.txt" with every
// level, and the decryption key and sign for the file reader.
void intiEnv();

// The modules the launch opens, in order, once the Lua stack has run its
// registration units.
struct LaunchModule {
    const char* name;
    lua_CFunction open;
    bool bindings;  // made with the binding kit (the scripting guide describes its functions)
};
const std::vector<LaunchModule>& launchModules();

// Puts lua-cjson into package.preload["cjson"], so `require "cjson"` loads
// it; leaves the stack as it found it.
int tolua_extensions_cjson_open(lua_State* L);
