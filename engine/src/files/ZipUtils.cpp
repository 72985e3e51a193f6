#include "engine/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/CCFileCrypto.h"
#include "engine/CCPlatformMacros.h"

namespace cocos2d {

namespace {

// Inflated results are returned as int lengths.
constexpr size_t kMaxInflated = 0x7FFFFFFF;
constexpr unsigned long kCCZHeaderSize = 16;
// Deflate writes at most 258 bytes for every 2 bits of its stream.
constexpr unsigned long long kMaxZlibRatio = 1032;

unsigned int bigEndian32(const unsigned char* p) {
    return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
           (static_cast<unsigned int>(p[2]) << 8) | p[3];
}

unsigned int bigEndian16(const unsigned char* p) { return (static_cast<unsigned int>(p[0]) << 8) | p[1]; }

}  // namespace

int ZipUtils::ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                      unsigned int outLengthHint) {
    if (!out) {
        return -1;
    }
    *out = nullptr;
    if (!in || inLength == 0) {
        return -1;
    }
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // 15 + 32: zlib or gzip, detected from the header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return -1;
    }
    std::vector<unsigned char> buffer(outLengthHint > 0 ? outLengthHint : 256 * 1024);
    stream.next_in = in;
    stream.avail_in = inLength;
    int err = Z_OK;
    for (;;) {
        if (stream.total_out >= buffer.size()) {
            if (buffer.size() >= kMaxInflated) {
                err = Z_MEM_ERROR;
                break;
            }
            buffer.resize(std::min(buffer.size() * 2, kMaxInflated));
        }
        stream.next_out = buffer.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(buffer.size() - stream.total_out);
        err = inflate(&stream, Z_NO_FLUSH);
        if (err == Z_STREAM_END) {
            break;
        }
        if (err != Z_OK && !(err == Z_BUF_ERROR && stream.avail_out == 0)) {
            break;
        }
        if (err == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            err = Z_DATA_ERROR;  // truncated stream
            break;
        }
    }
    const size_t length = stream.total_out;
    inflateEnd(&stream);
    if (err != Z_STREAM_END) {
        CCLog("cocos2d: ZipUtils: inflate failed (%d)", err);
        return -1;
    }
    *out = new unsigned char[length > 0 ? length : 1];
    std::memcpy(*out, buffer.data(), length);
    return static_cast<int>(length);
}

int ZipUtils::ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out) {
    return ccInflateMemoryWithHint(in, inLength, out, 256 * 1024);
}

int ZipUtils::ccInflateGZipFile(const char* filename, unsigned char** out) {
    if (!out) {
        return -1;
    }
    *out = nullptr;
    if (!filename) {
        return -1;
    }
    gzFile file = gzopen(filename, "rb");
    if (!file) {
        return -1;
    }
    std::vector<unsigned char> data;
    unsigned char chunk[64 * 1024];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
        if (data.size() + static_cast<size_t>(got) > kMaxInflated) {
            got = -1;
            break;
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    gzclose(file);
    if (got < 0) {
        return -1;
    }
    *out = new unsigned char[data.empty() ? 1 : data.size()];
    if (!data.empty()) {
        std::memcpy(*out, data.data(), data.size());
    }
    return static_cast<int>(data.size());
}

unsigned long long ZipUtils::maxInflatedLength(unsigned long long compressedLength) {
    return compressedLength > ~0ull / kMaxZlibRatio ? ~0ull : compressedLength * kMaxZlibRatio;
}

bool ZipUtils::ccIsCCZBuffer(const unsigned char* buffer, unsigned long len) {
    return buffer && len >= kCCZHeaderSize && std::memcmp(buffer, "CCZ!", 4) == 0;
}

int ZipUtils::ccInflateCCZFile(const char* filename, unsigned char** out) {
    if (!out) {
        return -1;
    }
    *out = nullptr;
    unsigned long fileLen = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(filename, "rb", &fileLen));
    if (!data || fileLen == 0) {
        CCLog("cocos2d: Error loading CCZ compressed file");
        return -1;
    }
    return ccInflateCCZBuffer(data.get(), fileLen, out);
}

int ZipUtils::ccInflateCCZBuffer(const unsigned char* buffer, unsigned long len, unsigned char** out) {
    if (!out) {
        return -1;
    }
    *out = nullptr;
    if (!ccIsCCZBuffer(buffer, len)) {
        CCLog("cocos2d: Invalid CCZ file");
        return -1;
    }
    const unsigned int compression = bigEndian16(buffer + 4);
    const unsigned int version = bigEndian16(buffer + 6);
    const unsigned int length = bigEndian32(buffer + 12);
    if (version > 2 || compression != 0) {
        CCLog("cocos2d: Unsupported CCZ header format");
        return -1;
    }
    // The header's length is only a claim: refuse one the stream cannot
    // produce before allocating it.
    const unsigned long long payload = len - kCCZHeaderSize;
    if (length == 0 || length > ZipFile::kMaxBufferedEntry || length > maxInflatedLength(payload)) {
        CCLog("cocos2d: CCZ: %u bytes claimed by %lu compressed bytes", length, static_cast<unsigned long>(payload));
        return -1;
    }
    std::unique_ptr<unsigned char[]> inflated(new (std::nothrow) unsigned char[length]);
    if (!inflated) {
        CCLog("cocos2d: CCZ: out of memory for %u bytes", length);
        return -1;
    }
    uLongf destLen = length;
    const int err = uncompress(inflated.get(), &destLen, buffer + kCCZHeaderSize, len - kCCZHeaderSize);
    if (err != Z_OK || destLen != length) {
        CCLog("cocos2d: CCZ: Failed to uncompress data");
        return -1;
    }
    *out = inflated.release();
    return static_cast<int>(length);
}

}  // namespace cocos2d
