// The package layer on any byte stream, cut into chunks at points the input
// chooses: the packages found do not depend on the chunking, and each one
// encodes back to the bytes it came from.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "package.h"

using namespace pomelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t step = data[0] % 16 + 1;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    PackageDecoder whole;
    std::vector<Package> all;
    const PackageDecoder::Result wholeResult = whole.feed(stream, length, all);

    PackageDecoder chunked;
    std::vector<Package> pieces;
    PackageDecoder::Result chunkedResult = PackageDecoder::Result::Ok;
    for (size_t at = 0; at < length && chunkedResult == PackageDecoder::Result::Ok; at += step)
        chunkedResult = chunked.feed(stream + at, std::min(step, length - at), pieces);

    if (wholeResult != chunkedResult) fuzz_support::broken("result depends on chunking");
    if (wholeResult == PackageDecoder::Result::Ok) {
        if (all.size() != pieces.size() || whole.buffered() != chunked.buffered())
            fuzz_support::broken("packages depend on chunking");
        std::string again;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].type != pieces[i].type || all[i].body != pieces[i].body)
                fuzz_support::broken("package differs by chunking");
            if (!encodePackage(all[i].type, all[i].body.data(), all[i].body.size(), again))
                fuzz_support::broken("a decoded package does not encode");
        }
        if (again != std::string(stream, length - whole.buffered())) fuzz_support::broken("round trip");
    }
    return 0;
}
