// CCObject and the engine's containers and boxed values.
#include <cstdio>

#include "bindings/classes.h"
#include "bindings/kit.h"
#include "bindings/shapes.h"
#include "engine/CCArray.h"
#include "engine/CCBool.h"
#include "engine/CCDictionary.h"
#include "engine/CCDouble.h"
#include "engine/CCInteger.h"
#include "engine/CCString.h"

using namespace cocos2d;
using bindings::Args;
using bindings::push;
using bindings::pushObject;
using bindings::toSelf;

namespace {

// ---- CCObject ----
//
// A script gives back only what it took: each retain from a script lets one
// later release or autorelease from a script through, and no more. The
// references the engine holds (a parent's, an autorelease pool's, a
// cache's) are never a script's to drop, so a release or autorelease
// without a retain of the script's own is refused with an error instead of
// freeing an object still in use.

// The receiver of release or autorelease, once the script's retain it gives
// back is counted off; null only when describing the call.
CCObject* givenBack(lua_State* L, const char* name) {
    Args args(L);
    if (!args.self("CCObject").end()) {
        args.raise(name);
        return nullptr;
    }
    CCObject* self = toSelf<CCObject>(L, name);
    if (toluafix_script_retains(L, self) <= 0) {
        char text[128];
        std::snprintf(text, sizeof text, "error in function '%s': the script did not retain this object", name);
        tolua_error(L, text, nullptr);
    }
    toluafix_add_script_retains(L, self, -1);
    return self;
}

int tolua_Cocos2d_CCObject_release00(lua_State* L) {
    if (CCObject* self = givenBack(L, "release")) self->release();
    return 0;
}

int tolua_Cocos2d_CCObject_retain00(lua_State* L) {
    Args args(L);
    if (!args.self("CCObject").end()) return args.raise("retain");
    CCObject* self = toSelf<CCObject>(L, "retain");
    self->retain();
    toluafix_add_script_retains(L, self, 1);
    return 0;
}

int tolua_Cocos2d_CCObject_autorelease00(lua_State* L) {
    CCObject* self = givenBack(L, "autorelease");
    return self ? pushObject(L, self->autorelease(), "CCObject") : 0;
}

BIND_GET(CCObject, "const CCObject", isSingleReference)

BIND_GET(CCObject, "const CCObject", retainCount)

int tolua_Cocos2d_CCObject_isEqual00(lua_State* L) {
    Args args(L);
    if (!args.self("CCObject").object("const CCObject").end()) return args.raise("isEqual");
    CCObject* self = toSelf<CCObject>(L, "isEqual");
    return push(L, self->isEqual(bindings::toObject<const CCObject>(L, 2)));
}

// ---- CCString ----

int tolua_Cocos2d_CCString_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCString").text().end()) return args.raise("create");
    const std::string text = bindings::toString(L, 2);
    pushObject(L, CCString::create(text), "CCString");
    return 1 + push(L, text);
}

int tolua_Cocos2d_CCString_createWithContentsOfFile00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCString").text().end()) return args.raise("createWithContentsOfFile");
    return pushObject(L, CCString::createWithContentsOfFile(bindings::toText(L, 2)), "CCString");
}

// createWithData(bytes, length): the first length bytes of the string (all
// of them when length is larger), up to the first zero byte.
int tolua_Cocos2d_CCString_createWithData00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCString").text().number().end()) return args.raise("createWithData");
    size_t size = 0;
    const char* data = lua_tolstring(L, 2, &size);
    const uint32_t length = bindings::toUInt32(L, 3);
    if (length < size) size = length;
    return pushObject(L, CCString::createWithData(reinterpret_cast<const unsigned char*>(data), size), "CCString");
}

BIND_GET(CCString, "const CCString", intValue)

BIND_GET(CCString, "const CCString", uintValue)

BIND_GET(CCString, "const CCString", floatValue)

BIND_GET(CCString, "const CCString", doubleValue)

BIND_GET(CCString, "const CCString", boolValue)

BIND_GET(CCString, "const CCString", getCString)

BIND_GET(CCString, "const CCString", length)

