// Named values a scene object carries: ints, floats, bools and strings by
// key, set by code or read from an attribute file (a JSON object whose
// members are numbers, booleans or strings).
#pragma once

#include <map>
#include <string>

#include "engine/CCComponent.h"

namespace cocos2d {
namespace extension {

class CCComAttribute : public CCComponent {
public:
    CCComAttribute();
    ~CCComAttribute() override;
    static CCComAttribute* create();

    bool init() override;
    // r is a SceneComponentData: reads the attribute file the component
    // names, if any.
    bool serialize(void* r) override;

    void setInt(const char* key, int value);
    void setFloat(const char* key, float value);
    void setBool(const char* key, bool value);
    void setCString(const char* key, const char* value);

    // The value under key, or def when there is none or it is of another
    // kind (ints and floats read as one another, truncated toward zero and
    // clamped to the int range).
    int getInt(const char* key, int def = 0) const;
    float getFloat(const char* key, float def = 0.0f) const;
    bool getBool(const char* key, bool def = false) const;
    // Lives until the key is set again or the component goes.
    const char* getCString(const char* key, const char* def = nullptr) const;

    // Adds the members of a JSON attribute file (through the search paths)
    // to the values; false, with one console line, when it cannot be read.
    // Members that are objects, arrays or null are skipped.
    bool parse(const std::string& jsonPath);

    // Takes every value of another (the reader gives each object naming an
    // attribute file it has read already that file's values this way).
    void copyValuesFrom(const CCComAttribute& other) { m_values = other.m_values; }

    // Limits on what a file may bring.
    static constexpr unsigned long kMaxFileBytes = 1ul << 20;
    static constexpr size_t kMaxValues = 4096;
    static constexpr size_t kMaxTextBytes = 64 * 1024;

private:
    struct Value {
        enum Kind { Number, Boolean, Text } kind = Number;
        double number = 0;
        bool boolean = false;
        std::string text;
    };
    bool store(const std::string& key, Value value);

    std::map<std::string, Value> m_values;
};

}  // namespace extension
}  // namespace cocos2d
