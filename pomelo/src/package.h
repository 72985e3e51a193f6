// Package layer: a 4-byte header (type, 24-bit big-endian body length) and
// the body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pomelo {

enum class PackageType : uint8_t {
    Handshake = 1,
    HandshakeAck = 2,
    Heartbeat = 3,
    Data = 4,
    Kick = 5,
};

constexpr size_t kPackageHeaderSize = 4;
constexpr size_t kMaxPackageBody = 0xFFFFFF;

struct Package {
    PackageType type;
    std::string body;
};

// A complete package inside a decoder's buffer: valid until the buffer is
// written again.
struct PackageView {
    PackageType type;
    const char* body;
    size_t size;
};

// Appends one package to out; false when the body is too long for the header.
bool encodePackage(PackageType type, const void* body, size_t size, std::string& out);

// Splits a byte stream into packages, whatever the chunking.
class PackageDecoder {
public:
    enum class Result { Ok, BadType };
    // Feeds bytes; complete packages are appended to out. After BadType the
    // stream is unusable.
    Result feed(const char* data, size_t size, std::vector<Package>& out);
    // The same without copies: append bytes to input(), then parse() views
    // the complete packages where they lie.
    std::string& input();
    Result parse(std::vector<PackageView>& out);
    size_t buffered() const { return buf_.size() - pos_; }

private:
    std::string buf_;
    size_t pos_ = 0;
};

}  // namespace pomelo
