// The shell's command line, and the program run end to end on a test bundle.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "peer.h"
#include "shell.h"
#include "temp_dir.h"
#include "virtual_display.h"

namespace fs = std::filesystem;

namespace {

TEST(ShellOptionsTest, CommandLines) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool headless;
        unsigned int frames;
        std::string screenshot, writable, bundle;
    } cases[] = {
        {{}, true, false, 0, "", "", "default"},
        {{"--headless", "--frames", "3", "b"}, true, true, 3, "", "", "b"},
        {{"--screenshot", "s.png", "--writable", "w", "b"}, true, false, 0, "s.png", "w", "b"},
        {{"--frames", "0"}, true, false, 0, "", "", "default"},
        {{"--frames"}, false, false, 0, "", "", "default"},
        {{"--frames", "-1"}, false, false, 0, "", "", "default"},
        {{"--frames", "3x"}, false, false, 0, "", "", "default"},
        {{"--frames", "99999999999"}, false, false, 0, "", "", "default"},
        {{"--writable"}, false, false, 0, "", "", "default"},
        {{"--fast"}, false, false, 0, "", "", "default"},
        {{"a", "b"}, false, false, 0, "", "", "a"},
        {{"--size", "800x480", "b"}, true, false, 0, "", "", "b"},
        {{"--size", "800"}, false, false, 0, "", "", "default"},
        {{"--size", "0x480"}, false, false, 0, "", "", "default"},
        {{"--size", "9000x480"}, false, false, 0, "", "", "default"},
        {{"--size", "-1x480"}, false, false, 0, "", "", "default"},
        {{"--fail-on-script-error", "b"}, true, false, 0, "", "", "b"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"lumira"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        lumira::ShellOptions options;
        options.bundle = "default";
        std::string error;
        const bool ok = lumira::parseOptions(static_cast<int>(argv.size()), argv.data(), &options, &error);
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.ok, error.empty()) << error;
        if (!ok) continue;
        EXPECT_EQ(c.headless, options.headless);
        EXPECT_EQ(c.frames, options.frames);
        EXPECT_EQ(c.screenshot, options.screenshot);
        EXPECT_EQ(c.writable, options.writable);
        EXPECT_EQ(c.bundle, options.bundle);
    }

    lumira::ShellOptions sized;
    std::string sizeError;
    const char* withSize[] = {"lumira", "--size", "800x480", "--fail-on-script-error"};
    EXPECT_TRUE(lumira::parseOptions(4, withSize, &sized, &sizeError)) << sizeError;
    EXPECT_EQ(800u, sized.width);
    EXPECT_EQ(480u, sized.height);
    EXPECT_TRUE(sized.failOnScriptError);

    lumira::ShellOptions options;
    std::string error;
    const char* withCa[] = {"lumira", "--ca-file", "ca.pem", "b"};
    EXPECT_TRUE(lumira::parseOptions(4, withCa, &options, &error)) << error;
    EXPECT_EQ("ca.pem", options.caFile);
    const char* missingCa[] = {"lumira", "--ca-file"};
    EXPECT_FALSE(lumira::parseOptions(2, missingCa, &options, &error));
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = tmp_.path(); }

    // Runs lumira in the temporary directory; its output and exit status.
    std::string run(const std::string& args, int* status) {
        const std::string command = "cd '" + dir_.string() + "' && '" LUMIRA_BINARY "' " + args + " 2>&1";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            *status = -1;
            return out;
        }
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        const int raw = pclose(pipe);
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return out;
    }

    // A bundle of the test's own: the test bundle's settings and this
    // controller (none when empty), plus any other files.
    void writeBundle(const std::string& controller,
                     const std::vector<std::pair<std::string, std::string>>& files = {}) {
        fs::remove_all(dir_ / "bundle");
        fs::create_directories(dir_ / "bundle/data");
        fs::create_directories(dir_ / "bundle/luaScript");
        fs::copy_file(LUMIRA_TEST_DIR "/bundle/data/globesettings.plist", dir_ / "bundle/data/globesettings.plist");
        if (!controller.empty()) std::ofstream(dir_ / "bundle/luaScript/controller.lua") << controller;
        for (const auto& [name, text] : files) std::ofstream(dir_ / "bundle" / name) << text;
    }

    static size_t count(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }

    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    lumira_testing::TempDir tmp_;
    fs::path dir_;
};

TEST_F(ProgramTest, HeadlessRunOnATestBundle) {
    int status = -1;
    const std::string out =
        run("--headless --frames 3 --writable w --screenshot shot.png '" LUMIRA_TEST_DIR "/bundle'", &status);
    EXPECT_EQ(0, status) << out;
    const char* expected[] = {
        "test bundle 480x800\n", "cjson [\"a\",1,true]\n", "lfs directory\n", "bit 0ff0\n", "]WARNING logged %d %s\n",
    };
    size_t at = 0;
    for (const char* line : expected) {
        const size_t found = out.find(line, at);
        EXPECT_NE(std::string::npos, found) << "missing, or out of order: " << line << "\nin:\n" << out;
        if (found != std::string::npos) at = found;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "w"));
    const std::string log = read(dir_ / "log.txt");
    EXPECT_NE(std::string::npos, log.find("]WARNING logged %d %s\n")) << log;
    const std::string png = read(dir_ / "shot.png");
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ("\x89PNG\r\n\x1a\n", png.substr(0, 8));
}

