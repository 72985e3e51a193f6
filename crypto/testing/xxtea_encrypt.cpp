#include "xxtea_encrypt.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "crypto/xxtea.h"

namespace crypto_testing {

std::string encryptBody(const std::string& plain, const std::string& key, long long lengthWord) {
    const uint32_t dataWords = static_cast<uint32_t>((plain.size() + 3) / 4);
    const uint32_t n = dataWords + 1;
    std::vector<uint32_t> v(n, 0);
    for (size_t i = 0; i < plain.size(); ++i)
        v[i / 4] |= uint32_t(static_cast<unsigned char>(plain[i])) << (8 * (i % 4));
    v[n - 1] = static_cast<uint32_t>(lengthWord < 0 ? static_cast<long long>(plain.size()) : lengthWord);

    unsigned char kb[16] = {};
    std::memcpy(kb, key.data(), key.size() < 16 ? key.size() : 16);
    uint32_t k[4];
    for (int i = 0; i < 4; ++i)
        k[i] = uint32_t(kb[4 * i]) | uint32_t(kb[4 * i + 1]) << 8 | uint32_t(kb[4 * i + 2]) << 16 |
               uint32_t(kb[4 * i + 3]) << 24;

    const uint32_t delta = 0x9E3779B9u;
    uint32_t rounds = 6 + 52 / n, sum = 0, z = v[n - 1], y;
    while (rounds-- > 0) {
        sum += delta;
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p;
        for (p = 0; p < n - 1; ++p) {
            y = v[p + 1];
            z = v[p] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
        }
        y = v[0];
        z = v[n - 1] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
    }

    std::string out(4 * n, '\0');
    for (uint32_t i = 0; i < 4 * n; ++i) out[i] = static_cast<char>(v[i / 4] >> (8 * (i % 4)));
    return out;
}

std::string encryptFile(const std::string& plain, const std::string& key, const std::string& sign) {
    return sign + encryptBody(plain, key);
}

std::string encryptConfigured(const std::string& plain) {
    return encryptFile(plain, std::string(crypto::configuredKey(), crypto::configuredKeyLength()),
                       std::string(crypto::configuredSign(), crypto::configuredSignLength()));
}

}  // namespace crypto_testing