int tolua_Cocos2d_CCString_compare00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCString").text().end()) return args.raise("compare");
    const CCString* self = toSelf<const CCString>(L, "compare");
    const char* other = bindings::toText(L, 2);
    return push(L, self->compare(other ? other : ""));
}

// ---- CCArray ----

BIND_CREATE(CCArray)

int tolua_Cocos2d_CCArray_createWithCapacity00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCArray").number().end()) return args.raise("createWithCapacity");
    const unsigned int capacity = bindings::toUInt32(L, 2);
    return pushObject(L, CCArray::createWithCapacity(capacity), "CCArray");
}

BIND_GET(CCArray, "const CCArray", count)

int tolua_Cocos2d_CCArray_objectAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCArray").number().end()) return args.raise("objectAtIndex");
    const CCArray* self = toSelf<const CCArray>(L, "objectAtIndex");
    return pushObject(L, self->objectAtIndex(bindings::toUInt32(L, 2)), "CCObject");
}

int tolua_Cocos2d_CCArray_lastObject00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCArray").end()) return args.raise("lastObject");
    return pushObject(L, toSelf<const CCArray>(L, "lastObject")->lastObject(), "CCObject");
}

int tolua_Cocos2d_CCArray_indexOfObject00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCArray").object("CCObject").end()) return args.raise("indexOfObject");
    const CCArray* self = toSelf<const CCArray>(L, "indexOfObject");
    return push(L, self->indexOfObject(bindings::toObject<CCObject>(L, 2)));
}

int tolua_Cocos2d_CCArray_containsObject00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCArray").object("CCObject").end()) return args.raise("containsObject");
    const CCArray* self = toSelf<const CCArray>(L, "containsObject");
    return push(L, self->containsObject(bindings::toObject<CCObject>(L, 2)));
}

int tolua_Cocos2d_CCArray_addObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").object("CCObject").end()) return args.raise("addObject");
    CCArray* self = toSelf<CCArray>(L, "addObject");
    if (CCObject* obj = bindings::toObject<CCObject>(L, 2)) self->addObject(obj);
    return 0;
}

int tolua_Cocos2d_CCArray_insertObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").object("CCObject").number().end()) return args.raise("insertObject");
    CCArray* self = toSelf<CCArray>(L, "insertObject");
    CCObject* obj = bindings::toObject<CCObject>(L, 2);
    const unsigned int index = bindings::toUInt32(L, 3);
    if (obj && index <= self->count()) self->insertObject(obj, index);
    return 0;
}

int tolua_Cocos2d_CCArray_removeObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").object("CCObject").optBoolean().end()) return args.raise("removeObject");
    CCArray* self = toSelf<CCArray>(L, "removeObject");
    self->removeObject(bindings::toObject<CCObject>(L, 2), bindings::toBool(L, 3, true));
    return 0;
}

int tolua_Cocos2d_CCArray_removeObjectAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").number().optBoolean().end()) return args.raise("removeObjectAtIndex");
    CCArray* self = toSelf<CCArray>(L, "removeObjectAtIndex");
    const unsigned int index = bindings::toUInt32(L, 2);
    if (index < self->count()) self->removeObjectAtIndex(index, bindings::toBool(L, 3, true));
    return 0;
}

int tolua_Cocos2d_CCArray_removeLastObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").optBoolean().end()) return args.raise("removeLastObject");
    CCArray* self = toSelf<CCArray>(L, "removeLastObject");
    if (self->count() > 0) self->removeLastObject(bindings::toBool(L, 2, true));
    return 0;
}

BIND_CALL(CCArray, removeAllObjects)

int tolua_Cocos2d_CCArray_createWithObject00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCArray").object("CCObject").end()) return args.raise("createWithObject");
    CCObject* object = bindings::toObject<CCObject>(L, 2);
    return pushObject(L, object ? CCArray::createWithObject(object) : CCArray::create(), "CCArray");
}

int tolua_Cocos2d_CCArray_createWithArray00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCArray").object("CCArray").end()) return args.raise("createWithArray");
    CCArray* other = bindings::toObject<CCArray>(L, 2);
    return pushObject(L, other ? CCArray::createWithArray(other) : CCArray::create(), "CCArray");
}

