// Reads values out of parsed editor JSON (the armature export here, the layout
// files later) with a default for every key that is missing or holds the wrong
// type: none of these calls fails on any input. Strings and values returned
// point into the document and live as long as it does.
#pragma once

#include <rapidjson/document.h>

namespace cocos2d {
namespace extension {

class DictionaryHelper {
public:
    static DictionaryHelper* shareHelper();
    // The helper keeps no state beyond the indexed object below; kept for
    // callers written against the engine.
    static void purgeDictionaryHelper() {}

    // While one lives, look-ups of keys in its object go through a hash index
    // built once, instead of a walk over the members each time: the layout
    // reader asks each widget's options for dozens of keys. Scopes nest; the
    // object must outlive the scope. Main thread only, as the readers are.
    class IndexedObject {
    public:
        explicit IndexedObject(const rapidjson::Value& object);
        ~IndexedObject();
        IndexedObject(const IndexedObject&) = delete;
        IndexedObject& operator=(const IndexedObject&) = delete;

        // The member under a key of the given length, or null.
        const rapidjson::Value* find(const char* key, size_t length, unsigned hash) const;
        const rapidjson::Value* object() const { return m_object; }

    private:
        static constexpr int kSlots = 128;  // objects of up to 96 members are indexed
        const rapidjson::Value* m_object = nullptr;
        IndexedObject* m_previous = nullptr;
        unsigned short m_slots[kSlots] = {};  // member index + 1, 0 for empty
    };
    // Per thread: exports are also read by workers.
    static thread_local IndexedObject* s_indexed;

    // The object under key (or at idx of the array under key, or at idx of
    // root); a null value when it is missing or not an object.
    const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, const char* key);
    const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, const char* key, int idx);
    const rapidjson::Value& getSubDictionary_json(const rapidjson::Value& root, int idx);

    // Numbers are truncated toward zero and clamped to 32 bits.
    int getIntValue_json(const rapidjson::Value& root, const char* key, int def = 0);
    // Numbers beyond the float range are clamped to it.
    float getFloatValue_json(const rapidjson::Value& root, const char* key, float def = 0.0f);
    // true or false, or a number (non-zero is true).
    bool getBooleanValue_json(const rapidjson::Value& root, const char* key, bool def = false);
    const char* getStringValue_json(const rapidjson::Value& root, const char* key, const char* def = nullptr);
    // The size of the array under key.
    int getArrayCount_json(const rapidjson::Value& root, const char* key, int def = 0);

    int getIntValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx, int def = 0);
    float getFloatValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx, float def = 0.0f);
    bool getBoolValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx, bool def = false);
    const char* getStringValueFromArray_json(const rapidjson::Value& root, const char* arrayKey, int idx,
                                             const char* def = nullptr);
    // The object at idx of the array under key; a null value otherwise.
    const rapidjson::Value& getDictionaryFromArray_json(const rapidjson::Value& root, const char* key, int idx);

    // root is not null / root is an object with key / root is an array
    // longer than index.
    bool checkObjectExist_json(const rapidjson::Value& root);
    bool checkObjectExist_json(const rapidjson::Value& root, const char* key);
    bool checkObjectExist_json(const rapidjson::Value& root, int index);
};

#define DICTOOL ::cocos2d::extension::DictionaryHelper::shareHelper()

}  // namespace extension
}  // namespace cocos2d
