// An immutable-by-convention text object with numeric conversions.
#pragma once

#include <cstdarg>
#include <string>

#include "engine/CCObject.h"

namespace cocos2d {

class CCString : public CCObject {
public:
    CCString() = default;
    explicit CCString(const char* str) : m_sString(str ? str : "") {}
    explicit CCString(const std::string& str) : m_sString(str) {}
    CCString(const CCString& str) : CCObject(), m_sString(str.m_sString) {}
    CCString& operator=(const CCString& other) {
        m_sString = other.m_sString;
        return *this;
    }

    bool initWithFormatAndValist(const char* format, va_list ap);
    bool initWithFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The leading decimal integer (after blanks, with an optional sign),
    // clamped to the int range; 0 when there is none.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for the empty text, "0" and "false"; true otherwise.
    bool boolValue() const;

    const char* getCString() const { return m_sString.c_str(); }
    unsigned int length() const { return static_cast<unsigned int>(m_sString.length()); }
    int compare(const char* str) const;

    CCObject* copyWithZone(CCZone* pZone) override;
    bool isEqual(const CCObject* pObject) override;

    // Autoreleased factories.
    static CCString* create(const std::string& str);
    static CCString* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static CCString* createWithData(const unsigned char* pData, unsigned long nLen);
    // The text of a file found along the search paths (read plain); null when
    // it cannot be read.
    static CCString* createWithContentsOfFile(const char* pszFileName);

    std::string m_sString;
};

#define CCStringMake(str) ::cocos2d::CCString::create(str)
#define ccs CCStringMake

}  // namespace cocos2d