// With a display the program opens its window and draws into it.
TEST_F(ProgramTest, WindowRunOnATestBundle) {
    engine_testing::VirtualDisplay display;
    ASSERT_TRUE(display.ready()) << "Xvfb did not start";
    int status = -1;
    const std::string out = run("--frames 3 --screenshot shot.png '" LUMIRA_TEST_DIR "/bundle'", &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_EQ(std::string::npos, out.find("running headless")) << out;
    EXPECT_NE(std::string::npos, out.find("test bundle 480x800\n")) << out;
    // The window's frame: 360 x 640, big-endian in the PNG header.
    const std::string png = read(dir_ / "shot.png");
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ("\x89PNG\r\n\x1a\n", png.substr(0, 8));
    EXPECT_EQ(std::string("\0\0\x01\x68\0\0\x02\x80", 8), png.substr(16, 8));
}

TEST_F(ProgramTest, BadCommandLinesAndBundles) {
    int status = -1;
    std::string out = run("--frames many", &status);
    EXPECT_EQ(2, status);
    EXPECT_NE(std::string::npos, out.find("usage: lumira")) << out;

    out = run("--headless --frames 1 no-such-bundle", &status);
    EXPECT_EQ(1, status);
    EXPECT_NE(std::string::npos, out.find("no bundle directory")) << out;

    out = run("--headless --frames 1 --ca-file no-such-ca.pem '" LUMIRA_TEST_DIR "/bundle'", &status);
    EXPECT_EQ(1, status);
    EXPECT_NE(std::string::npos, out.find("no CA file at 'no-such-ca.pem'")) << out;
}

// What a script author sees when scripts fail: the error once on the console
// with the file as the bundle names it, and the exit status.
TEST_F(ProgramTest, ScriptErrorsAndExitStatuses) {
    // A scene whose scheduled function injects a touch on its second tick.
    const std::string sceneWith = R"(
local scene = CCScene:create()
local layer = CCLayer:create()
layer:setTouchEnabled(true)
scene:addChild(layer)
CCDirector:sharedDirector():runWithScene(scene)
local ticks = 0
CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()
  ticks = ticks + 1
  if ticks == 2 then CCEGLView:sharedOpenGLView():handleTouchesBegin(1, {1}, {5}, {5}) end
end, 0, false)
)";
    struct Case {
        const char* name;
        std::string controller;
        const char* options;
        int status;
        const char* says;  // on the console, exactly once
    } cases[] = {
        {"syntax error", "local x = = 1\n", "", 1, "luaScript/controller.lua:1:"},
        {"error at load", "local a = 1\nerror('broken at load')\n", "", 1,
         "luaScript/controller.lua:2: broken at load"},
        {"missing controller", "", "", 1, "searched in:"},
        {"touch handler", sceneWith + "layer:registerScriptTouchHandler(function() error('touch went wrong') end)\n",
         "", 0, "luaScript/controller.lua:12: touch went wrong"},
        {"touch handler, failing run",
         sceneWith + "layer:registerScriptTouchHandler(function() error('touch went wrong') end)\n",
         "--fail-on-script-error", 3, "luaScript/controller.lua:12: touch went wrong"},
        {"scheduled function, failing run",
         sceneWith + "local fired CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()"
                     " if not fired then fired = true error('tick went wrong') end end, 0, false)\n",
         "--fail-on-script-error", 3, "luaScript/controller.lua:12: tick went wrong"},
        {"clean run, failing mode", sceneWith, "--fail-on-script-error", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBundle(c.controller);
        int status = -1;
        const std::string out =
            run(std::string("--headless --frames 4 --writable w ") + c.options + " bundle", &status);
        EXPECT_EQ(c.status, status) << out;
        EXPECT_EQ(std::string::npos, out.find("[string \"")) << out;
        if (c.says) {
            EXPECT_EQ(1u, count(out, c.says)) << out;
        }
        if (c.status == 1) {
            EXPECT_NE(std::string::npos, out.find("first script")) << out;
        }
    }
}

