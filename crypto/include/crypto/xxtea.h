// XXTEA decryption and the sign-and-body format of encrypted resources.
//
// An encrypted file is a fixed sign followed by an XXTEA body: n >= 2
// little-endian 32-bit words whose last word, once decrypted, holds the
// plaintext length. Any file not starting with the sign is plain.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

// Decrypts `data` with `key` (zero-padded, or cut, to 16 bytes). Returns a new
// buffer of m + 1 bytes whose byte m is 0 and sets *plainLength to m, or
// returns null with *plainLength 0 when the body is not valid. The input is
// not changed. Release the buffer with delete[].
unsigned char* xxtea_decrypt(unsigned char* data, unsigned int dataLength, unsigned char* key, unsigned int keyLength,
                             unsigned int* plainLength);

namespace crypto {

// The build's configured key (6 characters) and sign (4 bytes).
const char* configuredKey();
int configuredKeyLength();
const char* configuredSign();
int configuredSignLength();

// True when `data` holds at least `signLength` bytes and starts with the sign.
bool hasSign(const unsigned char* data, std::size_t length, const unsigned char* sign, std::size_t signLength);

// A key and sign pair as both decrypting readers keep them: owned copies,
// enabled only when both were given.
class KeyAndSign {
public:
    // Drops what is stored; stores copies and enables decryption only when all
    // four arguments are non-null and non-zero. Returns whether it did.
    bool set(const char* key, int keyLength, const char* sign, int signLength);
    // Frees the copies and disables decryption: an enabled reader without a
    // key would decrypt signed files with an empty key.
    void cleanup();

    bool enabled() const { return enabled_; }
    bool hasKey() const { return !key_.empty(); }

    enum class Outcome { Plain, Decrypted, Undecodable };
    // Applies the format to a file's bytes. On Decrypted, *out receives the
    // decrypted buffer (m + 1 bytes, byte m is 0) and *outLength its length m.
    // On Undecodable, *out is null and *outLength 0. On Plain nothing is
    // written and the caller keeps its buffer.
    Outcome decode(const unsigned char* data, std::size_t length, unsigned char** out, unsigned long* outLength) const;

private:
    bool enabled_ = false;
    std::string key_;
    std::string sign_;
};

}  // namespace crypto
