#include "engine/CCFileCrypto.h"

#include <sys/stat.h>

#include <cstdio>
#include <typeinfo>

#include "crypto/xxtea.h"
#include "engine/CCFileUtils.h"
#include "platform/image_codecs.h"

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

CCFileCrypto::~CCFileCrypto() = default;

long CCFileCrypto::getClassTypeInfo() {
    static const long id = getHashCodeByString(typeid(CCFileCrypto).name());
    return id;
}

void CCFileCrypto::setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength) {
    m_keyAndSign.set(key, keyLength, sign, signLength);
}

void CCFileCrypto::cleanupXXTEAKeyAndSign() { m_keyAndSign.cleanup(); }

unsigned char* CCFileCrypto::getFileData(const char* fileName, const char* mode, unsigned long* size) {
    unsigned long length = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(fileName, mode, &length);
    if (!data || length == 0) {
        delete[] data;
        return nullptr;
    }
    unsigned char* result = data;
    unsigned long resultLength = length;
    unsigned char* plain = nullptr;
    unsigned long plainLength = 0;
    switch (m_keyAndSign.decode(data, length, &plain, &plainLength)) {
        case crypto::KeyAndSign::Outcome::Plain:
            break;
        case crypto::KeyAndSign::Outcome::Decrypted:
            delete[] data;
            result = plain;
            resultLength = plainLength;
            break;
        case crypto::KeyAndSign::Outcome::Undecodable:
            delete[] data;
            std::printf("no xxtea decode from %s\n", fileName ? fileName : "");
            std::fflush(stdout);
            result = nullptr;
            resultLength = 0;
            break;
    }
    if (size) {
        *size = resultLength;
    }
    return result;
}

bool CCFileCrypto::readFileWithKey(const char* fullPath, const crypto::KeyAndSign& keyAndSign, unsigned long maxBytes,
                                   std::vector<unsigned char>& out) {
    out.clear();
    struct stat st {};
    if (!fullPath || stat(fullPath, &st) != 0 || !S_ISREG(st.st_mode)) {
        CCLog("cocos2d: cannot read %s: no such file", fullPath ? fullPath : "(null)");
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        CCLog("cocos2d: cannot read %s: %lld bytes, more than the %lu allowed", fullPath,
              static_cast<long long>(st.st_size), maxBytes);
        return false;
    }
    return detail::readFileDecrypted(fullPath, keyAndSign, out);
}

}  // namespace cocos2d
