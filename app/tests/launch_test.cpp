// The launch sequence on bundles made by each test. Each case launches once
// and puts back what a launch makes process-wide: the logger, the reader
// key, the Lua engine, the view, the director, the cached configuration.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/CCAutoreleasePool.h"
#include "engine/CCDirector.h"
#include "engine/CCEGLView.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCFileUtils.h"
#include "engine/SimpleAudioEngine.h"
#include "engine/lua/CCLuaEngine.h"
#include "engine/text/text_engine.h"
#include "host/CConfigData.h"
#include "host/TNLog.h"
#include "audio_fixtures.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using namespace cocos2d;
namespace fs = std::filesystem;

namespace {

std::string settings(const std::string& width, const std::string& height, int scaleMode) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Display</key><dict>"
           "<key>DesignWidth</key><integer>" +
           width +
           "</integer>"
           "<key>DesignHeight</key><string>" +
           height +
           "</string>"
           "<key>ScaleMode</key><integer>" +
           std::to_string(scaleMode) +
           "</integer>"
           "</dict></dict></plist>\n";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = tmp_.path();
        bundle_ = root_ / "bundle";
        writable_ = root_ / "writable";
        work_ = root_ / "work";
        for (const fs::path& dir : {bundle_, writable_, work_}) fs::create_directories(dir);
        oldCwd_ = fs::current_path();
        // log.txt is opened in the current directory.
        fs::current_path(work_);
        CCFileUtils::sharedFileUtils()->setWritablePath(writable_.string());
        CCApplication::sharedApplication()->setResourceRootPath(bundle_.string());
    }

    void TearDown() override {
        // Closes the Lua state: its collectors free what scripts held.
        CCScriptEngineManager::sharedManager()->removeScriptEngine();
        CCPoolManager::sharedPoolManager()->pop();
        delete TivornV2::CTNLog::SetDefaultLog(nullptr);
        CCFileCrypto::sharedFileCrypto()->cleanupXXTEAKeyAndSign();
        CConfigData::purgeConfigs();
        CCEGLView::purgeSharedOpenGLView();
        CCDirector::sharedDirector()->release();  // the next launch gets a new one
        CCFileUtils::sharedFileUtils()->setSearchPaths({});
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
        fs::current_path(oldCwd_);
    }

    static void write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    lua_State* L() { return CCLuaEngine::defaultEngine()->getLuaStack()->getLuaState(); }

    // launch[key] as a string ("nil" when absent).
    std::string launchValue(const char* key) {
        lua_State* L = this->L();
        lua_getglobal(L, "launch");
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            return "no launch table";
        }
        lua_getfield(L, -1, key);
        lua_getglobal(L, "tostring");
        lua_insert(L, -2);
        lua_call(L, 1, 1);
        std::string value = lua_tostring(L, -1);
        lua_pop(L, 2);
        return value;
    }

    std::string log() { return readFile(work_ / "log.txt"); }

    AppDelegate app_;
    lumira_testing::TempDir tmp_;
    fs::path root_, bundle_, writable_, work_, oldCwd_;
};

// What the controller records of the state it finds.
const char* const kObservingController = R"(
local director = CCDirector:sharedDirector()
local size = director:getWinSize()
launch = {
    size = size.width .. "x" .. size.height,
    interval = director:getAnimationInterval(),
    cjsonPreloaded = type(package.preload.cjson),
    cjson = require("cjson").encode({ 1, 2 }),
    lfs = lfs.attributes(".", "mode"),
    bit = bit.bxor(5, 3),
    helper = require("helper"),
    path = package.path,
}
tnLuaLog("controller ran 100%s")
)";

