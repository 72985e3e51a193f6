// Property lists (XML form) read into engine containers. Numbers and booleans
// become CCString ("1"/"0" for booleans); dates and data are left out.
#pragma once

#include <cstddef>

namespace cocos2d {

class CCArray;
class CCDictionary;

// The root dictionary, owned by the caller (reference count 1); null when
// the bytes are not a property list whose root is a dictionary.
CCDictionary* plistDictionaryFromData(const unsigned char* data, size_t length);
// The same for a root array.
CCArray* plistArrayFromData(const unsigned char* data, size_t length);

}  // namespace cocos2d
