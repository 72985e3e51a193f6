#include "engine/studio/DictionaryHelper.h"

#include <cfloat>
#include <cstring>

#include "engine/ccNumber.h"

namespace cocos2d {
namespace extension {
namespace {

const rapidjson::Value& nullValue() {
    static const rapidjson::Value value;
    return value;
}

// FNV-1a over the key, giving its length too.
unsigned hashOf(const char* key, size_t* length) {
    unsigned h = 2166136261u;
    const char* p = key;
    for (; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    *length = static_cast<size_t>(p - key);
    return h;
}

bool nameIs(const rapidjson::Value& name, const char* key, size_t length) {
    if (name.GetStringLength() != length) return false;
    const char* text = name.GetString();
    return length == 0 || (text[0] == key[0] && std::memcmp(text, key, length) == 0);
}

// The member under key, or null when root is not an object or lacks it.
const rapidjson::Value* member(const rapidjson::Value& root, const char* key) {
    if (!key || !root.IsObject()) {
        return nullptr;
    }
    const DictionaryHelper::IndexedObject* indexed = DictionaryHelper::s_indexed;
    if (indexed && indexed->object() == &root) {
        size_t length = 0;
        const unsigned hash = hashOf(key, &length);
        return indexed->find(key, length, hash);
    }
    // The first byte is compared before the rest, which spares most
    // whole-name compares among keys of one length ("colorR", "scaleX").
    const size_t length = std::strlen(key);
    for (auto it = root.MemberBegin(); it != root.MemberEnd(); ++it) {
        if (nameIs(it->name, key, length)) return &it->value;
    }
    return nullptr;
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

thread_local DictionaryHelper::IndexedObject* DictionaryHelper::s_indexed = nullptr;

DictionaryHelper::IndexedObject::IndexedObject(const rapidjson::Value& object) : m_previous(s_indexed) {
    if (!object.IsObject() || object.MemberCount() > kSlots * 3 / 4) return;  // looked up the plain way
    unsigned index = 0;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it, ++index) {
        if (!it->name.IsString()) continue;
        size_t length = 0;
        unsigned slot = hashOf(it->name.GetString(), &length) % kSlots;
        // A name holding a 0 byte hashes short; it stays out and is never found.
        if (length != it->name.GetStringLength()) continue;
        while (m_slots[slot] != 0) {
            // A repeated name keeps its first member, as the plain walk finds.
            if (nameIs((object.MemberBegin() + (m_slots[slot] - 1))->name, it->name.GetString(), length)) break;
            slot = (slot + 1) % kSlots;
        }
        if (m_slots[slot] == 0) m_slots[slot] = static_cast<unsigned short>(index + 1);
    }
    m_object = &object;
    s_indexed = this;
}

DictionaryHelper::IndexedObject::~IndexedObject() {
    if (m_object) s_indexed = m_previous;
}

const rapidjson::Value* DictionaryHelper::IndexedObject::find(const char* key, size_t length, unsigned hash) const {
    for (unsigned slot = hash % kSlots; m_slots[slot] != 0; slot = (slot + 1) % kSlots) {
        const auto& entry = *(m_object->MemberBegin() + (m_slots[slot] - 1));
        if (nameIs(entry.name, key, length)) return &entry.value;
    }
    return nullptr;
}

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
