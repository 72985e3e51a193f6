// The platform singletons scripts reach: the file utilities, the user
// defaults, the notification centre and the application, with the target
// and language constants.
#include <string>
#include <vector>

#include <memory>

#include "bindings/classes.h"
#include "bindings/handles.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCApplication.h"
#include "engine/CCArray.h"
#include "engine/CCDictionary.h"
#include "engine/CCFileUtils.h"
#include "engine/CCNotificationCenter.h"
#include "engine/CCString.h"
#include "engine/CCUserDefault.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::receiver;
using bindings::toSelf;

namespace {

// The singletons that are not engine objects: a script's handle on one that
// has been purged since converts to null, so a call through it raises
// "invalid 'self'" instead of reaching freed memory.
enum HandleKind { kFileUtilsKind = 100, kUserDefaultKind };

struct SingletonLife {
    const void* instance = nullptr;
    std::shared_ptr<const int> token;

    std::weak_ptr<const void> tokenFor(const void* p) {
        if (p != instance || !token) {
            instance = p;
            token = std::make_shared<const int>(0);
        }
        return token;
    }
    void end() {
        instance = nullptr;
        token.reset();
    }
};

SingletonLife& fileUtilsLife() {
    static SingletonLife life;
    return life;
}

SingletonLife& userDefaultLife() {
    static SingletonLife life;
    return life;
}

}  // namespace

namespace bindings {

template <>
struct ClassTraits<CCFileUtils> {
    static constexpr const char* name = "CCFileUtils";
    static constexpr const char* constName = "const CCFileUtils";
    template <class T>
    static T* to(lua_State* L, int n) {
        return static_cast<T*>(live(L, n, kFileUtilsKind));
    }
};

template <>
struct ClassTraits<CCUserDefault> {
    static constexpr const char* name = "CCUserDefault";
    static constexpr const char* constName = "const CCUserDefault";
    template <class T>
    static T* to(lua_State* L, int n) {
        return static_cast<T*>(live(L, n, kUserDefaultKind));
    }
};

// The application lives as long as the shell's: a handle is good while its
// address is still the shared application's.
template <>
struct ClassTraits<CCApplication> {
    static constexpr const char* name = "CCApplication";
    static constexpr const char* constName = "const CCApplication";
    template <class T>
    static T* to(lua_State* L, int n) {
        void* p = tolua_tousertype(L, n, nullptr);
        return p && p == CCApplication::sharedApplication() ? static_cast<T*>(p) : nullptr;
    }
};

}  // namespace bindings

namespace {

// A list of texts from a script: a table of strings or a CCArray of
// CCString. More entries than this are refused.
constexpr size_t kMaxListLength = 4096;

std::vector<std::string> toTextList(lua_State* L, int n, const char* name) {
    std::vector<std::string> list;
    if (lua_istable(L, n)) {
        const size_t count = lua_objlen(L, n);
        if (count > kMaxListLength) luaL_error(L, "%s takes at most %d entries", name, static_cast<int>(kMaxListLength));
        for (size_t i = 1; i <= count; ++i) {
            lua_rawgeti(L, n, static_cast<int>(i));
            if (lua_type(L, -1) != LUA_TSTRING) luaL_error(L, "%s: entry %d is not a string", name, static_cast<int>(i));
            list.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        return list;
    }
    if (CCArray* array = bindings::toObject<CCArray>(L, n)) {
        if (array->count() > kMaxListLength) luaL_error(L, "%s takes at most %d entries", name, static_cast<int>(kMaxListLength));
        for (CCObject* o : array->objects()) {
            auto* text = dynamic_cast<CCString*>(o);
            if (!text) luaL_error(L, "%s: an entry is not a CCString", name);
            list.push_back(text->m_sString);
        }
    }
    return list;
}

int pushTextList(lua_State* L, const std::vector<std::string>& list) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    for (size_t i = 0; i < list.size(); ++i) {
        lua_pushlstring(L, list[i].data(), list[i].size());
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Bytes read into a new[] buffer: a Lua string of every byte and its size,
// or nil and 0.
int pushBytes(lua_State* L, unsigned char* data, unsigned long size) {
    if (!data) {
        lua_pushnil(L);
        return 1 + push(L, 0);
    }
    lua_pushlstring(L, reinterpret_cast<const char*>(data), size);
    delete[] data;
    return 1 + push(L, static_cast<double>(size));
}

// ---- CCFileUtils (not an engine object: a plain handle) ----

int tolua_Cocos2d_CCFileUtils_sharedFileUtils00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCFileUtils").end()) return args.raise("sharedFileUtils");
    CCFileUtils* utils = CCFileUtils::sharedFileUtils();
    return bindings::pushTracked(L, utils, kFileUtilsKind, fileUtilsLife().tokenFor(utils), "CCFileUtils");
}

// getFileData(name, mode[, size]): the file's bytes as a string and their
// count; the size argument of the native form is accepted and ignored.
int tolua_Cocos2d_CCFileUtils_getFileData00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFileUtils").text().text().optNumber().end()) return args.raise("getFileData");
    CCFileUtils* self = receiver<CCFileUtils>(L, "getFileData");
    const char* mode = bindings::toText(L, 3);
    unsigned long size = 0;
    unsigned char* data = self->getFileData(bindings::toText(L, 2), mode ? mode : "rb", &size);
    return pushBytes(L, data, size);
}

int tolua_Cocos2d_CCFileUtils_getFileDataFromZip00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFileUtils").text().text().optNumber().end()) return args.raise("getFileDataFromZip");
    CCFileUtils* self = receiver<CCFileUtils>(L, "getFileDataFromZip");
    unsigned long size = 0;
    unsigned char* data = self->getFileDataFromZip(bindings::toText(L, 2), bindings::toText(L, 3), &size);
    return pushBytes(L, data, size);
}

