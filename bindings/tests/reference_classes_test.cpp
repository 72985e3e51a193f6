// The reference's classes and methods bound: reads the list kept beside the
// bindings (bindings/src/cocostudio/reference_classes.txt), opens the
// bindings in a Lua state and names every listed class or method that is not
// bound; entries marked not bound yet are only noted.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/studio/CCActionManagerEx.h"
#include "gl_test_support.h"
#include "script_host.h"
#include "temp_dir.h"

using bindings_testing::ScriptHost;

namespace {

struct Entry {
    std::string className;
    std::string method;  // empty for the class itself
    bool knownMissing;
};

std::vector<Entry> readList(const std::string& path) {
    std::vector<Entry> entries;
    std::istringstream lines(lumira_testing::readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t colon = line.find(':');
        std::string className = line.substr(0, colon);
        while (!className.empty() && className.back() == ' ') className.pop_back();
        const bool classMissing = !className.empty() && className[0] == '!';
        if (classMissing) className.erase(0, 1);
        entries.push_back({className, "", classMissing});
        if (colon == std::string::npos) continue;
        std::istringstream methods(line.substr(colon + 1));
        std::string method;
        while (methods >> method) {
            const bool missing = classMissing || method[0] == '!';
            if (method[0] == '!') method.erase(0, 1);
            entries.push_back({className, method, missing});
        }
    }
    return entries;
}

TEST(ReferenceClasses, EveryListedClassAndMethodIsBound) {
    const std::vector<Entry> entries = readList(LUMIRA_SOURCE_DIR "/bindings/src/cocostudio/reference_classes.txt");
    ASSERT_GT(entries.size(), 100u);
    ScriptHost host;
    // A method is found on the class or along its bases (each class table's
    // metatable is its base's).
    ASSERT_EQ("", host.run("function boundMethod(className, method)"
                           "  local t = rawget(_G, className)"
                           "  while type(t) == 'table' do"
                           "    if rawget(t, method) ~= nil then return true end"
                           "    t = getmetatable(t)"
                           "  end"
                           "  return false"
                           " end"));
    std::string missing;
    std::string notYet;
    std::string nowBound;
    for (const Entry& e : entries) {
        const std::string expression = e.method.empty()
                                           ? "type(rawget(_G, '" + e.className + "')) == 'table'"
                                           : "boundMethod('" + e.className + "', '" + e.method + "')";
        const bool bound = host.eval(expression) == "true";
        const std::string name = e.method.empty() ? e.className : e.className + ":" + e.method;
        if (!bound && !e.knownMissing) missing += " " + name;
        if (!bound && e.knownMissing) notYet += " " + name;
        if (bound && e.knownMissing) nowBound += " " + name;
    }
    EXPECT_EQ("", missing) << "listed but not bound";
    if (!notYet.empty()) std::printf("not bound yet:%s\n", notYet.c_str());
    if (!nowBound.empty()) std::printf("marked not bound yet, but bound now (take off the mark):%s\n", nowBound.c_str());
}

}  // namespace

namespace {

// The calls bound to fill the list's gaps, each worked once (a button's
// images need the GL context).
class ReferenceCalls : public engine_testing::HeadlessGLTest {};

TEST_F(ReferenceCalls, TheCallsBoundForTheListBehave) {
    ScriptHost host;
    const struct {
        const char* code;
        const char* result;
    } cases[] = {
        {"local a, b = CCBone:create('a'), CCBone:create('b') a:addChildBone(b)"
         " return rawequal(b:getParentBone(), a)",
         "true"},
        {"local a, b = CCBone:create('a'), CCBone:create('b') a:addChildBone(b)"
         " local ok = pcall(function() b:addChildBone(a) end) return tostring(ok) .. ' ' .. tostring(a:getParentBone())",
         "false nil"},
        {"local a = CCBone:create('a') return tostring(pcall(function() a:addChildBone(a) end))", "false"},
        {"local a, b = CCBone:create('a'), CCBone:create('b') a:addChildBone(b) a:removeChildBone(b, true)"
         " return tostring(b:getParentBone())",
         "nil"},
        {"local a = CCBone:create('a') a:removeDisplay(5) a:removeDisplay(-1) a:changeDisplayByIndex(3, false)"
         " a:changeDisplayByName('none', true) return 'ok'",
         "ok"},
        {"local b = Button:create() b:setCapInsetsPressedRenderer(CCRect(1, 2, 3, 4))"
         " local r = b:getCapInsetPressedRenderer()"
         " return r.origin.x .. ',' .. r.origin.y .. ',' .. r.size.width .. ',' .. r.size.height",
         "1,2,3,4"},
        {"local c = CCComponent:create() c:update(0.5) return c:getName()", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, host.outcome(c.code)) << c.code;
}

// One keyframe of each kind, read from an animation: the frame array holds
// them by kind (move, scale, rotation, tint, fade).
TEST_F(ReferenceCalls, TheKeyframesOfEachKindReadAndWrite) {
    rapidjson::Document doc;
    doc.Parse(R"({"actionlist": [{"name": "all", "loop": false, "unittime": 0.1, "actionnodelist": [
      {"ActionTag": 3, "actionframelist": [{"frameid": 0, "scalex": 2, "scaley": 3, "rotation": 45,
        "opacity": 128, "colorr": 10, "colorg": 20, "colorb": 30}]}]}]})");
    ASSERT_FALSE(doc.HasParseError());
    cocos2d::extension::ActionManager::shareManager()->initWithDictionary("ui/All.json", doc, nullptr);
    ScriptHost host;
    const std::string frames =
        "local n = tolua.cast(ActionManager:shareManager():getActionByName('All.json', 'all')"
        ":getActionNodeList():objectAtIndex(0), 'ActionNode')"
        " local function frame(kind, class) return tolua.cast(tolua.cast(n:getFrameArray():objectAtIndex(kind),"
        " 'CCArray'):objectAtIndex(0), class) end ";
    const struct {
        const char* code;
        const char* result;
    } cases[] = {
        {"local f = frame(1, 'ActionScaleFrame') local a = f:getScaleX() .. ',' .. f:getScaleY()"
         " f:setScaleX(0.5) f:setScaleY(4) return a .. ' ' .. f:getScaleX() .. ',' .. f:getScaleY()",
         "2,3 0.5,4"},
        {"local f = frame(2, 'ActionRotationFrame') local a = f:getRotation() f:setRotation(-90)"
         " return a .. ' ' .. f:getRotation()",
         "45 -90"},
        {"local f = frame(3, 'ActionTintFrame') local c = f:getColor() f:setColor(ccc3(1, 2, 3))"
         " local d = f:getColor() return c.r .. ',' .. c.g .. ',' .. c.b .. ' ' .. d.r .. ',' .. d.g .. ',' .. d.b",
         "10,20,30 1,2,3"},
        {"local f = frame(4, 'ActionFadeFrame') local a = f:getOpacity() f:setOpacity(7) return a .. ' ' .. f:getOpacity()",
         "128 7"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, host.outcome(frames + c.code)) << c.code;
    cocos2d::extension::ActionManager::purgeActionManager();
}

}  // namespace
