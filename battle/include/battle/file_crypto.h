// The battle library's own decrypting file reader, separate from the host's:
// it has its own key and sign and reads under the battle working path.
#pragma once

#include <memory>

#include "crypto/xxtea.h"

namespace CorvaneBattle {

class CCFileCrypto {
public:
    static CCFileCrypto* sharedFileCrypto();

    // Drops the stored key and sign, then stores copies of both and enables
    // decryption only when all four arguments are non-null and non-zero.
    // Returns whether it did.
    bool setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength);

    // Frees the key and sign and disables decryption (an enabled reader
    // without a key would decrypt with an empty key).
    void cleanupXXTEAKeyAndSign();

    bool isEnabled() const { return m_keys.enabled(); }

    // The file's bytes under the working path; a signed file is decrypted.
    // Null with *size 0 when there is no data or the body does not decrypt.
    // The caller releases the buffer with delete[].
    unsigned char* getFileData(const char* name, const char* mode, unsigned long* size);

private:
    static std::unique_ptr<CCFileCrypto> s_sharedFileCrypto;
    crypto::KeyAndSign m_keys;
};

}  // namespace CorvaneBattle
