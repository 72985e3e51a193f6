// The engine's zlib helpers on any bytes: memory inflation (zlib or gzip),
// a gzip file and a CCZ file. Each gives its whole result or nothing.
#include <cstdint>
#include <memory>

#include "engine/CCFileCrypto.h"
#include "engine/ZipUtils.h"
#include "fuzz_support.h"

using cocos2d::ZipUtils;

namespace {

void check(int length, unsigned char* out) {
    std::unique_ptr<unsigned char[]> owned(out);
    if (length < 0) {
        if (out) fuzz_support::broken("a failure with a buffer");
        return;
    }
    if (!out) fuzz_support::broken("a length without a buffer");
    fuzz_support::touch(out, static_cast<size_t>(length));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::MemoryFile file;
    unsigned char* in = const_cast<unsigned char*>(data);
    unsigned char* out = nullptr;
    int length = ZipUtils::ccInflateMemory(in, static_cast<unsigned>(size), &out);
    check(length, out);
    length = ZipUtils::ccInflateMemoryWithHint(in, static_cast<unsigned>(size), &out, size > 0 ? data[0] : 0);
    check(length, out);
    ZipUtils::ccIsCCZBuffer(data, size);
    file.write(data, size);
    length = ZipUtils::ccInflateGZipFile(file.path().c_str(), &out);
    check(length, out);
    length = ZipUtils::ccInflateCCZFile(file.path().c_str(), &out);
    check(length, out);
    return 0;
}