TEST_F(LaunchTest, StepsRunInOrderBeforeTheFirstScript) {
    // The configuration and the controller are encrypted: reading them needs
    // the key given to the file reader and to the Lua stack beforehand.
    write(bundle_ / "data/globesettings.plist", crypto_testing::encryptConfigured(settings("320", "480", 2)));
    write(bundle_ / "luaScript/controller.lua", crypto_testing::encryptConfigured(kObservingController));
    write(bundle_ / "luaScript/helper.lua", "return 'bundle'");
    // Read only once the search paths exist.
    write(writable_ / "data/globesettings.plist", settings("999", "999", 0));
    write(writable_ / "luaScript/helper.lua", "return 'writable'");

    ASSERT_FALSE(CCFileCrypto::sharedFileCrypto()->isEnabled());
    ASSERT_EQ(nullptr, TivornV2::CTNLog::GetDefaultLog());
    ASSERT_EQ(nullptr, CCScriptEngineManager::sharedManager()->getScriptEngine());

    EXPECT_TRUE(app_.applicationDidFinishLaunching());

    // The environment: the logger and the reader key.
    ASSERT_NE(nullptr, TivornV2::CTNLog::GetDefaultLog());
    EXPECT_TRUE(CCFileCrypto::sharedFileCrypto()->isEnabled());
    const std::string logText = log();
    EXPECT_EQ(0u, logText.find(TivornV2::kLogMarkerLine)) << logText;
    EXPECT_NE(std::string::npos, logText.find("]WARNING controller ran 100%s\n")) << logText;

    // The director, its view and the bundle's design size.
    CCDirector* director = CCDirector::sharedDirector();
    EXPECT_EQ(CCEGLView::sharedOpenGLView(), director->getOpenGLView());
    EXPECT_FLOAT_EQ(320, CCEGLView::sharedOpenGLView()->getDesignResolutionSize().width);
    EXPECT_FLOAT_EQ(480, CCEGLView::sharedOpenGLView()->getDesignResolutionSize().height);
    EXPECT_EQ(kResolutionShowAll, CCEGLView::sharedOpenGLView()->getResolutionPolicy());
    EXPECT_FLOAT_EQ(1.0f, director->getContentScaleFactor());
    EXPECT_DOUBLE_EQ(1.0 / 30, director->getAnimationInterval());
    EXPECT_FALSE(director->isDepthTest());

    // The Lua engine, its modules, the search paths.
    EXPECT_EQ(CCLuaEngine::defaultEngine(), CCScriptEngineManager::sharedManager()->getScriptEngine());
    const std::vector<std::string> searchPaths = CCFileUtils::sharedFileUtils()->getSearchPaths();
    ASSERT_EQ(3u, searchPaths.size());
    EXPECT_EQ(writable_.string() + "/", searchPaths[0]);
    EXPECT_EQ((bundle_ / "cocosbuilderRes").string() + "/", searchPaths[1]);
    EXPECT_EQ(bundle_.string() + "/", searchPaths[2]);

    // The controller saw all of it.
    EXPECT_EQ("320x480", launchValue("size"));
    EXPECT_NEAR(1.0 / 30, std::stod(launchValue("interval")), 1e-12);
    EXPECT_EQ("function", launchValue("cjsonPreloaded"));
    EXPECT_EQ("[1,2]", launchValue("cjson"));
    EXPECT_EQ("directory", launchValue("lfs"));
    EXPECT_EQ("6", launchValue("bit"));
    EXPECT_EQ("writable", launchValue("helper"));
    const std::string path = launchValue("path");
    EXPECT_EQ(";luaScript/?.lua", path.substr(path.size() - 16)) << path;
}

TEST_F(LaunchTest, WritableDirectoryWinsAfterLaunch) {
    write(bundle_ / "data/globesettings.plist", settings("640", "1136", 4));
    write(bundle_ / "luaScript/controller.lua", "launch = { ran = true }");
    write(writable_ / "data/globesettings.plist", settings("100", "100", 0));
    write(bundle_ / "only_bundle.txt", "bundle");
    write(bundle_ / "cocosbuilderRes/layout.txt", "ccb");
    write(bundle_ / "layout.txt", "bundle");

    EXPECT_TRUE(app_.applicationDidFinishLaunching());
    EXPECT_EQ("true", launchValue("ran"));
    EXPECT_FLOAT_EQ(640, CCEGLView::sharedOpenGLView()->getDesignResolutionSize().width);

    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    EXPECT_EQ((writable_ / "data/globesettings.plist").string(), files->fullPathForFilename(SETTINGS));
    EXPECT_EQ((bundle_ / "only_bundle.txt").string(), files->fullPathForFilename("only_bundle.txt"));
    EXPECT_EQ((bundle_ / "cocosbuilderRes/layout.txt").string(), files->fullPathForFilename("layout.txt"));
    // The configuration read at launch stays cached.
    EXPECT_EQ(640, CConfigData::getConfig(SETTINGS)->getIntValue(2, "Display", "DesignWidth"));
}

