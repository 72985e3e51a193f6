#include "crypto/xxtea.h"

#include <cstring>

namespace crypto {

bool hasSign(const unsigned char* data, std::size_t length, const unsigned char* sign, std::size_t signLength) {
    return data && sign && length >= signLength && std::memcmp(data, sign, signLength) == 0;
}

bool KeyAndSign::set(const char* key, int keyLength, const char* sign, int signLength) {
    cleanup();
    if (key && keyLength > 0 && sign && signLength > 0) {
        key_.assign(key, static_cast<std::size_t>(keyLength));
        sign_.assign(sign, static_cast<std::size_t>(signLength));
        enabled_ = true;
    }
    return enabled_;
}

void KeyAndSign::cleanup() {
    key_.clear();
    sign_.clear();
    enabled_ = false;
}

KeyAndSign::Outcome KeyAndSign::decode(const unsigned char* data, std::size_t length, unsigned char** out,
                                       unsigned long* outLength) const {
    if (!enabled_ || sign_.empty() ||
        !hasSign(data, length, reinterpret_cast<const unsigned char*>(sign_.data()), sign_.size())) {
        return Outcome::Plain;
    }
    unsigned int plain = 0;
    const std::size_t bodyLength = length - sign_.size();
    unsigned char* decrypted = nullptr;
    if (bodyLength <= 0xFFFFFFFFu) {
        decrypted =
            xxtea_decrypt(const_cast<unsigned char*>(data) + sign_.size(), static_cast<unsigned int>(bodyLength),
                          reinterpret_cast<unsigned char*>(const_cast<char*>(key_.data())),
                          static_cast<unsigned int>(key_.size()), &plain);
    }
    if (!decrypted || plain == 0) {
        delete[] decrypted;
        *out = nullptr;
        *outLength = 0;
        return Outcome::Undecodable;
    }
    *out = decrypted;
    *outLength = plain;
    return Outcome::Decrypted;
}

}  // namespace crypto
