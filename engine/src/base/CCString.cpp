#include "engine/CCString.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/CCFileUtils.h"

namespace cocos2d {

bool CCString::initWithFormatAndValist(const char* format, va_list ap) {
    if (!format) {
        m_sString.clear();
        return false;
    }
    va_list copy;
    va_copy(copy, ap);
    const int needed = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        m_sString.clear();
        return false;
    }
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    vsnprintf(buffer.data(), buffer.size(), format, ap);
    m_sString.assign(buffer.data(), static_cast<size_t>(needed));
    return true;
}

bool CCString::initWithFormat(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const bool ok = initWithFormatAndValist(format, ap);
    va_end(ap);
    return ok;
}

int CCString::intValue() const {
    if (m_sString.empty()) {
        return 0;
    }
    errno = 0;
    const long long v = std::strtoll(m_sString.c_str(), nullptr, 10);
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

unsigned int CCString::uintValue() const {
    if (m_sString.empty()) {
        return 0;
    }
    const long long v = std::strtoll(m_sString.c_str(), nullptr, 10);
    // As a C conversion of the integer to unsigned: negative values wrap.
    return static_cast<unsigned int>(v);
}

float CCString::floatValue() const { return m_sString.empty() ? 0.0f : std::strtof(m_sString.c_str(), nullptr); }

double CCString::doubleValue() const { return m_sString.empty() ? 0.0 : std::strtod(m_sString.c_str(), nullptr); }

bool CCString::boolValue() const { return !(m_sString.empty() || m_sString == "0" || m_sString == "false"); }

int CCString::compare(const char* str) const { return std::strcmp(getCString(), str ? str : ""); }

CCObject* CCString::copyWithZone(CCZone* pZone) {
    CC_UNUSED_PARAM(pZone);
    return new CCString(m_sString);
}

bool CCString::isEqual(const CCObject* pObject) {
    const CCString* other = dynamic_cast<const CCString*>(pObject);
    return other && other->m_sString == m_sString;
}

CCString* CCString::create(const std::string& str) {
    CCString* p = new CCString(str);
    p->autorelease();
    return p;
}

CCString* CCString::createWithFormat(const char* format, ...) {
    CCString* p = create("");
    va_list ap;
    va_start(ap, format);
    p->initWithFormatAndValist(format, ap);
    va_end(ap);
    return p;
}

CCString* CCString::createWithData(const unsigned char* pData, unsigned long nLen) {
    if (!pData) {
        return nullptr;
    }
    // The text stops at the first zero byte, as a C text would.
    const void* zero = std::memchr(pData, 0, nLen);
    const size_t length = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - pData) : nLen;
    return create(std::string(reinterpret_cast<const char*>(pData), length));
}

CCString* CCString::createWithContentsOfFile(const char* pszFileName) {
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
    if (!data) {
        return nullptr;
    }
    CCString* result = createWithData(data, size);
    delete[] data;
    return result;
}

}  // namespace cocos2d
