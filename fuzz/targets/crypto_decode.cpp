// The encrypted-file format: sign, then an XXTEA body whose last word gives
// the plain length. Any bytes either read as plain, decrypt to exactly the
// length they claim, or are refused.
#include <cstdint>

#include "crypto/xxtea.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static crypto::KeyAndSign keys = [] {
        crypto::KeyAndSign k;
        k.set("fuzkey", 6, "FZ01", 4);
        return k;
    }();
    unsigned char* out = nullptr;
    unsigned long length = 0;
    switch (keys.decode(data, size, &out, &length)) {
        case crypto::KeyAndSign::Outcome::Plain:
            if (size >= 4 && data[0] == 'F' && data[1] == 'Z' && data[2] == '0' && data[3] == '1')
                fuzz_support::broken("a signed file read as plain");
            break;
        case crypto::KeyAndSign::Outcome::Decrypted:
            if (!out || length == 0 || out[length] != 0) fuzz_support::broken("decrypted buffer");
            fuzz_support::touch(out, length + 1);
            break;
        case crypto::KeyAndSign::Outcome::Undecodable:
            if (out || length != 0) fuzz_support::broken("undecodable but a buffer");
            break;
    }
    delete[] out;

    // The bare decryption with a key of any length taken from the input.
    if (size > 1) {
        const unsigned keyLength = data[0] % 24;
        if (keyLength < size) {
            unsigned int plain = 0;
            unsigned char* raw = xxtea_decrypt(const_cast<unsigned char*>(data) + 1 + keyLength,
                                               static_cast<unsigned>(size - 1 - keyLength),
                                               const_cast<unsigned char*>(data) + 1, keyLength, &plain);
            if (raw) {
                if (raw[plain] != 0) fuzz_support::broken("raw buffer not terminated");
                fuzz_support::touch(raw, plain);
            } else if (plain != 0) {
                fuzz_support::broken("no buffer but a length");
            }
            delete[] raw;
        }
    }
    return 0;
}
