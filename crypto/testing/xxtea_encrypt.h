// Test-only: writes the encrypted-file layout so tests can make fixtures.
#pragma once

#include <string>

namespace crypto_testing {

// The XXTEA body of `plain` (n - 1 data words, then the length word). A
// `lengthWord` of -1 stores the real length; any other value is stored instead,
// to build invalid bodies.
std::string encryptBody(const std::string& plain, const std::string& key, long long lengthWord = -1);

// sign + encryptBody(plain, key).
std::string encryptFile(const std::string& plain, const std::string& key, const std::string& sign);

// encryptFile with the build's configured key and sign.
std::string encryptConfigured(const std::string& plain);

}  // namespace crypto_testing