int tolua_Cocos2d_CCFileUtils_getStringFromFile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFileUtils").text().end()) return args.raise("getStringFromFile");
    return push(L, receiver<CCFileUtils>(L, "getStringFromFile")->getStringFromFile(bindings::toString(L, 2)));
}

int tolua_Cocos2d_CCFileUtils_fullPathForFilename00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFileUtils").text().end()) return args.raise("fullPathForFilename");
    CCFileUtils* self = receiver<CCFileUtils>(L, "fullPathForFilename");
    const char* name = bindings::toText(L, 2);
    return push(L, self->fullPathForFilename(name ? name : ""));
}

int tolua_Cocos2d_CCFileUtils_fullPathFromRelativeFile00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFileUtils").text().text().end()) return args.raise("fullPathFromRelativeFile");
    CCFileUtils* self = receiver<CCFileUtils>(L, "fullPathFromRelativeFile");
    return push(L, self->fullPathFromRelativeFile(bindings::toText(L, 2), bindings::toText(L, 3)));
}

BIND_SET_TEXT(CCFileUtils, loadFilenameLookupDictionaryFromFile)
BIND_SET_OBJECT(CCFileUtils, setFilenameLookupDictionary, CCDictionary)

BIND_GET(CCFileUtils, "CCFileUtils", getWritablePath)

int tolua_Cocos2d_CCFileUtils_isFileExist00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFileUtils").text().end()) return args.raise("isFileExist");
    CCFileUtils* self = receiver<CCFileUtils>(L, "isFileExist");
    const std::string path = bindings::toString(L, 2);
    push(L, self->isFileExist(path));
    return 1 + push(L, path);
}

int tolua_Cocos2d_CCFileUtils_isAbsolutePath00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFileUtils").text().end()) return args.raise("isAbsolutePath");
    CCFileUtils* self = receiver<CCFileUtils>(L, "isAbsolutePath");
    const std::string path = bindings::toString(L, 2);
    push(L, self->isAbsolutePath(path));
    return 1 + push(L, path);
}

int tolua_Cocos2d_CCFileUtils_addSearchPath00(lua_State* L) {
    Args args(L);
    if (!args.self("CCFileUtils").text().end()) return args.raise("addSearchPath");
    CCFileUtils* self = receiver<CCFileUtils>(L, "addSearchPath");
    const char* path = bindings::toText(L, 2);
    if (path) self->addSearchPath(path);
    return 0;
}

BIND_SET_TEXT(CCFileUtils, removeSearchPath)
BIND_SET_TEXT(CCFileUtils, addSearchResolutionsOrder)