// The screenshot is the last frame drawn, also when the scripts end the
// director before the frame limit; --size sets the frame.
TEST_F(ProgramTest, ScreenshotsAndFrameSizes) {
    writeBundle(R"(
local scene = CCScene:create()
scene:addChild(CCLayerColor:create(ccc4(255, 0, 0, 255)))
CCDirector:sharedDirector():runWithScene(scene)
local ticks = 0
CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()
  ticks = ticks + 1
  if ticks == 3 then CCDirector:sharedDirector():endToLua() end
end, 0, false)
)");
    int status = -1;
    const std::string out =
        run("--headless --frames 50 --size 300x200 --writable w --screenshot shot.png bundle", &status);
    EXPECT_EQ(0, status) << out;
    const std::string png = read(dir_ / "shot.png");
    ASSERT_GE(png.size(), 24u) << out;
    EXPECT_EQ(std::string("\0\0\x01\x2c\0\0\0\xc8", 8), png.substr(16, 8));

    // No frame at all: the shell says why there is no file.
    writeBundle("error('no frames today')\n");
    const std::string failed = run("--headless --frames 5 --writable w --screenshot none.png bundle", &status);
    EXPECT_EQ(1, status);
    EXPECT_NE(std::string::npos, failed.find("no screenshot: no frame was drawn")) << failed;
    EXPECT_FALSE(fs::exists(dir_ / "none.png"));
}

// The helper modules 2.x scripts require, from any bundle; a bundle's own
// file of the same name wins. tolua.isnull tells a gone handle.
TEST_F(ProgramTest, HelperModulesAndIsNull) {
    writeBundle(R"(
require "extern"
require "AudioEngine"
require "Cocos2d"
require "Cocos2dConstants"
require "OpenglConstants"
require "DrawPrimitives"
require "GuiConstants"
require "StudioConstants"
require "CCBReaderLoad"
local Base = class("Base")
function Base:ctor(n) self.n = n end
local Derived = class("Derived", Base)
function Derived:twice() return self.n * 2 end
local NodeClass = class("NodeClass", function() return CCNode:create() end)
function NodeClass:ctor() self:setTag(7) end
local p = ccpAdd(ccp(1, 2), ccp(3, 4))
print("modules " .. Derived.new(21):twice() .. " " .. NodeClass.new():getTag() .. " " .. p.x .. "," .. p.y
  .. " " .. GL_ONE_MINUS_SRC_ALPHA .. " " .. ccs.TouchEventType.ended .. " " .. tostring(AudioEngine.isMusicPlaying())
  .. " " .. type(performWithDelay) .. " " .. type(CCBReaderLoad) .. " " .. type(DrawPrimitives))
print("own " .. tostring(OWN_STUDIO) .. " " .. tostring(ccs.MovementEventType))
local node = CCNode:create()
print("isnull " .. tostring(tolua.isnull(nil)) .. " " .. tostring(tolua.isnull(node)))
local ticks = 0
CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()
  ticks = ticks + 1
  if ticks == 2 then
    print("gone " .. tostring(tolua.isnull(node)))
    CCDirector:sharedDirector():endToLua()
  end
end, 0, false)
)",
                {{"luaScript/StudioConstants.lua", "OWN_STUDIO = true"}});
    int status = -1;
    const std::string out = run("--headless --frames 3 --writable w bundle", &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("modules 42 7 4,6 771 2 false function function table\n")) << out;
    EXPECT_NE(std::string::npos, out.find("own true nil\n")) << out;
    EXPECT_NE(std::string::npos, out.find("isnull true false\n")) << out;
    EXPECT_NE(std::string::npos, out.find("gone true\n")) << out;
}

// The CA file of the command line reaches the game-server link: a controller
// that connects and pumps every frame is answered "connectStatus" {"data":[1]}
// with it, and refused (2, connect error) without it.
TEST_F(ProgramTest, CaFileReachesTheServerLink) {
    const pomelo_testing::Certs certs =
        pomelo_testing::makeCerts((dir_ / "certs").string(), "DNS:localhost,IP:127.0.0.1");
    ASSERT_FALSE(certs.caFile.empty());
    pomelo_testing::PomeloPeer::Options o;
    o.certFile = certs.certFile;
    o.keyFile = certs.keyFile;
    pomelo_testing::PomeloPeer peer(o);
    ASSERT_TRUE(peer.ready()) << peer.log();

    fs::create_directories(dir_ / "bundle/data");
    fs::create_directories(dir_ / "bundle/luaScript");
    fs::copy_file(LUMIRA_TEST_DIR "/bundle/data/globesettings.plist", dir_ / "bundle/data/globesettings.plist");
    std::ofstream(dir_ / "bundle/luaScript/controller.lua")
        << "local sock = CNetWorkSocket:getInstance()\n"
           "sock:registerScriptRequstCallbackHandler(function(route, msg)\n"
           "  print('net ' .. route .. ' ' .. msg)\n"
           "  if route == 'connectStatus' then CCDirector:sharedDirector():endToLua() end\n"
           "end)\n"
           "sock:connect('127.0.0.1', "
        << peer.port()
        << ")\n"
           "CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(function()\n"
           "  sock:processRequstCallback()\n"
           "end, 0, false)\n";

    int status = -1;
    std::string out = run("--headless --frames 900 --writable w --ca-file '" + certs.caFile + "' bundle", &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("net connectStatus {\"data\":[1]}\n")) << out;

    out = run("--headless --frames 900 --writable w bundle", &status);
    EXPECT_EQ(0, status) << out;
    EXPECT_NE(std::string::npos, out.find("net connectStatus {\"data\":[2]}\n")) << out;
}

}  // namespace
