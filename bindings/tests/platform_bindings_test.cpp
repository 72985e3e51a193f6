// The platform surface from Lua: user defaults (every form, defaults, a
// stale handle), the file utilities (bytes, search paths and resolutions,
// the lookup dictionary), notifications to script observers, the
// application and its constants, the value classes' methods, the drawing
// primitives drawn headless, and the argument rules of these bindings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/CCApplication.h"
#include "engine/CCFileUtils.h"
#include "engine/CCNotificationCenter.h"
#include "engine/CCScene.h"
#include "engine/CCUserDefault.h"
#include "gl_test_support.h"
#include "script_errors.h"
#include "script_host.h"
#include "temp_dir.h"

using bindings_testing::argError;
using bindings_testing::invalidSelf;
using bindings_testing::ScriptHost;
using engine_testing::HeadlessGLTest;
using engine_testing::near;
using engine_testing::Pixel;

namespace {

struct Row {
    const char* body;
    std::string expect;
};

class PlatformBindings : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        utils()->setDefaultResourceRootPath(bundle.path());
        utils()->setWritablePath(writable.path());
    }
    void TearDown() override {
        cocos2d::CCUserDefault::purgeSharedUserDefault();
        utils()->setSearchResolutionsOrder({});
        utils()->setFilenameLookupDictionary(nullptr);
        utils()->setPopupNotify(true);
        host.endFrame();
    }
    static cocos2d::CCFileUtils* utils() { return cocos2d::CCFileUtils::sharedFileUtils(); }

    void runRows(const Row* rows, size_t count) {
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(rows[i].expect, host.outcome(rows[i].body)) << rows[i].body;
    }

    lumira_testing::TempDir bundle;
    lumira_testing::TempDir writable;
    ScriptHost host;
};

TEST_F(PlatformBindings, UserDefaultsEveryFormWithDefaults) {
    ASSERT_EQ("", host.run("ud = CCUserDefault:sharedUserDefault()"));
    const Row rows[] = {
        {"return tolua.type(ud) .. ' ' .. tostring(CCUserDefault:isXMLFileExist())", "CCUserDefault true"},
        {"return CCUserDefault:getXMLFilePath()", writable / "UserDefault.xml"},
        {"return tostring(ud:getBoolForKey('b')) .. tostring(ud:getBoolForKey('b', true))", "falsetrue"},
        {"return ud:getIntegerForKey('i') .. ' ' .. ud:getIntegerForKey('i', -3)", "0 -3"},
        {"return ud:getFloatForKey('f') .. ' ' .. ud:getFloatForKey('f', 0.5)", "0 0.5"},
        {"return ud:getDoubleForKey('d') .. ' ' .. ud:getDoubleForKey('d', 0.25)", "0 0.25"},
        {"return '[' .. ud:getStringForKey('s') .. '] ' .. ud:getStringForKey('s', 'dflt')", "[] dflt"},
        {"ud:setBoolForKey('b', true) ud:setIntegerForKey('i', 1e12) ud:setFloatForKey('f', 1.5)"
         " ud:setDoubleForKey('d', 0.1) ud:setStringForKey('s', 'a <b> & c') ud:flush()"
         " CCUserDefault:purgeSharedUserDefault() ud = CCUserDefault:sharedUserDefault()"
         " return tostring(ud:getBoolForKey('b', false)) .. ' ' .. ud:getIntegerForKey('i') .. ' '"
         "   .. ud:getFloatForKey('f') .. ' ' .. ud:getDoubleForKey('d') .. ' ' .. ud:getStringForKey('s', '')",
         "true 2147483647 1.5 0.1 a <b> & c"},
        {"ud:setIntegerForKey('i', -7.9) return ud:getIntegerForKey('i', 0)", "-7"},
        {"ud:setStringForKey(nil, 'x') return ud:getStringForKey(nil, 'none')", "none"},
        {"return ud:getBoolForKey('b', 1)", argError("getBoolForKey", 3, "number", "boolean")},
        {"ud:setIntegerForKey('i', 'x')", argError("setIntegerForKey", 3, "string", "number")},
        {"ud:setStringForKey('s')", argError("setStringForKey", 3, "[no object]", "string")},
        {"return CCUserDefault.getStringForKey(nil, 'k')", invalidSelf("getStringForKey")},
        // A handle taken before a purge no longer reaches anything.
        {"local old = ud CCUserDefault:purgeSharedUserDefault() return old:getIntegerForKey('i')",
         invalidSelf("getIntegerForKey")},
        {"ud = CCUserDefault:sharedUserDefault() return ud:getIntegerForKey('i')", "-7"},
    };
    runRows(rows, std::size(rows));
}