// setSearchPaths({path, ...}) or a CCArray of CCString.
#define FILE_UTILS_LIST(setMethod, getMethod)                                                       \
    int tolua_Cocos2d_CCFileUtils_##setMethod##00(lua_State* L) {                                   \
        Args args(L);                                                                               \
        Args array(L);                                                                              \
        if (!args.self("CCFileUtils").table().end() && !array.self("CCFileUtils").object("CCArray").end()) { \
            return args.raise(#setMethod);                                                          \
        }                                                                                           \
        CCFileUtils* self = receiver<CCFileUtils>(L, #setMethod);                                     \
        self->setMethod(toTextList(L, 2, #setMethod));                                              \
        return 0;                                                                                   \
    }                                                                                               \
    int tolua_Cocos2d_CCFileUtils_##getMethod##00(lua_State* L) {                                   \
        Args args(L);                                                                               \
        if (!args.self("CCFileUtils").end()) return args.raise(#getMethod);                         \
        return pushTextList(L, receiver<CCFileUtils>(L, #getMethod)->getMethod());                    \
    }
FILE_UTILS_LIST(setSearchPaths, getSearchPaths)
FILE_UTILS_LIST(setSearchResolutionsOrder, getSearchResolutionsOrder)
#undef FILE_UTILS_LIST

BIND_CALL(CCFileUtils, purgeCachedEntries)
BIND_SET_BOOL(CCFileUtils, setPopupNotify)
BIND_GET(CCFileUtils, "CCFileUtils", isPopupNotify)

int tolua_Cocos2d_CCFileUtils_purgeFileUtils00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCFileUtils").end()) return args.raise("purgeFileUtils");
    fileUtilsLife().end();
    CCFileUtils::purgeFileUtils();
    return 0;
}

// ---- CCUserDefault (a plain handle) ----

int tolua_Cocos2d_CCUserDefault_sharedUserDefault00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCUserDefault").end()) return args.raise("sharedUserDefault");
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    return bindings::pushTracked(L, defaults, kUserDefaultKind, userDefaultLife().tokenFor(defaults), "CCUserDefault");
}

int tolua_Cocos2d_CCUserDefault_purgeSharedUserDefault00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCUserDefault").end()) return args.raise("purgeSharedUserDefault");
    userDefaultLife().end();
    CCUserDefault::purgeSharedUserDefault();
    return 0;
}

int tolua_Cocos2d_CCUserDefault_getXMLFilePath00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCUserDefault").end()) return args.raise("getXMLFilePath");
    return push(L, CCUserDefault::getXMLFilePath());
}

int tolua_Cocos2d_CCUserDefault_isXMLFileExist00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCUserDefault").end()) return args.raise("isXMLFileExist");
    return push(L, CCUserDefault::isXMLFileExist());
}

BIND_CALL(CCUserDefault, flush)

// get<Kind>ForKey(key[, default]) and set<Kind>ForKey(key, value).
#define USER_DEFAULT_KIND(Kind, check, to)                                                         \
    int tolua_Cocos2d_CCUserDefault_get##Kind##ForKey00(lua_State* L) {                            \
        Args args(L);                                                                              \
        Args withDefault(L);                                                                       \
        const bool plain = args.self("CCUserDefault").text().end();                                \
        if (!plain && !withDefault.self("CCUserDefault").text().check().end()) {                   \
            return (lua_gettop(L) >= 3 ? withDefault : args).raise("get" #Kind "ForKey");          \
        }                                                                                          \
        CCUserDefault* self = receiver<CCUserDefault>(L, "get" #Kind "ForKey");                      \
        const char* key = bindings::toText(L, 2);                                                  \
        return push(L, plain ? self->get##Kind##ForKey(key) : self->get##Kind##ForKey(key, to(L, 3))); \
    }                                                                                              \
    int tolua_Cocos2d_CCUserDefault_set##Kind##ForKey00(lua_State* L) {                            \
        Args args(L);                                                                              \
        if (!args.self("CCUserDefault").text().check().end()) return args.raise("set" #Kind "ForKey"); \
        receiver<CCUserDefault>(L, "set" #Kind "ForKey")->set##Kind##ForKey(bindings::toText(L, 2), to(L, 3)); \
        return 0;                                                                                  \
    }
USER_DEFAULT_KIND(Bool, boolean, bindings::toBool)
USER_DEFAULT_KIND(Integer, number, bindings::toInt)
USER_DEFAULT_KIND(Float, number, bindings::toFloat)
USER_DEFAULT_KIND(Double, number, bindings::toNumber)
USER_DEFAULT_KIND(String, text, bindings::toString)
#undef USER_DEFAULT_KIND

// ---- CCNotificationCenter ----

BIND_SHARED(CCNotificationCenter, sharedNotificationCenter)

int tolua_Cocos2d_CCNotificationCenter_purgeNotificationCenter00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCNotificationCenter").end()) return args.raise("purgeNotificationCenter");
    CCNotificationCenter::purgeNotificationCenter();
    return 0;
}

int tolua_Cocos2d_CCNotificationCenter_registerScriptObserver00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNotificationCenter").object("CCObject").function().text().end()) {
        return args.raise("registerScriptObserver");
    }
    CCNotificationCenter* self = toSelf<CCNotificationCenter>(L, "registerScriptObserver");
    CCObject* target = bindings::toObject<CCObject>(L, 2);
    const int handler = bindings::toHandler(L, 3);
    self->registerScriptObserver(target, handler, bindings::toText(L, 4));
    return 0;
}

