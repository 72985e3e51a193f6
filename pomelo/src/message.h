// Message layer, inside data packages: a flag byte (type << 1 | route
// compressed), a base-128 message id for requests and responses, the route
// (a 16-bit dictionary code or a length-prefixed text) for requests, notifies
// and pushes, then the body.
#pragma once

#include <cstdint>
#include <string>

namespace pomelo {

enum class MessageType : uint8_t { Request = 0, Notify = 1, Response = 2, Push = 3 };

constexpr size_t kMaxRouteLength = 255;

struct Message {
    MessageType type = MessageType::Request;
    uint32_t id = 0;
    bool compressed = false;
    uint16_t routeCode = 0;  // when compressed
    std::string route;       // when not compressed
    std::string body;
};

// Appends the encoded message; false when the route cannot be encoded.
bool encodeMessage(const Message& msg, std::string& out);
// The same without the body, which the caller appends.
bool encodeMessageHead(const Message& msg, std::string& out);

// False on a malformed or unsupported (gzip) message.
bool decodeMessage(const char* data, size_t size, Message& out);
// The same without copying the body: it is data[bodyPos, size).
bool decodeMessageHead(const char* data, size_t size, Message& out, size_t& bodyPos);

void appendVarint(uint64_t value, std::string& out);

}  // namespace pomelo
