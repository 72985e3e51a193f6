#include "engine/CCFileCrypto.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "crypto/xxtea.h"
#include "engine/CCFileUtils.h"

namespace cocos2d {

long getHashCodeByString(const char* key) {
    if (!key) {
        return 0;
    }
    unsigned long hash = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p) {
        hash = hash * 31 + *p;
    }
    return static_cast<long>(hash);
}

CCFileCrypto* CCFileCrypto::s_sharedFileCrypto = nullptr;

CCFileCrypto* CCFileCrypto::sharedFileCrypto() {
    if (!s_sharedFileCrypto) {
        s_sharedFileCrypto = new CCFileCrypto();
    }
    return s_sharedFileCrypto;
}

CCFileCrypto::~CCFileCrypto() { cleanupXXTEAKeyAndSign(); }

long CCFileCrypto::getClassTypeInfo() {
    static const long id = getHashCodeByString(typeid(CCFileCrypto).name());
    return id;
}

void CCFileCrypto::setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength) {
    cleanupXXTEAKeyAndSign();
    if (key && keyLength > 0 && sign && signLength > 0) {
        m_xxteaKey = new char[keyLength];
        std::memcpy(m_xxteaKey, key, static_cast<size_t>(keyLength));
        m_xxteaKeyLen = keyLength;
        m_xxteaSign = new char[signLength];
        std::memcpy(m_xxteaSign, sign, static_cast<size_t>(signLength));
        m_xxteaSignLen = signLength;
        m_xxteaEnabled = true;
    }
}

void CCFileCrypto::cleanupXXTEAKeyAndSign() {
    delete[] m_xxteaKey;
    m_xxteaKey = nullptr;
    m_xxteaKeyLen = 0;
    delete[] m_xxteaSign;
    m_xxteaSign = nullptr;
    m_xxteaSignLen = 0;
    m_xxteaEnabled = false;
}

unsigned char* CCFileCrypto::getFileData(const char* fileName, const char* mode, unsigned long* size) {
    unsigned long length = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(fileName, mode, &length);
    if (!data || length == 0) {
        delete[] data;
        return nullptr;
    }
    unsigned char* result = data;
    unsigned long resultLength = length;
    if (m_xxteaEnabled && m_xxteaKey &&
        crypto::hasSign(data, length, reinterpret_cast<const unsigned char*>(m_xxteaSign),
                        static_cast<size_t>(m_xxteaSignLen))) {
        const unsigned long bodyLength = length - static_cast<unsigned long>(m_xxteaSignLen);
        unsigned int plainLength = 0;
        unsigned char* plain = nullptr;
        if (bodyLength <= 0xFFFFFFFFul) {
            plain = xxtea_decrypt(data + m_xxteaSignLen, static_cast<unsigned int>(bodyLength),
                                  reinterpret_cast<unsigned char*>(m_xxteaKey),
                                  static_cast<unsigned int>(m_xxteaKeyLen), &plainLength);
        }
        delete[] data;
        if (!plain || plainLength == 0) {
            delete[] plain;
            std::printf("no xxtea decode from %s\n", fileName ? fileName : "");
            std::fflush(stdout);
            result = nullptr;
            resultLength = 0;
        } else {
            result = plain;
            resultLength = plainLength;
        }
    }
    if (size) {
        *size = resultLength;
    }
    return result;
}

}  // namespace cocos2d
