#include "engine/studio/DictionaryHelper.h"

#include <cfloat>

#include "engine/ccNumber.h"

namespace cocos2d {
namespace extension {
namespace {

const rapidjson::Value& nullValue() {
    static const rapidjson::Value value;
    return value;
}

// The member under key, or null when root is not an object or lacks it.
const rapidjson::Value* member(const rapidjson::Value& root, const char* key) {
    if (!key || !root.IsObject()) {
        return nullptr;
    }
    const auto it = root.FindMember(key);
    return it == root.MemberEnd() ? nullptr : &it->value;
}

// The element at idx, or null when v is not an array that long.
const rapidjson::Value* element(const rapidjson::Value* v, int idx) {
    if (!v || !v->IsArray() || idx < 0 || static_cast<rapidjson::SizeType>(idx) >= v->Size()) {
        return nullptr;
    }
    return &(*v)[static_cast<rapidjson::SizeType>(idx)];
}

const rapidjson::Value& objectOrNull(const rapidjson::Value* v) { return v && v->IsObject() ? *v : nullValue(); }

int intOf(const rapidjson::Value* v, int def) {
    if (!v || !v->IsNumber()) {
        return def;
    }
    return v->IsInt() ? v->GetInt() : luaNumberToInt(v->GetDouble());
}

float floatOf(const rapidjson::Value* v, float def) {
    if (!v || !v->IsNumber()) {
        return def;
    }
    const double d = v->GetDouble();
    if (d > FLT_MAX) {
        return FLT_MAX;
    }
    if (d < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(d);
}

bool boolOf(const rapidjson::Value* v, bool def) {
    if (v && v->IsBool()) {
        return v->GetBool();
    }
    if (v && v->IsNumber()) {
        return v->GetDouble() != 0;
    }
    return def;
}

const char* stringOf(const rapidjson::Value* v, const char* def) { return v && v->IsString() ? v->GetString() : def; }

}  // namespace

DictionaryHelper* DictionaryHelper::shareHelper() {
    static DictionaryHelper helper;
    return &helper;
}

const rapidjson::Value& DictionaryHelper::getSubDictionary_json(const rapidjson::Value& root, const char* key) {
    return objectOrNull(member(root, key));
}

const rapidjson::Value& DictionaryHelper::getSubDictionary_json(const rapidjson::Value& root, const char* key,
                                                                int idx) {
    return objectOrNull(element(member(root, key), idx));
}

const rapidjson::Value& DictionaryHelper::getSubDictionary_json(const rapidjson::Value& root, int idx) {
    return objectOrNull(element(&root, idx));
}

int DictionaryHelper::getIntValue_json(const rapidjson::Value& root, const char* key, int def) {
    return intOf(member(root, key), def);
}

float DictionaryHelper::getFloatValue_json(const rapidjson::Value& root, const char* key, float def) {
    return floatOf(member(root, key), def);
}

bool DictionaryHelper::getBooleanValue_json(const rapidjson::Value& root, const char* key, bool def) {
    return boolOf(member(root, key), def);
}

const char* DictionaryHelper::getStringValue_json(const rapidjson::Value& root, const char* key, const char* def) {
    return stringOf(member(root, key), def);
}

int DictionaryHelper::getArrayCount_json(const rapidjson::Value& root, const char* key, int def) {
    const rapidjson::Value* v = member(root, key);
    return v && v->IsArray() ? static_cast<int>(v->Size()) : def;
}

int DictionaryHelper::getIntValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx, int def) {
    return intOf(element(member(root, arrayKey), idx), def);
}

float DictionaryHelper::getFloatValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx,
                                                    float def) {
    return floatOf(element(member(root, arrayKey), idx), def);
}

bool DictionaryHelper::getBoolValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx,
                                                  bool def) {
    return boolOf(element(member(root, arrayKey), idx), def);
}

const char* DictionaryHelper::getStringValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx,
                                                           const char* def) {
    return stringOf(element(member(root, arrayKey), idx), def);
}

const rapidjson::Value& DictionaryHelper::getDictionaryFromArray_json(const rapidjson::Value& root, const char* key,
                                                                      int idx) {
    return objectOrNull(element(member(root, key), idx));
}

bool DictionaryHelper::checkObjectExist_json(const rapidjson::Value& root) { return !root.IsNull(); }

bool DictionaryHelper::checkObjectExist_json(const rapidjson::Value& root, const char* key) {
    return member(root, key) != nullptr;
}

bool DictionaryHelper::checkObjectExist_json(const rapidjson::Value& root, int index) {
    return element(&root, index) != nullptr;
}

}  // namespace extension
}  // namespace cocos2d
