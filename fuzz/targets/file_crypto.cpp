// The engine's decrypting reader on a file of any bytes, with decryption
// enabled: it hands out the plain bytes, the decrypted body, or nothing.
#include <cstdint>
#include <memory>

#include "engine/CCFileCrypto.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::MemoryFile file;
    static bool keyed = [] {
        cocos2d::CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign("fuzkey", 6, "FZ01", 4);
        return true;
    }();
    (void)keyed;
    file.write(data, size);
    unsigned long length = 12345;
    std::unique_ptr<unsigned char[]> bytes(
        cocos2d::CCFileCrypto::sharedFileCrypto()->getFileData(file.path().c_str(), "rb", &length));
    if (bytes) {
        if (length == 0) fuzz_support::broken("a buffer of no bytes");
        fuzz_support::touch(bytes.get(), length);
    }
    return 0;
}
