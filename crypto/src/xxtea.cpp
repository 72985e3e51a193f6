#include "crypto/xxtea.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kDelta = 0x9E3779B9u;

uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, uint32_t p, uint32_t e, const uint32_t k[4]) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void decryptWords(uint32_t* v, uint32_t n, const uint32_t k[4]) {
    const uint32_t rounds = 6 + 52 / n;
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    for (uint32_t r = 0; r < rounds; ++r) {
        const uint32_t e = (sum >> 2) & 3;
        uint32_t p;
        for (p = n - 1; p > 0; --p) {
            const uint32_t z = v[p - 1];
            v[p] -= mx(sum, y, z, p, e, k);
            y = v[p];
        }
        const uint32_t z = v[n - 1];
        v[0] -= mx(sum, y, z, 0, e, k);
        y = v[0];
        sum -= kDelta;
    }
}

}  // namespace

unsigned char* xxtea_decrypt(unsigned char* data, unsigned int dataLength, unsigned char* key, unsigned int keyLength,
                             unsigned int* plainLength) {
    if (plainLength) *plainLength = 0;
    if (!data) return nullptr;

    unsigned char keyBytes[16] = {};
    if (key) std::memcpy(keyBytes, key, keyLength < 16 ? keyLength : 16);
    uint32_t k[4];
    for (int i = 0; i < 4; ++i) {
        k[i] = uint32_t(keyBytes[4 * i]) | uint32_t(keyBytes[4 * i + 1]) << 8 | uint32_t(keyBytes[4 * i + 2]) << 16 |
               uint32_t(keyBytes[4 * i + 3]) << 24;
    }

    const uint32_t n = (uint32_t(dataLength) + 3) / 4;
    if (n <= 1) return nullptr;
    std::vector<uint32_t> v(n, 0);
    for (uint32_t i = 0; i < dataLength; ++i) v[i / 4] |= uint32_t(data[i]) << (8 * (i % 4));

    decryptWords(v.data(), n, k);

    const uint32_t m = v[n - 1];
    // The plaintext must end inside word n - 1. Compared in 64 bits so that a
    // huge n cannot wrap the window.
    const uint64_t lo = 4ull * n - 7, hi = 4ull * n - 4;
    if (m < lo || m > hi) return nullptr;

    unsigned char* out = new unsigned char[size_t(m) + 1];
    for (uint32_t i = 0; i < m; ++i) out[i] = static_cast<unsigned char>(v[i / 4] >> (8 * (i % 4)));
    out[m] = 0;
    if (plainLength) *plainLength = m;
    return out;
}
