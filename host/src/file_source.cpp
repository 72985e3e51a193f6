#include "file_source.h"

#include <cstdio>
#include <memory>

#include "crypto/xxtea.h"

namespace host {
namespace detail {

unsigned char* readDecryptedFile(const char* path, unsigned long* size) {
    *size = 0;
    if (!path) return nullptr;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) return nullptr;
    std::fseek(file.get(), 0, SEEK_END);
    const long length = std::ftell(file.get());
    std::fseek(file.get(), 0, SEEK_SET);
    if (length < 0) return nullptr;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[static_cast<unsigned long>(length) + 1]);
    const unsigned long got = std::fread(bytes.get(), 1, static_cast<unsigned long>(length), file.get());
    bytes[got] = 0;

    crypto::KeyAndSign keys;
    keys.set(crypto::configuredKey(), crypto::configuredKeyLength(),
             crypto::configuredSign(), crypto::configuredSignLength());
    unsigned char* plain = nullptr;
    unsigned long plainLength = 0;
    switch (keys.decode(bytes.get(), got, &plain, &plainLength)) {
    case crypto::KeyAndSign::Outcome::Plain:
        *size = got;
        return bytes.release();
    case crypto::KeyAndSign::Outcome::Decrypted:
        *size = plainLength;
        return plain;
    case crypto::KeyAndSign::Outcome::Undecodable:
        break;
    }
    return nullptr;
}

std::string fullPathFor(const char* name) { return name ? name : ""; }

}  // namespace detail
}  // namespace host
