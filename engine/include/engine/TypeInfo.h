// The engine's type-id interface: a class answers a hash of its type name.
#pragma once

namespace cocos2d {

// A 31-multiplier hash of the text (0 for null).
long getHashCodeByString(const char* key);

class TypeInfo {
public:
    virtual ~TypeInfo() = default;
    virtual long getClassTypeInfo() = 0;
};

}  // namespace cocos2d