TEST_F(PlatformBindings, FileUtilsSurface) {
    lumira_testing::writeFile(bundle / "bin.dat", std::string("a\0b\xff", 4));
    lumira_testing::writeFile(bundle / "hd/pic.txt", "hd");
    lumira_testing::writeFile(bundle / "pic.txt", "sd");
    lumira_testing::writeFile(bundle / "dlc/only.txt", "dlc");
    lumira_testing::writeFile(bundle / "sounds/click.ogg", "ogg");
    lumira_testing::writeFile(
        bundle / "lookup.plist",
        "<plist><dict><key>metadata</key><dict><key>version</key><integer>1</integer></dict>"
        "<key>filenames</key><dict><key>click.wav</key><string>sounds/click.ogg</string></dict></dict></plist>");
    utils()->setPopupNotify(false);
    ASSERT_EQ("", host.run("fu = CCFileUtils:sharedFileUtils()"));
    const std::string b = bundle.prefix();
    const Row rows[] = {
        {"local s, n = fu:getFileData('bin.dat', 'rb', 0) return #s .. ' ' .. n .. ' ' .. s:byte(2) .. ' ' .. s:byte(4)",
         "4 4 0 255"},
        {"local s, n = fu:getFileData('missing.dat', 'rb') return tostring(s) .. ' ' .. n", "nil 0"},
        {"return fu:getStringFromFile('pic.txt') .. '|' .. fu:getStringFromFile('none')", "sd|"},
        {"fu:setSearchResolutionsOrder({'hd'}) local t = fu:getSearchResolutionsOrder()"
         " return #t .. ' ' .. t[1] .. ' [' .. t[2] .. '] ' .. fu:getStringFromFile('pic.txt')",
         "2 hd/ [] hd"},
        {"fu:setSearchPaths({'dlc'}) local t = fu:getSearchPaths() return #t .. ' ' .. t[1] .. ' ' .. t[2]",
         "2 " + b + "dlc/ " + b},
        {"return fu:fullPathForFilename('only.txt')", b + "dlc/only.txt"},
        {"fu:removeSearchPath('dlc') fu:addSearchPath('extra') local t = fu:getSearchPaths() return #t .. ' ' .. t[2]",
         "2 " + b + "extra/"},
        {"local arr = CCArray:create() arr:addObject((CCString:create('dlc'))) fu:setSearchPaths(arr)"
         " return fu:fullPathForFilename('only.txt')",
         b + "dlc/only.txt"},
        {"return fu:fullPathFromRelativeFile('b.png', '/x/y/a.plist')", "/x/y/b.png"},
        {"return tostring(fu:isAbsolutePath('/a')) .. tostring(fu:isAbsolutePath('a')) .. tostring(fu:isFileExist('pic.txt'))",
         "truefalsetrue"},
        {"fu:loadFilenameLookupDictionaryFromFile('lookup.plist') return fu:getStringFromFile('click.wav')", "ogg"},
        {"fu:setFilenameLookupDictionary(nil) fu:purgeCachedEntries() return fu:fullPathForFilename('click.wav')",
         "click.wav"},
        {"fu:setPopupNotify(true) local a = fu:isPopupNotify() fu:setPopupNotify(false)"
         " return tostring(a) .. tostring(fu:isPopupNotify())",
         "truefalse"},
        {"return fu:getWritablePath()", writable.prefix()},
        {"fu:setSearchPaths({'a', 3})", "error: [string \"test\"]:1: setSearchPaths: entry 2 is not a string"},
        {"fu:setSearchPaths('a')", argError("setSearchPaths", 2, "string", "table")},
        {"fu:getFileData({}, 'rb')", argError("getFileData", 2, "table", "string")},
        {"return fu:getFileDataFromZip('none.zip', 'a', 0)", "nil"},
    };
    runRows(rows, std::size(rows));
}

