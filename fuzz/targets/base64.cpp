// Base64 on any text: decoding never reads past the text, and whatever bytes
// are encoded decode back to themselves.
#include <climits>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "host/string_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX / 2) return 0;
    int decodedLength = -1;
    const std::string decoded =
        base64Decode(reinterpret_cast<const char*>(data), static_cast<int>(size), decodedLength);
    if (decodedLength != static_cast<int>(decoded.size())) fuzz_support::broken("decoded length");

    const std::string encoded = base64Encode(data, static_cast<int>(size));
    int backLength = -1;
    const std::string back = base64Decode(encoded.data(), static_cast<int>(encoded.size()), backLength);
    if (back != std::string(reinterpret_cast<const char*>(data), size)) fuzz_support::broken("round trip");
    return 0;
}
