// The decrypting file reader: reads a file along the search paths and, when
// decryption is enabled and the file starts with the sign, returns the
// decrypted body instead. Files without the sign are returned unchanged.
#pragma once

#include <vector>

#include "crypto/xxtea.h"
#include "engine/TypeInfo.h"

namespace cocos2d {

class CCFileCrypto : public TypeInfo {
public:
    static CCFileCrypto* sharedFileCrypto();

    long getClassTypeInfo() override;

    // Drops the stored pair, then stores copies and enables decryption only
    // when all four arguments are non-null and non-zero; otherwise decryption
    // is disabled.
    void setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength);
    // Frees the copies and disables decryption (an enabled reader without a
    // key would decrypt signed files with an empty key).
    void cleanupXXTEAKeyAndSign();

    // The file's bytes, decrypted when encrypted; release with delete[].
    // Null when the file is missing or empty (*size is then not written), and
    // null with *size 0 for a signed file whose body does not decrypt.
    // size may be null.
    unsigned char* getFileData(const char* fileName, const char* mode, unsigned long* size);

    bool isEnabled() const { return m_keyAndSign.enabled(); }
    // A copy of the key and sign, for a reader off the main thread.
    crypto::KeyAndSign getKeyAndSign() const { return m_keyAndSign; }
    // The whole file at a full path, decrypted with that copy when it carries
    // the sign; any thread. False, with one console line, when it is missing,
    // empty, larger than maxBytes (checked before it is read) or does not
    // decrypt.
    static bool readFileWithKey(const char* fullPath, const crypto::KeyAndSign& keyAndSign, unsigned long maxBytes,
                                std::vector<unsigned char>& out);

    static CCFileCrypto* s_sharedFileCrypto;

private:
    CCFileCrypto() = default;
    ~CCFileCrypto() override;

    // The enabled flag and owned copies of the key and sign.
    crypto::KeyAndSign m_keyAndSign;
};

}  // namespace cocos2d