int tolua_Cocos2d_CCNotificationCenter_unregisterScriptObserver00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNotificationCenter").object("CCObject").text().end()) {
        return args.raise("unregisterScriptObserver");
    }
    CCNotificationCenter* self = toSelf<CCNotificationCenter>(L, "unregisterScriptObserver");
    self->unregisterScriptObserver(bindings::toObject<CCObject>(L, 2), bindings::toText(L, 3));
    return 0;
}

int tolua_Cocos2d_CCNotificationCenter_removeAllObservers00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNotificationCenter").object("CCObject").end()) return args.raise("removeAllObservers");
    CCNotificationCenter* self = toSelf<CCNotificationCenter>(L, "removeAllObservers");
    return push(L, self->removeAllObservers(bindings::toObject<CCObject>(L, 2)));
}

int tolua_Cocos2d_CCNotificationCenter_postNotification00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNotificationCenter").text().end()) return args.raise("postNotification");
    toSelf<CCNotificationCenter>(L, "postNotification")->postNotification(bindings::toText(L, 2));
    return 0;
}

int tolua_Cocos2d_CCNotificationCenter_postNotification01(lua_State* L) {
    Args args(L);
    if (!args.self("CCNotificationCenter").text().object("CCObject").end()) {
        return tolua_Cocos2d_CCNotificationCenter_postNotification00(L);
    }
    CCNotificationCenter* self = toSelf<CCNotificationCenter>(L, "postNotification");
    self->postNotification(bindings::toText(L, 2), bindings::toObject<CCObject>(L, 3));
    return 0;
}

int tolua_Cocos2d_CCNotificationCenter_getObserverHandlerByName00(lua_State* L) {
    Args args(L);
    if (!args.self("CCNotificationCenter").text().end()) return args.raise("getObserverHandlerByName");
    CCNotificationCenter* self = toSelf<CCNotificationCenter>(L, "getObserverHandlerByName");
    return push(L, self->getObserverHandlerByName(bindings::toText(L, 2)));
}

// ---- CCApplication (a plain handle; nil before the shell makes one) ----

int tolua_Cocos2d_CCApplication_sharedApplication00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCApplication").end()) return args.raise("sharedApplication");
    return bindings::pushPlain(L, CCApplication::sharedApplication(), "CCApplication");
}

BIND_GET(CCApplication, "CCApplication", getCurrentLanguage)
BIND_GET(CCApplication, "CCApplication", getTargetPlatform)

int tolua_Cocos2d_CCApplication_setAnimationInterval00(lua_State* L) {
    Args args(L);
    if (!args.self("CCApplication").number().end()) return args.raise("setAnimationInterval");
    receiver<CCApplication>(L, "setAnimationInterval")->setAnimationInterval(bindings::toNumber(L, 2));
    return 0;
}

constexpr bindings::Constant kPlatformConstants[] = {
    BIND_CONSTANT(kTargetWindows),      BIND_CONSTANT(kTargetLinux),       BIND_CONSTANT(kTargetMacOS),
    BIND_CONSTANT(kTargetAndroid),      BIND_CONSTANT(kTargetIphone),      BIND_CONSTANT(kTargetIpad),
    BIND_CONSTANT(kTargetBlackBerry),   BIND_CONSTANT(kTargetNaCl),        BIND_CONSTANT(kTargetEmscripten),
    BIND_CONSTANT(kTargetTizen),        BIND_CONSTANT(kTargetWinRT),       BIND_CONSTANT(kTargetWP8),
    BIND_CONSTANT(kLanguageEnglish),    BIND_CONSTANT(kLanguageChinese),   BIND_CONSTANT(kLanguageFrench),
    BIND_CONSTANT(kLanguageItalian),    BIND_CONSTANT(kLanguageGerman),    BIND_CONSTANT(kLanguageSpanish),
    BIND_CONSTANT(kLanguageRussian),    BIND_CONSTANT(kLanguageKorean),    BIND_CONSTANT(kLanguageJapanese),
    BIND_CONSTANT(kLanguageHungarian),  BIND_CONSTANT(kLanguagePortuguese), BIND_CONSTANT(kLanguageArabic),
};

}  // namespace

