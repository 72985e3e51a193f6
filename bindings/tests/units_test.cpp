// The two registration units: stack balance, type names, base chains,
// constants and the engine classes registered so far.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bindings/kit.h"
#include "engine/CCAutoreleasePool.h"
#include "bindings/units.h"
#include "sample_bindings.h"
#include "script_host.h"
#include "script_errors.h"

using bindings_testing::ScriptHost;

namespace {

using bindings_testing::argError;
using bindings_testing::kWhere;

TEST(Units, EachOpenLeavesTheStackBalanced) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const lua_CFunction steps[] = {tolua_Cocos2d_open,
                                   tolua_CocoStudio_open,
                                   register_all_cocos2dx_manual,
                                   register_all_cocos2dx_extension_manual,
                                   register_all_cocos2dx_studio_manual,
                                   toluafix_index_classes};
    lua_pushstring(L, "sentinel");
    for (lua_CFunction step : steps) {
        step(L);
        EXPECT_EQ(1, lua_gettop(L));
        EXPECT_STREQ("sentinel", lua_tostring(L, 1));
    }
    lua_close(L);
}

bool hasSuper(lua_State* L, const char* type, const char* super) {
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    luaL_getmetatable(L, type);
    lua_rawget(L, -2);
    bool found = false;
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, super);
        found = lua_toboolean(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return found;
}

TEST(Units, TypeNamesAndBaseChains) {
    ScriptHost host;
    lua_State* L = host.L();
    for (const char* type : {"CCObject", "CCFloat", "CCRichLabelTTF", "CNetWorkSocket", "CCHTTPRequest", "LUA_STRING",
                             "CustomLabelRich", "ActionMoveFrame", "const CCSize", "const CCParticleEmiiter"}) {
        luaL_getmetatable(L, type);
        EXPECT_TRUE(lua_istable(L, -1)) << type;
        lua_pop(L, 1);
    }
    EXPECT_TRUE(hasSuper(L, "CCSize", "const CCSize"));
    EXPECT_TRUE(hasSuper(L, "CCFloat", "CCObject"));
    EXPECT_TRUE(hasSuper(L, "const CCFloat", "const CCObject"));
    EXPECT_FALSE(hasSuper(L, "const CCFloat", "CCObject"));
    EXPECT_TRUE(hasSuper(L, "CCDictionary", "CCObject"));
    EXPECT_EQ(0, lua_gettop(L));
}

struct Case {
    const char* body;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.body; }

class UnitSurface : public ::testing::TestWithParam<Case> {};

TEST_P(UnitSurface, Answers) {
    ScriptHost host;
    EXPECT_EQ(GetParam().expected, host.outcome(GetParam().body));
}