int tolua_Cocos2d_CCArray_createWithContentsOfFile00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCArray").text().end()) return args.raise("createWithContentsOfFile");
    return pushObject(L, CCArray::createWithContentsOfFile(bindings::toText(L, 2)), "CCArray");
}

BIND_GET(CCArray, "const CCArray", capacity)

int tolua_Cocos2d_CCArray_randomObject00(lua_State* L) {
    Args args(L);
    if (!args.self("const CCArray").end()) return args.raise("randomObject");
    return pushObject(L, toSelf<const CCArray>(L, "randomObject")->randomObject(), "CCObject");
}

int tolua_Cocos2d_CCArray_isEqualToArray00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").object("CCArray").end()) return args.raise("isEqualToArray");
    CCArray* other = bindings::toObject<CCArray>(L, 2);
    return push(L, other != nullptr && toSelf<CCArray>(L, "isEqualToArray")->isEqualToArray(other));
}

// The array methods that take another array (which may be the array
// itself); nil does nothing.
#define ARRAY_WITH_ARRAY(method)                                                        \
    int tolua_Cocos2d_CCArray_##method##00(lua_State* L) {                              \
        Args args(L);                                                                   \
        if (!args.self("CCArray").object("CCArray").end()) return args.raise(#method);  \
        CCArray* self = toSelf<CCArray>(L, #method);                                    \
        if (CCArray* other = bindings::toObject<CCArray>(L, 2)) self->method(other);   \
        return 0;                                                                       \
    }
ARRAY_WITH_ARRAY(addObjectsFromArray)
ARRAY_WITH_ARRAY(removeObjectsInArray)
#undef ARRAY_WITH_ARRAY

int tolua_Cocos2d_CCArray_fastRemoveObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").object("CCObject").end()) return args.raise("fastRemoveObject");
    CCArray* self = toSelf<CCArray>(L, "fastRemoveObject");
    if (CCObject* object = bindings::toObject<CCObject>(L, 2)) self->fastRemoveObject(object);
    return 0;
}

int tolua_Cocos2d_CCArray_fastRemoveObjectAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").number().end()) return args.raise("fastRemoveObjectAtIndex");
    toSelf<CCArray>(L, "fastRemoveObjectAtIndex")->fastRemoveObjectAtIndex(bindings::toUInt32(L, 2));
    return 0;
}

int tolua_Cocos2d_CCArray_exchangeObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").object("CCObject").object("CCObject").end()) return args.raise("exchangeObject");
    CCArray* self = toSelf<CCArray>(L, "exchangeObject");
    CCObject* a = bindings::toObject<CCObject>(L, 2);
    CCObject* b = bindings::toObject<CCObject>(L, 3);
    if (a && b) self->exchangeObject(a, b);
    return 0;
}

int tolua_Cocos2d_CCArray_exchangeObjectAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").number().number().end()) return args.raise("exchangeObjectAtIndex");
    CCArray* self = toSelf<CCArray>(L, "exchangeObjectAtIndex");
    self->exchangeObjectAtIndex(bindings::toUInt32(L, 2), bindings::toUInt32(L, 3));
    return 0;
}

// The array always releases the object it gives up: a script has no way
// to release it afterwards, so keeping it would only leak it.
int tolua_Cocos2d_CCArray_replaceObjectAtIndex00(lua_State* L) {
    Args args(L);
    if (!args.self("CCArray").number().object("CCObject").optBoolean().end()) {
        return args.raise("replaceObjectAtIndex");
    }
    CCArray* self = toSelf<CCArray>(L, "replaceObjectAtIndex");
    self->replaceObjectAtIndex(bindings::toUInt32(L, 2), bindings::toObject<CCObject>(L, 3), true);
    return 0;
}

BIND_CALL(CCArray, reverseObjects)
BIND_CALL(CCArray, reduceMemoryFootprint)

// ---- CCDictionary ----

BIND_CREATE(CCDictionary)

BIND_GET(CCDictionary, "const CCDictionary", count)

int tolua_Cocos2d_CCDictionary_allKeys00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").end()) return args.raise("allKeys");
    return pushObject(L, toSelf<CCDictionary>(L, "allKeys")->allKeys(), "CCArray");
}

