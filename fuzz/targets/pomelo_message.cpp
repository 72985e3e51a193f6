// The message layer on any bytes: a message that decodes encodes again to a
// message that decodes the same.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "message.h"

using namespace pomelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Message first;
    if (!decodeMessage(reinterpret_cast<const char*>(data), size, first)) return 0;
    std::string encoded;
    if (!encodeMessage(first, encoded)) fuzz_support::broken("a decoded message does not encode");
    Message second;
    if (!decodeMessage(encoded.data(), encoded.size(), second)) fuzz_support::broken("re-encoded does not decode");
    if (first.type != second.type || first.id != second.id || first.compressed != second.compressed ||
        first.routeCode != second.routeCode || first.route != second.route || first.body != second.body)
        fuzz_support::broken("round trip");
    return 0;
}