TEST_F(PlatformBindings, NotificationsReachEachScriptObserver) {
    const Row rows[] = {
        {"nc = CCNotificationCenter:sharedNotificationCenter() got = {}"
         " a = CCNode:create() b = CCNode:create() a:retain() b:retain()"
         " nc:registerScriptObserver(a, function(name, obj) got[#got + 1] = 'a:' .. name .. ':' .. tolua.type(obj) end, 'e')"
         " nc:registerScriptObserver(b, function(name, obj) got[#got + 1] = 'b:' .. name .. ':' .. tostring(obj) end, 'e')"
         " nc:postNotification('e') return table.concat(got, ' ')",
         "a:e:nil b:e:nil"},
        {"got = {} nc:postNotification('e', (CCString:create('x'))) return (table.concat(got, ' '):gsub('userdata: %w+', 'u'))",
         "a:e:CCString b:e:u"},
        {"got = {} nc:unregisterScriptObserver(a, 'e') nc:postNotification('e') nc:postNotification('other')"
         " return table.concat(got, ' ')",
         "b:e:nil"},
        // An observer that unregisters itself and purges the centre in its handler.
        {"got = {} nc:registerScriptObserver(a, function(name) got[#got + 1] = name"
         "   nc:unregisterScriptObserver(a, 'once') CCNotificationCenter:purgeNotificationCenter() end, 'once')"
         " nc:postNotification('once') return #got .. ' ' .. tostring(nc:getObserverHandlerByName('once'))",
         invalidSelf("getObserverHandlerByName")},
        {"nc = CCNotificationCenter:sharedNotificationCenter() got = {} nc:postNotification('once') return #got", "0"},
        {"nc:registerScriptObserver(a, 'x', 'e')", argError("registerScriptObserver", 3, "string", "LUA_FUNCTION")},
        {"nc:postNotification({})", argError("postNotification", 2, "table", "string")},
        {"a:release() b:release() return 'ok'", "ok"},
    };
    runRows(rows, std::size(rows));
    EXPECT_EQ(0, cocos2d::CCNotificationCenter::sharedNotificationCenter()->getObserverHandlerByName("e"));
}