int tolua_Cocos2d_CCDictionary_objectForKey00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").text().end()) return args.raise("objectForKey");
    CCDictionary* self = toSelf<CCDictionary>(L, "objectForKey");
    const std::string key = bindings::toString(L, 2);
    pushObject(L, self->objectForKey(key), "CCObject");
    return 1 + push(L, key);
}

int tolua_Cocos2d_CCDictionary_objectForKey01(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").number().end()) return tolua_Cocos2d_CCDictionary_objectForKey00(L);
    CCDictionary* self = toSelf<CCDictionary>(L, "objectForKey");
    return pushObject(L, self->objectForKey(static_cast<intptr_t>(bindings::toInt(L, 2))), "CCObject");
}

int tolua_Cocos2d_CCDictionary_valueForKey00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").text().end()) return args.raise("valueForKey");
    CCDictionary* self = toSelf<CCDictionary>(L, "valueForKey");
    const std::string key = bindings::toString(L, 2);
    pushObject(L, const_cast<CCString*>(self->valueForKey(key)), "const CCString");
    return 1 + push(L, key);
}

int tolua_Cocos2d_CCDictionary_valueForKey01(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").number().end()) return tolua_Cocos2d_CCDictionary_valueForKey00(L);
    CCDictionary* self = toSelf<CCDictionary>(L, "valueForKey");
    const CCString* value = self->valueForKey(static_cast<intptr_t>(bindings::toInt(L, 2)));
    return pushObject(L, const_cast<CCString*>(value), "const CCString");
}

int tolua_Cocos2d_CCDictionary_setObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").object("CCObject").text().end()) return args.raise("setObject");
    CCDictionary* self = toSelf<CCDictionary>(L, "setObject");
    CCObject* obj = bindings::toObject<CCObject>(L, 2);
    const std::string key = bindings::toString(L, 3);
    if (obj) self->setObject(obj, key);
    return push(L, key);
}

int tolua_Cocos2d_CCDictionary_setObject01(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").object("CCObject").number().end()) return tolua_Cocos2d_CCDictionary_setObject00(L);
    CCDictionary* self = toSelf<CCDictionary>(L, "setObject");
    CCObject* obj = bindings::toObject<CCObject>(L, 2);
    if (obj) self->setObject(obj, static_cast<intptr_t>(bindings::toInt(L, 3)));
    return 0;
}

int tolua_Cocos2d_CCDictionary_removeObjectForKey00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").text().end()) return args.raise("removeObjectForKey");
    CCDictionary* self = toSelf<CCDictionary>(L, "removeObjectForKey");
    const std::string key = bindings::toString(L, 2);
    self->removeObjectForKey(key);
    return push(L, key);
}

int tolua_Cocos2d_CCDictionary_removeObjectForKey01(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").number().end()) return tolua_Cocos2d_CCDictionary_removeObjectForKey00(L);
    toSelf<CCDictionary>(L, "removeObjectForKey")->removeObjectForKey(static_cast<intptr_t>(bindings::toInt(L, 2)));
    return 0;
}

BIND_CALL(CCDictionary, removeAllObjects)

int tolua_Cocos2d_CCDictionary_allKeysForObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").object("CCObject").end()) return args.raise("allKeysForObject");
    CCDictionary* self = toSelf<CCDictionary>(L, "allKeysForObject");
    return pushObject(L, self->allKeysForObject(bindings::toObject<CCObject>(L, 2)), "CCArray");
}

int tolua_Cocos2d_CCDictionary_removeObjectsForKeys00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").object("CCArray").end()) return args.raise("removeObjectsForKeys");
    CCDictionary* self = toSelf<CCDictionary>(L, "removeObjectsForKeys");
    if (CCArray* keys = bindings::toObject<CCArray>(L, 2)) self->removeObjectsForKeys(keys);
    return 0;
}

int tolua_Cocos2d_CCDictionary_randomObject00(lua_State* L) {
    Args args(L);
    if (!args.self("CCDictionary").end()) return args.raise("randomObject");
    return pushObject(L, toSelf<CCDictionary>(L, "randomObject")->randomObject(), "CCObject");
}

