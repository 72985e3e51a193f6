#include "host/string_pack.h"

#include <cstring>
#include <vector>

#include <zlib.h>

namespace {

// Inflates a zlib or gzip stream into `out`, failing once the result would
// exceed kMaxUnpackedSize.
bool inflateBounded(const unsigned char* in, std::size_t inLength, std::string& out) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;  // +32: detect zlib or gzip
    zs.next_in = const_cast<unsigned char*>(in);
    zs.avail_in = static_cast<uInt>(inLength);
    std::vector<unsigned char> chunk(64 * 1024);
    int rc = Z_OK;
    bool ok = false;
    for (;;) {
        zs.next_out = chunk.data();
        zs.avail_out = static_cast<uInt>(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t produced = chunk.size() - zs.avail_out;
        if (out.size() + produced > kMaxUnpackedSize) break;
        out.append(reinterpret_cast<const char*>(chunk.data()), produced);
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (produced == 0 && zs.avail_in == 0) break;  // input ended before the stream did
    }
    inflateEnd(&zs);
    if (!ok) out.clear();
    return ok;
}

}  // namespace

std::string compressStringData(const char* text) {
    if (!text) text = "";
    const uLong n = static_cast<uLong>(std::strlen(text)) + 1;  // the NUL is packed too
    uLongf packedLength = compressBound(n);
    std::vector<unsigned char> packed(packedLength);
    if (compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(text), n) != Z_OK) return "";
    return base64Encode(packed.data(), static_cast<int>(packedLength));
}

std::string uncompressStringData(const char* text) {
    if (!text) return "";
    int decodedLength = 0;
    const std::string packed = base64Decode(text, static_cast<int>(std::strlen(text)), decodedLength);
    std::string out;
    inflateBounded(reinterpret_cast<const unsigned char*>(packed.data()), packed.size(), out);
    return out;
}