class TestApplication : public cocos2d::CCApplication {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST_F(PlatformBindings, ApplicationAndItsConstants) {
    EXPECT_EQ("nil", host.eval("CCApplication:sharedApplication()"));
    EXPECT_EQ("1 0 11 0 5 6 11", host.eval("kTargetLinux .. ' ' .. kTargetWindows .. ' ' .. kTargetWP8 .. ' ' .."
                                           " kLanguageEnglish .. ' ' .. kLanguageSpanish .. ' ' .. kLanguageRussian .."
                                           " ' ' .. kLanguageArabic"));
    const char* saved = std::getenv("LC_ALL");
    const std::string savedValue = saved ? saved : "";
    {
        TestApplication app;
        ASSERT_EQ("", host.run("app = CCApplication:sharedApplication()"));
        EXPECT_EQ("true", host.eval("app:getTargetPlatform() == kTargetLinux"));
        const struct {
            const char* locale;
            const char* constant;
        } locales[] = {
            {"zh_CN.UTF-8", "kLanguageChinese"}, {"fr_FR", "kLanguageFrench"}, {"ru", "kLanguageRussian"},
            {"ja_JP.UTF-8", "kLanguageJapanese"}, {"pt_BR@x", "kLanguagePortuguese"}, {"nl_NL", "kLanguageEnglish"},
            {"C", "kLanguageEnglish"},           {"POSIX", "kLanguageEnglish"},  {"zhx", "kLanguageEnglish"},
        };
        for (const auto& row : locales) {
            setenv("LC_ALL", row.locale, 1);
            EXPECT_EQ("true", host.eval(std::string("app:getCurrentLanguage() == ") + row.constant)) << row.locale;
        }
        EXPECT_EQ("", host.run("app:setAnimationInterval(1 / 30)"));
        EXPECT_DOUBLE_EQ(1.0 / 30, app.getAnimationInterval());
        EXPECT_EQ(argError("setAnimationInterval", 2, "string", "number"), host.eval("app:setAnimationInterval('x')"));
    }
    // The application is gone: its handle reaches nothing.
    EXPECT_EQ(invalidSelf("getTargetPlatform"), host.eval("app:getTargetPlatform()"));
    if (saved) {
        setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

TEST_F(PlatformBindings, ValueClassesWholeSurfaces) {
    lumira_testing::writeFile(bundle / "list.plist", "<plist><array><string>p</string><integer>2</integer></array></plist>");
    lumira_testing::writeFile(bundle / "dict.plist", "<plist><dict><key>k</key><string>v</string></dict></plist>");
    ASSERT_EQ("", host.run("function str(v) return (CCString:create(v)) end"
                           " function s(x) return tolua.cast(x, 'CCString'):getCString() end"
                           " function strs(arr) local t = {} for i = 0, arr:count() - 1 do t[#t + 1] ="
                           " s(arr:objectAtIndex(i)) end return table.concat(t, ',') end"));
    const Row rows[] = {
        {"local t = CCString:createWithData('ab\\0cd', 5) return t:getCString() .. t:length()", "ab2"},
        {"return CCString:createWithData('abcdef', 3):getCString() .. CCString:createWithData('ab', 99):getCString()",
         "abcab"},
        {"local a = CCArray:createWithObject(str('x')) local b = CCArray:createWithArray(a)"
         " b:addObject(str('y')) return a:count() .. b:count() .. tostring(a:isEqualToArray(b))"
         " .. tostring(CCArray:createWithArray(b):isEqualToArray(b))",
         "12falsetrue"},
        {"local a = CCArray:create() for _, v in ipairs({'a', 'b', 'c', 'd'}) do a:addObject(str(v)) end"
         " a:exchangeObjectAtIndex(0, 3) a:exchangeObjectAtIndex(0, 99) a:reverseObjects() local r1 = strs(a)"
         " a:replaceObjectAtIndex(1, str('z')) a:replaceObjectAtIndex(9, str('q'))"
         " a:fastRemoveObjectAtIndex(0) a:fastRemoveObjectAtIndex(50) return r1 .. ' ' .. strs(a)",
         "a,c,b,d d,z,b"},
        {"local a = CCArray:create() local x, y = str('x'), str('y')"
         " a:addObject(x) a:addObject(y) a:exchangeObject(x, y) local r1 = strs(a)"
         " a:addObjectsFromArray(a) local r2 = strs(a) a:removeObjectsInArray(CCArray:createWithObject(x))"
         " a:fastRemoveObject(y) a:addObjectsFromArray(nil) return r1 .. ' ' .. r2 .. ' ' .. a:count()",
         "y,x y,x,y,x 1"},
        {"local a = CCArray:createWithContentsOfFile('list.plist') a:reduceMemoryFootprint()"
         " return strs(a) .. ' ' .. tostring(a:capacity() >= 2) .. ' ' .. s(a:randomObject()):len()",
         "p,2 true 1"},
        {"return tostring(CCArray:createWithContentsOfFile('none.plist')) .. tostring(CCArray:create():randomObject())",
         "nilnil"},
        {"local d = CCDictionary:createWithContentsOfFile('list.plist') return tostring(d)", "nil"},
        {"local d = CCDictionary:createWithContentsOfFile('dict.plist') local v = str('v2')"
         " d:setObject(v, 'k2') d:setObject(v, 'k3') local keys = d:allKeysForObject(v)"
         " local copy = CCDictionary:createWithDictionary(d) d:removeObjectsForKeys(keys)"
         " return d:count() .. ' ' .. keys:count() .. ' ' .. copy:count() .. ' ' .. s(d:randomObject())",
         "1 2 3 v"},
        {"local set = CCSet:create() set:addObject(str('a')) local c = set:copy()"
         " local m = set:mutableCopy() local r = c:count() .. m:count() c:release() m:release() return r",
         "11"},
        // The copy's one release frees it.
        {"local c = CCSet:create():copy() c:release() c:release()", invalidSelf("release")},
        {"CCArray:create():replaceObjectAtIndex('x', nil)", argError("replaceObjectAtIndex", 2, "string", "number")},
        {"CCString:createWithData('ab')", argError("createWithData", 3, "[no object]", "number")},
    };
    runRows(rows, std::size(rows));
}

// The primitives drawn straight into the frame after the scene, under the
// director's matrices (window coordinates).
class PrimitiveBindings : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        cocos2d::CCDirector::sharedDirector()->runWithScene(cocos2d::CCScene::create());
        drawFrame();
    }
    ScriptHost host;
};

TEST_F(PrimitiveBindings, ScriptsDrawPrimitives) {
    ASSERT_EQ("", host.run("ccDrawColor4B(0, 255, 0, 255) ccPointSize(1)"
                           " ccDrawSolidRect(CCPoint(2, 2), CCPoint(12, 12), ccc4f(1, 0, 0, 1))"
                           " ccDrawSolidPoly({CCPoint(20, 2), CCPoint(30, 2), CCPoint(20, 12)}, 3, ccc4f(0, 0, 1, 1))"
                           " ccDrawLine(CCPoint(0, 20.5), CCPoint(64, 20.5))"
                           " ccDrawPoly({CCPoint(40.5, 2.5), CCPoint(50.5, 2.5), CCPoint(50.5, 12.5)}, 3, true)"
                           " ccDrawColor4F(1, 1, 1, 1) ccPointSize(3) ccDrawPoint(CCPoint(60.5, 40.5))"
                           " ccDrawPoints({CCPoint(2.5, 40.5)}, 1)"
                           " ccDrawCircle(CCPoint(30.5, 36.5), 8, 0, 32, false)"
                           " ccDrawCircle(CCPoint(30.5, 36.5), 2, 0, 16, true, 1, 1)"
                           " ccDrawQuadBezier(CCPoint(0, 0), CCPoint(1, 1), CCPoint(2, 2), 4)"
                           " ccDrawCubicBezier(CCPoint(0, 0), CCPoint(1, 1), CCPoint(2, 2), CCPoint(3, 3), 1e9)"
                           " ccDrawRect(CCPoint(0, 0), CCPoint(0, 0))"));
    readBack();
    const Pixel red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255},
        black{0, 0, 0, 255};
    const struct {
        int x, y;
        Pixel colour;
    } rows[] = {
        {2, 2, red},    {11, 11, red},   {12, 12, black}, {21, 3, blue},  {29, 10, black}, {5, 20, green},
        {45, 2, green}, {45, 10, black}, {60, 40, white}, {61, 41, white}, {63, 40, black}, {2, 40, white},
        {34, 36, black},
    };
    for (const auto& row : rows) EXPECT_TRUE(near(row.colour, at(row.x, row.y))) << row.x << "," << row.y;
    const Row errors[] = {
        {"ccDrawPoly({CCPoint(0, 0)}, 2, true)", "error: [string \"test\"]:1: ccDrawPoly: 2 points asked of a list of 1"},
        {"ccDrawPoints({1, 2}, 2)", "error: [string \"test\"]:1: ccDrawPoints: point 1 is not a CCPoint"},
        {"ccDrawPoints({}, 1e9)", "error: [string \"test\"]:1: ccDrawPoints draws at most 65536 points"},
        {"ccDrawLine(CCPoint(0, 0))", argError("ccDrawLine", 2, "[no object]", "const CCPoint")},
        {"ccDrawColor4B(1, 2, 3)", argError("ccDrawColor4B", 4, "[no object]", "number")},
        {"ccDrawSolidRect(CCPoint(0, 0), CCPoint(1, 1), 5)", argError("ccDrawSolidRect", 3, "number", "const ccColor4F")},
    };
    for (const auto& row : errors) EXPECT_EQ(row.expect, host.eval("(function() " + std::string(row.body) + " end)()"));
}

}  // namespace