int tolua_Cocos2d_CCDictionary_createWithDictionary00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCDictionary").object("CCDictionary").end()) return args.raise("createWithDictionary");
    CCDictionary* source = bindings::toObject<CCDictionary>(L, 2);
    return pushObject(L, source ? CCDictionary::createWithDictionary(source) : CCDictionary::create(), "CCDictionary");
}

int tolua_Cocos2d_CCDictionary_createWithContentsOfFile00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCDictionary").text().end()) return args.raise("createWithContentsOfFile");
    return pushObject(L, CCDictionary::createWithContentsOfFile(bindings::toText(L, 2)), "CCDictionary");
}

// ---- boxed values ----

int tolua_Cocos2d_CCInteger_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCInteger").number().end()) return args.raise("create");
    return pushObject(L, CCInteger::create(bindings::toInt(L, 2)), "CCInteger");
}

BIND_GET(CCInteger, "const CCInteger", getValue)

int tolua_Cocos2d_CCDouble_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCDouble").number().end()) return args.raise("create");
    return pushObject(L, CCDouble::create(bindings::toNumber(L, 2)), "CCDouble");
}

BIND_GET(CCDouble, "const CCDouble", getValue)

int tolua_Cocos2d_CCBool_create00(lua_State* L) {
    Args args(L);
    if (!args.cls("CCBool").boolean().end()) return args.raise("create");
    return pushObject(L, CCBool::create(bindings::toBool(L, 2)), "CCBool");
}

BIND_GET(CCBool, "const CCBool", getValue)

}  // namespace

