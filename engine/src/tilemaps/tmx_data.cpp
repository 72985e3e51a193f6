#include "tilemaps/tmx_data.h"

#include <zlib.h>

#include <memory>

#include "engine/base64.h"

namespace cocos2d::detail {

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool decodeTmxCsv(std::string_view text, size_t count, std::vector<uint32_t>& out, std::string& why) {
    out.clear();
    out.reserve(count);
    size_t i = 0;
    const size_t n = text.size();
    while (true) {
        while (i < n && blank(text[i])) ++i;
        if (i == n) {
            // An empty text, or a list ended by one comma.
            break;
        }
        if (text[i] < '0' || text[i] > '9') {
            why = "a CSV value that is not a number";
            return false;
        }
        uint64_t value = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + static_cast<uint64_t>(text[i] - '0');
            if (value > 0xFFFFFFFFull) {
                why = "a CSV value beyond 32 bits";
                return false;
            }
            ++i;
        }
        if (out.size() == count) {
            why = "more GIDs than the layer's tiles";
            return false;
        }
        out.push_back(static_cast<uint32_t>(value));
        while (i < n && blank(text[i])) ++i;
        if (i == n) break;
        if (text[i] != ',') {
            why = "a CSV value that is not a number";
            return false;
        }
        ++i;
    }
    if (out.size() != count) {
        why = "fewer GIDs than the layer's tiles";
        return false;
    }
    return true;
}

bool decodeTmxBase64(std::string_view text, TmxCompression compression, size_t count, std::vector<uint32_t>& out,
                     std::string& why) {
    out.clear();
    if (text.size() > 0xFFFFFFFFu) {
        why = "layer data too long";
        return false;
    }
    unsigned char* decoded = nullptr;
    const int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                           static_cast<unsigned int>(text.size()), &decoded);
    std::unique_ptr<unsigned char[]> decodedOwner(decoded);
    if (decodedLength < 0) {
        why = "broken base64";
        return false;
    }
    const size_t bytes = count * 4;
    std::vector<unsigned char> raw;
    if (compression == TmxCompression::None) {
        if (static_cast<size_t>(decodedLength) != bytes) {
            why = static_cast<size_t>(decodedLength) < bytes ? "fewer GIDs than the layer's tiles"
                                                             : "more GIDs than the layer's tiles";
            return false;
        }
        raw.assign(decoded, decoded + decodedLength);
    } else {
        // Inflated into the layer's size and no further: one byte of room
        // more tells a longer stream from one that fits.
        raw.resize(bytes + 1);
        z_stream stream{};
        // 32: a zlib or a gzip header, whichever the data has.
        if (inflateInit2(&stream, 15 + 32) != Z_OK) {
            why = "no memory to inflate";
            return false;
        }
        stream.next_in = decoded;
        stream.avail_in = static_cast<uInt>(decodedLength);
        stream.next_out = raw.data();
        stream.avail_out = static_cast<uInt>(raw.size());
        const int status = inflate(&stream, Z_FINISH);
        const size_t produced = stream.total_out;
        inflateEnd(&stream);
        if (status != Z_STREAM_END) {
            why = stream.avail_out == 0 ? "more GIDs than the layer's tiles"
                                        : (compression == TmxCompression::Gzip ? "broken gzip" : "broken zlib");
            return false;
        }
        if (produced != bytes) {
            why = produced < bytes ? "fewer GIDs than the layer's tiles" : "more GIDs than the layer's tiles";
            return false;
        }
        raw.resize(bytes);
    }
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = &raw[i * 4];
        out[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                 static_cast<uint32_t>(p[3]) << 24;
    }
    return true;
}

}  // namespace cocos2d::detail