const Case kSurface[] = {
    // constants of the own block
    {"return ZIPUTILSHELPER_MESSAGE_ERROR + DOWNLOAD_MESSAGE_STORAGEFILE + kNoMemeory", "7"},
    {"return dsdk_dj .. DSDK_EVENT_CHGACCOUNT", "23"},
    {"return PC_ST_COUNT .. PC_EV_PROTO_ERROR .. PC_EV_COUNT", "678"},
    {"return kCCHTTPRequestStateFailed .. kCCHTTPRequestCURLStateClosed .. kCCHTTPRequestMethodPOST", "521"},
    // CCFloat
    {"return CCFloat:create(2.5):getValue()", "2.5"},
    {"return CCFloat:create(1, 2)", argError("create", 3, "number", "[no object]")},
    {"return CCFloat.create()", argError("create", 1, "[no object]", "CCFloat")},
    {"local f = CCFloat:create(1) f:retain() local n = f:retainCount() f:release() return n", "2"},
    // engine containers
    {"local a = CCArray:create() a:addObject(CCFloat:create(3)) return a:count() .. tolua.type(a:objectAtIndex(0))",
     "1CCFloat"},
    {"local a = CCArray:create() return a:objectAtIndex(5)", "nil"},
    {"local d = CCDictionary:create() d:setObject(CCString:create('v'), 'k')"
     " return tolua.cast(d:objectForKey('k'), 'CCString'):getCString()",
     "v"},
    {"local d = CCDictionary:create() return select(2, d:objectForKey('key'))", "key"},
    {"local d = CCDictionary:create() d:setObject(CCInteger:create(4), 9) return d:objectForKey(9):getValue()", "4"},
    {"return CCString:create(' 42abc'):intValue()", "42"},
    {"return CCBool:create(true):getValue()", "true"},
    // value classes and makers
    {"local p = CCPoint(1, 2) return p.x + p.y", "3"},
    {"local s = CCSize:new(3, 4) return s.width * s.height", "12"},
    {"local r = CCRectMake(1, 2, 3, 4) r.origin.x = 5 return r:getMaxX()", "8"},
    {"return CCRect(0, 0, 2, 2):containsPoint(ccp(1, 1))", "true"},
    {"local c = ccc3(300, -5, 2.7) return c.r .. ',' .. c.g .. ',' .. c.b", "255,0,2"},
    {"return ccc3(1, 2)", argError("ccc3", 3, "[no object]", "number")},
    {"return ccc4f(0.5, 0, 0, 1).r", "0.5"},
    {"local p = ccp(1, 2) p.x = 'a'",
     "error: invalid type in variable assignment.\n     value is 'string'; 'number' expected.\n"},
    // engine singletons
    {"local s = CCDirector:sharedDirector():getScheduler()"
     " local id = s:scheduleScriptFunc(function(dt) end, 0, false) s:unscheduleScriptEntry(id)"
     " return tolua.type(s) .. (id > 0 and ' scheduled' or '')",
     "CCScheduler scheduled"},
    {"return rawequal(CCDirector:sharedDirector(), CCDirector:sharedDirector())", "true"},
    {"return CCDirector:sharedDirector():getScheduler():scheduleScriptFunc(nil, 0, false)",
     argError("scheduleScriptFunc", 2, "nil", "value")},
    {"return type(CCFileUtils:sharedFileUtils():getWritablePath())", "string"},
    {"return select(2, CCFileUtils:sharedFileUtils():isFileExist('nope.txt'))", "nope.txt"},
    {"local c = CCNotificationCenter:sharedNotificationCenter()"
     " c:registerScriptObserver(nil, function(name) seen = name end, 'E') c:postNotification('E')"
     " c:unregisterScriptObserver(nil, 'E') return seen",
     "E"},
    // the stack's own globals
    {"return type(luaoc.callStaticMethod)", "function"},
    {"return type(package.loaded['socket.core'])", "table"},
};

INSTANTIATE_TEST_SUITE_P(Cocos2d, UnitSurface, ::testing::ValuesIn(kSurface));

// The registration step changes how a lookup finds a method, never what it
// finds.
std::vector<std::string> lookupsOnASample(bool indexClasses) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    tolua_Cocos2d_open(L);
    sample::openSampleClasses(L, indexClasses);
    sample::Sample* s = sample::Sample::create();
    s->name = "label";
    bindings::pushObject(L, s, "Sample");
    std::vector<std::string> found;
    for (const char* name : {"base", "getInt", "release", "retain", "isEqual", "autorelease", "nothing", "__label__"}) {
        lua_getfield(L, -1, name);
        if (lua_iscfunction(L, -1)) {
            found.push_back("fn " + std::to_string(reinterpret_cast<std::uintptr_t>(lua_tocfunction(L, -1))));
        } else {
            found.push_back(lua_isnil(L, -1) ? "nil" : lua_tostring(L, -1));
        }
        lua_pop(L, 1);
    }
    lua_close(L);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
    return found;
}

TEST(Units, IndexedLookupsResolveAsTheChainDoes) {
    const std::vector<std::string> walked = lookupsOnASample(false);
    EXPECT_EQ(walked, lookupsOnASample(true));
    EXPECT_EQ("nil", walked[6]);
    EXPECT_EQ("label", walked[7]);
}

}  // namespace