namespace bindings {

void openObjectClasses(lua_State* L) {
    bindings::engineClass<CCObject>(L, "CCObject", "");
    tolua_beginmodule(L, "CCObject");
    tolua_function(L, "release", tolua_Cocos2d_CCObject_release00);
    tolua_function(L, "retain", tolua_Cocos2d_CCObject_retain00);
    tolua_function(L, "isSingleReference", tolua_Cocos2d_CCObject_isSingleReference00);
    tolua_function(L, "retainCount", tolua_Cocos2d_CCObject_retainCount00);
    tolua_function(L, "isEqual", tolua_Cocos2d_CCObject_isEqual00);
    tolua_function(L, "autorelease", tolua_Cocos2d_CCObject_autorelease00);
    tolua_endmodule(L);

    bindings::engineClass<CCString>(L, "CCString", "CCObject");
    tolua_beginmodule(L, "CCString");
    tolua_function(L, "intValue", tolua_Cocos2d_CCString_intValue00);
    tolua_function(L, "uintValue", tolua_Cocos2d_CCString_uintValue00);
    tolua_function(L, "floatValue", tolua_Cocos2d_CCString_floatValue00);
    tolua_function(L, "doubleValue", tolua_Cocos2d_CCString_doubleValue00);
    tolua_function(L, "boolValue", tolua_Cocos2d_CCString_boolValue00);
    tolua_function(L, "getCString", tolua_Cocos2d_CCString_getCString00);
    tolua_function(L, "length", tolua_Cocos2d_CCString_length00);
    tolua_function(L, "compare", tolua_Cocos2d_CCString_compare00);
    tolua_function(L, "create", tolua_Cocos2d_CCString_create00);
    tolua_function(L, "createWithContentsOfFile", tolua_Cocos2d_CCString_createWithContentsOfFile00);
    REG(CCString, createWithData);
    tolua_endmodule(L);

    bindings::engineClass<CCArray>(L, "CCArray", "CCObject");
    tolua_beginmodule(L, "CCArray");
    tolua_function(L, "create", tolua_Cocos2d_CCArray_create00);
    tolua_function(L, "createWithCapacity", tolua_Cocos2d_CCArray_createWithCapacity00);
    tolua_function(L, "count", tolua_Cocos2d_CCArray_count00);
    tolua_function(L, "indexOfObject", tolua_Cocos2d_CCArray_indexOfObject00);
    tolua_function(L, "objectAtIndex", tolua_Cocos2d_CCArray_objectAtIndex00);
    tolua_function(L, "lastObject", tolua_Cocos2d_CCArray_lastObject00);
    tolua_function(L, "containsObject", tolua_Cocos2d_CCArray_containsObject00);
    tolua_function(L, "addObject", tolua_Cocos2d_CCArray_addObject00);
    tolua_function(L, "insertObject", tolua_Cocos2d_CCArray_insertObject00);
    tolua_function(L, "removeLastObject", tolua_Cocos2d_CCArray_removeLastObject00);
    tolua_function(L, "removeObject", tolua_Cocos2d_CCArray_removeObject00);
    tolua_function(L, "removeObjectAtIndex", tolua_Cocos2d_CCArray_removeObjectAtIndex00);
    tolua_function(L, "removeAllObjects", tolua_Cocos2d_CCArray_removeAllObjects00);
    REG(CCArray, createWithObject);
    REG(CCArray, createWithArray);
    REG(CCArray, createWithContentsOfFile);
    REG(CCArray, capacity);
    REG(CCArray, randomObject);
    REG(CCArray, isEqualToArray);
    REG(CCArray, addObjectsFromArray);
    REG(CCArray, removeObjectsInArray);
    REG(CCArray, fastRemoveObject);
    REG(CCArray, fastRemoveObjectAtIndex);
    REG(CCArray, exchangeObject);
    REG(CCArray, exchangeObjectAtIndex);
    REG(CCArray, replaceObjectAtIndex);
    REG(CCArray, reverseObjects);
    REG(CCArray, reduceMemoryFootprint);
    tolua_endmodule(L);

    bindings::engineClass<CCDictionary>(L, "CCDictionary", "CCObject");
    tolua_beginmodule(L, "CCDictionary");
    tolua_function(L, "count", tolua_Cocos2d_CCDictionary_count00);
    tolua_function(L, "allKeys", tolua_Cocos2d_CCDictionary_allKeys00);
    tolua_function(L, "objectForKey", tolua_Cocos2d_CCDictionary_objectForKey00);
    tolua_function(L, "objectForKey", tolua_Cocos2d_CCDictionary_objectForKey01);
    tolua_function(L, "valueForKey", tolua_Cocos2d_CCDictionary_valueForKey00);
    tolua_function(L, "valueForKey", tolua_Cocos2d_CCDictionary_valueForKey01);
    tolua_function(L, "setObject", tolua_Cocos2d_CCDictionary_setObject00);
    tolua_function(L, "setObject", tolua_Cocos2d_CCDictionary_setObject01);
    tolua_function(L, "removeObjectForKey", tolua_Cocos2d_CCDictionary_removeObjectForKey00);
    tolua_function(L, "removeObjectForKey", tolua_Cocos2d_CCDictionary_removeObjectForKey01);
    tolua_function(L, "removeAllObjects", tolua_Cocos2d_CCDictionary_removeAllObjects00);
    tolua_function(L, "create", tolua_Cocos2d_CCDictionary_create00);
    REG(CCDictionary, allKeysForObject);
    REG(CCDictionary, removeObjectsForKeys);
    REG(CCDictionary, randomObject);
    REG(CCDictionary, createWithDictionary);
    REG(CCDictionary, createWithContentsOfFile);
    tolua_endmodule(L);

    bindings::engineClass<CCInteger>(L, "CCInteger", "CCObject");
    tolua_beginmodule(L, "CCInteger");
    tolua_function(L, "getValue", tolua_Cocos2d_CCInteger_getValue00);
    tolua_function(L, "create", tolua_Cocos2d_CCInteger_create00);
    tolua_endmodule(L);

    bindings::engineClass<CCDouble>(L, "CCDouble", "CCObject");
    tolua_beginmodule(L, "CCDouble");
    tolua_function(L, "getValue", tolua_Cocos2d_CCDouble_getValue00);
    tolua_function(L, "create", tolua_Cocos2d_CCDouble_create00);
    tolua_endmodule(L);

    bindings::engineClass<CCBool>(L, "CCBool", "CCObject");
    tolua_beginmodule(L, "CCBool");
    tolua_function(L, "getValue", tolua_Cocos2d_CCBool_getValue00);
    tolua_function(L, "create", tolua_Cocos2d_CCBool_create00);
    tolua_endmodule(L);
}

}  // namespace bindings
