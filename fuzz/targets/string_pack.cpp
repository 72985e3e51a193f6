// String unpacking on any text (base64, then zlib or gzip), and packing any
// text: what is packed unpacks to the text and its NUL.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "host/string_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // up to its first NUL below
    const std::string unpacked = uncompressStringData(text.c_str());
    if (unpacked.size() > kMaxUnpackedSize) fuzz_support::broken("unpacked past the limit");

    const std::string packed = compressStringData(text.c_str());
    const std::string back = uncompressStringData(packed.c_str());
    if (back != std::string(text.c_str(), text.c_str() + std::char_traits<char>::length(text.c_str()) + 1))
        fuzz_support::broken("round trip");
    return 0;
}