// A first script that raises an error fails the launch: run() returns a
// failure status without turning the loop, and the error names the file as
// the bundle knows it, with its traceback.
TEST_F(LaunchTest, FailingControllerFailsTheLaunch) {
    write(bundle_ / "data/globesettings.plist", settings("320", "480", 1));
    write(bundle_ / "luaScript/controller.lua", "launch = { started = true }\nerror('controller broke on purpose')");
    ASSERT_TRUE(CCEGLView::sharedOpenGLView()->initHeadless(32, 48));
    CCApplication* application = CCApplication::sharedApplication();
    application->setFrameLimit(3);

    EXPECT_EQ(1, application->run());
    EXPECT_EQ("true", launchValue("started"));
    EXPECT_NE(std::string::npos, log().find("luaScript/controller.lua:2: controller broke on purpose")) << log();
    EXPECT_NE(std::string::npos, log().find("stack traceback:")) << log();
    EXPECT_EQ(0u, CCDirector::sharedDirector()->getTotalFrames());
}

// The text engine (fontconfig, Pango and the bundle's fonts) starts with the
// first text a script makes, not with the launch.
TEST_F(LaunchTest, TextStartsWithTheScriptsFirstLabel) {
    text::shutdownTextEngine();
    write(bundle_ / "data/globesettings.plist", settings("320", "480", 2));
    write(bundle_ / "luaScript/controller.lua", "launch = { ran = true }");
    ASSERT_TRUE(CCEGLView::sharedOpenGLView()->initHeadless(32, 48));
    EXPECT_TRUE(app_.applicationDidFinishLaunching());
    EXPECT_EQ("true", launchValue("ran"));
    EXPECT_FALSE(text::textEngineStarted());

    ASSERT_EQ(0, luaL_dostring(L(),
                               "launch.label = CCLabelTTF:create('text', 'Arial', 12)"
                               " launch.width = launch.label:getContentSize().width"));
    EXPECT_GT(std::stod(launchValue("width")), 10);
    EXPECT_TRUE(text::textEngineStarted());
}

TEST_F(LaunchTest, MissingConfigurationLeavesTheDesignSizeUnset) {
    write(bundle_ / "luaScript/controller.lua", "launch = { ran = true }");
    EXPECT_TRUE(app_.applicationDidFinishLaunching());
    EXPECT_EQ("true", launchValue("ran"));
    EXPECT_FLOAT_EQ(0, CCEGLView::sharedOpenGLView()->getDesignResolutionSize().width);
    EXPECT_EQ(kResolutionUnKnown, CCEGLView::sharedOpenGLView()->getResolutionPolicy());
}

TEST_F(LaunchTest, MissingControllerFailsTheLaunchAndNamesTheBundle) {
    write(bundle_ / "data/globesettings.plist", settings("320", "480", 7));
    EXPECT_FALSE(app_.applicationDidFinishLaunching());
    EXPECT_NE(std::string::npos, log().find("luaScript/controller")) << log();
    EXPECT_NE(std::string::npos, log().find("searched in:")) << log();
    EXPECT_NE(std::string::npos, log().find("'" + bundle_.string())) << log();
    // A scale mode outside the five policies leaves the design size unset.
    EXPECT_FLOAT_EQ(0, CCEGLView::sharedOpenGLView()->getDesignResolutionSize().width);
}

TEST_F(LaunchTest, BackgroundAndForeground) {
    setenv("LUMIRA_AUDIO_OUTPUT", "null", 1);
    write(bundle_ / "music.wav", audio_testing::wav(audio_testing::sine(440, 0.5, 44100, 2), 2, 44100));
    auto* audio = CocosDenshion::SimpleAudioEngine::sharedEngine();
    audio->playBackgroundMusic("music.wav", true);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    CCDirector* director = CCDirector::sharedDirector();
    director->startAnimation();

    app_.applicationDidEnterBackground();
    EXPECT_FALSE(director->isAnimationRunning());
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    app_.applicationDidEnterBackground();  // twice, as a window may say it
    EXPECT_TRUE(audio->isBackgroundMusicPaused());

    app_.applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimationRunning());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Music the scripts paused stays paused across a trip to the background.
    audio->pauseBackgroundMusic();
    app_.applicationDidEnterBackground();
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(audio->isBackgroundMusicPaused());
    CocosDenshion::SimpleAudioEngine::end();
}

TEST_F(LaunchTest, CjsonPreloadLeavesTheStackAlone) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_pushinteger(L, 7);
    EXPECT_EQ(0, tolua_extensions_cjson_open(L));
    EXPECT_EQ(1, lua_gettop(L));
    ASSERT_EQ(0, luaL_dostring(L, "return require('cjson').decode('[4,5]')[2]"));
    EXPECT_EQ(5, lua_tointeger(L, -1));
    lua_close(L);
}

}  // namespace
