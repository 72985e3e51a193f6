// Protobuf bodies as pomelo's servers write them, driven by the proto
// descriptions a handshake carries (already parsed by the server: per route
// an object of fields {option, type, tag}, with "__messages" for nested
// message types and "__tags" from tag to field name; root-level message
// types appear as "message <Name>"). Repeated numbers are packed with an
// element count, not a byte length, as pomelo does.
#pragma once

#include <string>

#include "json_ptr.h"

namespace pomelo {

// Message levels a body may nest, the route's own message being the first.
// Far deeper than any game message; it keeps the coders' recursion, and every
// later walk of the decoded value, off the end of the transport thread's stack.
constexpr int kMaxMessageDepth = 64;

class ProtoSet {
public:
    ProtoSet() = default;
    // Takes the descriptions of one direction ("server" or "client").
    explicit ProtoSet(JsonPtr protos) : protos_(std::move(protos)) {}

    bool empty() const { return !protos_; }
    bool has(const std::string& route) const;

    // False when msg does not fit the route's description (also when it nests
    // deeper than kMaxMessageDepth).
    bool encode(const std::string& route, const json_t* msg, std::string& out) const;
    // Null when the bytes do not fit the route's description (also when they
    // nest deeper than kMaxMessageDepth).
    JsonPtr decode(const std::string& route, const char* data, size_t size) const;

private:
    JsonPtr protos_;
};

}  // namespace pomelo
