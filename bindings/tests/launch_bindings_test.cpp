// What the launch adds to the script surface: tnLuaLog, the director's
// design size, and the battle module and extension entries that register
// nothing yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bindings/battle_module.h"
#include "bindings/extensions.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "host/TNLog.h"
#include "script_host.h"

using bindings_testing::ScriptHost;

namespace {

// Keeps each finished line instead of writing it.
class RecordingLog : public TivornV2::CTNLog {
public:
    RecordingLog() {
        setMask(0xFFFF);
        setEnable(true);
    }
    std::vector<std::string> lines;

protected:
    void onLogFlush() override { lines.emplace_back(m_pPending, m_nPendingLen); }
};

TEST(LaunchBindings, TnLuaLog) {
    ScriptHost host;
    RecordingLog log;
    TivornV2::CTNLog::init();
    TivornV2::CTNLog* previous = TivornV2::CTNLog::SetDefaultLog(&log);

    struct {
        const char* code;
        const char* error;   // "" for none
        const char* logged;  // the line's end, "" for no line
    } cases[] = {
        {"tnLuaLog('hello %s %d')", "", "]WARNING hello %s %d\n"},
        {"tnLuaLog(12)", "", "]WARNING 12\n"},
        {"tnLuaLog(nil)", "", ""},
        {"tnLuaLog({})",
         "[string \"test\"]:1: error in function 'tnLuaLog'.\n     argument #1 is 'table'; 'string' expected.\n", ""},
        {"tnLuaLog('a', 'b')",
         "[string \"test\"]:1: error in function 'tnLuaLog'.\n     argument #2 is 'string'; '[no object]' expected.\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        log.lines.clear();
        EXPECT_EQ(c.error, host.run(c.code));
        if (*c.logged) {
            ASSERT_EQ(1u, log.lines.size());
            const std::string& line = log.lines[0];
            EXPECT_EQ(0u, line.find("[at "));
            EXPECT_EQ(c.logged, line.substr(line.find(']')));
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }

    TivornV2::CTNLog::SetDefaultLog(nullptr);
    EXPECT_EQ("", host.run("tnLuaLog('nobody listens')"));
    TivornV2::CTNLog::SetDefaultLog(previous);
}

TEST(LaunchBindings, DirectorDesignSize) {
    ScriptHost host;
    cocos2d::CCEGLView* view = cocos2d::CCEGLView::sharedOpenGLView();
    cocos2d::CCDirector::sharedDirector()->setOpenGLView(view);
    view->setDesignResolutionSize(480, 800, cocos2d::kResolutionShowAll);
    cocos2d::CCDirector::sharedDirector()->setAnimationInterval(0.25);
    EXPECT_EQ("480x800", host.eval("CCDirector:sharedDirector():getWinSize().width .. 'x' .. "
                                   "CCDirector:sharedDirector():getWinSize().height"));
    EXPECT_EQ("0.25", host.eval("CCDirector:sharedDirector():getAnimationInterval()"));
    EXPECT_EQ("true", host.eval("CCDirector:sharedDirector() == CCDirector:sharedDirector()"));
    EXPECT_NE(std::string::npos, host.run("CCDirector.sharedDirector()").find("argument #1 is '[no object]'"));
    cocos2d::CCDirector::sharedDirector()->setOpenGLView(nullptr);
}

TEST(LaunchBindings, ExtensionEntriesLeaveTheStackAlone) {
    ScriptHost host;
    lua_State* L = host.L();
    lua_settop(L, 0);
    lua_pushstring(L, "sentinel");
    for (lua_CFunction open : {tolua_extensions_ccb_open, tolua_web_socket_open, tolua_CorvaneBattle_open}) {
        open(L);
        EXPECT_EQ(1, lua_gettop(L));
    }
    lua_settop(L, 0);
    // WebSocket's entry registers the class and its constants.
    EXPECT_EQ("table 0 3", host.eval("type(WebSocket.create) == 'function' and 'table ' .. "
                                     "kWebSocketScriptHandlerOpen .. ' ' .. kStateClosed"));
    // The other entry registers the scale-9 sprite, the controls and the edit box.
    EXPECT_EQ("function 32 function", host.eval("type(CCControlButton.create) .. ' ' .. CCControlEventTouchUpInside"
                                                " .. ' ' .. type(CCEditBox.registerScriptEditBoxHandler)"));
}

}  // namespace
