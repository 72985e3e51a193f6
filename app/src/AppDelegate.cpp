#include "app/AppDelegate.h"

#include <string>
#include <vector>

#include "bindings/battle_module.h"
#include "bindings/extensions.h"
#include "bindings/units.h"
#include "crypto/xxtea.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileUtils.h"
#include "engine/SimpleAudioEngine.h"
#include "engine/lua/CCLuaEngine.h"
#include "engine/lua/script_error.h"
#include "host/CConfigData.h"
#include "host/TNLog.h"

using namespace cocos2d;

// lfs; Debian's module header is not C++-clean. LuaJIT's lualib.h declares
// luaopen_bit.
extern "C" int luaopen_lfs(lua_State* L);

namespace {

// A mode outside the five policies leaves the design size unset (the view
// ignores an unknown policy) instead of making an invalid enumeration value.
ResolutionPolicy toPolicy(int scaleMode) {
    if (scaleMode < kResolutionExactFit || scaleMode > kResolutionFixedWidth) {
        return kResolutionUnKnown;
    }
    return static_cast<ResolutionPolicy>(scaleMode);
}

// Script errors go to the log file, which writes the console too; without a
// log, to the console alone.
void logScriptError(const char* text) {
    TivornV2::CTNLog* log = TivornV2::CTNLog::GetDefaultLog();
    if (log && log->isEnabled()) {
        log->logText(TivornV2::TN_LOG_ERR, text);
    } else {
        CCLog("%s", text);
    }
}

// Requires the first script. False, with one report, when it cannot be found
// or loaded or raises an error while it runs.
bool runFirstScript(CCLuaStack* stack, const char* name) {
    const unsigned int errorsBefore = scriptErrorCount();
    lua_State* L = stack->getLuaState();
    lua_getglobal(L, "require");
    lua_pushstring(L, name);
    stack->executeFunction(1);
    return scriptErrorCount() == errorsBefore;
}

// Runs one module entry and drops what it left on the stack.
void openModule(lua_State* L, lua_CFunction open) {
    const int top = lua_gettop(L);
    open(L);
    lua_settop(L, top);
}

}  // namespace

const std::vector<LaunchModule>& launchModules() {
    static const std::vector<LaunchModule> modules{
        {"extensions", tolua_extensions_ccb_open, true},
        {"WebSocket", tolua_web_socket_open, true},
        {"cjson", tolua_extensions_cjson_open, false},
        {"lfs", luaopen_lfs, false},
        {"battle module", tolua_CorvaneBattle_open, true},
        {"bit", luaopen_bit, false},
    };
    return modules;
}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
    intiEnv();
    setScriptLogFunction(logScriptError);

    CCDirector* director = CCDirector::sharedDirector();
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    director->setOpenGLView(glView);

    // No search path is set yet: the file comes from the bundle only.
    CConfigData* settings = CConfigData::getConfig(SETTINGS);
    const int width = settings->getIntValue(2, "Display", "DesignWidth");
    const int height = settings->getIntValue(2, "Display", "DesignHeight");
    const int scaleMode = settings->getIntValue(2, "Display", "ScaleMode");
    glView->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height), toPolicy(scaleMode));

    director->setContentScaleFactor(1.0f);
    director->setAnimationInterval(1.0 / 30);
    director->setDepthTest(false);

    CCLuaStack::setRegistrationUnits(bindings::registrationUnits());
    CCLuaEngine* engine = CCLuaEngine::defaultEngine();
    CCScriptEngineManager::sharedManager()->setScriptEngine(engine);
    CCLuaStack* stack = engine->getLuaStack();
    lua_State* L = stack->getLuaState();
    for (const LaunchModule& module : launchModules()) openModule(L, module.open);

    stack->setXXTEAKeyAndSign(crypto::configuredKey(), crypto::configuredKeyLength(), crypto::configuredSign(),
                              crypto::configuredSignLength());

    // Downloaded files override the bundle's: writable directory first, then
    // "cocosbuilderRes", then the bundle root that the file utilities keep.
    CCFileUtils* fileUtils = CCFileUtils::sharedFileUtils();
    std::vector<std::string> searchPaths{fileUtils->getWritablePath(), "cocosbuilderRes"};
    engine->addSearchPath("luaScript");
    fileUtils->setSearchPaths(searchPaths);

    return runFirstScript(stack, "luaScript/controller");
}

void AppDelegate::applicationDidEnterBackground() {
    CCDirector::sharedDirector()->stopAnimation();
    auto* audio = CocosDenshion::SimpleAudioEngine::sharedEngine();
    m_bMusicPausedByBackground = m_bMusicPausedByBackground || audio->isBackgroundMusicPlaying();
    audio->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    CCDirector::sharedDirector()->startAnimation();
    if (m_bMusicPausedByBackground) {
        m_bMusicPausedByBackground = false;
        CocosDenshion::SimpleAudioEngine::sharedEngine()->resumeBackgroundMusic();
    }
}
