/*
 * Keeps one shared file reader that loads a file and passes it through the XXTEA key and sign held
 * in m_keys. The key and sign must be set before reading for encrypted data to decode. getFileData
 * hands the caller ownership of the returned buffer, either as read or decrypted, with its length
 * in *size; on failure it returns nullptr with *size 0.
 */
#include "battle/file_crypto.h"

#include <cstdio>

#include "battle/base.h"

namespace CorvaneBattle {

std::unique_ptr<CCFileCrypto> CCFileCrypto::s_sharedFileCrypto;

CCFileCrypto* CCFileCrypto::sharedFileCrypto() {
    // Created on first request and kept until program exit.
    if (!s_sharedFileCrypto) s_sharedFileCrypto = std::make_unique<CCFileCrypto>();
    return s_sharedFileCrypto.get();
}

bool CCFileCrypto::setXXTEAKeyAndSign(const char* key, int keyLength, const char* sign, int signLength) {
    return m_keys.set(key, keyLength, sign, signLength);
}

void CCFileCrypto::cleanupXXTEAKeyAndSign() { m_keys.cleanup(); }

unsigned char* CCFileCrypto::getFileData(const char* name, const char* mode, unsigned long* size) {
    unsigned long ignored = 0;
    // A null size pointer is allowed; the length then goes to a local.
    if (!size) size = &ignored;
    unsigned long length = 0;
    std::unique_ptr<unsigned char[]> data(CorvaneBattle::getFileData(name, mode, &length));
    *size = 0;
    if (!data || length == 0) return nullptr;

    unsigned char* decrypted = nullptr;
    unsigned long decryptedLength = 0;
    switch (m_keys.decode(data.get(), length, &decrypted, &decryptedLength)) {
        case crypto::KeyAndSign::Outcome::Plain:
            *size = length;
            // Plain data is handed over as read; release passes ownership to the caller.
            return data.release();
        case crypto::KeyAndSign::Outcome::Decrypted:
            *size = decryptedLength;
            return decrypted;
        // The read buffer is freed by data's destructor and nullptr is returned with *size still
        // 0.
        case crypto::KeyAndSign::Outcome::Undecodable:
            break;
    }
    std::printf("no xxtea decode from %s\n", name);
    return nullptr;
}

}  // namespace CorvaneBattle
