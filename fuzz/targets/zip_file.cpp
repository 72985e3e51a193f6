// The engine's zip reader on an archive of any bytes: listed with and
// without a filter, and every entry read by index, by name and streamed.
// What it hands out is never more than the entry declares.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ZipUtils.h"
#include "fuzz_support.h"

using cocos2d::ZipFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::MemoryFile file;
    file.write(data, size);
    ZipFile zip(file.path(), "");
    // Listed with a filter of two prefixes, then read whole with every
    // entry accepted.
    for (const char* filter : {"a/ b", ""}) {
        if (!zip.setFilter(filter)) return 0;
        const bool read = *filter == '\0';
        unsigned long long sum = 0;
        for (int i = 0; i < zip.getFileCounts(); ++i) {
            std::string name;
            unsigned long declared = 0;
            if (!zip.getFileInfo(i, name, declared)) fuzz_support::broken("a listed entry without info");
            sum += declared;
            if (!read) continue;
            unsigned long got = 1;
            std::string named;
            std::unique_ptr<unsigned char[]> bytes(zip.getFileData(i, named, &got));
            if (named != name) fuzz_support::broken("names differ");
            if (bytes) {
                if (got != declared) fuzz_support::broken("size differs from the declared one");
                fuzz_support::touch(bytes.get(), got);
            } else if (got != 0) {
                fuzz_support::broken("no bytes but a size");
            }
            std::unique_ptr<unsigned char[]> byName(zip.getFileData(name, &got));
            if (byName) fuzz_support::touch(byName.get(), got);
            unsigned long streamed = 0;
            const ZipFile::ReadResult result = zip.readFileData(i, [&](const unsigned char* chunk, unsigned long n) {
                fuzz_support::touch(chunk, n);
                streamed += n;
                return true;
            });
            if (result == ZipFile::kReadOk && streamed != declared) fuzz_support::broken("streamed size");
        }
        if (sum != zip.getValidLength()) fuzz_support::broken("valid length");
    }
    unsigned long got = 1;
    std::string name;
    if (zip.getFileData(-1, name, &got) || got != 0 || !name.empty()) fuzz_support::broken("index -1");
    return 0;
}