namespace bindings {

void openPlatformClasses(lua_State* L) {
    openHandles(L);
    openConstants(L, kPlatformConstants);

    tolua_cclass(L, "CCFileUtils", "CCFileUtils", "", nullptr);
    tolua_beginmodule(L, "CCFileUtils");
    REG(CCFileUtils, sharedFileUtils);
    REG(CCFileUtils, purgeFileUtils);
    REG(CCFileUtils, getFileData);
    REG(CCFileUtils, getFileDataFromZip);
    REG(CCFileUtils, getStringFromFile);
    REG(CCFileUtils, fullPathForFilename);
    REG(CCFileUtils, fullPathFromRelativeFile);
    REG(CCFileUtils, loadFilenameLookupDictionaryFromFile);
    REG(CCFileUtils, setFilenameLookupDictionary);
    REG(CCFileUtils, getWritablePath);
    REG(CCFileUtils, isFileExist);
    REG(CCFileUtils, isAbsolutePath);
    REG(CCFileUtils, addSearchPath);
    REG(CCFileUtils, removeSearchPath);
    REG(CCFileUtils, setSearchPaths);
    REG(CCFileUtils, getSearchPaths);
    REG(CCFileUtils, addSearchResolutionsOrder);
    REG(CCFileUtils, setSearchResolutionsOrder);
    REG(CCFileUtils, getSearchResolutionsOrder);
    REG(CCFileUtils, purgeCachedEntries);
    REG(CCFileUtils, setPopupNotify);
    REG(CCFileUtils, isPopupNotify);
    tolua_endmodule(L);

    tolua_cclass(L, "CCUserDefault", "CCUserDefault", "", nullptr);
    tolua_beginmodule(L, "CCUserDefault");
    REG(CCUserDefault, sharedUserDefault);
    REG(CCUserDefault, purgeSharedUserDefault);
    REG(CCUserDefault, getXMLFilePath);
    REG(CCUserDefault, isXMLFileExist);
    REG(CCUserDefault, flush);
    REG(CCUserDefault, getBoolForKey);
    REG(CCUserDefault, getIntegerForKey);
    REG(CCUserDefault, getFloatForKey);
    REG(CCUserDefault, getDoubleForKey);
    REG(CCUserDefault, getStringForKey);
    REG(CCUserDefault, setBoolForKey);
    REG(CCUserDefault, setIntegerForKey);
    REG(CCUserDefault, setFloatForKey);
    REG(CCUserDefault, setDoubleForKey);
    REG(CCUserDefault, setStringForKey);
    tolua_endmodule(L);

    engineClass<CCNotificationCenter>(L, "CCNotificationCenter", "CCObject");
    tolua_beginmodule(L, "CCNotificationCenter");
    REG(CCNotificationCenter, sharedNotificationCenter);
    REG(CCNotificationCenter, purgeNotificationCenter);
    REG(CCNotificationCenter, registerScriptObserver);
    REG(CCNotificationCenter, unregisterScriptObserver);
    REG(CCNotificationCenter, removeAllObservers);
    REG(CCNotificationCenter, postNotification);
    tolua_function(L, "postNotification", tolua_Cocos2d_CCNotificationCenter_postNotification01);
    REG(CCNotificationCenter, getObserverHandlerByName);
    tolua_endmodule(L);

    tolua_cclass(L, "CCApplication", "CCApplication", "", nullptr);
    tolua_beginmodule(L, "CCApplication");
    REG(CCApplication, sharedApplication);
    REG(CCApplication, getCurrentLanguage);
    REG(CCApplication, getTargetPlatform);
    REG(CCApplication, setAnimationInterval);
    tolua_endmodule(L);
}

}  // namespace bindings
